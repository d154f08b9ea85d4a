/*
 * Measures the destroyed share by polling the spawned level each frame while the update state is
 * current. The event handlers switch the states, OnFrame() forwards to the current one, and the
 * states write the host's progress directly. A reset zeroes the value and moves straight on to
 * idle, which leaves it alone until the game starts.
 */
#include "game/flow/ProgressManager.h"

#include "framework/core/Events.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"

namespace lh {

class ProgressManager::ProgressManagerStateReset : public ProgressManagerState {
public:
    using ProgressManagerState::ProgressManagerState;
    void OnEnter() override { host.progress = 0.0f; }
};

class ProgressManager::ProgressManagerStateIdle : public ProgressManagerState {
public:
    using ProgressManagerState::ProgressManagerState;
};

class ProgressManager::ProgressManagerStateUpdate : public ProgressManagerState {
public:
    using ProgressManagerState::ProgressManagerState;
    // The level is looked up once per entry, so it must be spawned before GameStarted. A level
    // built later is measured only after this state is entered again.
    void OnEnter() override {
        GenerationManager* generation = GenerationManager::GetInstance();
        level = generation ? generation->GetSpawnedLevel() : nullptr;
    }
    void OnUpdate() override {
        const Level* measured = level.Get();
        // Gone before the next reset: keep the last value. A level without staff has no share
        // to measure (0 / 0), and validated content never has one.
        if (!measured || measured->GetStartStaffCount() == 0) return;
        // With 8 staff at the start and 6 left, this gives 1 - 6 / 8 = 0.25. The casts matter:
        // integer division would make 6 / 8 zero and report full progress.
        host.progress = 1.0f - static_cast<float>(measured->GetStaffCount()) /
                                   static_cast<float>(measured->GetStartStaffCount());
    }

private:
    Ref<Level> level;
};

// The states only store the reference to the manager here, so handing out *this before
// construction has finished is harmless.
ProgressManager::ProgressManager()
    : stateReset(std::make_unique<ProgressManagerStateReset>(*this)),
      stateIdle(std::make_unique<ProgressManagerStateIdle>(*this)),
      stateUpdate(std::make_unique<ProgressManagerStateUpdate>(*this)) {}

ProgressManager::~ProgressManager() = default;

void ProgressManager::OnCreate() {
    BaseSingleton<ProgressManager>::OnCreate();
    Events::AfterGenerationReset.Subscribe(this, &ProgressManager::OnReset);
    Events::GameStarted.Subscribe(this, &ProgressManager::OnGameStarted);
}

void ProgressManager::OnDestroy() {
    Events::AfterGenerationReset.Unsubscribe(this, &ProgressManager::OnReset);
    Events::GameStarted.Unsubscribe(this, &ProgressManager::OnGameStarted);
    BaseSingleton<ProgressManager>::OnDestroy();
}

void ProgressManager::OnFrame() {
    if (currentState) currentState->OnUpdate();
}

// Two of three staff destroyed gives 66, not 67.
int ProgressManager::GetProgress100() const { return static_cast<int>(progress * 100.0f); }

// With no check for the current state, a second GameStarted enters update again and looks the
// level up anew.
void ProgressManager::ChangeState(ProgressManagerState& state) {
    if (currentState) currentState->OnExit();
    currentState = &state;
    currentState->OnEnter();
}

void ProgressManager::OnReset() {
    ChangeState(*stateReset);
    ChangeState(*stateIdle);
}

void ProgressManager::OnGameStarted() { ChangeState(*stateUpdate); }

}  // namespace lh
