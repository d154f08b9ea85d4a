/*
 * Checks the key-value store through its file: what Open accepts, what Flush writes and what a
 * second store reads back. Tests that touch the disk work in their own temporary folder, and a
 * capturing log sink counts the messages. Values live in memory and reach prefs.json only through
 * Flush, which does its work when something has changed. A file that cannot be read is renamed
 * rather than deleted, and the store carries on empty.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Reads in binary so that the bytes compare exactly. A file that is missing or empty gives an
// empty string, so a test that cares about the difference has to check existence separately.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. A
// missing folder throws.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission bits and drops the file type. If stat fails, the test is marked failed and
// the zeroed struct gives mode 0.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

TEST(KeyValueStore, AllThreeTypesSurviveAReopenExactly) {
    TempDir dir;
    // Quotes, backslashes and control characters must be escaped in JSON, while the accented
    // letter, the snowman and the four-byte character test UTF-8 of two, three and four bytes.
    const std::string longText = "line one\nline \"two\"\t\\ é ☃ 𝄞 \x01\x1f\b\f\r/" + std::string(300, 'z');
    {
        // The inner scope destroys this store before the file is opened again, so the values below
        // can only come from disk.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir.Path()).ok());
        store.SetInt("coins", 120);
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("one", 1.0f);  // must come back a float, not the integer 1
        store.SetFloat("negzero", -0.0f);
        store.SetFloat("tiny", 1e-45f);  // the smallest subnormal
        store.SetFloat("big", FLT_MAX);
        store.SetString("empty", "");
        store.SetString("text", longText);
        store.SetString("", "the empty key is a key like any other");
        store.SetString("a \"quoted\"\\key\n", "k");
        EXPECT_TRUE(store.IsDirty());
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    // Installed before Open, so that any message about a good file would be caught.
    CapturingLogSink log;
    KeyValueStore store;
    StoreOpenResult r = store.Open(dir.Path());
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.movedAsideTo.empty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(store.Size(), 12u);
    EXPECT_EQ(store.GetString("a \"quoted\"\\key\n"), "k");
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.TypeOf("one"), StoredType::Float);
    // The defaults here and below differ from the stored values, so an entry that was lost or came
    // back with another type cannot pass by accident.
    EXPECT_EQ(store.GetFloat("one", 5.0f), 1.0f);
    // -0.0 == 0.0 is true, so only the sign bit can show that the sign survived.
    EXPECT_TRUE(std::signbit(store.GetFloat("negzero", 1.0f)));
    EXPECT_EQ(store.GetFloat("tiny"), 1e-45f);
    EXPECT_EQ(store.GetFloat("big"), FLT_MAX);
    EXPECT_EQ(store.TypeOf("empty"), StoredType::String);
    // An empty text is a stored value, not a missing one, so the default must not appear.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("text"), longText);
    EXPECT_EQ(store.GetStringView(""), "the empty key is a key like any other");
    EXPECT_FALSE(store.IsDirty());
}

TEST(KeyValueStore, FileIsVersionedJsonWithTypedEntries) {
    TempDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.Path()).ok());
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Ann");
    ASSERT_TRUE(store.Flush());
    nlohmann::json expected = nlohmann::json::parse(R"({"version": 1, "values": {
        "level": {"int": 3}, "volume": {"float": 0.5}, "name": {"string": "Ann"}}})");
    // Parsing before comparing leaves member order and white space free to change.
    nlohmann::json actual = nlohmann::json::parse(ReadText(dir.Path() + "/prefs.json"));
    EXPECT_EQ(actual, expected);
    // The JSON library compares numbers by value, so 3 and 3.0 count as equal above; the number
    // kinds need checks of their own.
    EXPECT_TRUE(actual["values"]["volume"]["float"].is_number_float());
    EXPECT_TRUE(actual["values"]["level"]["int"].is_number_integer());
}

TEST(KeyValueStore, AValueReadAsAnotherTypeGivesTheDefault) {
    KeyValueStore store;  // never opened: memory only, which is all this needs
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");
    // There is no conversion between types: the stored 7 is not returned as 7.0f, and further down
    // the text "12" is not parsed into 12.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 4.5f), 4.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");

    // Writing another type replaces the value and its type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.TypeOf("i"), StoredType::String);
    EXPECT_EQ(store.GetInt("i", -1), -1);
    // TypeOf returns an optional, which is how a missing key differs from a key of any type.
    EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
}

TEST(KeyValueStore, DeletesAreSavedAndOnlyRealChangesMarkDirty) {
    TempDir dir;
    const std::string file = dir.Path() + "/prefs.json";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.Path()).ok());
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("a", 1);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "x");
    store.SetInt("d", 4);
    ASSERT_TRUE(store.Flush());

    // Writing what is already there, or deleting what is not, leaves nothing to save: with the
    // file removed behind the store's back, a Flush that wrote anyway would bring it back.
    fs::remove(file);
    store.SetInt("a", 1);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "x");
    store.DeleteKey("nope");
    EXPECT_FALSE(store.IsDirty());
    // Having nothing to save counts as success, so true alone does not mean that a file was
    // written.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(file));

    // -0.0 equals 0.0 as a number but is another value to save.
    store.SetFloat("z", 0.0f);
    // The file was removed above, so this save has to write the untouched values too, not just z;
    // the reopened store below still finds a.
    ASSERT_TRUE(store.Flush());
    store.SetFloat("z", -0.0f);
    EXPECT_TRUE(store.IsDirty());

    // A delete is a change like a write: it reaches the file with the next Flush, and without one
    // the key would return on reopening.
    store.DeleteKey("d");
    EXPECT_FALSE(store.HasKey("d"));
    ASSERT_TRUE(store.Flush());
    {
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.Open(dir.Path()).ok());
        EXPECT_TRUE(reopened.HasKey("a"));
        EXPECT_FALSE(reopened.HasKey("d"));
        EXPECT_TRUE(std::signbit(reopened.GetFloat("z", 1.0f)));
    }
    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();  // already empty
    EXPECT_FALSE(store.IsDirty());
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()).ok());
    EXPECT_EQ(reopened.Size(), 0u);
}

TEST(KeyValueStore, SaveFolderAndFileAreOwnerOnly) {
    TempDir dir;
    // None of the three levels exists yet, so Open has to create them all, and the mode of each is
    // checked below.
    const std::string nested = dir.Path() + "/a/b/save";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(nested).ok());
        store.SetInt("k", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.Path(), nested + "/prefs.json");
    }
    EXPECT_EQ(ModeOf(dir.Path() + "/a"), 0700u);
    EXPECT_EQ(ModeOf(dir.Path() + "/a/b"), 0700u);
    EXPECT_EQ(ModeOf(nested), 0700u);
    EXPECT_EQ(ModeOf(nested + "/prefs.json"), 0600u);

    // A file someone loosened is tightened when it is read.
    ASSERT_EQ(::chmod((nested + "/prefs.json").c_str(), 0644), 0);
    // A second store is needed because the mode is corrected while opening; the first one has
    // already read its file.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(nested).ok());
    EXPECT_EQ(ModeOf(nested + "/prefs.json"), 0600u);
    EXPECT_EQ(store.GetInt("k"), 1);
}

TEST(KeyValueStore, MissingFileIsAnEmptyStoreAndALeftoverTempFileIsRemoved) {
    TempDir dir;
    CapturingLogSink log;
    {
        KeyValueStore store;
        StoreOpenResult r = store.Open(dir.Path());
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.movedAsideTo.empty());
        EXPECT_EQ(store.Size(), 0u);
        // A first start without a file is normal, so it must not log anything.
        EXPECT_TRUE(log.Entries().empty());
        store.SetInt("saved", 5);
        ASSERT_TRUE(store.Flush());
    }
    // A save killed before its rename: the temporary file holds newer, possibly partial text.
    dir.Write("prefs.json.tmp", R"({"version": 1, "values": {"saved": {"int": 6}, "half)");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.Path()).ok());
    // The finished save wins: 5 comes from prefs.json, while the 6 in the temporary file is
    // dropped even though it is newer.
    EXPECT_EQ(store.GetInt("saved"), 5);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(log.Entries().empty());
}

// One unreadable file: the name labels failures, the content is written as it stands, and the
// reason must occur somewhere in the logged message.
struct CorruptCase {
    const char* name;
    std::string content;
    const char* reason;  // part of the logged reason
};

TEST(KeyValueStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The number cases sit just past the limits: 2147483648 is INT32_MAX + 1, -2147483649 is
    // INT32_MIN - 1, and 1e39 is a valid double but above FLT_MAX, about 3.4e38. One bad entry is
    // enough to reject the whole file.
    const std::vector<CorruptCase> cases = {
        {"empty file", "", "parse"},
        {"truncated", R"({"version": 1, "values": {"coins": {"int": 1)", "parse"},
        {"not json", "coins=5\n", "parse"},
        {"top level array", "[1, 2]", "expected a JSON object"},
        {"no version", R"({"values": {}})", "version"},
        {"version as text", R"({"version": "1", "values": {}})", "version"},
        {"newer version", R"({"version": 2, "values": {}})", "unsupported version 2"},
        {"values missing", R"({"version": 1})", "\"values\""},
        {"values an array", R"({"version": 1, "values": []})", "\"values\""},
        {"bare number entry", R"({"version": 1, "values": {"coins": 5}})", "values[\"coins\"]"},
        {"two tags", R"({"version": 1, "values": {"k": {"int": 1, "float": 1.0}}})", "one member"},
        {"unknown tag", R"({"version": 1, "values": {"k": {"bool": true}}})", "unknown type \"bool\""},
        {"int as text", R"({"version": 1, "values": {"k": {"int": "5"}}})", "\"int\" must be a whole number"},
        {"int with fraction", R"({"version": 1, "values": {"k": {"int": 1.5}}})",
         "\"int\" must be a whole number"},
        {"int too big", R"({"version": 1, "values": {"k": {"int": 2147483648}}})",
         "\"int\" must be a whole number"},
        {"int too small", R"({"version": 1, "values": {"k": {"int": -2147483649}}})", "\"int\" must be"},
        {"float as text", R"({"version": 1, "values": {"k": {"float": "0.5"}}})", "\"float\" must be"},
        {"float out of range", R"({"version": 1, "values": {"k": {"float": 1e39}}})", "\"float\" must be"},
        {"string as number", R"({"version": 1, "values": {"k": {"string": 5}}})",
         "\"string\" must be a string"},
        {"invalid utf-8", "{\"version\": 1, \"values\": {\"k\": {\"string\": \"\xff\"}}}", "parse"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, as the file count at the end would otherwise include
        // copies from earlier cases.
        TempDir dir;
        const std::string file = dir.Write("prefs.json", c.content);
        CapturingLogSink log;
        KeyValueStore store;
        StoreOpenResult r = store.Open(dir.Path());
        // Open still reports success here; a caller learns about the lost values from
        // movedAsideTo.
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(store.Size(), 0u);
        // rfind with position 0 looks only at the start, so this tests for a prefix. It is an
        // assertion because the next line reads the file at that path.
        ASSERT_EQ(r.movedAsideTo.rfind(file + ".corrupt-", 0), 0u) << r.movedAsideTo;
        EXPECT_EQ(ReadText(r.movedAsideTo), c.content);
        EXPECT_FALSE(fs::exists(file));
        // Stops the test if nothing was logged, because back() on an empty list is undefined.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.Entries().back().message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find(r.movedAsideTo), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;

        // The store works on: the next save makes a good file beside the kept one.
        store.SetInt("coins", 9);
        ASSERT_TRUE(store.Flush());
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.Open(dir.Path()).ok());
        EXPECT_EQ(reopened.GetInt("coins"), 9);
        // The two names are the new prefs.json and the kept copy, so no temporary file stays
        // behind either.
        EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
    }
}

TEST(KeyValueStore, ASecondCorruptionInTheSameSecondKeepsBothCopies) {
    TempDir dir;
    CapturingLogSink log;
    std::vector<std::string> moved;
    // Both files are moved aside in the same folder in quick succession. If they were given the
    // same name, the second rename would replace the first copy.
    for (const char* text : {"first garbage", "second garbage"}) {
        dir.Write("prefs.json", text);
        KeyValueStore store;
        StoreOpenResult r = store.Open(dir.Path());
        moved.push_back(r.movedAsideTo);
    }
    ASSERT_NE(moved[0], moved[1]);
    EXPECT_EQ(ReadText(moved[0]), "first garbage");
    EXPECT_EQ(ReadText(moved[1]), "second garbage");
}

TEST(KeyValueStore, AFolderInPlaceOfTheFileIsMovedAsideToo) {
    TempDir dir;
    fs::create_directory(dir.Path() + "/prefs.json");
    CapturingLogSink log;
    KeyValueStore store;
    StoreOpenResult r = store.Open(dir.Path());
    EXPECT_FALSE(r.movedAsideTo.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "not a regular file"), 1);
    store.SetInt("k", 1);
    // A file cannot be renamed over a folder, so this save succeeds only because the folder has
    // left the name prefs.json free.
    EXPECT_TRUE(store.Flush());
}

TEST(KeyValueStore, FailedSavesStayDirtyLogOnceAndRecover) {
    TempDir dir;
    const std::string save = dir.Path() + "/save";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(save).ok());
    store.SetInt("coins", 10);

    // The save folder disappears and a file takes its name: every write in it must fail.
    fs::rename(save, dir.Path() + "/gone");
    // A plain file where a folder is needed makes writes fail even for root, who is not held back
    // by permission bits.
    dir.Write("save", "in the way");
    CapturingLogSink log;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsDirty());
    // Two failed saves give one message, so a store that is flushed again and again does not flood
    // the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The message names the temporary file, because a save writes there first and fails before it
    // gets to prefs.json.
    EXPECT_EQ(log.Count(LogLevel::Error, save + "/prefs.json.tmp"), 1);

    fs::remove(save);
    fs::create_directory(save);
    // No value was set since the failure; the store saves because it stayed dirty, and it uses the
    // same path again without another Open.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(save).ok());
    EXPECT_EQ(reopened.GetInt("coins"), 10);
}

TEST(KeyValueStore, AFolderThatCannotBeMadeLeavesAMemoryOnlyStore) {
    TempDir dir;
    dir.Write("file", "x");
    CapturingLogSink log;
    KeyValueStore store;
    // The path runs through a plain file, so the folder cannot be created.
    StoreOpenResult r = store.Open(dir.Path() + "/file/save");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(dir.Path() + "/file"), std::string::npos) << r.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(store.IsOpen());
    // Reads and writes still work in memory after a failed Open; only saving is impossible.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_FALSE(store.Flush());  // unsaved changes with nowhere to go are not success
}

TEST(KeyValueStore, ValuesWithNoFileFormAreRefused) {
    KeyValueStore store;
    store.SetFloat("f", 1.5f);
    store.SetString("s", "ok");
    // Installed after the two valid writes, so the count covers the refused ones alone.
    CapturingLogSink log;
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    store.SetFloat("new", -std::numeric_limits<float>::infinity());
    store.SetString("s", "bad \xC3");      // a lead byte with no continuation
    store.SetString("s", "\xC0\xAF");      // an overlong '/'
    store.SetString("s", "\xED\xA0\x80");  // a surrogate
    store.SetString("bad key \xFF", "value");
    store.SetInt("\x80", 1);
    // Key and value are both invalid, yet the call logs once: nine refused calls, nine messages.
    store.SetFloat("\xFE", std::numeric_limits<float>::quiet_NaN());  // both wrong: still a message
    EXPECT_EQ(log.Count(LogLevel::Error), 9);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"f\""), 2);
    // A refused write leaves the earlier value in place.
    EXPECT_EQ(store.GetFloat("f"), 1.5f);
    EXPECT_EQ(store.GetString("s"), "ok");
    // Only f and s remain: a refused write does not create its key either, so "new" and the
    // invalid keys are absent.
    EXPECT_EQ(store.Size(), 2u);
}

}  // namespace
}  // namespace lh
