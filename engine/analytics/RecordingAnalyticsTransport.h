#pragma once
// A transport that keeps what it is given, for tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/IAnalyticsTransport.h"

namespace lh {

class RecordingAnalyticsTransport final : public IAnalyticsTransport {
public:
    bool Deliver(std::string_view line) override;

    /// Every line accepted, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// While refusing, Deliver records nothing and returns false, as a sender that is offline.
    void SetRefusing(bool refusing) { refusing_ = refusing; }
    /// How many times Deliver was called, refused calls included.
    int Calls() const { return calls_; }
    void Clear() {
        lines_.clear();
        calls_ = 0;
    }

private:
    std::vector<std::string> lines_;
    bool refusing_ = false;
    int calls_ = 0;
};

}  // namespace lh
