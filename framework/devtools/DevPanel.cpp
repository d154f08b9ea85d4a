/*
 * Connects the developer panel to the show and hide events, to DevPanelManager for pausing and to
 * the DevPanelGame hooks for levels and coins. The level grid is built in OnCreate, so levelsCount
 * must be installed before then or the grid stays empty. SpawnLevelButtons lays the buttons out
 * downwards first, then sizes the content and shifts them to suit.
 */
#include "framework/devtools/DevPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "framework/devtools/DevPanelGame.h"
#include "framework/devtools/DevPanelManager.h"

namespace lh {

void DevPanel::OnCreate() {
    CanvasElement::OnCreate();
    SpawnLevelButtons();
}

void DevPanel::Subscribe() {
    Events::RequestDebugPanelShow.Subscribe(this, &DevPanel::Show);
    Events::RequestDebugPanelHide.Subscribe(this, &DevPanel::Hide);
}

void DevPanel::Unsubscribe() {
    Events::RequestDebugPanelShow.Unsubscribe(this, &DevPanel::Show);
    Events::RequestDebugPanelHide.Unsubscribe(this, &DevPanel::Hide);
}

void DevPanel::ShowStopResumeGameButtons() {
    Base* pause = pauseGameButton.Get();
    Base* resume = resumeGameButton.Get();
    const bool paused = DevPanelManager::IsGamePaused();
    if (resume != nullptr) resume->GetEntity().SetActive(paused);
    if (pause != nullptr) pause->GetEntity().SetActive(!paused);
}

void DevPanel::OnPauseGame() {
    if (DevPanelManager* manager = DevPanelManager::GetInstance()) manager->PauseGame();
    // Hiding does not depend on a manager being found. The pause and resume buttons are switched
    // over when the panel next opens.
    Hide();
}

void DevPanel::OnResumeGame() {
    if (DevPanelManager* manager = DevPanelManager::GetInstance()) manager->ResumeGame();
    Hide();
}

void DevPanel::Click_AddCoins(int count) {
    if (const auto& addCoins = DevPanelGame::Current().addCoins) addCoins(count);
}

void DevPanel::SpawnLevelButtons() {
    const Template* prefab = levelButtonPrefab.Get();
    RectTransform* content = levelButtonScrollView.Get();
    const auto& levelsCount = DevPanelGame::Current().levelsCount;
    // An empty std::function throws when called, so a missing hook counts as zero levels, which
    // returns before the references are checked.
    const int levels = levelsCount ? levelsCount() : 0;
    if (levels <= 0) return;
    if (prefab == nullptr || content == nullptr) {
        Log::Error("DevPanel \"" + Name() + "\" needs levelButtonPrefab and levelButtonScrollView", this);
        return;
    }
    const int n = buttonsInRow > 0 ? buttonsInRow : 1;
    const float ox = offset.x;
    const float oy = offset.y;
    float y = -oy * 0.5f;
    // Centres a full row on zero: 3 buttons 200 apart start at -200 and end at 200.
    float x = -ox * static_cast<float>(n - 1) * 0.5f;
    int column = 0;
    levelButtons.clear();
    for (int i = 0; i < levels; ++i) {
        Entity* copy = prefab->Instantiate(content);
        DevPanelLevelButton* button = copy != nullptr ? copy->GetComponent<DevPanelLevelButton>() : nullptr;
        if (button == nullptr) {
            Log::Error("DevPanel \"" + Name() + "\": levelButtonPrefab has no DevPanelLevelButton", this);
            return;
        }
        button->SetLocalPosition({1, 1, 1});
        button->SetLocalRotation(Vector3{0, 0, 0});
        button->SetAnchoredPosition({x, y});
        button->SetLevel(i);
        levelButtons.emplace_back(button);
        if (column + 1 == n) {
            // column equals n - 1 here, so this gives the same left edge as the first row.
            x = -ox * static_cast<float>(column) * 0.5f;
            y -= oy;
            column = 0;
        } else {
            x += ox;
            ++column;
        }
    }
    // y is now where the next row would go; a partly filled last row still takes a full row.
    const float extra = levels % n == 0 ? 0.0f : oy;
    // With 7 levels, 3 per row and rows 120 apart, y ends at -300 and extra is 120, so height is
    // -420.
    const float height = y - extra;
    // The content's height is the grid's extent; a rectangle cannot be negative, so it is the
    // magnitude, and the content sits that far below its anchor with the rows measured up
    // from its bottom.
    content->SetSizeDelta({content->SizeDelta().x, std::fabs(height)});
    content->SetAnchoredPosition({content->AnchoredPosition().x, height});
    // In the same example the rows move from -60, -180 and -300 to 360, 240 and 120.
    for (const Ref<DevPanelLevelButton>& b : levelButtons)
        if (DevPanelLevelButton* button = b.Get())
            button->SetAnchoredPositionY(extra + (button->GetAnchoredPositionY() - y));
}

}  // namespace lh
