/*
 * Builds, once per step, the contacts between rope particles and the colliders of a Bullet world.
 * Detect boxes the motion of the whole rope, asks the broadphase what overlaps it, and has
 * AddObject and AddSlot flatten the answers into world-space slots, one per simple shape. Each
 * particle is then tested against the slots, by Collide for primitives and by CollideMesh for
 * triangle meshes. Both append to contacts, whose slot field is an index into slots, so the two
 * vectors belong together until the next Detect or Clear.
 */
#include "engine/rope/detail/RopeCollision.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternals.h"

namespace lh::detail {

namespace {

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The dot products place p relative to each corner along the edges ab and ac. Corners and
    // edges are ruled out in turn, so the face case at the end is reached only when p projects
    // inside the triangle.
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    btScalar vc = d1 * d4 - d3 * d2;
    // Edge ab: with a=(0,0,0), b=(2,0,0), c=(0,2,0) and p=(1,-1,0), d1=2, d2=-2, d3=-2 and d4=-2,
    // so vc=-8 and the fraction is 2/4, giving (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three weights add up to the squared length of ab x ac, so dividing by the sum turns them
    // into barycentric weights.
    btScalar denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Gathers contacts of one particle while Bullet walks the triangles, all in the mesh's own frame.
// p and reach must be set before the walk, and reach counts from the particle's centre, so it has
// to include the radius. The fixed arrays avoid allocation and hold at most eight contacts.
struct TriangleContacts : btTriangleCallback {
    btVector3 p;
    btScalar reach;
    btVector3 found[8];
    btVector3 normals[8];
    btScalar distances[8];
    int count = 0;
    void processTriangle(btVector3* t, int, int) override {
        btVector3 q = ClosestOnTriangle(p, t[0], t[1], t[2]);
        btVector3 d = p - q;
        btScalar dist = d.length();
        if (dist > reach) return;
        // The normal runs from the surface to the centre, so a triangle pushes towards whichever
        // side the centre is on.
        btVector3 n;
        if (dist > 1e-6f) {
            n = d / dist;
        } else {
            // The centre lies on the triangle and gives no direction, so the winding decides the
            // side. A sliver with almost no area has no usable normal and is skipped.
            n = (t[1] - t[0]).cross(t[2] - t[0]);
            if (n.length2() < 1e-18f) return;
            n.normalize();
        }
        // Neighbouring triangles of one flat surface give the same contact: keep one.
        for (int i = 0; i < count; ++i)
            if (normals[i].dot(n) > 0.999f && std::fabs(distances[i] - dist) < 1e-4f) return;
        // When full, a nearer contact replaces the farthest one. With distances 1 to 8 stored, a
        // new 5 takes the place of the 8, while a new 9 is dropped.
        if (count == 8) {
            int worst = 0;
            for (int i = 1; i < 8; ++i)
                if (distances[i] > distances[worst]) worst = i;
            if (distances[worst] <= dist) return;
            found[worst] = q;
            normals[worst] = n;
            distances[worst] = dist;
            return;
        }
        found[count] = q;
        normals[count] = n;
        distances[count] = dist;
        ++count;
    }
};

}  // namespace

// Clearing a vector keeps its capacity, so these reservations serve later steps too, and memory is
// allocated again only when a step needs more.
RopeCollision::RopeCollision() {
    slots.reserve(64);
    candidates_.reserve(64);
    contacts.reserve(512);
}

// Contacts refer to slots by index, so both are emptied together.
void RopeCollision::Clear() {
    slots.clear();
    contacts.clear();
}

// pose is the world pose of this one shape, with a compound child's offset already applied, while
// linear, angular and com describe the whole body.
void RopeCollision::AddSlot(const btCollisionObject* object, const btCollisionShape* shape,
                            const btTransform& pose, Collider* collider, const btVector3& linear,
                            const btVector3& angular, const btVector3& com, float dt) {
    ColliderSlot s;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            s.kind = ColliderSlot::Kind::Box;
            // Bullet stores a box shrunk by its collision margin; this call gives back the full
            // size, so the rope meets the real faces.
            s.halfExtents = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            s.kind = ColliderSlot::Kind::Sphere;
            s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            s.kind = ColliderSlot::Kind::Capsule;
            // The half height reaches from the middle to the centre of a cap and leaves out the
            // radius. The axis is 0, 1 or 2 and indexes the vector components in Collide.
            s.axis = cap->getUpAxis();
            s.radius = cap->getRadius();
            s.halfHeight = cap->getHalfHeight();
            break;
        }
        // A mesh needs no dimensions here: CollideMesh goes through the shape itself, and both of
        // these types derive from the btConcaveShape it casts to.
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
            s.kind = ColliderSlot::Kind::Mesh;
            break;
        default:
            return;  // no collider of this engine makes other shapes
    }
    s.object = object;
    s.shape = shape;
    s.collider = collider;
    s.pose = pose;
    // CollideMesh uses the inverse to bring particles into the mesh's frame; Collide does the same
    // for primitives with the origin and axes below, which are the columns of the rotation.
    s.inverse = pose.inverse();
    const btMatrix3x3& basis = pose.getBasis();
    s.origin = FromBt(pose.getOrigin());
    s.axisX = FromBt(basis.getColumn(0));
    s.axisY = FromBt(basis.getColumn(1));
    s.axisZ = FromBt(basis.getColumn(2));
    btVector3 mn, mx;
    shape->getAabb(pose, mn, mx);
    // The body moves during the step: pad its box by that motion.
    btVector3 half = (mx - mn) * 0.5f;
    // Spin counts as angular speed times the box's half diagonal. At speed 3, spin 2, half
    // diagonal 0.5 and dt 0.02 the padding is (3 + 2 * 0.5) * 0.02 = 0.08 on every side, whatever
    // the direction of motion.
    btScalar motion = (linear.length() + angular.length() * half.length()) * dt;
    s.aabbMin = FromBt(mn) - Vector3(motion, motion, motion);
    s.aabbMax = FromBt(mx) + Vector3(motion, motion, motion);
    s.linear = FromBt(linear);
    s.angular = FromBt(angular);
    s.com = FromBt(com);
    s.moving = !linear.fuzzyZero() || !angular.fuzzyZero();
    // An object without a tag counts as layer 0, so it meets particles whose mask has bit 0 set.
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    s.layer = tag ? tag->layer : 0;
    slots.push_back(s);
}

