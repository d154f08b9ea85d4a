#pragma once
// AutoLoader: the start-up routine that brings up the framework's process-wide services
// before the first scene is loaded. It runs the loaders (IAutoLoadable) of its fixed list,
// in this order:
//   1. ScriptableManager          the settings-asset registry
//   2. PoolsManager               the object pools (holders only, no element yet)
//   3. ApplicationManagerLoader   the persistent "ApplicationManager" object
//   4. TweenManager               the tweening library's configuration
//   5. TovrikLogManagerLoader     the persistent "TovrikLogManager" object
//
//     AutoLoader::Install(engine);   // before engine.Start()
//
// A loader that fails stops the routine: the ones after it do not run.
#include "engine/core/Result.h"

namespace lh {

class Engine;

class AutoLoader {
public:
    AutoLoader() = delete;

    /// Runs every loader once, in the order above, in the current world and on the main
    /// resource store. Running it again in the same engine does nothing, whatever became of the
    /// objects of the first run; the next engine (a new engine context) runs them again. The
    /// error names the loader and the content at fault.
    [[nodiscard]] static LoadResult LoadAutoLoadableObjects();

    /// Registers the framework's content types with `engine` and adds the start-up hook that
    /// runs LoadAutoLoadableObjects before the first scene. A failing load throws
    /// ConfigurationError out of Engine::Start, since a start-up hook cannot return an error.
    static void Install(Engine& engine);

    /// Whether the loaders have run (and succeeded) in the current engine context.
    static bool HasLoaded();
};

}  // namespace lh
