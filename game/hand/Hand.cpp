/*
 * Drives a particle rope through a small state machine: OnReset brings it to its starting length,
 * StartMove hands each frame to HandStateMove, and StopMove parks it in a state that does nothing.
 * The move state adds velocities to particles and asks the cursor for a new rest length. Solver
 * callbacks report contacts back, and these decide which particles may pull in the following
 * frames. OnStart needs a rope that is already built, because it takes the solver from it, fills
 * the point list and hooks up the callbacks.
 */
#include "game/hand/Hand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/devtools/DebugDrawer.h"

namespace lh {

namespace {
constexpr float kArrowHeadLength = 0.25f;
constexpr float kArrowHeadAngle = 20.0f;
// Contacts are reported speculatively from a little way off; only these count as touching.
constexpr float kContactDistance = 0.005f;
constexpr float kLengthEpsilon = 0.00005f;

void Arrow(const Vector3& from, const Vector3& direction, const Color& color) {
    DebugDrawer::DrawArrow(from, direction, color, kArrowHeadLength, kArrowHeadAngle);
}

// Drops the height before normalising, so that growing and shrinking are decided by directions on
// the ground plane and a raised tip does not change the angle.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.Normalized();
}

Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
}  // namespace

Hand::Hand() = default;
Hand::~Hand() = default;

// --- States ----------------------------------------------------------------------------------

void Hand::HandStateReset::OnEnter() {
    host.KillSequences(false);
    host.StopAllRoutines();
}

void Hand::HandStateWaitForMove::OnEnter() {
    // The length goes first, so that the particles are reset on a rope already at its minimum
    // length.
    host.TrySetHandLength(host.minLength);
    if (Rope* r = host.rope.Get()) r->ResetParticles();
}

void Hand::HandStateMove::OnEnter() {
    // The state object is reused for every move, so speeds left over from the previous one would
    // make the rope grow or shrink at once.
    increaseSpeed = targetIncreaseSpeed = decreaseSpeed = targetDecreaseSpeed = 0.0f;
}

void Hand::HandStateMove::OnUpdate() {
    const float dt = Time::DeltaTime();
    if (host.isMoving) TryAdjustLength(dt);
    TryMoveUp(dt);
    if (host.isMoving) TryMove(dt);
    // Runs last: the length change above used the speeds of the previous frame, and the targets it
    // set take effect from the next one.
    UpdateLengthSpeed(dt);
}

void Hand::HandStateMove::TryAdjustLength(float dt) {
    const float d = host.GetDistanceToHandEnd();
    const Vector3 tip = host.GetHandEndPosition();
    const Vector3 heading = Flat(host.GetHandEndDirection());
    const Vector3 outward = Flat(tip - host.ShoulderPosition());
    const float a = Vector3::Angle(heading, outward);
    lh::Color color = lh::Color::Yellow();
    if (TryIncreaseLength(a, dt))
        color = lh::Color::Green();
    else if (TryDecreaseLength(d, 180.0f - a, dt))
        color = lh::Color::Red();
    Arrow(tip, heading * 2.0f, color);
    Arrow(tip, outward * 2.0f, lh::Color::Yellow());
}

bool Hand::HandStateMove::TryIncreaseLength(float angle, float dt) {
    if (angle > host.increaseLengthAngle) return false;
    if (host.movingDirection.Magnitude() < 0.9f) return false;
    // No growth while the tip heads nearly along (0, 0, −1), even if that direction leads away
    // from the shoulder.
    if (Vector3::Angle(Vector3::Back(), host.GetHandEndDirection()) < host.decreaseLengthBackAngle) return false;
    if (host.IsObstacleAhead()) return false;
    targetIncreaseSpeed = host.GetIncreaseSpeed();
    // The smoothed speed, not the new target: growth eases in.
    return host.TryIncreaseHandLength(increaseSpeed * dt);
}

bool Hand::HandStateMove::TryDecreaseLength(float distance, float backAngle, float dt) {
    if (backAngle > host.decreaseLengthAngle) return false;
    // Shrinking needs spare rope: with a threshold of 0.5 and the tip 3 units from the shoulder,
    // the rest length must be at least 3.5.
    if (host.GetHandRestLength() < host.decreaseLengthDistThreshold + distance) return false;
    targetDecreaseSpeed = host.decreaseLengthSpeed;
    return host.TryDecreaseHandLength(decreaseSpeed * dt);
}

void Hand::HandStateMove::TryMoveUp(float dt) {
    // Called whether or not the pointer is held, so a resting tip is lifted as well.
    if (host.IsObstacleAhead()) host.AddVelocity(0, Vector3::Up() * (dt * host.upSpeed));
}

