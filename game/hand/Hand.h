#pragma once
// Hand: steers the rope that forms the player's hand. While the pointer is held it pushes the
// tip along the stick, pulls every other particle towards its neighbour on the tip side along
// the surface it touches (so the rope slithers instead of dragging), lifts the tip over
// obstacles the probe sees ahead, and grows or shrinks the rope by its heading and slack within
// [minLength, maxLength].
//
// The hand keeps its own list of the rope's particles from the tip (entry 0) to the shoulder,
// because growing adds particles between the tip and particle 1; the tip, the colliders and the
// camera ask for points by their place in that list. Steering runs once per rendered frame,
// scaled by the frame's delta; the contact bookkeeping runs inside the rope step.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rope/CallbackList.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeContact.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/core/Base.h"

namespace lh {

class Hand : public Base {
public:
    class HandState {
    public:
        explicit HandState(Hand& owner) : host(owner) {}
        virtual ~HandState() = default;
        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}
        virtual void OnFixedUpdate() {}

    protected:
        Hand& host;
    };
    class HandStateReset final : public HandState {
    public:
        using HandState::HandState;
        void OnEnter() override;
    };
    class HandStateWaitForMove final : public HandState {
    public:
        using HandState::HandState;
        void OnEnter() override;
    };
    class HandStateMove final : public HandState {
    public:
        using HandState::HandState;
        void OnEnter() override;
        void OnUpdate() override;

        float increaseSpeed = 0.0f;
        float targetIncreaseSpeed = 0.0f;
        float decreaseSpeed = 0.0f;
        float targetDecreaseSpeed = 0.0f;

    private:
        void TryAdjustLength(float dt);
        void TryMoveUp(float dt);
        void TryMove(float dt);
        void UpdateLengthSpeed(float dt);
        bool TryIncreaseLength(float angle, float dt);
        bool TryDecreaseLength(float distance, float backAngle, float dt);
    };
    class HandStateIdle final : public HandState {
    public:
        using HandState::HandState;
    };

    // --- Tuning (content fields) ---------------------------------------------------------------
    Ref<Rope> rope;
    /// Velocity added to the tip per second per unit of stick, along the stick.
    float headSpeed = 20.0f;
    /// Upward velocity added to the tip per second while an obstacle is ahead (or space is held).
    float upSpeed = 40.0f;
    /// Slither pull at full slack and at a taut rope.
    float slitherSpeedMin = 10.0f;
    float slitherSpeedMax = 10.0f;
    /// World units of slack over which the slither pull goes from its maximum to its minimum.
    float slitherSpeedEvaluationDistance = 1.0f;
    /// Bounds of the rope's rest length, world units; maxLength comes from the hand length upgrade.
    float minLength = 1.0f;
    float maxLength = 10.0f;
    /// Per second: how fast the growing and shrinking speeds approach their targets.
    float speedLengthLerp = 5.0f;
    /// The shoulder.
    Ref<Transform> startHandPoint;
    /// Degrees: the widest heading-to-outward angle at which the rope may grow.
    float increaseLengthAngle = 60.0f;
    /// World units per second: growing speed at full slack and at a taut rope.
    float minIncreaseLengthSpeed = 0.5f;
    float maxIncreaseLengthSpeed = 3.0f;
    float increaseLengthSpeedEvaluationDistance = 1.0f;
    /// Degrees: the widest heading-to-shoulder angle at which the rope may shrink.
    float decreaseLengthAngle = 60.0f;
    /// Degrees: the smallest angle between the heading and (0, 0, −1) at which the rope may grow.
    float decreaseLengthBackAngle = 30.0f;
    float decreaseLengthSpeed = 2.0f;
    /// World units of slack that must remain for the rope to shrink.
    float decreaseLengthDistThreshold = 0.5f;
    LayerMask raycastLayerMask = 0;
    float raycastDist = 1.0f;
    float raycastRadius = 0.25f;
    /// Origin and forward direction of the obstacle probe.
    Ref<Transform> raycastPoint;
    /// Hits on these are not obstacles (the hand's own parts).
    std::vector<Ref<Transform>> raycastExclusiveObjects;

    // --- Steering input (written every frame by the player) -------------------------------------
    bool isMoving = false;
    /// (stick x, 0, stick y), not normalised.
    Vector3 movingDirection{0.0f, 0.0f, 1.0f};

    // --- Run-time state ------------------------------------------------------------------------
    /// Rope indices from the tip (entry 0) to the shoulder.
    std::vector<int> particlesIndexes;
    /// By rope index: 1 when the particle touched a surface in the last rope step.
    std::vector<float> particlesTraction;
    /// By rope index: the sum of its contact normals in the last rope step.
    std::vector<Vector3> particlesSurfaceNormal;
    HandState* currentState = nullptr;
    std::unique_ptr<HandStateReset> stateReset;
    std::unique_ptr<HandStateWaitForMove> stateWaitForMove;
    std::unique_ptr<HandStateMove> stateMove;
    std::unique_ptr<HandStateIdle> stateIdle;

    /// Called after the point list changed its length (also its first fill).
    CallbackList<> onHandPointsCountChanged;

    Hand();
    ~Hand() override;

    void OnReset();
    void StartMove();
    void StopMove();
    void ChangeState(HandState* state);

    int GetHandPointsCount() const { return static_cast<int>(particlesIndexes.size()); }
    /// World position of list entry i as the rope renders it.
    Vector3 GetHandPointPosition(int i) const;
    Vector3 GetHandEndPosition() const { return GetHandPointPosition(0); }
    /// Point 0 − point 1: the tip's heading, not normalised.
    Vector3 GetHandEndDirection() const;
    float GetDistanceToHandEnd() const;
    float GetHandRestLength() const;
    float GetHandMinLength() const { return minLength; }
    /// Clamps to [minLength, maxLength]; false when that is within 0.00005 of the rest length.
    bool TrySetHandLength(float length);
    bool TryIncreaseHandLength(float delta) { return TrySetHandLength(GetHandRestLength() + delta); }
    bool TryDecreaseHandLength(float delta) { return TryIncreaseHandLength(-delta); }
    float GetIncreaseSpeed() const;
    float GetSlitherSpeed() const;
    bool IsObstacleAhead();
    void SetMaxHandLength(float length) { maxLength = length; }
    void IsMoving(bool moving) { isMoving = moving; }
    void SetMoveDirection(const Vector3& direction) { movingDirection = direction; }

    RopeSolver* GetSolver() const { return solver_.Get(); }
    /// Rebuilds the point list after the rope's particle count changed; see the list above.
    void CheckAndModifyParticlesCount();

    // --- Rope step callbacks ---------------------------------------------------------------------
    void OnResetSurfaceInfo(RopeSolver& solver, float dt);
    void OnAnalyzeContacts(RopeSolver& solver, std::span<const RopeContact> contacts);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    float Slack() const;
    Vector3 ShoulderPosition() const;
    int SolverIndexOfRopeIndex(int ropeIndex) const;
    void AddVelocity(int ropeIndex, const Vector3& dv);

    Ref<RopeCursor> cursor_;
    Ref<RopeSolver> solver_;
    std::vector<RaycastHit> hits_;
};

}  // namespace lh
