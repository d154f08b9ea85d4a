/*
 * Exercises typed preferences on top of the key-value store: booleans kept as integers, counters,
 * and arrays or lists kept as JSON text. Tests write through one layer and read through the other,
 * which pins the stored form as well as the round trip. Bad stored text throws on reading, while a
 * value that cannot be stored is logged and leaves the key as it was. All tests share the main
 * store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/utils/PlayerPrefsX.h"

namespace lh {
namespace {

class PlayerPrefsXTest : public ::testing::Test {
protected:
    // The store is shared, so it is emptied before each test against leftovers and again
    // afterwards so that none are passed on.
    void SetUp() override { Store().DeleteAll(); }
    void TearDown() override { Store().DeleteAll(); }
    static KeyValueStore& Store() { return KeyValueStore::Main(); }
};

TEST_F(PlayerPrefsXTest, BooleansAreTheIntegersOneAndZero) {
    struct Case {
        const char* name;
        bool store;  // whether an integer is stored first
        int32_t stored;
        bool defaultValue;
        bool expected;
    };
    // Where an integer is stored, the default is the opposite of the expected answer, so falling
    // back to it by mistake would show.
    const Case cases[] = {
        {"missing, default true", false, 0, true, true},
        {"missing, default false", false, 0, false, false},
        {"1", true, 1, false, true},
        {"0", true, 0, true, false},
        {"2 is not true", true, 2, true, false},
        {"-1 is not true", true, -1, true, false},
    };
    for (const Case& c : cases) {
        Store().DeleteAll();
        if (c.store) Store().SetInt("lvl.incr", c.stored);
        EXPECT_EQ(PlayerPrefsX::GetBool("lvl.incr", c.defaultValue), c.expected) << c.name;
    }
    // The type decides, not the content: the text "1" does not count as true, as the second call
    // shows.
    Store().SetString("sound", "1");  // not an integer: the default applies
    EXPECT_TRUE(PlayerPrefsX::GetBool("sound", true));
    EXPECT_FALSE(PlayerPrefsX::GetBool("sound", false));
}

TEST_F(PlayerPrefsXTest, SetBoolWritesTheIntegerForm) {
    PlayerPrefsX::SetBool("vibro", true);
    EXPECT_EQ(Store().TypeOf("vibro"), StoredType::Int);
    // The fallback -7 would come back if the key were missing, so reading 1 proves that something
    // was written.
    EXPECT_EQ(Store().GetInt("vibro", -7), 1);
    EXPECT_TRUE(PlayerPrefsX::GetBool("vibro", false));
    PlayerPrefsX::SetBool("vibro", false);
    EXPECT_EQ(Store().GetInt("vibro", -7), 0);
    EXPECT_FALSE(PlayerPrefsX::GetBool("vibro", true));
}

TEST_F(PlayerPrefsXTest, IncrementCountsFromTheDefaultAndStopsAtTheLargestInteger) {
    PlayerPrefsX::Increment("runs", 41);
    EXPECT_EQ(Store().GetInt("runs"), 42);
    // The key now exists, so the default of 0 is ignored: 42 + 1 is 43.
    PlayerPrefsX::Increment("runs", 0);
    EXPECT_EQ(Store().GetInt("runs"), 43);

    CapturingLogSink log;
    Store().SetInt("runs", std::numeric_limits<int32_t>::max());
    // One more would overflow a 32-bit integer, so the value stays and the error names the key.
    PlayerPrefsX::Increment("runs", 0);
    EXPECT_EQ(Store().GetInt("runs"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(log.Count(LogLevel::Error, "runs"), 1);
}

TEST_F(PlayerPrefsXTest, IncrementModuloWrapsWithTheSignOfTheSum) {
    PlayerPrefsX::IncrementModulo("tab", 2, 3);  // (2 + 1) % 3
    EXPECT_EQ(Store().GetInt("tab"), 0);
    // The first call stored 0, so the default of 2 no longer counts: (0 + 1) % 3 is 1.
    PlayerPrefsX::IncrementModulo("tab", 2, 3);
    EXPECT_EQ(Store().GetInt("tab"), 1);

    struct Case {
        int32_t stored, modulo, expected;
    };
    // The remainder takes the sign of the sum, not of the modulo: -5 + 1 = -4 gives -1, and 4 + 1
    // = 5 gives 2 even with -3. The last two rows need the sum in a type wider than 32 bits.
    const Case cases[] = {
        {-5, 3, -1},                                   // -4 % 3 truncates towards zero
        {4, -3, 2},                                    // 5 % -3
        {std::numeric_limits<int32_t>::max(), 10, 8},  // 2147483648 % 10, no overflow on the way
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
         0},  // 2147483648 % -2147483648
    };
    for (const Case& c : cases) {
        Store().SetInt("tab", c.stored);
        PlayerPrefsX::IncrementModulo("tab", 0, c.modulo);
        EXPECT_EQ(Store().GetInt("tab"), c.expected) << c.stored << " mod " << c.modulo;
    }

    CapturingLogSink log;
    Store().SetInt("tab", 5);
    // A remainder by zero is undefined in C++, so this must be refused before the division,
    // keeping the 5.
    PlayerPrefsX::IncrementModulo("tab", 0, 0);
    EXPECT_EQ(Store().GetInt("tab"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "modulo"), 1);
}

TEST_F(PlayerPrefsXTest, ArraysAndListsRoundTripInTheirOwnRecordForm) {
    PlayerPrefsX::SetArray<int>("levels", {3, 1, 2});
    // The exact text is compared because it is the saved format: a renamed member or other layout
    // would leave existing saves unreadable.
    EXPECT_EQ(Store().GetString("levels"), R"({"array":[3,1,2]})");
    EXPECT_EQ(PlayerPrefsX::GetArray<int>("levels", {}), (std::vector<int>{3, 1, 2}));

    PlayerPrefsX::SetList<std::string>("names", {"a", "b \"quoted\""});
    EXPECT_EQ(Store().GetString("names"), R"({"list":["a","b \"quoted\""]})");
    EXPECT_EQ(PlayerPrefsX::GetList<std::string>("names", {}),
              (std::vector<std::string>{"a", "b \"quoted\""}));

    PlayerPrefsX::SetArray<float>("weights", {0.5f, -2.25f});
    EXPECT_EQ(PlayerPrefsX::GetArray<float>("weights", {}), (std::vector<float>{0.5f, -2.25f}));
    PlayerPrefsX::SetList<int>("empty", {});
    // A stored empty list is a value, not a missing key, so the default {9} must not appear.
    EXPECT_TRUE(PlayerPrefsX::GetList<int>("empty", {9}).empty());
}

TEST_F(PlayerPrefsXTest, AMissingKeyGivesAFreshCopyOfTheDefaults) {
    const std::vector<int> defaults{1, 2};
    std::vector<int> got = PlayerPrefsX::GetArray<int>("missing", defaults);
    EXPECT_EQ(got, defaults);
    // Changing the result must not reach the caller's defaults.
    got[0] = 99;
    EXPECT_EQ(defaults, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Store().HasKey("missing")) << "reading writes nothing";
    EXPECT_EQ(PlayerPrefsX::GetList<std::string>("missing", {"x"}), (std::vector<std::string>{"x"}));
}

TEST_F(PlayerPrefsXTest, UnreadableStoredTextIsAnErrorNamingTheKey) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Each text gets one stage further than the one before: parsing, being a record, having the
    // member, the member being an array, and finally the element type.
    const Case cases[] = {
        {"not JSON", "{array: [1", "not JSON"},
        {"not a record", "[1, 2]", "not a record"},
        {"stored by SetList", R"({"list": [1, 2]})", "no \"array\""},
        {"member not an array", R"({"array": 5})", "not an array"},
        {"elements of another type", R"({"array": ["one", "two"]})", "do not read"},
    };
    for (const Case& c : cases) {
        Store().SetString("broken", c.text);
        try {
            PlayerPrefsX::GetArray<int>("broken", {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("\"broken\""), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(Store().GetString("broken"), c.text) << "nothing written";
    }
    PlayerPrefsX::SetArray<int>("both", {1, 2});
    // An array read as a list throws even though defaults are given; they stand in for a missing
    // key only.
    EXPECT_THROW(PlayerPrefsX::GetList<int>("both", {1, 2}), std::invalid_argument);
}

TEST_F(PlayerPrefsXTest, ValuesWithoutAJsonFormAreRefusedAndTheKeyKept) {
    PlayerPrefsX::SetArray<float>("weights", {1.0f});
    CapturingLogSink log;
    // JSON has no number for NaN or infinity, and the bytes ff fe are not valid UTF-8. Each
    // refused write logs one error, and the earlier {1.0} must survive all three.
    PlayerPrefsX::SetArray<float>("weights", {1.0f, std::nanf("")});
    PlayerPrefsX::SetList<float>("weights", {std::numeric_limits<float>::infinity()});
    PlayerPrefsX::SetList<std::string>("weights", {std::string("\xff\xfe")});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"weights\""), 3);
    EXPECT_EQ(PlayerPrefsX::GetArray<float>("weights", {}), (std::vector<float>{1.0f}));
}

}  // namespace
}  // namespace lh
