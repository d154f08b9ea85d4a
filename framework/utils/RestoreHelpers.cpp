/*
 * Saves a transform's place under its parent and puts it back later, either on the transform
 * itself or by moving a follower around its child. Save() has to run before Restore(), which
 * otherwise applies the members' initial values.
 */
#include "framework/utils/RestoreHelpers.h"

namespace lh {

void ParentRestore::Save() {
    Transform& t = GetTransform();
    parent = t.Parent();
    localPosition = t.LocalPosition();
    localEulerAngles = t.LocalEulerAngles();
}

void ParentRestore::Restore() {
    Transform& t = GetTransform();
    t.SetParent(parent.Get(), true);
    // The local pose is measured from the parent, so it must be set after the parent change.
    t.SetLocalPosition(localPosition);
    t.SetLocalEulerAngles(localEulerAngles);
}

void ChildFollower::Save() {
    Transform* c = child.Get();
    if (!c) return;
    originalLocalPosition = c->LocalPosition();
    originalLocalRotation = c->LocalRotation();
}

void ChildFollower::Restore() {
    Transform* c = child.Get();
    if (!c) return;
    Transform& self = GetTransform();
    self.SetPosition(c->Position());
    // Undo the saved local rotation about the child's own position, in the reverse of the
    // Euler order (z, then x, then y).
    const Vector3 e = originalLocalRotation.EulerAngles();
    c->SetRotation(Quaternion::AngleAxis(-e.z, c->Forward()) * c->Rotation());
    c->SetRotation(Quaternion::AngleAxis(-e.x, c->Right()) * c->Rotation());
    c->SetRotation(Quaternion::AngleAxis(-e.y, c->Up()) * c->Rotation());
    self.SetRotation(c->Rotation());
    // Steps back along the follower's new axes by the saved offset: a saved x of 2 moves it 2
    // units against its right.
    self.SetPosition(self.Position() - self.Right() * originalLocalPosition.x);
    self.SetPosition(self.Position() - self.Up() * originalLocalPosition.y);
    self.SetPosition(self.Position() - self.Forward() * originalLocalPosition.z);
    c->SetLocalRotation(originalLocalRotation);
    c->SetLocalPosition(originalLocalPosition);
}

}  // namespace lh
