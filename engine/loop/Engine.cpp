#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/RegisterAudioContent.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RegisterPhysicsContent.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/rope/RegisterRopeContent.h"
#include "engine/tween/RegisterTweenContent.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RegisterUiContent.h"

namespace lh {

Engine* Engine::Current() { return EngineContext::Current().Owner(); }

std::string Engine::DefaultContentDir() {
    if (const char* env = std::getenv("LONGHAND_CONTENT"); env && *env) return env;
    std::string built = std::string(LONGHAND_SOURCE_DIR) + "/content";
    if (std::filesystem::is_directory(built)) return built;
    return "content";
}

struct Engine::PendingScene {
    std::string path;
    Json json;
};

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      resources_(std::make_unique<ResourceStore>()),
      projectSettings_(std::make_unique<Json>(Json::object())) {
    // The context is fresh (made just before the members after it, and current since), so only
    // what differs from its defaults is set here.
    ResourceStore::SetMain(resources_.get());
    Time::SetFixedDeltaTime(config_.fixedDeltaTime);
    Application::SetPlatform(config_.headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxDesktop);
    Application::SetSaveDirectory(config_.saveDir.empty() ? Application::DefaultSaveDirectory()
                                                          : config_.saveDir);
    Screen::SetSize(config_.screenWidth, config_.screenHeight);
    Random::Global().Seed(config_.seed);
    contentDir_ = config_.contentDir.empty() ? DefaultContentDir() : config_.contentDir;
    AddSystem(&inputPump_);
    AddSystem(&presentationPhase_);
    AddSystem(&physicsPhase_);
    AddSystem(&tweenPhases_);
    AddSystem(&saveSystem_);
    context_.Constructed();
}

Engine::~Engine() {
    // From one of its own hooks (or a hook of an engine run inside one), the call would go on in
    // a freed engine: a bug, stopped here rather than left to corrupt memory.
    LH_ASSERT(!context_.IsRunning());
    {
        // A call like any other: the hooks it runs may make or destroy engines, and hand back here.
        EngineContext::Scope scope(context_);
        Shutdown();
        // Components may still talk to the subsystems as they go, so they go first; the store
        // closes after them so that what their OnDisable/OnDestroy save reaches the disk.
        world_.MakeCurrent();
        world_.DestroyAll();
        saveSystem_.Close();
        if (ResourceStore::Main() == resources_.get()) ResourceStore::SetMain(nullptr);
    }
    // Current to the end: the members go after this body, in this context, and the context goes
    // last, making current the one the rule names next.
    context_.MakeCurrent();
}

std::string Engine::ContentPath(const std::string& relative) const {
    if (relative.empty() || relative[0] == '/') return relative;
    return contentDir_ + "/" + relative;
}

int64_t Engine::FrameCount() const {
    // This engine's clock, whichever engine is current.
    EngineContext::Scope scope(const_cast<EngineContext&>(context_));
    return Time::FrameCount();
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

LoadResult Engine::LoadProjectSettings() {
    std::string path = ContentPath("project.json");
    if (!std::filesystem::exists(path)) return {};
    ContentFileResult r = ReadContentFile(path);
    if (!r.IsOk()) return {r.Error()};
    if (!r.Value().is_object()) return {path + ": at /: expected an object"};
    *projectSettings_ = r.Value();
    if (auto layers = r.Value().find("layers"); layers != r.Value().end()) {
        if (!layers->is_object()) return {path + ": at /layers: expected an object of index to name"};
        Layers::Reset();
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            int index = -1;
            try {
                size_t used = 0;
                index = std::stoi(it.key(), &used);
                if (used != it.key().size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= Layers::kCount)
                return {path + ": at /layers/" + it.key() + ": layer index must be 0..31"};
            if (!it->is_string()) return {path + ": at /layers/" + it.key() + ": expected a layer name"};
            Layers::SetName(index, it->get<std::string>());
        }
    }
    // Physics reads layer names, so it comes after them.
    if (std::string fault = physics_.ApplyProjectSettings(r.Value()); !fault.empty())
        return {path + ": " + fault};
    return {};
}

LoadResult Engine::Start(const std::string& sceneFile) {
    EngineContext::Scope scope(context_);
    if (started_) return {"the engine was started twice"};
    started_ = true;
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterRenderContent(registry);
    RegisterUiContent(registry);
    RegisterAudioContent(registry);
    RegisterPhysicsContent(registry);
    RegisterRopeContent(registry);
    RegisterTweenContent(registry);
    for (auto& fn : registrations_) fn(registry);
    if (Application::SaveDirectory().empty())
        return {"no save folder: neither XDG_DATA_HOME nor HOME is set; give one with --save-dir"};
    if (std::string held = saveSystem_.Open(Application::SaveDirectory()); !held.empty()) return {held};
    if (LoadResult r = LoadProjectSettings(); !r.IsOk()) return r;
    // One unit: settings assets list level templates, and level templates use resources.
    if (LoadResult r = resources_->LoadDirectories({ContentPath("resources"), ContentPath("levels")}); !r.IsOk())
        return r;
    for (auto& hook : startupHooks_) {
        LoadResult r;
        try {
            r = hook();
        } catch (const std::exception& e) {
            r = LoadResult::Failure(e.what());
        }
        if (!r.IsOk()) return r;
    }
    if (sceneFile.empty()) return {};
    // The first scene is where settings assets meet their components: a configuration error
    // thrown by one of its hooks stops the start instead of leaving a broken game running.
    HookErrorCapture capture;
    LoadResult r = LoadScene(sceneFile);
    if (r.IsOk() && capture.Caught()) r = LoadResult::Failure(capture.Message());
    return r;
}

std::string Engine::ResolveScenePath(const std::string& sceneFile) const {
    std::string path = ContentPath(sceneFile);
    if (!std::filesystem::exists(path) && std::filesystem::exists(ContentPath("scenes/" + sceneFile)))
        path = ContentPath("scenes/" + sceneFile);
    return path;
}

LoadResult Engine::LoadScene(const std::string& sceneFile) {
    EngineContext::Scope scope(context_);
    std::string path = ResolveScenePath(sceneFile);
    if (!inFrame_ && !loadingScene_ && !InHook()) return LoadSceneNow(path, nullptr);
    ContentFileResult parsed = ReadContentFile(path);
    if (!parsed.IsOk()) return {parsed.Error()};
    if (pendingScene_)
        Log::Warning("LoadScene(\"" + path + "\") replaces the load of " + pendingScene_->path +
                     " requested earlier in this frame");
    pendingScene_ = std::make_unique<PendingScene>(PendingScene{std::move(path), std::move(parsed).Value()});
    return {};
}

LoadResult Engine::LoadSceneNow(const std::string& path, const Json* parsed) {
    loadingScene_ = true;
    LoadResult r = parsed ? SceneLoader::LoadJson(world_, *parsed, path) : SceneLoader::LoadFile(world_, path);
    loadingScene_ = false;
    // A load requested by the hooks of the scenes just replaced or built comes after it.
    RunPendingSceneLoads();
    return r;
}

void Engine::RunPendingSceneLoads() {
    // Each load may request another; a chain that does not settle is cut off and reported
    // rather than hanging the frame (the rest waits for the next frame's end).
    constexpr int kMaxChainedLoads = 16;
    if (loadingScene_ || InHook()) return;
    for (int i = 0; i < kMaxChainedLoads && pendingScene_; ++i) {
        PendingScene next = std::move(*pendingScene_);
        pendingScene_.reset();
        loadingScene_ = true;
        LoadResult r = SceneLoader::LoadJson(world_, next.json, next.path);
        loadingScene_ = false;
        if (!r.IsOk()) Log::Error("Scene load failed: " + r.Error());
    }
    if (pendingScene_)
        Log::Error("Scene loads keep requesting further loads; " + pendingScene_->path +
                   " waits for the next frame");
}

void Engine::Step(float unscaledDelta) {
    EngineContext::Scope scope(context_);
    world_.MakeCurrent();
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        // One bad reading from a clock must not poison the accumulated time (a NaN there
        // would stop physics for good): the frame counts as taking no time.
        if (!warnedBadDelta_)
            Log::Warning("A frame delta of " + std::to_string(unscaledDelta) + " s was taken as 0");
        warnedBadDelta_ = true;
        unscaledDelta = 0.0f;
    }
    inFrame_ = true;
    Time::BeginFrame(unscaledDelta);
    for (EngineSystem* s : systems_) s->BeginFrame();

    // Physics runs on scaled time: a time scale of 0 stops it.
    fixedAccumulator_ += static_cast<double>(unscaledDelta) * Time::TimeScale();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= step && steps < config_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::SetInFixedStep(true);
        world_.RunPhysicsStep();
        for (EngineSystem* s : systems_) s->FixedStep(static_cast<float>(step));
        Time::SetInFixedStep(false);
    }
    if (steps == config_.maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0.0;
    const auto alpha = static_cast<float>(std::clamp(fixedAccumulator_ / step, 0.0, 1.0));
    for (EngineSystem* s : systems_) s->AfterFixedSteps(alpha);

    world_.RunStarts();
    world_.RunFrame();
    world_.ResumeRoutines();
    float dt = Time::DeltaTime(), udt = Time::UnscaledDeltaTime();
    for (EngineSystem* s : systems_) s->Update(dt, udt);
    world_.RunLateFrame();
    for (EngineSystem* s : systems_) s->LateUpdate(dt, udt);
    for (EngineSystem* s : systems_) s->Render();
    world_.EndFrame();
    inFrame_ = false;
    RunPendingSceneLoads();
    inFrame_ = true;
    for (EngineSystem* s : systems_) s->EndFrame();
    inFrame_ = false;
}

void Engine::StepFrames(int n, float frameDelta) {
    for (int i = 0; i < n; ++i) Step(frameDelta);
}

void Engine::NotifyFocus(bool focused) {
    EngineContext::Scope scope(context_);
    Application::SetFocused(focused);
    world_.NotifyFocus(focused);
    for (EngineSystem* s : systems_) s->FocusChanged(focused);
}

void Engine::NotifyPause(bool paused) {
    EngineContext::Scope scope(context_);
    Application::SetPaused(paused);
    world_.NotifyPause(paused);
    for (EngineSystem* s : systems_) s->PauseChanged(paused);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    EngineContext::Scope scope(context_);
    for (EngineSystem* s : systems_) s->Shutdown();
}

}  // namespace lh
