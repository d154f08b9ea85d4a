/*
 * Runs the countdown as a single routine that lowers elapsedTime frame by frame and raises the
 * change, warning and end events. elapsedTime holds the time left and startElapsedTime the full
 * time; the progress getters are computed from them. A reset or a time upgrade refills both, and
 * each game start replaces the routine. Durations come from the upgrade and settings, with the
 * fallback fields standing in.
 */
#include "game/flow/TimeManager.h"

#include "engine/core/Time.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/economy/TimeUpgradeManager.h"
#include "game/flow/GameSettings.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

void TimeManager::OnCreate() {
    BaseSingleton<TimeManager>::OnCreate();
    Events::AfterGenerationReset.Subscribe(this, &TimeManager::OnAfterGenerationReset);
    Events::CharacterTimeUpgraded.Subscribe(this, &TimeManager::OnCharacterTimeUpgraded);
    Events::GameStarted.Subscribe(this, &TimeManager::OnGameStarted);
    Events::GameSucceed.Subscribe(this, &TimeManager::OnGameSucceed);
    // Gives the getters a value before the first reset, without raising ElapsedTimeChanged. If the
    // upgrade manager is not available yet, the fallback holds until the next refill.
    elapsedTime = startElapsedTime = UpgradedTime();
}

void TimeManager::OnDestroy() {
    // The events outlive the scene: a destroyed manager must not stay subscribed.
    Events::AfterGenerationReset.Unsubscribe(this, &TimeManager::OnAfterGenerationReset);
    Events::CharacterTimeUpgraded.Unsubscribe(this, &TimeManager::OnCharacterTimeUpgraded);
    Events::GameStarted.Unsubscribe(this, &TimeManager::OnGameStarted);
    Events::GameSucceed.Unsubscribe(this, &TimeManager::OnGameSucceed);
    BaseSingleton<TimeManager>::OnDestroy();
}

float TimeManager::UpgradedTime() const {
    const TimeUpgradeManager* upgrade = TimeUpgradeManager::GetInstance();
    return upgrade && upgrade->GetMaxLevel() > 0 ? upgrade->GetValue() : fallbackTime;
}

float TimeManager::MaxUpgradedTime() const {
    const TimeUpgradeManager* upgrade = TimeUpgradeManager::GetInstance();
    return upgrade && upgrade->GetMaxLevel() > 0 ? upgrade->GetMaxValue() : fallbackTime;
}
float TimeManager::StartDelay() const {
    // Only the move's duration: the camera state's own delay is not part of the wait.
    if (ScriptableManager::HasScriptableObject<MainCameraSettings>())
        return ScriptableManager::GetScriptableObject<MainCameraSettings>().stateGame.duration;
    return fallbackStartDelay;
}
float TimeManager::WarnTime() const {
    if (ScriptableManager::HasScriptableObject<GameSettings>())
        return ScriptableManager::GetScriptableObject<GameSettings>().warnAboutTimeElapseTime;
    return fallbackWarnTime;
}

// With 12 of 30 seconds left this gives 1 - 12 / 30 = 0.6. A full time of 0 or less counts as used
// up, which also avoids dividing by zero.
float TimeManager::GetElapsedProgress01() const {
    if (startElapsedTime <= 0.0f) return 1.0f;
    return 1.0f - elapsedTime / startElapsedTime;
}

// Measures what is left, not what is used: 12 seconds left against a maximum of 60 gives 0.2, and
// the value falls as time passes.
float TimeManager::GetGlobalElapsedProgress01() const {
    const float max = MaxUpgradedTime();
    if (max <= 0.0f) return 0.0f;
    return elapsedTime / max;
}

void TimeManager::UpdateElapsedTimeToUpgradedValue() {
    elapsedTime = startElapsedTime = UpgradedTime();
    Events::ElapsedTimeChanged.Call();
}

Routine TimeManager::CountdownCoroutine() {
    // The start delay: the camera's move into its game pose. The frame the game started in
    // already counts.
    float delay = StartDelay();
    // Overshoot is not carried over: a delay of 0.5 with frames of 0.2 takes three frames, and the
    // extra 0.1 is not taken from the countdown.
    while (delay > 0.0f) {
        delay -= Time::DeltaTime();
        co_await NextFrame{};
    }
    const float warnTime = WarnTime();
    // An attempt that starts at or below the threshold skips this loop and warns as soon as the
    // delay is over.
    while (elapsedTime > warnTime) {
        elapsedTime -= Time::DeltaTime();
        Events::ElapsedTimeChanged.Call();
        co_await NextFrame{};
    }
    // Sits between the loops, so it is raised once per run. An upgrade during the second loop
    // refills the time without stopping the routine, and no second warning follows.
    Events::TimeAlmostElapseWarning.Call();
    while (elapsedTime > 0.0f) {
        elapsedTime -= Time::DeltaTime();
        Events::ElapsedTimeChanged.Call();
        co_await NextFrame{};
    }
    Events::TimeElapsed.Call();
}

void TimeManager::OnAfterGenerationReset() {
    // Stopped before the refill, so that an old countdown cannot eat into the new attempt's time.
    StopAllRoutines();
    UpdateElapsedTimeToUpgradedValue();
}

void TimeManager::OnCharacterTimeUpgraded() { UpdateElapsedTimeToUpgradedValue(); }

void TimeManager::OnGameStarted() {
    // One countdown at a time, even if the start were announced twice.
    StopAllRoutines();
    StartRoutine(CountdownCoroutine());
}

// The time left at the win stays readable until a reset or an upgrade refills it.
void TimeManager::OnGameSucceed() { StopAllRoutines(); }

}  // namespace lh
