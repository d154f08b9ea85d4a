#pragma once
// Bug checks. A failed assertion calls a replaceable hook (tests install one that throws);
// the default hook logs and aborts.
#include <string_view>

namespace lh {

using AssertHandler = void (*)(std::string_view expression, std::string_view file, int line);
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(std::string_view expression, std::string_view file, int line);

}  // namespace lh

#define LH_ASSERT(expr) ((expr) ? (void)0 : ::lh::AssertFailed(#expr, __FILE__, __LINE__))
