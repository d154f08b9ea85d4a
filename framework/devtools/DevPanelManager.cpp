/*
 * Polls for the opening gesture each frame and carries out the panel's requests through the time
 * scale, the key-value store and events. The time scale is the only record of a pause here, so
 * other code that sets it below the threshold also makes the game count as paused.
 */
#include "framework/devtools/DevPanelManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "framework/devtools/DevPanelHideable.h"
#include "framework/utils/SceneExtensions.h"

namespace lh {

namespace {
constexpr float kPausedBelow = 0.1f;
constexpr int kOpeningFingers = 3;

int FingersDown() {
    int down = 0;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const TouchPhase phase = Input::Touch(i).phase;
        // A finger that lifts this frame can still be listed, so ended and cancelled touches are
        // not counted: three touches with one ended give 2.
        down += phase != TouchPhase::Ended && phase != TouchPhase::Canceled ? 1 : 0;
    }
    return down;
}
}  // namespace

bool DevPanelManager::IsNeedToRequestDebugPanelShow() const {
    if (!isDebugPanelActive) return false;
    if (FingersDown() >= kOpeningFingers) return true;
    return Input::GetKeyDown(Key::D);
}

bool DevPanelManager::IsGamePaused() { return Time::TimeScale() < kPausedBelow; }

void DevPanelManager::PauseGame() {
    // The scale changes before the event, so handlers already see the game as paused.
    Time::SetTimeScale(0.0f);
    Events::DebugPanelRequestPause.Call();
}

void DevPanelManager::ResumeGame() {
    Time::SetTimeScale(1.0f);
    Events::DebugPanelRequestResume.Call();
}

void DevPanelManager::SelectLevel(int level) {
    // Both values are stored before the events are raised, so that a handler reading them gets the
    // new level.
    KeyValueStore::Main().SetInt(LevelKey, level);
    // Left set after a win, the reset would move on past the chosen level and start it over
    // with the coins and upgrades of a new level.
    KeyValueStore::Main().SetInt(RequestLevelIncreaseKey, 0);
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

void DevPanelManager::InitDebugPanelHideables() {
    // Disabled objects are included because one that starts inactive may be enabled before a later
    // pause.
    for (DevPanelHideable* hideable : Extensions::FindObjectsOfTypeIncludingDisabled<DevPanelHideable>())
        hideable->OnSubscribe();
}

void DevPanelManager::OnBeforeGenerationReset() { Time::SetTimeScale(1.0f); }

void DevPanelManager::OnCreate() {
    BaseSingleton<DevPanelManager>::OnCreate();
    InitDebugPanelHideables();
    Events::BeforeGenerationReset.Subscribe(this, &DevPanelManager::OnBeforeGenerationReset);
}

void DevPanelManager::OnDestroy() {
    Events::BeforeGenerationReset.Unsubscribe(this, &DevPanelManager::OnBeforeGenerationReset);
    BaseSingleton<DevPanelManager>::OnDestroy();
}

void DevPanelManager::OnFrame() {
    if (IsNeedToRequestDebugPanelShow()) Events::RequestDebugPanelShow.Call();
}

}  // namespace lh
