#include "framework/core/IEvent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/loop/EngineContext.h"

namespace lh {

void IEvent::ReportDuplicateSubscription() const {
    std::string message = "Event duplicate subscription detected: ";
    message += name_;
    Log::Error(message);
}

void IEvent::ReportEmptySubscription() const {
    std::string message = "Event ";
    message += name_;
    message += ": an empty handler cannot be subscribed";
    Log::Error(message);
}

void IEvent::ReportDestroyedReceiver() const {
    std::string message = "Event ";
    message += name_;
    message += ": a subscriber's receiver was destroyed without unsubscribing; the handler is skipped";
    Log::Error(message);
}

bool IEvent::IsReceiverGone(ObjectHandle receiver) {
    if (receiver.slot == 0) return false;
    // Receivers of the current and of the default context resolve; one of another engine's
    // context can only be told gone with its context.
    if (receiver.world == EngineContext::Current().WorldId() ||
        receiver.world == EngineContext::Default().WorldId())
        return Object::Resolve(receiver) == nullptr;
    return !EngineContext::IsWorldLive(receiver.world);
}

}  // namespace lh
