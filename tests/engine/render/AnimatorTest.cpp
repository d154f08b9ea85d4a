/*
 * Checks the Animator's parameters, state playback and IK pass against a small controller built in
 * code. The fixture owns the controller and each Animator only points to it, so a test can change
 * the controller after the Animator exists. Playback is driven directly through Advance, while the
 * IK test goes through Animators::Update, which finds the handlers. Misuse is expected to log a
 * warning and leave the state as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Animators.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Counts its calls and writes a left-hand goal from inside the pass, as game code would. The
// weight is layer + 2, so even layer 0 asks for more than 1 and shows the clamping.
class IkProbe : public Component, public IAnimatorIKHandler {
public:
    int calls = 0;
    void OnAnimatorIK(int layer) override {
        ++calls;
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, static_cast<float>(layer) + 2.0f);
    }
};

class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The third value is the length in seconds and the fourth tells whether the state loops.
        // Run is half a second long, so normalized time moves twice as fast as real time there.
        controller_.states = {{"Idle", "idle", 2.0f, true, 1},
                              {"Run", "run_cycle", 0.5f, true, 1},
                              {"Jump", "jump", 1.0f, false, 1}};
        controller_.parameters = {{"Speed", AnimatorParameterType::Float, 0.5f},
                                  {"Grounded", AnimatorParameterType::Bool, 1},
                                  {"Lives", AnimatorParameterType::Int, 3},
                                  {"Hop", AnimatorParameterType::Trigger, 0}};
        // Not the first state in the list, so a start in Run proves that the name is honoured.
        controller_.defaultState = "Run";
    }
    Animator& Make() {
        Entity* e = Entity::Create("Character");
        auto* a = e->AddComponent<Animator>();
        a->SetController(&controller_);
        return *a;
    }
    AnimatorController controller_;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    Animator& a = Make();
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(a.GetBool("Grounded"));
    EXPECT_EQ(a.GetInteger("Lives"), 3);
    a.SetFloat("Speed", 2.5f);
    // A name and its hash reach the same parameter: this overwrites the 2.5 set by name.
    a.SetFloat(Animator::StringToHash("Speed"), 3.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3.0f);
    a.SetTrigger("Hop");
    EXPECT_TRUE(a.IsTriggerSet("Hop"));
    a.ResetTrigger("Hop");
    EXPECT_FALSE(a.IsTriggerSet("Hop"));

    CapturingLogSink log;
    a.SetFloat("Sped", 1);
    // Grounded defaults to 1, but reading it as a float gives 0 and a warning, not a converted
    // value.
    EXPECT_FLOAT_EQ(a.GetFloat("Grounded"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "parameter \"Sped\" does not exist"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Grounded\", which is a bool parameter"), 1);
}

TEST_F(AnimatorTest, StatesPlayFromANormalizedTimeAndAdvanceByTheirLength) {
    Animator& a = Make();
    EXPECT_EQ(a.CurrentClipName(), "run_cycle") << "starts in the default state";
    // 0.125 s of a 0.5 s state is 0.25. The 0.5 s that follow add one full loop, giving 1.25: the
    // whole part counts loops and the fraction is the position in the clip.
    a.Advance(0.125f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-6f);
    a.Advance(0.5f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 1.25f, 1e-6f) << "looping states keep counting";

    a.Play(0, -1, 0.75f);  // hash 0: the current state
    EXPECT_EQ(a.GetCurrentStateInfo().nameHash, Animator::StringToHash("Run"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.75f);

    a.Play("Jump");
    EXPECT_EQ(a.CurrentClipName(), "jump");
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.0f);
    a.speed = 2;
    // Speed 2 turns 0.4 s into 0.8 s of a one-second state. The second step would reach 1.6, but
    // Jump does not loop and stays at 1.
    a.Advance(0.4f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.8f, 1e-6f);
    a.Advance(0.4f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 1.0f) << "a one-shot state stops at its end";

    CapturingLogSink log;
    a.Play("Fly");
    // Idle exists, so it is the layer that is refused here; the -1 used earlier is accepted.
    // Neither bad call disturbs Jump.
    a.Play("Idle", 3);
    EXPECT_EQ(a.CurrentClipName(), "jump");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, NoControllerMeansNoClip) {
    Entity* e = Entity::Create("Empty");
    auto* a = e->AddComponent<Animator>();
    EXPECT_FALSE(a->HasCurrentClip());
    EXPECT_EQ(a->CurrentClipName(), "");
    a->Advance(1);
    EXPECT_EQ(a->GetCurrentStateInfo().length, 0.0f);
}

TEST_F(AnimatorTest, TheIkPassRunsHandlersOnTheSameEntityWhenAskedFor) {
    Animator& a = Make();
    auto* probe = a.GetEntity().AddComponent<IkProbe>();
    Animators::Update(kFrame);
    EXPECT_EQ(probe->calls, 0) << "the controller does not ask for an IK pass";
    // Takes effect on the next update without setting the controller again, because the Animator
    // reads it through its pointer.
    controller_.ikPass = true;
    Animators::Update(kFrame);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f) << "weights are clamped to [0, 1]";
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightFoot), 0.0f);
    // A disabled handler is skipped although the controller still asks for the pass, so the count
    // stays at 1.
    probe->SetEnabled(false);
    Animators::Update(kFrame);
    EXPECT_EQ(probe->calls, 1);
}

}  // namespace
}  // namespace lh
