// Every lifecycle hook against every action a game's hook takes (destroy itself, its entity,
// a sibling, its parent, another root; deactivate; search; make a child; load a scene; throw).
// A witness component beside the actor checks that it is told a consistent story whatever the
// actor did: created once, enabled before disabled, framed only while live, destroyed once and
// never while live; and the world's lists are whole between frames. Run under the sanitizers,
// the table also catches the memory errors such actions used to cause.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

enum class Hook { Create, Enable, Start, Frame, Disable, Destroy };
enum class Action {
    DestroySelf,
    DestroyEntity,
    DestroySibling,
    DestroyParent,
    DestroyOtherRoot,
    Deactivate,
    DisableSelf,
    Search,
    CreateChild,
    LoadScene,
    Throw
};

const char* HookName(Hook h) {
    static const char* names[] = {"OnCreate", "OnEnable", "OnStart", "OnFrame", "OnDisable", "OnDestroy"};
    return names[static_cast<int>(h)];
}
const char* ActionName(Action a) {
    static const char* names[] = {"destroy self",       "destroy entity", "destroy sibling", "destroy parent",
                                  "destroy other root", "deactivate",     "disable self",    "search",
                                  "create child",       "load scene",     "throw"};
    return names[static_cast<int>(a)];
}

struct Story {
    int created = 0, destroyed = 0;
    bool live = false;
    std::vector<std::string> faults;
};
std::map<std::string, Story> g_stories;

class Witness : public Component {
public:
    explicit Witness(std::string tag) : tag_(std::move(tag)) {}

protected:
    void OnCreate() override {
        if (S().created++) Fault("created twice");
    }
    void OnEnable() override {
        if (!S().created) Fault("enabled before created");
        if (S().live) Fault("enabled twice");
        if (!GetEntity().ActiveInHierarchy()) Fault("enabled on an inactive entity");
        S().live = true;
    }
    void OnFrame() override {
        if (!S().live || !GetEntity().ActiveInHierarchy()) Fault("framed while not live");
    }
    void OnDisable() override {
        if (!S().live) Fault("disabled without being enabled");
        S().live = false;
    }
    void OnDestroy() override {
        if (S().live) Fault("destroyed while live");
        if (S().destroyed++) Fault("destroyed twice");
    }

private:
    Story& S() { return g_stories[tag_]; }
    void Fault(const char* what) { S().faults.push_back(tag_ + " " + what); }
    std::string tag_;
};

bool g_acted = false;
int g_found = -1;

class Actor : public Component {
public:
    Actor(Hook hook, Action action) : hook_(hook), action_(action) {}

protected:
    void OnCreate() override { Maybe(Hook::Create); }
    void OnEnable() override { Maybe(Hook::Enable); }
    void OnStart() override { Maybe(Hook::Start); }
    void OnFrame() override { Maybe(Hook::Frame); }
    void OnDisable() override { Maybe(Hook::Disable); }
    void OnDestroy() override { Maybe(Hook::Destroy); }

private:
    // Acts once; touches no member afterwards, since the action may have freed this component.
    void Maybe(Hook now) {
        if (now != hook_ || g_acted) return;
        g_acted = true;
        Entity& self = GetEntity();
        switch (action_) {
            case Action::DestroySelf:
                World::DestroyImmediate(this);
                break;
            case Action::DestroyEntity:
                World::DestroyImmediate(&self);
                break;
            case Action::DestroySibling:
                World::DestroyImmediate(GetComponent<Witness>());
                break;
            case Action::DestroyParent:
                World::DestroyImmediate(self.Parent());
                break;
            case Action::DestroyOtherRoot:
                World::DestroyImmediate(World::Current().FindEntity("other"));
                break;
            case Action::Deactivate:
                self.SetActive(false);
                break;
            case Action::DisableSelf:
                SetEnabled(false);
                break;
            case Action::Search: {
                // An immediate destruction leaves an empty slot in the world's lists until the
                // frame ends; searches must step over it.
                World::DestroyImmediate(Entity::Create("gone"));
                g_found = static_cast<int>(World::Current().FindAll<Witness>(true).size());
                (void)World::Current().FindFirst<Witness>();
                break;
            }
            case Action::CreateChild:
                Entity::Create("late", {.parent = &self.GetTransform()})->AddComponent<Witness>("late");
                break;
            case Action::LoadScene:
                EXPECT_TRUE(Engine::Current()->LoadScene("scenes/Next.json").IsOk());
                break;
            case Action::Throw:
                throw std::runtime_error("actor failed");
        }
    }
    Hook hook_;
    Action action_;
};

