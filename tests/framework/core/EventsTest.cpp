/*
 * Checks the framework's global event catalogue: payload types at compile time, then names, order,
 * subscription and log lines at run time. The events are static members shared by the whole test
 * program, so each test that subscribes also removes its handlers before its local receiver goes
 * out of scope. Log output is observed through two sinks, one for error messages and one for the
 * line an event writes when it is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/Events.h"

namespace lh {
namespace {

// decltype on a static member yields its declared type, so a changed payload stops this file from
// compiling instead of failing when it runs.
static_assert(std::is_same_v<decltype(Events::GameStarted), Event<>>);
static_assert(std::is_same_v<decltype(Events::RequestInGameCoinPickUpAnimation), Event<Vector3, int>>);
static_assert(std::is_same_v<decltype(Events::RequestCoinsUpdateToActual), Event<float>>);
static_assert(std::is_same_v<decltype(Events::RequestCoinsPickUpAnimationFrom), Event<Vector3>>);
static_assert(std::is_same_v<decltype(Events::RequestCoinsPickUpAnimationFromTo), Event<Vector3, Vector3>>);

TEST(Events, CatalogueHoldsTheFortyNineEventsInDeclarationOrder) {
    const std::vector<std::string> expected = {
        "ApplicationPaused",
        "ApplicationResumed",
        "SceneLoaded",
        "PointerDown",
        "PointerUp",
        "PointerStay",
        "SoundEnabled",
        "SoundDisabled",
        "RequestSuccessSound",
        "RequestClickSound",
        "RequestCoinCountChangedSound",
        "CoinsCountChanged",
        "RequestInGameCoinPickUpAnimation",
        "RequestCoinsUpdateToActual",
        "RequestCoinsPickUpAnimationFrom",
        "RequestCoinsPickUpAnimationFromTo",
        "ResetAvailable",
        "RequestReset",
        "RequestSplash",
        "RequestForceReset",
        "BeforeDataReinitializationReset",
        "RequestLevelIncrease",
        "BeforeGenerationReset",
        "Generation",
        "AfterGenerationPreReset",
        "AfterGenerationReset",
        "AfterGenerationPostReset",
        "RequestGameStart",
        "GameStarted",
        "GameSucceed",
        "GameLosed",
        "StaffDestroyed",
        "AllStaffDestroyed",
        "ElapsedTimeChanged",
        "TimeElapsed",
        "TimeAlmostElapseWarning",
        "RequestSettingsPopUp",
        "SettingsPopUpShown",
        "SettingsPopUpHidden",
        "RequestRigidVibration",
        "RequestContiniousRigidVibration",
        "RequestSuccessVibro",
        "RequestDebugPanelShow",
        "RequestDebugPanelHide",
        "DebugPanelRequestPause",
        "DebugPanelRequestResume",
        "CharacterTimeUpgraded",
        "CharacterHandLengthUpgraded",
        "CrusherUpgraded",
    };
    // Guards the table above: a name dropped both there and in the catalogue would still match in
    // size, but not this number.
    ASSERT_EQ(expected.size(), 49u);
    auto all = Events::All();
    ASSERT_EQ(all.size(), expected.size());
    // The size assertion before this loop ends the test on a mismatch, so expected[i] stays in
    // range.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->Name(), expected[i]) << "at index " << i;
    // The list points at the fields themselves.
    EXPECT_EQ(all[0], &Events::ApplicationPaused);
    // Indices 0, 28 and 48 sample the first, a middle and the last entry by address, which
    // comparing names cannot do.
    EXPECT_EQ(all[28], &Events::GameStarted);
    EXPECT_EQ(all[48], &Events::CrusherUpgraded);
    EXPECT_EQ(Events::GameStarted.Name(), "GameStarted");
}

struct Player {
    int calls = 0;
    void OnGameStarted() { ++calls; }
};

TEST(Events, DuplicateSubscriptionToGameStartedIsReportedByName) {
    CapturingLogSink log;
    Player p;
    // The event outlives this test, so the count is compared with a baseline and not with zero.
    const int before = Events::GameStarted.SubscriberCount();
    Events::GameStarted += EventHandler<>(&p, &Player::OnGameStarted);
    // The duplicate is reported but still added: the one Call below reaches the handler twice.
    Events::GameStarted += EventHandler<>(&p, &Player::OnGameStarted);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Event duplicate subscription detected: GameStarted"), 1);
    Events::GameStarted.Call();
    EXPECT_EQ(p.calls, 2);
    // One removal takes away one of the two equal subscriptions, so the next Call raises calls
    // from 2 to 3.
    Events::GameStarted -= EventHandler<>(&p, &Player::OnGameStarted);
    Events::GameStarted.Call();
    EXPECT_EQ(p.calls, 3);
    // The second copy must go too, or the static event would keep a pointer to the local p after
    // the test ends.
    Events::GameStarted -= EventHandler<>(&p, &Player::OnGameStarted);
    EXPECT_EQ(Events::GameStarted.SubscriberCount(), before);
}

// Collects event lines while it lives. The constructor puts it in place of the current sink and
// the destructor puts that one back, so instances must end in reverse order of creation.
class LineLog : public IEventLogSink {
public:
    LineLog() { previous_ = EventLog::SetSink(this); }
    ~LineLog() override { EventLog::SetSink(previous_); }
    // The view is copied into a string, so the stored line does not depend on the caller's buffer.
    void WriteEventLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;

private:
    IEventLogSink* previous_;
};

TEST(Events, RaiseWithoutSubscribersOnlyWritesItsLine) {
    LineLog log;
    // States the precondition: with a subscriber present, the lines below would no longer show the
    // case without one.
    ASSERT_EQ(Events::BeforeDataReinitializationReset.SubscriberCount(), 0);
    Events::BeforeDataReinitializationReset.Call();
    Events::RequestInGameCoinPickUpAnimation.Call(Vector3(1, 2, 3), 5);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "BeforeDataReinitializationReset invoked.",
                  "RequestInGameCoinPickUpAnimation with parameter1 (1, 2, 3), parameter2 5 invoked.",
              }));
}

}  // namespace
}  // namespace lh
