#pragma once
// Content registration of the rope components.
namespace lh {

class TypeRegistry;

/// Registers RopeSolver (substeps, gravity, damping, friction, staticFriction,
/// collisionMargin, particleCollisions, maxDepenetration, sleepThreshold, maxVelocity,
/// collisionMask), Rope (particleCount, maxParticles, length, direction, points, radius,
/// particleMass, bendStiffness, stretchCompliance, attachment, pinShoulder) and RopeCursor.
void RegisterRopeContent(TypeRegistry& registry);

}  // namespace lh
