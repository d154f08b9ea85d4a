/*
 * Connects the game's content to an engine. InstallGame gives the engine two registration
 * functions and a startup hook, and RegisterGameContent passes one registry through the
 * registration function of each area. A type missing from its area's function is not made known to
 * the registry by this path.
 */
#include "game/GameContent.h"

#include "engine/loop/Engine.h"
#include "framework/core/AutoLoader.h"
#include "framework/ui/RegisterFrameworkUiContent.h"
#include "framework/utils/RegisterUtilsContent.h"
#include "game/flow/GameContentCheck.h"

namespace lh {

// One registration function per area, each defined beside the types it registers.
// Add a declaration and a call for a new area; keep one line each.
void RegisterHandContent(TypeRegistry& registry);
// These are declared by hand instead of through headers, so a declaration without a matching
// definition in this namespace still compiles and fails only at link time.
void RegisterLayoutTextContent(TypeRegistry& registry);
void RegisterFlowContent(TypeRegistry& registry);
void RegisterEconomyContent(TypeRegistry& registry);
void RegisterAnalyticsContent(TypeRegistry& registry);
void RegisterScreensContent(TypeRegistry& registry);
void RegisterTimeContent(TypeRegistry& registry);
void RegisterUpgradeContent(TypeRegistry& registry);
void RegisterFeedbackContent(TypeRegistry& registry);
void RegisterFingerContent(TypeRegistry& registry);
void RegisterDevtoolsContent(TypeRegistry& registry);
void RegisterUpgradeScreensContent(TypeRegistry& registry);
void RegisterOptionsContent(TypeRegistry& registry);

// Leaves out the framework's UI types, which InstallGame registers separately; calling this
// function alone does not cover them.
void RegisterGameContent(TypeRegistry& registry) {
    RegisterUtilsContent(registry);
    RegisterHandContent(registry);
    RegisterLayoutTextContent(registry);
    RegisterFlowContent(registry);
    RegisterEconomyContent(registry);
    RegisterAnalyticsContent(registry);
    RegisterScreensContent(registry);
    RegisterTimeContent(registry);
    RegisterUpgradeContent(registry);
    RegisterFeedbackContent(registry);
    RegisterFingerContent(registry);
    RegisterDevtoolsContent(registry);
    RegisterUpgradeScreensContent(registry);
    RegisterOptionsContent(registry);
}

void InstallGame(Engine& engine) {
    AutoLoader::Install(engine);
    engine.AddTypeRegistration(RegisterFrameworkUiContent);
    engine.AddTypeRegistration(RegisterGameContent);
    // Passed as a function, not called here: the content check belongs to the engine's startup.
    engine.AddStartupHook(GameContentCheck::CheckMain);
}

}  // namespace lh
