#pragma once
// The categories of the framework's log (TovrikLogManager). The values are stored in content
// (by name) and must not change.
#include <cstdint>
#include <string>
#include <string_view>

namespace lh {

enum class TovrikLogType : int32_t {
    Singleton = 0,
    Analytics = 1,
    Monetization = 2,
    Events = 3,
    IAP = 4,
};

/// The enumerator's name ("Events"); a value outside the enumeration reads as its number.
std::string TovrikLogTypeName(TovrikLogType type);

}  // namespace lh
