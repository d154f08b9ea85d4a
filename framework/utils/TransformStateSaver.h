#pragma once
// TransformStateSaver: a saved local state of one transform (position, rotation, scale and
// parent) that can be put back whole or in parts.
//
//   TransformStateSaver saver(piece->GetTransform());
//   saver.Save();  ...  saver.Restore();
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace lh {

class TransformStateSaver {
public:
    /// Saves nothing yet.
    explicit TransformStateSaver(Transform& transform_) : transform(&transform_) {}

    void Save();
    /// RestoreParent, RestoreLocalPosition, RestoreLocalRotation, RestoreScale, in that order.
    /// Does nothing once the transform is destroyed.
    void Restore();
    /// Re-parents to the saved parent keeping the world pose of this moment (a destroyed
    /// parent reads as none: the transform becomes a root).
    void RestoreParent();
    void RestoreLocalPosition();
    void RestoreLocalRotation();
    void RestoreScale();

    Ref<Transform> transform;
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();
    Ref<Transform> parent;
};

}  // namespace lh
