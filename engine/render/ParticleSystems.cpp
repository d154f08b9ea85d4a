#include "engine/render/ParticleSystems.h"

namespace lh {

const std::vector<ParticleSystem*>& ParticleSystems::Enabled() { return List(); }

void ParticleSystems::Update(float scaledDelta, float unscaledDelta) {
    // Simulation runs no user code, so the list cannot change under the loop.
    for (ParticleSystem* ps : List()) ps->Simulate(ps->main.useUnscaledTime ? unscaledDelta : scaledDelta);
}

}  // namespace lh
