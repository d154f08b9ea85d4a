#pragma once
// The engine: owner of the world, the resource store and the subsystems, and of the
// frame. Each Step runs one frame in this order:
//   1. BeginFrame of every system (input, UI pointer events)
//   2. fixed steps by accumulated scaled time: OnPhysicsStep, then the systems' FixedStep
//      (rope, rigid bodies, triggers, fixed tweens)
//   3. OnStart of components that have not started, then OnFrame
//   4. routines resume
//   5. the systems' Update (normal tweens, particles, audio)
//   6. OnLateFrame, then the systems' LateUpdate
//   7. the systems' Render
//   8. deferred destruction, then a scene load requested during the frame, then the systems'
//      EndFrame (the store flushes)
// A hook that throws is logged and the frame goes on (see engine/scene/HookGuard.h).
// The engine owns its context (EngineContext.h): the state the static facades read, fresh for
// each engine, current while the engine's calls run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/loop/EngineContext.h"
#include "engine/loop/EngineSystem.h"
#include "engine/loop/InputPump.h"
#include "engine/loop/SaveSystem.h"
#include "engine/loop/SimulationSystems.h"
#include "engine/loop/TweenPhases.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiEventSystem.h"

namespace lh {

// Declared, not included: the JSON library and the content loaders stay inside engine/content,
// so the many files that only reach the engine do not compile them. Callers that read a
// result include engine/core/Result.h; those that use the store include ResourceStore.h.
template <class T>
class Result;
using LoadResult = Result<void>;
using Json = nlohmann::json;
class ResourceStore;
class TypeRegistry;

struct EngineConfig {
    /// Folder with project.json, resources/, levels/ and scenes/; empty: the built-in content.
    std::string contentDir;
    /// Where the key-value store and the analytics outbox live; empty: the per-user default.
    std::string saveDir;
    uint64_t seed = 1;
    float fixedDeltaTime = 1.0f / 60.0f;
    /// At most this many fixed steps per frame, so that a long frame cannot snowball.
    int maxFixedStepsPerFrame = 8;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current context's engine (see EngineContext.h for what current means), or nullptr.
    static Engine* Current();
    EngineContext& Context() { return context_; }

    /// Registers content types, reads project settings and resources, runs the start-up
    /// hooks once, then loads `sceneFile` (relative to the content folder; empty: no scene).
    /// Fails with the message of an error from the loaders, of an exception thrown by a
    /// start-up hook, or of the first exception thrown by a hook of the first scene's objects
    /// (configuration errors surface there); also when the save folder is held by another
    /// process.
    LoadResult Start(const std::string& sceneFile = {});
    /// Runs one frame that lasted `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    /// Runs `n` frames of the fixed frame delta (tests and headless runs).
    void StepFrames(int n, float frameDelta = 1.0f / 60.0f);
    /// Replaces the active scene with one from a file (relative to the content folder, or to
    /// its scenes/ folder, or absolute).
    ///
    /// Called between frames, the load happens before this returns. Called during a frame (from
    /// any hook, handler or system), from a hook outside a frame, or while another load runs
    /// (from the hooks of the scene being replaced or built), it only reads and parses the file now (those errors come back
    /// at once) and takes effect at the end of the frame, after deferred destruction: the caller
    /// finishes its hook with the old scene intact, and the old scene's OnDisable/OnDestroy run
    /// there (a request from a hook between frames waits for the next frame's end, or for the
    /// end of the load that ran the hook). A later request replaces an earlier one that has not
    /// taken effect (the last one wins); errors of a deferred build are logged.
    LoadResult LoadScene(const std::string& sceneFile);
    /// Whether a scene load waits for the end of the frame.
    bool IsSceneLoadPending() const { return pendingScene_ != nullptr; }
    /// The file LoadScene would read for `sceneFile`.
    std::string ResolveScenePath(const std::string& sceneFile) const;

    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    /// Flushes durable state and tells the systems; also run by the destructor.
    void Shutdown();

    /// Runs once inside Start, after resources and before the first scene; an error stops
    /// Start and comes back from it.
    void AddStartupHook(std::function<LoadResult()> hook) { startupHooks_.push_back(std::move(hook)); }
    /// Registers content types (the game adds its own before Start).
    void AddTypeRegistration(std::function<void(TypeRegistry&)> fn) {
        registrations_.push_back(std::move(fn));
    }
    /// A system takes part in every frame from now on; the engine does not own it.
    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    void RemoveSystem(EngineSystem* system);

    World& GetWorld() { return world_; }
    /// Raw input for each frame: platform events and input scripts go through it.
    InputPump& GetInputPump() { return inputPump_; }
    const SaveSystem& GetSaveSystem() const { return saveSystem_; }
    TweenEngine& Tweens() { return tweens_; }
    PhysicsWorld& Physics() { return physics_; }
    UiEventSystem& UiEvents() { return uiEvents_; }
    ResourceStore& Resources() { return *resources_; }
    const EngineConfig& Config() const { return config_; }
    /// The content folder in use (absolute or relative to the working directory).
    const std::string& ContentDir() const { return contentDir_; }
    std::string ContentPath(const std::string& relative) const;
    /// project.json as read by Start (layers, physics settings); an empty object if absent.
    const Json& ProjectSettings() const { return *projectSettings_; }
    int64_t FrameCount() const;
    /// The built-in content folder of this checkout.
    static std::string DefaultContentDir();

private:
    LoadResult LoadProjectSettings();
    LoadResult LoadSceneNow(const std::string& path, const Json* parsed);
    void RunPendingSceneLoads();

    struct PendingScene;

    EngineContext context_{*this};  // first: everything after it lives in it
    EngineConfig config_;
    std::string contentDir_;
    World world_;
    std::unique_ptr<ResourceStore> resources_;
    InputPump inputPump_{*this};
    SaveSystem saveSystem_;
    PhysicsWorld physics_;
    PhysicsPhase physicsPhase_{physics_};
    UiEventSystem uiEvents_;
    PresentationPhase presentationPhase_{uiEvents_};
    TweenEngine tweens_;
    TweenPhases tweenPhases_{tweens_};
    std::unique_ptr<Json> projectSettings_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::function<LoadResult()>> startupHooks_;
    std::vector<std::function<void(TypeRegistry&)>> registrations_;
    double fixedAccumulator_ = 0.0;
    bool started_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;
    bool loadingScene_ = false;
    bool warnedBadDelta_ = false;
    std::unique_ptr<PendingScene> pendingScene_;
};

}  // namespace lh
