/*
 * Free helpers that read, set and limit a transform's Euler angles, destroy an entity's children
 * and resize rect transforms. The angle setters read all three angles, replace what they need and
 * write the triple back. The size helpers share one lookup that logs a missing rect transform,
 * after which they change nothing.
 */
#include "framework/utils/SceneExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "framework/utils/Extensions.h"

namespace lh::Extensions {

namespace {

// Wrapping has to come before the clamp: 350 degrees clamped directly to a limit of 45 would give
// 45, though it lies only 10 degrees from zero. The limit should be zero or more, as a negative
// one puts the lower bound above the upper.
float WrapAndClamp(float degrees, float max) { return Mathf::Clamp(GetWrappedAngle(degrees), -max, max); }

Vector3 Constrained(Vector3 euler, float maxX, float maxY, float maxZ) {
    return {WrapAndClamp(euler.x, maxX), WrapAndClamp(euler.y, maxY), WrapAndClamp(euler.z, maxZ)};
}

// The helper name is used only in the log text, to show which call failed. Callers must test the
// result for null.
RectTransform* RectOf(Component& component, const char* helper) {
    RectTransform* rect = component.GetEntity().GetRectTransform();
    if (rect == nullptr)
        Log::Error(
            std::string("Extensions::") + helper + ": \"" + component.Name() + "\" has no rect transform",
            &component);
    return rect;
}

// The children as handles taken before any destruction starts, last child first: destroying
// one child may destroy or move others, and the transform's own list changes under us.
std::vector<Ref<Entity>> ChildrenLastFirst(Entity& entity) {
    const auto& children = entity.GetTransform().Children();
    std::vector<Ref<Entity>> out;
    out.reserve(children.size());
    for (auto it = children.rbegin(); it != children.rend(); ++it) out.emplace_back(&(*it)->GetEntity());
    return out;
}

}  // namespace

void ResetRotation(Transform& t) { t.SetRotation(Quaternion::Identity()); }
void ResetLocalRotation(Transform& t) { t.SetLocalRotation(Quaternion::Identity()); }

float GetRotationX(const Transform& t) { return t.EulerAngles().x; }
float GetRotationY(const Transform& t) { return t.EulerAngles().y; }
float GetRotationZ(const Transform& t) { return t.EulerAngles().z; }
float GetLocalRotationX(const Transform& t) { return t.LocalEulerAngles().x; }
float GetLocalRotationY(const Transform& t) { return t.LocalEulerAngles().y; }
float GetLocalRotationZ(const Transform& t) { return t.LocalEulerAngles().z; }

// The other two angles are written back as the transform reported them.
void SetLocalRotationX(Transform& t, float degrees) {
    t.SetLocalEulerAngles(NewSetX(t.LocalEulerAngles(), degrees));
}
void SetLocalRotationY(Transform& t, float degrees) {
    t.SetLocalEulerAngles(NewSetY(t.LocalEulerAngles(), degrees));
}
void SetLocalRotationZ(Transform& t, float degrees) {
    t.SetLocalEulerAngles(NewSetZ(t.LocalEulerAngles(), degrees));
}

void ConstraintRotation(Transform& t, float maxX, float maxY, float maxZ) {
    t.SetEulerAngles(Constrained(t.EulerAngles(), maxX, maxY, maxZ));
}

void ConstraintLocalRotation(Transform& t, float maxX, float maxY, float maxZ) {
    t.SetLocalEulerAngles(Constrained(t.LocalEulerAngles(), maxX, maxY, maxZ));
}

void ConstraintLocalRotationX(Transform& t, float max) {
    Vector3 e = t.LocalEulerAngles();
    // Only x is wrapped and clamped; y and z pass through as read, unlike in
    // ConstraintLocalRotation().
    t.SetLocalEulerAngles(NewSetX(e, WrapAndClamp(e.x, max)));
}

void ConstraintLocalRotationY(Transform& t, float max) {
    Vector3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles(NewSetY(e, WrapAndClamp(e.y, max)));
}

void ConstraintLocalRotationZ(Transform& t, float max) {
    Vector3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles(NewSetZ(e, WrapAndClamp(e.z, max)));
}

// Returned by value, so the caller's list stays the same when children are added or removed, but
// its raw pointers do not notice a destroyed child.
std::vector<Transform*> GetChilds(const Transform& t) { return t.Children(); }

void DestroyChildren(Entity& entity) {
    // A handle can become empty while its siblings are being destroyed, so each is tested just
    // before use.
    for (const Ref<Entity>& child : ChildrenLastFirst(entity))
        if (Entity* e = child.Get()) World::Destroy(e);
}

void DestroyChildrenImmediate(Entity& entity) {
    const Transform* self = &entity.GetTransform();
    // A child that has been moved to another parent since the handles were taken is spared;
    // DestroyChildren() has no such test.
    for (const Ref<Entity>& child : ChildrenLastFirst(entity))
        if (Entity* e = child.Get(); e != nullptr && e->GetTransform().Parent() == self)
            World::DestroyImmediate(e);
}

// Ignores both arguments and returns null, so callers must be ready for no object.
Object* InstantiateInEditor(const Object* /*object*/, const Object* /*source*/) { return nullptr; }

void SetSizeDelta(Component& component, Vector2 sizeDelta) {
    if (RectTransform* rect = RectOf(component, "SetSizeDelta")) rect->SetSizeDelta(sizeDelta);
}

void SetSizeDeltaX(Component& component, float x) {
    // The current size is read first so that the other dimension keeps its value.
    if (RectTransform* rect = RectOf(component, "SetSizeDeltaX"))
        rect->SetSizeDelta(NewSetX(rect->SizeDelta(), x));
}

void SetSizeDeltaY(Component& component, float y) {
    if (RectTransform* rect = RectOf(component, "SetSizeDeltaY"))
        rect->SetSizeDelta(NewSetY(rect->SizeDelta(), y));
}

}  // namespace lh::Extensions
