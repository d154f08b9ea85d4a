#pragma once
// The per-frame advance of every enabled particle system.
#include <vector>

#include "engine/core/ContextPart.h"
#include "engine/render/ParticleSystem.h"

namespace lh {

/// The particle systems of one engine context.
struct ParticleSystemsState {
    std::vector<ParticleSystem*> enabled;
    Vector3 gravity{0, -9.81f, 0};
};

class ParticleSystems {
public:
    /// Advances each enabled system by the scaled delta (the unscaled one for systems with
    /// main.useUnscaledTime). Called once per frame by the engine, after the components' frame
    /// callbacks. Allocates nothing once each system has reserved its particles.
    static void Update(float scaledDelta, float unscaledDelta);
    static const std::vector<ParticleSystem*>& Enabled();
    /// World-space gravity that main.gravityModifier scales; default (0, -9.81, 0).
    static Vector3 Gravity() { return ContextPart<ParticleSystemsState>::Get().gravity; }
    static void SetGravity(const Vector3& g) { ContextPart<ParticleSystemsState>::Get().gravity = g; }

private:
    friend class ParticleSystem;
    static std::vector<ParticleSystem*>& List() { return ContextPart<ParticleSystemsState>::Get().enabled; }
};

}  // namespace lh
