/*
 * Ties the flow components and settings to the names by which content refers to them, and lists
 * the fields content may fill in. The strings are separate from the C++ identifiers: renaming a
 * member leaves content valid, while changing a string breaks content that uses it.
 */
#include "game/flow/RegisterFlowContent.h"

#include "engine/content/TypeRegistry.h"
#include "game/flow/Finish.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/SplashStandIn.h"

namespace lh {

void RegisterFlowContent(TypeRegistry& registry) {
    // This record is the type of the levelSettings field in the asset registered next.
    registry.Record<GameSettings::LevelSettings>("GameSettings.LevelSettings")
        .Field("loopLevelsFromLevel", &GameSettings::LevelSettings::loopLevelsFromLevel)
        .Field("levels", &GameSettings::LevelSettings::levels);
    registry.Asset<GameSettings>("GameSettings")
        .Field("warnAboutTimeElapseTime", &GameSettings::warnAboutTimeElapseTime)
        .Field("levelSettings", &GameSettings::levelSettings);
    registry.Component<GameManager>("GameManager");
    registry.Component<LevelsManager>("LevelsManager");
    registry.Component<GenerationManager>("GenerationManager");
    registry.Component<Level>("Level");
    registry.Component<Finish>("Finish");
    registry.Component<ProgressManager>("ProgressManager");
    registry.Component<SplashStandIn>("SplashStandIn");
    // The hand is the only component field registered here.
    registry.Component<PlayerManager>("PlayerManager").Field("hand", &PlayerManager::hand);
}

}  // namespace lh
