#include "engine/rope/RopeSolver.h"

// [SECTION] index
//   construction, lifecycle, ropes
//   the step
//   constraints: chains (direct), bending, contacts
//   reports

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/Rope.h"
#include "engine/rope/detail/RopeCollision.h"
#include "engine/scene/Entity.h"

namespace lh {
namespace {
// The chain solve is Newton's method on the segment lengths: repeated until every segment is
// within this fraction of a full segment of its rest length, at most this many times per substep.
constexpr float kChainTolerance = 1e-3f;
constexpr int kChainIterations = 6;
// The share of a cursor's move of the tip side that the rope keeps as velocity through the step.
constexpr float kCursorShiftKept = 0.5f;
// A particle this close to a collider (in radii) counts as on it for the chain solve.
constexpr float kLockGap = 0.25f;
// Which of a particle's two locked normals are set this substep.
constexpr uint8_t kHeldFirst = 1, kHeldSecond = 2;

// A held particle's move without the parts into its surfaces; a surface it is pulled away
// from lets go of it for the next iteration.
inline Vector3 Release(Vector3 g, Vector3& first, Vector3& second, uint8_t& held) {
    const float ga = Vector3::Dot(g, first), gb = Vector3::Dot(g, second);
    g -= first * ga + second * gb;
    if (ga > 0.0f) {
        first = Vector3::Zero();
        held &= ~kHeldFirst;
    }
    if (gb > 0.0f) {
        second = Vector3::Zero();
        held &= ~kHeldSecond;
    }
    return g;
}

inline Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
inline void SetXyz(Vector4& v, const Vector3& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}
// A particle further than this from the origin on any axis is lost (squares of the distances
// between particles there overflow long before a float does); NaN is not within it either.
constexpr float kFarthest = 1e6f;
inline bool Usable(const Vector3& p) {
    return std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest && std::fabs(p.z) <= kFarthest;
}
}  // namespace

// --- construction, lifecycle, ropes --------------------------------------------------------

RopeSolver::RopeSolver() : collision_(new detail::RopeCollision()) {
    // As many as the collision finds room for up front, so that the first steps near a few
    // colliders do not grow it.
    contactColliders_.reserve(collision_->slots.capacity());
}

RopeSolver::~RopeSolver() {
    if (world_) world_->RemoveStepper(this);
    while (!ropes_.empty()) RemoveRope(*ropes_.back());
    delete collision_;
}

void RopeSolver::OnEnable() {
    if (PhysicsWorld::HasCurrent()) {
        world_ = &PhysicsWorld::Current();
        world_->AddStepper(this);
    }
    // Ropes enabled before their solver join it now.
    std::vector<Rope*> below;
    GetEntity().GetComponentsInChildren(below);
    for (Rope* r : below)
        if (r->IsActiveAndEnabled() && !r->solver_ && r->GetComponentInParent<RopeSolver>() == this)
            AddRope(*r);
}

void RopeSolver::OnDisable() {
    if (world_) world_->RemoveStepper(this);
    world_ = nullptr;
    while (!ropes_.empty()) RemoveRope(*ropes_.back());
}

void RopeSolver::EnsureCapacity(int slots) {
    auto n = static_cast<size_t>(slots);
    if (positions_.size() >= n) return;
    positions_.resize(n);
    velocities_.resize(n);
    stepStart_.resize(n);
    invMasses_.resize(n, 0.0f);
    radii_.resize(n, 0.0f);
    owners_.resize(n);
    simplexOf_.resize(n, -1);
    simplices_.reserve(n);
    x_.resize(n);
    v_.resize(n);
    previous_.resize(n);
    w_.resize(n);
    r_.resize(n);
    masks_.resize(n);
    lock_.resize(n);
    lockSecond_.resize(n);
    held_.resize(n);
    sweepOrder_.reserve(n);
    sweepWork_.resize(n);
    sweepSeen_.resize(n);
    sweepKey_.resize(n);
    sweepEnd_.resize(n);
    sweepSide_.resize(n);
    sweepExtent_.resize(n);
    ropeOf_.resize(n);
    chainPlace_.resize(n);
    motion_.resize(n);
    pairs_.reserve(n * 2);
    pushPlanes_.reserve(std::max(n * 2, collision_->contacts.capacity()));
    // Not under the contact callbacks, which hold spans of the reports: the next Report grows them.
    if (!stepping_) {
        colliderReport_.reserve(n * 2);
        particleReport_.reserve(n * 2);
    }
}

void RopeSolver::AddRope(Rope& rope) {
    if (rope.solver_ == this) return;
    if (rope.solver_) rope.solver_->RemoveRope(rope);
    rope.RefuseImpossibleFields();
    int initial =
        rope.points.size() >= 2 ? static_cast<int>(rope.points.size()) : std::max(2, rope.particleCount);
    int capacity = std::max(rope.maxParticles, initial);
    Block* block = nullptr;
    for (Block& b : blocks_)
        if (!b.rope && b.size >= capacity) {
            block = &b;
            break;
        }
    if (!block) {
        int start = blocks_.empty() ? 0 : blocks_.back().start + blocks_.back().size;
        blocks_.push_back({start, capacity, nullptr});
        block = &blocks_.back();
        EnsureCapacity(start + capacity);
    }
    block->rope = &rope;
    ropes_.push_back(&rope);
    rope.Build(*this, block->start, capacity);
    size_t longest = 0;
    for (Rope* r : ropes_) longest = std::max(longest, static_cast<size_t>(r->Capacity()));
    chainNormal_.resize(longest + 1);
    chainUpper_.resize(longest + 2);
    chainRhs_.resize(longest + 2);
    ParticlesChanged();
}

void RopeSolver::RemoveRope(Rope& rope) {
    if (rope.solver_ != this) return;
    for (Block& b : blocks_)
        if (b.rope == &rope) {
            for (int i = b.start; i < b.start + b.size; ++i) {
                owners_[static_cast<size_t>(i)] = {};
                invMasses_[static_cast<size_t>(i)] = 0.0f;
                velocities_[static_cast<size_t>(i)] = Vector4::Zero();
            }
            b.rope = nullptr;
        }
    ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), &rope), ropes_.end());
    rope.Unbuild();
    ParticlesChanged();
}

