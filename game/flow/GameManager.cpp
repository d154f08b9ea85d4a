/*
 * Turns requests and outcomes into the events of one attempt, with static flags that drop repeats.
 * A forced reset opens the attempt, and the first win or loss to arrive decides it. A win also
 * leaves a stored mark, which the next forced reset turns into a request for a level increase
 * before the level is built.
 */
#include "game/flow/GameManager.h"

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/utils/PlayerPrefsX.h"
#include "game/economy/PlayerPrefsKeys.h"
#include "game/economy/StaffRewardTrigger.h"

namespace lh {

void GameManager::ResetFlagsForTests() {
    isResetAvailable = false;
    isGameStarted = false;
    isGameSucceed = false;
    isGameLosed = false;
}

void GameManager::OnCreate() {
    Base::OnCreate();
    // The hook captures nothing and reads only static flags, so it does not depend on this
    // instance being alive.
    StaffRewardTrigger::isAttemptDecided = [] { return IsGameLosed() || IsGameSucceed(); };
    Events::ResetAvailable.Subscribe(this, &GameManager::OnResetAvailable);
    Events::RequestReset.Subscribe(this, &GameManager::OnRequestReset);
    Events::RequestForceReset.Subscribe(this, &GameManager::OnRequestForceReset);
    Events::RequestGameStart.Subscribe(this, &GameManager::TryStartGame);
    Events::TimeElapsed.Subscribe(this, &GameManager::TryLoseGame);
    Events::AllStaffDestroyed.Subscribe(this, &GameManager::TrySuccessGame);
}

// The manager lives as long as its scene; the events outlive it, so the handlers it left
// subscribed would call a destroyed object when the next scene raises them.
void GameManager::OnDestroy() {
    Events::ResetAvailable.Unsubscribe(this, &GameManager::OnResetAvailable);
    Events::RequestReset.Unsubscribe(this, &GameManager::OnRequestReset);
    Events::RequestForceReset.Unsubscribe(this, &GameManager::OnRequestForceReset);
    Events::RequestGameStart.Unsubscribe(this, &GameManager::TryStartGame);
    Events::TimeElapsed.Unsubscribe(this, &GameManager::TryLoseGame);
    Events::AllStaffDestroyed.Unsubscribe(this, &GameManager::TrySuccessGame);
    Base::OnDestroy();
}

void GameManager::OnResetAvailable() { isResetAvailable = true; }

void GameManager::OnRequestReset() {
    if (!isResetAvailable) return;
    // The offer is withdrawn before the event is raised, so a second request made from a splash
    // handler is dropped.
    isResetAvailable = false;
    Events::RequestSplash.Call();
}

void GameManager::OnRequestForceReset() {
    Events::BeforeDataReinitializationReset.Call();
    // Must come before Generation, where GenerationManager asks for the level index; later, the
    // increase would miss the level being built.
    TryRequestLevelIncrease();
    // Handlers of the events above still see the old outcome, while those from
    // BeforeGenerationReset on see a fresh attempt.
    isGameStarted = false;
    isGameSucceed = false;
    isGameLosed = false;
    isResetAvailable = false;
    // Pooled elements go back before Generation, in which the old level is destroyed.
    PoolsManager::ReturnAllElements();
    Events::BeforeGenerationReset.Call();
    Events::Generation.Call();
    Events::AfterGenerationPreReset.Call();
    Events::AfterGenerationReset.Call();
    Events::AfterGenerationPostReset.Call();
}

void GameManager::TryRequestLevelIncrease() {
    if (!PlayerPrefsX::GetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false)) return;
    // Cleared first: a handler that throws must not leave the increase due a second time.
    PlayerPrefsX::SetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, false);
    Events::RequestLevelIncrease.Call();
}

void GameManager::TryStartGame() {
    if (isGameStarted) return;
    isGameStarted = true;
    Events::GameStarted.Call();
}

void GameManager::TrySuccessGame() {
    if (isGameLosed || isGameSucceed) return;
    // Set before the event is raised, so its handlers already read the attempt as won and a loss
    // raised from one of them is ignored.
    isGameSucceed = true;
    PlayerPrefsX::SetBool(PlayerPrefsKeys::RequestLevelIncreaseKey, true);
    Events::GameSucceed.Call();
}

void GameManager::TryLoseGame() {
    if (isGameLosed || isGameSucceed) return;
    isGameLosed = true;
    Events::GameLosed.Call();
}

}  // namespace lh
