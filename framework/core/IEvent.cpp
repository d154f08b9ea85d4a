#include "framework/core/IEvent.h"

#include <string>

#include "engine/core/Log.h"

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

}  // namespace lh