// Adds one slot per child of a compound and at most one for another shape. Static bodies and
// objects that are not rigid bodies keep the zero velocities set here.
void RopeCollision::AddObject(const btCollisionObject* object, float dt) {
    btTransform pose = object->getWorldTransform();
    btVector3 linear(0, 0, 0), angular(0, 0, 0), com = pose.getOrigin();
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
        if (body->isKinematicObject()) {
            // Moved by code to its pose for the end of this step: start from the last step's
            // pose and sweep, so that particles are pushed along rather than jumped.
            pose = body->getInterpolationWorldTransform();
            // Yields the constant velocities that carry the old pose to the new one in dt: a move
            // of 0.1 in a step of 0.02 becomes a speed of 5. It divides by dt, which must not be
            // zero.
            btTransformUtil::calculateVelocity(pose, body->getWorldTransform(), dt, linear, angular);
            // These velocities describe a turn about the origin of the pose, so that origin serves
            // as the centre for surface velocities.
            com = pose.getOrigin();
        } else if (!body->isStaticObject()) {
            linear = body->getLinearVelocity();
            angular = body->getAngularVelocity();
            com = body->getCenterOfMassPosition();
        }
    }
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        // Only direct children are visited. Each has its own pose and collider but shares the
        // body's velocities and centre of mass.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            AddSlot(object, compound->getChildShape(i), pose * compound->getChildTransform(i),
                    ColliderOf(object, i), linear, angular, com, dt);
        return;
    }
    if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return;
    AddSlot(object, shape, pose, ColliderOf(object, -1), linear, angular, com, dt);
}

