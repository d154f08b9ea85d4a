/*
 * Turns an exception that escaped a hook into one log line and, while a HookErrorCapture is open,
 * into that capture's message. The text is built from the hook, the target's readable type and its
 * name. Open captures form a chain through g_capture, each restoring the one it replaced, so they
 * must end in the reverse order of their creation.
 */
#include "engine/scene/HookGuard.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace lh {

namespace {

HookErrorCapture* g_capture = nullptr;

std::string TypeName(const Object& o) {
    const char* mangled = typeid(o).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw type
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // The engine's namespace and anonymous ones say nothing a reader of the log needs.
    for (std::string_view noise : {"(anonymous namespace)::", "lh::"})
        for (size_t at = 0; (at = name.find(noise, at)) != std::string::npos;) {
            // A match counts only at the start of a name: "lh::Door" becomes "Door", while
            // "mylh::Door" stays whole.
            const bool whole = at == 0 || !(std::isalnum(static_cast<unsigned char>(name[at - 1])) || name[at - 1] == '_');
            if (whole)
                name.erase(at, noise.size());
            else
                at += noise.size();
        }
    return name;
}

}  // namespace

HookErrorCapture::HookErrorCapture() : previous_(g_capture) { g_capture = this; }
HookErrorCapture::~HookErrorCapture() { g_capture = previous_; }

namespace detail {

void ReportHookException(const Object* target, const char* hook, const char* what) noexcept {
    try {
        std::string text = hook;
        if (target) text += " of " + TypeName(*target) + " on \"" + target->Name() + "\"";
        text += " threw: ";
        text += what;
        Log::Exception(std::string_view(text), target);
        // Only the innermost capture is fed, and a later exception never replaces its first
        // message.
        if (g_capture && g_capture->message_.empty()) g_capture->message_ = text;
    } catch (...) {
        // Out of memory while reporting: the report is lost, the engine goes on.
    }
}

}  // namespace detail
}  // namespace lh
