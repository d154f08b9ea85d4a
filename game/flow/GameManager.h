#pragma once
// GameManager: the referee of one level attempt. It turns requests and outcomes announced by
// others into GameStarted, GameSucceed and GameLosed (each at most once per attempt) and runs
// the reset chain through which every subsystem returns to its start and the next (or the
// same) level is built:
//
//   RequestForceReset -> BeforeDataReinitializationReset -> [RequestLevelIncrease if "lvl.incr"]
//     -> flags cleared -> pooled elements returned -> BeforeGenerationReset -> Generation
//     -> AfterGenerationPreReset -> AfterGenerationReset -> AfterGenerationPostReset
//
// The four flags are process-wide (static), all false at process start. Once the attempt is
// won or lost, neither outcome flag changes until the next forced reset. One instance lives
// in the scene; it subscribes when created and stays subscribed for the scene's life.
#include "framework/core/Base.h"

namespace lh {

class GameManager : public Base {
public:
    static bool IsGameStarted() { return isGameStarted; }
    static bool IsGameSucceed() { return isGameSucceed; }
    static bool IsGameLosed() { return isGameLosed; }
    static bool IsResetAvailable() { return isResetAvailable; }

    /// Back to the process-start state (all flags false); for tests that run several engines.
    static void ResetFlagsForTests();

    void OnResetAvailable();
    /// Starts the splash, only after a reset was offered; consumes the offer.
    void OnRequestReset();
    /// The reset chain, in its fixed order.
    void OnRequestForceReset();
    void TryStartGame();
    /// Ignored once the attempt is won or lost. Stores "lvl.incr" before raising GameSucceed,
    /// so that the increase is due even if the process ends before the next reset.
    void TrySuccessGame();
    void TryLoseGame();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void TryRequestLevelIncrease();

    static inline bool isResetAvailable = false;
    static inline bool isGameStarted = false;
    static inline bool isGameSucceed = false;
    static inline bool isGameLosed = false;
    static inline const EngineEndReset engineEndReset_{isResetAvailable, isGameStarted, isGameSucceed,
                                                       isGameLosed};
};

}  // namespace lh
