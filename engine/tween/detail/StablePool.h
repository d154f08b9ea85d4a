#pragma once
// A pool of T in fixed-size chunks: elements never move once made, so a callback stored in
// one can run while the pool grows underneath it. Free slots are reused last-freed first.
#include <cstdint>
#include <memory>
#include <vector>

namespace lh::detail {

template <class T>
class StablePool {
public:
    static constexpr uint32_t kChunkBits = 7;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    T& operator[](uint32_t i) { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    const T& operator[](uint32_t i) const { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }

    /// Makes sure at least `n` elements exist (allocates whole chunks).
    void Reserve(size_t n) {
        while (Reserved() < n) AddChunk();
    }
    /// A free slot; adds a chunk when none is left.
    uint32_t Allocate() {
        if (free_.empty()) AddChunk();
        uint32_t i = free_.back();
        free_.pop_back();
        ++used_;
        return i;
    }
    void Release(uint32_t i) {
        free_.push_back(i);
        --used_;
    }
    size_t Used() const { return used_; }
    size_t Reserved() const { return chunks_.size() * kChunkSize; }
    /// Valid while i < Reserved().
    bool Contains(uint32_t i) const { return i < Reserved(); }

private:
    void AddChunk() {
        auto base = static_cast<uint32_t>(Reserved());
        chunks_.push_back(std::make_unique<T[]>(kChunkSize));
        free_.reserve(Reserved());
        // Lowest index on top, so a fresh pool hands out 0, 1, 2, ...
        for (uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
    }

    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<uint32_t> free_;
    size_t used_ = 0;
};

}  // namespace lh::detail
