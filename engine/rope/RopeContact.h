#pragma once
// One contact of a rope particle, as the solver reports it at the end of a step.
#include "engine/core/Vector4.h"

namespace lh {

struct RopeContact {
    /// Unit normal from the other body towards the particle (fourth component 0).
    Vector4 normal;
    /// Closest point on the other body's surface, world space (fourth component 0).
    Vector4 point;
    /// Gap between the particle's surface and the other body's surface at the end of the step,
    /// world units; negative when they overlap, about 0 when resting in contact. Contacts are
    /// reported from a small distance before touching (speculatively), so filter on it.
    float distance = 0.0f;
    /// First body: an index into RopeSolver::Simplices(), which names the particle.
    int bodyA = -1;
    /// Second body: for a collider contact an index for RopeSolver::ContactCollider(); for a
    /// particle contact another index into RopeSolver::Simplices().
    int bodyB = -1;
};

}  // namespace lh
