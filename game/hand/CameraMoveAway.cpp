/*
 * Eases the object's local z towards a pull-back distance that follows the hand's rest length, and
 * on each reset asks for the player's hand again and returns to the local origin.
 */
#include "game/hand/CameraMoveAway.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"

namespace lh {

void CameraMoveAway::OnCreate() {
    Base::OnCreate();
    settings = &ScriptableManager::GetScriptableObject<MainCameraSettings>();
    Events::AfterGenerationPostReset.Subscribe(this, &CameraMoveAway::OnAfterGenerationPostReset);
}

void CameraMoveAway::OnDestroy() {
    Events::AfterGenerationPostReset.Unsubscribe(this, &CameraMoveAway::OnAfterGenerationPostReset);
    Base::OnDestroy();
}

void CameraMoveAway::OnAfterGenerationPostReset() {
    if (takePlayerHand) takePlayerHand(hand);
    SetLocalPosition(Vector3());
}

void CameraMoveAway::OnFrame() {
    const Hand* h = hand.Get();
    if (!h || !settings) return;
    // Share of the full pull-back, 0 to 1: with minLength 1, rest length 3.5 and
    // moveAwayMaxHandLength 5 it is 2.5 / 5 = 0.5. A setting of zero or less cannot be divided by
    // and gives the full distance.
    const float g = settings->moveAwayMaxHandLength > 0.0f
                        ? Mathf::Clamp01((h->GetHandRestLength() - h->minLength) / settings->moveAwayMaxHandLength)
                        : 1.0f;
    const float z = Mathf::Lerp(GetLocalPositionZ(), -(g * settings->moveAwayDistance),
                                settings->moveAwayLerp * Time::DeltaTime());
    SetLocalPositionZ(z);
}

}  // namespace lh