[[noreturn]] void ThrowOnAssert(std::string_view expression, std::string_view file, int line) {
    throw std::logic_error("assertion " + std::string(expression) + " at " + std::string(file) + ":" +
                           std::to_string(line));
}

class HookAction : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousAssert_ = SetAssertHandler(&ThrowOnAssert);
        Temp().Write("content/scenes/Next.json", R"({"scene": "Next", "objects": [{"name": "next"}]})");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SetAssertHandler(previousAssert_);
    }

    // The whole life of an actor and its witnesses: built in one batch under a parent, framed,
    // switched off and on, destroyed with its parent, then everything else goes.
    void Run(Hook hook, Action action) {
        MakeEngine();
        g_stories.clear();
        g_acted = false;
        g_found = -1;
        Ref<Entity> e;
        {
            World::BuildBatch batch(GetWorld());
            Entity::Create("other")->AddComponent<Witness>("other");
            Entity* parent = Entity::Create("parent");
            parent->AddComponent<Witness>("parent");
            e = Entity::Create("e", {.parent = &parent->GetTransform()});
            e->AddComponent<Actor>(hook, action);
            e->AddComponent<Witness>("sibling");
            Entity::Create("cousin", {.parent = &parent->GetTransform()})->AddComponent<Witness>("cousin");
        }
        CheckLive();
        StepFrames(2);
        GetWorld().CheckConsistency();
        if (e) {
            e->SetActive(false);
            CheckLive();
            if (e) e->SetActive(true);
            CheckLive();
        }
        StepFrames(1);
        if (Entity* parent = GetWorld().FindEntity("parent")) World::Destroy(parent);
        StepFrames(2);
        GetWorld().CheckConsistency();
        EXPECT_EQ(GetWorld().FindEntity("e"), nullptr);
        GetWorld().DestroyAll();
        for (const auto& [tag, story] : g_stories) {
            for (const std::string& f : story.faults) ADD_FAILURE() << f;
            EXPECT_EQ(story.destroyed, story.created) << tag << " was created but never destroyed";
        }
    }

    // A witness that is alive and enabled on an active entity must have been told so.
    void CheckLive() {
        for (Witness* w : GetWorld().FindAll<Witness>(true)) {
            bool shouldBeLive = w->Enabled() && w->GetEntity().ActiveInHierarchy();
            EXPECT_EQ(w->IsActiveAndEnabled(), shouldBeLive) << w->GetEntity().Name();
        }
    }

private:
    AssertHandler previousAssert_ = nullptr;
};

TEST_F(HookAction, EveryHookSurvivesEveryActionAndTellsTheOthersAConsistentStory) {
    const Hook hooks[] = {Hook::Create, Hook::Enable, Hook::Start, Hook::Frame, Hook::Disable, Hook::Destroy};
    const Action actions[] = {Action::DestroySelf,      Action::DestroyEntity, Action::DestroySibling,
                              Action::DestroyParent,    Action::DestroyOtherRoot, Action::Deactivate,
                              Action::DisableSelf,      Action::Search,        Action::CreateChild,
                              Action::LoadScene,        Action::Throw};
    for (Hook h : hooks)
        for (Action a : actions) {
            SCOPED_TRACE(std::string(HookName(h)) + " does " + ActionName(a));
            CapturingLogSink log;
            Run(h, a);
            EXPECT_TRUE(g_acted) << "the hook never ran";
            if (a == Action::Search) {
                EXPECT_GE(g_found, 1) << "the other root stays findable";
            }
            if (a == Action::Throw) {
                EXPECT_EQ(log.Count(LogLevel::Exception, std::string(HookName(h)) + " of "), 1);
                EXPECT_EQ(log.Count(LogLevel::Exception, "actor failed"), 1);
            }
            if (a == Action::LoadScene) {
                EXPECT_EQ(GetWorld().ActiveSceneName(), "Next");
            }
        }
}

