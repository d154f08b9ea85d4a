#pragma once
// A pool of T whose elements never move once made, so a callback stored in one can run while
// the pool grows underneath it. The first reservation is one contiguous block (the configured
// capacity: one load away from its index); growth beyond it adds fixed-size chunks. Free slots
// are reused last-freed first.
#include <cstdint>
#include <memory>
#include <vector>

namespace lh::detail {

template <class T>
class StablePool {
public:
    static constexpr uint32_t kChunkBits = 7;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    T& operator[](uint32_t i) { return i < headSize_ ? head_[i] : Overflow(i); }
    const T& operator[](uint32_t i) const { return const_cast<StablePool&>(*this)[i]; }

    /// Makes sure at least `n` elements exist.
    void Reserve(size_t n) {
        if (headSize_ == 0 && n > 0) {
            auto size = static_cast<uint32_t>((n + kChunkSize - 1) / kChunkSize * kChunkSize);
            headStorage_ = std::make_unique<T[]>(size);
            head_ = headStorage_.get();
            headSize_ = size;
            AddFree(0, size);
        }
        while (Reserved() < n) AddChunk();
    }
    /// A free slot; adds a chunk when none is left.
    uint32_t Allocate() {
        if (free_.empty()) {
            if (headSize_ == 0)
                Reserve(kChunkSize);
            else
                AddChunk();
        }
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
    size_t Reserved() const { return headSize_ + chunks_.size() * kChunkSize; }
    bool Contains(uint32_t i) const { return i < Reserved(); }

private:
    T& Overflow(uint32_t i) {
        uint32_t k = i - headSize_;
        return chunks_[k >> kChunkBits][k & (kChunkSize - 1)];
    }
    void AddChunk() {
        auto base = static_cast<uint32_t>(Reserved());
        chunks_.push_back(std::make_unique<T[]>(kChunkSize));
        AddFree(base, kChunkSize);
    }
    void AddFree(uint32_t base, uint32_t count) {
        free_.reserve(Reserved());
        // Lowest index on top, so a fresh pool hands out 0, 1, 2, ...
        for (uint32_t k = count; k-- > 0;) free_.push_back(base + k);
    }

    T* head_ = nullptr;
    uint32_t headSize_ = 0;
    std::unique_ptr<T[]> headStorage_;
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<uint32_t> free_;
    size_t used_ = 0;
};

}  // namespace lh::detail
