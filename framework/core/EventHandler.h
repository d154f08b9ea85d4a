#pragma once
// EventHandler<Args...>: what an event calls. A handler is a receiver and one of its methods
// (or a plain function), held by value in 32 bytes: making, copying, comparing and calling one
// never allocates.
//
// Lifetime contract: the handler keeps a raw pointer to its receiver and does not own or
// track it. Receivers are components that remove their own subscriptions when destroyed
// (subscribe when created, unsubscribe in OnDestroy); a receiver that outlives none of its
// subscriptions must never be left subscribed. Debug builds check the contract: a handler
// bound to an Object keeps the object's handle too, and a raise that would reach a destroyed
// receiver reports it and skips the handler (Event::Call). Release builds keep 32 bytes.
#include <cstring>
#include <type_traits>

#include "engine/scene/Object.h"

#ifndef NDEBUG
#define LH_EVENT_RECEIVER_CHECK 1
#else
#define LH_EVENT_RECEIVER_CHECK 0
#endif

namespace lh {

namespace detail {

template <class M>
struct MethodTraits;
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...)> {
    using Class = C;
    using Return = R;
    static constexpr bool kConst = false;
};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const> {
    using Class = C;
    using Return = R;
    static constexpr bool kConst = true;
};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) noexcept> : MethodTraits<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const noexcept> : MethodTraits<R (C::*)(P...) const> {};

struct MethodProbe {
    void Method();
};

}  // namespace detail

template <class... Args>
class EventHandler {
public:
    /// An empty handler: calls nothing, equals only other empty handlers, and is refused by
    /// Event::Subscribe.
    constexpr EventHandler() = default;

    /// Binds `method` of `receiver`. The method returns void and accepts the event's
    /// arguments (by value or by const reference). A null receiver or method gives an empty
    /// handler. Two handlers made from the same receiver and the same method compare equal.
    template <class R, class M>
    EventHandler(R* receiver, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "bind a receiver to one of its methods");
        using Traits = detail::MethodTraits<M>;
        using C = typename Traits::Class;
        using Target = std::conditional_t<Traits::kConst, const C, C>;
        static_assert(std::is_void_v<typename Traits::Return>, "event handlers return void");
        static_assert(std::is_base_of_v<C, std::remove_const_t<R>>,
                      "the method must belong to the receiver's class");
        static_assert(std::is_invocable_v<M, Target*, const Args&...>,
                      "the method cannot take this event's arguments");
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than the handler's storage");
        if (receiver == nullptr || method == nullptr) return;
        Target* target = receiver;  // the base-class adjustment happens here, once
        receiver_ = const_cast<void*>(static_cast<const void*>(target));
        std::memcpy(method_, &method, sizeof(M));
        invoke_ = &InvokeMethod<Target, M>;
#if LH_EVENT_RECEIVER_CHECK
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<R>>)
            receiverHandle_ = static_cast<const Object*>(receiver)->Handle();
#endif
    }

    /// Binds a plain function (a static method, or a capture-less lambda converted with `+`).
    template <class F>
    explicit EventHandler(F* function) {
        static_assert(std::is_function_v<F>, "a plain function pointer");
        static_assert(std::is_invocable_r_v<void, F*, const Args&...>,
                      "the function cannot take this event's arguments");
        static_assert(sizeof(F*) <= kMethodBytes);
        if (function == nullptr) return;
        std::memcpy(method_, &function, sizeof(F*));
        invoke_ = &InvokeFunction<F>;
    }

    bool IsEmpty() const { return invoke_ == nullptr; }
    /// The bound receiver, or nullptr for plain functions and empty handlers.
    const void* Receiver() const { return receiver_; }

#if LH_EVENT_RECEIVER_CHECK
    /// The receiver's object handle (debug builds; null for receivers that are no Object).
    ObjectHandle ReceiverHandle() const { return receiverHandle_; }
#endif

    /// Calls the handler; an empty handler does nothing. Exceptions pass through.
    void operator()(const Args&... args) const {
        if (invoke_) invoke_(*this, args...);
    }

    /// Same receiver and same method (of the same class), or both empty.
    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.receiver_ == b.receiver_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, kMethodBytes) == 0
#if LH_EVENT_RECEIVER_CHECK
               // A receiver made where a destroyed one was is another receiver: its handler is
               // neither a duplicate of the gone one's nor what its unsubscription removes.
               && a.receiverHandle_ == b.receiverHandle_
#endif
            ;
    }

private:
    static constexpr size_t kMethodBytes = sizeof(void(detail::MethodProbe::*)());
    using Invoker = void (*)(const EventHandler&, const Args&...);

    template <class Target, class M>
    static void InvokeMethod(const EventHandler& self, const Args&... args) {
        M method;
        std::memcpy(&method, self.method_, sizeof(M));
        (static_cast<Target*>(self.receiver_)->*method)(args...);
    }

    template <class F>
    static void InvokeFunction(const EventHandler& self, const Args&... args) {
        F* function;
        std::memcpy(&function, self.method_, sizeof(F*));
        function(args...);
    }

    void* receiver_ = nullptr;
    // One instantiation per (class, method type): tells apart methods of different classes
    // whose pointers happen to share their bytes.
    Invoker invoke_ = nullptr;
    // Unused bytes stay zero, so the bytes compare equal exactly when the pointers do.
    unsigned char method_[kMethodBytes] = {};
#if LH_EVENT_RECEIVER_CHECK
    ObjectHandle receiverHandle_;
#endif
};

}  // namespace lh
