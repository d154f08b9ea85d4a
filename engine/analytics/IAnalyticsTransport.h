#pragma once
// Where analytics events go once they leave the outbox: a network sender implements this.
#include <string_view>

namespace lh {

class IAnalyticsTransport {
public:
    virtual ~IAnalyticsTransport() = default;
    /// Takes one event: a single-line JSON object (no trailing newline), valid only during the
    /// call. Return true once the event is the transport's responsibility (sent, or queued by the
    /// transport itself); false when it cannot take events now, and the outbox offers the same
    /// event again at the next flush. Delivery is at least once: an event handed over shortly
    /// before the process is killed may be offered again after a restart, with the same "seq".
    virtual bool Deliver(std::string_view line) = 0;
};

}  // namespace lh
