/*
 * Checks a registry that hands out the one loaded asset of each auto-loaded settings type. The
 * fixture queues the type registrations, then each test writes JSON resources and starts the
 * engine, in that order, so both are in place when loading runs. After that the tests query
 * ScriptableManager through its static functions. They cover stable lookup, matching by exact
 * type, and a start that fails when two assets share a type.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/ConfigurationError.h"
#include "framework/core/ScriptableManager.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh {
namespace {

class GameSettings : public IAutoLoadableScriptable {
public:
    int loopLevelsFromLevel = 1;
};
class UpgradeSettings : public IAutoLoadableScriptable {
public:
    float price = 0;
};
// A subclass of a settings type: it is its own type, not a GameSettings for the registry.
class DebugGameSettings : public GameSettings {};
// Settings that are not auto-loaded stay out of the registry.
class PlainSettings : public Asset {};

class ScriptableManagerTest : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GetEngine().AddTypeRegistration([](TypeRegistry& r) {
            r.Asset<GameSettings>("GameSettings")
                .Field("loopLevelsFromLevel", &GameSettings::loopLevelsFromLevel);
            r.Asset<UpgradeSettings>("UpgradeSettings").Field("price", &UpgradeSettings::price);
            // Inheriting the base's fields lets the JSON of a DebugGameSettings set
            // loopLevelsFromLevel, which is declared only on GameSettings.
            r.Asset<DebugGameSettings>("DebugGameSettings").Inherit<GameSettings>();
            r.Asset<PlainSettings>("PlainSettings");
        });
    }
};

TEST_F(ScriptableManagerTest, EachTypeFindsItsOneAssetEveryTime) {
    WriteResource("Game", R"({"asset": "GameSettings", "fields": {"loopLevelsFromLevel": 4}})");
    WriteResource("Upgrades", R"({"asset": "UpgradeSettings", "fields": {"price": 2.5}})");
    WriteResource("Plain", R"({"asset": "PlainSettings"})");
    StartFramework();
    GameSettings& game = ScriptableManager::GetScriptableObject<GameSettings>();
    EXPECT_EQ(game.loopLevelsFromLevel, 4);
    // Comparing addresses shows that a second lookup returns the same object rather than an equal
    // copy.
    EXPECT_EQ(&ScriptableManager::GetScriptableObject<GameSettings>(), &game);
    EXPECT_EQ(ScriptableManager::GetScriptableObject<UpgradeSettings>().price, 2.5f);
    // Three resources were written, but PlainSettings derives from Asset alone, so only two are
    // counted.
    EXPECT_EQ(ScriptableManager::Count(), 2u);
}

TEST_F(ScriptableManagerTest, LookupIsByExactTypeAndAMissingTypeIsAConfigurationError) {
    WriteResource("Debug", R"({"asset": "DebugGameSettings", "fields": {"loopLevelsFromLevel": 2}})");
    StartFramework();
    EXPECT_EQ(ScriptableManager::GetScriptableObject<DebugGameSettings>().loopLevelsFromLevel, 2);
    EXPECT_FALSE(ScriptableManager::HasScriptableObject<GameSettings>());
    try {
        ScriptableManager::GetScriptableObject<GameSettings>();
        FAIL() << "a subclass's asset must not answer for its base type";
    } catch (const ConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("GameSettings"), std::string::npos) << e.what();
    }
    // Being known to the TypeRegistry is not enough: without a resource of that type the lookup
    // throws.
    EXPECT_THROW(ScriptableManager::GetScriptableObject<UpgradeSettings>(), ConfigurationError);
}

TEST_F(ScriptableManagerTest, TwoAssetsOfOneTypeFailNamingTheTypeAndBothFiles) {
    WriteResource("GameA", R"({"asset": "GameSettings"})");
    WriteResource("GameB", R"({"asset": "GameSettings"})");
    WriteResource("Upgrades", R"({"asset": "UpgradeSettings"})");
    // Start is called directly because this test needs the failed result and its error text.
    LoadResult r = GetEngine().Start();
    ASSERT_FALSE(r.IsOk()) << "duplicate settings must fail the start";
    EXPECT_NE(r.Error().find("GameSettings"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("GameA.json"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("GameB.json"), std::string::npos) << r.Error();
    // The single UpgradeSettings asset is valid, yet it is not registered either: a duplicate of
    // one type leaves the whole registry empty.
    EXPECT_EQ(ScriptableManager::Count(), 0u) << "nothing half-registered";
    EXPECT_THROW(ScriptableManager::GetScriptableObject<UpgradeSettings>(), ConfigurationError);
}

}  // namespace
}  // namespace lh
