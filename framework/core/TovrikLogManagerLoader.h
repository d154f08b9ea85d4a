#pragma once
// TovrikLogManagerLoader: the start-up loader that makes the persistent object
// "TovrikLogManager" with the framework's log manager.
#include "engine/core/Result.h"
#include "framework/core/IAutoLoadable.h"

namespace lh {

class TovrikLogManagerLoader : public IAutoLoadable {
public:
    /// Fails, making nothing, when the main resource store holds no TovrikLogTypeScriptable
    /// asset (the log manager's settings).
    [[nodiscard]] static LoadResult Load();
};

}  // namespace lh
