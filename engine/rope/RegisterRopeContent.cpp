/*
 * Ties the rope component types and their tunable fields to string names in a type registry,
 * passing member pointers so that the registry can reach the fields.
 */
#include "engine/rope/RegisterRopeContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/Transform.h"

namespace lh {

void RegisterRopeContent(TypeRegistry& r) {
    // The strings are the names content goes by: a C++ member can be renamed freely as long as its
    // string stays the same.
    r.Component<RopeSolver>("RopeSolver")
        .Field("substeps", &RopeSolver::substeps)
        .Field("gravity", &RopeSolver::gravity)
        .Field("damping", &RopeSolver::damping)
        .Field("friction", &RopeSolver::friction)
        .Field("staticFriction", &RopeSolver::staticFriction)
        .Field("collisionMargin", &RopeSolver::collisionMargin)
        .Field("particleCollisions", &RopeSolver::particleCollisions)
        .Field("maxDepenetration", &RopeSolver::maxDepenetration)
        .Field("sleepThreshold", &RopeSolver::sleepThreshold)
        .Field("maxVelocity", &RopeSolver::maxVelocity)
        .Field("collisionMask", &RopeSolver::collisionMask);
    // Rope::Build reads the shape fields when it lays out the particles, so a later change to them
    // waits for the next build. Two or more `points` take precedence over `particleCount`,
    // `length` and `direction`.
    r.Component<Rope>("Rope")
        .Field("particleCount", &Rope::particleCount)
        .Field("maxParticles", &Rope::maxParticles)
        .Field("length", &Rope::length)
        .Field("direction", &Rope::direction)
        .Field("points", &Rope::points)
        .Field("radius", &Rope::radius)
        .Field("particleMass", &Rope::particleMass)
        .Field("bendStiffness", &Rope::bendStiffness)
        .Field("stretchCompliance", &Rope::stretchCompliance)
        .Field("attachment", &Rope::attachment)
        .Field("pinShoulder", &Rope::pinShoulder);
    // Registered by name alone, with no fields to set.
    r.Component<RopeCursor>("RopeCursor");
}

}  // namespace lh
