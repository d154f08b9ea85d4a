/*
 * Answers raycasts, sphere sweeps and overlap tests by running Bullet's queries and translating
 * the results to colliders. A query clears its output, syncs the scene's transforms into Bullet,
 * runs a callback that filters by layer and trigger setting, and sorts what was found. Casts keep
 * one hit per collider, nearest first; overlaps list colliders by instance id. The query shapes,
 * the query object and the scratch lists belong to the world and are reused, so a call sets them
 * up before use.
 */
#include "engine/physics/PhysicsWorld.h"
// Queries: raycasts, sweeps and overlaps. See the section index in PhysicsWorld.cpp.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace lh {

// --- queries ------------------------------------------------------------------------------------------

namespace {

// Needs a non-null collider. A near-zero normal is stored as it is, since normalising it would
// divide by almost nothing; rigidbody is null for a collider without a proxy or an attached body.
void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.collider = c;
    hit.transform = &c->GetTransform();
    hit.rigidbody = c->Proxy() ? c->Proxy()->attached : nullptr;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
}

// Keeps the nearest hit per collider.
void AddUniqueHit(std::vector<RaycastHit>& hits, Collider* c, const btVector3& point, const btVector3& normal,
                  float distance) {
    // One collider can be reported several times, for instance for several triangles of a mesh.
    // Distances 5, 3, 4 leave a single hit at 3, with that report's point and normal.
    for (RaycastHit& h : hits)
        if (h.collider == c) {
            if (distance < h.distance) FillHit(h, c, point, normal, distance);
            return;
        }
    hits.emplace_back();
    FillHit(hits.back(), c, point, normal, distance);
}

// Bullet reports hits in no useful order. The instance id breaks ties, so hits at equal distances
// do not depend on the order of the reports.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
}

// Collects every accepted collider along a ray. length is the ray's length in world units, needed
// because Bullet reports a hit as a fraction of from..to.
struct RayAllCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    std::vector<RaycastHit>* hits;
    btVector3 from, to;
    RayAllCallback(uint32_t m, bool t, float len, std::vector<RaycastHit>* h, const btVector3& f,
                   const btVector3& e)
        : mask(m), triggers(t), length(len), hits(h), from(f), to(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index here, which tells apart the colliders
        // of one body; -1 means no part was given.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A fraction of 0.25 on a ray of length 20 gives the point a quarter of the way along and
        // a distance of 5.
        btVector3 point = from.lerp(to, r.m_hitFraction);
        AddUniqueHit(*hits, c, point, normal, r.m_hitFraction * length);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // unchanged: every hit is wanted
    }
};

// The same collection for a swept convex shape. As with the ray, returning the unchanged closest
// fraction (1 at the start) keeps Bullet from cutting off farther hits.
struct SweepAllCallback : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    std::vector<RaycastHit>* hits;
    SweepAllCallback(uint32_t m, bool t, float len, std::vector<RaycastHit>* h)
        : mask(m), triggers(t), length(len), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::ColliderOf(r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For sweeps Bullet reports the hit point in world space already.
        AddUniqueHit(*hits, c, r.m_hitPointLocal, normal, r.m_hitFraction * length);
        return m_closestHitFraction;
    }
};

