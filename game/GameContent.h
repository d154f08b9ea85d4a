#pragma once
// The game's entry point into the engine: registers every content type of the framework and
// the game, and the framework's start-up loaders. Call once per engine, before Engine::Start:
//
//     lh::Engine engine(config);
//     lh::InstallGame(engine);
//     engine.Start("scenes/Game.json");
namespace lh {

class Engine;
class TypeRegistry;

/// Every content type the game's scenes, templates and settings assets may name.
void RegisterGameContent(TypeRegistry& registry);

/// AutoLoader::Install plus RegisterGameContent, for one engine.
void InstallGame(Engine& engine);

}  // namespace lh
