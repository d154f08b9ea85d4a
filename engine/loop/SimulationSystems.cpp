/*
 * Forwards the engine's frame phases to physics, pointer events, particles, animators, sound,
 * debug lines and the immediate-mode GUI, keeping no state beyond two references.
 */
#include "engine/loop/SimulationSystems.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animators.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ParticleSystems.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiEventSystem.h"

namespace lh {

void PhysicsPhase::FixedStep(float dt) { physics_.Step(dt); }
void PhysicsPhase::AfterFixedSteps(float alpha) { physics_.Interpolate(alpha); }

void PresentationPhase::BeginFrame() { events_.Process(); }

void PresentationPhase::Update(float scaledDelta, float unscaledDelta) {
    // Particles take both deltas, animators only the scaled one and audio only the unscaled one,
    // so slowed game time does not shorten the step audio receives.
    ParticleSystems::Update(scaledDelta, unscaledDelta);
    Animators::Update(scaledDelta);
    AudioMixer::Update(unscaledDelta);
}

void PresentationPhase::EndFrame() { DebugLines::EndFrame(Time::UnscaledDeltaTime()); }
void PresentationPhase::PauseChanged(bool paused) { AudioMixer::SetPaused(paused); }
void PresentationPhase::Shutdown() { ImmediateGui::Reset(); }

}  // namespace lh
