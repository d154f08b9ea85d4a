#pragma once
// The settings records of a particle system (see ParticleSystem.h), with their defaults.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"

namespace lh {

/// A value that is either a constant (min == max) or drawn uniformly from [min, max] per particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    bool IsConstant() const { return min == max; }
    float Evaluate(Random& r) const { return IsConstant() ? min : r.Range(min, max); }
    bool operator==(const MinMaxFloat&) const = default;
};

/// A colour that is either constant or a random blend between two colours per particle.
struct MinMaxColor {
    Color min = Color::White(), max = Color::White();
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(const Color& constant) : min(constant), max(constant) {}
    constexpr MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
    bool IsConstant() const { return min == max; }
    Color Evaluate(Random& r) const { return IsConstant() ? min : Color::LerpUnclamped(min, max, r.Value()); }
    bool operator==(const MinMaxColor&) const = default;
};

enum class ParticleSimulationSpace : uint8_t {
    Local,  ///< particles move with the system's transform
    World,  ///< particles stay where they were emitted in the world
};

enum class ParticleShapeType : uint8_t {
    Point,       ///< from the origin along +z
    Sphere,      ///< from inside a sphere of `radius`, outwards
    Hemisphere,  ///< the +z half of the sphere
    Cone,        ///< from a disc of `radius` in the x-y plane, along +z spreading by up to `angle`
    Box,         ///< from inside `boxSize`, along +z
    Circle,      ///< from a disc of `radius` in the x-y plane, outwards within the plane
};

/// `count` particles at `time` seconds into each loop, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    /// Chance in [0, 1] that each cycle fires.
    float probability = 1;
};

struct ParticleMainModule {
    /// Length of one emission cycle in seconds (> 0).
    float duration = 5;
    bool loop = true;
    /// Seconds between Play and the start of emission.
    float startDelay = 0;
    /// Seconds each particle lives.
    MinMaxFloat startLifetime{5};
    /// Initial speed along the shape's direction, world units per second.
    MinMaxFloat startSpeed{5};
    /// Initial size (diameter) in world units.
    MinMaxFloat startSize{1};
    /// Initial rotation about the view axis, degrees.
    MinMaxFloat startRotation{0};
    MinMaxColor startColor;
    /// Multiplies ParticleSystems::Gravity(); 0 ignores gravity.
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Emission stops while this many are alive. At most ParticleSystem::kMaxParticlesLimit.
    int maxParticles = 1000;
    /// Play when the component is enabled.
    bool playOnAwake = true;
    /// Advance with unscaled time (keeps running while the time scale is 0).
    bool useUnscaledTime = false;
    /// Multiplies the time step.
    float simulationSpeed = 1;

    void SetStartColor(const Color& c) { startColor = MinMaxColor(c); }
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    /// Cone spread in degrees from +z at the rim of the disc (0: a cylinder of parallel paths).
    float angle = 25;
    Vector3 boxSize{1, 1, 1};
};

/// Colour multiplier from `start` (birth) to `end` (death), linear in the particle's age.
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color::White();
};

/// Size multiplier from `start` (birth) to `end` (death), linear in the particle's age.
struct ParticleSizeOverLifetime {
    bool enabled = false;
    float start = 1;
    float end = 1;
};

/// One live particle, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    Color color;
    float startSize = 1;
    float size = 1;
    float rotation = 0;  ///< degrees
    float startLifetime = 1;
    float remainingLifetime = 1;
};

}  // namespace lh
