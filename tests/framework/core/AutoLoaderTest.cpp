/*
 * Starts the framework in a fresh engine and checks what the automatic loaders leave behind:
 * persistent manager entities, event subscriptions, tween settings and the loaded flag. Content is
 * written to a temporary folder first, because start-up reads it, and types named there are
 * registered before the start. Two tests break the settings on purpose and check that start-up
 * fails and that later loaders made nothing. The last test stands apart and checks the tablet rule
 * against plain screen sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TargetFrameRate.h"
#include "framework/core/TovrikDeviceManagment.h"
#include "framework/core/TovrikLogManager.h"
#include "framework/core/TweenManager.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

// Placed in a scene: records what start-up had made by the time the scene's objects come alive.
class StartupProbe : public Component {
public:
    // Static because the engine creates the probe from scene data, and the results can then be
    // read without an instance.
    static inline bool sawApplicationManager = false;
    static inline bool sawLogManager = false;

protected:
    void OnCreate() override {
        sawApplicationManager = World::Current().FindEntity("ApplicationManager") != nullptr;
        sawLogManager = TovrikLogManager::GetInstance() != nullptr;
    }
};

// Adds nothing to its base; the test only needs a settings type of which two assets can exist.
class Twice : public IAutoLoadableScriptable {};

class AutoLoaderTest : public test::FrameworkFixture {
protected:
    // The registration has to be in place before the start, since the first scene names the type.
    // The flags are static and would otherwise keep the values of an earlier test.
    void SetUp() override {
        FrameworkFixture::SetUp();
        GetEngine().AddTypeRegistration([](TypeRegistry& r) { r.Component<StartupProbe>("StartupProbe"); });
        StartupProbe::sawApplicationManager = StartupProbe::sawLogManager = false;
    }

    // Looks through both root lists, so a copy that landed in the scene instead of among the
    // persistent entities is counted too. Children are not visited. Each comparison adds 0 or 1.
    int CountEntitiesNamed(const std::string& name) {
        int count = 0;
        for (Entity* e : GetWorld().PersistentRoots()) count += e->Name() == name;
        for (Entity* e : GetWorld().SceneRoots()) count += e->Name() == name;
        return count;
    }
};

TEST_F(AutoLoaderTest, MakesOnePersistentApplicationAndLogManagerBeforeTheFirstScene) {
    StartFramework(WriteScene("First", R"([{"name": "Probe", "components": [{"type": "StartupProbe"}]}])"));
    EXPECT_TRUE(StartupProbe::sawApplicationManager);
    EXPECT_TRUE(StartupProbe::sawLogManager);
    for (const char* name : {"ApplicationManager", "TovrikLogManager"}) {
        EXPECT_EQ(CountEntitiesNamed(name), 1) << name;
        Entity* e = GetWorld().FindEntity(name);
        // Stops the test here on null, because the next line dereferences the entity.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->IsPersistent()) << name;
    }
    EXPECT_NE(GetWorld().FindEntity("ApplicationManager")->GetComponent<ApplicationManager>(), nullptr);
    EXPECT_TRUE(AutoLoader::HasLoaded());

    LoadResult second = GetEngine().LoadScene(WriteScene("Second", "[]"));
    ASSERT_TRUE(second.IsOk()) << second.Error();
    EXPECT_TRUE(AutoLoader::LoadAutoLoadableObjects().IsOk());  // a second run does nothing
    EXPECT_EQ(CountEntitiesNamed("ApplicationManager"), 1);
    EXPECT_EQ(CountEntitiesNamed("TovrikLogManager"), 1);
    // The probe goes with its scene while the two managers stay at one each, which is the
    // difference between scene and persistent entities.
    EXPECT_EQ(GetWorld().FindEntity("Probe"), nullptr) << "the first scene's objects are gone";
}

TEST_F(AutoLoaderTest, TweenManagerIsThePauseAndResumeEventsOnlySubscriber) {
    StartFramework();
    // A handler built afresh from the same function equals the subscribed one, so Contains can
    // find it. Together with a count of 1 this rules out every other subscriber.
    const EventHandler<> paused(&TweenManager::OnApplicationPaused);
    const EventHandler<> resumed(&TweenManager::OnApplicationResumed);
    EXPECT_TRUE(Events::ApplicationPaused.Contains(paused));
    EXPECT_TRUE(Events::ApplicationResumed.Contains(resumed));
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1);
    EXPECT_EQ(Events::ApplicationResumed.SubscriberCount(), 1);
}

TEST_F(AutoLoaderTest, RunsInEveryNewEngineWithoutDuplicateSubscriptions) {
    StartFramework();
    CapturingLogSink log;
    // From here GetEngine returns the new engine, so the loaders must be installed on it before it
    // starts. The flag reads false in between, which shows it does not carry over from the first
    // engine.
    MakeEngine();  // a second engine in the same process, as every test here is
    AutoLoader::Install(GetEngine());
    EXPECT_FALSE(AutoLoader::HasLoaded());
    StartFramework();
    EXPECT_TRUE(AutoLoader::HasLoaded());
    EXPECT_NE(TovrikLogManager::GetInstance(), nullptr);
    // A count of 2 would mean that the first engine's subscription was still there when the
    // loaders subscribed again.
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AutoLoaderTest, MissingLogSettingsFailTheStartAndStopTheLaterLoaders) {
    // Must happen before Start, which is when the settings are read.
    std::filesystem::remove(Temp().Path() + "/content/resources/LogSettings.json");
    LoadResult r = GetEngine().Start();
    ASSERT_FALSE(r.IsOk()) << "start-up without log settings must fail";
    // The message has to name the settings type, so whoever reads it can tell which asset is
    // absent.
    EXPECT_NE(r.Error().find("TovrikLogTypeScriptable"), std::string::npos) << r.Error();
    EXPECT_EQ(TovrikLogManager::GetInstance(), nullptr);
    EXPECT_EQ(GetWorld().FindEntity("TovrikLogManager"), nullptr);
}

TEST_F(AutoLoaderTest, ConfigurationErrorOfAnEarlyLoaderStopsTheRest) {
    // Two settings assets of one type: the settings registry fails, so nothing later runs.
    GetEngine().AddTypeRegistration([](TypeRegistry& r) { r.Asset<Twice>("Twice"); });
    // The two resources differ in name only. Either one alone would be a single asset of its type;
    // the second makes the type ambiguous.
    WriteResource("A", R"({"asset": "Twice"})");
    WriteResource("B", R"({"asset": "Twice"})");
    EXPECT_FALSE(GetEngine().Start().IsOk());
    EXPECT_EQ(GetWorld().FindEntity("ApplicationManager"), nullptr);
    EXPECT_EQ(PoolsManager::PoolCount(), 0u);
    EXPECT_FALSE(AutoLoader::HasLoaded());
}

TEST_F(AutoLoaderTest, TargetFrameRateSetsTheApplicationTarget) {
    StartFramework(
        WriteScene("Rates", R"([{"name": "Default", "components": [{"type": "TargetFrameRate"}]}])"));
    // The scene gives no frameRate, so 60 is the component's own default; the next scene sets 30
    // and replaces it.
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    LoadResult r = GetEngine().LoadScene(WriteScene(
        "Rates30", R"([{"name": "Slow", "components": [{"type": "TargetFrameRate", "frameRate": 30}]}])"));
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

TEST_F(AutoLoaderTest, TweenManagerConfiguresTheRunningTweenEngine) {
    // Each setting starts with a value other than the one expected later, so every equality below
    // proves that start-up wrote that field. The tween engine must exist before StartFramework,
    // because the running one is what gets configured.
    TweenSettings before;
    before.tweenCapacity = 8;
    before.sequenceCapacity = 4;
    before.defaultEase = Ease::OutQuad;
    before.defaultUpdatePhase = UpdatePhase::Late;
    TweenEngine tweens(before);
    StartFramework();
    const TweenSettings& s = tweens.Settings();
    EXPECT_EQ(s.tweenCapacity, 500);
    EXPECT_EQ(s.sequenceCapacity, 100);
    EXPECT_EQ(s.defaultEase, Ease::Linear);
    EXPECT_EQ(s.defaultUpdatePhase, UpdatePhase::Normal);
    // Checks the room really reserved and not just the number in the settings; more than asked for
    // is allowed.
    EXPECT_GE(tweens.TweenCapacity(), 500u);
    EXPECT_GE(tweens.SequenceCapacity(), 100u);

    // A tween without an ease of its own: halfway through its second, halfway along.
    Entity* e = Entity::Create("Mover");
    Tween::MoveXTo(e->GetTransform(), 10.0f, 1.0f);
    // The zero step lets the tween read its start value of 0 without moving. The next step of 0.5
    // s out of 1 s then gives 0.5 * 10 = 5 with linear easing, where OutQuad would give (1 - 0.5 *
    // 0.5) * 10 = 7.5.
    tweens.Update(UpdatePhase::Normal, 0.0f, 0.0f);  // starts it (reads the start value)
    tweens.Update(UpdatePhase::Normal, 0.5f, 0.5f);
    EXPECT_NEAR(e->GetTransform().Position().x, 5.0f, 1e-4f);  // OutQuad would be at 7.5
}

// The ratio is the shorter side over the longer, so turning the screen changes nothing: 1536 x
// 2048 and 2048 x 1536 both give 0.75. The limit itself is excluded, which 700 and 701 over 1000
// pin down from both sides. A zero side must give false and not a division result.
TEST(TovrikDeviceManagment, TabletIsAnAspectAboveSevenTenths) {
    struct Case {
        int width, height;
        bool tablet;
    };
    const Case cases[] = {
        {1080, 1920, false},                      // 0.5625
        {1536, 2048, true},                       // 0.75
        {700, 1000, false},                       // exactly 0.7 is not above it
        {701, 1000, true},   {2048, 1536, true},  // landscape
        {1080, 0, false},                         // no screen is no tablet
        {0, 0, false},
    };
    // The screen size is static state, so it is saved here and put back after the loop.
    const int w = Screen::Width(), h = Screen::Height();
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(TovrikDeviceManagment::IsTablet(), c.tablet) << c.width << " x " << c.height;
    }
    Screen::SetSize(w, h);
}

}  // namespace
}  // namespace lh
