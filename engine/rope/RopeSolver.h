#pragma once
// The particle rope solver: simulates the ropes below it (Rope components on its entity or its
// descendants) with position-based dynamics in substeps: gravity, damping, inextensible
// distance constraints along each rope, bending, a pinned shoulder end, and collisions of every
// particle with the colliders of the physics world (with friction) and with other particles.
//
// The chain: every substep solves all segments of a rope at once by Newton's method, each
// iteration a direct tridiagonal solve of the linearised constraints, repeated until every
// segment is within 0.1 % of a full segment of its rest length (at most six iterations; a
// swinging 128-particle rope needs about three). A particle pressed on a collider (on up to two
// surfaces: a floor and a wall) moves only along them during the solve, and after each
// iteration the particles are pushed back out of the colliders, so a rope pulled over an edge
// slides over it rather than through it. Each iteration is two passes over the rope's
// segments (a square root and two divisions per segment), so the cost is linear in particles.
// What the cap leaves is taken up by the next substep; the whole rope stays within 1 % of its
// rest length when swung, yanked over a thin fence or steered (bench/physics_bench).
//
// Each step runs: the begin-step callbacks; collision detection against the physics world
// (static, kinematic and dynamic colliders, each a surface moving at its body's velocity); the
// substeps (integration, contacts, the chains with the colliders; bending once per step); a
// last projection out of the colliders; then the two contact reports. While enabled it
// registers with the current PhysicsWorld, which steps it before the rigid bodies; without
// one, call Step yourself.
//
// The particles never push a rigid body: no impulse goes back into the physics world, so a
// dynamic body meets the rope as an immovable wall and a rope cannot knock a standing object
// over. Whoever must push with the rope moves kinematic colliders along it (see Rope).
//
// Space: the solver works in world space (its own transform is ignored). Particle data is
// indexed by solver index; Rope::SolverIndices() maps a rope's indices to it. Positions and
// velocities may be read and written between steps; their fourth components are carried along
// unchanged. A position written as NaN, infinity or more than a million units out is not taken:
// the particle goes back to where the last step started it; a velocity that is not finite stops. Main thread only; a steady simulation allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/physics/PhysicsStepper.h"
#include "engine/rope/CallbackList.h"
#include "engine/rope/RopeContact.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"

namespace lh {

class Collider;
class PhysicsWorld;
class Rope;
namespace detail {
class RopeCollision;
}

/// Which rope a particle belongs to, and its index in that rope; rope is null for a free slot.
struct ParticleOwner {
    Rope* rope = nullptr;
    int indexInRope = -1;
};

class RopeSolver : public Component, public PhysicsStepper {
public:
    // --- Settings (content fields; read every step) --------------------------------------
    /// Substeps per step, 1..32. More substeps resolve fast motion and contacts better; with 3
    /// at 60 steps per second a rope of up to 128 particles stays within 1 % of its rest length.
    int substeps = 3;
    /// Metres per second squared.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Fraction of the velocity lost per second (0: none).
    float damping = 0.1f;
    /// Coulomb friction against colliders: kinetic, and static (the grip before sliding).
    float friction = 0.3f;
    float staticFriction = 0.4f;
    /// Contacts are made this far (world units) before touching, so that fast particles do
    /// not pass through thin colliders.
    float collisionMargin = 0.02f;
    /// Particle-against-particle collisions (between ropes and within a rope).
    bool particleCollisions = true;
    /// Fastest speed (metres per second) at which a particle found inside a collider is moved out.
    float maxDepenetration = 5.0f;
    /// Particles slower than this (metres per second) are stopped, so a resting rope rests.
    float sleepThreshold = 0.001f;
    /// Speed limit of a particle, metres per second.
    float maxVelocity = 50.0f;
    /// Layers the particles collide with, on top of the layer matrix row of each rope's layer.
    LayerMask collisionMask = kAllLayers;

    RopeSolver();
    ~RopeSolver() override;

    // --- Particles (by solver index) -----------------------------------------------------------
    /// Every slot (active or not); a slot's data is meaningful while its owner's rope is set.
    std::span<Vector4> Positions() { return positions_; }
    std::span<const Vector4> Positions() const { return positions_; }
    std::span<Vector4> Velocities() { return velocities_; }
    std::span<const Vector4> Velocities() const { return velocities_; }
    std::span<const float> InvMasses() const { return invMasses_; }
    std::span<const float> Radii() const { return radii_; }
    int ParticleCapacity() const { return static_cast<int>(positions_.size()); }
    /// The position as rendered: between the last two steps by the rendering interpolation
    /// (the last step's position until the physics world interpolates).
    Vector3 RenderablePosition(int solverIndex) const;
    /// First-body index → particle index: the active particles of every rope.
    std::span<const int> Simplices() const { return simplices_; }
    /// Particle index → its rope and index in that rope.
    std::span<const ParticleOwner> ParticleToActor() const { return owners_; }

    // --- Contacts of the last step ------------------------------------------------------------
    std::span<const RopeContact> ColliderContacts() const { return colliderReport_; }
    std::span<const RopeContact> ParticleContacts() const { return particleReport_; }
    /// The collider of a collider contact's bodyB; valid until the next step (nullptr when
    /// the index is out of range or the collider has gone).
    Collider* ContactCollider(int bodyB) const;

