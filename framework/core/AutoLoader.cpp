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

// The objects of the last complete run: as long as they live, this world has its loaders.
Ref<ApplicationManager> g_loadedApplication;

template <class... Loaders>
LoadResult RunLoaders() {
    static_assert((std::is_base_of_v<IAutoLoadable, Loaders> && ...), "only loaders are run");
    LoadResult result;
    // Left to right, stopping at the first failure.
    (void)((result = Loaders::Load(), result.IsOk()) && ...);
    return result;
}

}  // namespace

bool AutoLoader::HasLoaded() { return !g_loadedApplication.IsEmpty(); }

LoadResult AutoLoader::LoadAutoLoadableObjects() {
    if (HasLoaded()) return {};
    LoadResult result = RunLoaders<ScriptableManager, PoolsManager, ApplicationManagerLoader, TweenManager,
                                   TovrikLogManagerLoader>();
    if (!result.IsOk()) return result;
    if (Entity* app = World::Current().FindEntity("ApplicationManager"))
        g_loadedApplication = app->GetComponent<ApplicationManager>();
    return {};
}

void AutoLoader::Install(Engine& engine) {
    engine.AddTypeRegistration(RegisterFrameworkCoreContent);
    engine.AddStartupHook([] { return LoadAutoLoadableObjects(); });
}

}  // namespace lh
