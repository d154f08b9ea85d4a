#include "framework/utils/AnimatorExtensions.h"

#include <string>

#include "engine/core/Log.h"

namespace lh::Extensions {

std::string_view GetCurrentAnimationName(const Animator& animator) {
    std::string_view clip = animator.CurrentClipName(0);
    if (clip.empty())
        Log::Error("Extensions::GetCurrentAnimationName: the animator on \"" + animator.Name() +
                       "\" plays no clip on layer 0",
                   &animator);
    return clip;
}

float GetNormalizedTime(const Animator& animator, int layer) {
    return animator.GetCurrentStateInfo(layer).normalizedTime;
}

void PlayAtNormalizedTime(Animator& animator, float normalizedTime) {
    // State hash 0 names the current state; layer -1 the first layer that has it.
    animator.Play(0, -1, normalizedTime);
}

}  // namespace lh::Extensions
