#pragma once
// ExclusiveRandom<T>: hands out the elements of a set in random order, each once per round.
// When a round is exhausted the next GetNext() starts a new one, so across a round boundary
// the same element may come twice in a row. Duplicates in the set come as often as they occur.
//
//   ExclusiveRandom<int> picker({1, 2, 3});
//   int a = picker.GetNext(), b = picker.GetNext(), c = picker.GetNext();  // 1, 2, 3 in some order
//
// Draws use the engine's global random generator, so a run with the same seed repeats.
#include <initializer_list>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utils/Extensions.h"

namespace lh {

template <class T>
class ExclusiveRandom {
public:
    ExclusiveRandom() = default;
    ExclusiveRandom(std::initializer_list<T> items) { AddRange(items); }
    template <std::ranges::input_range R>
    explicit ExclusiveRandom(const R& items) {
        AddRange(items);
    }

    /// Starts a new round: every element of the set is available again.
    void Reset() { elements = originalArray; }
    /// Empties the set and the current round.
    void Clear() {
        originalArray.clear();
        elements.clear();
    }
    /// Adds to the set and to the current round.
    void AddElement(const T& element) {
        originalArray.push_back(element);
        elements.push_back(element);
    }
    template <std::ranges::input_range R>
    void AddRange(const R& collection) {
        for (const auto& item : collection) AddElement(item);
    }
    void AddRange(std::initializer_list<T> collection) {
        for (const auto& item : collection) AddElement(item);
    }
    /// Each item removes the first equal element from the set and from the current round.
    template <std::ranges::input_range R>
    void RemoveRange(const R& collection) {
        Extensions::RemoveRange(originalArray, collection);
        Extensions::RemoveRange(elements, collection);
    }
    /// Whether the current round has an element left.
    bool HasNext() const { return !elements.empty(); }

    /// A random element not yet handed out in this round. Throws std::out_of_range when the
    /// set is empty.
    T GetNext() {
        if (elements.empty()) elements.insert(elements.end(), originalArray.begin(), originalArray.end());
        if (elements.empty()) throw std::out_of_range("ExclusiveRandom::GetNext: the set is empty");
        const int index = Extensions::GetRandomIndex(elements);
        T value = std::move(elements[static_cast<size_t>(index)]);
        elements.erase(elements.begin() + index);
        return value;
    }

    /// The whole set, in insertion order.
    std::vector<T> originalArray;
    /// What the current round has left.
    std::vector<T> elements;
};

}  // namespace lh
