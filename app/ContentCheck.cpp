#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/content/ContentFile.h"
#include "engine/content/LoadContext.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameContent.h"
#include "game/economy/StaffDestroyTrigger.h"
#include "game/economy/StaffParticleTrigger.h"
#include "game/economy/StaffRewardTrigger.h"
#include "game/economy/UpgradeSettings.h"
#include "game/flow/GameContentCheck.h"
#include "game/flow/GameSettings.h"

namespace lh::app {

namespace {

namespace fs = std::filesystem;

class Problems {
public:
    explicit Problems(std::vector<std::string>& out) : out_(out) {}
    // The same fault is often seen twice (by the start-up and by a later pass): said once.
    void Add(const std::string& problem) {
        if (seen_.insert(problem).second) out_.push_back(problem);
    }

private:
    std::vector<std::string>& out_;
    std::set<std::string> seen_;
};

// Errors logged while content is built or comes alive (a failed template copy, a hook that
// refused its settings) are problems of the content.
class ErrorSink final : public ILogSink {
public:
    explicit ErrorSink(Problems& problems) : problems_(problems), previous_(Log::SetSink(this)) {}
    ~ErrorSink() override { Log::SetSink(previous_); }
    ErrorSink(const ErrorSink&) = delete;
    ErrorSink& operator=(const ErrorSink&) = delete;
    void Write(const LogRecord& record) override {
        if (record.level == LogLevel::Error || record.level == LogLevel::Exception)
            problems_.Add(std::string(record.message));
    }

private:
    Problems& problems_;
    ILogSink* previous_;
};

std::vector<std::string> JsonFilesIn(const std::string& directory) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The resource files load as one unit and the loader stops at the first fault. To see them all,
// the file the fault names is set aside and the rest loaded again, until they load. A file that
// fails only because it refers to one set aside is set aside too, unreported: its own text may be
// sound, and the fault was already named.
void LoadResourcesReportingEach(ResourceStore& store, std::vector<std::string> files, Problems& problems) {
    std::vector<std::string> asideNames;
    while (!files.empty()) {
        LoadResult r = store.LoadFiles(files);
        if (r.ok()) return;
        auto named = std::find_if(files.begin(), files.end(),
                                  [&](const std::string& f) { return r.error.rfind(f, 0) == 0; });
        const bool consequence = std::any_of(asideNames.begin(), asideNames.end(), [&](const std::string& n) {
            return r.error.find("no resource named \"" + n + "\"") != std::string::npos;
        });
        if (!consequence) problems.Add(r.error);
        if (named == files.end()) return;  // a fault of the whole set: nothing narrower to retry
        asideNames.push_back(fs::path(*named).stem().string());
        files.erase(named);
    }
}

void CheckRange(const std::string& file, const std::string& path, int value, int least, int most,
                const std::string& what, Problems& problems) {
    if (value < least || value > most)
        problems.Add(file + ": at " + path + ": " + what + " is " + std::to_string(value) + ", outside " + std::to_string(least) + " to " +
                     std::to_string(most));
}

// The loop start as written, from the file itself: the start-up brings it into range, which would
// hide the fault, and the file is checked even when it could not be loaded.
void CheckLoopStart(const std::string& file, const Json& doc, Problems& problems) {
    if (!doc.is_object() || doc.value("asset", std::string()) != "GameSettings") return;
    const Json* settings = &doc;
    for (const char* key : {"fields", "levelSettings"}) {
        if (!settings->is_object() || !settings->contains(key)) return;
        settings = &(*settings)[key];
    }
    if (!settings->is_object()) return;
    auto loop = settings->find("loopLevelsFromLevel");
    auto levels = settings->find("levels");
    if (loop == settings->end() || !loop->is_number_integer() || levels == settings->end() || !levels->is_array())
        return;  // the default, or a wrong type the loader refuses
    CheckRange(file, "/fields/levelSettings/loopLevelsFromLevel", loop->get<int>(), 1,
               std::max(static_cast<int>(levels->size()), 1), "loopLevelsFromLevel (the first looped level)",
               problems);
}

template <class Values>
void CheckPriceTable(const std::string& file, const std::string& table, const std::vector<int>& price,
                     const Values& values, const char* valuesName, Problems& problems) {
    if (values.empty())
        problems.Add(file + ": at /fields/" + table + "/" + valuesName + ": an upgrade needs at least one level");
    if (price.size() < values.size())
        problems.Add(file + ": at /fields/" + table + "/price: " + std::to_string(price.size()) +
                     " prices for " + std::to_string(values.size()) + " levels; the step past level " +
                     std::to_string(price.size()) + " would have no price");
    for (size_t i = 1; i < price.size() && i < values.size(); ++i)
        if (price[i] < 0)
            problems.Add(file + ": at /fields/" + table + "/price/" + std::to_string(i) + ": negative price " +
                         std::to_string(price[i]));
}

void CheckUpgrades(const UpgradeSettings& u, Problems& problems) {
    const std::string& file = u.SourceFile();
    CheckPriceTable(file, "lengthSettings", u.lengthSettings.price, u.lengthSettings.length, "length", problems);
    CheckPriceTable(file, "timeSettings", u.timeSettings.price, u.timeSettings.time, "time", problems);
    CheckPriceTable(file, "crusherSettings", u.crusherSettings.price, u.crusherSettings.upgradeIndex,
                    "upgradeIndex", problems);
}

// Every copy of a template is built without bringing it alive: unknown components and fields and
// references that do not resolve are found without running any game code.
void BuildEachTemplate(const ResourceStore& store, World& world, Problems& problems) {
    for (const auto& asset : store.Assets()) {
        const auto* t = dynamic_cast<const Template*>(asset.get());
        if (!t) continue;
        LoadContext ctx(t->SourceFile(), &store);
        World::BuildBatch batch(world);
        (void)t->Build(nullptr, ctx);
        batch.Abandon();
        if (ctx.Failed()) problems.Add(ctx.Error());
    }
}

// Whether a registered component type is T or derives from it (constructors run no hooks).
template <class T>
bool IsA(const Json& component) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return false;
    const TypeInfo* info = TypeRegistry::Global().Find(component["type"].get<std::string>());
    if (!info || !info->makeComponent) return false;
    auto probe = info->makeComponent();
    return dynamic_cast<const T*>(probe.get()) != nullptr;
}

// The level's trigger volumes, read from the template as written, so that the fault is named by
// its JSON path (and found even when nothing could be brought alive).
void CheckTriggers(const ResourceStore& store, const Json& object, const std::string& file, const std::string& path,
                   int depth, Problems& problems) {
    if (!object.is_object() || depth > 64) return;
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        if (const Template* inner = store.FindTemplate(t->get<std::string>()))
            CheckTriggers(store, inner->Description(), inner->SourceFile(), "/object", depth + 1, problems);
        return;
    }
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        bool trigger = false, collider = false, triggerCollider = false;
        for (const Json& c : *components) {
            trigger = trigger || IsA<StaffRewardTrigger>(c) || IsA<StaffDestroyTrigger>(c) || IsA<StaffParticleTrigger>(c);
            if (IsA<Collider>(c)) {
                collider = true;
                auto flag = c.find("isTrigger");
                triggerCollider = triggerCollider || (flag != c.end() && flag->is_boolean() && flag->get<bool>());
            }
        }
        const std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "Object";
        if (trigger && !collider)
            problems.Add(file + ": at " + path + "/components: trigger \"" + name +
                         "\" has no collider, so nothing ever enters it");
        else if (trigger && !triggerCollider)
            problems.Add(file + ": at " + path + "/components: trigger \"" + name +
                         "\" has a collider that is not a trigger (\"isTrigger\": true is missing), so staff land on it");
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (size_t i = 0; i < children->size(); ++i)
            CheckTriggers(store, (*children)[i], file, path + "/children/" + std::to_string(i), depth + 1, problems);
}

