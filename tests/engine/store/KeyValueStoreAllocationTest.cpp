// Game code reads the store on every query, so reads (and writes that change nothing, or that
// overwrite a number) must not touch the heap. This program links the counting allocator.
#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"

#include <cstdlib>
#include <new>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace {
// Allocations so far in this test program (the shared counter replaces operator new).
long AllocationsSoFar() { return static_cast<long>(lh::bench::AllocationCount()); }
}  // namespace

namespace lh {
namespace {

TEST(KeyValueStore, ReadsAndSteadyWritesAllocateNothing) {
    // Keys and texts longer than any small-string buffer, so a hidden copy would have to allocate.
    const std::string intKey = "an integer key well beyond the small string size";
    const std::string floatKey = "a float key well beyond the small string size too";
    const std::string textKey = "a string key well beyond the small string size also";
    const std::string missing = "a missing key well beyond the small string size, too";
    const std::string text = "a stored text well beyond the small string buffer size";
    const std::string other = "another text of exactly the same length as the first!!";
    ASSERT_EQ(text.size(), other.size());

    KeyValueStore store;
    store.SetInt(intKey, 1);
    store.SetFloat(floatKey, 1.0f);
    store.SetString(textKey, text);

    long before = AllocationsSoFar();
    int32_t sum = 0;
    for (int i = 0; i < 100; ++i) {
        sum += store.GetInt(intKey, 0);
        sum += static_cast<int32_t>(store.GetFloat(floatKey, 0.0f));
        sum += static_cast<int32_t>(store.GetStringView(textKey).size());
        sum += store.GetInt(missing, 1);
        sum += store.HasKey(textKey) ? 1 : 0;
        sum += store.TypeOf(floatKey) == StoredType::Float ? 1 : 0;
        store.SetInt(intKey, store.GetInt(intKey));                                     // unchanged
        store.SetInt(intKey, i + 2);                                                    // changed, same type
        store.SetFloat(floatKey, 1.0f);                                                 // unchanged
        store.SetString(textKey, store.GetStringView(textKey) == text ? text : other);  // unchanged
        store.SetString(textKey, i % 2 ? text : other);  // changed, fits the buffer it has
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0);
    EXPECT_GT(sum, 0);
}

TEST(KeyValueStore, SteadyFlushesAllocateNothing) {
    // The engine flushes every frame that changed a value (a coin picked up), so once the save's
    // buffers have grown to fit, a flush of the same shape must not touch the heap.
    test::TempDir dir;
    const std::string coins = "coins collected in this level, a key past the small size";
    const std::string name = "the player's name, another key past the small string size";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.Path()).ok());
    store.SetInt(coins, 1000000);
    store.SetFloat("volume", 0.125f);
    store.SetString(name, std::string(80, 'n'));
    ASSERT_TRUE(store.Flush());

    long before = AllocationsSoFar();
    for (int i = 0; i < 50; ++i) {
        store.SetInt(coins, 1000000 + i);
        store.SetFloat("volume", 0.125f + static_cast<float>(i) / 64.0f);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0);

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()).ok());
    EXPECT_EQ(reopened.GetInt(coins), 1000049);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.125f + 49.0f / 64.0f);
    EXPECT_EQ(reopened.GetString(name), std::string(80, 'n'));
}

}  // namespace
}  // namespace lh
