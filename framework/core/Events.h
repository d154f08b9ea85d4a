#pragma once
// The catalogue: every named event of the game, one static field each, e.g.
// Events::GameStarted (an Event<> named "GameStarted") or
// Events::RequestInGameCoinPickUpAnimation (an Event<Vector3, int>: position, coinsCount).
// The events are constant-initialised, so they exist before any code runs and live until
// the process ends; the list itself is in EventList.h. When the last live engine is destroyed
// (EngineEndReset), never while one runs, every subscription bound to a receiver is dropped: the
// engine's components went with it, and the next engine in the process starts with none of them.
// Plain functions (static methods) stay subscribed: they are the process's, not an engine's.
#include <span>

#include "engine/core/EngineEndReset.h"
#include "framework/core/Event.h"
#include "framework/core/EventList.h"

namespace lh {

class Events {
public:
    Events() = delete;

#define LH_DECLARE_EVENT(name, ...) static inline LH_EVENT_CONSTINIT Event<__VA_ARGS__> name{#name};
    LH_EVENT_LIST(LH_DECLARE_EVENT)
#undef LH_DECLARE_EVENT

    /// Every catalogue event, in declaration order.
    static std::span<IEvent* const> All();

private:
    static void ClearAllSubscribers();
    static inline const EngineEndReset engineEndReset_{&Events::ClearAllSubscribers};
};

}  // namespace lh
