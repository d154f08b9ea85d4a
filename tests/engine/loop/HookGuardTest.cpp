// Every call from the engine into a component goes through one guard: a hook that throws is
// logged with its component and hook name and the game goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/CallbackList.h"
#include "engine/scene/HookGuard.h"
#include "engine/ui/ManualPointerSource.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Makes component hooks and callbacks throw on purpose and checks that each failure ends as a log
// record while the run carries on. The first three tests pair the failure with something that must
// still work: another click handler, a frame count, a falling body or a second callback. The log
// sink is made before the failing call, so its counts cover just the part under test. The last
// test puts a capture beside the sink and shows which of two failures the capture keeps.
class FrameCounter : public Component {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

// A click handler that fails as one fading an object without a graphic does.
class FailingButton : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData&) override { throw std::logic_error("nothing to fade"); }
};

class CountingButton : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

using HookGuardTest = test::EngineFixture;

TEST_F(HookGuardTest, AThrowingClickHandlerIsLoggedAndTheGameGoesOn) {
    ManualPointerSource pointers;
    GetEngine().UiEvents().SetPointerSource(&pointers);
    GetEngine().UiEvents().dragThreshold = 0;
    Canvas& canvas = test::MakeScreenCanvas();
    Image& button = test::MakeImage(canvas.GetTransform(), "Fade", 100, 100, 100, 100);
    button.GetEntity().AddComponent<FailingButton>();
    // Sits on the same entity as the failing handler, so its count shows whether one click reaches
    // both.
    auto* after = button.GetEntity().AddComponent<CountingButton>();
    auto* game = Entity::Create("game")->AddComponent<FrameCounter>();
    CapturingLogSink log;

    pointers.BeginFrame();
    pointers.Press(0, {150, 150});
    StepFrames(1);
    // The press and the release go into separate frames, each opened with BeginFrame, so the
    // engine sees the button held before it sees it let go.
    pointers.BeginFrame();
    pointers.Release(0, {150, 150});
    StepFrames(1);
    pointers.BeginFrame();
    StepFrames(3);

    EXPECT_EQ(log.Count(LogLevel::Exception, "OnPointerClick of FailingButton on \"Fade\" threw: nothing to fade"), 1);
    EXPECT_EQ(after->clicks, 1) << "the other handlers of the click still hear it";
    // 1 frame for the press, 1 for the release and 3 after them: the throw costs no frame.
    EXPECT_EQ(game->frames, 5);
    // The source is a local of this test while the engine belongs to the fixture, so it is
    // detached before it goes out of scope.
    GetEngine().UiEvents().SetPointerSource(nullptr);
}

class FailingTrigger : public Component {
public:
    int entered = 0;

protected:
    void OnTriggerEntered(Collider&) override {
        // Counted before the throw, so a call that fails still shows up in the total.
        ++entered;
        throw std::runtime_error("staff already counted");
    }
};

TEST_F(HookGuardTest, AThrowingTriggerHandlerIsLoggedAndThePhysicsStepGoesOn) {
    Entity* volume = Entity::Create("Crusher");
    // Half of 0.5 either way puts the volume between y -0.25 and 0.25, below the staff's start at
    // y 1.
    volume->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 4});
    volume->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* failing = volume->AddComponent<FailingTrigger>();
    Entity* staff = Entity::Create("Staff");
    staff->GetTransform().SetPosition({0, 1, 0});
    staff->AddComponent<BoxCollider>();
    staff->AddComponent<Rigidbody>();
    auto* game = Entity::Create("game")->AddComponent<FrameCounter>();
    CapturingLogSink log;
    StepFrames(60);
    EXPECT_EQ(failing->entered, 1);
    EXPECT_EQ(log.Count(LogLevel::Exception, "OnTriggerEntered of FailingTrigger on \"Crusher\" threw"), 1);
    EXPECT_EQ(game->frames, 60);
    // The volume's middle is at y 0, so a body below that was not held up by it.
    EXPECT_LT(staff->GetTransform().Position().y, 0.0f) << "the body kept falling through the volume";
}

class RopeListener : public Component {
public:
    int calls = 0;
    void Fail(float) { throw std::runtime_error("surface lost"); }
    void Count(float) { ++calls; }
};

TEST_F(HookGuardTest, AThrowingRopeCallbackIsLoggedAndTheOthersStillRun) {
    auto* listener = Entity::Create("Hand")->AddComponent<RopeListener>();
    CallbackList<float> onStep;
    // Fail is registered ahead of Count on the same listener, so a list that stopped at the first
    // exception would leave the count at 0.
    onStep.Add<&RopeListener::Fail>(listener);
    onStep.Add<&RopeListener::Count>(listener);
    CapturingLogSink log;
    onStep.Invoke(0.016f);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Exception, "a rope callback of RopeListener on \"Hand\" threw: surface lost"), 1);
}

TEST_F(HookGuardTest, ACaptureKeepsTheFirstHookFailureOnly) {
    struct Failing : Component {
        void OnEnable() override { throw std::runtime_error("first"); }
        void OnDisable() override { throw std::runtime_error("second"); }
    };
    CapturingLogSink log;
    HookErrorCapture capture;
    Entity* e = Entity::Create("e");
    e->AddComponent<Failing>();
    // The component was enabled when it was added; deactivating its entity now causes the second
    // failure, from OnDisable.
    e->SetActive(false);
    // rfind with position 0 matches at the start only, so this is a prefix test. The type is local
    // to the test and its logged name may carry a qualifier, hence the separate search for the
    // rest.
    EXPECT_EQ(capture.Message().rfind("OnEnable of ", 0), 0u) << capture.Message();
    EXPECT_NE(capture.Message().find("Failing on \"e\" threw: first"), std::string::npos) << capture.Message();
    // Both failures are logged even though the capture holds just the first.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
}

}  // namespace
}  // namespace lh
