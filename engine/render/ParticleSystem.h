#pragma once
// A particle system simulated on the CPU; the render backend draws Particles() as camera-facing
// quads with the system's renderer material. The per-frame advance is ParticleSystems::Update.
//
// Lifecycle: Play starts a cycle (after main.startDelay); emission runs for main.duration seconds
// (for ever, cycle after cycle, when main.loop). A non-looping system stays playing until its last
// particle has died, then stops by itself. Stop ends emission (the particles live out their
// lifetimes unless told to clear). Disabling the component stops and clears it; enabling it plays
// it when main.playOnAwake.
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleModules.h"
#include "engine/scene/Component.h"

namespace lh {

enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    /// The largest main.maxParticles honoured (larger values are clamped, with an error once).
    static constexpr int kMaxParticlesLimit = 100000;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    /// Seed from the process generator at each Play (deterministic under a seeded run), or use
    /// randomSeed when false.
    bool autoRandomSeed = true;
    uint32_t randomSeed = 0;
    /// The material the backend draws particles with (shared, not owned); none: a default.
    Ref<Material> material;

    /// Starts (or resumes after Pause). Does nothing while already playing.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Freezes emission and the particles until Play.
    void Pause();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not (still capped by main.maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    /// Playing and inside the emission period (after the start delay, before the end of a
    /// non-looping cycle).
    bool IsEmitting() const;
    /// Playing, or particles still alive.
    bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
    /// Seconds into the current cycle: 0 during the start delay, at most main.duration.
    float Time() const;

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }

    /// Advances by `dt` seconds (times main.simulationSpeed): ages and moves the particles, then
    /// emits. Paused systems do not advance. ParticleSystems::Update calls this every frame.
    void Simulate(float dt);

    ~ParticleSystem() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };

    void Reserve();
    int Capacity() const;
    /// Emits one particle whose emission happened `age` seconds before the end of this step.
    void Spawn(float age);
    void EmitRate(double from, double to, double end);
    void EmitBursts(double from, double to, double end);
    void Age(Particle& p, float dt, const Vector3& gravity) const;

    std::vector<Particle> particles_;
    Random rng_;
    State state_ = State::Stopped;
    double elapsed_ = 0;   // seconds since Play, start delay included
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    bool emissionDone_ = false;
    bool reportedLimit_ = false;
};

}  // namespace lh
