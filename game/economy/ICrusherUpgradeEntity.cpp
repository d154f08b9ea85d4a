/*
 * Keeps a crusher part subscribed to the two events that make it reapply the upgrade value, and
 * turns that value into an index checked against the part's own array.
 */
#include "game/economy/ICrusherUpgradeEntity.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/economy/CrusherUpgradeManager.h"

namespace lh {

void ICrusherUpgradeEntity::OnCreate() {
    Base::OnCreate();
    Events::AfterGenerationReset.Subscribe(this, &ICrusherUpgradeEntity::OnAfterGenerationReset);
    Events::CrusherUpgraded.Subscribe(this, &ICrusherUpgradeEntity::OnCrusherUpgraded);
}

// Mirrors OnCreate: both subscriptions name this object, so they are dropped before the base
// teardown.
void ICrusherUpgradeEntity::OnDestroy() {
    Events::AfterGenerationReset.Unsubscribe(this, &ICrusherUpgradeEntity::OnAfterGenerationReset);
    Events::CrusherUpgraded.Unsubscribe(this, &ICrusherUpgradeEntity::OnCrusherUpgraded);
    Base::OnDestroy();
}

int ICrusherUpgradeEntity::CrusherIndex(size_t count) const {
    const CrusherUpgradeManager* manager = CrusherUpgradeManager::GetInstance();
    if (manager == nullptr) {
        Log::Error("Crusher part \"" + Name() + "\" found no CrusherUpgradeManager", this);
        return -1;
    }
    const int index = manager->GetValue();
    // The sign is tested before the cast, since a negative int would become a huge size_t. With
    // count 3, values 0 to 2 pass and 3 gives -1.
    if (index < 0 || static_cast<size_t>(index) >= count) {
        Log::Error("Crusher part \"" + Name() + "\": crusher value " + std::to_string(index) +
                       " is outside its " + std::to_string(count) + " entries",
                   this);
        return -1;
    }
    return index;
}

}  // namespace lh
