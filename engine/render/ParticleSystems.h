#pragma once
// The per-frame advance of every enabled particle system.
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace lh {

class ParticleSystems {
public:
    /// Advances each enabled system by the scaled delta (the unscaled one for systems with
    /// main.useUnscaledTime). Called once per frame by the engine, after the components' frame
    /// callbacks. Allocates nothing once each system has reserved its particles.
    static void Update(float scaledDelta, float unscaledDelta);
    static const std::vector<ParticleSystem*>& Enabled();
    /// World-space gravity that main.gravityModifier scales; default (0, -9.81, 0).
    static Vector3 Gravity() { return gravity_; }
    static void SetGravity(const Vector3& g) { gravity_ = g; }

private:
    friend class ParticleSystem;
    static std::vector<ParticleSystem*>& List();
    static inline Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace lh
