/*
 * Turns game events into camera state changes: a level reset cuts to the start pose, a game start
 * blends to the game pose.
 */
#include "game/hand/MainCamera.h"

#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"

namespace lh {

void MainCamera::OnCreate() {
    StateMachineCamera::OnCreate();
    // Taken before subscribing, so the handlers below have their poses from the first event.
    settings = &ScriptableManager::GetScriptableObject<MainCameraSettings>();
    Events::AfterGenerationReset.Subscribe(this, &MainCamera::OnReset);
    Events::GameStarted.Subscribe(this, &MainCamera::OnGameStarted);
    Events::GameSucceed.Subscribe(this, &MainCamera::OnGameSucceed);
    Events::GameLosed.Subscribe(this, &MainCamera::OnGameLosed);
}

// Mirrors OnCreate: a subscription added there needs its removal here, before the base class is
// torn down.
void MainCamera::OnDestroy() {
    Events::AfterGenerationReset.Unsubscribe(this, &MainCamera::OnReset);
    Events::GameStarted.Unsubscribe(this, &MainCamera::OnGameStarted);
    Events::GameSucceed.Unsubscribe(this, &MainCamera::OnGameSucceed);
    Events::GameLosed.Unsubscribe(this, &MainCamera::OnGameLosed);
    StateMachineCamera::OnDestroy();
}

void MainCamera::OnReset() {
    if (settings) ChangeStateInstantly(settings->stateStart);
}

void MainCamera::OnGameStarted() {
    if (settings) ChangeState(settings->stateGame);
}

}  // namespace lh
