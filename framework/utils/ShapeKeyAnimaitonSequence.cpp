/*
 * Builds a tween sequence from the frame list, where each frame becomes one float tween that
 * writes a blend-shape weight. OnStart finds the mesh and may begin playback; Animate can also be
 * called later and looks the mesh up again if the reference is empty.
 */
#include "framework/utils/ShapeKeyAnimaitonSequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"

namespace lh {

void ShapeKeyAnimaitonSequence::Validate() {
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].name = "Frame " + std::to_string(i + 1);
        frames[i].animationTime = std::max(frames[i].animationTime, 0.0f);
    }
}

void ShapeKeyAnimaitonSequence::OnStart() {
    mesh_ = GetComponent<SkinnedMeshRenderer>();
    if (animateOnStart) Animate();
}

void ShapeKeyAnimaitonSequence::Animate() {
    // Comes before the checks, so two loops never drive the mesh at once, and an Animate that
    // gives up below still leaves the old loop stopped.
    KillSequences(false);
    if (!mesh_) mesh_ = GetComponent<SkinnedMeshRenderer>();
    SkinnedMeshRenderer* mesh = mesh_.Get();
    if (!mesh) {
        Log::Error(GetEntity().Name() + ": ShapeKeyAnimaitonSequence needs a skinned mesh on its object", this);
        return;
    }
    // All-zero times would make an endless loop that never advances.
    float total = 0.0f;
    // Single zero-length frames are accepted: times 0 and 0.5 total 0.5 and play.
    for (const auto& f : frames) total += f.animationTime;
    if (frames.empty() || total <= 0.0f) return;
    std::vector<Animation> steps;
    Ref<SkinnedMeshRenderer> target = mesh;
    for (const auto& f : frames) {
        // The callback holds this index and a Ref, not the frame itself, so a mesh destroyed
        // during the loop makes the write a no-op.
        const int index = f.shapeKeyIndex;
        steps.push_back(Tween::Float(f.shapeKeyFromValue, f.shapeKeyToValue, f.animationTime,
                                     [target, index](float w) {
                                         if (SkinnedMeshRenderer* m = target.Get()) m->SetBlendShapeWeight(index, w);
                                     })
                            .SetEase(f.animationEase));
    }
    Sequence(steps).SetLoops(-1, loopType);
}

}  // namespace lh
