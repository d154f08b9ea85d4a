/*
 * Loads JSON content into the engine and checks what comes out: scenes through
 * SceneLoader::LoadFile, templates and assets through Engine::Start. The fixture's SetUp registers
 * the component and asset types declared at the top, which ties the JSON keys in the tests to
 * their members. The tests write their JSON below content/ in a temp directory, load it, and then
 * inspect the LoadResult together with the world or the resource store. Thing notes down what it
 * finds inside OnCreate, and that is how the tests tell values set before the callback from values
 * set after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/content/ObjectBuilder.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// JSON gives these by their registered names; a string outside the two, such as "Sad" in the
// BadEnum case, is a load error.
enum class Mood { Calm, Angry };

// Nested in Thing as a JSON object, so an error inside it has a path one step longer, as in
// /objects/0/components/0/reward/coins.
struct Reward {
    int coins = 0;
    Color tint = Color::White();
};

class Thing : public Component {
public:
    // The values the tests load and check differ from these defaults, for example 7 for count and
    // 2 for speed, so a field that was skipped would show.
    int count = 3;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Mood mood = Mood::Calm;
    std::vector<int> list;
    Reward reward;
    // In JSON both this and `other` are paths of object names such as "Root/Child". This one
    // resolves to the entity at the path, `other` to the Thing on that entity.
    Ref<Entity> buddy;
    Ref<Thing> other;
    int created = 0;
    // Stays -1 when OnCreate did not run or ran with `other` still empty, so one check covers both
    // failures.
    int otherCountAtCreate = -1;
    // Set through setters, as fields that need work when they change are.
    Ref<Entity> target;
    // A null in the JSON list keeps its place as an empty reference, so the list's length and
    // order match the file.
    std::vector<Ref<Thing>> friends;
    // Shared by both setters: a load that gives target and friends must end at 2.
    int setterCalls = 0;
    bool targetSetAtCreate = false;

protected:
    // Reads through the references instead of merely testing them. If the other Thing's own fields
    // were filled after this callback, `other->count` would still give the default 3.
    void OnCreate() override {
        ++created;
        if (other) otherCountAtCreate = other->count;
        targetSetAtCreate = static_cast<bool>(target);
    }
};

// Searches the world as soon as it is made, as screens do.
class Searcher : public Component {
public:
    // A search gives zero or more, so -1 means that OnCreate never ran.
    int found = -1;

protected:
    void OnCreate() override { found = static_cast<int>(World::Current().FindAll<Thing>(true).size()); }
};

// Fails as a component with a bad setting does.
class Misconfigured : public Component {
protected:
    // Start's error must carry this text; AnExceptionWhileTheFirstSceneComesAliveFailsStart
    // matches it word for word.
    void OnCreate() override { throw std::runtime_error("Misconfigured needs a target"); }
};

class Settings : public Asset {
public:
    float gravity = 9.8f;
    // Named in JSON by the template's name. This one is bound as a plain field and `backup`
    // through a setter, so both ways of resolving a template are covered.
    Ref<Template> prefab;
    Ref<Template> backup;
};

// Must run before content is loaded: a component type that is not registered makes the load fail
// with "unknown component type", and a key that is not registered with "unknown field".
void RegisterTestTypes(TypeRegistry& r) {
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.Record<Reward>("Reward").Field("coins", &Reward::coins).Field("tint", &Reward::tint);
    r.Component<Thing>("Thing")
        .Field("count", &Thing::count)
        .Field("speed", &Thing::speed)
        .Field("flag", &Thing::flag)
        .Field("label", &Thing::label)
        .Field("offset", &Thing::offset)
        .Field("mood", &Thing::mood)
        .Field("list", &Thing::list)
        .Field("reward", &Thing::reward)
        .Field("buddy", &Thing::buddy)
        .Field("other", &Thing::other)
        .Property<Ref<Entity>>("target",
                               [](Thing& t, Ref<Entity> e) {
                                   t.target = e;
                                   ++t.setterCalls;
                               })
        .Property<std::vector<Ref<Thing>>>("friends", [](Thing& t, std::vector<Ref<Thing>> f) {
            // The parameter is the setter's own copy, so its storage can be moved into the member.
            t.friends = std::move(f);
            ++t.setterCalls;
        });
    // Registered without fields, so in JSON these two consist of their type alone.
    r.Component<Searcher>("Searcher");
    r.Component<Misconfigured>("Misconfigured");
    r.Asset<Settings>("Settings")
        .Field("gravity", &Settings::gravity)
        .Field("prefab", &Settings::prefab)
        .Property<Ref<Template>>("backup", [](Settings& s, Ref<Template> t) { s.backup = t; });
}

class Content : public test::EngineFixture {
protected:
    // Overriding hides the base set-up, so it has to be called here; the types follow and are in
    // place before a test body loads anything.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTestTypes(TypeRegistry::Global());
    }
    // Takes a path relative to content/, the folder whose resources/ and levels/ the engine reads
    // at start. The returned path is what the tests pass to LoadFile, and the error cases look for
    // the same string in the message.
    std::string WriteContent(const std::string& rel, const std::string& text) {
        return Temp().Write("content/" + rel, text);
    }
};

TEST_F(Content, SceneBuildsObjectsFieldsAndReferencesBeforeCallbacks) {
    // The root refers to "Root/Child", which stands later in the file, so references cannot be
    // resolved while objects are still being read in order.
    std::string file = WriteContent("scenes/a.json", R"({"scene": "A", "objects": [
      {"name": "Root", "layer": "UI", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
       "components": [{"type": "Thing", "count": 7, "speed": 2, "flag": true, "label": "hi",
                       "offset": [1, 0, 0], "mood": "Angry", "list": [1, 2, 3],
                       "reward": {"coins": 5, "tint": "#FF0000"}, "other": "Root/Child", "buddy": "Root/Child"}],
       "children": [{"name": "Child", "components": [{"type": "Thing", "count": 11}]}]}
    ]})");
    LoadResult r = SceneLoader::LoadFile(GetWorld(), file);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    Entity* root = GetWorld().FindEntity("Root");
    ASSERT_NE(root, nullptr);
    Thing* t = root->GetComponent<Thing>();
    EXPECT_EQ(t->count, 7);
    // The JSON holds the integer 2: a float field accepts whole numbers, whereas an integer field
    // refuses 1.5, as the BadNested case shows.
    EXPECT_EQ(t->speed, 2.0f);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->label, "hi");
    EXPECT_EQ(t->mood, Mood::Angry);
    EXPECT_EQ(t->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t->reward.coins, 5);
    EXPECT_EQ(t->reward.tint, Color::Red());
    // The file gives the layer by name, "UI", and the entity holds its number.
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_TRUE(Vector3::Approximately(root->GetTransform().Position(), {1, 2, 3}));
    Entity* child = GetWorld().FindEntity("Child");
    EXPECT_TRUE(t->buddy == child);
    // 11 is the child's loaded count. A result of 3 would mean the child's fields came too late,
    // and -1 that the reference did.
    EXPECT_EQ(t->otherCountAtCreate, 11) << "references and fields are set before OnCreate";
    EXPECT_EQ(GetWorld().ActiveSceneName(), "A");
}

struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    // The text put after "objects": in the scene file, normally a whole JSON array.
    const char* objects;
    // The path from the root of the document to the offending value, with indexes counted from 0.
    // NotJson has no such path and expects the file name here.
    const char* expectedPath;
    const char* expectedText;
};

// Joins the fixture and its registered types with GetParam(), so each ErrorCase runs as a test
// with its own set-up.
class ContentErrors : public Content, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrors, NameFileAndJsonPathAndLeaveNothingBuilt) {
    const ErrorCase& c = GetParam();
    Entity::Create("Existing");
    std::string file =
        WriteContent("scenes/bad.json", std::string(R"({"scene": "Bad", "objects": )") + c.objects + "}");
    // Taken after "Existing" is made, so the later comparison fails if the load removes it as well
    // as if the load leaves something behind.
    size_t before = GetWorld().EntityCount();
    LoadResult r = SceneLoader::LoadFile(GetWorld(), file);
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find(file), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find(c.expectedPath), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find(c.expectedText), std::string::npos) << r.Error();
    // Ending the frame first makes the count hold for whatever the world puts off until then.
    GetWorld().EndFrame();
    EXPECT_EQ(GetWorld().EntityCount(), before) << "nothing is half-loaded, and the old scene stays";
    EXPECT_NE(GetWorld().FindEntity("Existing"), nullptr);
}

// The out-of-range numbers are picked at the edges of the types. 4294967304 is 2^32 + 8, which cut
// to 32 bits would pass as layer 8; 18446744073709551615 is 2^64 - 1, which would wrap to -1;
// 2147483648 is one more than a 32-bit int holds; 1e39 lies above the largest float, about 3.4e38.
// In Dangling, "A/C" fails because A has only the child B. The lambda at the end turns each case's
// name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        ErrorCase{"UnknownType", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                  "/objects/0/components/0/type", "unknown component type \"Nope\""},
        ErrorCase{"UnknownField", R"([{"name": "A", "components": [{"type": "Thing", "cont": 1}]}])",
                  "/objects/0/components/0/cont", "unknown field"},
        ErrorCase{"WrongKind", R"([{"name": "A", "components": [{"type": "Thing", "count": "seven"}]}])",
                  "/objects/0/components/0/count", "expected an integer"},
        ErrorCase{"WrongVector", R"([{"name": "A", "components": [{"type": "Thing", "offset": [1, 2]}]}])",
                  "/objects/0/components/0/offset", "3-vector"},
        ErrorCase{"BadEnum", R"([{"name": "A", "components": [{"type": "Thing", "mood": "Sad"}]}])",
                  "/objects/0/components/0/mood", "unknown Mood value"},
        ErrorCase{
            "Dangling",
            R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Thing", "buddy": "A/C"}]}]}])",
            "/objects/0/children/0/components/0/buddy", "dangling reference"},
        ErrorCase{"BadNested",
                  R"([{"name": "A", "components": [{"type": "Thing", "reward": {"coins": 1.5}}]}])",
                  "/objects/0/components/0/reward/coins", "expected an integer"},
        ErrorCase{"UnknownLayer", R"([{"name": "A", "layer": "Nowhere"}])", "/objects/0/layer",
                  "unknown layer"},
        ErrorCase{"NotJson", R"([{"name": )", "bad.json", "not valid JSON"},
        // Numbers a field cannot hold are refused, never wrapped or made infinite.
        ErrorCase{"HugeLayer", R"([{"name": "A", "layer": 4294967304}])", "/objects/0/layer", "out of range"},
        ErrorCase{"NegativeLayer", R"([{"name": "A", "layer": -1}])", "/objects/0/layer", "out of range"},
        ErrorCase{"IntegerPastInt64",
                  R"([{"name": "A", "components": [{"type": "Thing", "count": 18446744073709551615}]}])",
                  "/objects/0/components/0/count", "out of range"},
        ErrorCase{"IntegerPastInt32", R"([{"name": "A", "components": [{"type": "Thing", "count": 2147483648}]}])",
                  "/objects/0/components/0/count", "out of range"},
        ErrorCase{"FloatPastFloat", R"([{"name": "A", "components": [{"type": "Thing", "speed": 1e39}]}])",
                  "/objects/0/components/0/speed", "out of range"},
        ErrorCase{"VectorPastFloat",
                  R"([{"name": "A", "components": [{"type": "Thing", "offset": [0, -1e39, 0]}]}])",
                  "/objects/0/components/0/offset/1", "out of range"},
        // Two objects at one path: a reference to it cannot know which one is meant.
        ErrorCase{"AmbiguousReference",
                  R"([{"name": "A", "components": [{"type": "Thing", "buddy": "B"}]}, {"name": "B"}, {"name": "B"}])",
                  "/objects/0/components/0/buddy", "ambiguous reference \"B\""},
        ErrorCase{"AmbiguousSetterReference",
                  R"([{"name": "A", "components": [{"type": "Thing", "target": "A/B"}],
                      "children": [{"name": "B"}, {"name": "B"}]}])",
                  "/objects/0/components/0/target", "ambiguous reference"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Content, PersistentEntitiesSurviveASceneLoad) {
    std::string a = WriteContent("scenes/a.json", R"({"scene": "A", "objects": [{"name": "Old"}]})");
    std::string b = WriteContent("scenes/b.json", R"({"scene": "B", "objects": [{"name": "New"}]})");
    ASSERT_TRUE(SceneLoader::LoadFile(GetWorld(), a).IsOk());
    Entity* keeper = Entity::Create("Keeper");
    // Only the parent is marked persistent, so this child can survive the load only by belonging
    // to it.
    Entity* keeperChild = Entity::Create("KeeperChild", {.parent = &keeper->GetTransform()});
    keeper->MarkPersistent();
    // A Ref tests false once its entity is gone, so it can be checked after the load, when a raw
    // pointer to "Old" could no longer be used.
    Ref<Entity> old(GetWorld().FindEntity("Old")), kept(keeperChild);
    std::vector<std::string> loaded;
    // Added after scene A was loaded, which is why only "B" is expected in the list.
    GetWorld().AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(SceneLoader::LoadFile(GetWorld(), b).IsOk());
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_NE(GetWorld().FindEntity("New"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B"}));
    auto persistent = GetWorld().PersistentRoots();
    // KeeperChild survives too but is not a root, so it is not listed.
    ASSERT_EQ(persistent.size(), 1u);
    EXPECT_EQ(persistent[0], keeper);
}

TEST_F(Content, TemplateCopiesTakeTheNameAndPoseAndResolveInnerReferences) {
    // The object's own name, "ignored", gives way to the template's name, and inner references are
    // written from that name: "Coin/Shine".
    WriteContent("resources/Coin.json", R"({"template": "Coin", "object": {"name": "ignored",
        "components": [{"type": "Thing", "count": 2, "other": "Coin/Shine"}],
        "children": [{"name": "Shine", "components": [{"type": "Thing", "count": 9}]}]}})");
    WriteContent("resources/Settings.json",
                 R"({"asset": "Settings", "fields": {"gravity": 3, "prefab": "Coin"}})");
    LoadResult started = GetEngine().Start();
    ASSERT_TRUE(started.IsOk()) << started.Error();
    auto settings = GetEngine().Resources().LoadAll<Settings>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->gravity, 3.0f);
    ASSERT_TRUE(settings[0]->prefab);
    Entity* parent = Entity::Create("Parent");
    Entity* copy =
        settings[0]->prefab->Instantiate({1, 0, 0}, Quaternion::Euler(0, 90, 0), &parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Coin");
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_TRUE(Vector3::Approximately(copy->GetTransform().Position(), {1, 0, 0}));
    Thing* t = copy->GetComponent<Thing>();
    // 9 is the count on Shine, so the inner reference was resolved and filled in before the copy's
    // OnCreate; the root's own count is 2.
    EXPECT_EQ(t->otherCountAtCreate, 9);
    EXPECT_EQ(t->created, 1);
    Entity* second = settings[0]->prefab->Instantiate();
    EXPECT_NE(second->GetComponent<Thing>()->other.Get(), t->other.Get()) << "each copy refers within itself";
    // Counts templates, not components or copies: Thing sits on both Coin and Shine and two copies
    // are alive, yet the answer is 1.
    EXPECT_EQ(GetEngine().Resources().TemplatesWith<Thing>().size(), 1u);
}

TEST_F(Content, BadResourceFileFailsTheWholeLoad) {
    // Valid by itself; it is here to show that its asset is dropped as well when B.json fails.
    WriteContent("resources/A.json", R"({"asset": "Settings", "fields": {"gravity": 1}})");
    WriteContent("resources/B.json", R"({"asset": "Settings", "fields": {"gravity": true}})");
    LoadResult r = GetEngine().Start();
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find("B.json: at /fields/gravity: expected a number"), std::string::npos) << r.Error();
    EXPECT_TRUE(GetEngine().Resources().LoadAll<Settings>().empty());
}

TEST_F(Content, ReferencesSetThroughSettersArriveBeforeOnCreate) {
    // The two children named "Same" are allowed because nothing refers to them; a shared path is
    // an error only when a reference uses it.
    std::string file = WriteContent("scenes/a.json", R"({"scene": "A", "objects": [
      {"name": "Root", "components": [{"type": "Thing", "target": "Root/Child", "friends": ["Root/Child", null]}],
       "children": [{"name": "Child", "components": [{"type": "Thing"}]}, {"name": "Same"}, {"name": "Same"}]}]})");
    LoadResult r = SceneLoader::LoadFile(GetWorld(), file);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    Thing* t = GetWorld().FindEntity("Root")->GetComponent<Thing>();
    Entity* child = GetWorld().FindEntity("Child");
    EXPECT_TRUE(t->target == child);
    ASSERT_EQ(t->friends.size(), 2u);
    EXPECT_TRUE(t->friends[0] == child->GetComponent<Thing>());
    EXPECT_TRUE(t->friends[1] == nullptr);
    // One call for target and one for friends. Setting a placeholder first and the resolved value
    // afterwards would give 4.
    EXPECT_EQ(t->setterCalls, 2) << "each setter runs once, with the resolved value";
    EXPECT_TRUE(t->targetSetAtCreate);

    // The same rule for assets: `backup` also goes through a setter and must receive the template
    // itself. An empty object is enough for a valid template.
    WriteContent("resources/Coin.json", R"({"template": "Coin", "object": {}})");
    WriteContent("resources/Settings.json", R"({"asset": "Settings", "fields": {"backup": "Coin"}})");
    ASSERT_TRUE(GetEngine().Start().IsOk());
    auto settings = GetEngine().Resources().LoadAll<Settings>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_TRUE(settings[0]->backup == GetEngine().Resources().FindTemplate("Coin"));
}

TEST_F(Content, TemplatesThatCopyThemselvesFailNamingTheCycle) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* cycle;
    };
    // In the first case A has a child copied from A. In the second A has a child copied from B,
    // and B's own root object is copied from A, so the cycle runs through both a child and a root.
    const Case cases[] = {
        {"direct", {{"A.json", R"({"template": "A", "object": {"children": [{"template": "A"}]}})"}},
         R"(template cycle: "A" -> "A")"},
        {"through another",
         {{"A.json", R"({"template": "A", "object": {"children": [{"template": "B"}]}})"},
          {"B.json", R"({"template": "B", "object": {"template": "A"}})"}},
         R"("A" -> "B" -> "A")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts an engine of its own, so a failed Start cannot affect the next one.
        MakeEngine();
        for (const auto& [file, text] : c.files) WriteContent(std::string("resources/") + file, text);
        LoadResult r = GetEngine().Start();
        ASSERT_FALSE(r.IsOk());
        EXPECT_NE(r.Error().find(c.cycle), std::string::npos) << r.Error();
        EXPECT_EQ(GetEngine().Resources().FindTemplate("A"), nullptr) << "a failed load adds nothing";
        // Clears the files so that the next case loads only its own.
        for (const auto& [file, text] : c.files) std::filesystem::remove(Temp().Path() + "/content/resources/" + file);
    }
}

// Objects nested `levels` deep, each the only child of the one above.
std::string Nested(int levels) {
    // Writes all the openings and then as many closings, so the innermost object gets an empty
    // list: two levels give {"name": "n", "children": [{"name": "n", "children": []}]}. Loops
    // instead of recursion let it build 30000 levels without using up the stack.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return R"({"scene": "Deep", "objects": [)" + s + "]}";
}

TEST_F(Content, NestingIsLimitedWithAClearError) {
    // Exactly the limit must still load, and one level more must fail, which pins the boundary
    // from both sides.
    std::string ok = WriteContent("scenes/ok.json", Nested(ObjectBuilder::kMaxDepth));
    LoadResult r = SceneLoader::LoadFile(GetWorld(), ok);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    // Each level makes one entity, so the count equals the depth.
    EXPECT_EQ(GetWorld().EntityCount(), static_cast<size_t>(ObjectBuilder::kMaxDepth));

    std::string deeper = WriteContent("scenes/deeper.json", Nested(ObjectBuilder::kMaxDepth + 1));
    r = SceneLoader::LoadFile(GetWorld(), deeper);
    ASSERT_FALSE(r.IsOk());
    // Prints only the start of the message, since an error that carries the path to a deeply
    // nested object can be very long.
    EXPECT_NE(r.Error().find("objects nest deeper than 1000 levels"), std::string::npos) << r.Error().substr(0, 300);

    // Far deeper text is refused before it is parsed (documents are copied recursively).
    std::string absurd = WriteContent("scenes/absurd.json", Nested(30000));
    r = SceneLoader::LoadFile(GetWorld(), absurd);
    ASSERT_FALSE(r.IsOk());
    // The wording tells the two checks apart: "nested deeper than" comes from the check on the
    // text, "nest deeper than" from the limit on objects.
    EXPECT_NE(r.Error().find("nested deeper than"), std::string::npos) << r.Error().substr(0, 300);
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseContent(R"({"name": ")" + std::string(5000, '[') + R"("})", "t.json").IsOk());
}

TEST_F(Content, FirstSceneSearchingInOnCreateSeesOnlyLiveObjects) {
    // Checking the templates at start-up builds and drops them, leaving empty slots behind.
    WriteContent("resources/Coin.json", R"({"template": "Coin", "object": {"components": [{"type": "Thing"}]}})");
    WriteContent("scenes/First.json", R"({"scene": "First", "objects": [
        {"name": "Screen", "components": [{"type": "Searcher"}]}, {"name": "T", "components": [{"type": "Thing"}]}]})");
    LoadResult r = GetEngine().Start("scenes/First.json");
    ASSERT_TRUE(r.IsOk()) << r.Error();
    // The one found is T. Screen precedes T in the file, so all objects exist before the first
    // OnCreate, and the Thing in the Coin template is not counted.
    EXPECT_EQ(GetWorld().FindEntity("Screen")->GetComponent<Searcher>()->found, 1);
}

TEST_F(Content, AnExceptionWhileTheFirstSceneComesAliveFailsStart) {
    WriteContent("scenes/First.json", R"({"scene": "First", "objects": [
        {"name": "Bad", "components": [{"type": "Misconfigured"}]}, {"name": "T", "components": [{"type": "Thing"}]}]})");
    CapturingLogSink log;
    LoadResult r = GetEngine().Start("scenes/First.json");
    ASSERT_FALSE(r.IsOk());
    // The message names the component type and the entity before the exception's own text, so a
    // bad setting can be traced to its object.
    EXPECT_NE(r.Error().find("OnCreate of Misconfigured on \"Bad\" threw: Misconfigured needs a target"),
              std::string::npos)
        << r.Error();
    // T comes after Bad in the file, so its OnCreate ran although the one before it threw.
    EXPECT_EQ(GetWorld().FindEntity("T")->GetComponent<Thing>()->created, 1) << "the others still came alive";

    // A start-up hook that throws fails Start with its message too.
    MakeEngine();
    // The return type has to be written out: the body only throws, so it would otherwise be
    // deduced as void.
    GetEngine().AddStartupHook([]() -> LoadResult { throw std::runtime_error("settings asset missing"); });
    r = GetEngine().Start();
    EXPECT_EQ(r.Error(), "settings asset missing");
}

// Settings assets list level templates: resources and levels load as one unit, so a resource
// may name a level (and a level a resource) whichever folder is read first.
TEST_F(Content, ResourcesMayReferToLevelTemplates) {
    WriteContent("resources/Game.json", R"({"asset": "Settings", "fields": {"prefab": "Level1"}})");
    WriteContent("levels/Level1.json", R"({"template": "Level1", "object": {"name": "Level1"}})");
    LoadResult r = GetEngine().Start();
    ASSERT_TRUE(r.IsOk()) << r.Error();
    std::vector<Settings*> settings = GetEngine().Resources().LoadAll<Settings>();
    ASSERT_EQ(settings.size(), 1u);
    // Compares pointers: the asset must refer to the stored level template itself, not to a copy
    // with the same name.
    EXPECT_EQ(settings[0]->prefab.Get(), GetEngine().Resources().FindTemplate("Level1"));
}

}  // namespace
}  // namespace lh