void RopeSolver::ParticlesChanged() {
    simplices_.clear();
    ranges_.clear();
    std::fill(simplexOf_.begin(), simplexOf_.end(), -1);
    for (Rope* r : ropes_) {
        Range range;
        range.rope = r;
        range.start = static_cast<int>(simplices_.size());
        auto order = r->Order();
        range.count = static_cast<int>(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            int s = r->solverIndices_[static_cast<size_t>(order[k])];
            if (order[k] == r->pinned_) range.pinned = static_cast<int>(simplices_.size());
            simplexOf_[static_cast<size_t>(s)] = static_cast<int>(simplices_.size());
            ropeOf_[simplices_.size()] = static_cast<int>(ranges_.size());
            simplices_.push_back(s);
        }
        ranges_.push_back(range);
    }
    // The sweep order is kept by solver index across changes, so that a rope growing by one
    // particle re-sorts one particle, not all of them: the gone leave it, the new join at its end.
    size_t kept = 0;
    for (int slot : sweepOrder_)
        if (simplexOf_[static_cast<size_t>(slot)] >= 0) sweepOrder_[kept++] = slot;
    sweepOrder_.resize(kept);
    std::fill(sweepSeen_.begin(), sweepSeen_.end(), 0);
    for (int slot : sweepOrder_) sweepSeen_[static_cast<size_t>(slot)] = 1;
    for (int slot : simplices_)
        if (!sweepSeen_[static_cast<size_t>(slot)]) sweepOrder_.push_back(slot);
}

Vector3 RopeSolver::RenderablePosition(int solverIndex) const {
    if (solverIndex < 0 || solverIndex >= ParticleCapacity()) return Vector3::Zero();
    auto i = static_cast<size_t>(solverIndex);
    return Vector3::LerpUnclamped(stepStart_[i], Xyz(positions_[i]), renderAlpha_);
}

Collider* RopeSolver::ContactCollider(int bodyB) const {
    if (bodyB < 0 || bodyB >= static_cast<int>(contactColliders_.size())) return nullptr;
    return contactColliders_[static_cast<size_t>(bodyB)].Get();
}

// --- the step ----------------------------------------------------------------------------------

void RopeSolver::PhysicsWorldDestroyed(PhysicsWorld& world) {
    if (world_ == &world) world_ = nullptr;
}

void RopeSolver::PhysicsStep(PhysicsWorld& world, float dt) {
    world_ = &world;
    Step(dt);
}

