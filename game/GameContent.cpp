#include "game/GameContent.h"

#include "engine/loop/Engine.h"
#include "framework/core/AutoLoader.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "game/flow/RegisterTimeContent.h"
#include "game/screens/RegisterScreensContent.h"

namespace lh {

// One registration function per area, each defined beside the types it registers.
// Add a declaration and a call for a new area; keep one line each.

void RegisterGameContent(TypeRegistry& registry) {
    RegisterScreensContent(registry);
    RegisterTimeContent(registry);
}

void InstallGame(Engine& engine) {
    AutoLoader::Install(engine);
    engine.AddTypeRegistration(RegisterFrameworkUiTypes);
    engine.AddTypeRegistration(RegisterGameContent);
}

}  // namespace lh
