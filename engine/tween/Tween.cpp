/*
 * Builds tweens in two steps: take a pooled node from the current engine's core, then fill in what
 * its kind needs, and hand back only an id wrapped in a Tween. Built-in kinds store a target
 * handle and an end value, while custom tweens store a getter and a setter in place of a target.
 * No value is animated here; the nodes are played later by the engine's update. With no engine, an
 * error is logged and the returned Tween holds a default id, so callers can go on using it. The
 * factories pass their own name along only for that error message.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/TweenFactory.h"

namespace lh {

namespace {

using detail::TweenKind;
using detail::TweenNode;

}  // namespace

namespace detail {
// Writes `id` only on success, so a caller's default id stays untouched when null comes back. The
// pointer leads into pooled storage, which can grow, so callers fill the node at once and keep the
// id, not the pointer.
TweenNode* MakeTween(const char* what, TweenKind kind, const Object& target, float duration, AnimationId& id) {
    TweenEngine* engine = TweenEngine::CurrentOrNull();
    if (!engine) {
        Log::Error(std::string("Tween::") + what +
                   ": no TweenEngine exists (the game engine makes one); nothing is animated");
        return nullptr;
    }
    // The core gets the target's handle, not its address; this is what lets a tween notice that
    // its target has been destroyed.
    id = engine->Core().NewTween(kind, target.Handle(), duration);
    return &engine->Core().TweenAt(id.slot);
}

Tween VectorTween(const char* what, TweenKind kind, const Object& target, const TweenValue& end, float duration) {
    AnimationId id;
    // When no node was made, `id` is still the default one and the Tween returned below is an
    // empty handle.
    if (TweenNode* n = MakeTween(what, kind, target, duration, id)) n->to = end;
    return Tween(id);
}
}  // namespace detail

namespace {

using detail::MakeTween;

Tween Vector(const char* what, TweenKind kind, const Object& target, const TweenValue& end, float duration) {
    return detail::VectorTween(what, kind, target, end, duration);
}

// Makes a tween of one coordinate. The end value goes into v[0] whatever the axis is, and `axis`
// (0 = x, 1 = y, 2 = z) says which coordinate it belongs to: MoveYTo(t, 5, 1) stores axis 1 and
// v[0] = 5, not v[1] = 5.
Tween Axis(const char* what, TweenKind kind, const Object& target, int axis, float end, float duration) {
    AnimationId id;
    if (TweenNode* n = MakeTween(what, kind, target, duration, id)) {
        n->axis = static_cast<uint8_t>(axis);
        n->to.v[0] = end;
    }
    return Tween(id);
}

}  // namespace

Tween Tween::MoveTo(Transform& target, const Vector3& position, float duration) {
    return Vector("MoveTo", TweenKind::Position, target, TweenValue::From(position), duration);
}
Tween Tween::MoveXTo(Transform& target, float x, float duration) {
    return Axis("MoveXTo", TweenKind::PositionAxis, target, 0, x, duration);
}
Tween Tween::MoveYTo(Transform& target, float y, float duration) {
    return Axis("MoveYTo", TweenKind::PositionAxis, target, 1, y, duration);
}
Tween Tween::MoveZTo(Transform& target, float z, float duration) {
    return Axis("MoveZTo", TweenKind::PositionAxis, target, 2, z, duration);
}
Tween Tween::MoveLocalTo(Transform& target, const Vector3& localPosition, float duration) {
    return Vector("MoveLocalTo", TweenKind::LocalPosition, target, TweenValue::From(localPosition), duration);
}
Tween Tween::MoveLocalXTo(Transform& target, float x, float duration) {
    return Axis("MoveLocalXTo", TweenKind::LocalPositionAxis, target, 0, x, duration);
}
Tween Tween::MoveLocalYTo(Transform& target, float y, float duration) {
    return Axis("MoveLocalYTo", TweenKind::LocalPositionAxis, target, 1, y, duration);
}
Tween Tween::MoveLocalZTo(Transform& target, float z, float duration) {
    return Axis("MoveLocalZTo", TweenKind::LocalPositionAxis, target, 2, z, duration);
}

Tween Tween::MoveAnchoredTo(RectTransform& target, Vector2 anchoredPosition, float duration) {
    return Vector("MoveAnchoredTo", TweenKind::AnchoredPosition, target, TweenValue::From(anchoredPosition),
                  duration);
}
Tween Tween::MoveAnchoredXTo(RectTransform& target, float x, float duration) {
    return Axis("MoveAnchoredXTo", TweenKind::AnchoredAxis, target, 0, x, duration);
}
Tween Tween::MoveAnchoredYTo(RectTransform& target, float y, float duration) {
    return Axis("MoveAnchoredYTo", TweenKind::AnchoredAxis, target, 1, y, duration);
}
Tween Tween::SizeTo(RectTransform& target, Vector2 sizeDelta, float duration) {
    return Vector("SizeTo", TweenKind::SizeDelta, target, TweenValue::From(sizeDelta), duration);
}
// A size tween carries two numbers: v[0] is the animated side, v[1] the side that is held. Axis
// fills only v[0] and returns just a handle, so the node is looked up again by slot to add the
// current height.
Tween Tween::WidthTo(RectTransform& target, float width, float duration) {
    Tween t = Axis("WidthTo", TweenKind::SizeAxis, target, 0, width, duration);
    if (auto* e = TweenEngine::CurrentOrNull(); e && !t.IsNull())
        e->Core().TweenAt(t.Id().slot).to.v[1] = target.SizeDelta().y;
    return t;
}
// The order is animated side first, not x then y: with a size delta of (200, 50), HeightTo(80)
// stores axis 1 and {80, 200}.
Tween Tween::HeightTo(RectTransform& target, float height, float duration) {
    Tween t = Axis("HeightTo", TweenKind::SizeAxis, target, 1, height, duration);
    // The null test matters because a default id's slot does not belong to a tween made here.
    if (auto* e = TweenEngine::CurrentOrNull(); e && !t.IsNull())
        e->Core().TweenAt(t.Id().slot).to.v[1] = target.SizeDelta().x;
    return t;
}

// TweenValue::From copies the four components as they are, and spherical interpolation needs unit
// quaternions, so the caller's rotation is normalized first.
Tween Tween::RotateTo(Transform& target, const Quaternion& rotation, float duration) {
    return Vector("RotateTo", TweenKind::Rotation, target, TweenValue::From(rotation.Normalized()), duration);
}
// The angles become one quaternion before they are stored, so whole turns are lost: (0, 370, 0)
// ends at the same rotation as (0, 10, 0). Spin further than half a turn with several tweens or
// with loops.
Tween Tween::RotateTo(Transform& target, const Vector3& eulerDegrees, float duration) {
    return Vector("RotateTo", TweenKind::Rotation, target, TweenValue::From(Quaternion::Euler(eulerDegrees)),
                  duration);
}
Tween Tween::RotateLocalTo(Transform& target, const Quaternion& localRotation, float duration) {
    return Vector("RotateLocalTo", TweenKind::LocalRotation, target,
                  TweenValue::From(localRotation.Normalized()), duration);
}
Tween Tween::RotateLocalTo(Transform& target, const Vector3& localEulerDegrees, float duration) {
    return Vector("RotateLocalTo", TweenKind::LocalRotation, target,
                  TweenValue::From(Quaternion::Euler(localEulerDegrees)), duration);
}

Tween Tween::ScaleTo(Transform& target, const Vector3& scale, float duration) {
    return Vector("ScaleTo", TweenKind::Scale, target, TweenValue::From(scale), duration);
}
Tween Tween::ScaleTo(Transform& target, float uniformScale, float duration) {
    return ScaleTo(target, Vector3(uniformScale, uniformScale, uniformScale), duration);
}
Tween Tween::ScaleXTo(Transform& target, float x, float duration) {
    return Axis("ScaleXTo", TweenKind::ScaleAxis, target, 0, x, duration);
}
Tween Tween::ScaleYTo(Transform& target, float y, float duration) {
    return Axis("ScaleYTo", TweenKind::ScaleAxis, target, 1, y, duration);
}
Tween Tween::ScaleZTo(Transform& target, float z, float duration) {
    return Axis("ScaleZTo", TweenKind::ScaleAxis, target, 2, z, duration);
}

// Fills a Shake node after bringing the arguments into range; bad ones are reported and replaced,
// so a shake is still made.
Tween Tween::ShakePosition(Transform& target, float duration, const Vector3& strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    AnimationId id;
    TweenNode* n = MakeTween("ShakePosition", TweenKind::Shake, target, duration, id);
    if (!n) return Tween();
    if (vibrato < 1) {
        Log::Error("Tween::ShakePosition: vibrato must be at least 1 (got " + std::to_string(vibrato) +
                   "); using 1");
        vibrato = 1;
    }
    // The isfinite test is needed because NaN fails both comparisons and would otherwise pass as
    // valid.
    if (!std::isfinite(randomness) || randomness < 0 || randomness > 180) {
        Log::Error("Tween::ShakePosition: randomness must be 0..180 degrees (got " +
                   std::to_string(randomness) + "); clamped");
        // 200 becomes 180 and -5 becomes 0; NaN and either infinity become 0 without going through
        // Clamp.
        randomness = std::isfinite(randomness) ? Mathf::Clamp(randomness, 0.0f, 180.0f) : 0.0f;
    }
    // For a shake, `to` holds the largest offset per axis, not a position to end at.
    n->to = TweenValue::From(strength);
    // Turns swings per second into a whole number for the entire shake: vibrato 10 over 0.5 s
    // gives 5. A negative duration counts as 0, and so does NaN, because fmax returns its other
    // argument.
    float swings = std::round(static_cast<float>(vibrato) * std::fmax(duration, 0.0f));
    // At least two swings, so vibrato 10 over 0.1 s gives 2 rather than 1. The upper bound also
    // keeps the conversion to int32_t in range for huge or infinite durations.
    n->count = static_cast<int32_t>(Mathf::Clamp(swings, 2.0f, 100000.0f));
    n->randomness = randomness;
    // Each shake takes one number from the global generator, so making one shifts every later draw
    // from it.
    n->seed = Random::Global().NextUInt();
    n->options = static_cast<uint8_t>((snapping ? detail::kSnapping : 0) | (fadeOut ? detail::kFadeOut : 0));
    return Tween(id);
}

// The explicit Vector3 selects the per-axis overload; passing the float on would call this one
// again.
Tween Tween::ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return ShakePosition(target, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         snapping, fadeOut);
}

namespace detail {

// Makes a tween with no target object. A null `from` means the start value comes from the getter
// when the tween starts; otherwise `*from` is copied and the getter may be empty, as Tween::Float
// does. Both functions are moved from only when an engine exists.
AnimationId NewCustomTween(int components, const TweenValue* from, const TweenValue& to, float duration,
                           ValueGetter&& getter, ValueSetter&& setter) {
    TweenEngine* engine = TweenEngine::CurrentOrNull();
    if (!engine) {
        Log::Error("Tween::To: no TweenEngine exists (the game engine makes one); nothing is animated");
        return {};
    }
    TweenCore& core = engine->Core();
    // The empty handle means that no object's destruction ends this tween by itself; LinkTo adds
    // such a tie.
    AnimationId id = core.NewTween(TweenKind::Custom, {}, duration);
    TweenNode& n = core.TweenAt(id.slot);
    n.components = static_cast<uint8_t>(components);
    n.to = to;
    if (from) {
        n.from = *from;
        // Marks the start value as already known, so that it is not to be read through the getter,
        // which may be empty here. The |= keeps option bits that are already set.
        n.options |= kExplicitFrom;
    }
    // The getter is needed once and the setter on every update, and they are stored apart: the
    // getter in the slot's cold data, the setter in its own place.
    core.TweenColdAt(id.slot).getter = std::move(getter);
    core.SetterAt(id.slot) = std::move(setter);
    return id;
}

}  // namespace detail

}  // namespace lh
