/*
 * Tests the pools that hand out and take back scene elements, with one pool per element type
 * filled from the templates that carry it. The fixture registers three component types, writes
 * templates for two of them and leaves StartFramework to each test, since the pools are built at
 * start-up. Retrieval reuses a free element or copies a random template, and a return deactivates
 * the element under the pool's persistent holder. Coin writes its pool hooks to a shared journal,
 * from which the tests read their order. Further cases cover bulk returns, refused returns, scene
 * loads and destruction.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/PoolsManager.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

// Shared by every Coin in the program, so SetUp clears it, and tests clear it again before the
// part they want to look at.
std::vector<std::string> g_journal;

// Writes each pool hook it receives, and whether its object was active then, to the journal.
class Coin : public PoolableElement {
public:
    // The Coin template keeps this default and CoinGold overrides it with 5, so the value tells
    // which variant a copy came from.
    int value = 1;

protected:
    // Adds "+" for an active object and "-" for an inactive one, so a single string comparison
    // checks both the order of the hooks and the state they ran in.
    void Note(const char* hook) {
        g_journal.push_back(std::string(hook) + (GetEntity().ActiveSelf() ? "+" : "-"));
    }
    void Subscribe() override { Note("Subscribe"); }
    void Unsubscribe() override { Note("Unsubscribe"); }
    void OnRetrieved() override { Note("OnRetrieved"); }
    void OnReturned() override { Note("OnReturned"); }
};

// Returned one by one by its owner, never with all elements.
class HandColliderPart : public PoolableElement {
public:
    bool IsReturnToPoolWithAllElements() const override { return false; }
};

// Not pooled: no template of it is in the store.
class Orphan : public PoolableElement {};

class PoolsManagerTest : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        g_journal.clear();
        GetEngine().AddTypeRegistration([](TypeRegistry& r) {
            // Ties the JSON key "value" to the member, which is how CoinGold's 5 reaches its
            // copies.
            r.Component<Coin>("Coin").Field("value", &Coin::value);
            r.Component<HandColliderPart>("HandColliderPart");
            r.Component<Orphan>("Orphan");
        });
        // The inner name is a decoy: copies are expected to be called after the template, so
        // "ignored" must not turn up in any test.
        WriteResource("Coin", R"({"template": "Coin", "object": {"name": "ignored",
            "transform": {"position": [0, 1, 0]}, "components": [{"type": "Coin"}]}})");
        WriteResource("CoinGold", R"({"template": "CoinGold", "object": {"name": "ignored",
            "components": [{"type": "Coin", "value": 5}]}})");
        WriteResource("HandColliderPart", R"({"template": "HandColliderPart", "object": {"name": "part",
            "components": [{"type": "HandColliderPart"}]}})");
    }

    Pool& CoinPool() { return *PoolsManager::FindPool(typeid(Coin)); }
    // An element counts as free when it is both inactive and back under the holder. Checking one
    // alone would miss an element that was switched off but left in a scene.
    bool IsFreeUnderHolder(const PoolableElement& e, const Pool& pool) {
        return !e.GetEntity().ActiveSelf() && e.GetEntity().Parent() == pool.Holder();
    }
};

TEST_F(PoolsManagerTest, BuildsOnePoolPerTypeWithAPersistentHolderAndNoElementsYet) {
    StartFramework();
    // Three types are registered but the count is 2: Orphan has no template and so gets no pool,
    // and the two Coin templates share one.
    ASSERT_EQ(PoolsManager::PoolCount(), 2u);
    Pool& coins = CoinPool();
    EXPECT_EQ(coins.PrefabCount(), 2u) << "both Coin templates are variants of one pool";
    EXPECT_EQ(coins.TypeName(), "Coin");
    EXPECT_TRUE(coins.IsReturnToPoolWithAllElements());
    Entity* holder = GetWorld().FindEntity("pool.Coin");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(coins.Holder(), holder);
    EXPECT_TRUE(holder->IsPersistent());
    EXPECT_EQ(holder->ChildCount(), 0u) << "no element is made before the first retrieval";
    EXPECT_FALSE(PoolsManager::FindPool(typeid(HandColliderPart))->IsReturnToPoolWithAllElements());
    EXPECT_NE(GetWorld().FindEntity("pool.HandColliderPart"), nullptr);
}

TEST_F(PoolsManagerTest, NewCopiesComeFromRandomVariantsAndCarryTheTemplateName) {
    StartFramework();
    std::set<std::string> names;
    std::set<int> values;
    // The coins are kept out, so each retrieval has to make a new copy and pick a variant. If both
    // are equally likely, missing one in 20 picks has a chance of 2 / 2^20, about one in 500,000.
    for (int i = 0; i < 20; ++i) {
        Coin* coin = PoolsManager::RetrieveElement<Coin>();
        ASSERT_NE(coin, nullptr);
        names.insert(coin->Name());
        values.insert(coin->value);
        EXPECT_TRUE(coin->GetEntity().IsPersistent());
        EXPECT_EQ(coin->GetEntity().Parent(), CoinPool().Holder());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Coin", "CoinGold"}));
    EXPECT_EQ(values, (std::set<int>{1, 5}));
    EXPECT_EQ(CoinPool().ActiveCount(), 20u);
    EXPECT_EQ(CoinPool().Holder()->ChildCount(), 20u);
}

TEST_F(PoolsManagerTest, HooksRunInOrderAndSeeTheElementInactiveOnlyInPreCreate) {
    StartFramework();
    // The callback runs before the element is activated and before its hooks, so a caller can
    // place or reparent it while it is still inactive.
    Coin* coin = PoolsManager::RetrieveElement<Coin>([](Coin& c) {
        g_journal.push_back(std::string("preCreate") + (c.GetEntity().ActiveSelf() ? "+" : "-"));
    });
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"preCreate-", "Subscribe+", "OnRetrieved+"}));
    EXPECT_TRUE(coin->GetEntity().ActiveInHierarchy());

    g_journal.clear();
    PoolsManager::ReturnElement(*coin);
    // Both return hooks still see an active object; deactivation and the move to the holder come
    // after them.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Unsubscribe+", "OnReturned+"}));
    EXPECT_TRUE(IsFreeUnderHolder(*coin, CoinPool()));
    EXPECT_EQ(CoinPool().ActiveCount(), 0u);
    EXPECT_EQ(CoinPool().InactiveCount(), 1u);
}

TEST_F(PoolsManagerTest, AReturnedElementIsHandedOutAgainWhereItWasLeft) {
    StartFramework();
    Coin* coin = PoolsManager::RetrieveElement<Coin>();
    // Differs from the template's (0, 1, 0), so the check below shows that the pool does not reset
    // the position. Callers have to place a reused element themselves.
    coin->GetTransform().SetPosition({3, 4, 5});
    PoolsManager::ReturnElement(*coin);
    Coin* again = PoolsManager::RetrieveElement<Coin>();
    EXPECT_EQ(again, coin) << "the only free element";
    EXPECT_TRUE(Vector3::Approximately(again->GetTransform().Position(), {3, 4, 5}));
    EXPECT_EQ(CoinPool().Holder()->ChildCount(), 1u);
}

TEST_F(PoolsManagerTest, PrewarmMakesFreeCopiesUpFrontCountingThoseOut) {
    StartFramework();
    Coin* out = PoolsManager::RetrieveElement<Coin>();
    // The argument is a target for the whole pool, not a number to add: one is out, so 4 - 1 = 3
    // copies are made. The next call asks for 2 while 4 exist and makes none.
    EXPECT_EQ(PoolsManager::Prewarm<Coin>(4), 3u) << "the one out counts";
    EXPECT_EQ(CoinPool().InactiveCount(), 3u);
    EXPECT_EQ(PoolsManager::Prewarm<Coin>(2), 0u) << "already warm";
    for (const Transform* child : CoinPool().Holder()->GetTransform().Children())
        if (&child->GetEntity() != &out->GetEntity()) {
            EXPECT_TRUE(IsFreeUnderHolder(*child->GetEntity().GetComponent<Coin>(), CoinPool()));
        }
    // Cleared after the prewarm, so the 6 entries expected below come from the three retrievals
    // alone, at two hooks each: Subscribe and OnRetrieved.
    g_journal.clear();
    std::set<Coin*> handedOut{out};
    for (int i = 0; i < 3; ++i) handedOut.insert(PoolsManager::RetrieveElement<Coin>());
    EXPECT_EQ(handedOut.size(), 4u);
    EXPECT_EQ(CoinPool().Holder()->ChildCount(), 4u) << "no copy made during play";
    EXPECT_EQ(g_journal.size(), 6u) << "warm copies get the hooks of any free element";
    EXPECT_THROW(PoolsManager::Prewarm<Orphan>(1), ConfigurationError);
}

TEST_F(PoolsManagerTest, FreeElementsAreHandedOutAtRandom) {
    StartFramework();
    // Both are out at the same time, so they must be two different elements; returning them leaves
    // exactly two free to draw from.
    Coin* a = PoolsManager::RetrieveElement<Coin>();
    Coin* b = PoolsManager::RetrieveElement<Coin>();
    PoolsManager::ReturnElement(*a);
    PoolsManager::ReturnElement(*b);
    std::set<Coin*> seen;
    // Each coin goes back before the next draw, so every round chooses between the same two. With
    // even odds, 30 draws miss one of them with a chance of 2 / 2^30.
    for (int i = 0; i < 30; ++i) {
        Coin* c = PoolsManager::RetrieveElement<Coin>();
        seen.insert(c);
        PoolsManager::ReturnElement(*c);
    }
    EXPECT_EQ(seen, (std::set<Coin*>{a, b})) << "not always the last one returned";
    EXPECT_EQ(CoinPool().Holder()->ChildCount(), 2u) << "no copy made while one was free";
}

TEST_F(PoolsManagerTest, ReturnAllTakesBackOnlyPoolsThatTakePart) {
    StartFramework();
    std::vector<Coin*> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(PoolsManager::RetrieveElement<Coin>());
    auto* part = PoolsManager::RetrieveElement<HandColliderPart>();
    auto* otherPart = PoolsManager::RetrieveElement<HandColliderPart>();

    PoolsManager::ReturnAllElements();
    for (Coin* c : coins) EXPECT_TRUE(IsFreeUnderHolder(*c, CoinPool()));
    EXPECT_TRUE(part->GetEntity().ActiveSelf());
    EXPECT_TRUE(otherPart->GetEntity().ActiveSelf());

    // Returning by type respects the element's opt-out just as returning everything does, so this
    // call changes nothing for the parts.
    PoolsManager::ReturnElements(typeid(HandColliderPart));
    EXPECT_TRUE(part->GetEntity().ActiveSelf()) << "returning a type goes through the same rule";
    EXPECT_EQ(PoolsManager::GetActiveElements<HandColliderPart>(),
              (std::vector<HandColliderPart*>{part, otherPart}));

    PoolsManager::ReturnElement(*part);  // one by one still works
    EXPECT_FALSE(part->GetEntity().ActiveSelf());
    EXPECT_EQ(PoolsManager::GetActiveElements<HandColliderPart>(),
              (std::vector<HandColliderPart*>{otherPart}));
}

TEST_F(PoolsManagerTest, ReturnAllKeepsRetrievalOrderForTheNextRound) {
    StartFramework();
    std::vector<Coin*> coins;
    for (int i = 0; i < 4; ++i) coins.push_back(PoolsManager::RetrieveElement<Coin>());
    EXPECT_EQ(PoolsManager::GetActiveElements<Coin>(), coins);
    // Takes one from the middle: the remaining elements keep their retrieval order, 0, 2, 3, and
    // the last one is not moved into the gap.
    PoolsManager::ReturnElement(*coins[1]);
    EXPECT_EQ(PoolsManager::GetActiveElements<Coin>(), (std::vector<Coin*>{coins[0], coins[2], coins[3]}));
    PoolsManager::ReturnAllElements();
    EXPECT_TRUE(PoolsManager::GetActiveElements<Coin>().empty());
    EXPECT_EQ(CoinPool().InactiveCount(), 4u);
}

TEST_F(PoolsManagerTest, ReturningWhatIsNotOutIsRefusedAndCorruptsNothing) {
    StartFramework();
    CapturingLogSink log;
    Coin* coin = PoolsManager::RetrieveElement<Coin>();
    PoolsManager::ReturnElement(*coin);
    // The second return is logged and dropped. Had it been recorded, the free count would be 2 and
    // one coin could be handed to two users.
    PoolsManager::ReturnElement(*coin);
    EXPECT_EQ(log.Count(LogLevel::Error, "not out of this pool"), 1);
    EXPECT_EQ(CoinPool().InactiveCount(), 1u);
    Coin* first = PoolsManager::RetrieveElement<Coin>();
    // One coin is free, so the first retrieval takes it and the second has to make a copy.
    Coin* second = PoolsManager::RetrieveElement<Coin>();
    EXPECT_NE(first, second) << "one element is never handed out twice";

    // Built by hand, outside any pool. Returning it is logged and leaves it active, whereas the
    // by-type calls for Orphan in the next test throw.
    Orphan* stray = Entity::Create("Stray")->AddComponent<Orphan>();
    PoolsManager::ReturnElement(*stray);
    EXPECT_EQ(log.Count(LogLevel::Error, "no pool for Orphan"), 1);
    EXPECT_TRUE(stray->GetEntity().ActiveSelf());
}

TEST_F(PoolsManagerTest, RetrievingATypeWithoutTemplatesIsAConfigurationError) {
    StartFramework();
    // Caught by hand and not with EXPECT_THROW, because the message is checked too: it has to name
    // the type that lacks a template.
    try {
        PoolsManager::RetrieveElement<Orphan>();
        FAIL() << "no pool for Orphan";
    } catch (const ConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("Orphan"), std::string::npos) << e.what();
    }
    EXPECT_THROW(PoolsManager::GetActiveElements(typeid(Orphan)), ConfigurationError);
    EXPECT_THROW(PoolsManager::ReturnElements(typeid(Orphan)), ConfigurationError);
}

TEST_F(PoolsManagerTest, ElementsLiveAcrossSceneLoadsUnlessMovedIntoTheScene) {
    StartFramework(WriteScene("First", R"([{"name": "Canvas"}])"));
    Coin* kept = PoolsManager::RetrieveElement<Coin>();
    Transform* canvas = &GetWorld().FindEntity("Canvas")->GetTransform();
    // Reparenting in the callback takes the coin out of the persistent holder and into the scene,
    // so it now shares the fate of that scene's objects.
    Coin* moved =
        PoolsManager::RetrieveElement<Coin>([canvas](Coin& c) { c.GetTransform().SetParent(canvas); });
    // The raw pointer moved dangles once its scene is gone. A Ref becomes empty instead, so
    // survival can be tested without touching a destroyed object.
    Ref<Coin> keptRef(kept), movedRef(moved);

    ASSERT_TRUE(GetEngine().LoadScene(WriteScene("Second", "[]")).ok());
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(movedRef.IsEmpty()) << "went with the scene it was moved into";
    // The destroyed coin no longer counts as active, although nobody returned it.
    EXPECT_EQ(CoinPool().ActiveCount(), 1u);

    PoolsManager::ReturnAllElements();  // the destroyed one is skipped
    EXPECT_EQ(CoinPool().InactiveCount(), 1u);
    // One coin is free, so this retrieval must give the kept one. The next needs a fresh copy,
    // which shows that the destroyed coin is not handed out again.
    Coin* a = PoolsManager::RetrieveElement<Coin>();
    Coin* b = PoolsManager::RetrieveElement<Coin>();
    EXPECT_EQ(a, keptRef.Get());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
}

TEST_F(PoolsManagerTest, DestroyElementsKeepsTemplatesAndHolder) {
    StartFramework();
    Coin* out = PoolsManager::RetrieveElement<Coin>();
    // Leaves one coin out and one free, so DestroyElements has to deal with both kinds.
    PoolsManager::ReturnElement(*PoolsManager::RetrieveElement<Coin>());
    Ref<Coin> outRef(out);
    CoinPool().DestroyElements();
    // Gives destruction that is put off until the frame runs the chance to finish before the
    // checks.
    StepFrames(1);
    EXPECT_TRUE(outRef.IsEmpty());
    EXPECT_EQ(CoinPool().Holder()->ChildCount(), 0u);
    EXPECT_EQ(CoinPool().ActiveCount() + CoinPool().InactiveCount(), 0u);
    EXPECT_NE(PoolsManager::RetrieveElement<Coin>(), nullptr) << "copies can still be made";
}

}  // namespace
}  // namespace lh
