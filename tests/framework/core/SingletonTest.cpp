/*
 * Checks how BaseSingleton tracks one current instance for each derived type as components are
 * added, destroyed and activated. Registration happens in the creation step, so a subclass that
 * overrides OnCreate has to call the base version to become the instance. A capturing log sink is
 * set up before the first component wherever a test asserts on duplicate reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/core/BaseSingleton.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class CoinsManager : public BaseSingleton<CoinsManager> {};

// Extends the creation step, as managers do: the base step has run by the time its own runs.
class TimeManager : public BaseSingleton<TimeManager> {
public:
    bool wasInstanceAtCreate = false;

protected:
    void OnCreate() override {
        BaseSingleton<TimeManager>::OnCreate();
        // Read right after the base call, this records whether registration was already done
        // inside OnCreate.
        wasInstanceAtCreate = GetInstance() == this;
    }
};

using BaseSingletonTest = test::EngineFixture;

TEST_F(BaseSingletonTest, NewestInstanceWinsAndTheDuplicateIsReported) {
    CapturingLogSink log;
    EXPECT_EQ(CoinsManager::GetInstance(), nullptr);
    CoinsManager* first = Entity::Create("Coins A")->AddComponent<CoinsManager>();
    EXPECT_EQ(CoinsManager::GetInstance(), first);
    EXPECT_TRUE(log.Entries().empty());

    CoinsManager* second = Entity::Create("Coins B")->AddComponent<CoinsManager>();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, "Coins B dublicated.");
    // The error carries the newcomer as its context, not the instance it replaces.
    EXPECT_EQ(log.Entries()[0].context, second);
    EXPECT_EQ(CoinsManager::GetInstance(), second);
    EXPECT_TRUE(first->IsActiveAndEnabled()) << "the older one keeps running";
}

TEST_F(BaseSingletonTest, DestroyedInstanceReadsEmptyAndItsSuccessorIsNoDuplicate) {
    CapturingLogSink log;
    CoinsManager* first = Entity::Create("Coins")->AddComponent<CoinsManager>();
    World::Destroy(&first->GetEntity());
    // Destroy is followed by one frame before the instance is expected to read as null.
    StepFrames(1);
    EXPECT_EQ(CoinsManager::GetInstance(), nullptr);
    // The name is reused on purpose: a duplicate is judged by a live instance, not by the entity's
    // name.
    CoinsManager* next = Entity::Create("Coins")->AddComponent<CoinsManager>();
    EXPECT_EQ(CoinsManager::GetInstance(), next);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BaseSingletonTest, EachTypeHasItsOwnInstanceAndExtensionsRunAfterTheBaseStep) {
    CapturingLogSink log;
    CoinsManager* coins = Entity::Create("Coins")->AddComponent<CoinsManager>();
    TimeManager* time = Entity::Create("Time")->AddComponent<TimeManager>();
    EXPECT_EQ(CoinsManager::GetInstance(), coins);
    EXPECT_EQ(TimeManager::GetInstance(), time);
    EXPECT_TRUE(time->wasInstanceAtCreate);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BaseSingletonTest, AnInactiveObjectRegistersWhenItFirstBecomesActive) {
    Entity* e = Entity::Create("Coins", {.active = false});
    CoinsManager* coins = e->AddComponent<CoinsManager>();
    // Adding the component to an inactive entity does not run the registration; SetActive(true)
    // below triggers it.
    EXPECT_EQ(CoinsManager::GetInstance(), nullptr);
    e->SetActive(true);
    EXPECT_EQ(CoinsManager::GetInstance(), coins);
}

}  // namespace
}  // namespace lh