void RopeSolver::Step(float dt) {
    if (!(dt > 0.0f) || stepping_) return;
    stepping_ = true;
    // A callback may destroy the solver (its rope's entity, the scene): the step then ends.
    const Ref<RopeSolver> self(this);
    onBeginStep_.Invoke(*this, dt);
    if (!self) return;
    PhysicsWorld* world = world_ ? world_ : (PhysicsWorld::HasCurrent() ? &PhysicsWorld::Current() : nullptr);
    if (!std::isfinite(gravity.x + gravity.y + gravity.z)) {  // would make every particle NaN
        Log::Error("RopeSolver: gravity is not a finite vector; none is used", this);
        gravity = Vector3::Zero();
    }
    const int steps = std::clamp(substeps, 1, 32);
    const float h = dt / static_cast<float>(steps);

    Gather(world, dt);
    const size_t n = simplices_.size();
    std::span<const Vector3> x(x_.data(), n), v(v_.data(), n);
    std::span<const float> radii(r_.data(), n);
    std::span<const uint32_t> masks(masks_.data(), n);
    if (world)
        collision_->Detect(*world, x, v, radii, masks, gravity, dt, collisionMargin);
    else
        collision_->Clear();
    // Particles that start inside a collider are moved out without gaining speed, no faster
    // than the limit: what is left of the depth moves the surface in by as much for this step,
    // or the substeps' contacts would push them out at once, and fling them.
    const float depenetration = std::max(0.0f, maxDepenetration) * dt;
    for (detail::ColliderContact& c : collision_->contacts) {
        auto i = static_cast<size_t>(c.particle);
        if (w_[i] == 0.0f) continue;
        float d = Vector3::Dot(x_[i] - c.point, c.normal) - r_[i];
        if (d >= 0.0f) continue;
        x_[i] += c.normal * std::min(-d, depenetration);
        c.sunk = std::max(0.0f, -d - depenetration);
        c.point -= c.normal * c.sunk;
    }
    TakeCursorShifts(dt);
    BuildParticleContacts(dt);
    BuildPushPlanes();

    float shortestSegment = 1e30f;
    for (const Range& r : ranges_) shortestSegment = std::min(shortestSegment, r.rope->segmentLength_);
    for (int step = 0; step < steps; ++step) {
        Integrate(h, step > 0);  // the substep before's velocities, in the same pass
        float t0 = static_cast<float>(step) / static_cast<float>(steps);
        float t1 = static_cast<float>(step + 1) / static_cast<float>(steps);
        for (size_t i = 0; i < ranges_.size(); ++i) {
            const Range& r = ranges_[i];
            if (r.pinned >= 0) {
                auto p = static_cast<size_t>(r.pinned);
                previous_[p] = Vector3::LerpUnclamped(r.rope->pinStart_, r.rope->pinEnd_, t0);
                x_[p] = Vector3::LerpUnclamped(r.rope->pinStart_, r.rope->pinEnd_, t1);
            }
        }
        const float sinceStart = h * static_cast<float>(step + 1);
        SolveColliderContacts(sinceStart, h);
        SolveParticleContacts();
        // Bending is soft: once per step is enough, and it is the dearest constraint per particle.
        if (step == 0)
            for (const Range& r : ranges_) SolveBending(r, std::clamp(r.rope->bendStiffness, 0.0f, 1.0f));
        // The chains and the colliders together: Newton steps on every chain, each followed by
        // pushing the particles back out of the colliders, until the chains hold their rest
        // lengths with the contacts satisfied (or the cap is reached, contacts last).
        for (int it = 0; it < kChainIterations; ++it) {
            bool converged = true;
            for (const Range& r : ranges_)
                if (SolveChain(r, h) > kChainTolerance) converged = false;
            if (PushOutOfColliders(sinceStart) > kChainTolerance * shortestSegment) converged = false;
            if (converged) break;
        }
    }
    FinishVelocities(h);
    // What the last chain solve left of the contacts is taken back in place (the velocities
    // keep the substeps' motion), so that the step ends out of every collider.
    ProjectContacts(dt);

    Scatter(std::max(0.0f, 1.0f - damping * dt));
    Report(dt);
    renderAlpha_ = 1.0f;
    // Still stepping while the reports are out: a Step from a contact callback would rewrite
    // them under the callbacks after it (and could recurse without end); it is ignored.
    onCollision_.Invoke(*this, std::span<const RopeContact>(colliderReport_));
    if (!self) return;
    onParticleCollision_.Invoke(*this, std::span<const RopeContact>(particleReport_));
    if (!self) return;
    stepping_ = false;
}

void RopeSolver::Gather(PhysicsWorld* world, float) {
    const float vmax = std::max(0.0f, maxVelocity), vmax2 = vmax * vmax;
    for (const Range& r : ranges_) {
        Rope& rope = *r.rope;
        rope.pinStart_ = rope.pinEnd_;
        rope.pinEnd_ = rope.PinTarget();
        uint32_t mask = collisionMask;
        if (world) mask &= world->CollisionMatrix().Mask(rope.GetEntity().Layer());
        for (int k = r.start; k < r.start + r.count; ++k) {
            auto s = static_cast<size_t>(simplices_[static_cast<size_t>(k)]);
            auto i = static_cast<size_t>(k);
            Vector3 xi = Xyz(positions_[s]);
            // A position written as NaN, infinity or too far to square would spread through the
            // chain and every contact: the particle goes back to where the last step started it
            // (or to the pin).
            if (!Usable(xi)) {
                const Vector3 back = stepStart_[s];
                xi = Usable(back) ? back : rope.pinEnd_;
                SetXyz(positions_[s], xi);
            }
            x_[i] = xi;
            stepStart_[s] = xi;
            Vector3 vi = Xyz(velocities_[s]);
            // Over the limit, or not a number at all (NaN, infinite, or too large to square): stopped.
            if (float sq = vi.SqrMagnitude(); !(sq <= vmax2)) vi = std::isfinite(sq) ? vi * (vmax / std::sqrt(sq)) : Vector3::Zero();
            v_[i] = vi;
            w_[i] = invMasses_[s];
            r_[i] = radii_[s];
            masks_[i] = mask;
        }
    }
}

