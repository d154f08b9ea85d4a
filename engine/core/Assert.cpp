/*
 * Reports a failed assertion to the installed handler, if there is one, then logs it and aborts.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace lh {

namespace {
AssertHandler g_handler = nullptr;
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = g_handler;
    g_handler = handler;
    return old;
}

void AssertFailed(std::string_view expression, std::string_view file, int line) {
    // A handler that throws skips the abort; one that returns falls through to it.
    if (g_handler) g_handler(expression, file, line);
    std::string text = "assertion failed: " + std::string(expression) + " at " + std::string(file) + ":" +
                       std::to_string(line);
    Log::Error(text);
    std::abort();
}

}  // namespace lh
