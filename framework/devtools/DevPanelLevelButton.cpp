/*
 * Turns a click into a level jump: the stored index goes to the manager first, and the request to
 * hide the panel follows. With no manager instance it logs an error and does not ask the panel to
 * hide.
 */
#include "framework/devtools/DevPanelLevelButton.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "framework/devtools/DevPanelManager.h"

namespace lh {

void DevPanelLevelButton::SetLevel(int levelIndex) {
    level = levelIndex;
    if (Text* text = infoText.Get()) text->SetText("Level " + std::to_string(levelIndex + 1));
}

void DevPanelLevelButton::OnPointerClick(const PointerEventData& /*data*/) {
    DevPanelManager* manager = DevPanelManager::GetInstance();
    if (manager == nullptr) {
        Log::Error("DevPanelLevelButton \"" + Name() + "\" found no DevPanelManager", this);
        return;
    }
    manager->SelectLevel(level);
    Events::RequestDebugPanelHide.Call();
}

}  // namespace lh