void RopeSolver::Scatter(float keep) {
    // The step's damping on the way out; particles slower than the sleep threshold stop.
    const float sleep2 = sleepThreshold * sleepThreshold;
    for (size_t k = 0, n = simplices_.size(); k < n; ++k) {
        auto s = static_cast<size_t>(simplices_[k]);
        Vector3 vk = v_[k] * keep;
        if (vk.SqrMagnitude() < sleep2) vk = Vector3::Zero();
        v_[k] = vk;
        SetXyz(positions_[s], x_[k]);
        SetXyz(velocities_[s], vk);
    }
}

void RopeSolver::Integrate(float h, bool finishLast) {
    if (finishLast)
        IntegrateWith<true>(h);
    else
        IntegrateWith<false>(h);
}

template <bool kFinishLast>
void RopeSolver::IntegrateWith(float h) {
    const Vector3 dv = gravity * h;
    const float inv = 1.0f / h;
    anyLock_ = false;
    // Through local pointers: the byte stores to held_ could alias the vectors' own pointers
    // otherwise, and every access would reload them.
    Vector3* x = x_.data();
    Vector3* v = v_.data();
    Vector3* previous = previous_.data();
    Vector3* first = lock_.data();
    Vector3* second = lockSecond_.data();
    uint8_t* held = held_.data();
    const float* w = w_.data();
    for (size_t i = 0, n = simplices_.size(); i < n; ++i) {
        if constexpr (kFinishLast) v[i] = (x[i] - previous[i]) * inv;
        previous[i] = x[i];
        if (held[i]) {  // a free particle's normals are zero already
            first[i] = Vector3::Zero();
            second[i] = Vector3::Zero();
            held[i] = 0;
        }
        if (w[i] == 0.0f) continue;
        v[i] += dv;
        x[i] += v[i] * h;
    }
}

void RopeSolver::TakeCursorShifts(float dt) {
    // A rope's cursor moved its tip side between steps, so that every segment starts at its rest
    // length. When the chain solve had to open the cursor's segment itself, a bent rope's tip side
    // came out of a growing step with part of the growth speed, a push the hand's steering is
    // tuned on (without it the hand's autoplay clears its first level less often); keeping half
    // of the move as velocity gives the hand the same runs. The push (a few millimetres a step)
    // is well inside the collision margin, so the detection before it stands.
    for (const Range& r : ranges_) {
        Rope& rope = *r.rope;
        if (rope.cursorShift_ == Vector3::Zero()) continue;
        Vector3 push = rope.cursorShift_ * (kCursorShiftKept / dt);
        if (float speed = push.Magnitude(); speed > maxVelocity) push *= maxVelocity / speed;
        const int tipSide = r.start + rope.PlaceOfParticleOne();
        for (int k = r.start; k < tipSide; ++k)
            if (w_[static_cast<size_t>(k)] != 0.0f) v_[static_cast<size_t>(k)] += push;
        rope.cursorShift_ = Vector3::Zero();
    }
}

void RopeSolver::FinishVelocities(float h) {
    const float inv = 1.0f / h;
    const Vector3* x = x_.data();
    const Vector3* previous = previous_.data();
    Vector3* v = v_.data();
    for (size_t i = 0, n = simplices_.size(); i < n; ++i) v[i] = (x[i] - previous[i]) * inv;
}

// --- constraints ------------------------------------------------------------------------------

float RopeSolver::SolveChain(const Range& r, float h) {
    // One Newton step on every segment of the rope at once: the distance constraints of a
    // chain, linearised at the current positions, form a tridiagonal system in the segments'
    // tensions, solved directly (Thomas algorithm). A particle pressed against a collider in
    // this substep moves only along that surface in the step (its inverse mass loses the
    // normal direction), so the chain slides over colliders instead of cutting through them;
    // one that the chain pulls away from its surface is let go for the next step.
    // Returns the largest violation it leaves, in full segments (predicted when it solves);
    // when every segment is already within tolerance nothing is solved.
    // A rope off every surface (a swing) skips the locked normals: they are all zero.
    return anyLock_ ? SolveChainWith<true>(r, h) : SolveChainWith<false>(r, h);
}

