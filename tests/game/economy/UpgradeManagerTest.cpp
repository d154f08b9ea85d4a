/*
 * Buys upgrades for hand length, time and crusher against small made-up tables, and checks coins,
 * stored levels, events and visible effects. A test normally fills the key-value store first, then
 * calls MakeManagers, because the managers check their stored levels when they are made. Purchases
 * go through TryUpgrade, and plain static handlers record which events were raised. Two tests
 * replace the engine after changing a resource file, and the last one loads the shipped content to
 * check the real tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Entity.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "game/GameContent.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CrusherBoxColliderSizeChanger.h"
#include "game/economy/CrusherModelChanger.h"
#include "game/economy/CrusherUpgradeManager.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/economy/TimeUpgradeManager.h"
#include "game/economy/UpgradeParticle.h"
#include "game/economy/UpgradeSettings.h"
#include "game/hand/HandEnd.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Small tables whose entries are all different, so that an off-by-one reads a wrong number.
constexpr const char* kSettings = R"({"asset": "UpgradeSettings", "fields": {
    "lengthSettings":  {"price": [999, 10, 20], "length": [2.0, 3.0, 5.0]},
    "timeSettings":    {"price": [999, 15], "time": [30.0, 40.0]},
    "crusherSettings": {"price": [999, 5, 7], "upgradeIndex": [0, 2, 1]}}})";

// What the events of a purchase saw, read through plain handlers.
struct Seen {
    // Static, because the handlers are plain functions without an object to keep state in. The
    // values therefore outlive a test, and SetUp has to call Reset.
    static inline int coinsChanged = 0;
    static inline int levelDuringCoinsChanged = 0;
    static inline int lengthUpgraded = 0;
    static inline int timeUpgraded = 0;
    static inline int crusherUpgraded = 0;
    static void Reset() {
        coinsChanged = levelDuringCoinsChanged = lengthUpgraded = timeUpgraded = crusherUpgraded = 0;
    }
    static void OnCoins() {
        ++coinsChanged;
        // Reads the level while the coin event is still being raised, which shows whether the
        // purchase has stored the new level yet. The hand length manager must exist by then, so no
        // test may change coins before MakeManagers.
        levelDuringCoinsChanged = HandLengthUpgradeManager::GetInstance()->GetLevel();
    }
    static void OnLength() { ++lengthUpgraded; }
    static void OnTime() { ++timeUpgraded; }
    static void OnCrusher() { ++crusherUpgraded; }
};

class UpgradeManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallGame(GetEngine());
        Temp().Write("content/resources/LogSettings.json",
                     R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": []}})");
        Temp().Write("content/resources/UpgradeParticle.json",
                     R"({"template": "UpgradeParticle", "object": {"name": "UpgradeParticle", "components": [
            {"type": "ParticleSystem", "main": {"duration": 1.0, "loop": false, "playOnAwake": false}},
            {"type": "UpgradeParticle"}]}})");
        Temp().Write("content/resources/Upgrades.json", kSettings);
        Temp().Write("content/resources/Box.json",
                     R"({"asset": "Mesh", "name": "BoxModel", "fields": {"primitive": "Cube"}})");
        Temp().Write("content/resources/Ball.json",
                     R"({"asset": "Mesh", "name": "BallModel", "fields": {"primitive": "Sphere"}})");
        Temp().Write("content/resources/Pipe.json",
                     R"({"asset": "Mesh", "name": "PipeModel", "fields": {"primitive": "Cylinder"}})");
        // No scene is named, so the test world holds no managers until MakeManagers adds them. The
        // resource files above have to be written before this call.
        LoadResult r = GetEngine().Start();
        ASSERT_TRUE(r.IsOk()) << r.Error();
        Seen::Reset();
        Events::CoinsCountChanged += EventHandler<>(&Seen::OnCoins);
        Events::CharacterHandLengthUpgraded += EventHandler<>(&Seen::OnLength);
        Events::CharacterTimeUpgraded += EventHandler<>(&Seen::OnTime);
        Events::CrusherUpgraded += EventHandler<>(&Seen::OnCrusher);
    }
    void TearDown() override {
        // The events are static and outlive the fixture. A handler left behind would be subscribed
        // again by the next SetUp and count each raise twice.
        Events::CoinsCountChanged -= EventHandler<>(&Seen::OnCoins);
        Events::CharacterHandLengthUpgraded -= EventHandler<>(&Seen::OnLength);
        Events::CharacterTimeUpgraded -= EventHandler<>(&Seen::OnTime);
        Events::CrusherUpgraded -= EventHandler<>(&Seen::OnCrusher);
        EngineFixture::TearDown();
    }
    // The managers, made after the store holds what a test puts there.
    void MakeManagers() {
        coins_ = Entity::Create("Coins")->AddComponent<CoinsManager>();
        Entity* upgrades = Entity::Create("Upgrades");
        length_ = upgrades->AddComponent<HandLengthUpgradeManager>();
        time_ = upgrades->AddComponent<TimeUpgradeManager>();
        crusher_ = upgrades->AddComponent<CrusherUpgradeManager>();
    }
    static KeyValueStore& Store() { return KeyValueStore::Main(); }

    CoinsManager* coins_ = nullptr;
    HandLengthUpgradeManager* length_ = nullptr;
    TimeUpgradeManager* time_ = nullptr;
    CrusherUpgradeManager* crusher_ = nullptr;
};

TEST_F(UpgradeManagerTest, WithNothingStoredEveryUpgradeIsAtLevelOneAndSellsStepOne) {
    MakeManagers();
    EXPECT_EQ(length_->GetLevel(), 1);
    EXPECT_EQ(length_->GetValue(), 2.0f);
    // Level n takes its value from entry n - 1 and the price of the next step from entry n. At
    // level 1 the length is entry 0 (2.0) and the price is entry 1 (10), so the 999 must never
    // appear.
    EXPECT_EQ(length_->GetPrice(), 10) << "price entry 1, entry 0 is never read";
    // The top level is the number of values, three here for the length.
    EXPECT_EQ(length_->GetMaxLevel(), 3);
    EXPECT_EQ(length_->GetMaxValue(), 5.0f);
    EXPECT_EQ(time_->GetValue(), 30.0f);
    EXPECT_EQ(time_->GetPrice(), 15);
    EXPECT_EQ(crusher_->GetValue(), 0);
    EXPECT_EQ(crusher_->GetPrice(), 5);
    EXPECT_FALSE(length_->IsMaxLevel());
    EXPECT_FALSE(length_->IsUpgradeAvailable()) << "no coins yet";
}

TEST_F(UpgradeManagerTest, AtTheTopLevelThePriceIsMinusOneAndAPurchaseChangesNothing) {
    // Both are the last levels of their tables, which have three lengths and two times. Stored
    // levels count from one, so 3 reads entry 2, which is 5.0.
    Store().SetInt("u.l", 3);
    Store().SetInt("u.t", 2);
    Store().SetInt("coins", 5000);
    MakeManagers();
    EXPECT_TRUE(length_->IsMaxLevel());
    EXPECT_EQ(length_->GetValue(), 5.0f);
    EXPECT_EQ(length_->GetPrice(), -1);
    EXPECT_FALSE(length_->IsUpgradeAvailable()) << "plenty of coins, nothing left to buy";
    EXPECT_FALSE(length_->TryUpgrade());
    EXPECT_FALSE(time_->TryUpgrade());
    EXPECT_EQ(Store().GetInt("coins"), 5000);
    EXPECT_EQ(Store().GetInt("u.l"), 3);
    EXPECT_EQ(Store().GetInt("u.t"), 2);
    EXPECT_EQ(Seen::coinsChanged + Seen::lengthUpgraded + Seen::timeUpgraded, 0);
}

TEST_F(UpgradeManagerTest, TooFewCoinsFailsAndLeavesCoinsAndLevelAlone) {
    // One coin short of the first price of 10.
    Store().SetInt("coins", 9);
    MakeManagers();
    EXPECT_FALSE(length_->IsCoinsEnoughForUpgrade());
    EXPECT_FALSE(length_->TryUpgrade());
    EXPECT_EQ(coins_->GetCoinsCount(), 9);
    EXPECT_EQ(length_->GetLevel(), 1);
    EXPECT_FALSE(Store().HasKey("u.l")) << "a failed purchase writes nothing";
    EXPECT_EQ(Seen::coinsChanged, 0);
    EXPECT_EQ(Seen::lengthUpgraded, 0);
}

TEST_F(UpgradeManagerTest, AnExactBalanceBuysTheStepAndTheCoinEventStillSeesTheOldLevel) {
    Store().SetInt("coins", 10);
    MakeManagers();
    HandEnd* tip = Entity::Create("Tip")->AddComponent<HandEnd>();
    tip->GetTransform().SetPosition({1, 2, 3});

    // The steps run in a fixed order: the coins are taken and their event raised, then the level
    // is stored, then the manager raises its own event. A listener to the coin event therefore
    // still sees level 1, while a listener to the upgrade event can read the new value.
    EXPECT_TRUE(length_->TryUpgrade());
    EXPECT_EQ(coins_->GetCoinsCount(), 0);
    EXPECT_EQ(Seen::coinsChanged, 1);
    EXPECT_EQ(Seen::levelDuringCoinsChanged, 1) << "coins are spent before the level is stored";
    EXPECT_EQ(length_->GetLevel(), 2);
    EXPECT_EQ(length_->GetValue(), 3.0f);
    // At level 2 the price is entry 2 of the table.
    EXPECT_EQ(length_->GetPrice(), 20);
    EXPECT_EQ(Seen::lengthUpgraded, 1);
    EXPECT_EQ(Seen::timeUpgraded + Seen::crusherUpgraded, 0) << "each manager raises only its own event";

    std::vector<UpgradeParticle*> bursts = PoolsManager::GetActiveElements<UpgradeParticle>();
    ASSERT_EQ(bursts.size(), 1u);
    Vector3 at = bursts[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    // The tip stands at z = 3 and the burst is placed 0.68 further along z; x and y are the tip's
    // own.
    EXPECT_FLOAT_EQ(at.z, 3.68f) << "the burst sits in front of the tip";
    EXPECT_TRUE(bursts[0]->Particle()->IsPlaying());
}

TEST_F(UpgradeManagerTest, APurchaseWithoutTheEffectsPoolIsStillAnnounced) {
    // A scene without the effect's template must not lose the purchase's event: the hand
    // and the time read their new values from it.
    Temp().Write("content/resources/UpgradeParticle.json", R"({"asset": "Mesh", "name": "NotAnEffect"})");
    // The engine from SetUp started while the template was still there, so a new one has to start
    // on the changed file. The handlers stay subscribed, since the events do not belong to the
    // engine.
    MakeEngine();
    InstallGame(GetEngine());
    ASSERT_TRUE(GetEngine().Start().IsOk());
    Store().SetInt("coins", 15);
    MakeManagers();
    // With a hand tip present, the missing template is the only thing that can stop the effect.
    Entity::Create("Tip")->AddComponent<HandEnd>();
    // Made after the start, so it holds only what the purchase logs.
    CapturingLogSink log;
    EXPECT_TRUE(time_->TryUpgrade());
    EXPECT_EQ(Seen::timeUpgraded, 1);
    EXPECT_EQ(time_->GetValue(), 40.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "UpgradeParticle"), 1);
}

TEST_F(UpgradeManagerTest, TheLevelIncreasePutsAllThreeBackToOneAndTheCrusherFollowsAtTheReset) {
    Store().SetInt("coins", 5000);
    MakeManagers();
    Entity* tipModel = Entity::Create("Crusher");
    auto* box = tipModel->AddComponent<BoxCollider>();
    // Width 1 around x = 0.5 puts the left face of the box at x = 0. The checks below rely on that
    // face staying in place.
    box->SetSize({1, 2, 3});
    box->SetCenter({0.5f, 0.25f, -1});
    auto* filter = tipModel->AddComponent<MeshFilter>();
    auto* widen = tipModel->AddComponent<CrusherBoxColliderSizeChanger>();
    widen->boxCollider = box;
    // Indexed by the crusher's value, not by its level, just like the meshes below. The value
    // comes from upgradeIndex, which is 0, 2, 1 here, so mixing up the two picks a visibly wrong
    // width.
    widen->widthes = {1.0f, 1.5f, 2.5f};
    auto* model = tipModel->AddComponent<CrusherModelChanger>();
    model->meshFilter = filter;
    ResourceStore& res = GetEngine().Resources();
    for (const char* name : {"BoxModel", "BallModel", "PipeModel"})
        model->meshes.emplace_back(dynamic_cast<Mesh*>(res.FindAsset(name)));

    // Level 2 of the crusher gives upgradeIndex entry 1, which is 2: the widest box.
    ASSERT_TRUE(crusher_->TryUpgrade());
    EXPECT_EQ(box->Size(), Vector3(2.5f, 2, 3));
    // The centre moves to half the new width, 2.5 / 2 = 1.25, so the box grows to one side only
    // and its left face stays at x = 0. Height, depth and the other centre coordinates are
    // untouched.
    EXPECT_EQ(box->Center(), Vector3(1.25f, 0.25f, -1));
    EXPECT_EQ(filter->SharedMesh(), res.FindAsset("PipeModel"));
    ASSERT_TRUE(length_->TryUpgrade());
    ASSERT_TRUE(time_->TryUpgrade());
    // Level 3 reads upgradeIndex entry 2, which is 1, so the box narrows to 1.5. That is the width
    // still expected after the level increase.
    ASSERT_TRUE(crusher_->TryUpgrade());
    EXPECT_EQ(crusher_->GetLevel(), 3);

    Events::RequestLevelIncrease.Call();
    EXPECT_EQ(Store().GetInt("u.l"), 1);
    EXPECT_EQ(Store().GetInt("u.t"), 1);
    EXPECT_EQ(Store().GetInt("u.c"), 1);
    EXPECT_EQ(coins_->GetCoinsCount(), 100);
    EXPECT_EQ(Seen::lengthUpgraded + Seen::timeUpgraded, 2) << "the reset raises no upgrade event";
    EXPECT_EQ(box->Size().x, 1.5f) << "the crusher keeps its look until the level is rebuilt";

    // The crusher reads its level again on this event: level 1 gives index 0, so width 1.0, centre
    // 0.5 and the first mesh return.
    Events::AfterGenerationReset.Call();
    EXPECT_EQ(time_->GetValue(), 30.0f);
    EXPECT_EQ(box->Size(), Vector3(1.0f, 2, 3));
    EXPECT_EQ(box->Center(), Vector3(0.5f, 0.25f, -1));
    EXPECT_EQ(filter->SharedMesh(), res.FindAsset("BoxModel"));
}

TEST_F(UpgradeManagerTest, AStoredLevelOutsideTheTableIsReportedAndPutBackInRange) {
    Store().SetInt("u.l", 99);
    Store().SetInt("u.t", -4);
    CapturingLogSink log;
    // Making the managers is enough to trigger the check. A level above the table goes to its last
    // level (99 to 3) and one below it goes to 1 (-4 to 1), and the corrected number is written
    // back to the store.
    MakeManagers();
    EXPECT_EQ(log.Count(LogLevel::Error, "\"u.l\" = 99"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"u.t\" = -4"), 1);
    EXPECT_EQ(Store().GetInt("u.l"), 3);
    EXPECT_EQ(Store().GetInt("u.t"), 1);
    EXPECT_EQ(length_->GetValue(), 5.0f);
    EXPECT_EQ(time_->GetValue(), 30.0f);
}

TEST_F(UpgradeManagerTest, ALevelWithoutAPriceIsNotForSale) {
    Temp().Write("content/resources/Upgrades.json", R"({"asset": "UpgradeSettings", "fields": {
        "lengthSettings": {"price": [0, 10], "length": [1, 2, 3]}}})");
    MakeEngine();
    InstallGame(GetEngine());
    ASSERT_TRUE(GetEngine().Start().IsOk());
    Store().SetInt("coins", 100);
    // Level 2 of 3 is not the top, but its next step would need price entry 2 and the table ends
    // at entry 1. The price then reads -1, and the purchase fails although 100 coins are there.
    Store().SetInt("u.l", 2);
    CapturingLogSink log;
    MakeManagers();
    EXPECT_EQ(log.Count(LogLevel::Error, "price table has 2 entries for 3 levels"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "value table is empty"), 2) << "time and crusher have no tables";
    EXPECT_EQ(length_->GetPrice(), -1);
    EXPECT_FALSE(length_->TryUpgrade());
    EXPECT_EQ(Store().GetInt("coins"), 100);
    EXPECT_EQ(time_->GetValue(), 0.0f) << "an empty table reads as zero, not past its end";
    EXPECT_FALSE(time_->TryUpgrade());
}

// The shipped tables: enough levels, one step affordable with a new level's 100 coins, and
// prices that rise, so that the coins of a lost attempt buy a step or two more.
TEST_F(UpgradeManagerTest, ShippedTablesHaveEightLevelsAnAffordableFirstStepAndRisingPrices) {
    EngineConfig config;
    config.contentDir = "content";  // the checkout's own content (tests run from the source root)
    MakeEngine(config);
    InstallGame(GetEngine());
    LoadResult r = GetEngine().Start();
    ASSERT_TRUE(r.IsOk()) << r.Error();
    const UpgradeSettings& s = ScriptableManager::GetScriptableObject<UpgradeSettings>();
    struct Table {
        const char* name;
        // Refers to the vector inside the loaded settings, which have to outlive the loop.
        const std::vector<int>& price;
        size_t levels;
    };
    for (const Table& t :
         {Table{"length", s.lengthSettings.price, s.lengthSettings.length.size()},
          Table{"time", s.timeSettings.price, s.timeSettings.time.size()},
          Table{"crusher", s.crusherSettings.price, s.crusherSettings.upgradeIndex.size()}}) {
        SCOPED_TRACE(t.name);
        EXPECT_GE(t.levels, 8u);
        // An assertion and not an expectation, because the reads below index the price table up to
        // levels - 1. The length matches the rule for selling: the last step, from levels - 1 to
        // levels, costs entry levels - 1.
        ASSERT_GE(t.price.size(), t.levels);
        EXPECT_GT(t.price[1], 0);
        EXPECT_LE(t.price[1], 100);
        // Starts at 2 because entry 1 is the first price ever charged; entry 0 is never sold and
        // may hold any number.
        for (size_t i = 2; i < t.levels; ++i) EXPECT_GT(t.price[i], t.price[i - 1]) << "entry " << i;
    }
    // Equal neighbours pass here, unlike in the price check. The crusher's upgradeIndex is left
    // out, as its entries choose a width and a mesh and need not rise.
    EXPECT_TRUE(std::is_sorted(s.lengthSettings.length.begin(), s.lengthSettings.length.end()));
    EXPECT_TRUE(std::is_sorted(s.timeSettings.time.begin(), s.timeSettings.time.end()));
}

}  // namespace
}  // namespace lh
