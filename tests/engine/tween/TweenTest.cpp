/*
 * Drives a tween engine by hand and checks the values, callbacks and log entries that come out.
 * The cases make tweens through static factories, which register them with whichever engine is
 * current, normally the one the fixture owns. Time then moves through Step (a quarter second per
 * frame unless told otherwise), StepClock (by way of the global clock) or direct Update calls for
 * the other phases. Targets are scene transforms or locals captured by reference, so a setter's
 * effect can be read straight after a step. The last case uses no fixture, since it needs a
 * program state in which no engine is current.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace lh {
namespace {

using test::TweenFixture;
using TweenTest = TweenFixture;

TEST_F(TweenTest, MovesLinearlyFrameByFrameThenDiesWithOneCompletionAndOneKill) {
    Transform& t = NewTransform();
    int completed = 0, killed = 0;
    Tween tw = Tween::MoveTo(t, {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    EXPECT_EQ(t.Position().x, 0.0f) << "nothing moves before the first update";
    std::vector<float> xs;
    // Four frames of 0.25 s cover the whole second, so each one adds a quarter of the distance 4,
    // which is 1.
    for (int i = 0; i < 4; ++i) {
        Step();
        xs.push_back(t.Position().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tw.IsAlive()) << "completed tweens are killed by default";
    // Frames after the end must not run the finished tween again, so both counters have to stay at
    // one.
    Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(engine_.AliveTweens(), 0u);
}

TEST_F(TweenTest, ReadsItsStartValueWhenItStartsPlayingNotWhenMade) {
    Transform& t = NewTransform();
    Tween::MoveLocalXTo(t, 10, 1.0f);
    t.SetLocalPosition({6, 1, 0});  // after creation, before the first update
    // Two frames are half the duration, so x is 6 + (10 - 6) * 0.5 = 8. A start value read at
    // creation would give 5 instead. The y of 1 shows that the single-axis tween leaves the other
    // axes alone.
    Step(2);
    EXPECT_EQ(t.LocalPosition().x, 8.0f);  // half-way from 6 to 10
    EXPECT_EQ(t.LocalPosition().y, 1.0f);
}

TEST_F(TweenTest, WithoutAnEaseUsesTheEngineDefault) {
    Transform& t = NewTransform();
    Tween a = Tween::MoveXTo(t, 1, 1.0f);
    Step(2);
    EXPECT_EQ(t.Position().x, 0.5f) << "the default ease is Linear";
    a.Kill();

    TweenSettings s;
    s.defaultEase = Ease::OutQuad;
    // The new default reaches u, which names no ease, while w keeps the ease it sets itself. At
    // half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25.
    engine_.Configure(s);
    Transform& u = NewTransform("u");
    Tween::MoveXTo(u, 1, 1.0f);
    Transform& w = NewTransform("w");
    Tween::MoveXTo(w, 1, 1.0f).SetEase(Ease::InQuad);
    Step(2);
    EXPECT_FLOAT_EQ(u.Position().x, 0.75f);
    EXPECT_FLOAT_EQ(w.Position().x, 0.25f);
}

TEST_F(TweenTest, SingleAxisTweensOfOneTransformRunTogether) {
    Transform& t = NewTransform("t", {1, 1, 1});
    Tween::MoveXTo(t, 3, 1.0f);
    Tween::MoveYTo(t, -1, 0.5f);
    // After 0.25 s x is a quarter of the way from 1 to 3, at 1.5, while y, with half the duration,
    // is already half-way from 1 to -1, at 0. Neither tween may write back an old value of the
    // other's axis.
    Step(1);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {1.5f, 0, 1}));
    // The y tween ends one frame into these three and its final value has to hold while x
    // finishes.
    Step(3);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {3, -1, 1}));
}

TEST_F(TweenTest, RotatesToEulerAnglesTheShortestWay) {
    Transform& t = NewTransform();
    t.SetRotation(Quaternion::Euler(0, 10, 0));
    Tween::RotateTo(t, Vector3{0, 350, 0}, 1.0f);
    Step(2);
    // Half-way between 10 and 350 the short way is 0 (360), not 180.
    EXPECT_TRUE(Quaternion::Approximately(t.Rotation(), Quaternion::Euler(0, 0, 0), 0.05f));
    Step(2);
    EXPECT_TRUE(Quaternion::Approximately(t.Rotation(), Quaternion::Euler(0, 350, 0), 0.05f));

    Transform& u = NewTransform("u");
    Tween::RotateLocalTo(u, Quaternion::Euler(0, 0, 90), 1.0f);
    // One frame is a quarter of the turn: 90 * 0.25 = 22.5 degrees.
    Step(1);
    EXPECT_NEAR(u.LocalEulerAngles().z, 22.5f, 0.05f);
}

TEST_F(TweenTest, ScalesUniformlyAndPerAxis) {
    Transform& t = NewTransform();
    Tween::ScaleTo(t, 3.0f, 1.0f);
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.LocalScale(), {2, 2, 2}));
    Step(2);
    // The uniform tween has finished, so this one starts from a y of 3. One frame is half of its
    // 0.5 s, which gives 3 + (1 - 3) * 0.5 = 2, with x and z still at 3.
    Tween::ScaleYTo(t, 1, 0.5f);
    Step(1);
    EXPECT_TRUE(Vector3::Approximately(t.LocalScale(), {3, 2, 3}));
}

TEST_F(TweenTest, RectanglesMoveAndResizeKeepingTheOtherSizeFromCreation) {
    RectTransform& r = NewRect();
    r.SetSizeDelta({100, 50});
    Tween::MoveAnchoredTo(r, {40, -20}, 1.0f);
    // Moved to the late phase, this tween stands still during Step, so y first follows the
    // two-axis tween and reads -10.
    Tween::MoveAnchoredYTo(r, 80, 0.5f).SetUpdate(UpdatePhase::Late);
    Tween::WidthTo(r, 200, 1.0f);  // height 50 is fixed now
    r.SetSizeDelta({100, 70});     // a later change of the height is not kept
    Step(2);
    EXPECT_TRUE(Vector2::Approximately(r.AnchoredPosition(), {20, -10}));
    EXPECT_TRUE(Vector2::Approximately(r.SizeDelta(), {150, 50}));
    // A single late update of 0.5 s is this tween's whole duration. It takes y from -10 to 80 and
    // has to put back the x of 20 that the other tween has reached, not the x from its own
    // creation.
    engine_.Update(UpdatePhase::Late, 0.5f, 0.5f);
    EXPECT_EQ(r.AnchoredPosition().y, 80.0f);
    EXPECT_EQ(r.AnchoredPosition().x, 20.0f) << "the y tween reads x every frame";
}

// The length of the expected list also sets how many frames a case runs. Each list has one entry
// more than the loops need, to show that the last value holds after the tween has died.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> expected;  // x after each 0.25 s frame of a 0 -> 1 tween lasting 0.5 s
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementFrameByFrame) {
    // Three loops of 0.5 s take six frames. Yoyo plays its second loop backwards, so two loops end
    // at 0 and three at 1. Incremental adds the full distance with each loop and ends at 3.
    // Restart ends at 1 and not 0, because no new loop begins after the last one.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f}},
    };
    // Restart shows 0 at a loop boundary: the new loop has begun and is at its start.
    for (const LoopCase& c : cases) {
        float x = -1;
        bool alive = true;
        // The callbacks hold references to x and alive, which live for one pass of the loop only.
        // The tween therefore has to be dead before the pass ends, which the checks after the
        // frames confirm.
        Tween tw = Tween::Float(0, 1, 0.5f, [&](float v) { x = v; }).SetLoops(c.loops, c.type).OnKill([&] {
            alive = false;
        });
        for (size_t f = 0; f < c.expected.size(); ++f) {
            Step();
            EXPECT_FLOAT_EQ(x, c.expected[f]) << "loop type " << int(c.type) << " frame " << f + 1;
        }
        EXPECT_FALSE(alive);
        EXPECT_FALSE(tw.IsAlive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCompletingEndsTheCurrentLoop) {
    float x = -1;
    int completed = 0;
    Tween tw =
        Tween::Float(0, 10, 1.0f, [&](float v) { x = v; }).SetLoops(-1).OnComplete([&] { ++completed; });
    Step(41);  // 10.25 s
    EXPECT_TRUE(tw.IsAlive());
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(x, 2.5f);
    // An endless tween has no final loop to jump to, so Complete goes to the end of the running
    // one: x moves from 2.5 to 10, and the completion callback fires although looping alone would
    // never have reached it.
    tw.Complete();
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsAlive());
}

TEST_F(TweenTest, GenericGetterSetterTweensReadOnceAndWriteEveryFrame) {
    Color c = Color(1, 0, 0, 1);
    int reads = 0;
    Tween::To<Color>(
        [&] {
            ++reads;
            return c;
        },
        [&](const Color& v) { c = v; }, Color(0, 0, 1, 0), 1.0f);
    // A quarter of the way, red falls from 1 to 0.75, blue rises from 0 to 0.25 and alpha falls to
    // 0.75. The setter changes the same variable the getter reads, so reading again in later
    // frames would bend the path; the count of one rules that out.
    Step(1);
    EXPECT_TRUE(Color::Approximately(c, Color(0.75f, 0, 0.25f, 0.75f)));
    Step(3);
    EXPECT_EQ(c, Color(0, 0, 1, 0));
    EXPECT_EQ(reads, 1);
}

TEST_F(TweenTest, ZeroOrNegativeDurationJumpsToTheEndAtTheFirstUpdate) {
    Transform& t = NewTransform();
    int completed = 0;
    // Zero and negative durations take the same path: nothing is written at creation, and the
    // first update lands on the end value and completes the tween.
    Tween::MoveXTo(t, 5, 0).OnComplete([&] { ++completed; });
    Tween::MoveYTo(t, 7, -2);
    EXPECT_EQ(t.Position().x, 0.0f);
    Step(1);
    EXPECT_EQ(t.Position(), Vector3(5, 7, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenQuietly) {
    Transform& t = NewTransform();
    int killed = 0;
    Tween tw = Tween::MoveTo(t, {1, 1, 1}, 1.0f).OnKill([&] { ++killed; });
    Step(1);
    World::DestroyImmediate(&t.GetEntity());
    // The tween notices the loss of its target during an update, and its kill callback still runs.
    // From the destruction on, t refers to a dead object, so only the handle and the counter are
    // read.
    Step(1);
    EXPECT_FALSE(tw.IsAlive());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(Errors() + Warnings(), 0) << "a vanished target is normal, not an error";

    // The same before the tween ever started, and through a link for generic tweens.
    Transform& u = NewTransform("u");
    Tween never = Tween::MoveTo(u, {1, 1, 1}, 1.0f);
    Entity* owner = Entity::Create("owner");
    float value = 0;
    // A generic tween knows only its setter and has no target to watch. LinkTo gives it an owner
    // whose destruction ends it.
    Tween linked = Tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).LinkTo(owner);
    World::DestroyImmediate(&u.GetEntity());
    World::DestroyImmediate(owner);
    Step(1);
    EXPECT_FALSE(never.IsAlive());
    EXPECT_FALSE(linked.IsAlive());
    EXPECT_EQ(value, 0.0f) << "a linked tween whose owner is gone writes nothing more";
}

TEST_F(TweenTest, StaleHandlesStayHarmlessAfterTheirSlotIsReused) {
    Transform& t = NewTransform();
    Tween old = Tween::MoveXTo(t, 1, 1.0f);
    old.Kill();
    // Killing outside an update frees the slot at once, so the very next tween lands in it. The
    // two handles then share a slot number, and telling them apart has to rest on more than that
    // number.
    Tween fresh = Tween::MoveYTo(t, 4, 1.0f);
    EXPECT_EQ(fresh.Id().slot, old.Id().slot) << "the pool reuses the slot";
    // If one of these calls reached the new tween it would show below: a pause would hold y at 0,
    // a completing kill would end the tween, and the ease would no longer be Unset.
    old.Pause();
    old.Kill(true);
    old.SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_EQ(fresh.GetEase(), Ease::Unset);
    Step(2);
    EXPECT_EQ(t.Position(), Vector3(0, 2, 0));
    EXPECT_FALSE(Tween().IsAlive());
    Tween().Kill();  // a null handle is as harmless
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TweenTest, PausedTweensHoldAndPlayResumes) {
    float x = 0;
    Tween tw = Tween::Float(0, 1, 1.0f, [&](float v) { x = v; });
    Step(1);
    tw.Pause();
    // Unpaused, these three frames would have carried x to 1. The time spent paused is not made up
    // later: one frame after Play, x is 0.5.
    Step(3);
    EXPECT_EQ(x, 0.25f);
    EXPECT_TRUE(tw.IsPaused());
    tw.Play();
    Step(1);
    EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, EachPhaseAdvancesOnlyItsOwnTweens) {
    float normal = 0, late = 0, fixed = 0, manual = 0;
    Tween::Float(0, 1, 1.0f, [&](float v) { normal = v; });
    Tween::Float(0, 1, 1.0f, [&](float v) { late = v; }).SetUpdate(UpdatePhase::Late);
    Tween::Float(0, 1, 1.0f, [&](float v) { fixed = v; }).SetUpdate(UpdatePhase::Fixed);
    Tween::Float(0, 1, 1.0f, [&](float v) { manual = v; }).SetUpdate(UpdatePhase::Manual);
    // Each tween must show only the time given to its own phase: 0.25 for normal, 0.5 for late,
    // and two steps of 0.125 adding up to 0.25 for fixed. The manual one stays at 0 until its own
    // update.
    engine_.Update(UpdatePhase::Normal, 0.25f, 0.25f);
    engine_.Update(UpdatePhase::Late, 0.5f, 0.5f);
    engine_.Update(UpdatePhase::Fixed, 0.125f, 0.125f);
    engine_.Update(UpdatePhase::Fixed, 0.125f, 0.125f);
    EXPECT_EQ(normal, 0.25f);
    EXPECT_EQ(late, 0.5f);
    EXPECT_EQ(fixed, 0.25f);
    EXPECT_EQ(manual, 0.0f);
    engine_.Update(UpdatePhase::Manual, 1.0f, 1.0f);
    EXPECT_EQ(manual, 1.0f);
}

TEST_F(TweenTest, ChangingPhaseBackAndForthAdvancesOncePerUpdate) {
    float x = 0;
    Tween tw = Tween::Float(0, 1, 1.0f, [&](float v) { x = v; });
    // The phase changes end where they began. A tween left listed twice under the normal phase
    // would advance twice in one update and read 0.5.
    tw.SetUpdate(UpdatePhase::Late).SetUpdate(UpdatePhase::Normal).SetUpdate(UpdatePhase::Late);
    tw.SetUpdate(UpdatePhase::Normal);
    Step(1);
    EXPECT_EQ(x, 0.25f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0, unscaled = 0;
    Tween::Float(0, 1, 1.0f, [&](float v) { scaled = v; });
    Tween::Float(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetUnscaled();
    Time::SetTimeScale(0);
    // With a time scale of 0 the clock hands the engine a scaled delta of 0 and an unscaled one of
    // 0.25, so only the unscaled tween moves. At scale 2 one frame gives the scaled tween 0.25 * 2
    // = 0.5.
    StepClock(0.25f);
    StepClock(0.25f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(2);
    StepClock(0.25f);
    EXPECT_EQ(scaled, 0.5f);
    EXPECT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, StringIdsFindCountPauseAndKill) {
    int killed = 0;
    float a = 0, b = 0;
    Tween::Float(0, 1, 1.0f, [&](float v) { a = v; }).SetId("pulse").OnKill([&] { ++killed; });
    Tween::Float(0, 1, 1.0f, [&](float v) { b = v; }).SetId("press");
    // A sequence can carry the same id as a tween, and the calls by id cover both kinds, hence the
    // count of two.
    Sequence::Create().AppendInterval(1.0f).SetId("pulse").OnKill([&] { ++killed; });
    EXPECT_EQ(engine_.CountById("pulse"), 2);
    EXPECT_EQ(engine_.CountById("Pulse"), 0) << "ids are case-sensitive";
    EXPECT_EQ(engine_.CountById(""), 0);
    EXPECT_EQ(engine_.PauseById("press"), 1);
    Step(1);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(engine_.PlayById("press"), 1);
    // The second argument completes before killing, so a jumps from 0.25 to 1. The return value is
    // the number of tweens and sequences affected.
    EXPECT_EQ(engine_.KillById("pulse", true), 2);
    EXPECT_EQ(a, 1.0f) << "killed with completion";
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(engine_.CountById("pulse"), 0);
    EXPECT_EQ(engine_.KillById("nothing"), 0);
    Step(1);
    EXPECT_EQ(b, 0.25f);
}

TEST_F(TweenTest, CapacityGrowsWithAWarningAndNeverRefuses) {
    TweenSettings s;
    s.tweenCapacity = 4;
    s.sequenceCapacity = 2;
    // Constructing an engine makes it the current one, so the factories below fill this small pool
    // and not the fixture's.
    TweenEngine small(s);
    EXPECT_EQ(small.TweenCapacity(), 4u);
    std::vector<Tween> tweens;
    for (int i = 0; i < 4; ++i) tweens.push_back(Tween::Float(0, 1, 1.0f, [](float) {}));
    EXPECT_EQ(Warnings(), 0);
    // The fifth tween exceeds the capacity of 4, which doubles to 8 with one warning. Handles
    // given out before the growth must stay valid.
    tweens.push_back(Tween::Float(0, 1, 1.0f, [](float) {}));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "more than 4 tweens"), 1);
    EXPECT_EQ(small.TweenCapacity(), 8u);
    for (const Tween& t : tweens) EXPECT_TRUE(t.IsAlive());
    for (int i = 0; i < 3; ++i) Sequence::Create();
    EXPECT_EQ(log_.Count(LogLevel::Warning, "more than 2 sequences"), 1);

    // Dying and being made again within the capacity reuses storage without warnings.
    log_.Clear();
    for (int round = 0; round < 20; ++round) {
        for (Tween& t : tweens) t.Kill();
        for (Tween& t : tweens) t = Tween::Float(0, 1, 1.0f, [](float) {});
    }
    EXPECT_EQ(Warnings(), 0);
    EXPECT_EQ(small.AliveTweens(), 5u);
    // The small engine is destroyed when this scope ends, so the fixture's engine is made current
    // again first.
    engine_.MakeCurrent();
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndPlayGoesOn) {
    float x = 0;
    Tween::Float(0, 1, 1.0f, [](float) { throw std::runtime_error("boom"); });
    Tween::Float(0, 1, 1.0f, [&](float v) { x = v; });
    // The throwing tween was made first. Its exception must end neither the update nor the turn of
    // the tween after it.
    Step(1);
    EXPECT_EQ(log_.Count(LogLevel::Exception, "boom"), 1);
    EXPECT_EQ(x, 0.25f);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsRefused) {
    int calls = 0;
    Tween::Float(0, 1, 1.0f, [&](float) {
        ++calls;
        // Were this nested update carried out, it would call this same setter again from within
        // itself. It is refused with an error, and the outer update finishes with a single call.
        engine_.Update(UpdatePhase::Normal, 1, 1);
    });
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "inside a tween callback"), 1);
}

TEST_F(TweenTest, CallbacksMayReplaceOrClearThemselvesWhileRunning) {
    std::vector<std::string> calls;
    Tween tw = Tween::Float(0, 1, 1.0f, [](float) {});
    // The first callback owns heap memory and reads it after replacing itself: were it
    // destroyed while running, the sanitizer build would report the read.
    tw.OnUpdate([&calls, tw, owned = std::make_unique<int>(1)]() mutable {
        tw.OnUpdate([&calls, tw]() mutable {
            calls.push_back("second");
            tw.OnUpdate(nullptr);
        });
        calls.push_back("first " + std::to_string(*owned));
    });
    // The first frame runs the original callback, the second its replacement, which clears itself,
    // and the last two frames find nothing to call.
    Step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}));

    // The same for a step inside a sequence.
    int inner = 0;
    Tween step = Tween::Float(0, 1, 1.0f, [](float) {});
    step.OnUpdate([&inner, step]() mutable {
        ++inner;
        step.OnUpdate([&inner] { inner += 10; });
    });
    Sequence::Create().Append(step);
    // The first frame adds 1 and swaps the callback; the other two add 10 each, so the sum is 21.
    Step(3);
    EXPECT_EQ(inner, 21);
}

TEST_F(TweenTest, TweensMadeDuringAnUpdateStartAtTheNextOne) {
    float inner = -1;
    bool made = false;
    // The flag keeps later frames from making more tweens. The inner one stays at -1 through the
    // update that made it, then advances by a normal quarter in the next.
    Tween::Float(0, 1, 1.0f, [&](float) {
        if (made) return;
        made = true;
        Tween::Float(0, 1, 1.0f, [&](float v) { inner = v; });
    });
    Step(1);
    EXPECT_EQ(inner, -1.0f);
    Step(1);
    EXPECT_EQ(inner, 0.25f);
}

TEST(TweenWithoutEngine, FactoriesLogAndReturnDeadHandles) {
    CapturingLogSink log;
    World world;
    world.MakeCurrent();
    ASSERT_EQ(TweenEngine::CurrentOrNull(), nullptr);
    Transform& t = Entity::Create("t")->GetTransform();
    Tween tw = Tween::MoveTo(t, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(tw.IsAlive());
    EXPECT_FALSE(Sequence::Create().Append(tw).IsAlive());
    tw.Kill(true);
    // The two errors come from MoveTo and Sequence::Create, the calls that need an engine. Append
    // and Kill on dead handles do nothing and add no entry.
    EXPECT_EQ(log.Count(LogLevel::Error, "no TweenEngine"), 2);
}

}  // namespace
}  // namespace lh