template <bool kLocked>
float RopeSolver::SolveChainWith(const Range& r, float h) {
    const int m = r.count - 1;  // segments
    if (m < 1) return 0.0f;
    const Rope& rope = *r.rope;
    const float alpha = rope.stretchCompliance > 0.0f ? rope.stretchCompliance / (h * h) : 0.0f;
    Vector3* x = x_.data() + r.start;
    Vector3* lockA = lock_.data() + r.start;
    Vector3* lockB = lockSecond_.data() + r.start;
    uint8_t* held = held_.data() + r.start;
    const float* w = w_.data() + r.start;
    const float* rest = rope.rest_.data();
    Vector3* nrm = chainNormal_.data() + 1;  // nrm[-1] exists
    float* up = chainUpper_.data() + 2;  // up[-2], rhs[-2] exist
    float* rhs = chainRhs_.data() + 2;
    // One pass builds each row and eliminates it at once (up = c', rhs = d'). The row before the
    // first is all zeros (a zero normal, up[-1] = 0), so the first row takes the loop's path.
    Vector3 prevNormal = Vector3::Zero();
    Vector3 fallback{0.0f, 1.0f, 0.0f};  // the direction of a segment of no length
    float prevA = 0.0f, prevB = 0.0f, prevInv = 0.0f, prevD = 0.0f;
    float worst = 0.0f;
    up[-1] = 0.0f;
    for (int k = 0; k < m; ++k) {
        Vector3 d = x[k + 1] - x[k];
        float len = d.Magnitude();
        Vector3 n = len > 1e-9f ? d * (1.0f / len) : fallback;
        nrm[k] = n;
        float err = rest[k] - len;
        worst = std::max(worst, std::fabs(err));
        // The segment's direction against the locked normals of its two particles (zero where
        // none: only the rows that touch a held particle pay for them).
        float a0 = 0.0f, b0 = 0.0f, a1 = 0.0f, b1 = 0.0f;
        if constexpr (kLocked) {
            const unsigned both = held[k] | held[k + 1];
            if (both & kHeldFirst) {
                a0 = Vector3::Dot(n, lockA[k]);
                a1 = Vector3::Dot(n, lockA[k + 1]);
            }
            if (both & kHeldSecond) {
                b0 = Vector3::Dot(n, lockB[k]);
                b1 = Vector3::Dot(n, lockB[k + 1]);
            }
        }
        float b = w[k] * (1.0f - a0 * a0 - b0 * b0) + w[k + 1] * (1.0f - a1 * a1 - b1 * b1) + alpha;
        float a = -w[k] * (Vector3::Dot(prevNormal, n) - prevA * a0 - prevB * b0);
        if (b <= 1e-12f) {  // both ends immovable along it
            b = 1.0f;
            err = 0.0f;
            a = 0.0f;
        }
        up[k - 1] = a * prevInv;
        float denom = b - a * up[k - 1];
        float inv = 1.0f / denom;
        float dk = (err - a * prevD) * inv;
        rhs[k] = dk;
        prevNormal = n;
        fallback = n;
        prevA = a1;
        prevB = b1;
        prevInv = inv;
        prevD = dk;
    }
    // Measured against a full segment: the cursor's short segment is held as tightly, not
    // a hundred times tighter.
    worst /= rope.segmentLength_;
    if (worst <= kChainTolerance && alpha == 0.0f) return worst;
    // Back substitution (the tensions, last to first) fused with the corrections: particle k ends
    // segment k - 1 and starts segment k. A Newton step leaves each segment longer than its
    // rest length by about the square of its ends' relative motion across it over twice the
    // length: that is the violation returned, so that a converged chain needs no further pass.
    // One loop over the particles, last to first: a zero normal before the first segment and
    // zero tensions before the first row let the first particle take the loop's path.
    nrm[-1] = Vector3::Zero();
    rhs[-1] = rhs[-2] = up[-1] = up[-2] = 0.0f;
    // Particle j moves by n[j - 1] t[j - 1] - n[j] t[j], off its held normals; the last one,
    // which starts no segment, first.
    float tension = rhs[m - 1];  // of the segment starting at particle j (from the loop on)
    Vector3 g = nrm[m - 1] * tension;
    if constexpr (kLocked)
        if (held[m]) g = Release(g, lockA[m], lockB[m], held[m]);
    Vector3 dxNext = g * w[m];
    x[m] += dxNext;
    float below = rhs[m - 2] - up[m - 2] * tension;  // of the segment ending at particle j
    float after = 0.0f;                              // the largest across^2 / rest so far
    for (int j = m - 1; j >= 0; --j) {
        g = nrm[j - 1] * below - nrm[j] * tension;
        if constexpr (kLocked)
            if (held[j]) g = Release(g, lockA[j], lockB[j], held[j]);
        const Vector3 dx = g * w[j];
        x[j] += dx;
        const Vector3 dd = dxNext - dx;
        const float along = Vector3::Dot(dd, nrm[j]);
        // Rounding can leave it a little below zero; it then stays below the bound, which is
        // never negative, so it needs no clamp (a branch that mispredicts on straight parts).
        const float across = dd.SqrMagnitude() - along * along;
        if (across > after * rest[j]) after = across / rest[j];
        dxNext = dx;
        tension = below;
        below = rhs[j - 2] - up[j - 2] * tension;  // past the first: zeros, times a zero normal
    }
    return 0.5f * after / rope.segmentLength_;
}

