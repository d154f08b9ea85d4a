/*
 * Hands the entry to the Staff on the entering collider, which manages its own destruction.
 */
#include "game/economy/StaffDestroyTrigger.h"

#include "engine/physics/Collider.h"
#include "game/economy/Staff.h"

namespace lh {

void StaffDestroyTrigger::OnTriggerEntered(Collider& other) {
    if (Staff* staff = other.GetComponent<Staff>()) staff->OnTriggerDestroyTrigger();
}

}  // namespace lh
