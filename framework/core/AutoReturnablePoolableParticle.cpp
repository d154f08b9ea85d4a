#include "framework/core/AutoReturnablePoolableParticle.h"

#include "engine/core/Log.h"
#include "framework/core/PoolsManager.h"

namespace lh {

void AutoReturnablePoolableParticle::OnCreate() { particle_ = GetComponent<ParticleSystem>(); }

void AutoReturnablePoolableParticle::Play() {
    returnSequence_.Kill();
    ParticleSystem* particle = particle_.Get();
    if (!particle) {
        Log::Error("AutoReturnablePoolableParticle \"" + Name() + "\" has no particle system to play", this);
        PoolsManager::ReturnElement(*this);
        return;
    }
    particle->Play();
    Ref<AutoReturnablePoolableParticle> self(this);
    returnSequence_ = Sequence::Create();
    returnSequence_.AppendInterval(particle->main.duration)
        .AppendCallback([self] {
            if (AutoReturnablePoolableParticle* element = self.Get()) {
                element->returnSequence_ = Sequence();  // finishing now: nothing left to cancel
                PoolsManager::ReturnElement(*element);
            }
        })
        .LinkTo(this);
}

void AutoReturnablePoolableParticle::Stop() {
    if (ParticleSystem* particle = particle_.Get()) particle->Stop();
}

void AutoReturnablePoolableParticle::OnDisable() {
    // Returned or deactivated: a return still pending would hit an element that is back.
    returnSequence_.Kill();
}

}  // namespace lh