void RopeSolver::Lock(size_t i, const Vector3& normal) {
    // Up to two surfaces (a floor and a wall): the second kept orthogonal to the first, so
    // that the two directions are removed independently.
    anyLock_ = true;
    Vector3& first = lock_[i];
    if (first == Vector3::Zero()) {
        first = normal;
        held_[i] |= kHeldFirst;
        return;
    }
    Vector3& second = lockSecond_[i];
    if (second != Vector3::Zero()) return;
    Vector3 rest = normal - first * Vector3::Dot(normal, first);
    float len = rest.Magnitude();
    if (len > 0.1f) {
        second = rest * (1.0f / len);
        held_[i] |= kHeldSecond;
    }
}

void RopeSolver::SolveBending(const Range& r, float k) {
    if (r.count < 3 || !(k > 0.0f)) return;  // NaN included
    Vector3* x = x_.data() + r.start;
    const float* w = w_.data() + r.start;
    // Gauss-Seidel along the rope, each triple seeing the last one's corrections: the three
    // positions ride in registers (as plain floats, which compile to straight scalar code),
    // each written back once final.
    float ax = x[0].x, ay = x[0].y, az = x[0].z;
    float bx = x[1].x, by = x[1].y, bz = x[1].z;
    float wa = w[0], wb = w[1];
    for (int j = 1; j + 1 < r.count; ++j) {
        const float cx = x[j + 1].x, cy = x[j + 1].y, cz = x[j + 1].z;
        const float wc = w[j + 1];
        // The middle particle is pulled towards the triangle's centroid (straight at rest):
        // lambda = -|dv| k / (wsum / 9); along the unit dv, a third of it per gradient unit.
        const float wsum = wa + 4.0f * wb + wc;
        const float s = wsum > 1e-12f ? -k / wsum : 0.0f;  // times 3 dv = 2b - a - c
        const float sx = (2.0f * bx - ax - cx) * s, sy = (2.0f * by - ay - cy) * s,
                    sz = (2.0f * bz - az - cz) * s;
        x[j - 1] = {ax - sx * wa, ay - sy * wa, az - sz * wa};
        const float b2 = 2.0f * wb;
        ax = bx + sx * b2;
        ay = by + sy * b2;
        az = bz + sz * b2;
        bx = cx - sx * wc;
        by = cy - sy * wc;
        bz = cz - sz * wc;
        wa = wb;
        wb = wc;
    }
    x[r.count - 2] = {ax, ay, az};
    x[r.count - 1] = {bx, by, bz};
}

void RopeSolver::SolveColliderContacts(float sinceStart, float h) {
    const float muS = std::max(0.0f, staticFriction), muK = std::max(0.0f, friction);
    for (const detail::ColliderContact& c : collision_->contacts) {
        auto i = static_cast<size_t>(c.particle);
        if (w_[i] == 0.0f) continue;
        // The surface as a plane moving with its body through the step.
        Vector3 p = c.point + c.velocity * sinceStart;
        Vector3 xi = x_[i];
        float depth = r_[i] - Vector3::Dot(xi - p, c.normal);
        // Touching or nearly: the chain solve keeps it on the surface (it lets go of a particle
        // it pulls away), so that the chain does not drag it into the collider.
        if (depth > -kLockGap * r_[i]) Lock(i, c.normal);
        if (depth <= 0.0f) continue;
        xi += c.normal * depth;
        // Coulomb friction on the motion relative to the surface during this substep.
        Vector3 rel = (xi - previous_[i]) - c.velocity * h;
        Vector3 tangent = rel - c.normal * Vector3::Dot(rel, c.normal);
        float slide2 = tangent.SqrMagnitude();
        if (slide2 > 0.0f) {
            float grip = muS * depth;
            if (slide2 <= grip * grip) {
                xi -= tangent;
            } else {
                float slide = std::sqrt(slide2);
                xi -= tangent * std::min(muK * depth / slide, 1.0f);
            }
        }
        x_[i] = xi;
    }
}

