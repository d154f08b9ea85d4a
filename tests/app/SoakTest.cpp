// Many autoplay attempts in one process (the opt-in soak of tools/test.sh, run under the
// sanitizers there): pools stop growing once the first attempts have warmed them, tweens and
// sequences stay within the capacity made at start-up, and the coins each attempt reports add up
// to the store's balance. Errors and leaks are the sanitizers' to report.
//
// LONGHAND_SOAK_ATTEMPTS=N runs N attempts (the test is skipped without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/Pool.h"
#include "framework/core/PoolsManager.h"
#include "game/GameContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using SoakTest = test::EngineFixture;

constexpr size_t kWarmAttempts = 20;

size_t PooledElements() {
    size_t n = 0;
    for (size_t i = 0; i < PoolsManager::PoolCount(); ++i)
        n += PoolsManager::PoolAt(i).ActiveCount() + PoolsManager::PoolAt(i).InactiveCount();
    return n;
}

TEST_F(SoakTest, ManyAttemptsInOneProcessHoldSteady) {
    const char* wanted = std::getenv("LONGHAND_SOAK_ATTEMPTS");
    if (!wanted || std::atoi(wanted) <= 0) GTEST_SKIP() << "set LONGHAND_SOAK_ATTEMPTS to run the soak";
    const int attempts = std::atoi(wanted);

    EngineConfig config;
    config.headless = true;
    config.contentDir = std::string(LONGHAND_SOURCE_DIR) + "/content";
    config.saveDir = Temp().Path() + "/save";
    MakeEngine(config);
    InstallGame(GetEngine());
    LoadResult r = GetEngine().Start("scenes/Game.json");
    ASSERT_TRUE(r.ok()) << r.error;
    app::Autoplay bot(GetEngine(), app::AutoplaySettings{11, attempts, false});

    TweenEngine& tweens = GetEngine().Tweens();
    const size_t tweenCapacity = tweens.TweenCapacity(), sequenceCapacity = tweens.SequenceCapacity();
    EXPECT_EQ(tweenCapacity, 500u);
    EXPECT_EQ(sequenceCapacity, 100u);
    std::vector<size_t> pooledAfter;  // after each attempt
    size_t mostTweens = 0, mostSequences = 0;
    // Each attempt is over well within its countdown and the result screen's pause.
    const int64_t frameLimit = static_cast<int64_t>(attempts) * 60 * 120;
    for (int64_t frame = 0; !bot.Done() && frame < frameLimit; ++frame) {
        StepFrames(1);
        mostTweens = std::max(mostTweens, tweens.AliveTweens());
        mostSequences = std::max(mostSequences, tweens.AliveSequences());
        const auto& done = bot.Attempts();
        size_t over = 0;
        for (const auto& a : done) over += a.result != "unfinished";
        if (over > pooledAfter.size()) pooledAfter.push_back(PooledElements());
    }
    ASSERT_TRUE(bot.Done()) << "the bot finished " << pooledAfter.size() << " of " << attempts << " attempts";

    EXPECT_LE(mostTweens, tweenCapacity);
    EXPECT_LE(mostSequences, sequenceCapacity);
    EXPECT_EQ(tweens.TweenCapacity(), tweenCapacity) << "the tween storage grew";
    EXPECT_EQ(tweens.SequenceCapacity(), sequenceCapacity) << "the sequence storage grew";
    if (pooledAfter.size() > kWarmAttempts) {
        const size_t warm = *std::max_element(pooledAfter.begin(), pooledAfter.begin() + kWarmAttempts);
        const size_t later = *std::max_element(pooledAfter.begin() + kWarmAttempts, pooledAfter.end());
        EXPECT_LE(later, warm) << "pools kept growing after the first " << kWarmAttempts << " attempts";
    }

    // The ledger: each attempt's reported score is what it added; the next attempt starts where it
    // ended or above (staff still falling when the result shows are paid before the reset), or on
    // the 100 coins of a new level; the store holds the last balance or above.
    const auto& all = bot.Attempts();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i + 1));
        EXPECT_EQ(all[i].coinsAfter - all[i].coinsBefore, all[i].score);
        if (i + 1 < all.size()) {
            const bool newLevel = all[i + 1].level > all[i].level;
            if (newLevel)
                EXPECT_EQ(all[i + 1].coinsBefore, 100);
            else
                EXPECT_GE(all[i + 1].coinsBefore, all[i].coinsAfter);
        }
    }
    EXPECT_GE(KeyValueStore::Main().GetInt("coins"), all.back().coinsAfter);
    std::fputs(bot.Summary().c_str(), stdout);
    std::printf("soak: %zu attempts, %d complete; pooled elements %zu after %zu, %zu at the end; at most %zu "
                "tweens and %zu sequences\n",
                all.size(), bot.CompletedCount(), pooledAfter.size() > kWarmAttempts ? pooledAfter[kWarmAttempts - 1] : 0,
                kWarmAttempts, pooledAfter.empty() ? 0 : pooledAfter.back(), mostTweens, mostSequences);
}

}  // namespace
}  // namespace lh
