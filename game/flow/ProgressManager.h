#pragma once
// ProgressManager: the share of the level's staff reported destroyed in this attempt, from 0
// to 1 (1 - staffCount / startStaffCount of the spawned level). Three states: reset (progress
// 0), idle, and update (measures every frame, from GameStarted to the next reset; a won or lost
// attempt keeps being measured). Unlike the other state machines, changing to the state that
// is already current runs its exit and enter again.
#include <memory>

#include "engine/scene/Ref.h"
#include "framework/core/BaseSingleton.h"

namespace lh {

class Level;
class ProgressManager;

class ProgressManagerState {
public:
    explicit ProgressManagerState(ProgressManager& owner) : host(owner) {}
    virtual ~ProgressManagerState() = default;
    ProgressManagerState(const ProgressManagerState&) = delete;
    ProgressManagerState& operator=(const ProgressManagerState&) = delete;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}

protected:
    ProgressManager& host;
};

class ProgressManager : public BaseSingleton<ProgressManager> {
public:
    class ProgressManagerStateReset;
    class ProgressManagerStateIdle;
    class ProgressManagerStateUpdate;

    ProgressManager();
    ~ProgressManager() override;

    float GetProgress() const { return progress; }
    /// progress x 100 in single precision, truncated towards zero.
    int GetProgress100() const;
    void ChangeState(ProgressManagerState& state);
    ProgressManagerState* CurrentState() const { return currentState; }

    void OnReset();
    void OnGameStarted();

    ProgressManagerState& StateReset() const { return *stateReset; }
    ProgressManagerState& StateIdle() const { return *stateIdle; }
    ProgressManagerState& StateUpdate() const { return *stateUpdate; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    float progress = 0.0f;
    ProgressManagerState* currentState = nullptr;
    std::unique_ptr<ProgressManagerState> stateReset;
    std::unique_ptr<ProgressManagerState> stateIdle;
    std::unique_ptr<ProgressManagerState> stateUpdate;
};

}  // namespace lh
