/*
 * Tests pooled particle effects that go back to their pool by themselves once their main duration
 * has passed. The fixture registers the component types and writes their templates before starting
 * the framework, and adds a driver for the tween engine as an engine system. Tests then retrieve
 * an element, play it and step frames on either side of the moment it is due back. Other cases
 * cover an early return, a stop, a replay and an element without a particle system.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/AutoReturnablePoolableParticle.h"
#include "framework/core/PoolsManager.h"
#include "tests/framework/core/FrameworkFixture.h"
#include "tests/framework/core/TweenDriver.h"

namespace lh {
namespace {

// Pools are looked up by type, so each empty subclass gives its template a pool of its own.
class CrashParticle : public AutoReturnablePoolableParticle {};
class BareParticle : public AutoReturnablePoolableParticle {};

class AutoReturnablePoolableParticleTest : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GetEngine().AddSystem(&driver_);
        GetEngine().AddTypeRegistration([](TypeRegistry& r) {
            RegisterRenderContent(r);
            r.Component<CrashParticle>("CrashParticle");
            r.Component<BareParticle>("BareParticle");
        });
        // A duration of 1.5 s is 90 frames at the 60 per second these tests count with; their
        // frame numbers depend on it. With playOnAwake off, the effect waits for Play.
        WriteResource("Crash", R"({"template": "Crash", "object": {"name": "Crash", "components": [
            {"type": "ParticleSystem", "main": {"duration": 1.5, "loop": false, "playOnAwake": false}},
            {"type": "CrashParticle"}]}})");
        // Leaves out the ParticleSystem on purpose, for the test of the missing component.
        WriteResource("Bare", R"({"template": "Bare", "object": {"name": "Bare", "components": [
            {"type": "BareParticle"}]}})");
        StartFramework();
    }
    // An element's own active flag tells whether it is out, because returning it deactivates it.
    static bool IsOut(const PoolableElement& e) { return e.GetEntity().ActiveSelf(); }

    // Declared after nothing the engine needs: the fixture's TearDown ends the engine first.
    TweenEngine tweens_;
    // Takes tweens_, so it must be declared after it: members are built in declaration order and
    // destroyed in reverse.
    test::TweenDriver driver_{tweens_};
};

TEST_F(AutoReturnablePoolableParticleTest, ReturnsItselfWhenTheMainDurationHasPassed) {
    CrashParticle* particle = PoolsManager::RetrieveElement<CrashParticle>();
    ASSERT_NE(particle, nullptr);
    ASSERT_NE(particle->Particle(), nullptr);
    particle->Play();
    EXPECT_TRUE(particle->Particle()->IsPlaying());
    // Frames 89 and 91 straddle the due time. Frame 90 falls exactly on 1.5 s, where rounding
    // could decide either way, so it is not tested.
    StepFrames(89);  // 1.483 s
    EXPECT_TRUE(IsOut(*particle));
    EXPECT_TRUE(particle->IsReturnPending());
    StepFrames(2);  // 1.517 s
    EXPECT_FALSE(IsOut(*particle));
    EXPECT_EQ(particle->GetEntity().Parent(), PoolsManager::FindPool(typeid(CrashParticle))->Holder());
    EXPECT_FALSE(particle->IsReturnPending());
}

TEST_F(AutoReturnablePoolableParticleTest, AReturnBeforeTheEndCancelsTheAutomaticOne) {
    CapturingLogSink log;
    CrashParticle* particle = PoolsManager::RetrieveElement<CrashParticle>();
    particle->Play();
    StepFrames(30);
    PoolsManager::ReturnElement(*particle);
    EXPECT_FALSE(particle->IsReturnPending());
    CrashParticle* again = PoolsManager::RetrieveElement<CrashParticle>();
    // Getting the same element back is what makes the test meaningful: a wait left over from the
    // first Play would end 60 frames into the next 120 and take it back.
    ASSERT_EQ(again, particle);
    StepFrames(120);  // well past where the first Play would have ended
    EXPECT_TRUE(IsOut(*again)) << "only a new Play returns it";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AutoReturnablePoolableParticleTest, StopEndsEmissionWithoutReturning) {
    CrashParticle* particle = PoolsManager::RetrieveElement<CrashParticle>();
    particle->Play();
    StepFrames(6);
    particle->Stop();
    EXPECT_FALSE(particle->Particle()->IsEmitting());
    StepFrames(1);
    EXPECT_TRUE(IsOut(*particle));
}

TEST_F(AutoReturnablePoolableParticleTest, PlayingAgainRestartsTheWait) {
    CrashParticle* particle = PoolsManager::RetrieveElement<CrashParticle>();
    particle->Play();
    StepFrames(60);
    particle->Play();
    // A wait kept from the first Play would have ended at frame 90, which is 30 frames into this
    // step.
    StepFrames(60);  // 2 s after the first Play, 1 s after the second
    EXPECT_TRUE(IsOut(*particle));
    // Now 95 frames, about 1.58 s, after the second Play, so the restarted wait has run out.
    StepFrames(35);
    EXPECT_FALSE(IsOut(*particle));
}

TEST_F(AutoReturnablePoolableParticleTest, WithoutAParticleSystemPlayReportsAndReturnsAtOnce) {
    CapturingLogSink log;
    BareParticle* bare = PoolsManager::RetrieveElement<BareParticle>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Particle(), nullptr);
    // No frame is stepped before the checks, so both the report and the return happen within Play
    // itself.
    bare->Play();
    EXPECT_EQ(log.Count(LogLevel::Error, "no particle system"), 1);
    EXPECT_FALSE(IsOut(*bare));
    bare->Stop();  // harmless
}

}  // namespace
}  // namespace lh
