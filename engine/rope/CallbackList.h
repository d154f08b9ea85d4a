#pragma once
// A list of callbacks bound to a receiver and a method. Two bindings of the same receiver and
// method are the same binding (adding it twice keeps one). Invoking allocates nothing, and a
// callback may add or remove bindings while the list is being invoked (removed ones are
// skipped, added ones wait for the next invocation), or destroy the list's owner and the list
// with it (the invocation then ends at once, touching nothing of it).
//
//   solver.OnBeginStep().Add<&Hand::OnResetSurfaceInfo>(this);
//   solver.OnBeginStep().Remove<&Hand::OnResetSurfaceInfo>(this);
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/scene/HookGuard.h"
#include "engine/scene/Object.h"

namespace lh {

template <class... Args>
class CallbackList {
public:
    using Function = void (*)(void* receiver, Args... args);

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() {
        for (Invocation* i = invocation_; i; i = i->outer) i->alive = false;
    }

    template <auto Method, class T>
    void Add(T* receiver) {
        Add(receiver, &Thunk<Method, T>);
        if constexpr (std::is_base_of_v<Object, T>) Find(receiver, &Thunk<Method, T>)->context = receiver;
    }
    template <auto Method, class T>
    void Remove(T* receiver) {
        Remove(receiver, &Thunk<Method, T>);
    }
    template <auto Method, class T>
    bool Contains(T* receiver) const {
        const Entry* e = Find(receiver, &Thunk<Method, T>);
        return e && !e->removed;
    }

    /// A plain function with a context pointer.
    void Add(void* receiver, Function fn) {
        if (Entry* e = Find(receiver, fn)) {
            e->removed = false;
            return;
        }
        entries_.push_back({receiver, fn, false, nullptr});
    }
    void Remove(void* receiver, Function fn) {
        Entry* e = Find(receiver, fn);
        if (!e) return;
        e->removed = true;
        if (depth_ == 0) Compact();
    }

    /// Calls every binding; one that throws is logged (naming its receiver when that is a scene
    /// object) and the others still run.
    void Invoke(Args... args) {
        Invocation self{true, invocation_};
        invocation_ = &self;
        ++depth_;
        for (size_t i = 0, n = entries_.size(); i < n; ++i) {
            Entry e = entries_[i];
            if (e.removed) continue;
            GuardHook(e.context, "a rope callback", [&e, &args...] { e.fn(e.receiver, args...); });
            if (!self.alive) return;  // the list is gone
        }
        invocation_ = self.outer;
        if (--depth_ == 0) Compact();
    }

    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        void* receiver;
        Function fn;
        bool removed;
        const Object* context;  // the receiver when it is a scene object, for the log
    };
    template <auto Method, class T>
    static void Thunk(void* receiver, Args... args) {
        (static_cast<T*>(receiver)->*Method)(args...);
    }
    Entry* Find(const void* receiver, Function fn) const {
        for (const Entry& e : entries_)
            if (e.receiver == receiver && e.fn == fn) return const_cast<Entry*>(&e);
        return nullptr;
    }
    void Compact() {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
            entries_.end());
    }

    // The invocations running (innermost first), told when the list is destroyed under them.
    struct Invocation {
        bool alive;
        Invocation* outer;
    };

    std::vector<Entry> entries_;
    int depth_ = 0;
    Invocation* invocation_ = nullptr;
};

}  // namespace lh
