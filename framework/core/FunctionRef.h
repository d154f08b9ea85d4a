#pragma once
// FunctionRef<R(Args...)>: a non-owning reference to a callable, for parameters that are
// called before the function returns and never stored. Making and calling one never
// allocates. The referenced callable must outlive the call it is passed to; an empty
// FunctionRef (the default) is falsy and must not be called.
#include <memory>
#include <type_traits>
#include <utility>

namespace lh {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    constexpr FunctionRef() = default;
    constexpr FunctionRef(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& callable)  // NOLINT: implicit, like a function parameter of callable type
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          invoke_([](void* target, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...);
          }) {}

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) const { return invoke_(target_, std::forward<Args>(args)...); }

private:
    void* target_ = nullptr;
    R (*invoke_)(void*, Args...) = nullptr;
};

}  // namespace lh
