#include "game/economy/StaffRewardTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/Staff.h"
#include "game/economy/StaffRewardInfo.h"

namespace lh {

void StaffRewardTrigger::OnTriggerEntered(Collider& other) {
    Ref<Staff> staff(other.GetComponent<Staff>());
    if (!staff) return;
    // The coins handlers run inside this call and may destroy the staff or this trigger's level
    // at once (a reset, a scene change): the pop-up is only for what is still there.
    Ref<StaffRewardTrigger> self(this);
    if (CoinsManager* coins = CoinsManager::GetInstance()) coins->IncreaseCoins(staff->reward);
    if (!staff || !self) return;
    TryAnimateInfo(*staff);
}

void StaffRewardTrigger::TryAnimateInfo(Staff& staff) {
    if (isAttemptDecided && isAttemptDecided()) return;
    if (ContainsSequence(AnimationSequenceId)) return;
    StaffRewardInfo* info = PoolsManager::RetrieveElement<StaffRewardInfo>();
    if (!info) return;
    info->SetPosition(staff.GetTransform().Position() + offset);
    info->Animate(staff.reward);
    Sequence({Delay(animateDelay)}).SetId(AnimationSequenceId);
}

}  // namespace lh
