/*
 * Turns single keyframes into tweens for the sequences. RunAnimation in the base template calls
 * MakeStep for each keyframe and joins the results into one endless loop, in the phase given by
 * TweenPhaseFor.
 */
#include "framework/utils/KeyframeSequences.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tween.h"

namespace lh {

lh::UpdatePhase TweenPhaseFor(int updateType) {
    switch (updateType) {
        case UpdateType::Frame: return lh::UpdatePhase::Normal;
        case UpdateType::Late: return lh::UpdatePhase::Late;
        case UpdateType::PhysicsStep: return lh::UpdatePhase::Fixed;
        default: return lh::UpdatePhase::Manual;
    }
}

Animation PositionSequence::MakeStep(const Vector3Keyframe& k) {
    return MoveLocal(k.endValue, k.duration).SetEase(k.ease);
}

Animation RotatorSequence::MakeStep(const Vector3Keyframe& k) {
    return RotateLocal(k.endValue, k.duration).SetEase(k.ease);
}

void UVScrollerSequence::OnCreate() {
    // The renderer and property id must be set before RunAnimation, which reads them through
    // CanAnimate and MakeStep.
    renderer_ = GetComponent<Renderer>();
    propertyId_ = ShaderProperty::PropertyToId(property);
    if (!renderer_) {
        Log::Error(GetEntity().Name() + ": UVScrollerSequence needs a renderer on its object", this);
        return;
    }
    RunAnimation();
}

bool UVScrollerSequence::CanAnimate() { return !renderer_.IsEmpty(); }

Animation UVScrollerSequence::MakeStep(const UVKeyframe& k) {
    // Dereferencing renderer_ relies on RunAnimation having asked CanAnimate first.
    return Tween::TextureOffsetTo(*renderer_, propertyId_, k.endOffset, k.duration).SetEase(k.ease);
}

}  // namespace lh
