/*
 * Exercises the helpers a component inherits from Base: sequences and their ids, delayed actions,
 * fades, and the transform, colour and rect accessors. The tests put a bare Widget on an entity,
 * start something on it and step the engine by whole frames of one sixtieth of a second, so 30
 * frames are half a second. Limits on time are checked from both sides, with a frame of slack
 * where rounding could matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Adds nothing, so whatever the tests see comes from Base.
class Widget : public Base {};

class BaseTest : public test::EngineFixture {
protected:
    // With ui set, the entity gets both a rect and the UI layer. The rect serves the anchored
    // position and size accessors, and the layer decides which clock the sequences follow.
    Widget* MakeWidget(const char* name = "w", bool ui = false) {
        Entity::Options o;
        o.rect = ui;
        if (ui) o.layer = Layers::NameToLayer("UI");
        return Entity::Create(name, o)->AddComponent<Widget>();
    }
};

TEST_F(BaseTest, SequencesOnTheUiLayerIgnoreTheTimeScale) {
    Widget* ui = MakeWidget("ui", true);
    Widget* world = MakeWidget("world");
    ui->Sequence({ui->MoveLocalX(10.0f, 1.0f)});
    world->Sequence({world->MoveLocalX(10.0f, 1.0f)});
    // Set after both sequences were created, so the choice of clock has to hold for a scale that
    // changes while they run. In 30 frames the UI widget covers half of its 10 units and the world
    // widget stays at 0.
    Time::SetTimeScale(0.0f);
    StepFrames(30);
    EXPECT_NEAR(ui->GetLocalPositionX(), 5.0f, 0.2f);
    EXPECT_EQ(world->GetLocalPositionX(), 0.0f);
    Time::SetTimeScale(1.0f);
    StepFrames(60);
    EXPECT_FLOAT_EQ(world->GetLocalPositionX(), 10.0f);
    EXPECT_FALSE(world->IsAnySequenceRunning()) << "a completed sequence leaves the list";
}

// Two sequences share one id and one differs only in case. A kill by id must take both of the
// first kind and neither the differently cased one nor the one without an id.
TEST_F(BaseTest, IdOperationsMatchExactlyAndLeaveOthersAlone) {
    Widget* w = MakeWidget();
    w->Sequence({w->Delay(5)}).SetId("press");
    w->Sequence({w->Delay(5)}).SetId("press");
    w->Sequence({w->Delay(5)});
    w->Sequence({w->Delay(5)}).SetId("Press");
    EXPECT_TRUE(w->ContainsSequence("press"));
    w->KillSequence("press", false);
    EXPECT_FALSE(w->ContainsSequence("press"));
    EXPECT_TRUE(w->ContainsSequence("Press"));
    EXPECT_TRUE(w->IsAnySequenceRunning()) << "the untagged one survives";
    EXPECT_FALSE(w->ContainsSequence(""));
}

TEST_F(BaseTest, PauseAndResumeById) {
    Widget* w = MakeWidget();
    w->Sequence({w->MoveLocalX(1.0f, 1.0f)}).SetId("a");
    w->PauseSequence("a");
    StepFrames(30);
    EXPECT_EQ(w->GetLocalPositionX(), 0.0f);
    w->ResumeSequence("a");
    StepFrames(30);
    // Had the pause only hidden the progress, 60 frames would have passed and the value would be
    // 1; 0.5 shows that the paused half second does not count.
    EXPECT_NEAR(w->GetLocalPositionX(), 0.5f, 0.05f);
}

TEST_F(BaseTest, EmptyIdMatchesNoSequenceInAnyIdOperation) {
    Widget* w = MakeWidget();
    w->Sequence({w->MoveLocalX(1.0f, 1.0f)});
    w->PauseSequence("");
    StepFrames(30);
    EXPECT_NEAR(w->GetLocalPositionX(), 0.5f, 0.05f) << "PauseSequence(\"\") left the untagged sequence alone";
    // Pauses every sequence, the untagged one included, so that the empty resume has something it
    // could wrongly wake. Six more frames of movement would give 0.6, outside the tolerance of
    // 0.05.
    w->PauseSequences();
    w->ResumeSequence("");
    StepFrames(6);
    EXPECT_NEAR(w->GetLocalPositionX(), 0.5f, 0.05f) << "ResumeSequence(\"\") left it paused";
    w->KillSequence("", false);
    EXPECT_FALSE(w->ContainsSequence(""));
    EXPECT_TRUE(w->IsAnySequenceRunning());
}

TEST_F(BaseTest, CallersKillCallbackRunsAndTheSequenceStillLeavesTheList) {
    Widget* w = MakeWidget();
    int killed = 0;
    // The callbacks add 1 and 10, so the total tells which of them ran: 1 after the short sequence
    // ends by itself, 11 after the long one is killed. The list must empty in both cases, so a
    // caller's OnKill may not displace Base's own clean-up.
    w->Sequence({w->Delay(0.1f)}).OnKill([&killed] { ++killed; });
    w->Sequence({w->Delay(5.0f)}).SetId("long").OnKill([&killed] { killed += 10; });
    StepFrames(10);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(w->IsAnySequenceRunning());
    w->KillSequence("long", false);
    EXPECT_EQ(killed, 11);
    EXPECT_FALSE(w->IsAnySequenceRunning());
}

// Under AddressSanitizer this is also the check that nothing writes into the freed component.
TEST_F(BaseTest, DestroyingAComponentThatWasNeverLiveKillsItsSequences) {
    // Covers both ways for a component to hold a sequence while inactive: created on an inactive
    // entity, or switched off before the sequence is made. Destruction must still kill the
    // sequence, although no deactivation happens at that point.
    for (bool wasLive : {false, true}) {
        SCOPED_TRACE(wasLive ? "deactivated before the sequence started" : "never activated");
        Entity* e = Entity::Create("w", {.active = wasLive});
        Widget* w = e->AddComponent<Widget>();
        if (wasLive) e->SetActive(false);
        int finished = 0, killed = 0;
        w->Sequence({w->Delay(0.1f), w->OnFinish([&finished] { ++finished; })}).OnKill([&killed] { ++killed; });
        // Two frames are well short of the 0.1 s delay, so the sequence is still unfinished when
        // the entity is destroyed. The 30 frames afterwards would run past the delay if anything
        // had survived.
        StepFrames(2);
        World::DestroyImmediate(e);
        EXPECT_EQ(killed, 1) << "killed when the component went";
        StepFrames(30);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(killed, 1);
    }
}

TEST_F(BaseTest, DeactivationKillsSequencesWithoutCompletion) {
    Widget* w = MakeWidget();
    int finished = 0;
    w->DelaySequence(0.5f, [&] { ++finished; });
    w->Sequence({w->MoveLocalX(10.0f, 1.0f)});
    // After 5 frames, about 0.08 s, neither the half-second delay nor the one-second move is over,
    // so deactivation meets both in progress.
    StepFrames(5);
    w->Deactivate();
    EXPECT_FALSE(w->IsAnySequenceRunning());
    StepFrames(60);
    EXPECT_EQ(finished, 0);
    EXPECT_LT(w->GetLocalPositionX(), 10.0f);
}

TEST_F(BaseTest, DelaySequenceCallsOnceAfterItsDelay) {
    Widget* w = MakeWidget();
    int finished = 0;
    w->DelaySequence(0.5f, [&] { ++finished; });
    // 29 frames are about 0.483 s and 31 about 0.517 s, so the half second falls between the two
    // checks.
    StepFrames(29);
    EXPECT_EQ(finished, 0);
    StepFrames(2);
    EXPECT_EQ(finished, 1);
    StepFrames(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(BaseTest, DelayActionTiming) {
    Widget* w = MakeWidget();
    StepFrames(1);
    int now = 0, next = 0, later = 0;
    // The action has run by the time the call returns, without any frame in between.
    w->DelayAction(
        -1.0f, [&] { ++now; }, false);
    EXPECT_EQ(now, 1) << "a negative delay runs at once";
    w->DelayAction(
        0.0f, [&] { ++next; }, false);
    EXPECT_EQ(next, 0);
    StepFrames(1);
    EXPECT_EQ(next, 1) << "a zero delay runs in the next frame";
    // 0.1 s: the action runs in the first frame after more than 0.1 s of frame deltas.
    w->DelayAction(
        0.1f, [&] { ++later; }, false);
    // Six frames add up to 0.1 s, which is not yet more than the delay; the seventh is the first
    // one past it.
    StepFrames(6);
    EXPECT_EQ(later, 0);
    StepFrames(1);
    EXPECT_EQ(later, 1);
    int never = 0;
    w->DelayAction(
        0.1f, [&] { ++never; }, false);
    w->Deactivate();
    // Activating again must not revive the action: 20 frames are over three times its delay.
    w->Activate();
    StepFrames(20);
    EXPECT_EQ(never, 0) << "stopping the component cancels the action for good";
}

TEST_F(BaseTest, FadeAllHonoursCustomFade) {
    Widget* panel = MakeWidget("panel", true);
    Entity* bg = Entity::Create("bg", {.parent = &panel->GetTransform(), .rect = true});
    Image* bgImage = bg->AddComponent<Image>();
    // The order matters. The image has alpha 0.6 when CustomFadeAll is added and 1 when the fade
    // begins, and it ends at 0.6, while the text without that component goes to the requested 0.
    bgImage->SetAlpha(0.6f);
    bg->AddComponent<CustomFadeAll>();
    bgImage->SetAlpha(1.0f);
    Entity* label = Entity::Create("label", {.parent = &panel->GetTransform(), .rect = true});
    Text* text = label->AddComponent<Text>();
    int done = 0;
    panel->FadeAll(0.0f, 0.3f, Ease::Linear, [&] { ++done; });
    StepFrames(20);
    EXPECT_NEAR(text->Alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(bgImage->Alpha(), 0.6f, 1e-4f);
    // The callback belongs to the whole fade and runs once, not once for each child.
    EXPECT_EQ(done, 1);
}

TEST_F(BaseTest, SingleAxisSettersKeepTheOtherAxes) {
    Widget* w = MakeWidget();
    // The three angles are different, so a setter that dropped or swapped an axis would show.
    w->SetRotation(Vector3{20, 0, 30});
    w->SetRotationY(90);
    Vector3 e = w->GetEulerRotation();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
    w->SetScale(2.0f);
    w->SetScaleY(5.0f);
    EXPECT_EQ(w->GetScale(), Vector3(2, 5, 2));
    w->SetPosition({1, 2, 3});
    w->SetPositionZ(9);
    EXPECT_EQ(w->GetPosition(), Vector3(1, 2, 9));
}

TEST_F(BaseTest, FadeOnAMeshAnimatesTheMaterialMainColour) {
    Widget* w = MakeWidget("mesh");
    auto* renderer = w->GetEntity().AddComponent<MeshRenderer>();
    w->Sequence({w->Fade(0.25f, 0.5f)});
    // 40 frames are about 0.67 s, past the end of the half-second fade. With no graphic on the
    // entity, the fade acts on the alpha of the renderer's material colour.
    StepFrames(40);
    EXPECT_NEAR(renderer->GetMaterial().GetColor(ShaderProperty::kColor).a, 0.25f, 1e-4f);
    EXPECT_NEAR(w->GetFade(), 0.25f, 1e-4f);
    // Replaces red, green and blue only; the faded alpha of 0.25 has to survive.
    w->SetColorRGB(Color::Red());
    EXPECT_EQ(w->GetColor(), Color(1, 0, 0, 0.25f));
}

// The entity has neither a graphic nor a renderer, and no rect. Each call must throw instead of
// quietly doing nothing or returning a made-up value.
TEST_F(BaseTest, OperationsWithoutAGraphicOrRendererAreRefused) {
    Widget* w = MakeWidget();
    EXPECT_THROW(w->Fade(0.0f, 1.0f), NotImplementedError);
    EXPECT_THROW(w->GetFade(), NotImplementedError);
    EXPECT_THROW(w->SetFillAmount(0.5f), NotImplementedError);
    EXPECT_THROW(w->GetColor(1), NotImplementedError);
    EXPECT_THROW(w->SetAnchoredPosition({1, 1}), NotImplementedError) << "not a UI object";
}

TEST_F(BaseTest, RectAccessorsAndPreferredSizes) {
    Widget* w = MakeWidget("img", true);
    w->GetEntity().AddComponent<Image>();
    w->SetRectSize({120, 40});
    // Changes the width alone: 120 x 40 becomes 200 x 40.
    w->SetRectWidth(200);
    EXPECT_EQ(w->GetRectSize(), Vector2(200, 40));
    EXPECT_EQ(w->GetPreferredWidth(), 200.0f) << "an image reports its size delta";
    w->SetAnchoredPositionY(7);
    EXPECT_EQ(w->GetAnchoredPosition(), Vector2(0, 7));
    Widget* t = MakeWidget("txt", true);
    Text* text = t->GetEntity().AddComponent<Text>();
    text->SetText("Hello");
    // The widths are compared with each other and not with fixed numbers, since they follow from
    // the font.
    float shortWidth = t->GetPreferredWidth();
    text->SetText("Hello, world");
    EXPECT_GT(t->GetPreferredWidth(), shortWidth) << "a text reports its layout preference";
}

}  // namespace
}  // namespace lh
