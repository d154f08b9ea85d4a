/*
 * Plays a particle system and schedules the element's return to its pool through a delayed
 * sequence. The sequence holds only a Ref, so nothing is returned if the element is gone by then.
 */
#include "framework/core/AutoReturnablePoolableParticle.h"

#include "engine/core/Log.h"
#include "framework/core/PoolsManager.h"

namespace lh {

void AutoReturnablePoolableParticle::OnCreate() {
    PoolableElement::OnCreate();
    particle_ = GetComponent<ParticleSystem>();
}

void AutoReturnablePoolableParticle::Play() {
    // Drops the earlier wait: with a duration of 2, playing at 0 and again at 1.5 returns the
    // element at 3.5, not 2.
    returnSequence_.Kill();
    ParticleSystem* particle = particle_.Get();
    if (!particle) {
        Log::Error("AutoReturnablePoolableParticle \"" + Name() + "\" has no particle system to play", this);
        PoolsManager::ReturnElement(*this);
        return;
    }
    particle->Play();
    Ref<AutoReturnablePoolableParticle> self(this);
    returnSequence_ = Sequence({Delay(particle->main.duration), OnFinish([self] {
                                    if (AutoReturnablePoolableParticle* element = self.Get())
                                        PoolsManager::ReturnElement(*element);
                                })});
}

void AutoReturnablePoolableParticle::Stop() {
    if (ParticleSystem* particle = particle_.Get()) particle->Stop();
}

}  // namespace lh
