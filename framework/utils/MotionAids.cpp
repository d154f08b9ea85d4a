/*
 * Independent components that act from engine callbacks or from direct calls. Those that reach
 * into other objects hold a Ref and test it at each use, so an absent target means the step is
 * skipped. Flip counting and template spawning wait for a caller, while the animator and material
 * writers run each frame.
 */
#include "framework/utils/MotionAids.h"

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Entity.h"
#include "engine/ui/PointerEventData.h"
#include "framework/utils/SceneExtensions.h"

namespace lh {

void SlowmoToggler::Slowmo(bool slowmo) { Time::SetTimeScale(slowmo ? 0.25f : 1.0f); }

void EditorScaler::OnCreate() { GetTransform().SetLocalScale({scale, scale, scale}); }

void UIPointerMoveDirection::OnDrag(const PointerEventData& data) { ApplyDrag(data.delta); }

// A drag longer than threshold takes effect at once and carries the pending small movement with
// it: with the threshold at 5, a drag of (8, 0) after a pending (3, 0) sets delta to (11, 0).
void UIPointerMoveDirection::ApplyDrag(Vector2 d) {
    if (d.Magnitude() > threshold) {
        delta = d + thresholdDelta;
        thresholdDelta = Vector2{};
    } else if (thresholdDelta.Magnitude() > threshold) {
        delta = thresholdDelta;
        thresholdDelta = Vector2{};
    } else {
        thresholdDelta = thresholdDelta + d;
    }
}

void FlipCounter::CountStep() {
    const Transform* r = root.Get();
    if (!r) return;
    const Vector3 up = r->Up();
    const bool near = Vector3::Angle(up, loopDirectionChecker) < angleThreshold ||
                      Vector3::Angle(up, -loopDirectionChecker) < angleThreshold;
    // Leaving both cones re-arms the counter, so lingering near one direction scores once.
    if (!near) {
        wasNearFlip = false;
    } else if (!wasNearFlip) {
        wasNearFlip = true;
        ++semiFlipsCount;
        if (onFlipCountChanged) onFlipCountChanged();
    }
}

void FlipCounter::StartCount() {
    // Starting as already near keeps a root that begins aligned from scoring before it has turned
    // away.
    wasNearFlip = true;
    // The pointer is a parameter, not a capture: a coroutine keeps its parameters in its frame,
    // while captures would die with the temporary lambda.
    StartRoutine([](FlipCounter* self) -> Routine {
        for (;;) {
            self->CountStep();
            if (self->updateType == UpdateType::PhysicsStep)
                co_await NextPhysicsStep{};
            else
                co_await NextFrame{};
        }
    }(this));
}

void PrefabsGenerator::SpawnNext() {
    // The size becomes an int before 1 is subtracted, so an empty list gives -1, which SpawnPrefab
    // rejects, instead of wrapping round.
    selectionIndex = std::min(selectionIndex + 1, static_cast<int>(prefabs.size()) - 1);
    SpawnPrefab();
}

void PrefabsGenerator::SpawnPrevious() {
    selectionIndex = std::max(selectionIndex - 1, 0);
    SpawnPrefab();
}

void PrefabsGenerator::SpawnPrefab() {
    // Clearing comes before the index check, so an index out of range leaves no child.
    Extensions::DestroyChildrenImmediate(GetEntity());
    if (selectionIndex < 0 || selectionIndex >= static_cast<int>(prefabs.size())) return;
    const Template* t = prefabs[static_cast<size_t>(selectionIndex)].Get();
    if (!t) return;
    Transform& self = GetTransform();
    t->Instantiate(self.Position(), self.Rotation(), &self);
}

void AnimatorTest::OnCreate() { animator = GetComponent<Animator>(); }

void AnimatorTest::OnFrame() {
    Animator* a = animator.Get();
    if (!a) return;
    for (const FloatSettings& s : floatSettings) a->SetFloat(s.parameterName, s.value);
}

void PlayOnEnableParticle::OnCreate() { particle = GetComponent<ParticleSystem>(); }

void PlayOnEnableParticle::OnEnable() {
    if (ParticleSystem* p = particle.Get()) p->Play();
}

int ToonCustomLightDirection::CustomLightDirectionPropertyID() {
    static const int id = ShaderProperty::PropertyToId("_CustomLightDirection");
    return id;
}

void ToonCustomLightDirection::OnFrame() {
    Material* m = material.Get();
    if (!m) return;
    const Vector3 f = -GetTransform().Forward();
    m->SetVector(CustomLightDirectionPropertyID(), {f.x, f.y, f.z, 0.0f});
}

}  // namespace lh
