#include "framework/core/AutoLoader.h"

#include <type_traits>

#include "engine/loop/Engine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/ApplicationManagerLoader.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/RegisterFrameworkCoreContent.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TovrikLogManagerLoader.h"
#include "framework/core/TweenManager.h"

namespace lh {

namespace {

// The world of the last complete run. World ids never repeat in a process, so a new engine
// context reads as not loaded without anything clearing this.
uint32_t g_loadedWorld = 0;

template <class... Loaders>
LoadResult RunLoaders() {
    static_assert((std::is_base_of_v<IAutoLoadable, Loaders> && ...), "only loaders are run");
    LoadResult result;
    // Left to right, stopping at the first failure.
    (void)((result = Loaders::Load(), result.IsOk()) && ...);
    return result;
}

}  // namespace

bool AutoLoader::HasLoaded() {
    return g_loadedWorld != 0 && g_loadedWorld == EngineContext::Current().WorldId();
}

LoadResult AutoLoader::LoadAutoLoadableObjects() {
    if (HasLoaded()) return {};
    LoadResult result = RunLoaders<ScriptableManager, PoolsManager, ApplicationManagerLoader, TweenManager,
                                   TovrikLogManagerLoader>();
    if (!result.IsOk()) return result;
    g_loadedWorld = EngineContext::Current().WorldId();
    return {};
}

void AutoLoader::Install(Engine& engine) {
    engine.AddTypeRegistration(RegisterFrameworkCoreContent);
    engine.AddStartupHook([] { return LoadAutoLoadableObjects(); });
}

}  // namespace lh
