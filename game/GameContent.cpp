#include "game/GameContent.h"

#include "engine/loop/Engine.h"
#include "framework/core/AutoLoader.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/utils/RegisterUtilsContent.h"

namespace lh {

// One registration function per area, each defined beside the types it registers.
// Add a declaration and a call for a new area; keep one line each.
void RegisterHandContent(TypeRegistry& registry);
void RegisterFeedbackContent(TypeRegistry& registry);
void RegisterFingerTypes(TypeRegistry& registry);

void RegisterGameContent(TypeRegistry& registry) {
    RegisterUtilsContent(registry);
    RegisterHandContent(registry);
    RegisterFeedbackContent(registry);
    RegisterFingerTypes(registry);
}

void InstallGame(Engine& engine) {
    AutoLoader::Install(engine);
    engine.AddTypeRegistration(RegisterFrameworkUiTypes);
    engine.AddTypeRegistration(RegisterGameContent);
}

}  // namespace lh
