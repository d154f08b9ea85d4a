#pragma once
// Tween: animates one value from its start to an end value over a duration.
//
// Every factory takes its target by reference and keeps only a weak handle to it: a tween
// whose target is destroyed is killed quietly (inside a sequence it simply stops animating
// and the sequence carries on). Each tween reads its start value when it starts playing,
// not when it is made, so a tween appended after others in a sequence starts from where
// those left the value. Durations are seconds; a duration <= 0 jumps to the end at the
// first update. New tweens play from the next update of their phase unless auto-play is
// off (TweenSettings), and use the engine's default ease unless SetEase is called.
//
// "Axis" factories animate one coordinate and read the other coordinates every frame, so
// two single-axis tweens of one transform can run together.
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/tween/Animation.h"
#include "engine/tween/TweenValue.h"

namespace lh {

class Transform;
class RectTransform;
class Graphic;
class Renderer;
class Camera;
class Text;

/// Which material of a renderer a tween animates.
enum class MaterialSlot : uint8_t {
    Instance,  ///< the renderer's own copy (made on first use), seen by this renderer only
    Shared,    ///< the shared material, seen by every renderer that draws it
};

namespace detail {
using ValueGetter = InplaceFunction<TweenValue(), 64>;
using ValueSetter = InplaceFunction<void(const TweenValue&), 64>;
AnimationId NewCustomTween(int components, const TweenValue* from, const TweenValue& to, float duration,
                           ValueGetter&& getter, ValueSetter&& setter);
}  // namespace detail

class Tween : public AnimationOps<Tween> {
public:
    Tween() = default;
    explicit Tween(AnimationId id) : AnimationOps<Tween>(id) {}

    // --- Transform: world and local position ------------------------------------------
    static Tween MoveTo(Transform& target, const Vector3& position, float duration);
    static Tween MoveXTo(Transform& target, float x, float duration);
    static Tween MoveYTo(Transform& target, float y, float duration);
    static Tween MoveZTo(Transform& target, float z, float duration);
    static Tween MoveLocalTo(Transform& target, const Vector3& localPosition, float duration);
    static Tween MoveLocalXTo(Transform& target, float x, float duration);
    static Tween MoveLocalYTo(Transform& target, float y, float duration);
    static Tween MoveLocalZTo(Transform& target, float z, float duration);

    // --- UI rectangle: anchored position and size delta -------------------------------
    static Tween MoveAnchoredTo(RectTransform& target, Vector2 anchoredPosition, float duration);
    static Tween MoveAnchoredXTo(RectTransform& target, float x, float duration);
    static Tween MoveAnchoredYTo(RectTransform& target, float y, float duration);
    static Tween SizeTo(RectTransform& target, Vector2 sizeDelta, float duration);
    /// One component of the size delta; the other stays at its value when the tween is made.
    static Tween WidthTo(RectTransform& target, float width, float duration);
    static Tween HeightTo(RectTransform& target, float height, float duration);

    // --- Transform: rotation ----------------------------------------------------------
    /// To a world rotation, the shortest way (spherical interpolation).
    static Tween RotateTo(Transform& target, const Quaternion& rotation, float duration);
    /// To the world rotation of these Euler angles (degrees), the shortest way: a target
    /// of (0, 350, 0) from (0, 10, 0) turns 20 degrees, not 340.
    static Tween RotateTo(Transform& target, const Vector3& eulerDegrees, float duration);
    static Tween RotateLocalTo(Transform& target, const Quaternion& localRotation, float duration);
    static Tween RotateLocalTo(Transform& target, const Vector3& localEulerDegrees, float duration);

    // --- Transform: local scale -------------------------------------------------------
    static Tween ScaleTo(Transform& target, const Vector3& scale, float duration);
    static Tween ScaleTo(Transform& target, float uniformScale, float duration);
    static Tween ScaleXTo(Transform& target, float x, float duration);
    static Tween ScaleYTo(Transform& target, float y, float duration);
    static Tween ScaleZTo(Transform& target, float z, float duration);

