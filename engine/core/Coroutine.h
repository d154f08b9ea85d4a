#pragma once
// The coroutine library types under one name, lh::coro, for every standard library we build
// with: the C++20 header where the library has it, the Coroutines TS header where it does not
// (the web toolchain's libc++ 13, which clang 14 drives through std::experimental).
#include <version>  // defines the library's version macros
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace lh::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lh::coro
#else
#include <coroutine>
namespace lh::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lh::coro
#endif
