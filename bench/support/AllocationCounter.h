#pragma once
// Counts every global allocation in a benchmark program, so that steady-state loops can
// report allocs_per_frame / allocs_per_op. Linking this file replaces global operator new.
#include <cstdint>

namespace lh::bench {

/// Allocations made by this process so far (all threads).
uint64_t AllocationCount();

/// Measures allocations between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace lh::bench