void RopeCollision::Detect(PhysicsWorld& world, std::span<const Vector3> positions,
                           std::span<const Vector3> velocities, std::span<const float> radii,
                           std::span<const uint32_t> masks, const Vector3& gravity, float dt, float margin) {
    // Emptied before the early returns, so that a step that finds nothing does not leave the last
    // step's contacts behind.
    Clear();
    const size_t n = positions.size();
    // No collision object at all (a rope alone in its world): nothing to find.
    if (n == 0 || world.BulletWorld().getNumCollisionObjects() == 0) return;
    const btVector3 g = ToBt(gravity);
    // The box starts inside out, so the first particle sets both corners.
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    uint32_t anyMask = 0;
    for (size_t i = 0; i < n; ++i) {
        btVector3 x = ToBt(positions[i]);
        // Gravity goes into the velocity before the move, as in the particle loop below. From rest
        // with gravity -10 and dt 0.02, the velocity is -0.2 and the move -0.004.
        btVector3 to = x + (ToBt(velocities[i]) + g * dt) * dt;
        btVector3 pad(radii[i] + margin, radii[i] + margin, radii[i] + margin);
        mn.setMin(x - pad);
        mn.setMin(to - pad);
        mx.setMax(x + pad);
        mx.setMax(to + pad);
        anyMask |= masks[i];
    }
    if (anyMask == 0) return;
    // Bodies heading into the rope from just outside its box are found too.
    const btVector3 reachOut(0.25f, 0.25f, 0.25f);

    // The mask here is the union of all particle masks, so an object passes if it suits at least
    // one particle; the loop below tests each particle's own mask. Objects without contact
    // response are left out.
    struct Gather : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out;
        uint32_t mask;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->hasContactResponse() && LayerAccepts(o, mask)) out->push_back(o);
            return true;
        }
    } gather;
    candidates_.clear();
    gather.out = &candidates_;
    gather.mask = anyMask;
    world.BulletWorld().getBroadphase()->aabbTest(mn - reachOut, mx + reachOut, gather);
    for (const btCollisionObject* o : candidates_) AddObject(o, dt);
    if (slots.empty()) return;

    const Vector3 gdt = gravity * dt;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 x = positions[i];
        const Vector3 v = velocities[i] + gdt;
        const Vector3 to = x + v * dt;
        const float r = radii[i];
        const float pad = r + margin;
        const Vector3 pmn{std::min(x.x, to.x) - pad, std::min(x.y, to.y) - pad, std::min(x.z, to.z) - pad};
        const Vector3 pmx{std::max(x.x, to.x) + pad, std::max(x.y, to.y) + pad, std::max(x.z, to.z) + pad};
        const uint32_t mask = masks[i];
        // Negative means not computed yet. The reach against resting slots is the same for all of
        // them, so its square root is taken at most once per particle.
        float ownReach = -1.0f;
        for (int s = 0, ns = static_cast<int>(slots.size()); s < ns; ++s) {
            const ColliderSlot& slot = slots[static_cast<size_t>(s)];
            // Bit number layer of the mask decides: layer 3 needs the bit of value 8. The shift
            // needs a layer from 0 to 31.
            if (!((mask >> slot.layer) & 1u)) continue;
            if (pmn.x > slot.aabbMax.x || pmx.x < slot.aabbMin.x || pmn.y > slot.aabbMax.y ||
                pmx.y < slot.aabbMin.y || pmn.z > slot.aabbMax.z || pmx.z < slot.aabbMin.z)
                continue;
            // Reach: the particle's motion relative to the surface, plus the margin.
            float reach;
            if (slot.moving) {
                // Velocity of the body at the particle's position, spin included. A particle
                // falling at 5 beside a platform falling at 5 has no relative motion, so its reach
                // is just the margin.
                Vector3 surface = slot.linear + Vector3::Cross(slot.angular, x - slot.com);
                reach = (v - surface).Magnitude() * dt + margin;
            } else {
                if (ownReach < 0.0f) ownReach = v.Magnitude() * dt + margin;
                reach = ownReach;
            }
            if (slot.kind == ColliderSlot::Kind::Mesh)
                CollideMesh(s, static_cast<int>(i), x, r, reach);
            else
                Collide(s, static_cast<int>(i), x, r, reach);
        }
    }
}