void RopeSolver::BuildPushPlanes() {
    // What the push-out needs of each contact of a movable particle, as a plane: the particle
    // is out when x . normal >= offset + speed * t (t since the start of the step).
    pushPlanes_.clear();
    for (const detail::ColliderContact& c : collision_->contacts) {
        auto i = static_cast<size_t>(c.particle);
        if (w_[i] == 0.0f) continue;
        pushPlanes_.push_back({c.normal, Vector3::Dot(c.point, c.normal) + r_[i], Vector3::Dot(c.velocity, c.normal),
                               c.particle});
    }
}

float RopeSolver::PushOutOfColliders(float sinceStart) {
    float deepest = 0.0f;
    for (const PushPlane& c : pushPlanes_) {
        auto i = static_cast<size_t>(c.particle);
        const float depth = c.offset + c.speed * sinceStart - Vector3::Dot(x_[i], c.normal);
        if (depth > 0.0f) {
            x_[i] += c.normal * depth;
            deepest = std::max(deepest, depth);
        }
    }
    return deepest;
}

void RopeSolver::ProjectContacts(float dt) {
    PushOutOfColliders(dt);
    SolveParticleContacts();
}

void RopeSolver::BuildParticleContacts(float dt) {
    pairs_.clear();
    const int n = static_cast<int>(simplices_.size());
    if (!particleCollisions || n < 2) return;
    // Two particles on their straight paths through the step come within reach of each other
    // only if their paths' midpoints are within reach plus half of each one's motion. So each
    // particle covers an interval of the sweep axis (the one on which the particles spread
    // most) around its midpoint: its radius, half its motion and half the margin either side,
    // and only overlapping intervals are looked at (a fast tip widens its own interval, not
    // everyone's). The order from the last step is nearly sorted, so insertion sort is cheap
    // (a change of axis costs one full sort).
    Vector3 lo = x_[0], hi = x_[0];
    for (int k = 1; k < n; ++k) {
        const Vector3& p = x_[static_cast<size_t>(k)];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vector3 spread = hi - lo;
    int axis = spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
    // The axis of the next largest spread: two intervals that overlap on the sweep axis but not
    // on this one cannot meet either, which a rope folded along the sweep axis needs often.
    const float spreadOf[3] = {spread.x, spread.y, spread.z};
    const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
    const int across = spreadOf[first] >= spreadOf[second] ? first : second;
    const float margin = collisionMargin;
    float* motion = motion_.data();
    float* start = sweepKey_.data();
    float* end = sweepEnd_.data();
    float* side = sweepSide_.data();
    float* reachOf = sweepExtent_.data();
    const float halfStep = 0.5f * dt;
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(k);
        const Vector3 p = x_[i] + v_[i] * halfStep;
        motion[k] = v_[i].Magnitude() * halfStep;  // half of it
        const float at = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        const float extent = r_[i] + motion[k] + 0.5f * margin;
        start[k] = at - extent;
        end[k] = at + extent;
        side[k] = across == 0 ? p.x : (across == 1 ? p.y : p.z);
        reachOf[k] = extent;
    }
    if (ranges_.size() == 1 && NoIntervalsMeet(ranges_[0].rope->selfExclusion_)) return;
    LH_ASSERT(sweepOrder_.size() == simplices_.size());  // kept so by ParticlesChanged
    int* order = sweepWork_.data();
    for (int i = 0; i < n; ++i) order[i] = simplexOf_[static_cast<size_t>(sweepOrder_[static_cast<size_t>(i)])];
    for (int i = 1; i < n; ++i) {
        int moving = order[i];
        float kv = start[moving];
        int j = i;
        while (j > 0 && start[order[j - 1]] > kv) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = moving;
    }
    for (int i = 0; i < n; ++i) sweepOrder_[static_cast<size_t>(i)] = simplices_[static_cast<size_t>(order[i])];
    // Neighbours along a rope closer than its exclusion never collide: each work index gets a
    // place on one line where ropes lie further apart than any exclusion, so that one
    // difference tells both whether two particles share a rope and how far apart they are on it.
    int widest = 0;
    for (const Range& r : ranges_) widest = std::max(widest, r.rope->selfExclusion_);
    const int* ropeOf = ropeOf_.data();
    int* place = chainPlace_.data();
    for (int k = 0; k < n; ++k) place[k] = k + ropeOf[k] * (widest + 1);
    for (int ai = 0; ai < n; ++ai) {
        const int a = order[ai];
        const float ra = r_[static_cast<size_t>(a)];
        const float reachEnd = end[a];
        const int placeA = place[a];
        const float sideA = side[a], extentA = reachOf[a];
        const int exclusion = ranges_[static_cast<size_t>(ropeOf[a])].rope->selfExclusion_;
        const Vector3 xa = x_[static_cast<size_t>(a)];
        const Vector3 va = v_[static_cast<size_t>(a)];
        for (int bi = ai + 1; bi < n; ++bi) {
            const int b = order[bi];
            if (start[b] > reachEnd) break;
            if (std::abs(place[b] - placeA) <= exclusion) continue;
            if (std::fabs(side[b] - sideA) > extentA + reachOf[b]) continue;  // apart across
            // The midpoints first (most pairs end here), then the closest approach of the two
            // straight paths within the step, from the start and the relative velocity.
            const float rest = ra + r_[static_cast<size_t>(b)];
            const float reach = rest + margin;
            const Vector3 gap = xa - x_[static_cast<size_t>(b)];
            const Vector3 closing = (va - v_[static_cast<size_t>(b)]) * dt;  // relative motion
            const float loose = reach + motion[a] + motion[b];
            if ((gap + closing * 0.5f).SqrMagnitude() >= loose * loose) continue;
            const float c2 = closing.SqrMagnitude();
            const float along = c2 > 0.0f ? std::clamp(-Vector3::Dot(gap, closing) / c2, 0.0f, 1.0f) : 0.0f;
            if ((gap + closing * along).SqrMagnitude() >= reach * reach) continue;
            if (w_[static_cast<size_t>(a)] + w_[static_cast<size_t>(b)] == 0.0f) continue;
            pairs_.push_back({a, b, rest});
        }
    }
}

