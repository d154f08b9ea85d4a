/*
 * Exercises sequences, which place tweens, gaps, callbacks and other sequences on one timeline and
 * play them as a unit. A test builds a sequence through chained calls, advances the engine with
 * Step (a quarter of a second by default) and compares target values, callback counts and the
 * handle's state. Once added, a step is driven by its sequence and no longer by the engine
 * directly, so timing, pausing and killing go through the outermost sequence. Callbacks capture
 * locals by reference, so those locals must outlive the sequence's last update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace lh {
namespace {

using test::TweenFixture;
using TweenSequence = TweenFixture;
using Trace = std::vector<std::string>;

// Append puts a step at the current end, Join starts it together with the step appended before,
// and Insert uses an absolute time without moving the end.
TEST_F(TweenSequence, AppendJoinInsertAndIntervalsPlaceStepsOnTheTimeline) {
    Transform& t = NewTransform();
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveXTo(t, 1, 1.0f))         // 0 .. 1
                     .Join(Tween::ScaleTo(t, 3.0f, 1.0f))        // 0 .. 1
                     .AppendInterval(0.5f)                       // 1 .. 1.5
                     .Append(Tween::MoveYTo(t, 2, 1.0f))         // 1.5 .. 2.5
                     .Insert(0.5f, Tween::MoveZTo(t, 4, 0.5f));  // 0.5 .. 1
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // At 0.5 s the x move is half done and the scale is half-way from 1 to 3. The inserted z move
    // is only just starting, so z is still 0.
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {0.5f, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(t.LocalScale(), {2, 2, 2}));
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {1, 0, 4}));
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {1, 0, 4})) << "the interval holds still";
    // At 2.0 s the y move, which began at 1.5 s, is half-way to 2.
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {1, 1, 4}));
    EXPECT_TRUE(s.IsAlive());
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {1, 2, 4}));
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(engine_.AliveTweens(), 0u) << "steps die with their sequence";
}

TEST_F(TweenSequence, EachStepReadsItsStartValueWhenItStarts) {
    Transform& t = NewTransform();
    // Both moves drive x, so the moment the start is read matters: from 2 to 5 the middle is 3.5,
    // while a start of 0 read at build time would give 2.5.
    Sequence::Create().Append(Tween::MoveXTo(t, 2, 1.0f)).Append(Tween::MoveXTo(t, 5, 1.0f));
    Step(6);  // 1.5 s: half-way through the second move, which began at x = 2
    EXPECT_FLOAT_EQ(t.Position().x, 3.5f);
}

TEST_F(TweenSequence, DelayThenCallbackRunsOnceOnTheFrameTheDelayEnds) {
    int calls = 0;
    // The shape every delayed action takes: Sequence([Delay(d), OnFinish(f)]).
    Sequence s = Sequence::Create()
                     .Append(Sequence::Create().AppendInterval(0.5f))
                     .Append(Sequence::Create().AppendCallback([&] { ++calls; }));
    // The rounding error of thirty additions must not push the callback to frame 31.
    const float frame = 1.0f / 60.0f;  // not exact in binary: 30 frames must still make 0.5 s
    Step(29, frame);
    EXPECT_EQ(calls, 0);
    Step(1, frame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsAlive());
    // More frames after the end show that the callback does not run again.
    Step(10, frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine_.AliveSequences(), 0u);
}

// Callbacks are skipped while a yoyo loop plays backwards. Three yoyo loops go forward, back,
// forward and so pass each callback twice; two loops go forward and back and pass it once.
TEST_F(TweenSequence, CallbacksRunOncePerForwardPass) {
    struct Case {
        LoopType type;
        int loops;
        int atStart, atEnd;  // expected runs of the callbacks at 0 and at the end
    };
    for (Case c :
         {Case{LoopType::Restart, 2, 2, 2}, Case{LoopType::Yoyo, 3, 2, 2}, Case{LoopType::Yoyo, 2, 1, 1}}) {
        int a = 0, b = 0;
        float x = 0;
        Sequence s = Sequence::Create()
                         .AppendCallback([&] { ++a; })
                         .Append(Tween::Float(0, 1, 1.0f, [&](float v) { x = v; }))
                         .AppendCallback([&] { ++b; })
                         .SetLoops(c.loops, c.type);
        // Four steps per one-second loop, plus two spare so that the sequence is surely over.
        Step(c.loops * 4 + 2);
        EXPECT_FALSE(s.IsAlive());
        EXPECT_EQ(a, c.atStart) << "loop type " << int(c.type) << " x" << c.loops;
        EXPECT_EQ(b, c.atEnd) << "loop type " << int(c.type) << " x" << c.loops;
        // An even number of yoyo loops finishes on a backward pass, so the value returns to 0; the
        // other cases finish at 1.
        EXPECT_EQ(x, c.loops % 2 == 0 && c.type == LoopType::Yoyo ? 0.0f : 1.0f);
    }
}

TEST_F(TweenSequence, RestartLoopsPutTweensBackAndRunStartCallbacksAgain) {
    int a = 0;
    float x = -1;
    Sequence::Create()
        .AppendCallback([&] { ++a; })
        .Append(Tween::Float(0, 1, 1.0f, [&](float v) { x = v; }))
        .SetLoops(2);
    Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(x, 0.25f);
    // The exact boundary belongs to the new loop: the value is back at its start and the callback
    // at time 0 has already run for the second time.
    Step(3);  // exactly 1 s: the second loop has begun
    EXPECT_EQ(a, 2);
    EXPECT_EQ(x, 0.0f);
    Step(2);
    EXPECT_EQ(x, 0.5f);
}

// Incremental loops begin where the last one stopped, so three loops of a move by 1 travel 3 in
// all.
TEST_F(TweenSequence, YoyoPlaysBackwardsAndIncrementalContinues) {
    Transform& y = NewTransform("y");
    Sequence::Create().Append(Tween::MoveXTo(y, 1, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Transform& inc = NewTransform("inc");
    Sequence::Create().Append(Tween::MoveXTo(inc, 1, 1.0f)).SetLoops(3, LoopType::Incremental);
    // At 1.5 s both are half-way through their second loop: the yoyo is coming back from 1, and
    // the incremental one is going from 1 to 2.
    Step(6);
    EXPECT_FLOAT_EQ(y.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(inc.Position().x, 1.5f);
    // At 3 s the yoyo has been over for a second and rests at its start value.
    Step(6);
    EXPECT_FLOAT_EQ(y.Position().x, 0.0f);
    EXPECT_FLOAT_EQ(inc.Position().x, 3.0f);
}

TEST_F(TweenSequence, NestedLoopingSequencesRunTheirCallbacksEveryPass) {
    int inner = 0;
    Sequence in = Sequence::Create()
                      .AppendCallback([&] { ++inner; })
                      .Append(Tween::Float(0, 1, 0.5f, [](float) {}))
                      .SetLoops(2);
    Sequence out = Sequence::Create().Append(in).SetLoops(2);
    // The inner sequence counts with its loops: 2 * 0.5 s = 1 s. Two outer loops then give 2 * 2 =
    // 4 inner passes in the eight steps below.
    EXPECT_FLOAT_EQ(out.Duration(), 1.0f);
    Step(8);
    EXPECT_EQ(inner, 4);
    EXPECT_FALSE(out.IsAlive());
    EXPECT_FALSE(in.IsAlive());
}

// The ease bends the sequence's clock, not the step's own curve: half-way, OutQuad gives 0.75, so
// the linear step is played at 0.75 s.
TEST_F(TweenSequence, ItsEaseWarpsTheTimeline) {
    float x = 0;
    Sequence::Create().Append(Tween::Float(0, 1, 1.0f, [&](float v) { x = v; })).SetEase(Ease::OutQuad);
    Step(2);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

// The callback at 0.75 is added before the one at 0.25, and one large step passes them all, so the
// order must come from their times and not from the order of the calls.
TEST_F(TweenSequence, CallbacksPassedInOneFrameRunInTimelineOrder) {
    Trace trace;
    Sequence::Create()
        .InsertCallback(0.75f, [&] { trace.push_back("b"); })
        .InsertCallback(0.25f, [&] { trace.push_back("a"); })
        .AppendCallback([&] { trace.push_back("c"); });
    Step(1, 1.0f);
    EXPECT_EQ(trace, (Trace{"a", "b", "c"}));
}

// A plain kill stops at the current values. The step's kill callback runs before the sequence's
// own, and neither the callback still ahead nor the completion callback runs.
TEST_F(TweenSequence, KillLeavesValuesWhereTheyAreAndRunsOnlyKillCallbacks) {
    Transform& t = NewTransform();
    Trace trace;
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveXTo(t, 1, 1.0f).OnKill([&] { trace.push_back("step killed"); }))
                     .AppendCallback([&] { trace.push_back("callback"); })
                     .OnComplete([&] { trace.push_back("complete"); })
                     .OnKill([&] { trace.push_back("killed"); });
    Step(2);
    s.Kill();
    EXPECT_EQ(t.Position().x, 0.5f);
    EXPECT_EQ(trace, (Trace{"step killed", "killed"}));
    EXPECT_FALSE(s.IsAlive());
    Step(4);
    EXPECT_EQ(t.Position().x, 0.5f);
}

TEST_F(TweenSequence, KillWithCompletePutsTargetsAtEndValues) {
    Transform& t = NewTransform();
    Trace trace;
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveXTo(t, 1, 1.0f))
                     .AppendCallback([&] { trace.push_back("c1"); })
                     .Append(Tween::MoveYTo(t, 2, 1.0f))
                     .AppendCallback([&] { trace.push_back("c2"); })
                     .OnComplete([&] { trace.push_back("complete"); })
                     .OnKill([&] { trace.push_back("kill"); });
    // Stops at 0.5 s, before c1 at 1 s and c2 at 2 s, so both callbacks are still ahead when the
    // kill comes.
    Step(2);
    s.Kill(true);
    EXPECT_EQ(t.Position(), Vector3(1, 2, 0));
    // Completion runs the callbacks still ahead, then completion, then the kill callback.
    EXPECT_EQ(trace, (Trace{"c1", "c2", "complete", "kill"}));

    // A sequence that never played: each step reads its start as completion reaches it.
    Transform& u = NewTransform("u", {1, 0, 0});
    // Completion has to walk the steps in order, 1 to 3 and then 3 to 7; the second step has no
    // start value until the first has finished.
    Sequence fresh = Sequence::Create().Append(Tween::MoveXTo(u, 3, 1.0f)).Append(Tween::MoveXTo(u, 7, 1.0f));
    fresh.Kill(true);
    EXPECT_EQ(u.Position().x, 7.0f);
    EXPECT_FALSE(fresh.IsAlive());
}

TEST_F(TweenSequence, CompletingSkipsTheCallbacksOfLaterLoops) {
    int calls = 0;
    float x = 0;
    Sequence s = Sequence::Create()
                     .Append(Tween::Float(0, 1, 1.0f, [&](float v) { x = v; }))
                     .AppendCallback([&] { ++calls; })
                     .SetLoops(5);
    Step(6);  // 1.5 s: in the second loop, one callback run
    EXPECT_EQ(calls, 1);
    // Complete goes to the end of the loop being played and ends there, instead of playing through
    // the three loops left.
    s.Complete();
    EXPECT_EQ(calls, 2) << "the current loop's callback runs; those of loops 3 to 5 do not";
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(TweenSequence, KillCallbackRunsExactlyOnceHoweverItEnds) {
    // One way to end a sequence, with a name for the failure message.
    struct Way {
        const char* name;
        std::function<void(Sequence&, Entity&)> end;
    };
    const Way ways[] = {
        {"completion", [this](Sequence&, Entity&) { Step(8); }},
        {"kill", [](Sequence& s, Entity&) { s.Kill(); }},
        {"kill with completion", [](Sequence& s, Entity&) { s.Kill(true); }},
        {"complete", [](Sequence& s, Entity&) { s.Complete(); }},
        {"kill by id", [this](Sequence&, Entity&) { engine_.KillById("seq"); }},
        {"kill all", [this](Sequence&, Entity&) { engine_.KillAll(true); }},
        {"owner destroyed",
         [this](Sequence&, Entity& owner) {
             World::DestroyImmediate(&owner);
             // The kill callback of a linked sequence is owed by the next update after its owner
             // is destroyed, so this way needs a step of its own.
             Step(1);
         }},
    };
    // Each way runs on a fresh owner and sequence, and the count is per round.
    for (const Way& way : ways) {
        Entity* owner = Entity::Create("owner");
        int killed = 0;
        Sequence s = Sequence::Create()
                         .Append(Tween::MoveXTo(owner->GetTransform(), 1, 1.0f))
                         .SetId("seq")
                         .LinkTo(owner)
                         .OnKill([&] { ++killed; });
        Step(1);
        way.end(s, *owner);
        // These calls hit a sequence that has already ended. They must do nothing, even with the
        // old handle, and the two seconds of steps after them must not bring it back.
        s.Kill();
        s.Kill(true);
        engine_.KillAll();
        Step(8);
        EXPECT_EQ(killed, 1) << way.name;
        EXPECT_FALSE(s.IsAlive()) << way.name;
    }
}

// A callback may kill the sequence that is calling it, while the engine is still walking that
// sequence's timeline.
TEST_F(TweenSequence, KillFromItsOwnCallbackStopsAtOnceOrCompletesAfterTheWalk) {
    int after = 0;
    // Declared before the chain is built, so that the callback can capture the handle by reference
    // and kill through it.
    Sequence s = Sequence::Create();
    // Both callbacks sit at time 0 and fall in the same update, so the kill must stop the walk
    // between them and not just the next frame.
    s.AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++after; }).AppendInterval(1.0f);
    Step(1);
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(after, 0) << "nothing of a killed sequence runs after the kill";

    Transform& t = NewTransform();
    int end = 0, killed = 0;
    Sequence c = Sequence::Create();
    // Kill(true) from inside the walk still finishes everything ahead: one step is enough to put x
    // at its end, run the last callback once and run the kill callback once.
    c.AppendCallback([&] { c.Kill(true); })
        .Append(Tween::MoveXTo(t, 1, 1.0f))
        .AppendCallback([&] { ++end; })
        .OnKill([&] { ++killed; });
    Step(1);
    EXPECT_FALSE(c.IsAlive());
    EXPECT_EQ(t.Position().x, 1.0f);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenSequence, UnscaledSequencesAdvanceWhileTheTimeScaleIsZero) {
    int uiDone = 0, worldDone = 0;
    float ui = 0, world = 0;
    Sequence::Create()
        .Append(Tween::Float(0, 1, 0.5f, [&](float v) { ui = v; }))
        .AppendCallback([&] { ++uiDone; })
        .SetUnscaled();
    // The same half-second sequence without SetUnscaled, for comparison: it must not move at all.
    Sequence::Create().Append(Tween::Float(0, 1, 0.5f, [&](float v) { world = v; })).AppendCallback([&] {
        ++worldDone;
    });
    Time::SetTimeScale(0);  // the developer panel's pause
    // Thirty frames of 1/60 s make exactly the half second the unscaled sequence needs. StepClock
    // is used so that the time scale takes effect.
    for (int i = 0; i < 30; ++i) StepClock(1.0f / 60.0f);
    EXPECT_EQ(ui, 1.0f);
    EXPECT_EQ(uiDone, 1);
    EXPECT_EQ(world, 0.0f);
    EXPECT_EQ(worldDone, 0);
    // The scale is global, so leaving it at zero would freeze tests that run later in this
    // process.
    Time::SetTimeScale(1);
}

TEST_F(TweenSequence, AStepWhoseTargetIsDestroyedDropsOutAndTheRestPlaysOn) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    int done = 0;
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveXTo(a, 1, 1.0f))
                     .Join(Tween::MoveXTo(b, 1, 1.0f))
                     .AppendCallback([&] { ++done; });
    Step(2);
    // Destroyed half-way through, while its step is playing beside b's. The timeline keeps its
    // length, so the callback still comes at 1 s, without an error or a warning.
    World::DestroyImmediate(&a.GetEntity());
    Step(2);
    EXPECT_EQ(b.Position().x, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(Errors() + Warnings(), 0);
}

// A refused call logs an error and leaves the sequence as it was. Each check looks for its own
// piece of message text, so the counts do not disturb each other.
TEST_F(TweenSequence, BuildingMistakesAreRefusedWithAClearError) {
    Transform& t = NewTransform();
    Tween played = Tween::MoveXTo(t, 1, 1.0f);
    // One update is enough to make the tween count as started, and a started tween can no longer
    // become a step.
    Step(1);
    Sequence s = Sequence::Create().Append(played);
    EXPECT_EQ(log_.Count(LogLevel::Error, "already started playing on its own"), 1);
    EXPECT_EQ(s.Duration(), 0.0f);

    s.Append(s);
    EXPECT_EQ(log_.Count(LogLevel::Error, "cannot be a step of itself"), 1);
    s.Insert(-1.0f, Tween::MoveYTo(t, 1, 1.0f));
    EXPECT_EQ(log_.Count(LogLevel::Error, "must be a number >= 0"), 1);

    Tween step = Tween::MoveZTo(t, 1, 1.0f);
    s.Append(step);
    // A tween can belong to one sequence only; the second one refuses it and it stays in the
    // first.
    Sequence::Create().Append(step);
    EXPECT_EQ(log_.Count(LogLevel::Error, "already part of a sequence"), 1);
    step.Pause();
    EXPECT_EQ(log_.Count(LogLevel::Error, "step of a sequence"), 1);
    step.SetLoops(3);
    EXPECT_EQ(log_.Count(LogLevel::Error, "set loops before adding it"), 1);

    // The sequence itself has now started, which closes it to further steps.
    Step(1);
    s.AppendInterval(1.0f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "has started playing"), 1);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f) << "the refused interval is not added";

    // An endless step plays once, with a warning.
    float x = 0;
    Sequence endless =
        Sequence::Create().Append(Tween::Float(0, 1, 1.0f, [&](float v) { x = v; }).SetLoops(-1));
    // An endless step would leave its sequence without an end, so it is cut to one pass of 1 s and
    // the sequence can finish.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "loops forever"), 1);
    EXPECT_FLOAT_EQ(endless.Duration(), 1.0f);
    Step(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(endless.IsAlive());
}

// The step asks for the late phase and unscaled time, but inside a sequence those settings have no
// effect.
TEST_F(TweenSequence, StepsFollowTheirSequenceNotTheirOwnPhaseOrPause) {
    float x = 0;
    Tween step = Tween::Float(0, 1, 1.0f, [&](float v) { x = v; }).SetUpdate(UpdatePhase::Late).SetUnscaled();
    Sequence s = Sequence::Create().Append(step);
    engine_.Update(UpdatePhase::Late, 0.5f, 0.5f);
    EXPECT_EQ(x, 0.0f);
    // Scaled time is 0.25 and unscaled time is 0, so x could not move if the step's own unscaled
    // setting were used.
    engine_.Update(UpdatePhase::Normal, 0.25f, 0.0f);
    EXPECT_EQ(x, 0.25f) << "the sequence is scaled and in the normal phase";
    s.Pause();
    Step(2);
    EXPECT_EQ(x, 0.25f);
}

// With auto-kill off, a finished sequence stays alive and its handle stays usable.
TEST_F(TweenSequence, AKeptSequenceCanBeRestartedAfterItCompletes) {
    Transform& t = NewTransform();
    int calls = 0;
    Sequence s = Sequence::Create()
                     .AppendCallback([&] { ++calls; })
                     .Append(Tween::MoveXTo(t, 2, 1.0f))
                     .SetAutoKill(false);
    Step(4);
    EXPECT_TRUE(s.IsAlive());
    EXPECT_TRUE(s.IsComplete());
    // Further updates leave a completed sequence at rest.
    Step(2);
    EXPECT_EQ(t.Position().x, 2.0f);
    s.Restart();
    EXPECT_EQ(t.Position().x, 0.0f) << "back to the start values at once";
    Step(2);
    // The callback at time 0 runs again after the restart, once for each play.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t.Position().x, 1.0f);
}

// A sequence of zero length does not end while it is being built, when more steps could still
// follow. Its first update runs the callbacks and ends it.
TEST_F(TweenSequence, AnEmptyOrCallbackOnlySequenceEndsAtItsFirstUpdate) {
    int calls = 0;
    Sequence a = Sequence::Create().AppendCallback([&] { ++calls; });
    Sequence b = Sequence::Create();
    EXPECT_TRUE(a.IsAlive());
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
}

}  // namespace
}  // namespace lh
