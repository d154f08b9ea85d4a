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

namespace {

// An empty keyframe list has nothing to loop: an endless loop of a zero-length sequence
// would spin in one update.
template <class K, class Make>
void Run(Base& self, const std::vector<K>& keyframes, LoopType loopType, int updateType, Make&& make) {
    if (keyframes.empty()) return;
    std::vector<Animation> steps;
    steps.reserve(keyframes.size());
    for (const K& k : keyframes) steps.push_back(make(k));
    self.Sequence(steps).SetLoops(-1, loopType).SetUpdate(TweenPhaseFor(updateType));
}

}  // namespace

void PositionSequence::RunAnimation() {
    Run(*this, keyframes, loopType, updateType,
        [this](const Keyframe& k) -> Animation { return MoveLocal(k.endValue, k.duration).SetEase(k.ease); });
}

void RotatorSequence::RunAnimation() {
    Run(*this, keyframes, loopType, updateType,
        [this](const Keyframe& k) -> Animation { return RotateLocal(k.endValue, k.duration).SetEase(k.ease); });
}

void UVScrollerSequence::OnCreate() {
    renderer_ = GetComponent<Renderer>();
    propertyId_ = ShaderProperty::PropertyToId(property);
    if (!renderer_) {
        Log::Error(GetEntity().Name() + ": UVScrollerSequence needs a renderer on its object", this);
        return;
    }
    RunAnimation();
}

void UVScrollerSequence::RunAnimation() {
    Renderer* r = renderer_.Get();
    if (!r) return;
    Run(*this, keyframes, loopType, updateType, [this, r](const Keyframe& k) -> Animation {
        return Tween::TextureOffsetTo(*r, propertyId_, k.endOffset, k.duration).SetEase(k.ease);
    });
}

}  // namespace lh
