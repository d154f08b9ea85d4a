#pragma once
// What a button runs when clicked, as content can name it: a component type's handler on an
// object of the same file.
//
//   "onClick": [{"target": "Canvas/Start", "method": "Start.Click_StartGame"}]
//
// Handlers are made nameable once, beside the type that has them:
//   ClickActions::Register<Start>("Start.Click_StartGame", &Start::Click_StartGame);
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"

namespace lh {

class Entity;

struct ClickCallback {
    /// The object whose component handles the click.
    Ref<Entity> target;
    /// "Type.Method" as registered with ClickActions.
    std::string method;
};

class ClickActions {
public:
    using Action = std::function<bool(Entity&)>;

    /// Makes `name` call `handler` on the first T of the target object.
    template <class T>
    static void Register(std::string name, void (T::*handler)()) {
        Add(std::move(name), [handler](Entity& e) {
            T* t = e.template GetComponent<T>();
            if (!t) return false;
            (t->*handler)();
            return true;
        });
    }
    static bool IsRegistered(std::string_view name);
    /// Runs the callback; a missing target, an unknown name or a target without the handler's
    /// type is reported to the error log (naming `owner`) and skipped.
    static void Invoke(const ClickCallback& callback, const Object* owner);

private:
    static void Add(std::string name, Action action);
};

}  // namespace lh
