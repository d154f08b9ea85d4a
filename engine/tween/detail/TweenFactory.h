#pragma once
// What the Tween factories share with engine/tween/targets, which makes the tweens of UI,
// render and camera targets. Only engine/tween includes this.
#include "engine/tween/Animation.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/TweenCore.h"

namespace lh::detail {

/// A new tween of `kind` on `target`, or nullptr (logged, `what` names the call) without an engine.
TweenNode* MakeTween(const char* what, TweenKind kind, const Object& target, float duration, AnimationId& id);
/// MakeTween with the end value set.
Tween VectorTween(const char* what, TweenKind kind, const Object& target, const TweenValue& end, float duration);

}  // namespace lh::detail