void Hand::HandStateMove::TryMove(float dt) {
    RopeSolver* solver = host.GetSolver();
    if (!solver) return;
    const auto positions = solver->Positions();
    const float k = host.movingDirection.Magnitude();
    const float slither = host.GetSlitherSpeed();
    const auto& list = host.particlesIndexes;
    // Starts at 1 because the tip has no neighbour ahead of it; it gets the stick's push after the
    // loop. List neighbours are used because consecutive rope indices need not be adjacent once
    // the rope has grown.
    for (size_t j = 1; j < list.size(); ++j) {
        const int c = list[j];
        const int q = list[j - 1];
        const Vector3 pc = Xyz(positions[static_cast<size_t>(host.SolverIndexOfRopeIndex(c))]);
        const Vector3 pq = Xyz(positions[static_cast<size_t>(host.SolverIndexOfRopeIndex(q))]);
        Vector3 v = pq - pc;
        const Vector3& normal = host.particlesSurfaceNormal[static_cast<size_t>(c)];
        // Removes the part of the pull that points into or away from the surface. The sum is zero
        // without contacts, or when opposite normals cancel out, and then there is no plane to
        // project on.
        if (normal.SqrMagnitude() > 0.0f) v = Vector3::ProjectOnPlane(v, normal);
        const Vector3 u = v.Normalized();
        // Traction is 0 for a particle that touches nothing, so it gets no pull. With traction 1,
        // slither 10, a full stick and a 0.02 s frame the gain is 10 * 0.02 = 0.2.
        host.AddVelocity(c, u * (host.particlesTraction[static_cast<size_t>(c)] * slither * k * dt));
        Arrow(host.GetHandPointPosition(static_cast<int>(j)), u, lh::Color::White());
    }
    host.AddVelocity(0, host.movingDirection * (host.headSpeed * dt));
    if (Input::GetKey(Key::Space)) host.AddVelocity(0, Vector3::Up() * (dt * host.upSpeed));
}

void Hand::HandStateMove::UpdateLengthSpeed(float dt) {
    // Letting go makes both speeds ease out over the next frames, so a quick new press resumes
    // from what is left of them.
    if (!host.isMoving) targetIncreaseSpeed = targetDecreaseSpeed = 0.0f;
    const float t = host.speedLengthLerp * dt;
    increaseSpeed = Mathf::Lerp(increaseSpeed, targetIncreaseSpeed, t);
    decreaseSpeed = Mathf::Lerp(decreaseSpeed, targetDecreaseSpeed, t);
}

// --- Hand ------------------------------------------------------------------------------------

void Hand::OnCreate() {
    Base::OnCreate();
    if (Rope* r = rope.Get()) cursor_ = r->GetComponent<RopeCursor>();
    stateReset = std::make_unique<HandStateReset>(*this);
    stateWaitForMove = std::make_unique<HandStateWaitForMove>(*this);
    stateMove = std::make_unique<HandStateMove>(*this);
    stateIdle = std::make_unique<HandStateIdle>(*this);
}

void Hand::OnStart() {
    Rope* r = rope.Get();
    if (!r) {
        Log::Error("Hand " + GetEntity().Name() + ": no rope", this);
        return;
    }
    if (!r->IsBuilt()) {
        Log::Error("Hand " + GetEntity().Name() + ": the rope is not built (is its solver enabled?)", this);
        return;
    }
    solver_ = r->Solver();
    // Room for the longest rope, so that growing never allocates in play.
    const size_t capacity = static_cast<size_t>(std::max(r->Capacity(), r->ActiveParticleCount()));
    particlesIndexes.reserve(capacity);
    particlesTraction.reserve(capacity);
    particlesSurfaceNormal.reserve(capacity);
    hits_.reserve(16);
    CheckAndModifyParticlesCount();
    RopeSolver* s = solver_.Get();
    // The clearing callback belongs to the start of the step and the other two add to what it
    // cleared; without it contacts would pile up from step to step. OnDestroy has to remove the
    // same three.
    s->OnBeginStep().Add<&Hand::OnResetSurfaceInfo>(this);
    s->OnCollision().Add<&Hand::OnAnalyzeContacts>(this);
    s->OnParticleCollision().Add<&Hand::OnAnalyzeContacts>(this);
}

