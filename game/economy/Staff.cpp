#include "game/economy/Staff.h"

#include "engine/scene/World.h"
#include "framework/core/Events.h"

namespace lh {

void Staff::OnTriggerDestroyTrigger() {
    Events::StaffDestroyed.Call();
    World::Destroy(&GetEntity());
}

}  // namespace lh
