#include "game/economy/Staff.h"

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "framework/core/Events.h"

namespace lh {

void Staff::OnTriggerDestroyTrigger() {
    // The handlers may destroy this staff at once (a reset, the level torn down on a win).
    Ref<Staff> self(this);
    Events::StaffDestroyed.Call();
    if (self) World::Destroy(&GetEntity());
}

}  // namespace lh
