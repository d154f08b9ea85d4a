#pragma once
// AutoReturnablePoolableParticle: a pooled particle burst that returns itself to its pool
// when its particle system's main duration has passed after Play(), through one of its own
// sequences (so on scaled time, unscaled on the "UI" layer). The particle system sits on the
// same object. Returning, or any deactivation, kills the sequence and so cancels a pending
// return.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class AutoReturnablePoolableParticle : public PoolableElement {
public:
    /// Starts the particle system and, main.duration seconds later, returns this element to
    /// its pool. Playing again restarts that wait. Without a particle system it logs an error
    /// and returns the element at once, so that it is not lost to the pool.
    virtual void Play();
    /// Stops the particle system's emission; the element stays out until returned.
    virtual void Stop();

    /// The particle system found on this object when it was created; nullptr if none.
    ParticleSystem* Particle() const { return particle_.Get(); }
    /// Whether the return after Play() is still pending.
    bool IsReturnPending() const { return returnSequence_.IsAlive(); }

protected:
    AutoReturnablePoolableParticle() = default;
    void OnCreate() override;

private:
    Ref<ParticleSystem> particle_;
    lh::Sequence returnSequence_;
};

}  // namespace lh