void Hand::OnDestroy() {
    if (RopeSolver* s = solver_.Get()) {
        s->OnBeginStep().Remove<&Hand::OnResetSurfaceInfo>(this);
        s->OnCollision().Remove<&Hand::OnAnalyzeContacts>(this);
        s->OnParticleCollision().Remove<&Hand::OnAnalyzeContacts>(this);
    }
    Base::OnDestroy();
}

void Hand::OnFrame() {
    if (currentState) currentState->OnUpdate();
}

void Hand::OnPhysicsStep() {
    if (currentState) currentState->OnFixedUpdate();
}

void Hand::OnReset() {
    // ChangeState ignores a change to the current state. Passing through the reset state makes
    // sure the waiting state is entered anew, even when the hand was already waiting.
    ChangeState(stateReset.get());
    ChangeState(stateWaitForMove.get());
}

void Hand::StartMove() { ChangeState(stateMove.get()); }
void Hand::StopMove() { ChangeState(stateIdle.get()); }

// Accepts null, which leaves the hand without a state; the frame and physics hooks check for that.
void Hand::ChangeState(HandState* state) {
    if (state == currentState) return;
    if (currentState) currentState->OnExit();
    currentState = state;
    if (currentState) currentState->OnEnter();
}

int Hand::SolverIndexOfRopeIndex(int ropeIndex) const {
    return rope.Get()->SolverIndices()[static_cast<size_t>(ropeIndex)];
}

void Hand::AddVelocity(int ropeIndex, const Vector3& dv) {
    RopeSolver* s = solver_.Get();
    const Rope* r = rope.Get();
    if (!s || !r || !r->IsBuilt()) return;
    // Rope indices are local to this rope, while the solver's arrays are addressed by solver
    // index. The w component is left untouched.
    Vector4& v = s->Velocities()[static_cast<size_t>(SolverIndexOfRopeIndex(ropeIndex))];
    v.x += dv.x;
    v.y += dv.y;
    v.z += dv.z;
}

Vector3 Hand::GetHandPointPosition(int i) const {
    const Rope* r = rope.Get();
    if (!r || !r->IsBuilt() || i < 0 || i >= GetHandPointsCount()) return GetTransform().Position();
    return r->RenderablePosition(SolverIndexOfRopeIndex(particlesIndexes[static_cast<size_t>(i)]));
}

Vector3 Hand::GetHandEndDirection() const {
    // One point gives no segment to take a direction from, so the object's own forward is used.
    if (GetHandPointsCount() < 2) return GetTransform().Forward();
    return GetHandPointPosition(0) - GetHandPointPosition(1);
}

Vector3 Hand::ShoulderPosition() const {
    if (const Transform* t = startHandPoint.Get()) return t->Position();
    return GetTransform().Position();
}

float Hand::GetDistanceToHandEnd() const { return Vector3::Distance(GetHandPointPosition(0), ShoulderPosition()); }

float Hand::GetHandRestLength() const {
    const Rope* r = rope.Get();
    return r ? r->RestLength() : 0.0f;
}

bool Hand::TrySetHandLength(float length) {
    length = Mathf::Clamp(length, minLength, maxLength);
    // Clamping comes first, so a request beyond a limit the rope has already reached counts as no
    // change: at maxLength 10, asking for 10.04 gives 10 and returns false.
    if (std::fabs(length - GetHandRestLength()) < kLengthEpsilon) return false;
    RopeCursor* cursor = cursor_.Get();
    if (!cursor) {
        Log::Error("Hand " + GetEntity().Name() + ": the rope has no length cursor", this);
        return false;
    }
    cursor->ChangeLength(length);
    // The cursor may have added or removed particles, and the point list must match before
    // anything reads a point from it.
    CheckAndModifyParticlesCount();
    return true;
}

void Hand::CheckAndModifyParticlesCount() {
    const Rope* r = rope.Get();
    if (!r || !r->IsBuilt()) return;
    const int n = r->ActiveParticleCount();
    const int m = GetHandPointsCount();
    if (n == m) return;
    // Both arrays are indexed by rope index and must cover every active particle. Old contacts are
    // dropped here and refilled by the next rope step.
    particlesTraction.assign(static_cast<size_t>(n), 0.0f);
    particlesSurfaceNormal.assign(static_cast<size_t>(n), Vector3());
    auto placeOfOne = [this] {
        return static_cast<size_t>(std::find(particlesIndexes.begin(), particlesIndexes.end(), 1) -
                                   particlesIndexes.begin());
    };
    if (n < m) {
        // The most recently added particle stands just in front of particle 1.
        for (int k = 0; k < m - n; ++k) {
            const size_t p = placeOfOne();
            if (p == 0 || p >= particlesIndexes.size()) break;
            particlesIndexes.erase(particlesIndexes.begin() + static_cast<std::ptrdiff_t>(p - 1));
        }
    } else if (particlesIndexes.empty()) {
        for (int i = 0; i < n; ++i) particlesIndexes.push_back(i);
    } else {
        // New rope indices go directly in front of particle 1: a list 0, 1, 2, 3 growing to six
        // becomes 0, 4, 1, 2, 3 and then 0, 4, 5, 1, 2, 3. Shrinking it to five takes out 5 again.
        for (int i = m; i < n; ++i) {
            const size_t p = placeOfOne();
            particlesIndexes.insert(particlesIndexes.begin() + static_cast<std::ptrdiff_t>(p), i);
        }
    }
    // Comes after the list is complete, because listeners read the new point count from it.
    onHandPointsCountChanged.Invoke();
}

