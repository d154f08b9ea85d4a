/*
 * Checks a log manager that puts a category line before each message and passes enabled categories
 * to an attached output. It also receives event raises, by installing itself as the EventLog sink
 * while an output is attached and the Events category is on. Which categories are on comes from a
 * settings asset, so tests that need other categories write that asset before the start. Outputs
 * live on the test's stack and are held by pointer, so tests detach them or destroy the manager
 * before they go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/core/Events.h"
#include "framework/core/TovrikLogManager.h"
#include "framework/core/TovrikLogManagerLoader.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

class RecordingOutput : public ITovrikLogOutput {
public:
    void Write(TovrikLogType type, std::string_view message, const Object* context) override {
        // The message arrives as a view, so it is copied into a string that stays valid after the
        // call returns.
        entries.push_back({type, std::string(message), context});
    }
    struct Entry {
        TovrikLogType type;
        std::string message;
        const Object* context;
    };
    std::vector<Entry> entries;
};

TEST(TovrikLogManager, WrapMessagePutsTheCategoryOnItsOwnFirstLine) {
    struct Case {
        TovrikLogType type;
        const char* message;
        const char* expected;
    };
    // The last two rows are the edge cases: an empty message still gets the line break after its
    // category, and a value without a name is printed as its number.
    const Case cases[] = {
        {TovrikLogType::IAP, "x", "Tovrik Log: IAP\nx"},
        {TovrikLogType::Events, "GameStarted invoked.", "Tovrik Log: Events\nGameStarted invoked."},
        {TovrikLogType::Singleton, "", "Tovrik Log: Singleton\n"},
        {static_cast<TovrikLogType>(9), "odd", "Tovrik Log: 9\nodd"},
    };
    for (const Case& c : cases) EXPECT_EQ(TovrikLogManager::WrapMessage(c.type, c.message), c.expected);
}

class TovrikLogManagerTest : public test::FrameworkFixture {
protected:
    TovrikLogManager& Manager() {
        TovrikLogManager* manager = TovrikLogManager::GetInstance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Goes through the four argument forms of Log, so a filter missing from one overload would
    // show up.
    void LogEveryForm(TovrikLogManager& m, TovrikLogType type) {
        m.Log(type, "message");
        m.Log(type, "message", &m.GetEntity());
        m.Log(type, TovrikLogManager::Parameters{{"level", "3"}});
        m.Log(type, "message", TovrikLogManager::Parameters{{"level", "3"}});
    }
};

TEST_F(TovrikLogManagerTest, IsSilentWithoutAnOutputWhateverTheCategory) {
    StartFramework();
    TovrikLogManager& m = Manager();
    EXPECT_TRUE(m.GetEntity().IsPersistent());
    ASSERT_NE(m.Settings(), nullptr);
    EXPECT_TRUE(m.IsEnabled(TovrikLogType::Events));
    EXPECT_FALSE(m.IsEnabled(TovrikLogType::IAP));
    // Events is enabled, but with no output attached the sink stays null.
    EXPECT_EQ(EventLog::Sink(), nullptr) << "nothing to write, so raises build no line";

    CapturingLogSink log;
    // One category that is on and one that is off, so the silence cannot come from the category
    // filter alone.
    for (TovrikLogType type : {TovrikLogType::Events, TovrikLogType::IAP}) LogEveryForm(m, type);
    Events::GameStarted.Call();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TovrikLogManagerTest, WritesEnabledCategoriesAndEventRaisesToAnAttachedOutput) {
    StartFramework();
    TovrikLogManager& m = Manager();
    RecordingOutput out;
    m.SetOutput(&out);
    EXPECT_EQ(EventLog::Sink(), &m);

    Events::GameStarted.Call();
    Events::RequestCoinsUpdateToActual.Call(0.5f);
    // These four calls add no entries, so the total of 4 below is two event raises plus the two
    // Events messages that follow.
    LogEveryForm(m, TovrikLogType::Analytics);  // not enabled
    m.Log(TovrikLogType::Events, "note", &m.GetEntity());
    // The parameters are given as b, a and come out one per line in key order: a, then b.
    m.Log(TovrikLogType::Events, "levels", TovrikLogManager::Parameters{{"b", "2"}, {"a", "1"}});

    ASSERT_EQ(out.entries.size(), 4u);
    EXPECT_EQ(out.entries[0].message, "Tovrik Log: Events\nGameStarted invoked.");
    EXPECT_EQ(out.entries[1].message,
              "Tovrik Log: Events\nRequestCoinsUpdateToActual with parameter 0.5 invoked.");
    EXPECT_EQ(out.entries[2].message, "Tovrik Log: Events\nnote");
    EXPECT_EQ(out.entries[2].context, &m.GetEntity());
    EXPECT_EQ(out.entries[3].message, "Tovrik Log: Events\nlevels\na: 1\nb: 2");
    for (const auto& e : out.entries) EXPECT_EQ(e.type, TovrikLogType::Events);

    // Detaching also removes the manager as sink, so the raise below leaves the count at 4.
    m.SetOutput(nullptr);
    EXPECT_EQ(EventLog::Sink(), nullptr);
    Events::GameStarted.Call();
    EXPECT_EQ(out.entries.size(), 4u);
}

TEST_F(TovrikLogManagerTest, EventsLinesAreNotTakenWhenTheCategoryIsOff) {
    WriteResource("LogSettings", R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["IAP"]}})");
    StartFramework();
    RecordingOutput out;
    Manager().SetOutput(&out);
    // An output is attached this time; the sink is null because the settings enable only IAP.
    EXPECT_EQ(EventLog::Sink(), nullptr);
    Events::GameStarted.Call();
    Manager().Log(TovrikLogType::IAP, "bought");
    ASSERT_EQ(out.entries.size(), 1u);
    EXPECT_EQ(out.entries[0].message, "Tovrik Log: IAP\nbought");
    Manager().SetOutput(nullptr);
}

TEST_F(TovrikLogManagerTest, TakesTheFirstSettingsAssetInStoreOrder) {
    WriteResource("LogSettings", R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["IAP"]}})");
    WriteResource("ZLogSettings",
                  R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["Events"]}})");
    StartFramework();
    EXPECT_EQ(Manager().Settings()->Name(), "LogSettings");
    // Only the first asset counts. The two lists are not merged, so Events from ZLogSettings stays
    // off.
    EXPECT_TRUE(Manager().IsEnabled(TovrikLogType::IAP));
    EXPECT_FALSE(Manager().IsEnabled(TovrikLogType::Events));
}

TEST_F(TovrikLogManagerTest, DestroyedManagerLeavesNoInstanceAndNoSink) {
    StartFramework();
    RecordingOutput out;
    Manager().SetOutput(&out);
    // DestroyImmediate takes effect within the call, so the instance and the sink are checked
    // without stepping a frame.
    World::DestroyImmediate(&Manager().GetEntity());
    EXPECT_EQ(TovrikLogManager::GetInstance(), nullptr);
    EXPECT_EQ(EventLog::Sink(), nullptr);
    Events::GameStarted.Call();  // must not reach the destroyed manager
    EXPECT_TRUE(out.entries.empty());
}

TEST_F(TovrikLogManagerTest, WithoutSettingsTheLoaderMakesNothingAndAManagerStaysUnregistered) {
    StartFramework();
    EngineConfig empty;
    empty.contentDir = Temp().Path() + "/empty";  // a fresh engine whose store has no log settings
    // From here on GetEngine and GetWorld refer to the new engine, which has to be started on its
    // own.
    MakeEngine(empty);
    ASSERT_TRUE(GetEngine().Start().IsOk());
    LoadResult r = TovrikLogManagerLoader::Load();
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find("TovrikLogTypeScriptable"), std::string::npos) << r.Error();
    // The failed load must not leave a half-made manager entity in the world.
    EXPECT_EQ(GetWorld().FindEntity("TovrikLogManager"), nullptr);

    CapturingLogSink log;
    // Bypasses the loader: the component is created, but without settings it logs one error and
    // does not become the instance.
    Entity::Create("Manual")->AddComponent<TovrikLogManager>();
    EXPECT_EQ(TovrikLogManager::GetInstance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "TovrikLogTypeScriptable"), 1);
}

}  // namespace
}  // namespace lh
