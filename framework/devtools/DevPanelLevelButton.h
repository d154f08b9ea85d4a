#pragma once
// DevPanelLevelButton: one button of the developer panel's level grid. A click selects its
// level (DevPanelManager::SelectLevel, which rebuilds the game on that level) and hides the
// panel.
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"

namespace lh {

class DevPanelLevelButton : public Base, public IPointerClickHandler {
public:
    /// The caption.
    Ref<Text> infoText;
    /// The zero-based level this button selects.
    int level = 0;

    /// `level` = levelIndex; the caption reads "Level <levelIndex + 1>".
    void SetLevel(int levelIndex);
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace lh
