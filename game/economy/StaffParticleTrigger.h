#pragma once
// StaffParticleTrigger: a trigger volume that bursts a pooled CrashParticle in the entering
// staff's colour where its collider is, and asks for a short vibration.
#include "framework/core/Base.h"

namespace lh {

class StaffParticleTrigger : public Base {
protected:
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace lh
