/*
 * Counts every call and copies accepted lines, whose views expire after it.
 */
#include "engine/analytics/RecordingAnalyticsTransport.h"

namespace lh {

bool RecordingAnalyticsTransport::Deliver(std::string_view line) {
    ++calls_;
    if (refusing_) return false;
    lines_.emplace_back(line);
    return true;
}

}  // namespace lh
