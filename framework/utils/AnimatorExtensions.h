#pragma once
// Extensions on animators: the current clip, the current normalized time, replaying the
// current state from a given time.
#include <string_view>

#include "engine/render/Animator.h"

namespace lh::Extensions {

/// The name of the clip the current state of layer 0 plays. An animator without a current
/// clip logs an error naming it and gives "".
std::string_view GetCurrentAnimationName(const Animator& animator);
/// The normalized time of the current state of `layer`: completed loops plus the fraction of
/// the current one (0 for an animator without a state).
float GetNormalizedTime(const Animator& animator, int layer);
/// Plays the current state again from `normalizedTime` (0 = its start).
void PlayAtNormalizedTime(Animator& animator, float normalizedTime);

}  // namespace lh::Extensions
