/*
 * Registers the upgrade and time tabs, the settings screens and their switches, and connects the
 * developer panel to the game. The three upgrade buttons go through one template because they have
 * the same fields. The panel receives callbacks that look up the settings and the coins manager
 * when called, so neither has to exist during registration.
 */
#include "engine/content/TypeRegistry.h"
#include "framework/core/ScriptableManager.h"
#include "framework/devtools/DevPanelGame.h"
#include "framework/ui/ClickCallback.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameSettings.h"
#include "game/screens/Settings.h"
#include "game/screens/SettingsPopUp.h"
#include "game/screens/SoundImageToogleButton.h"
#include "game/screens/SoundSimpleToogleButton.h"
#include "game/screens/TimeProgress.h"
#include "game/screens/TimeTab.h"
#include "game/screens/UpgradesTab.h"
#include "game/screens/VibrationImageToogleButton.h"
#include "game/screens/VibrationSimpleToogleButton.h"

namespace lh {

namespace {

// The developer panel lives in the framework; it learns this game's levels and coins here.
void BindDevPanelToGame() {
    DevPanelGame& game = DevPanelGame::Current();
    game.levelsCount = [] {
        // Reports 0 levels while no GameSettings object is available, instead of asking for one
        // that is absent.
        if (!ScriptableManager::HasScriptableObject<GameSettings>()) return 0;
        return ScriptableManager::GetScriptableObject<GameSettings>().levelSettings.LevelsCount();
    };
    game.addCoins = [](int count) {
        // The request is dropped when there is no coins manager.
        if (CoinsManager* coins = CoinsManager::GetInstance()) coins->IncreaseCoins(count);
    };
}

// The buttons come from different instantiations, such as IUpgradeButton<int> and
// IUpgradeButton<float>. These are unrelated classes, so the fields are registered per button,
// with InactiveButtonColor as the named base.
template <class B>
void RegisterUpgradeButton(TypeRegistry& r, const char* name) {
    // The builder's type depends on B, hence the "template" keyword before each call. The members
    // are declared in the button's base, so &B::levelText is a pointer into that base; spelling
    // out the field type lets it convert to a pointer into B.
    r.Component<B>(name)
        .template Inherit<InactiveButtonColor>()
        .template Field<Ref<Entity>>("maxLevelText", &B::maxLevelText)
        .template Field<Ref<TextWithImage>>("coinsTextWithImage", &B::coinsTextWithImage)
        .template Field<Ref<BaseText>>("levelText", &B::levelText);
}

}  // namespace

// The upgrade and time tabs, the settings menu and pop-up with their switches, and the
// developer panel's link to the game.
void RegisterUpgradeScreensContent(TypeRegistry& r) {
    // The upgrade manager is not a field here: it is handed over in code through
    // SetUpgradeManager.
    RegisterUpgradeButton<TimeUpgradeButton>(r, "TimeUpgradeButton");
    RegisterUpgradeButton<HandLengthUpgradeButton>(r, "HandLengthUpgradeButton");
    RegisterUpgradeButton<CrusherUpgradeButton>(r, "CrusherUpgradeButton");
    r.Component<UpgradesTab>("UpgradesTab")
        .Inherit<CanvasElement>()
        .Field("timeUpgradeButton", &UpgradesTab::timeUpgradeButton)
        .Field("handLengthUpgradeButton", &UpgradesTab::handLengthUpgradeButton)
        .Field("crusherUpgradeButton", &UpgradesTab::crusherUpgradeButton);
    r.Component<TimeProgress>("TimeProgress").Field("progressBar", &TimeProgress::progressBar);
    r.Component<TimeTab>("TimeTab").Inherit<CanvasElement>().Field("timeProgress", &TimeTab::timeProgress);
    // A registered isFolded value lasts only until the menu starts showing, when OnStartShowing
    // sets it to true.
    r.Component<Settings>("Settings")
        .Inherit<CanvasElement>()
        .Field("settingsButton", &Settings::settingsButton)
        .Field("holder", &Settings::holder)
        .Field("holderFoldHeight", &Settings::holderFoldHeight)
        .Field("holderUnfoldHeight", &Settings::holderUnfoldHeight)
        .Field("buttons", &Settings::buttons)
        .Field("isFolded", &Settings::isFolded);
    r.Component<SettingsPopUp>("SettingsPopUp")
        .Inherit<CanvasElement>()
        .Field("background", &SettingsPopUp::background)
        .Field("holder", &SettingsPopUp::holder);
    r.Component<SoundImageToogleButton>("SoundImageToogleButton").Inherit<ImageToogleButton>();
    r.Component<SoundSimpleToogleButton>("SoundSimpleToogleButton").Inherit<SimpleToogleButton>();
    r.Component<VibrationImageToogleButton>("VibrationImageToogleButton").Inherit<ImageToogleButton>();
    r.Component<VibrationSimpleToogleButton>("VibrationSimpleToogleButton").Inherit<SimpleToogleButton>();
    ClickActions::Register<Settings>("Settings.Click_OpenSettings", &Settings::Click_OpenSettings);
    ClickActions::Register<SettingsPopUp>("SettingsPopUp.Click_Close", &SettingsPopUp::Click_Close);
    BindDevPanelToGame();
}

}  // namespace lh
