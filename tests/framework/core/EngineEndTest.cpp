/*
 * Checks what the end of one engine clears and what may live on into the next. The tests leave
 * subscribers, singletons and input state behind, replace the engine with MakeEngine, and look at
 * the static registries before and after the loaders run again. Two further tests destroy a
 * subscribed receiver and raise the event, which needs the receiver check compiled in; without it
 * they are skipped.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/BaseSingleton.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

class ScoreManager : public BaseSingleton<ScoreManager> {};

// Subscribes when made and never unsubscribes: the fault the engine's end must not carry over.
class Forgetful : public Component {
public:
    // Static and shared by every instance, so calls can still be counted after a component is
    // destroyed; tests reset it before they raise.
    static inline int calls = 0;
    void OnGameStarted() { ++calls; }
    void OnScore(int) { ++calls; }

protected:
    void OnCreate() override { Events::GameStarted += EventHandler<>(this, &Forgetful::OnGameStarted); }
};

// A plain function has no receiver that an engine could own, so its subscription can outlast the
// engine.
int g_processCalls = 0;
void CountProcessCall() { ++g_processCalls; }

// Counts roots in both lists, persistent and scene, and does not descend to children.
int CountNamed(World& w, const std::string& name) {
    int n = 0;
    for (Entity* e : w.PersistentRoots()) n += e->Name() == name ? 1 : 0;
    for (Entity* e : w.SceneRoots()) n += e->Name() == name ? 1 : 0;
    return n;
}

class EngineEndTest : public test::FrameworkFixture {};

TEST_F(EngineEndTest, TheNextEngineHasNoneOfTheLastOnesSubscribersRegistriesOrInstances) {
    StartFramework();
    // Taken from the first start and compared after the second, so the test holds whatever number
    // the loaders subscribe.
    const int loaderSubscribers = Events::ApplicationPaused.SubscriberCount();
    Entity::Create("Listener")->AddComponent<Forgetful>();
    const EventHandler<> processWide(&CountProcessCall);
    Events::GameStarted += processWide;
    ScoreManager* score = Entity::Create("Score")->AddComponent<ScoreManager>();
    ASSERT_EQ(ScoreManager::GetInstance(), score);
    // Both values differ from the cleared state, so the checks after MakeEngine prove a reset.
    InputManager::horizontal = 0.75f;
    InputManager::isPointerDown = true;

    // Ends the first engine and makes the next. Everything up to the new Install is checked before
    // any loader runs, so the empty registries are the work of the engine's end and not of a new
    // start.
    MakeEngine();
    EXPECT_EQ(Events::GameStarted.SubscriberCount(), 1) << "only the plain function stays subscribed";
    EXPECT_TRUE(Events::GameStarted.Contains(processWide));
    EXPECT_EQ(ScriptableManager::Count(), 0u);
    EXPECT_EQ(PoolsManager::PoolCount(), 0u);
    EXPECT_EQ(ScoreManager::GetInstance(), nullptr);
    EXPECT_EQ(InputManager::horizontal, 0.0f);
    EXPECT_FALSE(InputManager::isPointerDown);
    EXPECT_FALSE(AutoLoader::HasLoaded());

    // The loaders run again, and subscribe exactly as in the first engine.
    AutoLoader::Install(GetEngine());
    // Created before the second start, so duplicate reports made by the loaders would be caught as
    // well.
    CapturingLogSink log;
    StartFramework();
    EXPECT_TRUE(AutoLoader::HasLoaded());
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), loaderSubscribers);
    // Creating and subscribing calls no handler; the reset only removes counts left by other
    // tests.
    Forgetful::calls = g_processCalls = 0;
    Events::GameStarted.Call();
    EXPECT_EQ(Forgetful::calls, 0) << "the last engine's listener is gone, and nothing calls it";
    EXPECT_EQ(g_processCalls, 1);
    // A ScoreManager of the first engine still registered as the instance would make this one a
    // duplicate and log an error.
    Entity::Create("Score")->AddComponent<ScoreManager>();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "no duplicate singleton, no duplicate subscription";
    // This handler survives engines by design, so the test has to remove it or the next test would
    // start with it.
    Events::GameStarted -= processWide;
}

TEST_F(EngineEndTest, WithinOneEngineTheLoadersRunOnceEvenAfterTheirObjectsAreGone) {
    StartFramework();
    // With the entity gone, only the flag can tell the loaders that they already ran. The call
    // must succeed and still create nothing.
    World::DestroyImmediate(GetWorld().FindEntity("ApplicationManager"));
    ASSERT_EQ(CountNamed(GetWorld(), "ApplicationManager"), 0);
    EXPECT_TRUE(AutoLoader::HasLoaded());
    EXPECT_TRUE(AutoLoader::LoadAutoLoadableObjects().IsOk());
    EXPECT_EQ(CountNamed(GetWorld(), "ApplicationManager"), 0) << "the loaders did not run again";
}

TEST_F(EngineEndTest, ARaiseThatWouldReachADestroyedReceiverIsReportedAndSkipped) {
#if !LH_EVENT_RECEIVER_CHECK
    GTEST_SKIP() << "the receiver check is compiled into debug builds only";
#else
    // The event is local, so its subscribers are exactly the two added here.
    Event<int> scored("Scored");
    auto* kept = Entity::Create("Kept")->AddComponent<Forgetful>();
    auto* gone = Entity::Create("Gone")->AddComponent<Forgetful>();
    scored += EventHandler<int>(kept, &Forgetful::OnScore);
    scored += EventHandler<int>(gone, &Forgetful::OnScore);
    // The handler still holds the address of the destroyed component, so the raise has to decide
    // without touching that memory.
    World::DestroyImmediate(&gone->GetEntity());  // without unsubscribing: the fault

    CapturingLogSink log;
    Forgetful::calls = 0;
    scored.Call(5);
    EXPECT_EQ(Forgetful::calls, 1) << "the live receiver is called, the destroyed one is not";
    EXPECT_EQ(log.Count(LogLevel::Error, "Event Scored: a subscriber's receiver was destroyed"), 1);

    // Leaves only the gone receiver's handler. The second raise reports it again, so the first
    // report did not remove it: one error becomes two.
    scored -= EventHandler<int>(kept, &Forgetful::OnScore);
    scored.Call(6);
    EXPECT_EQ(log.Count(LogLevel::Error, "Event Scored"), 2) << "reported on every raise that reaches it";
#endif
}

// Always allocated at one address, as the allocator often does for an object of the size of
// one just freed.
class Reused : public Component {
public:
    // Every instance gets the same static block, so only one may be alive at a time. The
    // expectation guards the block's 512 bytes should the class grow.
    static void* operator new(size_t size) {
        EXPECT_LE(size, sizeof(storage));
        return storage;
    }
    // Has nothing to free; the block keeps its address for the next instance.
    static void operator delete(void*) {}
    void OnScore(int) { ++calls; }
    int calls = 0;

private:
    // Aligned for any ordinary type, because a byte array by itself promises no more than byte
    // alignment.
    alignas(std::max_align_t) static inline unsigned char storage[512];
};

TEST_F(EngineEndTest, AReceiverMadeWhereADestroyedOneWasSubscribesAndIsCalledOnce) {
#if !LH_EVENT_RECEIVER_CHECK
    GTEST_SKIP() << "the receiver check is compiled into debug builds only";
#else
    Event<int> scored("Scored");
    auto* gone = Entity::Create("Gone")->AddComponent<Reused>();
    scored += EventHandler<int>(gone, &Reused::OnScore);
    World::DestroyImmediate(&gone->GetEntity());  // without unsubscribing: the fault

    auto* next = Entity::Create("Next")->AddComponent<Reused>();
    // The test means nothing unless both receivers share one address, so it stops here if they do
    // not.
    ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(gone));
    CapturingLogSink log;
    // Address and method match those of the handler left behind, so a comparison by these alone
    // would report a duplicate. The two must be told apart by the receiver's lifetime.
    scored += EventHandler<int>(next, &Reused::OnScore);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "not a duplicate of the gone receiver's";
    // Two handlers are on the event: the live one is called once and the other is reported once.
    scored.Call(1);
    EXPECT_EQ(next->calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Event Scored: a subscriber's receiver was destroyed"), 1);

    // The live receiver unsubscribes its own handler, not the gone one's.
    scored -= EventHandler<int>(next, &Reused::OnScore);
    // The live receiver's count stays at 1 while the reports go from 1 to 2, which shows which
    // handler was removed.
    scored.Call(2);
    EXPECT_EQ(next->calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Event Scored: a subscriber's receiver was destroyed"), 2)
        << "the gone receiver's handler is the one left";
    World::DestroyImmediate(&next->GetEntity());
#endif
}

}  // namespace
}  // namespace lh
