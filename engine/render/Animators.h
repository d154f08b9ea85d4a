#pragma once
// The per-frame animation pass over every enabled animator.
#include <vector>

#include "engine/render/Animator.h"

namespace lh {

class Animators {
public:
    /// Advances each enabled animator by `scaledDelta` seconds and runs its IK callbacks. Called
    /// once per frame by the engine, after the components' frame callbacks.
    static void Update(float scaledDelta);
    static const std::vector<Animator*>& Enabled() { return List(); }

private:
    friend class Animator;
    static std::vector<Animator*>& List();
};

}  // namespace lh
