#pragma once
// InputManager: the process-wide pointer state and steering values that the on-screen input
// control (a SmartInput) writes every frame, and a two-state machine that turns the pointer
// flag into the catalogue's PointerDown, PointerStay and PointerUp events.
//
//     hand.isMoving = InputManager::IsPointerDown();
//
// PointerDown comes in the first frame the flag is seen set, PointerStay in every later frame
// while it stays set, PointerUp in the first frame it is seen clear. The static values outlive
// any instance. Main thread only.
#include <memory>

#include "framework/core/BaseSingleton.h"

namespace lh {

class InputManager : public BaseSingleton<InputManager> {
public:
    class InputManagerState {
    public:
        explicit InputManagerState(InputManager& owner) : host(owner) {}
        virtual ~InputManagerState() = default;
        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}

    protected:
        InputManager& host;
    };
    class InputManagerStatePointerUp final : public InputManagerState {
    public:
        using InputManagerState::InputManagerState;
        void OnUpdate() override;
    };
    class InputManagerStatePointerStay final : public InputManagerState {
    public:
        using InputManagerState::InputManagerState;
        void OnUpdate() override;
    };

    // --- Process-wide values (false or 0 at process start) -------------------------------
    /// The active input control is being touched.
    static inline bool isPointerDown = false;
    /// The control received at least one drag notification since its previous frame.
    static inline bool isDraging = false;
    /// Steering values of the control (joysticks: −1 to 1).
    static inline float horizontal = 0.0f;
    static inline float vertical = 0.0f;
    static inline const EngineEndReset engineEndReset_{isPointerDown, isDraging, horizontal, vertical};

    static bool IsDraging() { return isDraging; }
    static bool IsPointerDown() { return isPointerDown; }
    static float GetHorizontal() { return horizontal; }
    static float GetVertical() { return vertical; }
    /// Each writes the value and returns it.
    static bool SetIsDraging(bool value) { return isDraging = value; }
    static bool SetIsPointerDown(bool value) { return isPointerDown = value; }
    static float SetHorizontal(float value) { return horizontal = value; }
    static float SetVertical(float value) { return vertical = value; }

    /// Nothing when `state` is current; otherwise exit the current one, enter `state`.
    void ChangeState(InputManagerState* state);
    InputManagerState* CurrentState() const { return currentState; }

    InputManagerState* currentState = nullptr;
    std::unique_ptr<InputManagerStatePointerUp> statePointerUp;
    std::unique_ptr<InputManagerStatePointerStay> statePointerStay;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace lh
