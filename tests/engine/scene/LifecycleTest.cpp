/*
 * Drives entities and components through creation, activation, frames and destruction, and checks
 * which hooks run and in what order. A recording component appends its tag and hook name to one
 * shared log; a test acts on the world, takes the log and compares it with the expected sequence.
 * Taking the log also empties it, so the placing of each take decides which hooks a comparison
 * covers. Other tests use small local components that count routine ticks, ask for destruction or
 * throw from inside a hook. Tests step the frames themselves, which is what lets them expect exact
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// One log shared by all probes, so the order between different components shows, not just the
// order within one.
std::vector<std::string> g_log;

// Its hooks only record and leave the world alone, so adding a probe shows the order of events
// without changing it.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
    // Counts OnFrame calls apart from the log, so it can be read at any time and isn't reset by
    // Take().
    int frames = 0;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        ++frames;
        Note("frame");
    }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Entries read "tag:hook": a probe tagged "a" writes "a:start" from OnStart. The expected logs
    // below spell out this exact form.
    void Note(const char* what) { g_log.push_back(tag_ + ":" + what); }
    std::string tag_;
};

class Lifecycle : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log is a global and outlives a test, so entries left by an earlier one must go
        // before this one compares anything.
        g_log.clear();
    }
    // Hands over the log and leaves an empty one behind, so the next call returns only what was
    // recorded since. Tests also call it for that effect alone, to discard setup hooks.
    static std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInOrderFrameByFrame) {
    Entity* e = Entity::Create("e");
    e->AddComponent<Probe>("a");
    EXPECT_EQ(Take(), (Log{"a:create", "a:enable"}))
        << "adding to an active entity runs create and enable at once";
    StepFrames(1);
    EXPECT_EQ(Take(), (Log{"a:start", "a:frame", "a:late"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Log{"a:frame", "a:late"}));
    // Deactivation runs OnDisable inside the call, with no frame needed.
    e->SetActive(false);
    EXPECT_EQ(Take(), (Log{"a:disable"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    e->SetActive(true);
    // Destroy only queues the entity, so the take below sees just the enable. The entity still
    // gets its frame and late hooks in the next step, then disable and destroy at its end. OnStart
    // is absent there because it ran once already, before the deactivation.
    World::Destroy(e);
    EXPECT_EQ(Take(), (Log{"a:enable"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Log{"a:frame", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(Lifecycle, CallbacksFollowCreationOrder) {
    Entity* e1 = Entity::Create("one");
    Entity* e2 = Entity::Create("two");
    // Components are added in the opposite order to their entities, so the expected "b" before "a"
    // shows that adding the component sets the order. Each phase also finishes for both components
    // before the next begins.
    e2->AddComponent<Probe>("b");
    e1->AddComponent<Probe>("a");
    Take();
    StepFrames(1);
    EXPECT_EQ(Take(), (Log{"b:start", "a:start", "b:frame", "a:frame", "b:late", "a:late"}));
}

TEST_F(Lifecycle, InactiveEntityDefersCreateUntilFirstActivation) {
    Entity* e = Entity::Create("e", {.active = false});
    Probe* p = e->AddComponent<Probe>("a");
    EXPECT_TRUE(Take().empty());
    StepFrames(2);
    EXPECT_EQ(p->frames, 0);
    e->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:create", "a:enable"}));
    // Destroying a component that never got OnCreate tells it nothing.
    Entity* never = Entity::Create("never", {.active = false});
    // The entity is inactive, so OnCreate is still owed when it is destroyed, and neither disable
    // nor destroy is logged.
    never->AddComponent<Probe>("n");
    World::DestroyImmediate(never);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ActivationPropagatesToChildrenThatAreThemselvesActive) {
    Entity* parent = Entity::Create("parent");
    Entity* child = Entity::Create("child", {.parent = &parent->GetTransform()});
    // Inactive by its own flag, so its probe gets no create until line-by-line activation reaches
    // it: switching the parent off and on leaves it silent, and only its own SetActive(true) logs
    // create and enable.
    Entity* off = Entity::Create("off", {.parent = &parent->GetTransform(), .active = false});
    child->AddComponent<Probe>("c");
    off->AddComponent<Probe>("o");
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // A child's own flag survives the parent's deactivation; this is how the parent's return can
    // tell which children to bring back.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Take(), (Log{"c:disable"}));
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_FALSE(off->ActiveInHierarchy());
    EXPECT_EQ(Take(), (Log{"c:enable"}));
    off->SetActive(true);
    EXPECT_EQ(Take(), (Log{"o:create", "o:enable"}));
}

TEST_F(Lifecycle, ComponentEnabledFlagGatesFrameHooks) {
    Entity* e = Entity::Create("e");
    Probe* p = e->AddComponent<Probe>("a");
    StepFrames(1);
    p->SetEnabled(false);
    StepFrames(3);
    // One frame ran before the switch-off and the three after it added none. Enabling again
    // resumes from there, giving 2.
    EXPECT_EQ(p->frames, 1);
    EXPECT_FALSE(p->IsActiveAndEnabled());
    p->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(p->frames, 2);
}

TEST_F(Lifecycle, DeferredDestructionKeepsTargetPresentUntilFrameEnd) {
    struct Killer : Component {
        Ref<Entity> victim;
        bool sawVictimAfterDestroy = false;
        bool foundByName = false;
        void OnFrame() override {
            // Once the victim is gone the handle is empty, and returning here keeps the two flags
            // as the destroying frame left them.
            if (!victim) return;
            World::Destroy(victim.Get());
            sawVictimAfterDestroy = static_cast<bool>(victim);
            foundByName = World::Current().FindEntity("victim") != nullptr;
        }
    };
    Entity* victim = Entity::Create("victim");
    Entity* child = Entity::Create("child", {.parent = &victim->GetTransform()});
    // Handles rather than raw pointers, because they can still be tested after the frame has freed
    // their targets.
    Ref<Entity> victimRef(victim), childRef(child);
    Ref<Probe> probeRef(child->AddComponent<Probe>("c"));
    Killer* k = Entity::Create("killer")->AddComponent<Killer>();
    k->victim = victim;
    Take();
    StepFrames(1);
    EXPECT_TRUE(k->sawVictimAfterDestroy);
    EXPECT_TRUE(k->foundByName);
    EXPECT_FALSE(victimRef) << "empty after the frame ends";
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_TRUE(probeRef == nullptr);
    EXPECT_EQ(GetWorld().FindEntity("victim"), nullptr);
    Log log = Take();
    // Guards the size() - 2 below, which would wrap around on a shorter log. Only the tail is
    // compared, since the probe may log frame hooks before its destruction.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "c:disable");
    EXPECT_EQ(log.back(), "c:destroy");
}

TEST_F(Lifecycle, DestroyImmediateEmptiesHandlesAtOnce) {
    Entity* e = Entity::Create("e");
    Ref<Probe> p(e->AddComponent<Probe>("a"));
    Take();
    World::DestroyImmediate(p.Get());
    EXPECT_FALSE(p);
    EXPECT_EQ(Take(), (Log{"a:disable", "a:destroy"}));
    EXPECT_EQ(e->GetComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, BuildBatchRunsCallbacksOnlyWhenTheWholeTreeExists) {
    struct CountsChildren : Component {
        // Stays -1 if OnCreate never runs, which tells that case apart from a run that found no
        // children.
        int seen = -1;
        void OnCreate() override {
            std::vector<Probe*> found;
            GetEntity().GetComponentsInChildren(found);
            seen = static_cast<int>(found.size());
        }
    };
    CountsChildren* counter = nullptr;
    {
        // Holds callbacks back until the enclosing block ends. Without it, the root's OnCreate
        // would run as its component is added, before any child exists, and would count 0 instead
        // of 3.
        World::BuildBatch batch(GetWorld());
        Entity* root = Entity::Create("root");
        counter = root->AddComponent<CountsChildren>();
        for (int i = 0; i < 3; ++i)
            Entity::Create("staff", {.parent = &root->GetTransform()})
                ->AddComponent<Probe>(std::to_string(i));
        EXPECT_TRUE(Take().empty()) << "nothing runs while the batch is open";
    }
    EXPECT_EQ(counter->seen, 3);
    // Create and enable run as a pair for each component, rather than all creates followed by all
    // enables.
    EXPECT_EQ(Take(), (Log{"0:create", "0:enable", "1:create", "1:enable", "2:create", "2:enable"}));
}

TEST_F(Lifecycle, RoutinesStopOnDeactivationAndNeverResume) {
    struct Ticker : Component {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    Entity* e = Entity::Create("e");
    Ticker* t = e->AddComponent<Ticker>();
    t->StartRoutine(t->Tick());
    EXPECT_EQ(t->ticks, 1) << "runs synchronously to the first wait";
    StepFrames(3);
    // One tick from the synchronous start plus one for each of three frames.
    EXPECT_EQ(t->ticks, 4);
    e->SetActive(false);
    StepFrames(2);
    e->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(t->ticks, 4) << "a stopped routine stays stopped after reactivation";
    EXPECT_EQ(GetWorld().RoutineCount(), 0u);
}

TEST_F(Lifecycle, RoutineWaitsCountFramesAndSeconds) {
    struct Waiter : Component {
        std::vector<int64_t> frames;
        Routine Run() {
            frames.push_back(Time::FrameCount());
            co_await WaitSeconds{0.1f};  // six frames of 1/60 s
            frames.push_back(Time::FrameCount());
            co_await NextFrame{};
            frames.push_back(Time::FrameCount());
        }
    };
    // Moves the frame count to 1 before the routine starts. The wait of six frames then ends at
    // frame 7, and NextFrame resumes at frame 8.
    StepFrames(1);
    Waiter* w = Entity::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    StepFrames(10);
    ASSERT_EQ(w->frames.size(), 3u);
    EXPECT_EQ(w->frames[0], 1);
    EXPECT_EQ(w->frames[1], 7);
    EXPECT_EQ(w->frames[2], 8);
    EXPECT_EQ(GetWorld().RoutineCount(), 0u) << "finished routines are released";
}

TEST_F(Lifecycle, StoppingOneRoutineLeavesOthersRunning) {
    struct Two : Component {
        int a = 0, b = 0;
        Routine CountA() {
            for (;;) {
                ++a;
                co_await NextFrame{};
            }
        }
        Routine CountB() {
            for (;;) {
                ++b;
                co_await NextFrame{};
            }
        }
    };
    Two* t = Entity::Create("t")->AddComponent<Two>();
    RoutineId ra = t->StartRoutine(t->CountA());
    t->StartRoutine(t->CountB());
    StepFrames(2);
    t->StopRoutine(ra);
    StepFrames(2);
    // Both counters reach 1 at the start and 3 after two frames. Stopping the first freezes it
    // there, while the second goes on to 5.
    EXPECT_EQ(t->a, 3);
    EXPECT_EQ(t->b, 5);
    t->StopAllRoutines();
    StepFrames(1);
    EXPECT_EQ(t->b, 5);
}

TEST_F(Lifecycle, TimeScaleZeroStopsScaledTimeButNotFrames) {
    Probe* p = Entity::Create("e")->AddComponent<Probe>("a");
    // Set before the first step, so the scaled clock never leaves zero and can be compared
    // exactly.
    Time::SetTimeScale(0.0f);
    StepFrames(3);
    EXPECT_EQ(p->frames, 3);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), kFrame);
    EXPECT_EQ(Time::SinceStart(), 0.0);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    CapturingLogSink sink;
    Entity::Create("bad")->AddComponent<Thrower>();
    // Added after the throwing component, so its frame hook comes later in the same frame and
    // would be lost if the exception escaped the loop.
    Probe* after = Entity::Create("good")->AddComponent<Probe>("g");
    StepFrames(2);
    EXPECT_EQ(after->frames, 2);
    // Two frames give two entries: a throw does not switch the component off, and it is called
    // again next frame.
    EXPECT_EQ(sink.Count(LogLevel::Exception, "boom"), 2);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(Lifecycle, SwitchingAComponentOffKeepsItsRoutinesDeactivationStopsThem) {
    struct Ticker : Component {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    Entity* e = Entity::Create("e");
    Ticker* t = e->AddComponent<Ticker>();
    t->StartRoutine(t->Tick());
    t->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(t->ticks, 3) << "a switched-off component's routines go on";
    // Enabled again first, so that the deactivation alone accounts for the routine stopping.
    t->SetEnabled(true);
    e->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(Lifecycle, SwitchedOffInOnCreateIsNeitherEnabledNorDisabled) {
    struct ShyProbe : Probe {
        ShyProbe() : Probe("s") {}
        void OnCreate() override {
            Probe::OnCreate();
            // Runs between create and enable. The component was not yet enabled, so no disable is
            // logged, and the pending enable is dropped until SetEnabled(true) asks for it.
            SetEnabled(false);
        }
    };
    Entity* e = Entity::Create("e");
    ShyProbe* p = e->AddComponent<ShyProbe>();
    EXPECT_EQ(Take(), (Log{"s:create"}));
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"s:enable"}));
}

TEST_F(Lifecycle, RefHashAgreesWithEqualityOnceTheTargetIsGone) {
    Entity* e = Entity::Create("e");
    Ref<Entity> r(e), empty;
    World::DestroyImmediate(e);
    // Equal keys must hash alike for hashed containers to work, so the hash check has meaning only
    // once this equality holds.
    ASSERT_TRUE(r == empty);
    EXPECT_EQ(std::hash<Ref<Entity>>{}(r), std::hash<Ref<Entity>>{}(empty));
}

TEST_F(Lifecycle, DeepHierarchiesBuiltInCodeActivateMoveAndDieWithoutRecursion) {
    // Deep enough to overflow the stack of any walk that recurses per level.
    constexpr int kDepth = 30000;
    Entity* root = Entity::Create("root");
    Entity* leaf = root;
    for (int i = 0; i < kDepth; ++i) leaf = Entity::Create("n", {.parent = &leaf->GetTransform()});
    Probe* p = leaf->AddComponent<Probe>("leaf");
    Take();
    root->SetActive(false);
    root->SetActive(true);
    // The only probe sits at the far end of the chain, so these entries show that both changes
    // travelled through all 30000 levels.
    EXPECT_EQ(Take(), (Log{"leaf:disable", "leaf:enable"}));
    root->GetTransform().SetPosition({1, 2, 3});
    EXPECT_TRUE(Vector3::Approximately(leaf->GetTransform().Position(), {1, 2, 3}));
    EXPECT_EQ(p->GetEntity().Name(), "n");
    World::DestroyImmediate(root);
    EXPECT_EQ(Take(), (Log{"leaf:disable", "leaf:destroy"}));
    StepFrames(1);
    EXPECT_EQ(GetWorld().EntityCount(), 0u);
}

TEST_F(Lifecycle, ReparentingMovesTheWholeSubtreeIntoOrOutOfThePersistentPart) {
    Entity* keeper = Entity::Create("keeper");
    keeper->MarkPersistent();
    Entity* branch = Entity::Create("branch");
    Entity* leaf = Entity::Create("leaf", {.parent = &branch->GetTransform()});
    // The scene branch takes on persistence from its new parent, and the leaf follows though it
    // was not itself moved.
    branch->GetTransform().SetParent(&keeper->GetTransform());
    EXPECT_TRUE(branch->IsPersistent());
    EXPECT_TRUE(leaf->IsPersistent()) << "descendants follow the moved entity";

    Entity* sceneRoot = Entity::Create("sceneRoot");
    branch->GetTransform().SetParent(&sceneRoot->GetTransform());
    EXPECT_FALSE(leaf->IsPersistent());
    Ref<Entity> leafRef(leaf);
    // Removes the scene's entities and spares persistent ones, so the leaf's fate shows which part
    // it belongs to after the second move.
    GetWorld().UnloadScene();
    EXPECT_FALSE(leafRef) << "moved back into the scene, it goes with the scene";
    EXPECT_NE(GetWorld().FindEntity("keeper"), nullptr);
    StepFrames(1);
    GetWorld().CheckConsistency();
}

TEST_F(Lifecycle, ManyRootsKeepTheirOrderThroughRemovalAndSiblingMoves) {
    std::vector<Entity*> roots;
    for (int i = 0; i < 6; ++i) roots.push_back(Entity::Create(std::to_string(i)));
    World::DestroyImmediate(roots[1]);
    World::DestroyImmediate(roots[4]);
    // Removing 1 and 4 leaves 0, 2, 3, 5; moving 5 to the front gives 5, 0, 2, 3, which puts root
    // "3" at index 3.
    roots[5]->GetTransform().SetSiblingIndex(0);
    std::vector<std::string> names;
    for (Entity* r : GetWorld().SceneRoots()) names.push_back(r->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"5", "0", "2", "3"}));
    EXPECT_EQ(roots[3]->GetTransform().SiblingIndex(), 3);
    StepFrames(1);
    GetWorld().CheckConsistency();
}

}  // namespace
}  // namespace lh
