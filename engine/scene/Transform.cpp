/*
 * Keeps the tree of transforms and turns local position, rotation and scale into world values on
 * demand. Local setters store a value and call MarkDirty, which flags the whole subtree; world
 * getters go through UpdateWorld, which first settles the dirty ancestors. World setters convert
 * into the parent's space and end in the local ones. The work stacks and the version counter are
 * shared by all transforms without a lock, so calls must not overlap between threads.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace lh {

namespace {
// One counter for all transforms, so no two changes get the same version and a later change has
// the higher number.
uint64_t g_versionCounter = 0;
}

void Transform::MarkDirty() {
    // Descendants inherit the change. Walked without recursion (trees built in code may be deep)
    // on a stack that keeps its storage, so a move allocates nothing frame after frame; nothing
    // here calls out, so one stack serves every call.
    static std::vector<Transform*> stack;
    stack.push_back(this);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = true;
        t->hasChanged_ = true;
        t->version_ = ++g_versionCounter;
        // Pushed last to first, so that children are popped, and numbered, in sibling order.
        for (size_t i = t->children_.size(); i-- > 0;) stack.push_back(t->children_[i]);
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
    // Runs after the position is stored, because RectTransform's override reads it back to derive
    // the anchored position.
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // A dirty transform's dirty ancestors form one chain up to a clean one (MarkDirty reaches
    // every descendant): settle it from the top, without recursion.
    static std::vector<const Transform*> chain;
    // Entries below base belong to a call still in progress further out and must stay. If this and
    // its parent are dirty under a clean grandparent, the chain holds this, then the parent, and
    // is settled from its end: parent first.
    const size_t base = chain.size();
    for (const Transform* t = this; t && t->dirty_; t = t->parent_) chain.push_back(t);
    for (size_t i = chain.size(); i-- > base;) chain[i]->UpdateSelf();
    chain.resize(base);
}

void Transform::UpdateSelf() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent is already clean here, so its getters return at once instead of climbing again.
    // Rotation is carried beside the matrix, which also contains scale, so it never has to be
    // extracted from it.
    if (parent_) {
        localToWorld_ = parent_->LocalToWorldMatrix() * local;
        worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Vector3 Transform::Position() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Stored directly because SetLocalPosition then marks the subtree dirty once for both changes.
    // The position conversion uses only the parent, so it does not depend on this rotation.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).Normalized();
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplies the scales axis by axis up to the root and ignores rotations between them: 2 under 3
// gives 6. The skew of a turned child under an uneven scale is not represented.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo translation, rotation, then scale; cheaper and steadier than a full inverse.
    Vector3 local = Quaternion::Inverse(Rotation()) * (p - Position());
    Vector3 s = LossyScale();
    // An axis scaled to zero has no inverse; it yields 0 rather than an infinity or NaN that would
    // spread into stored positions.
    return {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
            s.z != 0 ? local.z / s.z : 0.0f};
}

// As for a point but without subtracting the position, so an offset keeps its meaning wherever the
// transform stands.
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = Quaternion::Inverse(Rotation()) * v;
    Vector3 s = LossyScale();
    return {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
            s.z != 0 ? local.z / s.z : 0.0f};
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - Position();
    // A point at the transform's own position gives no direction, and the rotation is then left
    // alone.
    if (dir.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make every walk along parent_ endless, so it is refused before anything is
    // changed.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: a transform cannot become a child of itself or of its descendant", this);
        return;
    }
    Entity& self = GetEntity();
    World& world = *self.world_;
    // Read before detaching, while parent_ still leads to the old parent; afterwards the same
    // getters would answer for the new place in the tree.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    world.DetachFromParent(self);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // The whole moved subtree joins the parent's part (persistent or the active scene).
        if (self.sceneIndex_ != parent->GetEntity().sceneIndex_) self.SetSceneIndex(parent->GetEntity().sceneIndex_);
    } else {
        world.AddRoot(self);
    }
    // Solves for local values that give the old world pose: world x 10 under an unrotated parent
    // at x 4 with scale 2 becomes (10 - 4) / 2 = 3, and world scale 1 becomes 0.5. Otherwise the
    // local values stay and the object moves with its new parent.
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            (parent_ ? Quaternion::Inverse(parent_->Rotation()) * worldRot : worldRot).Normalized();
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                       ps.z != 0 ? worldScale.z / ps.z : 0.0f};
    }
    MarkDirty();
    // Must come before OnParentChanged: a RectTransform first derives its anchored position from
    // the kept pose, then lays itself out from it. The other way round, the layout would overwrite
    // that pose using the old offset.
    if (keepWorldPose) OnLocalPositionSet();
    OnParentChanged();
    world.ActivationChanged(self);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::SiblingIndex() const {
    const Entity& self = GetEntity();
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // Roots are listed per scene index, so the result counts only among roots of the same part.
    const auto& roots = self.world_->Roots(self.sceneIndex_);
    auto it = std::find(roots.begin(), roots.end(), &self);
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index applies to the list after removal: moving A to 1 in A, B, C gives B, A, C. A
        // negative index goes to the front and one too large to the end.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    Entity& self = GetEntity();
    if (parent_)
        move(parent_->children_, this);
    else {
        move(self.world_->Roots(self.sceneIndex_), &self);
        self.world_->Reindex(self.sceneIndex_);
    }
}

// The walk starts at this transform itself, so it counts as its own child; SetParent tests that
// case separately all the same.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows names separated by slashes, one level of children for each; an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and the search never backs up: with two children
        // named "Body", "Body/Arm" fails if only the second has an "Arm".
        for (Transform* c : current->children_)
            if (c->GetEntity().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace lh