// Each listed level once, alive in the game scene as the generation would make it.
void InstantiateLevels(const GameSettings& settings, World& world, ContentCheckReport& report,
                       Problems& problems) {
    for (size_t i = 0; i < settings.levelSettings.levels.size(); ++i) {
        const Template* level = settings.levelSettings.levels[i].Get();
        if (!level) continue;  // reported by the game's check
        HookErrorCapture capture;
        Entity* copy = level->Instantiate(Vector3(1000.0f * static_cast<float>(i + 1), 0, 0), Quaternion::Identity());
        if (capture.Caught()) problems.Add(level->SourceFile() + ": level " + std::to_string(i + 1) + ": " + capture.Message());
        if (!copy) continue;  // the failed copy was logged
        ++report.levels;
        World::DestroyImmediate(copy);
        (void)world;
    }
}

}  // namespace

ContentCheckReport CheckContent(const std::string& contentDir, const std::string& scratchSaveDir) {
    ContentCheckReport report;
    Problems problems(report.problems);
    ErrorSink sink(problems);

    EngineConfig config;
    config.headless = true;
    config.contentDir = contentDir;
    config.saveDir = scratchSaveDir;
    Engine engine(config);
    InstallGame(engine);

    std::vector<std::string> files;
    for (const char* folder : {"resources", "levels"})
        for (std::string& f : JsonFilesIn(engine.ContentPath(folder))) files.push_back(std::move(f));
    const std::vector<std::string> scenes = JsonFilesIn(engine.ContentPath("scenes"));
    report.files = static_cast<int>(files.size() + scenes.size());

    // The start-up registers every content type, loads the resources and runs the game's own
    // start-up checks; its first fault is reported like the rest.
    LoadResult started;
    try {
        started = engine.Start();
    } catch (const std::exception& e) {
        started.error = e.what();
    }
    if (!started.ok()) problems.Add(started.error);

    // A start that failed left the engine's store empty: the checks below use a store of their
    // own that holds every file that loads.
    ResourceStore partial;
    ResourceStore* store = &engine.Resources();
    if (store->Assets().empty() && !files.empty()) {
        LoadResourcesReportingEach(partial, files, problems);
        ResourceStore::SetMain(&partial);
        store = &partial;
    }

    for (const std::string& p : GameContentCheck::CheckAll(*store)) problems.Add(p);
    for (const std::string& file : files) {
        ContentFileResult read = ReadContentFile(file);
        if (!read.ok()) {
            problems.Add(read.error);
            continue;
        }
        CheckLoopStart(file, read.json, problems);
        // Every template of the levels folder, loaded or not (nested templates resolve when loaded).
        if (fs::path(file).parent_path().filename() == "levels" && read.json.is_object() && read.json.contains("object"))
            CheckTriggers(*store, read.json["object"], file, "/object", 0, problems);
    }
    for (const UpgradeSettings* u : store->LoadAll<UpgradeSettings>()) CheckUpgrades(*u, problems);
    BuildEachTemplate(*store, engine.GetWorld(), problems);

    // Scenes and live levels run game code, which relies on the start-up having succeeded.
    if (started.ok()) {
        for (const std::string& scene : scenes) {
            HookErrorCapture capture;
            LoadResult r;
            try {
                r = engine.LoadScene("scenes/" + fs::path(scene).filename().string());
            } catch (const std::exception& e) {
                r.error = scene + ": " + e.what();
            }
            if (!r.ok()) problems.Add(r.error);
            else if (capture.Caught()) problems.Add(scene + ": " + capture.Message());
            else ++report.scenes;
            engine.StepFrames(2);
        }
        for (const GameSettings* s : store->LoadAll<GameSettings>()) InstantiateLevels(*s, engine.GetWorld(), report, problems);
    } else {
        problems.Add("scenes and levels were not brought alive: the start-up failed (see above)");
    }
    if (store == &partial) ResourceStore::SetMain(&engine.Resources());
    engine.Shutdown();
    return report;
}

}  // namespace lh::app