    // --- Callbacks ----------------------------------------------------------------------------
    /// At the beginning of every step: (solver, step seconds).
    CallbackList<RopeSolver&, float>& OnBeginStep() { return onBeginStep_; }
    /// After every step, particle-against-collider contacts.
    CallbackList<RopeSolver&, std::span<const RopeContact>>& OnCollision() { return onCollision_; }
    /// After every step, particle-against-particle contacts.
    CallbackList<RopeSolver&, std::span<const RopeContact>>& OnParticleCollision() {
        return onParticleCollision_;
    }

    // --- Stepping -------------------------------------------------------------------------------
    /// One step of `dt` seconds against the physics world it is registered with (or the
    /// current one; none: no collider collisions). Called from one of the solver's own
    /// callbacks it does nothing; a callback may destroy the solver, which ends the step.
    void Step(float dt);
    void PhysicsStep(PhysicsWorld& world, float dt) override;
    void PhysicsInterpolate(float alpha) override { renderAlpha_ = alpha; }
    void PhysicsWorldDestroyed(PhysicsWorld& world) override;

    // --- Ropes (called by Rope) -------------------------------------------------------------------
    /// Gives the rope a block of particle slots and builds it there.
    void AddRope(Rope& rope);
    void RemoveRope(Rope& rope);
    const std::vector<Rope*>& Ropes() const { return ropes_; }
    /// Rebuilds the simplex list and per-particle tables after a rope changed its particles.
    void ParticlesChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rope;
    struct Block {
        int start = 0;
        int size = 0;
        Rope* rope = nullptr;  // null: free
    };
    // A rope's particles in the step's work arrays: [start, start + count) in rope order.
    struct Range {
        Rope* rope = nullptr;
        int start = 0;
        int count = 0;
        int pinned = -1;  // work index of the pinned particle, or -1
    };
    void EnsureCapacity(int slots);
    void Gather(PhysicsWorld* world, float dt);
    void Scatter(float keep);  // keep: the fraction of the velocity the damping leaves
    void Integrate(float h, bool finishLast);  // finishLast: FinishVelocities of the last substep first
    template <bool kFinishLast>
    void IntegrateWith(float h);
    float SolveChain(const Range& r, float h);
    template <bool kLocked>
    float SolveChainWith(const Range& r, float h);
    void SolveBending(const Range& r, float k);
    void SolveColliderContacts(float sinceStart, float h);
    void SolveParticleContacts();
    void BuildPushPlanes();
    float PushOutOfColliders(float sinceStart);
    void Lock(size_t i, const Vector3& normal);
    void ProjectContacts(float dt);
    void TakeCursorShifts(float dt);
    void FinishVelocities(float h);
    void BuildParticleContacts(float dt);
    bool NoIntervalsMeet(int exclusion) const;  // one rope's sweep would find nothing
    void Report(float dt);

    // Particle data by solver index (the public view).
    std::vector<Vector4> positions_;
    std::vector<Vector4> velocities_;
    std::vector<Vector3> stepStart_;  // start of the last step (rendering interpolation)
    std::vector<float> invMasses_;
    std::vector<float> radii_;
    std::vector<ParticleOwner> owners_;
    std::vector<int> simplexOf_;  // particle -> simplex index, -1 for inactive
    std::vector<int> simplices_;
    std::vector<Block> blocks_;
    std::vector<Rope*> ropes_;
    std::vector<Range> ranges_;

    // Work arrays of the step, by simplex index: every rope contiguous, in rope order.
    std::vector<Vector3> x_, v_, previous_;
    std::vector<float> w_, r_;
    std::vector<uint32_t> masks_;
    // Normals of up to two surfaces a particle is pressed on this substep (orthonormal), or zero.
    std::vector<Vector3> lock_, lockSecond_;
    std::vector<uint8_t> held_;  // which of the two are set (bits), so free particles skip them
    bool anyLock_ = false;  // some particle has a surface normal this substep

    // Chain solve scratch, sized to the largest rope.
    std::vector<Vector3> chainNormal_;
    std::vector<float> chainUpper_, chainRhs_;

    // Particle-against-particle contacts of the current step (work indices).
    struct PairContact {
        int a, b;
        float restDistance;
    };
    std::vector<PairContact> pairs_;
    struct PushPlane {
        Vector3 normal;
        float offset, speed;
        int particle;
    };
    std::vector<PushPlane> pushPlanes_;  // the collider contacts of movable particles
    std::vector<int> sweepOrder_;  // solver indices, sorted along the sweep axis at the last step
    std::vector<int> sweepWork_;   // the same as work indices, during the sweep
    std::vector<char> sweepSeen_;
    std::vector<float> sweepKey_, sweepEnd_;  // each particle's interval on the sweep axis
    std::vector<float> sweepSide_, sweepExtent_;  // its midpoint across it, and the half width
    std::vector<int> ropeOf_;                 // work index -> index into ranges_
    std::vector<int> chainPlace_;             // work index -> its place for the exclusion test
    std::vector<float> motion_;  // half each particle's motion in the step: speed times dt / 2

    std::vector<RopeContact> colliderReport_;
    std::vector<RopeContact> particleReport_;
    std::vector<Ref<Collider>> contactColliders_;
    detail::RopeCollision* collision_ = nullptr;  // owned

    CallbackList<RopeSolver&, float> onBeginStep_;
    CallbackList<RopeSolver&, std::span<const RopeContact>> onCollision_;
    CallbackList<RopeSolver&, std::span<const RopeContact>> onParticleCollision_;

    PhysicsWorld* world_ = nullptr;
    float renderAlpha_ = 1.0f;
    bool stepping_ = false;
};

}  // namespace lh
