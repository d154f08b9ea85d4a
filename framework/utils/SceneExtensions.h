#pragma once
// Extensions on transforms and scene objects: rotation helpers in Euler degrees, children,
// component presence, searches, rectangle sizes. Main thread only, like the scene itself.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace lh::Extensions {

// --- Rotation (Euler angles in degrees, as the transform reads them: each in [0, 360)) ------

void ResetRotation(Transform& t);
void ResetLocalRotation(Transform& t);
float GetRotationX(const Transform& t);
float GetRotationY(const Transform& t);
float GetRotationZ(const Transform& t);
float GetLocalRotationX(const Transform& t);
float GetLocalRotationY(const Transform& t);
float GetLocalRotationZ(const Transform& t);
/// Sets one local Euler angle, keeping the other two as currently read.
void SetLocalRotationX(Transform& t, float degrees);
void SetLocalRotationY(Transform& t, float degrees);
void SetLocalRotationZ(Transform& t, float degrees);
/// Each world Euler angle wrapped into (−180, 180] (see GetWrappedAngle), clamped to
/// [−max, max] for its axis, and written back as the world rotation.
void ConstraintRotation(Transform& t, float maxX, float maxY, float maxZ);
/// The same on the local Euler angles.
void ConstraintLocalRotation(Transform& t, float maxX, float maxY, float maxZ);
/// Wraps and clamps one local angle; the other two are written back as read.
void ConstraintLocalRotationX(Transform& t, float max);
void ConstraintLocalRotationY(Transform& t, float max);
void ConstraintLocalRotationZ(Transform& t, float max);

// --- Children --------------------------------------------------------------------------------

/// The direct children, in child order (a new list: safe to keep while children change).
std::vector<Transform*> GetChilds(const Transform& t);
/// Asks for the destruction of every direct child at the end of the frame, last child first.
void DestroyChildren(Entity& entity);
/// Destroys every direct child now, last child first. A child that the destruction of an
/// earlier one has already destroyed, or moved to another parent, is left alone.
void DestroyChildrenImmediate(Entity& entity);
/// Editor-only duplication; in the game it does nothing and returns nullptr.
Object* InstantiateInEditor(const Object* object, const Object* source);

// --- Components --------------------------------------------------------------------------------

/// Adds a T to the component's entity unless it already has one; true when one was added.
template <class T>
bool TryAddComponent(Component& component) {
    Entity& entity = component.GetEntity();
    if (entity.GetComponent<T>() != nullptr) return false;
    entity.AddComponent<T>();
    return true;
}
/// Destroys (at the end of the frame) the entity's first T; false when it has none.
template <class T>
bool TryRemoveComponent(Component& component) {
    T* existing = component.GetEntity().GetComponent<T>();
    if (existing == nullptr) return false;
    World::Destroy(existing);
    return true;
}
/// Every T under the root entities of the active scene, inactive and disabled ones included:
/// roots in scene order, each root's hierarchy depth first. Persistent entities are not in
/// the active scene.
template <class T>
std::vector<T*> FindObjectsOfTypeIncludingDisabled() {
    std::vector<T*> out;
    for (Entity* root : World::Current().SceneRoots()) root->GetComponentsInChildren<T>(out, true);
    return out;
}

// --- Rectangles ------------------------------------------------------------------------------

/// The size delta of the rect transform of the component's entity (an image, a text...), or
/// only its x or y with the other kept. An entity without a rect transform logs an error and
/// is left unchanged.
void SetSizeDelta(Component& component, Vector2 sizeDelta);
void SetSizeDeltaX(Component& component, float x);
void SetSizeDeltaY(Component& component, float y);

}  // namespace lh::Extensions
