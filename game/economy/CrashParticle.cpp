/*
 * Sets the start colour before the inherited Play, so particles emitted at once already have it.
 */
#include "game/economy/CrashParticle.h"

namespace lh {

void CrashParticle::Play(const lh::Color& color) {
    if (ParticleSystem* particle = Particle()) particle->main.startColor = MinMaxColor(color);
    AutoReturnablePoolableParticle::Play();
}

}  // namespace lh
