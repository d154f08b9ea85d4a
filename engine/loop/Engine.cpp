#include "engine/loop/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/rope/RopeTypes.h"
#include "engine/scene/Layers.h"
#include "engine/ui/UiTypes.h"

namespace lh {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

std::string Engine::DefaultContentDir() {
    if (const char* env = std::getenv("LONGHAND_CONTENT"); env && *env) return env;
    std::string built = std::string(LONGHAND_SOURCE_DIR) + "/content";
    if (std::filesystem::is_directory(built)) return built;
    return "content";
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    g_engine = this;
    world_.MakeCurrent();
    ResourceStore::SetMain(&resources_);
    Time::Reset();
    Time::SetFixedDeltaTime(config_.fixedDeltaTime);
    Application::Reset();
    Application::SetPlatform(config_.headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxDesktop);
    Application::SetSaveDirectory(config_.saveDir.empty() ? Application::DefaultSaveDirectory()
                                                          : config_.saveDir);
    Screen::SetSize(config_.screenWidth, config_.screenHeight);
    Random::Global().Seed(config_.seed);
    contentDir_ = config_.contentDir.empty() ? DefaultContentDir() : config_.contentDir;
    Input::Reset();
    physics_.MakeCurrent();
    tweens_.MakeCurrent();
    AddSystem(&inputPump_);
    AddSystem(&presentationPhase_);
    AddSystem(&physicsPhase_);
    AddSystem(&tweenPhases_);
    AddSystem(&saveSystem_);
}

Engine::~Engine() {
    Shutdown();
    // Components may still talk to the subsystems as they go, so they go first.
    world_.MakeCurrent();
    world_.DestroyAll();
    if (ResourceStore::Main() == &resources_) ResourceStore::SetMain(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

std::string Engine::ContentPath(const std::string& relative) const {
    if (relative.empty() || relative[0] == '/') return relative;
    return contentDir_ + "/" + relative;
}

int64_t Engine::FrameCount() const { return Time::FrameCount(); }

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

LoadResult Engine::LoadProjectSettings() {
    std::string path = ContentPath("project.json");
    if (!std::filesystem::exists(path)) return {};
    ContentFileResult r = ReadContentFile(path);
    if (!r.ok()) return {r.error};
    if (!r.json.is_object()) return {path + ": at /: expected an object"};
    projectSettings_ = r.json;
    if (auto layers = r.json.find("layers"); layers != r.json.end()) {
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
    if (std::string fault = physics_.ApplyProjectSettings(r.json); !fault.empty())
        return {path + ": " + fault};
    return {};
}

LoadResult Engine::Start(const std::string& sceneFile) {
    if (started_) return {"the engine was started twice"};
    started_ = true;
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRopeTypes(registry);
    for (auto& fn : registrations_) fn(registry);
    saveSystem_.Open(Application::SaveDirectory());
    if (LoadResult r = LoadProjectSettings(); !r.ok()) return r;
    // One unit: settings assets list level templates, and level templates use resources.
    if (LoadResult r = resources_.LoadDirectories({ContentPath("resources"), ContentPath("levels")}); !r.ok())
        return r;
    for (auto& hook : startupHooks_)
        if (LoadResult r = hook(); !r.ok()) return r;
    if (!sceneFile.empty()) return LoadScene(sceneFile);
    return {};
}

LoadResult Engine::LoadScene(const std::string& sceneFile) {
    std::string path = ContentPath(sceneFile);
    if (!std::filesystem::exists(path) && std::filesystem::exists(ContentPath("scenes/" + sceneFile)))
        path = ContentPath("scenes/" + sceneFile);
    return SceneLoader::LoadFile(world_, path);
}

void Engine::Step(float unscaledDelta) {
    world_.MakeCurrent();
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
    for (EngineSystem* s : systems_) s->EndFrame();
}

void Engine::StepFrames(int n, float frameDelta) {
    for (int i = 0; i < n; ++i) Step(frameDelta);
}

void Engine::NotifyFocus(bool focused) {
    Application::SetFocused(focused);
    world_.NotifyFocus(focused);
    for (EngineSystem* s : systems_) s->FocusChanged(focused);
}

void Engine::NotifyPause(bool paused) {
    Application::SetPaused(paused);
    world_.NotifyPause(paused);
    for (EngineSystem* s : systems_) s->PauseChanged(paused);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (EngineSystem* s : systems_) s->Shutdown();
}

}  // namespace lh
