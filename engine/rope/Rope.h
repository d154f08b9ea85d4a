#pragma once
// A rope of particles simulated by the RopeSolver on its entity or an ancestor. Particle 0 is
// the tip; the last initial particle is the shoulder end, pinned to `attachment` (or to the
// rope's own transform). The rope is built when it joins its solver (when enabled): the
// initial shape is a straight line from the rope's origin along `direction` of `length`, or
// `points` when given, placed by the rope's transform at that moment.
//
// Rope indices and order: the initial particles are 0 … n−1 from the tip to the shoulder. The
// length cursor (RopeCursor) adds particles between the tip and particle 1, taking the next
// free indices (n, n + 1, …), the first added nearest the tip; shrinking removes the most
// recently added first. Order() lists the rope indices from the tip to the shoulder. Every
// segment the cursor makes is at least 1 % of a full segment (MinLength()'s floor). A change of
// rest length moves the particles between the tip and particle 1 along the cursor's segment by
// the change, so every segment keeps its length, and the next step keeps half of that move as
// their velocity (a growing rope pushes its tip on).
//
// What a controller that steers the rope uses, all between steps, on the main thread:
//   RestLength(), ActiveParticleCount(), SolverIndices() (rope index -> solver index),
//   RenderablePosition(solverIndex), ResetParticles(), Solver(); RopeCursor::ChangeLength();
//   on the solver: Positions() and Velocities() by solver index, OnBeginStep(), the contact
//   reports OnCollision() / OnParticleCollision() (normal, distance, bodyA; bodyB names the
//   collider through ContactCollider()), Simplices() (bodyA -> solver index) and
//   ParticleToActor() (solver index -> rope and rope index).
//
// The rope cannot push a dynamic rigid body: the solver treats dynamic colliders as surfaces
// that carry the particles along at their own velocity but never yield to them (no impulse goes
// back into the physics world), so a staff stands firm against the rope however hard it pulls. To knock a standing
// object over, move kinematic colliders along the rope (they push the object and the rope
// alike) and keep the rope off the object's layer if it must not wrap around it.
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lh {

class RopeSolver;
class Transform;

class Rope : public Component {
public:
    // --- Content fields (read when the rope is built; see above) ------------------------
    /// Initial particles, at least 2 and at most 100000 (ignored when `points` is given).
    int particleCount = 10;
    /// Most particles the rope may have after growing; at least the initial count, at most 100000.
    int maxParticles = 100;
    /// Initial rest length, world units.
    float length = 1.0f;
    /// Local direction from the shoulder end to the tip.
    Vector3 direction{0.0f, 0.0f, 1.0f};
    /// Optional initial shape in the rope's local space, tip first (two points or more).
    std::vector<Vector3> points;
    /// Collision radius of every particle, world units.
    float radius = 0.05f;
    /// Mass of every particle, kilograms.
    float particleMass = 0.1f;
    /// 0: bends freely; 1: stays straight. Read every step.
    float bendStiffness = 0.1f;
    /// Stretch compliance (metres per newton); 0 keeps the segments at their rest length.
    /// Read every step.
    float stretchCompliance = 0.0f;
    /// The shoulder; empty: the rope's own transform.
    Ref<Transform> attachment;
    /// Pin the shoulder end (the last initial particle) to the attachment.
    bool pinShoulder = true;

    Rope();
    ~Rope() override;

    // --- State ---------------------------------------------------------------------------
    bool IsBuilt() const { return solver_ != nullptr; }
    RopeSolver* Solver() const { return solver_; }
    /// Sum of the segments' rest lengths.
    float RestLength() const;
    /// Sum of the segments' current lengths (RestLength() when built exactly).
    float CurrentLength() const;
    int ActiveParticleCount() const { return static_cast<int>(order_.size()); }
    int InitialParticleCount() const { return initialCount_; }
    int Capacity() const { return capacity_; }
    /// Rope index → solver index; entries beyond ActiveParticleCount() name free slots.
    std::span<const int> SolverIndices() const { return solverIndices_; }
    /// Rope indices from the tip to the shoulder.
    std::span<const int> Order() const { return order_; }
    /// Rest length of the segment from Order()[k] to Order()[k + 1].
    float SegmentRestLength(int k) const { return rest_[static_cast<size_t>(k)]; }
    /// The rest length of a full segment (new particles are spaced by it).
    float SegmentLength() const { return segmentLength_; }
    /// The position of a particle (by solver index) as rendered; see RopeSolver.
    Vector3 RenderablePosition(int solverIndex) const;
    /// Shortest and longest rest length the cursor can reach.
    float MinLength() const;
    float MaxLength() const;

    /// Puts every particle back on the initial shape (by the rope's current transform), keeping
    /// the current particle count and rest length: particles added since are laid out beyond
    /// particle 1 along the line towards the tip. Velocities become zero.
    void ResetParticles();
    /// Changes the rest length (the cursor's operation); returns the length reached, clamped
    /// to [MinLength(), MaxLength()].
    float SetRestLength(float restLength);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RopeSolver;
    void RefuseImpossibleFields();  // logs and replaces non-finite shape fields and huge counts
    void Build(RopeSolver& solver, int firstSlot, int capacity);
    void Unbuild();
    Vector3 PinTarget() const;
    int PlaceOfParticleOne() const { return ActiveParticleCount() - initialCount_ + 1; }
    void ShiftTipSide(float change);  // moves the particles between the tip and the cursor
    void InsertAtCursor(float newSegment);
    void RemoveAtCursor();

    RopeSolver* solver_ = nullptr;
    int initialCount_ = 0;
    int capacity_ = 0;
    int pinned_ = -1;            // rope index, or -1
    Vector3 pinLocal_;           // in the attachment's space
    Vector3 pinStart_, pinEnd_;  // pin target at the start and end of the current step
    Vector3 cursorShift_;  // how far the tip side was moved by the cursor since the last step
    float segmentLength_ = 0.0f;
    float fixedLength_ = 0.0f;  // rest of the initial segments beyond particle 1
    float restLength_ = 0.0f;
    int selfExclusion_ = 1;  // neighbours along the rope closer than this never collide
    Ref<Transform> pinTransform_;
    std::vector<Vector3> blueprint_;  // initial local positions, by rope index
    std::vector<int> solverIndices_;
    std::vector<int> order_;
    std::vector<float> rest_;
};

}  // namespace lh
