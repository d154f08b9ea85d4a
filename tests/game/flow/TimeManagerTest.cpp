/*
 * Tests the countdown of TimeManager and the warning sign that reacts to it, at 60 frames per
 * second. The fixture creates the manager with 30 s of time, a warning threshold of 5 s and a
 * start delay of 0.5 s, then raises the reset that fills the time. A Recorder subscribed to the
 * global events notes how often each came and what time was left. The tests raise the game's
 * events by hand and step frames, so the expected values follow from frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Layers.h"
#include "framework/core/Events.h"
#include "game/flow/TimeElapseWarning.h"
#include "game/flow/TimeManager.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Counts the countdown's events and remembers the remaining time each one saw.
struct Recorder {
    int warnings = 0, elapsed = 0, changes = 0;
    float atWarning = 0, atElapsed = 0;
    // Must be set before any event arrives, since the handlers read the remaining time through it.
    TimeManager* time = nullptr;
    void OnWarning() {
        ++warnings;
        atWarning = time->GetElapsedTime();
    }
    void OnElapsed() {
        ++elapsed;
        atElapsed = time->GetElapsedTime();
    }
    void OnChanged() { ++changes; }
};

class TimeManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Entity* e = Entity::Create("TimeManager");
        time_ = e->AddComponent<TimeManager>();
        time_->fallbackTime = 30.0f;
        time_->fallbackWarnTime = 5.0f;
        time_->fallbackStartDelay = 0.5f;
        rec_.time = time_;
        // Subscribed before the reset below, so changes raised by that reset may already be
        // counted when a test begins.
        Events::TimeAlmostElapseWarning.Subscribe(&rec_, &Recorder::OnWarning);
        Events::TimeElapsed.Subscribe(&rec_, &Recorder::OnElapsed);
        Events::ElapsedTimeChanged.Subscribe(&rec_, &Recorder::OnChanged);
        StepFrames(1);
        Events::AfterGenerationReset.Call();
    }
    // The events are global and outlive the fixture, so they must let go of rec_ before it is
    // destroyed. The time scale is global as well and is put back for tests that change it.
    void TearDown() override {
        Events::TimeAlmostElapseWarning.Unsubscribe(&rec_, &Recorder::OnWarning);
        Events::TimeElapsed.Unsubscribe(&rec_, &Recorder::OnElapsed);
        Events::ElapsedTimeChanged.Unsubscribe(&rec_, &Recorder::OnChanged);
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    TimeManager* time_ = nullptr;
    Recorder rec_;
};

TEST_F(TimeManagerTest, WarnsOnceAndElapsesOnceInTheFramesAfterTheThresholds) {
    Events::GameStarted.Call();
    // 0.5 s of start delay, then 25 s down to the threshold: about 1530 frames.
    int frames = 0;
    // The limit of 2000 frames turns a countdown that never moves into a failed expectation
    // instead of an endless loop.
    while (time_->GetElapsedTime() > 5.0f && frames < 2000) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 1530, 2);
    EXPECT_EQ(rec_.warnings, 0) << "not in the frame that crossed the threshold";
    StepFrames(1);
    EXPECT_EQ(rec_.warnings, 1);
    EXPECT_LE(rec_.atWarning, 5.0f);
    // The warning is raised before the frame's time is subtracted, so the value its handler saw is
    // higher than the one left after the frame.
    EXPECT_LT(time_->GetElapsedTime(), rec_.atWarning) << "the warning's frame also counts down";

    // At most 5 s, or 300 frames, remain; the 5 extra frames leave room for the elapse event,
    // which comes in a frame after zero is reached.
    StepFrames(5 * 60 + 5);
    EXPECT_EQ(rec_.warnings, 1);
    EXPECT_EQ(rec_.elapsed, 1);
    EXPECT_LE(rec_.atElapsed, 0.0f);
    EXPECT_NEAR(time_->GetElapsedProgress01(), 1.0f, 1e-3f);
    StepFrames(120);
    EXPECT_EQ(rec_.elapsed, 1);
}

TEST_F(TimeManagerTest, ThresholdAtOrAboveTheFullTimeWarnsRightAfterTheDelay) {
    // The threshold of 40 s lies above the full 30 s, so it is already met when the delay ends.
    time_->fallbackWarnTime = 40.0f;
    Events::GameStarted.Call();
    StepFrames(30);
    EXPECT_EQ(rec_.warnings, 1);
    // 30 frames use up the 0.5 s delay, and the last of them also counts down once: 30 - 1/60 =
    // 29.983.
    EXPECT_NEAR(time_->GetElapsedTime(), 30.0f - 1.0f / 60.0f, 1e-3f);
}

TEST_F(TimeManagerTest, TimeScaleZeroStopsTheCountdownButNotUiSequences) {
    Events::GameStarted.Call();
    StepFrames(90);
    const float before = time_->GetElapsedTime();
    Entity* ui = Entity::Create("Sign", Entity::Options{.rect = true, .layer = Layers::NameToLayer("UI")});
    Base* sign = ui->AddComponent<Base>();
    // The move lasts 1 s, so the 60 frames below finish it only if this UI object runs on unscaled
    // time.
    sign->Sequence({sign->MoveLocalX(10.0f, 1.0f)});
    Time::SetTimeScale(0.0f);
    StepFrames(60);
    EXPECT_EQ(time_->GetElapsedTime(), before);
    EXPECT_FLOAT_EQ(sign->GetLocalPositionX(), 10.0f);
    Time::SetTimeScale(1.0f);
    StepFrames(60);
    EXPECT_NEAR(time_->GetElapsedTime(), before - 1.0f, 1e-3f);
}

TEST_F(TimeManagerTest, WinDuringTheStartDelayKeepsTheTimeFull) {
    Events::GameStarted.Call();
    // 10 frames are well inside the 30 frames of delay, so nothing has been counted down yet.
    StepFrames(10);
    Events::GameSucceed.Call();
    StepFrames(40 * 60);
    EXPECT_EQ(time_->GetElapsedTime(), 30.0f);
    EXPECT_EQ(rec_.warnings + rec_.elapsed, 0);
}

TEST_F(TimeManagerTest, ResetDuringACountdownRefillsWithOneChange) {
    Events::GameStarted.Call();
    StepFrames(120);
    EXPECT_LT(time_->GetElapsedTime(), 30.0f);
    // Zeroed because the countdown has been raising changes; what follows counts the reset alone.
    rec_.changes = 0;
    Events::AfterGenerationReset.Call();
    EXPECT_EQ(rec_.changes, 1);
    EXPECT_EQ(time_->GetElapsedTime(), 30.0f);
    // 40 s is longer than the delay and the full time together, so a countdown that survived the
    // reset would show up as changes, a warning or an elapse.
    StepFrames(40 * 60);
    EXPECT_EQ(rec_.changes, 1) << "the old countdown ended without further events";
    EXPECT_EQ(rec_.warnings + rec_.elapsed, 0);
}

TEST_F(TimeManagerTest, WarningSignHidesAtResetAndPulsesFromTheWarning) {
    Entity* e = Entity::Create("Warning", Entity::Options{.rect = true, .layer = Layers::NameToLayer("UI")});
    auto* sign = e->AddComponent<TimeElapseWarning>();
    // Raised again because the sign did not exist yet when the fixture raised its reset.
    Events::AfterGenerationReset.Call();
    EXPECT_FALSE(e->ActiveSelf());
    Events::TimeAlmostElapseWarning.Call();
    EXPECT_TRUE(e->ActiveSelf());
    StepFrames(9);
    EXPECT_GT(sign->GetScaleX(), 1.0f);
    Events::GameLosed.Call();
    // The loss stops the pulse in mid-swing; the exact comparison after 10 frames would catch even
    // a small further change.
    const float frozen = sign->GetScaleX();
    StepFrames(10);
    EXPECT_EQ(sign->GetScaleX(), frozen) << "it stays visible where it stopped";
    EXPECT_TRUE(e->ActiveSelf());
}

}  // namespace
}  // namespace lh
