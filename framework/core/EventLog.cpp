/*
 * Keeps the one process-wide sink pointer; swapping it returns the previous one, so callers can
 * restore it.
 */
#include "framework/core/EventLog.h"

namespace lh {

namespace detail {
IEventLogSink* eventLogSink = nullptr;
}

IEventLogSink* EventLog::SetSink(IEventLogSink* sink) {
    IEventLogSink* previous = detail::eventLogSink;
    detail::eventLogSink = sink;
    return previous;
}

}  // namespace lh
