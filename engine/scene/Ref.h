#pragma once
// Ref<T>: the weak handle every stored reference to an entity or component uses.
// It reads as empty once its target has been destroyed (at the end of the frame in which
// destruction was requested, or at once for the immediate form).
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/scene/Object.h"

namespace lh {

template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it has been destroyed. Never store the raw pointer.
    T* Get() const {
        // Checked here rather than on the class so that a type can hold a Ref to itself.
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an Object type");
        return static_cast<T*>(Object::Resolve(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { handle_ = {}; }
    ObjectHandle Handle() const { return handle_; }

    /// The target as a U when it is one, else an empty handle.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    /// Two handles are equal when they name the same live target or are both empty:
    /// a destroyed target compares equal to nullptr.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        const Object* a = Get();
        const Object* b = o.Get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return IsEmpty(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectHandle handle_;
};

}  // namespace lh

// Equal handles hash alike at every moment, so a handle whose target has gone hashes as an
// empty one. A hashed container keyed by Ref must therefore drop a key before its target is
// destroyed (or be rebuilt after): a key's hash may not change while it is stored.
template <class T>
struct std::hash<lh::Ref<T>> {
    size_t operator()(const lh::Ref<T>& r) const noexcept {
        auto h = r.IsEmpty() ? lh::ObjectHandle{} : r.Handle();
        const uint64_t key = (static_cast<uint64_t>(h.slot) << 32) | h.generation;
        return std::hash<uint64_t>{}(key ^ (static_cast<uint64_t>(h.world) * 0x9E3779B97F4A7C15ull));
    }
};
