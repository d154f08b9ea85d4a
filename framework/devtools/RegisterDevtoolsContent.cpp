/*
 * Registers the developer-panel components under string names, with pointers to the fields content
 * can fill, and binds the panel's button handlers to named click actions. A button reaches such a
 * handler when its click goes through ClickActions::Invoke. Nothing is created here: the types go
 * into the registry passed in, while the actions go through static ClickActions calls.
 */
#include "engine/content/TypeRegistry.h"
#include "framework/devtools/BuildNumber.h"
#include "framework/devtools/DevPanel.h"
#include "framework/devtools/DevPanelHideable.h"
#include "framework/devtools/DevPanelLevelButton.h"
#include "framework/devtools/DevPanelManager.h"
#include "framework/devtools/FPSDisplay.h"
#include "framework/ui/ClickCallback.h"

namespace lh {

void RegisterDevtoolsContent(TypeRegistry& r) {
    r.Component<DevPanelManager>("DevPanelManager")
        .Field("isDebugPanelActive", &DevPanelManager::isDebugPanelActive);
    r.Component<DevPanel>("DevPanel")
        .Inherit<CanvasElement>()
        .Field("pauseGameButton", &DevPanel::pauseGameButton)
        .Field("resumeGameButton", &DevPanel::resumeGameButton)
        .Field("buttonsInRow", &DevPanel::buttonsInRow)
        .Field("offset", &DevPanel::offset)
        .Field("levelButtonPrefab", &DevPanel::levelButtonPrefab)
        .Field("levelButtonScrollView", &DevPanel::levelButtonScrollView);
    r.Component<DevPanelLevelButton>("DevPanelLevelButton")
        .Field("infoText", &DevPanelLevelButton::infoText)
        .Field("level", &DevPanelLevelButton::level);
    r.Component<DevPanelHideable>("DevPanelHideable");
    r.Component<BuildNumber>("BuildNumber");
    r.Component<FPSDisplay>("FPSDisplay").Field("color", &FPSDisplay::color);

    // The compiler checks the method pointer but not the string, so a key changed here must also
    // be changed in every callback that names it.
    ClickActions::Register<DevPanel>("DevPanel.OnClose", &DevPanel::OnClose);
    ClickActions::Register<DevPanel>("DevPanel.OnPauseGame", &DevPanel::OnPauseGame);
    ClickActions::Register<DevPanel>("DevPanel.OnResumeGame", &DevPanel::OnResumeGame);
    ClickActions::Register<DevPanel>("DevPanel.Click_AddCoins100", &DevPanel::Click_AddCoins100);
    ClickActions::Register<DevPanel>("DevPanel.Click_AddCoins1000", &DevPanel::Click_AddCoins1000);
}

}  // namespace lh