bool RopeSolver::NoIntervalsMeet(int exclusion) const {
    // A rope that is not folded back on itself (most of the time) runs one way along the sweep
    // axis: when every particle's interval lies wholly before those of all particles past its
    // excluded neighbours (or wholly after, all the way), no two intervals the sweep would look
    // at overlap, and it would find nothing. One pass from the tip's end, keeping the nearest
    // interval start (or end) beyond, tells.
    const int n = static_cast<int>(simplices_.size());
    const float* start = sweepKey_.data();
    const float* end = sweepEnd_.data();
    const int step = exclusion + 1;
    bool before = true, after = true;
    float nearestStart = 1e30f, nearestEnd = -1e30f;
    for (int a = n - 1 - step; a >= 0 && (before || after); --a) {
        nearestStart = std::min(nearestStart, start[a + step]);
        nearestEnd = std::max(nearestEnd, end[a + step]);
        before = before && nearestStart > end[a];
        after = after && nearestEnd < start[a];
    }
    return before || after;
}

void RopeSolver::SolveParticleContacts() {
    for (const PairContact& pc : pairs_) {
        auto a = static_cast<size_t>(pc.a), b = static_cast<size_t>(pc.b);
        Vector3 d = x_[a] - x_[b];
        float l2 = d.SqrMagnitude();
        if (l2 >= pc.restDistance * pc.restDistance) continue;
        float l = std::sqrt(l2);
        Vector3 n = l > 1e-9f ? d * (1.0f / l) : Vector3::Up();
        float wa = w_[a], wb = w_[b];
        float c = (l - pc.restDistance) / (wa + wb);
        x_[a] -= n * (c * wa);
        x_[b] += n * (c * wb);
    }
}

// --- reports ---------------------------------------------------------------------------------

void RopeSolver::Report(float dt) {
    colliderReport_.reserve(positions_.size() * 2);  // what EnsureCapacity left while reporting
    particleReport_.reserve(positions_.size() * 2);
    colliderReport_.clear();
    contactColliders_.clear();
    for (const detail::ColliderSlot& slot : collision_->slots) contactColliders_.emplace_back(slot.collider);
    for (const detail::ColliderContact& c : collision_->contacts) {
        auto i = static_cast<size_t>(c.particle);
        Vector3 p = c.point + c.normal * c.sunk + c.velocity * dt;  // the real surface
        RopeContact& rc = colliderReport_.emplace_back();
        rc.normal = Vector4(c.normal, 0.0f);
        rc.point = Vector4(p, 0.0f);
        rc.distance = Vector3::Dot(x_[i] - p, c.normal) - r_[i];
        rc.bodyA = c.particle;  // work index = simplex index
        rc.bodyB = c.slot;
    }
    particleReport_.clear();
    for (const PairContact& pc : pairs_) {
        auto a = static_cast<size_t>(pc.a), b = static_cast<size_t>(pc.b);
        Vector3 d = x_[a] - x_[b];
        float l = d.Magnitude();
        Vector3 n = l > 1e-9f ? d / l : Vector3::Up();
        RopeContact& rc = particleReport_.emplace_back();
        rc.normal = Vector4(n, 0.0f);
        rc.point = Vector4(x_[b] + n * r_[b], 0.0f);
        rc.distance = l - pc.restDistance;
        rc.bodyA = pc.a;
        rc.bodyB = pc.b;
    }
}

}  // namespace lh
