#pragma once
// IAutoLoadableScriptable: the base of the settings assets that ScriptableManager registers
// at start-up, one asset per concrete type (GameSettings, UpgradeSettings, ...). It adds no
// fields; a subclass is registered with the content types as an asset.
#include "engine/content/Asset.h"

namespace lh {

class IAutoLoadableScriptable : public Asset {
protected:
    IAutoLoadableScriptable() = default;
};

}  // namespace lh
