// A writer process is killed with SIGKILL at random points of its save cycle, many times over;
// after each kill the file must parse and hold the last save the writer finished, or the one it
// was finishing.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// The text saved with frame n; its length changes from frame to frame, so a save torn between
// two frames could not pass for either.
std::string TextFor(int32_t frame) {
    return std::string(static_cast<size_t>(frame % 97), '#') + std::to_string(frame);
}

// The child's whole life: continue from what is on disk, one "frame" of writes then a flush per
// iteration, and report each finished flush through the pipe. Never returns.
[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
    KeyValueStore store;
    StoreOpenResult opened = store.Open(dir);
    if (!opened.IsOk()) ::_exit(2);
    if (!opened.Value().movedAsideTo.empty()) ::_exit(3);  // an unreadable file: the parent fails on it too
    for (int32_t frame = store.GetInt("frame", 0) + 1;; ++frame) {
        store.SetInt("frame", frame);
        store.SetFloat("half", static_cast<float>(frame) * 0.5f);
        store.SetString("text", TextFor(frame));
        if (!store.Flush()) ::_exit(4);
        if (::write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) ::_exit(5);
    }
}

bool ReadReport(int fd, int32_t& frame) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&frame);
    while (got < sizeof frame) {
        ssize_t n = ::read(fd, bytes + got, sizeof frame - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(KeyValueStoreDurability, KillAtAnyMomentKeepsTheLastFinishedSave) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to kill in the browser build";
#endif
    test::TempDir dir;
    std::mt19937 rng(20240611);
    constexpr int kKills = 40;
    int32_t onDisk = 0;  // what the file held after the previous kill
    int killedMidFlush = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(dir.Path(), fds[1]);
        }
        ::close(fds[1]);

        // Let a random number of saves finish (none at all, some rounds: a kill during start-up),
        // then a random spin, so that the kill lands anywhere in the next save.
        int32_t lastReported = -1;
        const int wanted = std::uniform_int_distribution<int>(0, 6)(rng);
        for (int i = 0; i < wanted && ReadReport(fds[0], lastReported); ++i) {
        }
        const int spins = std::uniform_int_distribution<int>(0, 3000)(rng);
        for (int i = 0; i < spins; ++i) ::sched_yield();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Saves the child finished after the parent stopped reading are finished saves too.
        for (int32_t frame = 0; ReadReport(fds[0], frame);) lastReported = frame;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        CapturingLogSink log;
        KeyValueStore store;
        StoreOpenResult r = store.Open(dir.Path());
        ASSERT_TRUE(r.IsOk()) << r.Error();
        ASSERT_TRUE(r.Value().movedAsideTo.empty()) << "the file did not survive the kill";
        ASSERT_EQ(log.Count(LogLevel::Error), 0);

        // The file holds the last finished save, or the one in flight if its rename got through.
        const int32_t finished = lastReported >= 0 ? lastReported : onDisk;
        const int32_t frame = store.GetInt("frame", 0);
        ASSERT_TRUE(frame == finished || frame == finished + 1)
            << "frame " << frame << " on disk, last finished save " << finished;
        if (frame == finished + 1 && lastReported >= 0) ++killedMidFlush;
        if (frame > 0) {
            // All writes of one frame arrive together.
            EXPECT_EQ(store.GetFloat("half"), static_cast<float>(frame) * 0.5f);
            EXPECT_EQ(store.GetString("text"), TextFor(frame));
        }
        // Open cleared any temporary file the kill left; nothing was moved aside.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename(), "prefs.json");
        onDisk = frame;
    }
    RecordProperty("kills_between_rename_and_report", killedMidFlush);
}

}  // namespace
}  // namespace lh
