/*
 * Sends focus, pause and scene-load notifications through the engine and checks which application
 * events come out, how many, and what time scale their handlers saw. The fixture subscribes a
 * journal to the three events before a test starts the framework, so the load of the first scene
 * is logged as well. Each test then drives the engine and compares the entries. The parameterised
 * suite sends every notification twice, first with the time scale option off and then with it on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/Events.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

// Records every application event with the time scale its handlers saw.
struct Journal {
    // The scale is read inside the handler, so an entry shows whether a change came before or
    // after the handlers ran; reading it once the call has returned could not tell the two apart.
    struct Entry {
        const char* event;
        float timeScale;
    };
    std::vector<Entry> entries;
    void OnPaused() { entries.push_back({"Paused", Time::TimeScale()}); }
    void OnResumed() { entries.push_back({"Resumed", Time::TimeScale()}); }
    void OnSceneLoaded() { entries.push_back({"SceneLoaded", Time::TimeScale()}); }
};

class ApplicationManagerTest : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Events::ApplicationPaused.Subscribe(&journal_, &Journal::OnPaused);
        Events::ApplicationResumed.Subscribe(&journal_, &Journal::OnResumed);
        Events::SceneLoaded.Subscribe(&journal_, &Journal::OnSceneLoaded);
    }
    // The events outlive the fixture while the journal is its member, so the handlers must go
    // before the fixture does. The time scale is static too and is put back to 1 for the tests
    // that follow.
    void TearDown() override {
        Events::ApplicationPaused.Unsubscribe(&journal_, &Journal::OnPaused);
        Events::ApplicationResumed.Unsubscribe(&journal_, &Journal::OnResumed);
        Events::SceneLoaded.Unsubscribe(&journal_, &Journal::OnSceneLoaded);
        Time::SetTimeScale(1.0f);
        FrameworkFixture::TearDown();
    }
    // Neither lookup is checked for null, so call this only after StartFramework has made the
    // entity.
    ApplicationManager& Manager() {
        return *GetWorld().FindEntity("ApplicationManager")->GetComponent<ApplicationManager>();
    }

    Journal journal_;
};

TEST_F(ApplicationManagerTest, EachSceneLoadRaisesSceneLoadedOnce) {
    StartFramework(WriteScene("First", "[]"));
    ASSERT_EQ(journal_.entries.size(), 1u);
    EXPECT_STREQ(journal_.entries[0].event, "SceneLoaded");
    ASSERT_TRUE(GetEngine().LoadScene(WriteScene("Second", "[]")).IsOk());
    EXPECT_EQ(journal_.entries.size(), 2u);
}

struct NotificationCase {
    const char* name;
    bool focusNotification;  // else a pause notification
    bool argument;
    const char* expectedEvent;
    // A fixed value for each kind of event, 0 or 1, and not the scale in force before the
    // notification.
    float scaleWhenChanging;  // what handlers see with isNeedToChangeTimeScale on
};

class ApplicationNotifications : public ApplicationManagerTest,
                                 public ::testing::WithParamInterface<NotificationCase> {
protected:
    // The two flags run in opposite senses: focus false and pause true both stand for going to the
    // background.
    void Notify(const NotificationCase& c) {
        if (c.focusNotification)
            GetEngine().NotifyFocus(c.argument);
        else
            GetEngine().NotifyPause(c.argument);
    }
};

TEST_P(ApplicationNotifications, RaiseTheEventAndTouchTheTimeScaleOnlyWhenAsked) {
    const NotificationCase& c = GetParam();
    StartFramework();
    Time::SetTimeScale(0.5f);  // neither 0 nor 1, so any change shows

    Notify(c);
    ASSERT_EQ(journal_.entries.size(), 1u);
    EXPECT_STREQ(journal_.entries[0].event, c.expectedEvent);
    EXPECT_EQ(journal_.entries[0].timeScale, 0.5f) << "left alone by default";
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    // The same notification is repeated with no opposite one between, and a second event is still
    // expected. For a resume the scale goes from 0.5 to 1.
    Manager().isNeedToChangeTimeScale = true;
    Notify(c);
    ASSERT_EQ(journal_.entries.size(), 2u);
    EXPECT_STREQ(journal_.entries[1].event, c.expectedEvent);
    EXPECT_EQ(journal_.entries[1].timeScale, c.scaleWhenChanging) << "changed before the handlers run";
    EXPECT_EQ(Time::TimeScale(), c.scaleWhenChanging);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationNotifications,
                         ::testing::Values(NotificationCase{"FocusLost", true, false, "Paused", 0.0f},
                                           NotificationCase{"FocusGained", true, true, "Resumed", 1.0f},
                                           NotificationCase{"Paused", false, true, "Paused", 0.0f},
                                           NotificationCase{"Resumed", false, false, "Resumed", 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// Four notifications give four events: the second Paused and the second Resumed are not merged
// with the ones before them.
TEST_F(ApplicationManagerTest, BackgroundTripThatLosesFocusAndPausesRaisesEachEventTwice) {
    StartFramework();
    GetEngine().NotifyFocus(false);
    GetEngine().NotifyPause(true);
    GetEngine().NotifyPause(false);
    GetEngine().NotifyFocus(true);
    std::vector<std::string> events;
    for (const auto& e : journal_.entries) events.emplace_back(e.event);
    EXPECT_EQ(events, (std::vector<std::string>{"Paused", "Paused", "Resumed", "Resumed"}));
}

}  // namespace
}  // namespace lh
