#pragma once
// The rope sandbox (--sandbox): a floor with walls and steps, a dozen boxes and cylinders that
// fall and roll, and a rope of 40 particles pinned at a shoulder point. While the pointer button
// is held the rope's tip is pushed towards the pointer on the floor (the arrow keys push it too,
// without the pointer); space lifts the tip over steps. The camera looks down at the floor.
//
// The sandbox is a system of the engine: it reads input at the start of each frame, pushes the
// tip at the beginning of every rope step, and after the frame's updates rebuilds the rope's tube
// (a spline through the rendered particle positions) and moves the tip model to its end. It builds
// its scene in the active world (and the engine's physics world) when made and destroys it again
// when it goes.
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/loop/EngineSystem.h"
#include "engine/render/RopeTubeMesh.h"
#include "engine/scene/Ref.h"

namespace lh {
class Engine;
class Entity;
class Mesh;
class AudioSource;
class Rigidbody;
class Rope;
class RopeSolver;
class Transform;
}  // namespace lh

namespace lh::app {

struct SandboxSettings {
    int ropeParticles = 40;
    /// Rest length of the rope, world units.
    float ropeLength = 12.0f;
    /// The shoulder, where the rope's far end is pinned.
    Vector3 shoulder{0.0f, 0.6f, -6.5f};
    /// Acceleration of the tip towards the steering direction, metres per second squared.
    float pushAcceleration = 60.0f;
    /// Fastest the push drives the tip along the floor, metres per second.
    float maxPushSpeed = 7.0f;
    /// Upward speed of the tip while lifting, metres per second.
    float liftSpeed = 3.5f;
    /// Particles behind the tip that share the push, fading out.
    int pushedParticles = 4;
    RopeTubeSettings tube{0.22f, 10, 3, true};
};

class Sandbox final : public EngineSystem {
public:
    explicit Sandbox(Engine& engine, SandboxSettings settings = {});
    /// Destroys the sandbox's objects.
    ~Sandbox() override;
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// The tip particle as rendered, world units.
    Vector3 TipPosition() const;
    /// The unit steering direction on the floor this frame ((0, 0, 0) when not steering).
    Vector3 Steering() const { return steering_; }
    bool Lifting() const { return lifting_; }
    /// Boxes and cylinders in the sandbox.
    int PropCount() const { return propCount_; }
    /// Props whose centre lies on the floor's area and above it (none has fallen through).
    int PropsOnFloor() const;
    /// Props moved at least a metre from where they were placed.
    int PropsMoved() const;
    /// Lines for the end of a run: where the tip ended, the rope's length, the props.
    std::string Summary() const;

    void BeginFrame() override;
    void Update(float scaledDelta, float unscaledDelta) override;
    void LateUpdate(float scaledDelta, float unscaledDelta) override;

private:
    void Build();
    // The clips described in content/resources (Click, CoinTick, SuccessJingle, AmbientLoop,
    // synthesised when the content loads at start-up).
    void LoadSounds();
    static void PlayIfLoaded(const Ref<AudioSource>& source);
    static void OnBeginStep(void* self, RopeSolver& solver, float dt);
    void Push(RopeSolver& solver, float dt);
    Vector3 PointerDirection() const;

    Engine& engine_;
    SandboxSettings settings_;
    Ref<RopeSolver> solver_;
    Ref<Rope> rope_;
    Ref<Entity> tube_;
    Ref<Transform> tip_;
    Ref<Transform> props_;
    std::vector<Ref<Entity>> roots_;  // every root object the sandbox made
    struct Prop {
        Ref<Rigidbody> body;
        Vector3 start;
        bool moving = false;
    };
    std::vector<Prop> propList_;
    Ref<AudioSource> click_, coinTick_, success_, ambient_;
    float tickCooldown_ = 0;
    bool succeeded_ = false;
    Mesh* tubeMesh_ = nullptr;  // the tube entity's own mesh, owned by its filter
    RopeTubeMesh tubeBuilder_;
    std::vector<Vector3> tubePoints_;
    Vector3 steering_;
    bool lifting_ = false;
    int propCount_ = 0;
};

}  // namespace lh::app
