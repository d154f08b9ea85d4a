/*
 * Scrolls a row of pieces and carries those that pass a threshold to the other end. OnCreate()
 * sorts the pieces, copies them into the working row, saves their state and fixes the threshold;
 * after that OnFrame() moves the row one way per frame. The working row is kept in x order by
 * rotating it at each wrap, so its front and back are the row's ends without sorting again.
 */
#include "framework/utils/ReusableMovingBackground2D.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"

namespace lh {

void ReusableMovingBackground2D::OnCreate() {
    // Empty handles must go first, because the sort below dereferences each one.
    std::erase_if(objects, [](const Ref<Transform>& t) { return t.IsEmpty(); });
    if (objects.empty()) {
        Log::Error(GetEntity().Name() + ": ReusableMovingBackground2D has no pieces in \"objects\"");
        isMoving = false;
        return;
    }
    std::stable_sort(objects.begin(), objects.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
        return a->LocalPosition().x < b->LocalPosition().x;
    });
    InitMoveables();
    InitPositionSavers();
    // Taken once, before the row starts to move: the ends shift every frame, and a threshold read
    // from them later would shift too. It needs the sorted row from InitMoveables().
    if (!useThresholdPoint) cachedThresholdPositonX = CalculateThresholdPositionXByLength();
}

void ReusableMovingBackground2D::InitPositionSavers() {
    moveableObjectsPositionSavers.clear();
    for (const Ref<Transform>& t : objects) {
        if (!t) continue;
        moveableObjectsPositionSavers.emplace_back(*t);
        moveableObjectsPositionSavers.back().Save();
    }
}

float ReusableMovingBackground2D::CalculateThresholdPositionXByLength() const {
    if (moveables.empty()) return cachedThresholdPositonX;
    // Pieces at 0, 10 and 20 with length 10 give a threshold of 30 to the right and -10 to the
    // left.
    return direction == Direction::Right ? moveables.back()->LocalPosition().x + length
                                         : moveables.front()->LocalPosition().x - length;
}

float ReusableMovingBackground2D::GetThresholdPositionX() const {
    if (useThresholdPoint && thresholdPoint && !moveables.empty()) {
        const Transform* parent = moveables.front()->Parent();
        const Vector3 world = thresholdPoint->Position();
        // Pieces are compared by local x, so the marker's world position is brought into their
        // parent's space. This runs again each frame, so a marker that moves is followed.
        return parent ? parent->InverseTransformPoint(world).x : world.x;
    }
    return cachedThresholdPositonX;
}

void ReusableMovingBackground2D::DropDestroyed() {
    std::erase_if(moveables, [](const Ref<Transform>& t) { return t.IsEmpty(); });
}

void ReusableMovingBackground2D::MoveLeft() {
    DropDestroyed();
    if (moveables.empty()) return;
    const float dx = speed * Time::DeltaTime();
    for (const Ref<Transform>& t : moveables) {
        Vector3 p = t->LocalPosition();
        p.x -= dx;
        t->SetLocalPosition(p);
    }
    const float threshold = GetThresholdPositionX();
    // At most one pass over the row per frame: a threshold the whole row lies beyond (a bad
    // marker) must not spin forever.
    for (size_t moved = 0; moved < moveables.size() && moveables.front()->LocalPosition().x < threshold; ++moved) {
        Ref<Transform> first = moveables.front();
        // Placed from the current last piece, not from the threshold, so a long frame leaves no
        // gap. With length 10, a row at -10.1, -0.1 and 9.9 sends the first piece to 19.9.
        first->SetLocalPosition(moveables.back()->LocalPosition() + Vector3{length, 0.0f, 0.0f});
        moveables.erase(moveables.begin());
        moveables.push_back(first);
    }
}

void ReusableMovingBackground2D::MoveRight() {
    DropDestroyed();
    if (moveables.empty()) return;
    const float dx = speed * Time::DeltaTime();
    for (const Ref<Transform>& t : moveables) {
        Vector3 p = t->LocalPosition();
        p.x += dx;
        t->SetLocalPosition(p);
    }
    const float threshold = GetThresholdPositionX();
    for (size_t moved = 0; moved < moveables.size() && moveables.back()->LocalPosition().x > threshold; ++moved) {
        Ref<Transform> last = moveables.back();
        // Mirror of the left case: with threshold 30, a row at 10.1, 20.1 and 30.1 sends the last
        // piece to 0.1.
        last->SetLocalPosition(moveables.front()->LocalPosition() - Vector3{length, 0.0f, 0.0f});
        moveables.pop_back();
        moveables.insert(moveables.begin(), last);
    }
}

void ReusableMovingBackground2D::OnFrame() {
    if (!isMoving) return;
    if (direction == Direction::Left)
        MoveLeft();
    else
        MoveRight();
}

void ReusableMovingBackground2D::ResetBackground() {
    // Wraps have rotated the row, so its order must be reset along with the places; otherwise
    // front and back would name the wrong pieces.
    InitMoveables();
    for (TransformStateSaver& saver : moveableObjectsPositionSavers) saver.Restore();
}

void ReusableMovingBackground2D::CalculateLength() {
    if (objects.empty() || !objects.front()) return;
    const Transform* space = objects.front()->Parent();
    // The cast comes before the minus sign because negating INT_MIN as an int overflows.
    float largest = static_cast<float>(INT_MIN), smallest = -static_cast<float>(INT_MIN);
    for (const Ref<Transform>& piece : objects) {
        if (!piece) continue;
        std::vector<Renderer*> renderers;
        piece->GetEntity().GetComponentsInChildren<Renderer>(renderers, true);
        for (Renderer* r : renderers) {
            const Bounds b = r->WorldBounds();
            const Vector3 mx = space ? space->InverseTransformPoint(b.Max()) : b.Max();
            const Vector3 mn = space ? space->InverseTransformPoint(b.Min()) : b.Min();
            largest = std::max(largest, mx.x);
            smallest = std::min(smallest, mn.x);
        }
    }
    // Three pieces that together span -5 to 25 give 30 / 3 = 10.
    length = std::fabs(largest - smallest) / static_cast<float>(objects.size());
}

}  // namespace lh
