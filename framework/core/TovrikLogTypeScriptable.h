#pragma once
// The log manager's settings asset: which categories are enabled. A plain settings asset in
// the resource store (not one of the auto-registered settings of ScriptableManager); the log
// manager takes the first one the store holds.
//
//     {"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["Events", "Analytics"]}}
#include <algorithm>
#include <vector>

#include "engine/content/Asset.h"
#include "framework/core/TovrikLogType.h"

namespace lh {

class TovrikLogTypeScriptable : public Asset {
public:
    /// The enabled categories, as set in content (duplicates are harmless).
    std::vector<TovrikLogType> logTypes;

    bool IsEnabled(TovrikLogType type) const {
        return std::find(logTypes.begin(), logTypes.end(), type) != logTypes.end();
    }
};

}  // namespace lh
