/*
 * Advances particles on the CPU, one Simulate call per step. A step first ages the particles
 * already alive, then turns the stretch of emission time it covers into Spawn calls through
 * EmitRate and EmitBursts. Each new particle is told how long before the end of the step it was
 * due, so emission stays evenly spread whatever the frame length. Play, Pause and Stop set the
 * state and flags that Simulate reads next. A system is in the ParticleSystems list from enable to
 * disable, and that list is what the per-frame update walks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystems.h"
#include "engine/scene/Transform.h"

namespace lh {

// Repeats the removal done in OnDisable, because a pointer left in the list would dangle at the
// next update. When the pointer is not in the list, the erase does nothing.
ParticleSystem::~ParticleSystem() {
    auto& l = ParticleSystems::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// The buffer is taken when the system is made (a pool's warm-up), not at its first play.
void ParticleSystem::OnCreate() { Reserve(); }

void ParticleSystem::OnEnable() {
    ParticleSystems::List().push_back(this);
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleStopBehavior::StopEmittingAndClear);
    auto& l = ParticleSystems::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// A negative maxParticles counts as 0, so nothing spawns. Spawn asks for every particle, hence the
// flag that keeps the error to one per system.
int ParticleSystem::Capacity() const {
    if (main.maxParticles <= kMaxParticlesLimit) return std::max(main.maxParticles, 0);
    if (!reportedLimit_) {
        const_cast<ParticleSystem*>(this)->reportedLimit_ = true;
        Log::Error("ParticleSystem on \"" + Name() + "\": maxParticles " + std::to_string(main.maxParticles) +
                       " is above the limit " + std::to_string(kMaxParticlesLimit) + "; using the limit",
                   this);
    }
    return kMaxParticlesLimit;
}

// Only grows the buffer: a lowered maxParticles keeps the memory. Reserving the whole cap up front
// spares Spawn a reallocation in mid-frame.
void ParticleSystem::Reserve() {
    auto cap = static_cast<size_t>(Capacity());
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    // Resuming keeps the clock, the rate carry and the random sequence where they were.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // Written as a negation so that NaN is refused too. Time and EmitBursts divide by the duration
    // and rely on this check.
    if (!(main.duration > 0)) {
        Log::Error("ParticleSystem on \"" + Name() + "\": duration " + std::to_string(main.duration) +
                       " must be above 0; not playing",
                   this);
        return;
    }
    rng_.Seed(autoRandomSeed ? Random::Global().NextUInt() : randomSeed);
    state_ = State::Playing;
    // Particles left from an earlier Stop live on; only the emission clock and the carry restart.
    elapsed_ = 0;
    rateCarry_ = 0;
    emissionDone_ = false;
    Reserve();
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    state_ = State::Stopped;
    emissionDone_ = true;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsEmitting() const { return state_ == State::Playing && !emissionDone_; }

// With a delay of 1, a duration of 5 and 8 seconds elapsed, e is 7: a looping system reports 2, a
// non-looping one 5.
float ParticleSystem::Time() const {
    if (state_ == State::Stopped) return 0.0f;
    double e = elapsed_ - main.startDelay;
    if (e <= 0) return 0.0f;
    if (main.loop) return static_cast<float>(std::fmod(e, static_cast<double>(main.duration)));
    return static_cast<float>(std::min(e, static_cast<double>(main.duration)));
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) Spawn(0.0f);
}

// Gravity must be in the same space as the particle. Colour and size are recomputed from the start
// values at each call, so no error builds up; a lifetime of 2 with 0.5 left gives t = 0.75.
void ParticleSystem::Age(Particle& p, float dt, const Vector3& gravity) const {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.remainingLifetime -= dt;
    float t = p.startLifetime > 0 ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
    p.color = colorOverLifetime.enabled
                  ? p.startColor * Color::LerpUnclamped(colorOverLifetime.start, colorOverLifetime.end, t)
                  : p.startColor;
    p.size = sizeOverLifetime.enabled
                 ? p.startSize * Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, t)
                 : p.startSize;
}

void ParticleSystem::Spawn(float age) {
    if (particles_.size() >= static_cast<size_t>(Capacity())) return;
    Particle p;
    p.startLifetime = main.startLifetime.Evaluate(rng_);
    if (!(p.startLifetime > age)) return;  // born and dead within this step
    // Without a shape, and for Point and Box, particles leave along +z.
    Vector3 pos, dir{0, 0, 1};
    if (shape.enabled) {
        switch (shape.type) {
            case ParticleShapeType::Point:
                break;
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                dir = rng_.OnUnitSphere();
                if (shape.type == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root spreads points evenly through the volume; a plain factor would
                // crowd them at the centre.
                pos = dir * (shape.radius * std::cbrt(rng_.Value()));
                break;
            }
            case ParticleShapeType::Cone: {
                // The square root gives an even spread over the disc. The same u sets the tilt, so
                // a particle at the centre goes straight and one at the rim leaves at the full
                // angle.
                float u = std::sqrt(rng_.Value());
                float phi = rng_.Range(0.0f, 2.0f * Mathf::PI);
                float theta = shape.angle * Mathf::Deg2Rad * u;
                pos = {shape.radius * u * std::cos(phi), shape.radius * u * std::sin(phi), 0};
                dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
                break;
            }
            case ParticleShapeType::Box:
                pos = {(rng_.Value() - 0.5f) * shape.boxSize.x, (rng_.Value() - 0.5f) * shape.boxSize.y,
                       (rng_.Value() - 0.5f) * shape.boxSize.z};
                break;
            case ParticleShapeType::Circle: {
                float r = shape.radius * std::sqrt(rng_.Value());
                float phi = rng_.Range(0.0f, 2.0f * Mathf::PI);
                dir = {std::cos(phi), std::sin(phi), 0};
                pos = dir * r;
                break;
            }
        }
    }
    float speed = main.startSpeed.Evaluate(rng_);
    const Transform& t = GetTransform();
    Vector3 gravity = ParticleSystems::Gravity() * main.gravityModifier;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
        gravity = t.InverseTransformDirection(gravity);
    }
    p.startSize = main.startSize.Evaluate(rng_);
    p.rotation = main.startRotation.Evaluate(rng_);
    p.startColor = main.startColor.Evaluate(rng_);
    p.remainingLifetime = p.startLifetime;
    // Needed even at age 0, since it is what fills in colour and size.
    Age(p, age, gravity);
    particles_.push_back(p);
}

void ParticleSystem::EmitRate(double from, double to, double end) {
    if (!emission.enabled || !(emission.rateOverTime > 0)) return;
    double rate = emission.rateOverTime;
    // At rate 10, a step from 0 to 0.25 with no carry owes 2.5: two particles, due at 0.1 and 0.2,
    // and 0.5 carried over. The next particle is then due at 0.3.
    double owed = rateCarry_ + rate * (to - from);
    auto n = static_cast<int64_t>(std::floor(owed));
    // Particle k is due when the running count crosses k + 1.
    for (int64_t k = 0; k < n; ++k) {
        double due = from + (static_cast<double>(k) + 1.0 - rateCarry_) / rate;
        Spawn(static_cast<float>(std::max(0.0, end - due)));
    }
    rateCarry_ = static_cast<float>(owed - static_cast<double>(n));
}

void ParticleSystem::EmitBursts(double from, double to, double end) {
    if (!emission.enabled) return;
    const double cycle = main.duration;
    for (const ParticleBurst& b : emission.bursts) {
        if (b.count <= 0 || b.cycles <= 0 || b.time < 0) continue;
        for (int c = 0; c < b.cycles; ++c) {
            double offset = b.time + (b.interval > 0 ? c * static_cast<double>(b.interval) : 0.0);
            if (offset >= cycle) break;
            // Loops fire again at the same offset of every later cycle: the k-th at k * cycle + offset.
            double k = main.loop ? std::max(0.0, std::ceil((from - offset) / cycle)) : 0.0;
            // With duration 5, offset 1 and a step from 12, k is 3 and the burst falls at 16. The
            // window includes from but not to, so a burst on a step boundary fires once.
            for (double at = k * cycle + offset; at < to; at += cycle) {
                if (at >= from && (b.probability >= 1 || rng_.Value() <= b.probability))
                    for (int i = 0; i < b.count; ++i) Spawn(static_cast<float>(end - at));
                if (!main.loop) break;
            }
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused) return;
    dt *= main.simulationSpeed;
    if (!(dt > 0)) return;
    Reserve();
    const Transform& t = GetTransform();
    Vector3 gravity = ParticleSystems::Gravity() * main.gravityModifier;
    if (main.simulationSpace == ParticleSimulationSpace::Local)
        gravity = t.InverseTransformDirection(gravity);
    // The last particle fills the hole of a dead one, so order is not kept; i stays put because
    // the moved particle has not been aged yet.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        Age(p, dt, gravity);
        if (p.remainingLifetime <= 0) {
            p = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    // A stopped system still ages its remaining particles above, but emits nothing.
    if (state_ != State::Playing) return;
    double t0 = elapsed_ - main.startDelay;
    double t1 = t0 + dt;
    elapsed_ += dt;
    if (!emissionDone_ && t1 > 0) {
        // With a delay of 1, 0.9 elapsed and a step of 0.2, only the part from 0 to 0.1 emits.
        double from = std::max(t0, 0.0);
        double to = main.loop ? t1 : std::min(t1, static_cast<double>(main.duration));
        if (to > from) {
            EmitRate(from, to, t1);
            EmitBursts(from, to, t1);
        }
        if (!main.loop && t1 >= main.duration) emissionDone_ = true;
    }
    if (emissionDone_ && particles_.empty()) state_ = State::Stopped;
}

}  // namespace lh