// Gathers the colliders touching the query object self. When points is given, it receives one
// contact point per collider at the same index as in out; SphereCastAll depends on that pairing.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self;
    std::vector<Collider*>* out;
    std::vector<Vector3>* points;
    OverlapCallback(uint32_t m, bool t, const btCollisionObject* s, std::vector<Collider*>* o,
                    std::vector<Vector3>* p)
        : mask(m), triggers(t), self(s), out(o), points(p) {
        // Touching counts: allow for the rounding of exact contact.
        m_closestDistanceThreshold = 1e-4f;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && Accepts(o, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can report contacts across a small gap; those beyond the tolerance are not
        // touching.
        if (cp.getDistance() > m_closestDistanceThreshold) return 0;
        // Bullet may hand over the two objects in either order, so find which side is the query
        // before picking the collider, its child index and the contact point.
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = detail::ColliderOf(other, selfIsA ? index1 : index0);
        if (!c) return 0;
        // Several contacts with one collider count once, and the first one supplies the point.
        if (std::find(out->begin(), out->end(), c) != out->end()) return 0;
        out->push_back(c);
        if (points) points->push_back(FromBt(selfIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()));
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Uses the list version and takes the front, which is the nearest after sorting. The scratch
    // list keeps its capacity between calls. On a miss, hit is left as it was.
    std::vector<RaycastHit>& hits = impl_->scratchHits;
    if (RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    hit = hits.front();
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    SyncTransforms();
    Vector3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxQueryDistance);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones. hits is already cleared at this point.
    if (dir == Vector3::Zero() || !(length > 0.0f)) return 0;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayAllCallback cb(layerMask, TriggersFor(triggers), length, &hits, from, to);
    impl_->world.rayTest(from, to, cb);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = impl_->scratchHits;
    if (SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    LayerMask layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

// Runs two passes: an overlap test at the origin, then a sweep along the direction. The overlaps
// are merged last and override any swept hit on the same collider, so a sphere that starts in
// contact reports distance 0.
int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, LayerMask layerMask,
                                QueryTriggerInteraction triggers) {
    hits.clear();
    SyncTransforms();
    Impl& m = *impl_;
    bool withTriggers = TriggersFor(triggers);
    // A negative radius counts as its absolute value, and the floor keeps the sphere from
    // shrinking to nothing.
    radius = std::max(std::fabs(radius), detail::kMinShapeExtent);
    m.querySphere.setUnscaledRadius(radius);
    Vector3 dir = direction.Normalized();
    float length = std::clamp(maxDistance, 0.0f, kMaxQueryDistance);
    // Without a direction only the overlap test runs.
    if (dir == Vector3::Zero()) length = 0.0f;

    // Colliders the sphere already overlaps count as hits at distance 0.
    m.overlapScratch.clear();
    m.overlapPoints.clear();
    m.queryObject.setCollisionShape(&m.querySphere);
    m.queryObject.setWorldTransform(MakeBtTransform(origin, Quaternion::Identity()));
    OverlapCallback overlap(layerMask, withTriggers, &m.queryObject, &m.overlapScratch, &m.overlapPoints);
    m.world.contactTest(&m.queryObject, overlap);

    if (length > 0.0f) {
        SweepAllCallback cb(layerMask, withTriggers, length, &hits);
        btTransform from = MakeBtTransform(origin, Quaternion::Identity());
        btTransform to = MakeBtTransform(origin + dir * length, Quaternion::Identity());
        m.world.convexSweepTest(&m.querySphere, from, to, cb);
    }
    for (size_t i = 0; i < m.overlapScratch.size(); ++i) {
        Collider* c = m.overlapScratch[i];
        auto it =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (it == hits.end()) {
            hits.emplace_back();
            it = hits.end() - 1;
        }
        // At distance 0 there is no travel to derive a normal from, so the hit faces back against
        // the cast; casting along +x gives a normal of -x.
        FillHit(*it, c, ToBt(m.overlapPoints[i]), ToBt(-dir), 0.0f);
        if (dir == Vector3::Zero()) it->normal = Vector3::Zero();
    }
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

namespace {
// Gives overlaps a repeatable order that does not depend on how Bullet's broadphase is laid out.
void SortByCreation(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
}
}  // namespace

// Centres the capsule on the segment's midpoint and turns its upright axis onto the segment.
// Points (0,0,0) and (0,2,0) give a half length of 1 and a centre at (0,1,0).
int PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                 std::vector<Collider*>& out, LayerMask layerMask,
                                 QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    Vector3 axis = point1 - point0;
    float length = axis.Magnitude();
    m.queryCapsule.Refit(std::fabs(radius), length * 0.5f);
    // Points that coincide give no axis and a length of zero to divide by; the capsule is then
    // left unrotated.
    Quaternion rot =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::Up(), axis / length) : Quaternion::Identity();
    m.queryObject.setCollisionShape(&m.queryCapsule);
    m.queryObject.setWorldTransform(MakeBtTransform((point0 + point1) * 0.5f, rot));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                                LayerMask layerMask, QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    m.querySphere.setUnscaledRadius(std::max(std::fabs(radius), detail::kMinShapeExtent));
    m.queryObject.setCollisionShape(&m.querySphere);
    m.queryObject.setWorldTransform(MakeBtTransform(center, Quaternion::Identity()));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             std::vector<Collider*>& out, LayerMask layerMask,
                             QueryTriggerInteraction triggers) {
    out.clear();
    SyncTransforms();
    Impl& m = *impl_;
    // Half extents with flipped signs describe the same box, so the signs are dropped.
    detail::RefitBox(m.queryBox,
                     btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
    m.queryObject.setCollisionShape(&m.queryBox);
    m.queryObject.setWorldTransform(MakeBtTransform(center, rotation.Normalized()));
    OverlapCallback cb(layerMask, TriggersFor(triggers), &m.queryObject, &out, nullptr);
    m.world.contactTest(&m.queryObject, cb);
    SortByCreation(out);
    return static_cast<int>(out.size());
}

}  // namespace lh
