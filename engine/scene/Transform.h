#pragma once
// Position, rotation and scale of an entity, relative to its parent. World values are
// cached and recomputed lazily after a change to the transform or any ancestor.
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

namespace lh {

class Transform : public Component {
public:
    Transform() = default;

    // Local pose (relative to the parent).
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World pose.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    /// The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    /// Turns the transform so that its forward points along `dir` (up kept near world up).
    void SetForward(const Vector3& dir) { SetRotation(Quaternion::LookRotation(dir, Vector3::Up())); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    /// Rotation and scale (no translation).
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by Euler angles in local space.
    void Rotate(const Vector3& eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Re-parents; with `keepWorldPose` the world position, rotation and (approximately) scale
    /// stay as they were. A null parent makes the entity a root of its scene. Activation
    /// follows the new parent.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    /// Index among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by a slash-separated path of names ("Arm/Hand"), or nullptr.
    Transform* Find(std::string_view path) const;

    /// Set whenever this transform or an ancestor moves; cleared by whoever consumes it.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    /// Monotonic counter bumped on every change to the world pose of this transform.
    uint64_t Version() const { return version_; }

protected:
    bool IsBehaviour() const override { return false; }
    void MarkDirty();
    virtual void OnParentChanged() {}
    /// Runs after the local position was set from outside (rect transforms re-derive their
    /// anchored position from it).
    virtual void OnLocalPositionSet() {}
    void SetLocalPositionQuiet(const Vector3& p) {
        localPosition_ = p;
        MarkDirty();
    }

private:
    friend class Entity;
    friend class World;
    void UpdateWorld() const;
    void UpdateSelf() const;  // with a clean parent

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    bool hasChanged_ = true;
    uint64_t version_ = 0;
};

}  // namespace lh