// Spare length over the straight line from shoulder to tip; negative when the rope is stretched
// beyond its rest length.
float Hand::Slack() const { return GetHandRestLength() - GetDistanceToHandEnd(); }

namespace {
// Gives 1 for a taut or stretched rope and 0 once the slack reaches the evaluation distance. Slack
// 0.25 over distance 1 gives 0.75, so growing between 0.5 and 3 runs at 0.5 + 2.5 * 0.75 = 2.375.
// A distance of zero or less counts as taut and avoids the division.
float TautFactor(float slack, float evaluation) {
    if (evaluation <= 0.0f) return 1.0f;
    return Mathf::Clamp01(1.0f - std::min(slack, evaluation) / evaluation);
}
}  // namespace

float Hand::GetIncreaseSpeed() const {
    return Mathf::Lerp(minIncreaseLengthSpeed, maxIncreaseLengthSpeed,
                       TautFactor(Slack(), increaseLengthSpeedEvaluationDistance));
}

float Hand::GetSlitherSpeed() const {
    return Mathf::Lerp(slitherSpeedMin, slitherSpeedMax, TautFactor(Slack(), slitherSpeedEvaluationDistance));
}

bool Hand::IsObstacleAhead() {
    const Transform* probe = raycastPoint.Get();
    if (!probe || !PhysicsWorld::HasCurrent()) return false;
    const Vector3 origin = probe->Position();
    const Vector3 forward = probe->Forward();
    Arrow(origin, forward * raycastDist, lh::Color::Magenta());
    PhysicsWorld::Current().SphereCastAll(origin, raycastRadius, forward, hits_, raycastDist, raycastLayerMask);
    for (const RaycastHit& hit : hits_) {
        // Compares the exact transform, so a child object with its own collider has to be listed
        // separately.
        const bool excluded = std::any_of(raycastExclusiveObjects.begin(), raycastExclusiveObjects.end(),
                                          [&](const Ref<Transform>& t) { return t.Get() == hit.transform; });
        if (!excluded) return true;
    }
    return false;
}

void Hand::OnResetSurfaceInfo(RopeSolver&, float) {
    std::fill(particlesTraction.begin(), particlesTraction.end(), 0.0f);
    std::fill(particlesSurfaceNormal.begin(), particlesSurfaceNormal.end(), Vector3());
}

void Hand::OnAnalyzeContacts(RopeSolver& solver, std::span<const RopeContact> contacts) {
    const Rope* mine = rope.Get();
    const auto simplices = solver.Simplices();
    const auto owners = solver.ParticleToActor();
    for (const RopeContact& c : contacts) {
        // Written as a negation so that a NaN distance is skipped too; negative distances, meaning
        // overlap, count as touching.
        if (!(c.distance < kContactDistance)) continue;
        if (c.bodyA < 0 || static_cast<size_t>(c.bodyA) >= simplices.size()) continue;
        // A contact names a simplex, which leads to a solver particle and from there to its owner.
        // The solver can hold other ropes, so particles they own are passed over.
        const int particle = simplices[static_cast<size_t>(c.bodyA)];
        if (particle < 0 || static_cast<size_t>(particle) >= owners.size()) continue;
        const ParticleOwner& owner = owners[static_cast<size_t>(particle)];
        if (owner.rope != mine || owner.indexInRope < 0) continue;
        const size_t i = static_cast<size_t>(owner.indexInRope);
        if (i >= particlesTraction.size()) continue;
        // Traction is set, not added, so several contacts do not strengthen the pull, while their
        // normals add up to a common direction.
        particlesTraction[i] = 1.0f;
        particlesSurfaceNormal[i] += Xyz(c.normal);
    }
}

}  // namespace lh
