// The colour-blind palette: switched on, each staff's renderer shows its reward band's colour
// (and a drawn trigger the trigger's) while Staff.color keeps the content's value; the choice survives a restart through the options
// file in the save folder; switched off, the renderers go back to their shared materials; a
// damaged options file gives the default and is moved aside.
#include <filesystem>

#include "engine/render/MeshRenderer.h"
#include "game/economy/Staff.h"
#include "game/options/PaletteManager.h"
#include "game/options/PaletteOptions.h"
#include "tests/game/GameFixture.h"

namespace lh::test {
namespace {

constexpr Color kContentColor = Color::FromBytes(0x5E, 0xD6, 0xA0);

class PaletteOptionsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteResource("M.Staff", R"({"asset": "Material", "name": "M.Staff", "fields": {"color": "#5ED6A0"}})");
        WriteResource("PaletteManager", R"({"template": "PaletteManager", "object": {"name": "PaletteManager",
            "components": [{"type": "PaletteManager"}]}})");
        // The fixture's scene with the palette manager added.
        const std::string scene = Temp().Path() + "/content/scenes/Game.json";
        std::string text;
        {
            std::ifstream in(scene);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t end = text.rfind(']');
        text.insert(end, R"(, {"name": "PaletteManager", "template": "PaletteManager"})");
        Temp().Write("content/scenes/Game.json", text);
        // One level: a small, a medium and a huge staff, each drawn with the same shared material.
        Temp().Write("content/levels/TestLevel.json", R"({"template": "TestLevel", "object": {"name": "TestLevel",
            "components": [{"type": "Level"}], "children": [
            {"name": "Table", "transform": {"position": [0, -0.25, 0], "scale": [8, 0.5, 8]},
             "components": [{"type": "BoxCollider"}]},
            {"name": "DrawnTrigger", "transform": {"position": [0, -2, 0], "scale": [40, 0.4, 40]}, "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "StaffParticleTrigger"},
             {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "material": "M.Staff"}]},
            {"name": "Small", "transform": {"position": [-2, 0.31, 0], "scale": [0.6, 0.6, 0.6]}, "components": [
             {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "material": "M.Staff"},
             {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Staff", "reward": 5, "color": "#5ED6A0"}]},
            {"name": "Medium", "transform": {"position": [0, 0.31, 0], "scale": [0.6, 0.6, 0.6]}, "components": [
             {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "material": "M.Staff"},
             {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Staff", "reward": 14, "color": "#5ED6A0"}]},
            {"name": "Huge", "transform": {"position": [2, 0.31, 0], "scale": [0.6, 0.6, 0.6]}, "components": [
             {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "material": "M.Staff"},
             {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Staff", "reward": 40, "color": "#5ED6A0"}]}
            ]}})");
        WriteGameSettings({"TestLevel"});
    }

    static void ExpectColor(const Color& got, const Color& want, const std::string& what) {
        EXPECT_NEAR(got.r, want.r, 1e-3f) << what;
        EXPECT_NEAR(got.g, want.g, 1e-3f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-3f) << what;
    }

    /// Every staff of the spawned level drawn in the palette (or in the content's colour), with
    /// its Staff.color untouched either way.
    void ExpectStaffDrawn(bool palette) {
        std::vector<Staff*> staff;
        SpawnedLevel()->GetEntity().GetComponentsInChildren<Staff>(staff);
        ASSERT_EQ(staff.size(), 3u);
        for (Staff* s : staff) {
            const MeshRenderer* r = s->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            const std::string name = s->GetEntity().Name();
            ExpectColor(r->DrawnMaterial()->MainColor(), palette ? PaletteManager::BandColor(s->reward) : kContentColor,
                        name + (palette ? " in the palette" : " in the content's colour"));
            EXPECT_EQ(r->HasMaterialInstance(), palette) << name;
            ExpectColor(s->color, kContentColor, name + "'s Staff.color");
        }
        const Transform* trigger = SpawnedLevel()->GetTransform().Find("DrawnTrigger");
        ASSERT_NE(trigger, nullptr);
        ExpectColor(trigger->GetEntity().GetComponent<MeshRenderer>()->DrawnMaterial()->MainColor(),
                    palette ? PaletteManager::TriggerColor(false) : kContentColor, "the drawn trigger");
    }
};

TEST_F(PaletteOptionsTest, SwitchedOnSurvivesARestartAndSwitchesBackOff) {
    StartGame();
    StepFrames(2);
    ASSERT_NE(PaletteManager::GetInstance(), nullptr);
    EXPECT_FALSE(PaletteManager::GetInstance()->IsColorBlindPalette());
    ExpectStaffDrawn(false);

    PaletteManager::GetInstance()->SetColorBlindPalette(true);
    StepFrames(1);
    ExpectStaffDrawn(true);
    const std::string saveDir = GetEngine().Config().saveDir;
    EXPECT_TRUE(std::filesystem::exists(PaletteOptions::PathIn(saveDir)));
    // The store keeps its own keys only: the palette is not one of them.
    EXPECT_FALSE(Store().HasKey("colorBlindPalette"));

    // Restart on the same save folder: the new level comes up in the palette.
    EngineConfig config = GetEngine().Config();
    MakeEngine(config);
    GameManager::ResetFlagsForTests();
    InstallGame(GetEngine());
    StartGame();
    StepFrames(2);
    ASSERT_TRUE(PaletteManager::GetInstance()->IsColorBlindPalette());
    ExpectStaffDrawn(true);

    PaletteManager::GetInstance()->TooglePalette();
    StepFrames(1);
    ExpectStaffDrawn(false);
    EXPECT_FALSE(PaletteOptions::Load(saveDir).colorBlindPalette);
}

TEST_F(PaletteOptionsTest, UnusableOptionsFileGivesTheDefaultAndIsKeptAside) {
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"garbage", "{not json"},
        {"a wrong type", R"({"colorBlindPalette": 1})"},
        {"not an object", "[true]"},
    };
    for (const auto& c : cases) {
        const std::string dir = Temp().Path() + "/options-" + c.what;
        std::filesystem::create_directories(dir);
        Temp().Write("options-" + std::string(c.what) + "/options.json", c.bytes);
        EXPECT_FALSE(PaletteOptions::Load(dir).colorBlindPalette) << c.what;
        EXPECT_FALSE(std::filesystem::exists(PaletteOptions::PathIn(dir))) << c.what << ": not moved aside";
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            kept += e.path().filename().string().rfind("options.json.corrupt-", 0) == 0 ? 1 : 0;
        EXPECT_EQ(kept, 1) << c.what;
        // A save after that writes a good file again.
        PaletteOptions on;
        on.colorBlindPalette = true;
        EXPECT_EQ(on.Save(dir), "") << c.what;
        EXPECT_TRUE(PaletteOptions::Load(dir).colorBlindPalette) << c.what;
    }
}

}  // namespace
}  // namespace lh::test
