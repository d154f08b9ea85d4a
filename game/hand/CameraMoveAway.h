#pragma once
// CameraMoveAway: pulls its object back along local −z as the hand grows beyond its minimum
// length. It takes the hand from the player manager on every level reset, through
// takePlayerHand: the player manager belongs to the game flow, which builds on this folder.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/hand/Hand.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

class CameraMoveAway : public Base {
public:
    Ref<Hand> hand;
    const MainCameraSettings* settings = nullptr;

    /// Sets the reference to the player's hand, or leaves it as it is when there is no player
    /// manager. The player manager installs it when one is created; until then there is none to
    /// ask. It looks the manager up on every call, so it never outlives the manager.
    static inline void (*takePlayerHand)(Ref<Hand>& playerHand) = nullptr;

    void OnAfterGenerationPostReset();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace lh