// A scene load asked for in the middle of a frame waits for the frame's end: the caller finishes
// its hook with its scene intact, and the old scene's hooks run there.
TEST_F(HookAction, SceneLoadFromAHookTakesEffectAtTheEndOfTheFrame) {
    Temp().Write("content/scenes/Other.json", R"({"scene": "Other", "objects": [{"name": "other"}]})");
    struct Loader : Component {
        int frames = 0;
        bool stillHereAfterRequest = false;
        std::vector<std::string> requests;
        void OnFrame() override {
            ++frames;
            for (const std::string& r : requests) EXPECT_TRUE(Engine::Current()->LoadScene(r).IsOk());
            stillHereAfterRequest = World::Current().FindEntity("loader") != nullptr && frames > 0;
        }
    };
    Loader* loader = Entity::Create("loader")->AddComponent<Loader>();
    Ref<Loader> ref(loader);
    StepFrames(1);
    loader->requests = {"scenes/Next.json", "scenes/Other.json"};
    Entity::Create("late")->AddComponent<Witness>("late");
    g_stories.clear();
    StepFrames(1);
    EXPECT_FALSE(ref) << "the old scene went at the end of the frame";
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Other") << "the last request of the frame wins";
    EXPECT_NE(GetWorld().FindEntity("other"), nullptr);
    EXPECT_EQ(GetWorld().FindEntity("next"), nullptr);
    EXPECT_FALSE(GetEngine().IsSceneLoadPending());

    // The file is read when asked for, so a missing one is an error at once and nothing changes.
    CapturingLogSink log;
    struct BadLoader : Component {
        bool failed = false;
        void OnFrame() override { failed = !Engine::Current()->LoadScene("scenes/Missing.json").IsOk(); }
    };
    BadLoader* bad = Entity::Create("bad")->AddComponent<BadLoader>();
    StepFrames(1);
    EXPECT_TRUE(bad->failed);
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Other");
}

// A scene whose objects ask for another scene as they are made ends on that scene, with its name.
TEST_F(HookAction, NestedSceneLoadsEndOnTheLastRequestedScene) {
    Temp().Write("content/scenes/First.json", R"({"scene": "First", "objects": [{"name": "first"}]})");
    struct Redirect : Component {
        void OnCreate() override { EXPECT_TRUE(Engine::Current()->LoadScene("scenes/Next.json").IsOk()); }
    };
    Entity::Create("redirect")->AddComponent<Redirect>();
    StepFrames(1);
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Next");
    ASSERT_TRUE(GetEngine().LoadScene("scenes/First.json").IsOk());
    EXPECT_EQ(GetWorld().ActiveSceneName(), "First");
    EXPECT_NE(GetWorld().FindEntity("first"), nullptr);
}

// The old scene's hooks run inside the load; they may destroy roots the loader has yet to reach.
TEST_F(HookAction, OldSceneHooksThatDestroyOtherRootsDuringALoad) {
    struct TakesOthers : Component {
        void OnDestroy() override {
            World::DestroyImmediate(World::Current().FindEntity("second"));
            Entity::Create("made while going")->AddComponent<Witness>("made");
        }
    };
    g_stories.clear();
    Entity::Create("first")->AddComponent<TakesOthers>();
    Entity::Create("second")->AddComponent<Witness>("second");
    Entity::Create("third")->AddComponent<Witness>("third");
    ASSERT_TRUE(GetEngine().LoadScene("scenes/Next.json").IsOk());
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Next");
    EXPECT_EQ(GetWorld().FindEntity("second"), nullptr);
    EXPECT_EQ(GetWorld().FindEntity("third"), nullptr);
    StepFrames(1);
    GetWorld().CheckConsistency();
    GetWorld().DestroyAll();
    for (const auto& [tag, story] : g_stories) {
        for (const std::string& f : story.faults) ADD_FAILURE() << f;
        EXPECT_EQ(story.destroyed, story.created) << tag;
    }
}

}  // namespace
}  // namespace lh
