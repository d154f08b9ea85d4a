#pragma once
// ContextPart<State>: where a process-wide facade (Time, Input, Layers, ...) finds its state.
// Each engine context (engine/loop/EngineContext.h) owns one State of every part and points the
// part at it while it is current; with no engine alive, the part reads its built-in State, which
// is the default context's. A read is one load through a pointer.
//
//     struct TimeState { float deltaTime = 0; ... };
//     static float DeltaTime() { return ContextPart<TimeState>::Get().deltaTime; }
//
// Main thread only, like everything that reads it.
#include <vector>

namespace lh {

/// A part that is a list of T (enabled cameras, lights, canvases, ...); `Tag` tells apart two lists
/// of the same type.
template <class T, int Tag = 0>
struct ContextList {
    std::vector<T*> items;
};

/// A part that names the current one of the live T of a context (its world, physics world, tween
/// engine, UI event system): the one made current last, else the one made last, that is still
/// alive. Each T belongs to the context it was made in; its construction, MakeCurrent and
/// destruction go to that context's part.
template <class T>
class ContextCurrent {
public:
    T* Get() const { return live_.empty() ? nullptr : live_.back(); }
    void Add(T* item) { live_.push_back(item); }
    void Remove(T* item) { std::erase(live_, item); }
    void MakeCurrent(T* item) {
        Remove(item);
        live_.push_back(item);
    }

private:
    std::vector<T*> live_;  // oldest first
};

template <class State>
class ContextPart {
public:
    ContextPart() = delete;

    /// The current context's State.
    static State& Get() { return *current_; }
    /// Engine context side: reads go to `state` from now on; nullptr: the default context's.
    static void Bind(State* state) { current_ = state ? state : &builtIn_; }
    /// The default context's State.
    static State& BuiltIn() { return builtIn_; }

private:
    static inline State builtIn_{};
    static inline State* current_ = &builtIn_;
};

}  // namespace lh
