#pragma once
// A fixture for game tests: an engine with the game installed and a small content folder of
// its own (a game scene with one of each manager, the pooled templates, and level templates
// made from a list of staff). A level is a static table at the origin with the three trigger
// volumes in a pit below it; staff stand on the table, or hang over the pit and fall through
// reward, particle and destroy in turn as soon as the physics runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "game/GameContent.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {

/// Counts the raises of a plain catalogue event while it lives.
class EventCounter {
public:
    explicit EventCounter(Event<>& event) : event_(event) { event_.Subscribe(this, &EventCounter::Hit); }
    ~EventCounter() { event_.Unsubscribe(this, &EventCounter::Hit); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int Count() const { return count_; }
    void Hit() { ++count_; }

private:
    Event<>& event_;
    int count_ = 0;
};

/// One staff object of a test level: a box of 0.6 with a body.
struct StaffSpec {
    int reward = 1;
    /// On the table (|x|, |z| < 4) or over the pit (|x| > 5); `y` is the bottom.
    float x = 0, y = 0, z = 0;
    bool collider = true;
};

/// Moves its kinematic body along +z at `speed` metres per second until `endZ`.
class TestPusher : public Component {
public:
    float speed = 4.0f;
    float endZ = 6.0f;

protected:
    void OnPhysicsStep() override {
        Vector3 p = GetTransform().Position();
        if (p.z >= endZ) return;
        p.z += speed * Time::FixedDeltaTime();
        GetComponent<Rigidbody>()->MovePosition(p);
    }
};

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameManager::ResetFlagsForTests();
        InstallGame(GetEngine());
        WriteResource("LogSettings", R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["Events"]}})");
        WriteResource("Coin", R"({"template": "Coin", "object": {"name": "Coin", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "BoxCollider", "isTrigger": true}, {"type": "Coin"}]}})");
        WriteResource("CrashParticle", R"({"template": "CrashParticle", "object": {"name": "CrashParticle",
            "components": [{"type": "ParticleSystem", "main": {"duration": 0.5, "loop": false, "playOnAwake": false}},
                           {"type": "CrashParticle"}]}})");
        WriteResource("StaffRewardInfo", R"({"template": "StaffRewardInfo", "object": {"name": "StaffRewardInfo",
            "rect": {"sizeDelta": [300, 100]},
            "components": [{"type": "StaffRewardInfo", "textComponent": "StaffRewardInfo/Text",
                            "translateOffset": [0, 90]}],
            "children": [{"name": "Text", "rect": {"sizeDelta": [300, 100]},
                          "components": [{"type": "Text", "text": "", "fontSize": 60}, {"type": "BaseText"}]}]}})");
        Temp().Write("content/scenes/Game.json", R"({"scene": "Game", "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "LevelsManager", "components": [{"type": "LevelsManager"}]},
            {"name": "GenerationManager", "components": [{"type": "GenerationManager"}]},
            {"name": "ProgressManager", "components": [{"type": "ProgressManager"}]},
            {"name": "CoinsManager", "components": [{"type": "CoinsManager"}]},
            {"name": "BrindleAnalyticsManager", "components": [{"type": "BrindleAnalyticsManager"}]},
            {"name": "WorldSpaceCanvas", "rect": {"sizeDelta": [1000, 1000]}, "transform": {"scale": [0.01, 0.01, 0.01]},
             "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "WorldSpaceCanvas"}]},
            {"name": "Splash", "components": [{"type": "SplashStandIn"}]}]})");
    }

    /// Replaces the engine by a new one, not started, on the same content and an empty save
    /// folder of its own (for tables of cases that each need a fresh game).
    void FreshEngine() {
        EngineConfig config;
        config.saveDir = Temp().Path() + "/save" + std::to_string(++engines_);
        MakeEngine(config);
        GameManager::ResetFlagsForTests();
        InstallGame(GetEngine());
    }

    void WriteResource(const std::string& name, const std::string& json) {
        Temp().Write("content/resources/" + name + ".json", json);
    }

    static std::string StaffJson(const std::string& name, const StaffSpec& s) {
        std::ostringstream o;
        o << R"({"name": ")" << name << R"(", "transform": {"position": [)" << s.x << ", " << s.y + 0.301f << ", "
          << s.z << R"(], "scale": [0.6, 0.6, 0.6]}, "components": [)";
        if (s.collider) o << R"({"type": "BoxCollider"}, )";
        o << R"({"type": "Rigidbody", "mass": 1}, {"type": "Staff", "reward": )" << s.reward
          << R"(, "color": "#FF8040"}]})";
        return o.str();
    }

    /// Writes content/levels/<name>.json: a Level root with the table, the pit's triggers and `staff`.
    void WriteLevel(const std::string& name, const std::vector<StaffSpec>& staff, float animateDelay = 0.2f) {
        std::ostringstream o;
        o << R"({"template": ")" << name << R"(", "object": {"name": ")" << name
          << R"(", "components": [{"type": "Level"}], "children": [
            {"name": "Table", "transform": {"position": [0, -0.25, 0], "scale": [8, 0.5, 8]},
             "components": [{"type": "BoxCollider"}]},
            {"name": "RewardTrigger", "transform": {"position": [0, -1, 0], "scale": [40, 0.4, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": true},
                            {"type": "StaffRewardTrigger", "animateDelay": )"
          << animateDelay << R"(, "offset": [0, 2, 0]}]},
            {"name": "ParticleTrigger", "transform": {"position": [0, -2, 0], "scale": [40, 0.4, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "StaffParticleTrigger"}]},
            {"name": "DestroyTrigger", "transform": {"position": [0, -3.5, 0], "scale": [40, 1, 40]},
             "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "StaffDestroyTrigger"}]})";
        for (size_t i = 0; i < staff.size(); ++i) o << ",\n" << StaffJson("Staff" + std::to_string(i + 1), staff[i]);
        o << "]}}";
        Temp().Write("content/levels/" + name + ".json", o.str());
    }

    void WriteGameSettings(const std::vector<std::string>& levels, int loopLevelsFromLevel = 1) {
        std::string list;
        for (const std::string& l : levels) list += (list.empty() ? "\"" : ", \"") + l + "\"";
        WriteResource("GameSettings",
                      R"({"asset": "GameSettings", "fields": {"levelSettings": {"loopLevelsFromLevel": )" +
                          std::to_string(loopLevelsFromLevel) + R"(, "levels": [)" + list + "]}}}");
    }

    /// One level of `staff`, listed alone in the settings.
    void WriteSingleLevel(const std::vector<StaffSpec>& staff, float animateDelay = 0.2f) {
        WriteLevel("TestLevel", staff, animateDelay);
        WriteGameSettings({"TestLevel"});
    }

    /// Starts the engine on the game scene; the splash stand-in builds the level at once.
    void StartGame() {
        LoadResult r = GetEngine().Start("scenes/Game.json");
        ASSERT_TRUE(r.IsOk()) << r.Error();
    }
    /// Starts the engine and returns its error (empty when it started).
    std::string StartError() { return GetEngine().Start("scenes/Game.json").Error(); }

    Level* SpawnedLevel() { return GenerationManager::GetInstance()->GetSpawnedLevel(); }
    CoinsManager& Coins() { return *CoinsManager::GetInstance(); }
    static KeyValueStore& Store() { return KeyValueStore::Main(); }

    /// A kinematic bar across the table at the player's side that sweeps it to the far edge.
    Entity* MakePusher(float speed = 4.0f) {
        Entity* p = Entity::Create("Pusher");
        p->GetTransform().SetPosition({0.0f, 0.5f, -4.5f});
        p->GetTransform().SetLocalScale({9.0f, 1.0f, 0.4f});
        p->AddComponent<BoxCollider>();
        p->AddComponent<Rigidbody>()->SetKinematic(true);
        p->AddComponent<TestPusher>()->speed = speed;
        return p;
    }

    /// Every line of the analytics outbox in the save folder, oldest first.
    std::vector<std::string> OutboxLines() {
        (void)AnalyticsClient::Main().Flush();
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(GetEngine().Config().saveDir))
            if (e.path().filename().string().rfind("analytics-", 0) == 0) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        std::vector<std::string> lines;
        for (const std::string& f : files) {
            std::ifstream in(f);
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

private:
    int engines_ = 0;
};

}  // namespace lh::test
