/*
 * Keeps one program-wide table from handler names to type-erased calls and runs click callbacks
 * through it. Register fills the table, and Invoke looks the name up on every call.
 */
#include "framework/ui/ClickCallback.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace lh {

namespace {
std::map<std::string, ClickActions::Action, std::less<>>& Actions() {
    // Built on first use, so that registration works even during static initialisation;
    // std::less<> lets find() take a string_view without making a string.
    static std::map<std::string, ClickActions::Action, std::less<>> actions;
    return actions;
}
}  // namespace

// Registering a name again replaces its earlier action.
void ClickActions::Add(std::string name, Action action) { Actions()[std::move(name)] = std::move(action); }

bool ClickActions::IsRegistered(std::string_view name) { return Actions().find(name) != Actions().end(); }

void ClickActions::Invoke(const ClickCallback& callback, const Object* owner) {
    auto it = Actions().find(callback.method);
    if (it == Actions().end()) {
        Log::Error("click callback \"" + callback.method + "\" is not a registered handler", owner);
        return;
    }
    Entity* target = callback.target.Get();
    if (!target) {
        Log::Error("click callback \"" + callback.method + "\" has no target object", owner);
        return;
    }
    if (!it->second(*target))
        Log::Error("click callback \"" + callback.method + "\": \"" + target->Name() +
                       "\" has no component of its type",
                   owner);
}

}  // namespace lh
