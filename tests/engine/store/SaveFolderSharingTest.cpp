// Two writers of one save file, and two games on one save folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/DurableFile.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

TEST(SaveFolderSharing, AWriteNeverTouchesAnotherWritersTemporaryFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no hard links or processes in the browser build";
#endif
    // Another process is half-way through saving the same file: its temporary file exists and
    // it holds it open (seen here through a second name for the same file). Sharing one
    // temporary name, this write would truncate and fill that file, and the other process would
    // then rename a mix of both saves into place.
    test::TempDir dir;
    const std::string path = dir.Path() + "/prefs.json";
    const std::string othersHalf = "{\"version\": 1, \"values\": {\"coins\": {\"int\": 7";
    dir.Write("prefs.json.tmp", othersHalf);
    ASSERT_EQ(::link((path + ".tmp").c_str(), (dir.Path() + "/held-by-the-other-writer").c_str()), 0);
    ASSERT_TRUE(DurableFile::ReplaceAtomically(path, "{\"version\": 1, \"values\": {}}\n").IsOk());
    EXPECT_EQ(DurableFile::ReadWholeFile(dir.Path() + "/held-by-the-other-writer").Value().bytes, othersHalf);
    EXPECT_EQ(DurableFile::ReadWholeFile(path).Value().bytes, "{\"version\": 1, \"values\": {}}\n");
    EXPECT_NE(DurableFile::TemporaryNameFor(path), DurableFile::TemporaryNameFor(path));
}

TEST(SaveFolderSharing, TheFolderLockAdmitsOneHolderAndFreesOnRelease) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no hard links or processes in the browser build";
#endif
    test::TempDir dir;
    FolderLock first, second;
    ASSERT_TRUE(first.Acquire(dir.Path()).IsOk());
    FileResult refused = second.Acquire(dir.Path());
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find(dir.Path()), std::string::npos) << refused.Error();
    EXPECT_NE(refused.Error().find("in use by another running game"), std::string::npos) << refused.Error();

    // Another process is refused the same way.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock other;
        _exit(other.Acquire(dir.Path()).IsOk() ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    first.Release();
    EXPECT_TRUE(second.Acquire(dir.Path()).IsOk());
    EXPECT_EQ(fs::status(dir.Path() + "/.lock").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SaveFolderSharing, OpeningTheStoreRemovesEveryLeftoverTemporaryFile) {
    test::TempDir dir;
    for (const char* leftover : {"prefs.json.tmp", "prefs.json.tmp-123-4", "prefs.json.tmp-9-1"})
        dir.Write(leftover, "{\"half");
    dir.Write("prefs.json.tmpfile", "not ours");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.Path()).IsOk());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json.tmpfile"});
}

}  // namespace
}  // namespace lh
