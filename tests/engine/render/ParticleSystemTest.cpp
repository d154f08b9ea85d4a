/*
 * Drives particle systems through a known number of fixed frames, 60 to the second, and checks
 * counts, times and positions against values worked out from rate, lifetime and duration. Make
 * gives each test a silent, repeatable system, on which the test sets only the fields it is about
 * before calling Play or Emit. Play starts the system's clock, which Frames then advances through
 * the engine; Emit adds particles at once without playing. Long lifetimes are used where a count
 * should only grow, so that deaths do not blur it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystems.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class ParticleSystemTest : public test::EngineFixture {
protected:
    // A quiet system: no emission, point shape, still particles, fixed seed, not playing.
    ParticleSystem& Make() {
        Entity* e = Entity::Create("Particles");
        auto* ps = e->AddComponent<ParticleSystem>();
        // Stopping with a clear comes first, so nothing from the moment the component was added
        // carries over into the settings below.
        ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->emission.rateOverTime = 0;
        ps->shape.type = ParticleShapeType::Point;
        ps->autoRandomSeed = false;
        // Every system made here gets the same seed, which SameSeedSameParticles relies on to
        // compare two of them.
        ps->randomSeed = 7;
        return *ps;
    }
    // Frames of the fixed delta; the engine updates particle systems in each frame.
    void Frames(int n) { StepFrames(n); }
};

TEST_F(ParticleSystemTest, NonLoopingSystemEmitsForItsDurationThenStopsWhenTheLastParticleDies) {
    ParticleSystem& ps = Make();
    ps.main.duration = 1;
    ps.main.loop = false;
    ps.main.startLifetime = 0.5f;
    // A rate of 10 makes a particle due every 0.1 s, and each lives 0.5 s. The frame counts below
    // add up to 45, 59, 60, 80 and 92, so the checks fall just before and after the end of the
    // cycle at frame 60.
    ps.emission.rateOverTime = 10;
    ps.Play();
    Frames(45);  // t = 0.75 s: the particles due at 0.3 .. 0.7 s are alive, earlier ones have died
    EXPECT_EQ(ps.ParticleCount(), 5);
    Frames(14);  // t = 59/60 s
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_NEAR(ps.Time(), 59.0f / 60.0f, 1e-4f);
    Frames(1);  // t = 1 s: the cycle is over
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "still playing while particles live";
    EXPECT_FLOAT_EQ(ps.Time(), 1.0f);
    Frames(20);  // t = 1.33 s: the last particles (due at 0.9 and 1.0 s) live on
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.ParticleCount(), 0);
    // The particle due at 1.0 s dies at 1.5 s. Only then does the system count as stopped, and its
    // time goes back to 0.
    Frames(12);  // t = 1.53 s
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsStopped());
    EXPECT_FLOAT_EQ(ps.Time(), 0.0f);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndAgainEachLoop) {
    ParticleSystem& once = Make();
    once.main.duration = 1;
    once.main.loop = false;
    once.main.startLifetime = 100;
    // Three cycles 0.1 s apart fire at 0, 0.1 and 0.2 s, so the totals are 30, 60 and 90. The
    // checks sit halfway between two firings, away from rounding.
    once.emission.bursts = {{.time = 0, .count = 30, .cycles = 3, .interval = 0.1f}};
    once.Play();
    Frames(1);
    EXPECT_EQ(once.ParticleCount(), 30) << "a burst at 0 fires in the first frame";
    Frames(8);  // t = 0.15 s
    EXPECT_EQ(once.ParticleCount(), 60);
    Frames(6);  // t = 0.25 s
    EXPECT_EQ(once.ParticleCount(), 90);

    ParticleSystem& looping = Make();
    looping.main.duration = 0.5f;
    looping.main.loop = true;
    looping.main.startLifetime = 100;
    // With a 0.5 s loop this burst comes at 0.21, 0.71 and 1.21 s, each between two of the checks
    // at 0.33, 0.83 and 1.33 s.
    looping.emission.bursts = {{.time = 0.21f, .count = 5}};
    looping.Play();
    Frames(20);  // 0.33 s
    EXPECT_EQ(looping.ParticleCount(), 5);
    Frames(30);  // 0.83 s
    EXPECT_EQ(looping.ParticleCount(), 10);
    Frames(30);  // 1.33 s
    EXPECT_EQ(looping.ParticleCount(), 15);
    EXPECT_TRUE(looping.IsEmitting());
    EXPECT_NEAR(looping.Time(), std::fmod(80.0f / 60.0f, 0.5f), 1e-4f);
}

TEST_F(ParticleSystemTest, StartDelayPostponesEmission) {
    ParticleSystem& ps = Make();
    ps.main.startDelay = 0.5f;
    ps.main.startLifetime = 10;
    ps.emission.bursts = {{.time = 0, .count = 3}};
    ps.Play();
    // The delay of 0.5 s is 30 frames. Frame 29 is still inside it, with the system's time held at
    // 0; two more frames pass the boundary even if the sum is rounded.
    Frames(29);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps.Time(), 0.0f);
    Frames(2);
    EXPECT_EQ(ps.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, GravityAcceleratesParticlesDownwards) {
    ParticleSystem& ps = Make();
    ps.main.simulationSpace = ParticleSimulationSpace::World;
    ps.main.gravityModifier = 2;
    ps.main.startLifetime = 10;
    ps.GetTransform().SetPosition({0, 10, 0});
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    // Simulate steps this one system directly, without running engine frames; 30 steps make 0.5 s.
    for (int i = 0; i < 30; ++i) ps.Simulate(kFrame);
    const Particle& p = ps.Particles()[0];
    // After 0.5 s under 2 g: speed 9.81 down, and about 0.5 * 19.62 * 0.25 = 2.45 fallen.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Moving in 30 steps misses the exact parabola by about one part in 30, or 3.3%, so 4% of the
    // fall is allowed.
    EXPECT_NEAR(p.position.y, 10 - 2.4525f, 2.4525f * 0.04f);
    EXPECT_NEAR(p.position.x, 0, 1e-6f);
}

TEST_F(ParticleSystemTest, ShapesEmitFromTheirVolumesAlongTheirDirections) {
    struct Case {
        ParticleShapeType type;
        float radius, angle;
    } cases[] = {{ParticleShapeType::Sphere, 2, 0},
                 {ParticleShapeType::Cone, 1, 25},
                 {ParticleShapeType::Box, 0, 0},
                 {ParticleShapeType::Circle, 3, 0}};
    for (const Case& c : cases) {
        ParticleSystem& ps = Make();
        ps.shape.type = c.type;
        ps.shape.radius = c.radius;
        ps.shape.angle = c.angle;
        ps.shape.boxSize = {2, 4, 6};
        ps.main.startSpeed = 3;
        ps.Emit(200);
        for (const Particle& p : ps.Particles()) {
            SCOPED_TRACE(static_cast<int>(c.type));
            EXPECT_NEAR(p.velocity.Magnitude(), 3.0f, 1e-4f);
            // The start speed is 3, so dividing by it leaves a unit direction.
            Vector3 dir = p.velocity / 3.0f;
            switch (c.type) {
                case ParticleShapeType::Sphere:
                    EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
                    // Sphere particles fly straight out from the centre, so position and direction
                    // point the same way.
                    EXPECT_LT(Vector3::Angle(p.position, dir), 0.1f);
                    break;
                case ParticleShapeType::Cone:
                    EXPECT_LE(Vector3::Angle(dir, Vector3::Forward()), 25.0f + 1e-3f);
                    EXPECT_NEAR(p.position.z, 0, 1e-6f);
                    break;
                case ParticleShapeType::Box:
                    // The box is centred, so a size of {2, 4, 6} allows 1, 2 and 3 to either side.
                    EXPECT_LE(std::fabs(p.position.x), 1 + 1e-5f);
                    EXPECT_LE(std::fabs(p.position.y), 2 + 1e-5f);
                    EXPECT_LE(std::fabs(p.position.z), 3 + 1e-5f);
                    EXPECT_TRUE(Vector3::Approximately(dir, Vector3::Forward(), 1e-5f));
                    break;
                // Only Circle gets here: it emits within its radius and sideways, with no part
                // along z.
                default:
                    EXPECT_LE(p.position.Magnitude(), 3 + 1e-4f);
                    EXPECT_NEAR(dir.z, 0, 1e-6f);
                    break;
            }
        }
    }
}

TEST_F(ParticleSystemTest, StopPauseAndCapacity) {
    ParticleSystem& ps = Make();
    ps.main.startLifetime = 10;
    ps.main.maxParticles = 20;
    ps.emission.rateOverTime = 1000;
    ps.Play();
    // Ten frames at 1000 per second would make about 166 particles, well over the limit of 20.
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), 20) << "emission waits while maxParticles are alive";

    ps.Pause();
    // Both values are copied, since a reference into the particles would be compared with itself.
    // The particles have no speed, so it is the remaining lifetime that shows time has stood
    // still.
    Vector3 before = ps.Particles()[0].position;
    float life = ps.Particles()[0].remainingLifetime;
    Frames(5);
    EXPECT_TRUE(ps.IsPaused());
    EXPECT_EQ(ps.Particles()[0].position, before);
    EXPECT_EQ(ps.Particles()[0].remainingLifetime, life);
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive()) << "stopping ends emission; particles live out their lifetime";
    EXPECT_EQ(ps.ParticleCount(), 20);
    ps.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    ParticleSystem& a = Make();
    ParticleSystem& b = Make();
    for (ParticleSystem* ps : {&a, &b}) {
        ps->shape.type = ParticleShapeType::Sphere;
        ps->main.startSpeed = MinMaxFloat(1, 4);
        ps->main.startColor = MinMaxColor(Color::Red(), Color::Blue());
        ps->emission.rateOverTime = 50;
        ps->Play();
    }
    Frames(30);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    // Without this check two empty systems would pass, as the loop below would compare nothing.
    ASSERT_GT(a.ParticleCount(), 0);
    for (int i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].startColor, b.Particles()[i].startColor);
    }
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysOnAwake) {
    ParticleSystem& ps = Make();
    ps.main.startLifetime = 10;
    ps.main.playOnAwake = true;
    ps.Emit(4);
    ps.GetEntity().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // This relies on the test having just one system: a disabled one leaves the enabled list, and
    // it is back there once, already playing, after SetActive(true).
    EXPECT_TRUE(ParticleSystems::Enabled().empty());
    ps.GetEntity().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ParticleSystems::Enabled().size(), 1u);
}

TEST_F(ParticleSystemTest, NonPositiveDurationRefusesToPlay) {
    CapturingLogSink log;
    ParticleSystem& ps = Make();
    ps.main.duration = 0;
    // The duration is a plain field, so the bad value shows up when Play is called: it logs one
    // error and does not start.
    ps.Play();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error, "duration"), 1);
}

}  // namespace
}  // namespace lh
