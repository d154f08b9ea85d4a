/*
 * Drives the hand through a small state machine: game events choose the state, ChangeState() runs
 * the old state's exit and the new one's enter, and OnFrame() forwards to the current state's
 * update. The states reach the hand through the host and skip their work on it when there is none.
 * They are created before the events are subscribed, so a handler finds its state ready.
 */
#include "game/flow/PlayerManager.h"

#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/hand/CameraMoveAway.h"

namespace lh {

// Brings the hand to rest and refreshes its maximum length, once on entry and again on each
// upgrade while this state is current. Leaving the state ends the subscription, so an upgrade
// announced during play reaches the hand only at the next reset.
void PlayerManager::PlayerManagerStateStart::OnEnter() {
    if (Hand* h = host.GetPlayer()) {
        h->OnReset();
        h->isMoving = false;
        h->movingDirection = Vector3::Forward();
    }
    host.UpdateCharacterMaxHandLength();
    Events::CharacterHandLengthUpgraded.Subscribe(this, &PlayerManagerStateStart::OnCharacterHandLengthUpgraded);
}

void PlayerManager::PlayerManagerStateStart::OnExit() {
    Events::CharacterHandLengthUpgraded.Unsubscribe(this, &PlayerManagerStateStart::OnCharacterHandLengthUpgraded);
}

void PlayerManager::PlayerManagerStateStart::OnCharacterHandLengthUpgraded() { host.UpdateCharacterMaxHandLength(); }

void PlayerManager::PlayerManagerStateGame::OnEnter() {
    if (Hand* h = host.GetPlayer()) h->StartMove();
}

void PlayerManager::PlayerManagerStateGame::OnUpdate() {
    if (Hand* h = host.GetPlayer()) {
        h->isMoving = InputManager::isPointerDown;
        // The two stick axes go into x and z; y stays 0, which keeps the direction horizontal.
        h->movingDirection = Vector3(InputManager::horizontal, 0.0f, InputManager::vertical);
    }
}

// This state has no update of its own, so input is no longer copied into the hand once it is
// entered.
void PlayerManager::PlayerManagerStateLose::OnEnter() {
    if (Hand* h = host.GetPlayer()) h->StopMove();
}

void PlayerManager::PlayerManagerStateSuccess::OnEnter() {
    if (Hand* h = host.GetPlayer()) h->StopMove();
}

void PlayerManager::OnCreate() {
    BaseSingleton<PlayerManager>::OnCreate();
    // The lambda captures nothing and looks the manager up when it runs, so it does not hold a
    // pointer to this object. Without a manager the caller's reference is left as it was.
    CameraMoveAway::takePlayerHand = [](Ref<Hand>& h) {
        if (PlayerManager* player = GetInstance()) h = player->GetPlayer();
    };
    stateReset = std::make_unique<PlayerManagerStateReset>(*this);
    stateStart = std::make_unique<PlayerManagerStateStart>(*this);
    stateGame = std::make_unique<PlayerManagerStateGame>(*this);
    stateLose = std::make_unique<PlayerManagerStateLose>(*this);
    stateSuccess = std::make_unique<PlayerManagerStateSuccess>(*this);
    Events::AfterGenerationPreReset.Subscribe(this, &PlayerManager::OnReset);
    Events::GameStarted.Subscribe(this, &PlayerManager::OnGameStarted);
    Events::GameLosed.Subscribe(this, &PlayerManager::OnGameLosed);
    Events::GameSucceed.Subscribe(this, &PlayerManager::OnGameSucceed);
}

void PlayerManager::OnDestroy() {
    Events::AfterGenerationPreReset.Unsubscribe(this, &PlayerManager::OnReset);
    Events::GameStarted.Unsubscribe(this, &PlayerManager::OnGameStarted);
    Events::GameLosed.Unsubscribe(this, &PlayerManager::OnGameLosed);
    Events::GameSucceed.Unsubscribe(this, &PlayerManager::OnGameSucceed);
    // A start state left current would keep its subscription past the manager.
    if (currentState == stateStart.get()) stateStart->OnExit();
    // The pointer does not own its state; clearing it keeps OnFrame() and ChangeState() from using
    // the state after this exit.
    currentState = nullptr;
    BaseSingleton<PlayerManager>::OnDestroy();
}

void PlayerManager::OnFrame() {
    if (currentState) currentState->OnUpdate();
}

void PlayerManager::ChangeState(PlayerManagerState* state) {
    // A repeated GameStarted is ignored here, so StartMove() is not called twice for one attempt.
    if (state == currentState) return;
    if (currentState) currentState->OnExit();
    currentState = state;
    if (currentState) currentState->OnEnter();
}

void PlayerManager::UpdateCharacterMaxHandLength() {
    Hand* h = hand.Get();
    const HandLengthUpgradeManager* upgrade = HandLengthUpgradeManager::GetInstance();
    // Without the upgrade in the scene (tests, tools) the hand keeps the maximum its scene gives it.
    if (h && upgrade) h->maxLength = upgrade->GetValue();
}

// Passes through the reset state because ChangeState() ignores a change to the current state: a
// second reset in a row would otherwise not re-enter start, and the hand would not be reset.
void PlayerManager::OnReset() {
    ChangeState(stateReset.get());
    ChangeState(stateStart.get());
}

void PlayerManager::OnGameStarted() { ChangeState(stateGame.get()); }
void PlayerManager::OnGameLosed() { ChangeState(stateLose.get()); }
void PlayerManager::OnGameSucceed() { ChangeState(stateSuccess.get()); }

}  // namespace lh
