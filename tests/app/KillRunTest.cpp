// The real game played by the bot and SIGKILLed at random moments, again and again on the same
// save folder: after every kill the store loads, holds only the game's keys as integers within
// their ranges, and coins and level never go backwards except where the game sets them (a level
// increase sets the coins to 100). The bot buys nothing, so coins only grow within a level.
//
// LONGHAND_KILLS=N sets the number of kills (200 by default; 1000 for a long run); the kills are
// spread over a few save folders played side by side. A slow build (unoptimised, sanitizers)
// gets 20 by default, spread over its own slower moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/app/LonghandProcess.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace lh {
namespace {

struct Progress {
    int level = 0;
    int coins = 0;
};

pid_t SpawnQuiet(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The store as the next start would find it; an empty string when it is sound, else what is wrong.
std::string CheckStore(const std::string& folder, Progress& last) {
    KeyValueStore store;
    StoreOpenResult opened = store.Open(folder);
    if (!opened.ok()) return "cannot open: " + opened.error;
    if (!opened.movedAsideTo.empty()) return "the file was unreadable and moved aside to " + opened.movedAsideTo;
    struct Range {
        const char* key;
        int32_t least, most;
    };
    // Upgrade levels run over the tables' ten entries; switches are 1 or 0.
    const Range ranges[] = {{"level", 0, 1000000}, {"coins", 0, INT32_MAX}, {"lvl.incr", 0, 1}, {"u.l", 1, 10},
                            {"u.t", 1, 10},        {"u.c", 1, 10},          {"sound", 0, 1},    {"vibro", 0, 1}};
    size_t known = 0;
    for (const Range& r : ranges) {
        if (!store.HasKey(r.key)) continue;
        ++known;
        if (store.TypeOf(r.key) != StoredType::Int) return std::string(r.key) + " is not an integer";
        const int32_t v = store.GetInt(r.key);
        if (v < r.least || v > r.most)
            return std::string(r.key) + " = " + std::to_string(v) + ", outside " + std::to_string(r.least) + " to " +
                   std::to_string(r.most);
    }
    if (known != store.Size()) return "keys the game never writes: " + store.ToText();
    const Progress now{store.GetInt("level"), store.GetInt("coins")};
    std::string fault;
    if (now.level < last.level)
        fault = "level went back from " + std::to_string(last.level) + " to " + std::to_string(now.level);
    else if (now.level == last.level && now.coins < last.coins)
        fault = "coins went back from " + std::to_string(last.coins) + " to " + std::to_string(now.coins) +
                " on level " + std::to_string(now.level);
    else if (now.level > last.level && now.coins < 100)
        fault = "a level increase left " + std::to_string(now.coins) + " coins (it sets 100)";
    last = now;
    return fault;
}

// Wall seconds of one whole bot attempt from process start, on a scratch folder: the kills are
// spread over the moments of the build at hand (unoptimised and sanitizer builds are far slower).
double SecondsOfOneAttempt(const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    test::ProgramRun r = test::RunProgram("--headless --autoplay --attempts 1 --save-dir " + test::Quote(folder));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(KillRun, SavesSurviveTheGameBeingKilledAtAnyMoment) {
    test::TempDir temp;
    const double attempt = SecondsOfOneAttempt(temp.Path() + "/calibration");
    // A build this slow gets fewer kills, and no level is expected to be passed in them.
    const bool slow = attempt > 0.8;
    int kills = slow ? 20 : 200;
    if (const char* n = std::getenv("LONGHAND_KILLS"); n && std::atoi(n) > 0) kills = std::atoi(n);
    constexpr int kFolders = 4;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("timing seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to two and a half attempts: kills land in the start, mid-attempt, at its end and around
    // the next level's reset.
    std::uniform_int_distribution<int> delayMs(0, static_cast<int>(attempt * 2500));
    std::vector<Progress> progress(kFolders);
    std::vector<int> levelUps(kFolders, 0);
    int done = 0, exitedFirst = 0;
    for (int round = 0; done < kills; ++round) {
        const int now = std::min(kFolders, kills - done);
        std::vector<std::pair<int, pid_t>> children;  // (kill after ms, pid)
        for (int f = 0; f < now; ++f) {
            const std::string folder = temp.Path() + "/save" + std::to_string(f);
            pid_t pid = SpawnQuiet({test::LonghandProgram(), "--headless", "--autoplay", "--seed",
                                    std::to_string(round * kFolders + f + 1), "--save-dir", folder});
            ASSERT_GT(pid, 0) << "cannot start " << test::LonghandProgram();
            children.emplace_back(delayMs(random), pid);
        }
        const auto start = std::chrono::steady_clock::now();
        std::sort(children.begin(), children.end());
        for (auto [ms, pid] : children) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
            ::kill(pid, SIGKILL);
        }
        for (int f = 0; f < now; ++f) {
            int status = 0;
            ::waitpid(children[static_cast<size_t>(f)].second, &status, 0);
            exitedFirst += !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        for (int f = 0; f < now; ++f) {
            const int before = progress[static_cast<size_t>(f)].level;
            const std::string fault = CheckStore(temp.Path() + "/save" + std::to_string(f), progress[static_cast<size_t>(f)]);
            ASSERT_EQ(fault, "") << "after kill " << done + f + 1 << " (folder " << f << ")";
            levelUps[static_cast<size_t>(f)] += progress[static_cast<size_t>(f)].level > before;
        }
        done += now;
    }
    int totalLevelUps = 0;
    for (int n : levelUps) totalLevelUps += n;
    // The kills must have reached the moments that matter, not only start-ups.
    if (!slow) {
        EXPECT_GT(totalLevelUps, 0) << "no level was passed between kills";
    }
    EXPECT_LT(exitedFirst, kills / 10) << "children that ended before their kill";
    std::printf("%.2f s an attempt; %d kills, %d level increases seen, %d children ended first\n", attempt, kills, totalLevelUps, exitedFirst);
}

}  // namespace
}  // namespace lh
