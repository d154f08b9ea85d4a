/*
 * Checks the level flow: when a level counts as cleared, how progress is measured, which template
 * a stored level number selects, and how a reset swaps one level for the next. The tests write
 * level content first and call StartGame after it, then reach the built level through
 * SpawnedLevel. Staff are reported destroyed either by really falling through the triggers or by a
 * direct call to OnTriggerDestroyTrigger. From there global events carry the result, which the
 * tests read back through counters, managers and the store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/economy/PlayerPrefsKeys.h"
#include "game/economy/Staff.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/ProgressManager.h"
#include "tests/game/GameFixture.h"

namespace lh {
namespace {

class LevelTest : public test::GameFixture {};

struct ClearingCase {
    const char* name;
    std::vector<int> falling;   // rewards of staff that drop into the pit at once
    std::vector<int> standing;  // rewards of staff left on the table
    bool cleared;
};

// The rule for the last three, driven through the physics: the falling staff pass the three
// triggers and the destroy trigger reports them; the standing ones hold the level open or not.
TEST_F(LevelTest, ClearingRuleForTheLastStaff) {
    const ClearingCase cases[] = {
        {"two large and a small stay open", {1}, {25, 25, 5}, false},
        {"one large and two medium clear", {1}, {25, 15, 15}, true},
        {"three medium stay open", {1}, {12, 12, 12}, false},
        {"four left by the count stay open", {1}, {5, 5, 5, 5}, false},
        {"small and huge never hold it open", {1, 1}, {3, 30, 99}, true},
        {"the last one clears", {40}, {}, true},
    };
    for (const ClearingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<test::StaffSpec> staff;
        // Falling staff share x = 6, over the pit, and start 1.5 apart in height (1.0, then 2.5),
        // so that two of them don't start inside each other.
        for (size_t i = 0; i < c.falling.size(); ++i)
            staff.push_back({c.falling[i], 6.0f, 1.0f + 1.5f * static_cast<float>(i), 0});
        // Standing staff are spread along the table at x = -2.4, -1.2, 0 and 1.2.
        for (size_t i = 0; i < c.standing.size(); ++i)
            staff.push_back({c.standing[i], -2.4f + 1.2f * static_cast<float>(i), 0, 0});
        // A new engine per row keeps the previous row's level and outcome out of this one; the
        // level has to be written before StartGame builds it.
        FreshEngine();
        WriteSingleLevel(staff);
        StartGame();
        // The counters must exist before the frames run, because the reports are raised during
        // StepFrames.
        test::EventCounter cleared(Events::AllStaffDestroyed);
        test::EventCounter destroyed(Events::StaffDestroyed);
        StepFrames(150);
        EXPECT_EQ(destroyed.Count(), static_cast<int>(c.falling.size()));
        // Checked for open levels too: it shows that the falling staff really were taken off the
        // count, so a level that stays open does so because of what stands on it.
        EXPECT_EQ(SpawnedLevel()->GetStaffCount(), static_cast<int>(c.standing.size()));
        EXPECT_EQ(cleared.Count() > 0, c.cleared);
        EXPECT_EQ(GameManager::IsGameSucceed(), c.cleared);
    }
}

TEST_F(LevelTest, DestroyedStaffIsGoneAtTheEndOfItsFrameAndCountedOnce) {
    WriteSingleLevel({{7, 0, 0, 0}, {7, 1.5f, 0, 0}});
    StartGame();
    std::vector<Staff*> staff;
    SpawnedLevel()->GetEntity().GetComponentsInChildren(staff);
    ASSERT_EQ(staff.size(), 2u);
    // A Ref reads as null once its entity is destroyed, so it can be tested after the frame, when
    // a raw pointer would dangle.
    Ref<Entity> first = &staff[0]->GetEntity();
    test::EventCounter destroyed(Events::StaffDestroyed);
    // The report and the count change inside this call, while the entity itself lives on until the
    // frame ends.
    staff[0]->OnTriggerDestroyTrigger();
    EXPECT_EQ(destroyed.Count(), 1);
    EXPECT_NE(first.Get(), nullptr) << "still there while the frame runs";
    EXPECT_EQ(SpawnedLevel()->GetStaffCount(), 1);
    StepFrames(1);
    EXPECT_EQ(first.Get(), nullptr);
}

TEST_F(LevelTest, ProgressIsTheShareOfDestructionReports) {
    std::vector<test::StaffSpec> staff;
    for (int i = 0; i < 10; ++i) staff.push_back({50, -3.0f + 0.65f * static_cast<float>(i), 0, 0});
    WriteSingleLevel(staff);
    StartGame();
    ProgressManager& progress = *ProgressManager::GetInstance();
    std::vector<Staff*> found;
    SpawnedLevel()->GetEntity().GetComponentsInChildren(found);
    // Four of ten are destroyed before the start, so six remain when measuring begins; progress
    // must then include them although the reports came earlier.
    for (int i = 0; i < 4; ++i) found[static_cast<size_t>(i)]->OnTriggerDestroyTrigger();
    StepFrames(1);
    EXPECT_EQ(progress.GetProgress(), 0.0f) << "measured only once the attempt has started";
    Events::RequestGameStart.Call();
    StepFrames(1);
    EXPECT_EQ(progress.GetProgress(), 1.0f - 6.0f / 10.0f);
    EXPECT_LT(progress.GetProgress(), 0.4f);
    // 6/10 as a float is slightly above 0.6, so 1 - 0.6 falls just under 0.4, and times 100 it is
    // cut to 39, not 40. Rounding instead of truncating would change the number shown.
    EXPECT_EQ(progress.GetProgress100(), 39);
    Events::TimeElapsed.Call();
    StepFrames(3);
    EXPECT_EQ(progress.GetProgress100(), 39) << "a loss keeps the last value";
    Events::RequestForceReset.Call();
    EXPECT_EQ(progress.GetProgress(), 0.0f);
    EXPECT_EQ(progress.CurrentState(), &progress.StateIdle());
}

// Ten templates, looping from level 3: each level past the tenth maps into the tail, and the loop counter.
TEST_F(LevelTest, LevelsLoopOverTheTailAfterTheLastTemplate) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("L" + std::to_string(i));
        WriteLevel(names.back(), {{1, 0, 0, 0}});
    }
    WriteGameSettings(names, 3);
    StartGame();
    struct Row {
        int storedLevel, index, loops;
    };
    // The store is zero-based and the tail runs from index 2 to 9, eight templates long. Stored 17
    // is 7 past the first ten, giving index 2 + 7 = 9 in loop 2; stored 18 is 8 past, which wraps
    // to index 2 and opens loop 3.
    const Row rows[] = {{0, 0, 1}, {9, 9, 1}, {10, 2, 2}, {17, 9, 2}, {18, 2, 3}, {25, 9, 3}, {26, 2, 4}};
    for (const Row& r : rows) {
        Store().SetInt(PlayerPrefsKeys::LevelKey, r.storedLevel);
        EXPECT_EQ(LevelsManager::GetLevel(), r.storedLevel + 1);
        EXPECT_EQ(LevelsManager::GetLevelIndex(), r.index) << "stored " << r.storedLevel;
        EXPECT_EQ(LevelsManager::GetLevelLoops(), r.loops) << "stored " << r.storedLevel;
    }
    // The reset after a won level builds the next template.
    Store().SetInt(PlayerPrefsKeys::LevelKey, 9);
    // Stored 9 is level 10. The win and the reset together lead to level 11, whose index is 2,
    // hence the template "L2".
    Events::AllStaffDestroyed.Call();
    Events::RequestForceReset.Call();
    EXPECT_EQ(LevelsManager::GetLevel(), 11);
    EXPECT_EQ(SpawnedLevel()->GetEntity().Name(), "L2");
    // A damaged save never indexes outside the list.
    Store().SetInt(PlayerPrefsKeys::LevelKey, -5);
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 0);
}

struct LoopCase {
    int loopFrom;  // as written in the settings
    std::vector<int> indexes;  // of levels 1..6 with three templates
};

// A loop start below 1 acts as 1 and one above the list acts as its last level. With three
// templates, 0 repeats all of them (0, 1, 2, 0, 1, 2), while 9 acts as 3 and stays on index 2 from
// level 3 on.
TEST_F(LevelTest, LoopStartIsClampedIntoTheList) {
    const LoopCase cases[] = {
        {1, {0, 1, 2, 0, 1, 2}}, {3, {0, 1, 2, 2, 2, 2}}, {0, {0, 1, 2, 0, 1, 2}}, {9, {0, 1, 2, 2, 2, 2}}};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.loopFrom);
        FreshEngine();
        for (const char* n : {"A", "B", "C"}) WriteLevel(n, {{1, 0, 0, 0}});
        WriteGameSettings({"A", "B", "C"}, c.loopFrom);
        StartGame();
        for (int level = 1; level <= 6; ++level) {
            Store().SetInt(PlayerPrefsKeys::LevelKey, level - 1);
            EXPECT_EQ(LevelsManager::GetLevelIndex(), c.indexes[static_cast<size_t>(level - 1)]) << "level " << level;
        }
    }
}

TEST_F(LevelTest, GenerationReplacesTheLevelAtTheEndOfTheFrame) {
    WriteSingleLevel({{1, 0, 0, 0}});
    StartGame();
    Ref<Level> first = SpawnedLevel();
    // The reset builds the new level at once, but the old one is removed only when the frame ends,
    // so for the rest of this frame both exist.
    Events::RequestForceReset.Call();
    Level* second = SpawnedLevel();
    EXPECT_NE(second, first.Get());
    EXPECT_NE(first.Get(), nullptr) << "both exist until the frame ends";
    EXPECT_EQ(second->GetEntity().GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(second->GetEntity().Parent(), nullptr);
    StepFrames(1);
    EXPECT_EQ(first.Get(), nullptr);
    // The old level no longer counts reports.
    std::vector<Staff*> staff;
    second->GetEntity().GetComponentsInChildren(staff);
    test::EventCounter cleared(Events::AllStaffDestroyed);
    // The new level holds a single staff, so this one report clears it; a count of exactly 1 means
    // that only one level answered.
    staff[0]->OnTriggerDestroyTrigger();
    EXPECT_EQ(cleared.Count(), 1);
}

}  // namespace
}  // namespace lh
