#pragma once
// EngineEndReset: how process-wide fields that code keeps in statics (the game's flags, each
// singleton's instance, the framework's registries and its event catalogue) are put back when an
// engine is destroyed. They outlive any engine by design; each registers its reset here once, at
// namespace scope of its own .cpp, and destroying the last live engine runs every registration, so
// that the next engine of the process starts as the first one did. Nothing else runs them: within
// one engine's life the fields keep what they hold.
//
//     // GameManager.cpp: each field back to its value-initialised value (false, 0, empty)
//     const EngineEndReset kGameManagerReset{GameManager::isGameStarted, GameManager::isGameLosed};
//     // or a reset of one's own, for fields that start elsewhere
//     const EngineEndReset kScreenReset{[] { Tuning::speed = 2.5f; }};
//
// Registration happens before main; the list it fills is the same for every engine.
#include <functional>
#include <type_traits>

namespace lh {

class EngineEndReset {
public:
    using Callback = void (*)();

    explicit EngineEndReset(Callback reset);
    template <class... T>
        requires(sizeof...(T) > 0 && (!std::is_function_v<T> && ...))
    explicit EngineEndReset(T&... fields) {
        Register([&fields...] { ((fields = T{}), ...); });
    }
    EngineEndReset(const EngineEndReset&) = delete;
    EngineEndReset& operator=(const EngineEndReset&) = delete;

    /// Runs every registered reset in registration order; a reset that throws is logged and the
    /// others still run. The engine context calls this when the last live engine goes.
    static void RunAll();
    static int Count();

private:
    static void Register(std::function<void()> reset);
};

}  // namespace lh
