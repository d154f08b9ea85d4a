#pragma once
// StaffRewardTrigger: a trigger volume that pays the entering staff's reward into the balance
// on every entry and shows a "+$N" pop-up over it. Pop-ups are throttled per trigger by a
// delay sequence with the id "anim": at most one per animateDelay seconds (the coins of a
// suppressed entry are still paid), and none once the attempt is won or lost.
#include "engine/core/Vector3.h"
#include "framework/core/Base.h"

namespace lh {

class Staff;

class StaffRewardTrigger : public Base {
public:
    static constexpr const char* AnimationSequenceId = "anim";

    /// Seconds between two pop-ups of this trigger.
    float animateDelay = 0.2f;
    /// World units added to the staff's position to place the pop-up.
    Vector3 offset{0, 1, 0};

    /// Whether the attempt is already won or lost. The game manager, which referees the attempt
    /// from the flow above this folder, installs it when one is created; until then no attempt
    /// has been decided. It reads the manager's process-wide flags, so it stays valid for good.
    static inline bool (*isAttemptDecided)() = nullptr;

    void TryAnimateInfo(Staff& staff);

protected:
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace lh
