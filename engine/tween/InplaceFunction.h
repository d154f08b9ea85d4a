#pragma once
// InplaceFunction<R(Args...)>: a callable wrapper that keeps its target inside the object
// (Capacity bytes, 48 by default) and never allocates. Tweens store their callbacks in
// pooled slots, so creating and killing them in steady play costs no heap traffic.
//
// A callable larger than Capacity is refused at compile time: capture a pointer, a Ref<T>
// or an index instead of whole objects. Targets must be nothrow-movable; copying the
// wrapper needs a copyable target (copying one that holds a move-only target asserts).
// A wrapper moved from is empty: the tween core moves a callback out of its slot to run it and
// then reads the slot to see whether the callback set a new one.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace lh {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, InplaceFunction> &&
                                       std::is_invocable_r_v<R, Fn&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        static_assert(sizeof(Fn) <= Capacity,
                      "InplaceFunction: the callable is larger than the inline buffer; capture less "
                      "(a pointer, a Ref or an id) or use a larger Capacity");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "InplaceFunction: over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Fn>,
                      "InplaceFunction: the callable must be nothrow-movable");
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        invoke_ = &Invoke<Fn>;
        manage_ = &Manage<Fn>;
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    /// Calls the target. Calling an empty wrapper is a bug (asserts).
    R operator()(Args... args) const {
        LH_ASSERT(invoke_ != nullptr);
        return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (manage_) manage_(Op::Destroy, storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    enum class Op { Destroy, Move, Copy };
    using Invoker = R (*)(void*, Args&&...);
    using Manager = void (*)(Op, void* self, void* other);

    template <class Fn>
    static R Invoke(void* storage, Args&&... args) {
        return (*std::launder(static_cast<Fn*>(storage)))(std::forward<Args>(args)...);
    }
    template <class Fn>
    static void Manage(Op op, void* self, void* other) {
        Fn* fn = std::launder(static_cast<Fn*>(self));
        switch (op) {
            case Op::Destroy:
                fn->~Fn();
                break;
            case Op::Move: {
                Fn* src = std::launder(static_cast<Fn*>(other));
                ::new (self) Fn(std::move(*src));
                src->~Fn();
                break;
            }
            case Op::Copy:
                if constexpr (std::is_copy_constructible_v<Fn>) {
                    ::new (self) Fn(*std::launder(static_cast<const Fn*>(other)));
                } else {
                    LH_ASSERT(!"InplaceFunction: copying a move-only callable");
                }
                break;
        }
    }

    void MoveFrom(InplaceFunction& other) noexcept {
        if (!other.manage_) return;
        other.manage_(Op::Move, storage_, other.storage_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }
    void CopyFrom(const InplaceFunction& other) {
        if (!other.manage_) return;
        other.manage_(Op::Copy, storage_, const_cast<unsigned char*>(other.storage_));
        invoke_ = other.invoke_;
        manage_ = other.manage_;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
};

/// The callback type of tweens and sequences: 48 bytes of captures, no allocation.
using TweenCallback = InplaceFunction<void()>;

}  // namespace lh
