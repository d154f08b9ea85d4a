#pragma once
// DevPanel: the developer panel, a canvas element shown on Events.RequestDebugPanelShow and
// hidden on Events.RequestDebugPanelHide. It holds a scrolling grid of level buttons (built
// once, when the panel is first created: `buttonsInRow` per row, `offset` between centres),
// pause or resume (whichever applies when it opens), close, and add-coins buttons.
//
// Click handlers for content: "DevPanel.OnClose", "DevPanel.OnPauseGame",
// "DevPanel.OnResumeGame", "DevPanel.Click_AddCoins100", "DevPanel.Click_AddCoins1000".
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Vector2.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "framework/devtools/DevPanelLevelButton.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class DevPanel : public CanvasElement {
public:
    /// Shown while the game runs / while it is paused.
    Ref<Base> pauseGameButton;
    Ref<Base> resumeGameButton;
    /// Level buttons per grid row (at least 1).
    int buttonsInRow = 3;
    /// x: distance between button centres in a row; y: distance between rows (canvas units).
    Vector2 offset{200, 120};
    /// The template copied for each level; its root carries a DevPanelLevelButton.
    Ref<Template> levelButtonPrefab;
    /// The scroll content that holds the buttons.
    Ref<RectTransform> levelButtonScrollView;

    void Subscribe() override;
    void Unsubscribe() override;
    void ShowStopResumeGameButtons();
    void OnClose() { Hide(); }
    void OnPauseGame();
    void OnResumeGame();
    /// Grants `count` coins through the game (DevPanelGame).
    void Click_AddCoins(int count);
    void Click_AddCoins100() { Click_AddCoins(100); }
    void Click_AddCoins1000() { Click_AddCoins(1000); }

    /// The level buttons, in level order.
    const std::vector<Ref<DevPanelLevelButton>>& LevelButtons() const { return levelButtons; }

protected:
    void OnCreate() override;
    void OnStartShowing() override { ShowStopResumeGameButtons(); }

private:
    void SpawnLevelButtons();

    std::vector<Ref<DevPanelLevelButton>> levelButtons;
};

}  // namespace lh