    // --- Shake ------------------------------------------------------------------------
    /// Shakes the local position around where it is when the shake starts and ends exactly
    /// there. `strength`: the largest offset per axis (world units); `vibrato`: direction
    /// changes per second (>= 1); `randomness`: degrees (0..180) by which each swing may
    /// deviate from straight back-and-forth; `snapping`: positions rounded to whole units;
    /// `fadeOut`: the swings shrink linearly to nothing by the end.
    static Tween ShakePosition(Transform& target, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    /// The same with one strength for every axis.
    static Tween ShakePosition(Transform& target, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // --- UI graphics and texts ------------------------------------------------------------
    static Tween ColorTo(Graphic& target, const Color& color, float duration);
    /// The colour's alpha only; red, green and blue are read every frame.
    static Tween FadeTo(Graphic& target, float alpha, float duration);
    /// Typewriter: reveals `text` character by character over `duration`, replacing what the
    /// text shows from the first update on. With the text's rich text on, tags are never cut
    /// (they appear together with the character before them); characters appear at even
    /// steps of progress, none scrambled. The text is copied into the tween.
    static Tween TypeText(Text& target, std::string_view text, float duration);

    // --- Rendering ---------------------------------------------------------------------
    /// A colour property (shader property id, see ShaderProperty) of the renderer's material.
    /// The shared slot needs the renderer to have a shared material (error otherwise).
    static Tween MaterialColorTo(Renderer& target, int propertyId, const Color& color, float duration,
                                 MaterialSlot slot = MaterialSlot::Instance);
    /// The alpha of a colour property; red, green and blue are read every frame.
    static Tween MaterialFadeTo(Renderer& target, int propertyId, float alpha, float duration,
                                MaterialSlot slot = MaterialSlot::Instance);
    /// The offset of a texture property (uv units).
    static Tween TextureOffsetTo(Renderer& target, int propertyId, Vector2 offset, float duration,
                                 MaterialSlot slot = MaterialSlot::Instance);
    /// The vertical field of view, degrees.
    static Tween FieldOfViewTo(Camera& target, float degrees, float duration);

    // --- Anything ----------------------------------------------------------------------
    /// A value reached through a getter (read once, when the tween starts) and a setter
    /// (called on every update). T: float, Vector2, Vector3, Vector4 or Color. The getter
    /// and setter may capture up to 64 bytes each. Link the tween to the object the setter
    /// writes to (LinkTo) so that it dies with it.
    template <class T, class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, const T& end, float duration);
    /// A free float from `from` to `to`; `onValue(float)` receives every new value.
    template <class OnValue>
    static Tween Float(float from, float to, float duration, OnValue&& onValue);
};

template <class T, class Getter, class Setter>
Tween Tween::To(Getter&& getter, Setter&& setter, const T& end, float duration) {
    static_assert(kTweenComponents<T> > 0, "Tween::To: T must be float, Vector2, Vector3, Vector4 or Color");
    using G = std::decay_t<Getter>;
    using S = std::decay_t<Setter>;
    static_assert(std::is_invocable_r_v<T, G&>, "Tween::To: the getter must return T");
    static_assert(std::is_invocable_v<S&, const T&>, "Tween::To: the setter must take T");
    detail::ValueGetter get = [g = G(std::forward<Getter>(getter))]() mutable {
        return TweenValue::From(T(g()));
    };
    detail::ValueSetter set = [s = S(std::forward<Setter>(setter))](const TweenValue& v) mutable {
        s(v.As<T>());
    };
    return Tween(detail::NewCustomTween(kTweenComponents<T>, nullptr, TweenValue::From(end), duration,
                                        std::move(get), std::move(set)));
}

template <class OnValue>
Tween Tween::Float(float from, float to, float duration, OnValue&& onValue) {
    using F = std::decay_t<OnValue>;
    static_assert(std::is_invocable_v<F&, float>, "Tween::Float: onValue must take a float");
    detail::ValueSetter set = [f = F(std::forward<OnValue>(onValue))](const TweenValue& v) mutable {
        f(v.v[0]);
    };
    TweenValue start = TweenValue::From(from);
    return Tween(detail::NewCustomTween(1, &start, TweenValue::From(to), duration, {}, std::move(set)));
}

}  // namespace lh
