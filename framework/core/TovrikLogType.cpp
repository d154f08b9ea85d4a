/*
 * Turns a log category into the text shown in messages.
 */
#include "framework/core/TovrikLogType.h"

namespace lh {

std::string TovrikLogTypeName(TovrikLogType type) {
    switch (type) {
        case TovrikLogType::Singleton:
            return "Singleton";
        case TovrikLogType::Analytics:
            return "Analytics";
        case TovrikLogType::Monetization:
            return "Monetization";
        case TovrikLogType::Events:
            return "Events";
        case TovrikLogType::IAP:
            return "IAP";
    }
    // Reached only by values without an enumerator, such as one cast from 7, which reads "7".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace lh
