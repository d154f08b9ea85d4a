#pragma once
// Base: the base of nearly every game component. Short, uniform operations on the
// component's own entity — transform, UI rectangle, colour and opacity (of a UI graphic or
// a rendered mesh), collider and rigid body — plus tween factories and a per-component list
// of running sequences with string ids that dies with the component's enabled state, and with
// the component itself (a component destroyed without ever having been live included). A
// sequence's kill callback stays the caller's to set: tracking does not use it.
//
//   Sequence({MoveLocalY(1.0f, 0.3f), Delay(0.1f), OnFinish([this] { Hide(); })}).SetId("anim");
//   KillSequence("anim", true);
//
// Operations that need a graphic or a renderer the entity lacks throw NotImplementedError:
// that is a mistake in the calling code, not a condition to handle.
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace lh {

class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class Rigidbody;
class Material;
class Renderer;
class Graphic;
class RectTransform;
enum class CollisionDetectionMode;

/// A Base operation that the entity's components cannot support.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Base : public Component {
public:
    static constexpr int TovrikMainColorPropertyID = ShaderProperty::kColor;
    static constexpr int TovrikShadowColorPropertyID = ShaderProperty::kShadowColor;
    static constexpr int TovrikMainTexturePropertyID = ShaderProperty::kMainTex;

    // --- Components -----------------------------------------------------------------------
    virtual Collider* GetCollider();
    virtual BoxCollider* GetBoxCollider();
    virtual SphereCollider* GetSphereCollider();
    virtual CapsuleCollider* GetCapsuleCollider();
    virtual void SetColliderTrigger(bool isTrigger);
    virtual void SetMaterial(const Material& material);
    virtual void SetSharedMaterial(Material* material);

    // --- UI rectangle ---------------------------------------------------------------------
    virtual Vector2 GetAnchoredPosition();
    virtual float GetAnchoredPositionX() { return GetAnchoredPosition().x; }
    virtual float GetAnchoredPositionY() { return GetAnchoredPosition().y; }
    virtual void SetAnchoredPosition(Vector2 position);
    virtual void SetAnchoredPositionX(float x);
    virtual void SetAnchoredPositionY(float y);
    virtual Vector2 GetRectSize();
    virtual void SetRectSize(Vector2 size);
    virtual float GetRectHeight() { return GetRectSize().y; }
    virtual void SetRectHeight(float height);
    virtual float GetRectWidth() { return GetRectSize().x; }
    virtual void SetRectWidth(float width);
    /// An image's size delta; otherwise what the entity's layout element (a text) prefers.
    virtual float GetPreferredWidth();
    virtual float GetPreferredHeight();

    // --- Rigid body -----------------------------------------------------------------------
    virtual Rigidbody* GetRigidbody();
    virtual void SetRigidbodyKinematic(bool kinematic);
    virtual void SetRigidbodyCollisionDetection(CollisionDetectionMode mode);

    // --- Hierarchy --------------------------------------------------------------------------
    /// Keeps the world position.
    virtual void SetParent(Transform* parent);
    virtual void Unparent();
    virtual void SetSiblingIndex(int index);

    // --- Transform getters --------------------------------------------------------------------
    virtual Vector3 GetPosition();
    virtual float GetPositionX() { return GetPosition().x; }
    virtual float GetPositionY() { return GetPosition().y; }
    virtual float GetPositionZ() { return GetPosition().z; }
    virtual Vector3 GetLocalPosition();
    virtual float GetLocalPositionX() { return GetLocalPosition().x; }
    virtual float GetLocalPositionY() { return GetLocalPosition().y; }
    virtual float GetLocalPositionZ() { return GetLocalPosition().z; }
    virtual Quaternion GetRotation();
    virtual Quaternion GetLocalRotation();
    /// Degrees, each in [0, 360).
    virtual Vector3 GetEulerRotation();
    virtual Vector3 GetLocalEulerRotation();
    virtual float GetRotationX() { return GetEulerRotation().x; }
    virtual float GetRotationY() { return GetEulerRotation().y; }
    virtual float GetRotationZ() { return GetEulerRotation().z; }
    virtual float GetLocalRotationX() { return GetLocalEulerRotation().x; }
    virtual float GetLocalRotationY() { return GetLocalEulerRotation().y; }
    virtual float GetLocalRotationZ() { return GetLocalEulerRotation().z; }
    /// Local scale.
    virtual Vector3 GetScale();
    virtual float GetScaleX() { return GetScale().x; }
    virtual float GetScaleY() { return GetScale().y; }
    virtual float GetScaleZ() { return GetScale().z; }

    // --- Transform setters (single coordinates keep the others) ---------------------------------
    virtual void SetPosition(const Vector3& position);
    virtual void SetPositionX(float x);
    virtual void SetPositionY(float y);
    virtual void SetPositionZ(float z);
    virtual void SetLocalPosition(const Vector3& position);
    virtual void SetLocalPositionX(float x);
    virtual void SetLocalPositionY(float y);
    virtual void SetLocalPositionZ(float z);
    virtual void SetRotation(const Quaternion& rotation);
    virtual void SetRotation(const Vector3& eulerAngles);
    virtual void SetLocalRotation(const Quaternion& rotation);
    virtual void SetLocalRotation(const Vector3& eulerAngles);
    virtual void SetRotationX(float x);
    virtual void SetRotationY(float y);
    virtual void SetRotationZ(float z);
    virtual void SetLocalRotationX(float x);
    virtual void SetLocalRotationY(float y);
    virtual void SetLocalRotationZ(float z);
    virtual void SetScale(const Vector3& scale);
    virtual void SetScale(float uniform);
    virtual void SetScale(float x, float y, float z);
    virtual void SetScaleX(float x);
    virtual void SetScaleY(float y);
    virtual void SetScaleZ(float z);

    // --- Sequences ------------------------------------------------------------------------------
    /// The steps one after another, as a tracked sequence: unscaled on the "UI" layer, removed
    /// from the list when it dies, playing from the next update.
    virtual lh::Sequence Sequence(std::initializer_list<Animation> steps);
    virtual lh::Sequence Sequence(const std::vector<Animation>& steps);
    virtual void PauseSequence(std::string_view id);
    virtual void PauseSequences();
    virtual void ResumeSequence(std::string_view id);
    virtual void ResumeSequences();
    virtual void KillSequence(std::string_view id, bool complete);
    virtual void KillSequences(bool complete);
    virtual bool ContainsSequence(std::string_view id);
    /// True while any tracked sequence lives (a paused one counts).
    virtual bool IsAnySequenceRunning();
    /// An untracked interval, as a step of Sequence.
    virtual lh::Sequence Delay(float delay);
    /// An untracked callback, as a step of Sequence.
    virtual lh::Sequence OnFinish(std::function<void()> callback);

    // --- Tween factories (untracked: wrap them in Sequence) -----------------------------------
    virtual Tween Move(const Vector3& endValue, float duration);
    virtual Tween MoveX(float endValue, float duration);
    virtual Tween MoveY(float endValue, float duration);
    virtual Tween MoveZ(float endValue, float duration);
    virtual Tween MoveLocal(const Vector3& endValue, float duration);
    virtual Tween MoveLocalX(float endValue, float duration);
    virtual Tween MoveLocalY(float endValue, float duration);
    virtual Tween MoveLocalZ(float endValue, float duration);
    virtual Tween MoveAnchored(Vector2 endValue, float duration);
    virtual Tween MoveAnchoredX(float endValue, float duration);
    virtual Tween MoveAnchoredY(float endValue, float duration);
    virtual Tween Rotate(const Quaternion& endValue, float duration);
    /// The shortest way to the Euler angles.
    virtual Tween Rotate(const Vector3& endValue, float duration);
    virtual Tween RotateX(float endValue, float duration);
    virtual Tween RotateY(float endValue, float duration);
    virtual Tween RotateZ(float endValue, float duration);
    virtual Tween RotateLocal(const Quaternion& endValue, float duration);
    virtual Tween RotateLocal(const Vector3& endValue, float duration);
    virtual Tween RotateLocalX(float endValue, float duration);
    virtual Tween RotateLocalY(float endValue, float duration);
    virtual Tween RotateLocalZ(float endValue, float duration);
    virtual Tween Scale(const Vector3& endValue, float duration);
    virtual Tween Scale(float endValue, float duration);
    virtual Tween ScaleX(float endValue, float duration);
    virtual Tween ScaleY(float endValue, float duration);
    virtual Tween ScaleZ(float endValue, float duration);
    virtual Tween Fade(float endValue, float duration);
    virtual Tween FadeSharedMaterial(float endValue, float duration);
    virtual Tween Fade(float endValue, float duration, int propertyID);
    virtual Tween FadeSharedMaterial(float endValue, float duration, int propertyID);
    virtual Tween Color(const lh::Color& endValue, float duration);
    virtual Tween Color(const lh::Color& endValue, float duration, int propertyID);
    virtual Tween DoRectHeight(float endValue, float duration);
    virtual Tween DoRectWidth(float endValue, float duration);
    virtual Tween ShakePosition(float duration, const Vector3& strength, int vibrato, float randomness,
                                bool snapping, bool fadeOut);
    virtual Tween ShakePosition(float duration, float strength, int vibrato, float randomness, bool snapping,
                                bool fadeOut);

    // --- Composite animations -----------------------------------------------------------------
    virtual lh::Sequence DelaySequence(float delay, std::function<void()> onFinish);
    /// Every graphic of the entity and its active descendants fades to `endValue` (or to its
    /// own CustomFade); `onFinish` runs `duration` seconds later.
    virtual void FadeAll(float endValue, float duration, Ease ease, std::function<void()> onFinish);

    // --- Colour and opacity, immediate -------------------------------------------------------
    virtual float GetFade();
    virtual float GetFade(int propertyID);
    virtual void SetFade(float alpha);
    virtual void SetFade(float alpha, int propertyID);
    virtual lh::Color GetColor();
    virtual lh::Color GetColor(int propertyID);
    virtual void SetColor(const lh::Color& color);
    virtual void SetColor(const lh::Color& color, int propertyID);
    virtual void SetColorRGB(const lh::Color& color);
    virtual void SetColorRGB(const lh::Color& color, int propertyID);
    /// Texts first, then images, of the entity and its active descendants.
    virtual void SetFadeAll(float value);
    virtual void SetFillAmount(float amount);
    virtual float GetFillAmount();

    virtual void Activate();
    virtual void Deactivate();

    // --- Delays (routines owned by this component) -------------------------------------------
    /// Calls `action` in the first frame after `delay` seconds have passed (at once for a
    /// negative delay, next frame for 0); never, if the component stops first.
    RoutineId DelayAction(float delay, std::function<void()> action, bool timeIndependent);
    Routine DelayCoroutine(float delay, std::function<void()> action, bool timeIndependent);

    Base();
    /// Kills the tracked sequences that still live (without completion).
    ~Base() override;

protected:
    /// Both kill the tracked sequences without completion; a subclass that overrides them must
    /// call these too.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Graphic* FindGraphic() const;
    Renderer* FindRenderer() const;
    Renderer& RequireRenderer(const char* operation) const;
    RectTransform& Rect() const;
    [[noreturn]] void NotSupported(const char* operation) const;
    void Track(lh::Sequence& sequence);
    /// Drops the handles of sequences that have died since (completed or killed by anyone).
    void Prune();

    std::vector<lh::Sequence> sequences_;
};

/// Pins the opacity that its graphic takes in a FadeAll of an ancestor: its own opacity when
/// it was created, unless set otherwise.
class CustomFadeAll : public Base {
public:
    float GetCustomFade() const { return customFade_; }
    void SetCustomFade(float fade) { customFade_ = fade; }

protected:
    void OnCreate() override { customFade_ = GetFade(); }

private:
    float customFade_ = 1.0f;
};

}  // namespace lh
