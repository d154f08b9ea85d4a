/*
 * Linear searches that turn a state's name or name hash into its index in states; the first match
 * wins.
 */
#include "engine/render/AnimatorController.h"

#include "engine/render/Animator.h"

namespace lh {

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (Animator::StringToHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // A default name that matches no state falls back to index 0, just as an empty one does.
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace lh
