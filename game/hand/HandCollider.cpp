/*
 * Keeps a row of pooled boxes on the hand: a change in the point count resizes the row, and each
 * frame lays every box from its point to the next.
 */
#include "game/hand/HandCollider.h"

#include "framework/core/PoolsManager.h"

namespace lh {

void HandCollider::OnCreate() {
    Base::OnCreate();
    hand = GetComponent<Hand>();
    parts.reserve(128);
    // Subscribed at creation because the hand first fills its list in OnStart, and that call sets
    // the initial number of parts.
    if (Hand* h = hand.Get()) h->onHandPointsCountChanged.Add<&HandCollider::OnHandPointsCountChanged>(this);
}

void HandCollider::OnDestroy() {
    if (Hand* h = hand.Get()) h->onHandPointsCountChanged.Remove<&HandCollider::OnHandPointsCountChanged>(this);
    Base::OnDestroy();
}

void HandCollider::OnFrame() { UpdatePartsPositions(); }

void HandCollider::OnHandPointsCountChanged() {
    if (const Hand* h = hand.Get()) ResizePartsArray(h->GetHandPointsCount() - 1);
}

void HandCollider::ResizePartsArray(int count) {
    const int current = static_cast<int>(parts.size());
    for (int i = current; i < count; ++i) {
        HandColliderPart* part = PoolsManager::RetrieveElement<HandColliderPart>();
        // With no part to be had the row stays shorter; the next count change tries again from its
        // actual size.
        if (!part) break;
        parts.push_back(part);
    }
    // Going from 5 parts to 3 returns two from the end. An empty hand asks for −1, and the test on
    // i stops at an empty row.
    for (int i = current; i > count && i > 0; --i) {
        HandColliderPart* part = parts.back();
        parts.pop_back();
        PoolsManager::ReturnElement(*part);
    }
}

void HandCollider::UpdatePartsPositions() {
    const Hand* h = hand.Get();
    if (!h) return;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Vector3 a = h->GetHandPointPosition(static_cast<int>(i));
        const Vector3 b = h->GetHandPointPosition(static_cast<int>(i) + 1);
        const Vector3 f = b - a;
        parts[i]->UpdateCollider(a, f, f.Magnitude());
    }
}

}  // namespace lh
