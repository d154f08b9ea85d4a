#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/Transform.h"

namespace lh {

namespace {
// The shortest the segment between the newest particle (or the tip) and particle 1 may get,
// as a fraction of a full segment.
constexpr float kMinCursorFraction = 0.01f;
constexpr int kMostParticles = 100000;

inline Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
inline void SetXyz(Vector4& v, const Vector3& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}
}  // namespace

Rope::Rope() = default;

Rope::~Rope() {
    if (solver_) solver_->RemoveRope(*this);
}

void Rope::OnEnable() {
    RopeSolver* s = GetComponentInParent<RopeSolver>();
    if (s && s->IsActiveAndEnabled()) s->AddRope(*this);
    // Otherwise the solver adopts the rope when it is enabled.
}

void Rope::OnDisable() {
    if (solver_) solver_->RemoveRope(*this);
}

void Rope::RefuseImpossibleFields() {
    // NaN or infinity here would reach every particle the rope touches, other ropes' included.
    auto refuse = [this](float& field, float fallback, const char* message) {
        Log::Error(message, this);
        field = fallback;
    };
    if (!(std::isfinite(radius) && radius >= 0.0f)) refuse(radius, 0.05f, "Rope: radius is not a finite number of 0 or more; 0.05 is used");
    if (!std::isfinite(length)) refuse(length, 1.0f, "Rope: length is not a finite number; 1 is used");
    // Counts past any memory (or past an int once the solver adds up the ropes' slots).
    if (particleCount > kMostParticles) {
        Log::Error("Rope: particleCount is more than 100000; 100000 is used", this);
        particleCount = kMostParticles;
    }
    if (maxParticles > kMostParticles) {
        Log::Error("Rope: maxParticles is more than 100000; 100000 is used", this);
        maxParticles = kMostParticles;
    }
    for (const Vector3& p : points)
        if (!std::isfinite(p.x + p.y + p.z)) {
            Log::Error("Rope: points holds a coordinate that is not a finite number; the straight shape is used", this);
            points.clear();
            break;
        }
}

void Rope::Build(RopeSolver& solver, int firstSlot, int capacity) {
    solver_ = &solver;
    const Transform& t = GetTransform();
    blueprint_.clear();
    if (points.size() >= 2) {
        blueprint_ = points;
    } else {
        int n = std::max(2, particleCount);
        Vector3 dir = direction.Normalized();
        if (dir == Vector3::Zero()) dir = Vector3::Forward();
        float len = std::max(length, 1e-4f);
        for (int i = 0; i < n; ++i)
            blueprint_.push_back(dir * (len * static_cast<float>(n - 1 - i) / static_cast<float>(n - 1)));
    }
    initialCount_ = static_cast<int>(blueprint_.size());
    capacity_ = capacity;

    solverIndices_.resize(static_cast<size_t>(capacity));
    for (int i = 0; i < capacity; ++i) solverIndices_[static_cast<size_t>(i)] = firstSlot + i;
    order_.clear();
    order_.reserve(static_cast<size_t>(capacity));
    rest_.clear();
    rest_.reserve(static_cast<size_t>(capacity));
    for (int i = 0; i < initialCount_; ++i) order_.push_back(i);
    restLength_ = 0.0f;
    for (int k = 0; k + 1 < initialCount_; ++k) {
        Vector3 a = t.TransformPoint(blueprint_[static_cast<size_t>(k)]);
        Vector3 b = t.TransformPoint(blueprint_[static_cast<size_t>(k + 1)]);
        float l = std::max(Vector3::Distance(a, b), 1e-4f);
        rest_.push_back(l);
        restLength_ += l;
    }
    segmentLength_ = restLength_ / static_cast<float>(initialCount_ - 1);
    fixedLength_ = restLength_ - rest_[0];
    float span = 2.4f * radius;
    // At most the whole rope (a radius of many segments excludes every pair, and no more).
    selfExclusion_ = 1 + static_cast<int>(std::min(std::ceil(span / std::max(segmentLength_, 1e-4f)),
                                                   static_cast<float>(capacity)));

    pinned_ = pinShoulder ? initialCount_ - 1 : -1;
    pinTransform_ = attachment ? attachment : Ref<Transform>(&GetTransform());
    Vector3 shoulder = t.TransformPoint(blueprint_.back());
    pinLocal_ = pinTransform_->InverseTransformPoint(shoulder);
    pinStart_ = pinEnd_ = shoulder;
    cursorShift_ = Vector3::Zero();

    float w = particleMass > 0.0f ? 1.0f / particleMass : 1.0f;
    for (int i = 0; i < capacity; ++i) {
        auto s = static_cast<size_t>(firstSlot + i);
        solver.velocities_[s] = Vector4::Zero();
        solver.radii_[s] = radius;
        if (i < initialCount_) {
            Vector3 p = t.TransformPoint(blueprint_[static_cast<size_t>(i)]);
            solver.positions_[s] = Vector4(p, 0.0f);
            solver.stepStart_[s] = p;
            solver.invMasses_[s] = i == pinned_ ? 0.0f : w;
            solver.owners_[s] = {this, i};
        } else {
            solver.invMasses_[s] = 0.0f;
            solver.owners_[s] = {};
        }
    }
}

void Rope::Unbuild() {
    solver_ = nullptr;
    order_.clear();
    rest_.clear();
    restLength_ = 0.0f;
}

Vector3 Rope::PinTarget() const {
    // A shoulder that has been destroyed leaves the rope pinned where it last was.
    if (const Transform* t = pinTransform_.Get()) return t->TransformPoint(pinLocal_);
    return pinEnd_;
}

float Rope::RestLength() const { return restLength_; }

float Rope::CurrentLength() const {
    if (!solver_) return 0.0f;
    float sum = 0.0f;
    for (size_t k = 0; k + 1 < order_.size(); ++k) {
        Vector3 a =
            Xyz(solver_->positions_[static_cast<size_t>(solverIndices_[static_cast<size_t>(order_[k])])]);
        Vector3 b =
            Xyz(solver_->positions_[static_cast<size_t>(solverIndices_[static_cast<size_t>(order_[k + 1])])]);
        sum += Vector3::Distance(a, b);
    }
    return sum;
}

Vector3 Rope::RenderablePosition(int solverIndex) const {
    return solver_ ? solver_->RenderablePosition(solverIndex) : Vector3::Zero();
}

float Rope::MinLength() const { return fixedLength_ + kMinCursorFraction * segmentLength_; }

float Rope::MaxLength() const {
    return fixedLength_ + static_cast<float>(capacity_ - initialCount_ + 1) * segmentLength_;
}

void Rope::ResetParticles() {
    if (!solver_) return;
    RopeSolver& s = *solver_;
    const Transform& t = GetTransform();
    auto slot = [this](int ropeIndex) {
        return static_cast<size_t>(solverIndices_[static_cast<size_t>(ropeIndex)]);
    };
    for (int i = 1; i < initialCount_; ++i) {
        Vector3 p = t.TransformPoint(blueprint_[static_cast<size_t>(i)]);
        SetXyz(s.positions_[slot(i)], p);
    }
    // The tip side (added particles and the tip) continues from particle 1 towards where the
    // tip was first, each segment at its rest length.
    Vector3 p1 = t.TransformPoint(blueprint_[1]);
    Vector3 dir = (t.TransformPoint(blueprint_[0]) - p1).Normalized();
    if (dir == Vector3::Zero()) dir = Vector3::Forward();
    float along = 0.0f;
    for (int place = PlaceOfParticleOne() - 1; place >= 0; --place) {
        along += rest_[static_cast<size_t>(place)];
        SetXyz(s.positions_[slot(order_[static_cast<size_t>(place)])], p1 + dir * along);
    }
    pinStart_ = pinEnd_ = PinTarget();
    cursorShift_ = Vector3::Zero();
    if (pinned_ >= 0) SetXyz(s.positions_[slot(pinned_)], pinEnd_);
    for (int idx : order_) {
        size_t i = slot(idx);
        SetXyz(s.velocities_[i], Vector3::Zero());
        s.stepStart_[i] = Xyz(s.positions_[i]);
    }
}

float Rope::SetRestLength(float restLength) {
    if (!solver_) return 0.0f;
    if (std::isnan(restLength)) return restLength_;  // would make every rest length NaN
    float target = std::clamp(restLength, MinLength(), MaxLength());
    int before = ActiveParticleCount();
    // Only the segment that ends at particle 1 changes; it splits or merges at whole segments.
    float v = rest_[static_cast<size_t>(PlaceOfParticleOne() - 1)] + (target - restLength_);
    const float minSegment = kMinCursorFraction * segmentLength_;
    ShiftTipSide(target - restLength_);
    // One direction per call: a merge that lands a hair above a full segment must not split again.
    // A split happens only once the piece it leaves at particle 1 is above the floor, so the
    // segment there ranges over [floor, full + floor) and no particle is born on top of another.
    if (target > restLength_) {
        while (v >= segmentLength_ + minSegment && ActiveParticleCount() < capacity_) {
            InsertAtCursor(v);
            v -= segmentLength_;
        }
    } else {
        while (v < minSegment && ActiveParticleCount() > initialCount_) {
            v += rest_[static_cast<size_t>(PlaceOfParticleOne() - 2)];
            RemoveAtCursor();
        }
    }
    rest_[static_cast<size_t>(PlaceOfParticleOne() - 1)] = v;
    restLength_ = 0.0f;
    for (float r : rest_) restLength_ += r;
    if (ActiveParticleCount() != before) solver_->ParticlesChanged();
    return restLength_;
}

void Rope::ShiftTipSide(float change) {
    // The tip side moves with the cursor's segment as one piece: every other segment keeps its
    // length and the cursor's reaches its new one, so the chain solve starts at the answer
    // instead of having to open (or close) up to half a segment at one joint, which took a
    // growing 128-particle rope most of its Newton iterations (a fifth of its substeps hit the
    // cap). The next step turns part of the move into velocity (cursorShift_).
    if (change == 0.0f) return;
    RopeSolver& s = *solver_;
    const int p1 = PlaceOfParticleOne();
    auto slot = [this](int place) {
        return static_cast<size_t>(solverIndices_[static_cast<size_t>(order_[static_cast<size_t>(place)])]);
    };
    for (int place = 0; place < p1; ++place)
        if (s.invMasses_[slot(place)] == 0.0f) return;  // held in place by someone: the solve decides
    const Vector3 one = Xyz(s.positions_[slot(p1)]);
    Vector3 along = Xyz(s.positions_[slot(p1 - 1)]) - one;
    // Along the cursor's segment; one too short to have a direction continues the segment
    // beyond it, or the one past particle 1.
    if (along.SqrMagnitude() < 1e-12f && p1 >= 2) along = Xyz(s.positions_[slot(p1 - 2)]) - one;
    if (along.SqrMagnitude() < 1e-12f && p1 + 1 < ActiveParticleCount())
        along = one - Xyz(s.positions_[slot(p1 + 1)]);
    along = along.Normalized();
    if (along == Vector3::Zero()) return;
    const Vector3 shift = along * change;
    for (int place = 0; place < p1; ++place) {
        size_t i = slot(place);
        SetXyz(s.positions_[i], Xyz(s.positions_[i]) + shift);
        s.stepStart_[i] += shift;
    }
    cursorShift_ += shift;
}

void Rope::InsertAtCursor(float segment) {
    RopeSolver& s = *solver_;
    int p1 = PlaceOfParticleOne();
    int newIndex = ActiveParticleCount();
    auto a = static_cast<size_t>(solverIndices_[static_cast<size_t>(order_[static_cast<size_t>(p1 - 1)])]);
    auto b = static_cast<size_t>(solverIndices_[1]);
    auto n = static_cast<size_t>(solverIndices_[static_cast<size_t>(newIndex)]);
    // On the current line from the newest particle to particle 1, a full segment from the former.
    float f = std::clamp(segmentLength_ / segment, 0.0f, 1.0f);
    s.positions_[n] = Vector4(Vector3::LerpUnclamped(Xyz(s.positions_[a]), Xyz(s.positions_[b]), f), 0.0f);
    s.velocities_[n] = Vector4(Vector3::LerpUnclamped(Xyz(s.velocities_[a]), Xyz(s.velocities_[b]), f), 0.0f);
    s.stepStart_[n] = Vector3::LerpUnclamped(s.stepStart_[a], s.stepStart_[b], f);
    s.radii_[n] = radius;
    s.invMasses_[n] = particleMass > 0.0f ? 1.0f / particleMass : 1.0f;
    s.owners_[n] = {this, newIndex};
    order_.insert(order_.begin() + p1, newIndex);
    rest_[static_cast<size_t>(p1 - 1)] = segmentLength_;
    rest_.insert(rest_.begin() + p1, segment - segmentLength_);
}

void Rope::RemoveAtCursor() {
    RopeSolver& s = *solver_;
    int p1 = PlaceOfParticleOne();
    int removed = order_[static_cast<size_t>(p1 - 1)];
    LH_ASSERT(removed == ActiveParticleCount() - 1);  // the newest particle sits next to particle 1
    auto n = static_cast<size_t>(solverIndices_[static_cast<size_t>(removed)]);
    float merged = rest_[static_cast<size_t>(p1 - 2)] + rest_[static_cast<size_t>(p1 - 1)];
    order_.erase(order_.begin() + (p1 - 1));
    rest_.erase(rest_.begin() + (p1 - 1));
    rest_[static_cast<size_t>(p1 - 2)] = merged;
    s.invMasses_[n] = 0.0f;
    s.velocities_[n] = Vector4::Zero();
    s.owners_[n] = {};
}

}  // namespace lh
