#pragma once
// UpgradeSettings: the settings asset of the three upgrades, one table pair each.
//
// Table semantics, for a value array of n entries: the upgrade level runs from 1 to n, level L
// gives value entry L - 1, and the step from level L to L + 1 costs price entry L. Price entry 0
// is never read, so a price array needs at least n entries (the last one, for the step past the
// top level, is never read either but keeps the tables the same length).
#include <string>
#include <vector>

#include "framework/core/IAutoLoadableScriptable.h"

namespace lh {

struct LengthSettings {
    std::vector<int> price;
    /// Maximum hand length per level, world units.
    std::vector<float> length;
};

struct TimeSettings {
    std::vector<int> price;
    /// Seconds of play per level.
    std::vector<float> time;
};

struct CrusherSettings {
    std::vector<int> price;
    /// Per level, the index into the crusher entities' width and model arrays.
    std::vector<int> upgradeIndex;
};

class UpgradeSettings : public IAutoLoadableScriptable {
public:
    LengthSettings lengthSettings;
    TimeSettings timeSettings;
    CrusherSettings crusherSettings;
};

}  // namespace lh
