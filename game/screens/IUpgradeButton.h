#pragma once
// IUpgradeButton<T>: the start screen's button for one upgrade. It shows the upgrade's level,
// the price of the next level (abbreviated, with a coin image) or a max-level label instead,
// and the activated look only while the purchase is possible. A tap buys a level; a tap that
// cannot buy (too few coins, or the top level) shakes the button, which still takes the click.
//
// The upgrades tab gives each button its manager when it first shows; until then the button
// has nothing to show and a refresh leaves it alone.
#include <string>

#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/InactiveButtonColor.h"
#include "framework/ui/TextWithImage.h"
#include "framework/utils/Extensions.h"
#include "game/economy/IUpgradeManager.h"

namespace lh {

template <class T>
class IUpgradeButton : public InactiveButtonColor {
public:
    /// Shown instead of the price at the top level.
    Ref<Entity> maxLevelText;
    /// The price with a coin image.
    Ref<TextWithImage> coinsTextWithImage;
    Ref<BaseText> levelText;

    void SetUpgradeManager(IUpgradeManager<T>* manager) { upgradeManager = manager; }
    IUpgradeManager<T>* GetUpgradeManager() const { return upgradeManager.Get(); }

    void UpdateInfo() {
        IUpgradeManager<T>* m = upgradeManager.Get();
        if (m == nullptr) return;
        const bool isMax = m->IsMaxLevel();
        if (BaseText* level = levelText.Get()) level->SetText("Level " + std::to_string(m->GetLevel()));
        if (Entity* label = maxLevelText.Get()) label->SetActive(isMax);
        if (TextWithImage* price = coinsTextWithImage.Get()) {
            price->GetEntity().SetActive(!isMax);
            price->SetText(isMax ? std::string() : Extensions::GetAbbreviation(m->GetPrice()));
        }
        SetIsButtonActivated(m->IsUpgradeAvailable());
    }

    void Click_Upgrade() {
        IUpgradeManager<T>* m = upgradeManager.Get();
        if (m != nullptr && m->TryUpgrade())
            UpdateInfo();
        else
            Shake();
    }

protected:
    IUpgradeButton() = default;
    void OnCreate() override {
        InactiveButtonColor::OnCreate();
        AddOnClick([this] { Click_Upgrade(); });
    }

private:
    Ref<IUpgradeManager<T>> upgradeManager;
};

}  // namespace lh
