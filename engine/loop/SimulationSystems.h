#pragma once
// The engine's own frame systems over the simulation and presentation subsystems.
#include "engine/loop/EngineSystem.h"

namespace lh {

class PhysicsWorld;
class UiEventSystem;

/// Fixed steps of the physics world (rope, rigid bodies, triggers) and the interpolation of
/// what is drawn between them.
class PhysicsPhase : public EngineSystem {
public:
    explicit PhysicsPhase(PhysicsWorld& physics) : physics_(physics) {}
    void FixedStep(float dt) override;
    void AfterFixedSteps(float alpha) override;

private:
    PhysicsWorld& physics_;
};

/// Pointer notifications at the start of the frame; particles, animators and sound after
/// the per-frame hooks; debug lines age at the end of the frame.
class PresentationPhase : public EngineSystem {
public:
    explicit PresentationPhase(UiEventSystem& events) : events_(events) {}
    void BeginFrame() override;
    void Update(float scaledDelta, float unscaledDelta) override;
    void EndFrame() override;
    void PauseChanged(bool paused) override;
    void Shutdown() override;

private:
    UiEventSystem& events_;
};

}  // namespace lh
