/*
 * Runs one pooled pop-up from setting its text to handing it back to the pool.
 */
#include "game/economy/StaffRewardInfo.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/WorldSpaceCanvas.h"

namespace lh {

void StaffRewardInfo::Animate(int reward) {
    if (BaseText* text = textComponent.Get()) text->SetText("+$" + std::to_string(reward));
    AttachToWorldSpaceCanvas();
    ResetUtil();
    AnimateAndReturnUtil();
}

void StaffRewardInfo::AttachToWorldSpaceCanvas() {
    WorldSpaceCanvas* canvas = WorldSpaceCanvas::GetInstance();
    if (!canvas) {
        Log::Error("StaffRewardInfo: no WorldSpaceCanvas in the scene", this);
        return;
    }
    SetParent(&canvas->GetTransform());
}

// The last run left the text at alpha 0 and moved to translateOffset, so a reused pop-up would
// start invisible and out of place without this.
void StaffRewardInfo::ResetUtil() {
    SetScale(1.0f);
    BaseText* text = textComponent.Get();
    if (!text) return;
    text->SetScale(1.0f);
    text->SetFade(1.0f);
    text->SetAnchoredPosition({0, 0});
}

void StaffRewardInfo::AnimateAndReturnUtil() {
    BaseText* text = textComponent.Get();
    if (!text) {
        // Without its text it could never return by itself: give it back now.
        PoolsManager::ReturnElement(*this);
        return;
    }
    text->Sequence({text->MoveAnchored(translateOffset, kRiseDuration).SetEase(Ease::OutSine)});
    // Runs beside the rise: the 0.7 s delay plus the 0.1 s fade ends at 0.8 s, just as the rise
    // does, so the return to the pool cuts nothing off.
    text->Sequence({text->Delay(kFadeDelay), text->Fade(0.0f, kFadeDuration).SetEase(Ease::InSine),
                    text->OnFinish([this] { PoolsManager::ReturnElement(*this); })});
}

}  // namespace lh