void RopeCollision::Collide(int slotIndex, int particle, const Vector3& center, float radius, float reach) {
    const ColliderSlot& slot = slots[static_cast<size_t>(slotIndex)];
    // In the shape's frame: p = R^T (center - origin).
    const Vector3 rel = center - slot.origin;
    const Vector3 p{Vector3::Dot(rel, slot.axisX), Vector3::Dot(rel, slot.axisY),
                    Vector3::Dot(rel, slot.axisZ)};
    Vector3 point, normal;
    float distance;
    switch (slot.kind) {
        case ColliderSlot::Kind::Box: {
            const Vector3& he = slot.halfExtents;
            // Clamping gives the nearest point of the box and leaves a centre inside it unchanged,
            // which makes d zero. The threshold below also sends centres within about 1e-6 of a
            // face to the inside case, as their direction would be unreliable.
            const Vector3 q{std::clamp(p.x, -he.x, he.x), std::clamp(p.y, -he.y, he.y),
                            std::clamp(p.z, -he.z, he.z)};
            const Vector3 d = p - q;
            const float d2 = d.SqrMagnitude();
            if (d2 > 1e-12f) {
                distance = std::sqrt(d2);
                if (distance - radius > reach) return;
                normal = d * (1.0f / distance);
                point = q;
            } else {
                // Inside: leave through the nearest face.
                float depth[3] = {he.x - std::fabs(p.x), he.y - std::fabs(p.y), he.z - std::fabs(p.z)};
                // Picks the axis with the least depth, the lower one on a tie. With half extents 1
                // and p=(0.2,-0.9,0.5) the depths are 0.8, 0.1 and 0.5, so the exit is through the
                // -y face at (0.2,-1,0.5).
                int a =
                    depth[0] <= depth[1] ? (depth[0] <= depth[2] ? 0 : 2) : (depth[1] <= depth[2] ? 1 : 2);
                float s = p[a] >= 0.0f ? 1.0f : -1.0f;
                normal = Vector3::Zero();
                normal[a] = s;
                point = p;
                point[a] = s * he[a];
                distance = -depth[a];
            }
            break;
        }
        case ColliderSlot::Kind::Sphere: {
            float l = p.Magnitude();
            distance = l - slot.radius;
            if (distance - radius > reach) return;
            // A particle at the exact centre has no direction out, so the shape's local up is used
            // instead of dividing by zero.
            normal = l > 1e-9f ? p * (1.0f / l) : Vector3::Up();
            point = normal * slot.radius;
            break;
        }
        case ColliderSlot::Kind::Capsule: {
            Vector3 c = Vector3::Zero();
            // The nearest point of the capsule's inner segment reduces the rest to the sphere
            // case. With axis 1, half height 0.5, radius 0.2 and p=(0.3,0.9,0), c is (0,0.5,0), l
            // is 0.5 and the distance is 0.3.
            c[slot.axis] = std::clamp(p[slot.axis], -slot.halfHeight, slot.halfHeight);
            Vector3 v = p - c;
            float l = v.Magnitude();
            distance = l - slot.radius;
            if (distance - radius > reach) return;
            if (l > 1e-9f) {
                normal = v * (1.0f / l);
            } else {
                normal = Vector3::Zero();
                // On the segment itself every sideways direction is equally near; the next axis,
                // wrapping from 2 to 0, is perpendicular to the capsule's own.
                normal[(slot.axis + 1) % 3] = 1.0f;
            }
            point = c + normal * slot.radius;
            break;
        }
        default:
            return;
    }
    ColliderContact& contact = contacts.emplace_back();
    contact.particle = particle;
    contact.slot = slotIndex;
    // Back to world space by summing the axes scaled with the local coordinates. The normal is a
    // direction, so it takes no origin.
    contact.point = slot.origin + slot.axisX * point.x + slot.axisY * point.y + slot.axisZ * point.z;
    contact.normal = slot.axisX * normal.x + slot.axisY * normal.y + slot.axisZ * normal.z;
    if (slot.moving) contact.velocity = slot.linear + Vector3::Cross(slot.angular, contact.point - slot.com);
}

// One particle can get up to eight contacts from a single mesh, for example in a corner where
// several walls meet.
void RopeCollision::CollideMesh(int slotIndex, int particle, const Vector3& center, float radius,
                                float reach) {
    const ColliderSlot& slot = slots[static_cast<size_t>(slotIndex)];
    TriangleContacts cb;
    // The pose only rotates and moves, so distances measured in the mesh's frame hold in the
    // world. A scaled mesh applies its scale itself when it hands out triangles.
    cb.p = slot.inverse * ToBt(center);
    cb.reach = radius + reach;
    btVector3 ext(cb.reach, cb.reach, cb.reach);
    // The box only limits which triangles are visited; those near its corners can still be too far
    // away and are rejected by their true distance in processTriangle.
    static_cast<const btConcaveShape*>(slot.shape)->processAllTriangles(&cb, cb.p - ext, cb.p + ext);
    for (int k = 0; k < cb.count; ++k) {
        ColliderContact& contact = contacts.emplace_back();
        contact.particle = particle;
        contact.slot = slotIndex;
        contact.point = FromBt(slot.pose * cb.found[k]);
        contact.normal = FromBt(slot.pose.getBasis() * cb.normals[k]);
        if (slot.moving)
            contact.velocity = slot.linear + Vector3::Cross(slot.angular, contact.point - slot.com);
    }
}

}  // namespace lh::detail
