#pragma once
// Save-and-restore helpers placed in content.
//   ParentRestore  remembers its parent and local pose; Restore() puts it back there.
//   ChildFollower  remembers a child's local pose; Restore() moves the follower so that the
//                  child keeps its world place while getting back that local pose.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/core/Base.h"

namespace lh {

class ParentRestore : public Base {
public:
    Ref<Transform> parent;
    Vector3 localPosition;
    Vector3 localEulerAngles;

    void Save();
    /// Re-parents to the saved parent keeping the world pose, then sets the saved local pose.
    void Restore();
};

class ChildFollower : public Base {
public:
    Ref<Transform> child;
    Vector3 originalLocalPosition;
    Quaternion originalLocalRotation = Quaternion::Identity();

    void Save();
    void Restore();
};

}  // namespace lh
