#pragma once
// PlayerManager: connects the game's outcome events to the hand and, while a level is played,
// copies the input manager's pointer state and stick into the hand every frame. Five states:
// reset, start, game, lose, success. It owns the scene's Hand reference that others look up.
#include <memory>

#include "engine/scene/Ref.h"
#include "framework/core/BaseSingleton.h"
#include "game/hand/Hand.h"

namespace lh {

class PlayerManager : public BaseSingleton<PlayerManager> {
public:
    class PlayerManagerState {
    public:
        explicit PlayerManagerState(PlayerManager& owner) : host(owner) {}
        virtual ~PlayerManagerState() = default;
        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}

    protected:
        PlayerManager& host;
    };
    class PlayerManagerStateReset final : public PlayerManagerState {
    public:
        using PlayerManagerState::PlayerManagerState;
    };
    class PlayerManagerStateStart final : public PlayerManagerState {
    public:
        using PlayerManagerState::PlayerManagerState;
        void OnEnter() override;
        void OnExit() override;
        void OnCharacterHandLengthUpgraded();
    };
    class PlayerManagerStateGame final : public PlayerManagerState {
    public:
        using PlayerManagerState::PlayerManagerState;
        void OnEnter() override;
        void OnUpdate() override;
    };
    class PlayerManagerStateLose final : public PlayerManagerState {
    public:
        using PlayerManagerState::PlayerManagerState;
        void OnEnter() override;
    };
    class PlayerManagerStateSuccess final : public PlayerManagerState {
    public:
        using PlayerManagerState::PlayerManagerState;
        void OnEnter() override;
    };

    /// The scene's hand.
    Ref<Hand> hand;
    PlayerManagerState* currentState = nullptr;
    std::unique_ptr<PlayerManagerStateReset> stateReset;
    std::unique_ptr<PlayerManagerStateStart> stateStart;
    std::unique_ptr<PlayerManagerStateGame> stateGame;
    std::unique_ptr<PlayerManagerStateLose> stateLose;
    std::unique_ptr<PlayerManagerStateSuccess> stateSuccess;

    Hand* GetPlayer() const { return hand.Get(); }
    void ChangeState(PlayerManagerState* state);
    /// The hand's maximum length from the hand length upgrade.
    void UpdateCharacterMaxHandLength();

    void OnReset();
    void OnGameStarted();
    void OnGameLosed();
    void OnGameSucceed();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace lh
