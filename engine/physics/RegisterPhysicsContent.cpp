/*
 * Tells the type registry which physics components content can set up, and under which field
 * names. Each entry pairs a name and value type with a lambda that calls the component's own
 * setter, so a value from content meets the same checks and dirty marking as one set from code.
 * The two collider bases are registered ahead of the types that inherit their fields.
 */
#include "engine/physics/RegisterPhysicsContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"

namespace lh {

void RegisterPhysicsContent(TypeRegistry& r) {
    // Registered ahead of Rigidbody, which has a property of this enum type.
    r.Enum<CollisionDetectionMode>(
        "CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});

    // Fields common to the 3D colliders are bound once here and reach the shapes below through
    // Inherit.
    r.Component<Collider>("Collider")
        .Property<bool>("isTrigger", [](Collider& c, bool v) { c.SetTrigger(v); })
        .Property<Vector3>("center", [](Collider& c, Vector3 v) { c.SetCenter(v); });
    r.Component<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .Property<Vector3>("size", [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
    // The setter takes the magnitude, so a radius of -2 in content ends up as 2.
    r.Component<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Property<float>("radius", [](SphereCollider& c, float v) { c.SetRadius(v); });
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Property<float>("radius", [](CapsuleCollider& c, float v) { c.SetRadius(v); })
        .Property<float>("height", [](CapsuleCollider& c, float v) { c.SetHeight(v); })
        .Property<int>("direction", [](CapsuleCollider& c, int v) { c.SetDirection(v); });
    r.Component<MeshCollider>("MeshCollider")
        .Inherit<Collider>()
        .Property<Ref<Mesh>>("mesh", [](MeshCollider& c, Ref<Mesh> m) { c.SetMesh(m.Get()); });

    // The setters keep their rules here: a mass of 0 is refused with an error and the old mass
    // stays, while a drag of -1 becomes 0.
    r.Component<Rigidbody>("Rigidbody")
        .Property<float>("mass", [](Rigidbody& b, float v) { b.SetMass(v); })
        .Property<bool>("isKinematic", [](Rigidbody& b, bool v) { b.SetKinematic(v); })
        .Property<bool>("useGravity", [](Rigidbody& b, bool v) { b.SetUseGravity(v); })
        .Property<float>("drag", [](Rigidbody& b, float v) { b.SetDrag(v); })
        .Property<float>("angularDrag", [](Rigidbody& b, float v) { b.SetAngularDrag(v); })
        .Property<CollisionDetectionMode>(
            "collisionDetectionMode",
            [](Rigidbody& b, CollisionDetectionMode m) { b.SetCollisionDetectionMode(m); })
        .Property<Vector3>("velocity", [](Rigidbody& b, Vector3 v) { b.SetVelocity(v); })
        .Property<Vector3>("angularVelocity", [](Rigidbody& b, Vector3 v) { b.SetAngularVelocity(v); });

    r.Component<Collider2D>("Collider2D")
        .Property<bool>("isTrigger", [](Collider2D& c, bool v) { c.SetTrigger(v); })
        .Property<Vector2>("offset", [](Collider2D& c, Vector2 v) { c.SetOffset(v); });
    // SetPaths replaces the whole list, so no path count has to be set first. The list is moved on
    // into the component, which spares a second copy of the points.
    r.Component<PolygonCollider2D>("PolygonCollider2D")
        .Inherit<Collider2D>()
        .Property<std::vector<std::vector<Vector2>>>(
            "paths",
            [](PolygonCollider2D& c, std::vector<std::vector<Vector2>> p) { c.SetPaths(std::move(p)); });
    // Angular velocity is one number in degrees per second here, but a vector in radians per
    // second for Rigidbody.
    r.Component<Rigidbody2D>("Rigidbody2D")
        .Property<Vector2>("velocity", [](Rigidbody2D& b, Vector2 v) { b.SetVelocity(v); })
        .Property<float>("angularVelocity", [](Rigidbody2D& b, float v) { b.SetAngularVelocity(v); })
        .Property<bool>("isKinematic", [](Rigidbody2D& b, bool v) { b.SetKinematic(v); });
}

}  // namespace lh
