/*
 * Copies the level's progress from ProgressManager into the bar every frame, leaving the bar as it
 * is while there is no manager.
 */
#include "game/screens/IGameProgressBar.h"

#include "game/flow/ProgressManager.h"

namespace lh {

void IGameProgressBar::OnCreate() {
    IProgressBar::OnCreate();
    // Read before OnEnable can move the bar to 80, since this is where the slide ends.
    startPositionY = GetAnchoredPositionY();
}

void IGameProgressBar::OnEnable() {
    IProgressBar::OnEnable();
    if (animateTraslateShow) AnimateTranslateShow();
}

void IGameProgressBar::AnimateTranslateShow() {
    SetAnchoredPositionY(80.0f);
    Sequence({MoveAnchoredY(startPositionY, 0.4f).SetEase(Ease::OutBack)});
}

void IGameProgressBar::OnFrame() {
    if (ProgressManager* progress = ProgressManager::GetInstance()) SetProgress(progress->GetProgress());
}

}  // namespace lh
