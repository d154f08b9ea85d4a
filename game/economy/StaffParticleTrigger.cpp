/*
 * Answers a staff's entry with a coloured burst and a vibration request.
 */
#include "game/economy/StaffParticleTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/Staff.h"

namespace lh {

void StaffParticleTrigger::OnTriggerEntered(Collider& other) {
    Staff* staff = other.GetComponent<Staff>();
    if (!staff) return;
    if (CrashParticle* particle = PoolsManager::RetrieveElement<CrashParticle>()) {
        particle->SetPosition(other.GetTransform().Position());
        particle->Play(staff->color);
    }
    // Outside the particle check, so a staff entry still asks for vibration when the pool gives no
    // burst.
    Events::RequestContiniousRigidVibration.Call();
}

}  // namespace lh
