/*
 * Turns the polled pointer flag into events: on each frame OnFrame runs the current state's
 * OnUpdate, which reads the flag, raises at most one event and switches state when the flag has
 * changed.
 */
#include "framework/core/InputManager.h"

#include "framework/core/Events.h"

namespace lh {

void InputManager::InputManagerStatePointerUp::OnUpdate() {
    if (!InputManager::isPointerDown) return;
    Events::PointerDown.Call();
    // The event goes out before the switch, so its handlers still find the old state current.
    host.ChangeState(host.statePointerStay.get());
}

void InputManager::InputManagerStatePointerStay::OnUpdate() {
    if (InputManager::isPointerDown) {
        Events::PointerStay.Call();
        return;
    }
    Events::PointerUp.Call();
    host.ChangeState(host.statePointerUp.get());
}

void InputManager::OnCreate() {
    BaseSingleton<InputManager>::OnCreate();
    statePointerUp = std::make_unique<InputManagerStatePointerUp>(*this);
    statePointerStay = std::make_unique<InputManagerStatePointerStay>(*this);
    ChangeState(statePointerUp.get());
}

void InputManager::OnFrame() {
    if (currentState) currentState->OnUpdate();
}

void InputManager::ChangeState(InputManagerState* state) {
    if (state == currentState) return;
    if (currentState) currentState->OnExit();
    currentState = state;
    if (currentState) currentState->OnEnter();
}

}  // namespace lh
