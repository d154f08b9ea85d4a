/*
 * Turns the used share of the countdown into a horizontal texture offset each frame, skipping
 * frames where the time manager or renderer is missing.
 */
#include "game/flow/HandTimeWatch.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace lh {

void HandTimeWatch::OnStart() {
    Base::OnStart();
    timeManager = TimeManager::GetInstance();
}

void HandTimeWatch::OnFrame() {
    TimeManager* time = timeManager.Get();
    Renderer* renderer = GetComponent<Renderer>();
    if (!time || !renderer) return;
    // Halfway through the attempt the offset is 0.5 * 0.5 = 0.25.
    renderer->GetMaterial().SetTextureOffset(TovrikMainTexturePropertyID,
                                             {time->GetElapsedProgress01() * 0.5f, 0.0f});
}

}  // namespace lh
