#pragma once
// The hook through which every raise hands its log line ("GameStarted invoked.") to the
// categorised log manager, whose Events category the line belongs to. The manager installs a
// sink when it wants the lines and removes it when it does not.
//
// With no sink installed (a log manager that discards Events lines, no log manager yet
// because start-up has not run, or a test that needs none) a raise still calls its handlers;
// it just builds no line, so it allocates nothing.
#include <string_view>

namespace lh {

class IEventLogSink {
public:
    virtual ~IEventLogSink() = default;
    /// One line per raise, before the handlers run. `line` is valid only during the call.
    virtual void WriteEventLine(std::string_view line) = 0;
};

namespace detail {
extern IEventLogSink* eventLogSink;
}

namespace EventLog {
/// Installs the sink raises write to; nullptr removes it. Returns the previous sink. The sink
/// must stay alive until it is replaced or removed. Main thread only.
IEventLogSink* SetSink(IEventLogSink* sink);
/// The installed sink, or nullptr.
inline IEventLogSink* Sink() { return detail::eventLogSink; }
}  // namespace EventLog

}  // namespace lh
