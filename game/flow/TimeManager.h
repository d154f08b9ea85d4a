#pragma once
// TimeManager: the countdown of an attempt. The time upgrade gives the attempt's full time; once
// the game has started and the camera has moved into its game pose, the remaining time counts
// down by the frame's scaled delta (a time scale of 0 stops it), warns once at the game settings'
// threshold and raises Events.TimeElapsed when it is used up. A win stops it; a reset stops it and
// refills it.
//
//   idle --GameStarted--> start delay --> counting --(<= warn time)--> warning --(<= 0)--> elapsed
#include "engine/scene/Routine.h"
#include "framework/core/BaseSingleton.h"

namespace lh {

class TimeManager : public BaseSingleton<TimeManager> {
public:
    /// Seconds used when the scene has no time upgrade manager (or it has no table) to ask.
    float fallbackTime = 30.0f;
    /// Seconds of start delay used when there are no camera settings to ask.
    float fallbackStartDelay = 0.5f;
    /// Seconds of the warning threshold used when there are no game settings to ask.
    float fallbackWarnTime = 5.0f;

    /// Remaining seconds of this attempt; may end slightly below 0.
    float GetElapsedTime() const { return elapsedTime; }
    /// Full seconds of this attempt.
    float GetStartElapsedTime() const { return startElapsedTime; }

    /// The fraction of this attempt's time used: 0 at the start, 1 (or a little more) at the end.
    float GetElapsedProgress01() const;
    /// The remaining time as a fraction of the longest time any time upgrade level gives.
    float GetGlobalElapsedProgress01() const;
    /// Full and remaining time = the time upgrade's value; raises Events.ElapsedTimeChanged.
    void UpdateElapsedTimeToUpgradedValue();
    Routine CountdownCoroutine();

    void OnAfterGenerationReset();
    void OnCharacterTimeUpgraded();
    void OnGameStarted();
    void OnGameSucceed();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    float UpgradedTime() const;
    float MaxUpgradedTime() const;
    float StartDelay() const;
    float WarnTime() const;

    float elapsedTime = 0;
    float startElapsedTime = 0;
};

}  // namespace lh
