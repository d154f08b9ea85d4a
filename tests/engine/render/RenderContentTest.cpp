/*
 * Writes resource and scene files as JSON into the fixture's temporary directory, loads them
 * through the engine, and reads the values back from the live components. Resources go in first,
 * because the scene and the assets themselves refer to one another by name. The first test follows
 * a full scene, including fields left out on purpose to show their defaults; the second feeds in
 * single bad values and checks that the load fails with the place and the reason in the error.
 */
#include <gtest/gtest.h>

#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderContent.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class RenderContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the render types are registered before any file
        // is loaded. This runs for each test, so registration must bear being repeated in one
        // process.
        EngineFixture::SetUp();
        RegisterRenderContent(TypeRegistry::Global());
    }
};

TEST_F(RenderContentTest, ComponentsAndAssetsLoadTheirFields) {
    // One resource file holds one asset.
    Temp().Write("content/resources/checker.json", R"({"asset": "Texture", "name": "Checker",
        "fields": {"size": [8, 4], "fill": [0, 1, 0], "wrap": "Repeat"}})");
    // The texture is referred to by its asset name, "Checker", not by the file name checker.json.
    // The two colours are given in different forms, a hex string and a list of numbers, and both
    // are checked below.
    Temp().Write("content/resources/toon.json", R"({"asset": "Material", "name": "Toon", "fields": {
        "shader": "Toon", "color": "#FF0000", "renderQueue": 3000,
        "colors": [{"name": "_ShadowColor", "value": [0, 0, 1]}],
        "floats": [{"name": "_Outline", "value": 0.25}],
        "textures": [{"name": "_MainTex", "texture": "Checker", "offset": [0.5, 0]}]}})");
    Temp().Write("content/resources/rig.json", R"({"asset": "AnimatorController", "name": "Rig", "fields": {
        "states": [{"name": "Idle", "clip": "idle", "length": 2}],
        "parameters": [{"name": "Speed", "defaultValue": 1}]}})");
    // The scene names "Toon" and "Rig", so these must be loaded before it.
    ASSERT_TRUE(GetEngine().Resources().LoadDirectory(Temp().Path() + "/content/resources").IsOk());
    std::string scene = Temp().Write("content/scenes/s.json", R"({"scene": "S", "objects": [
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "fieldOfView": 45, "clearFlags": "DepthOnly"}]},
      {"name": "Sun", "components": [{"type": "Light", "intensity": 0.5, "color": [1, 0.9, 0.8]}]},
      {"name": "Box", "components": [{"type": "MeshFilter", "primitive": "Capsule"},
                                      {"type": "MeshRenderer", "material": "Toon", "sortingOrder": 2}]},
      {"name": "Fx", "components": [{"type": "ParticleSystem",
          "main": {"duration": 0.8, "loop": false, "startSpeed": [1, 3], "startSize": 0.2,
                   "startColor": {"min": "#FFFFFF", "max": "#000000"}, "playOnAwake": false},
          "emission": {"rateOverTime": 0, "bursts": [{"count": 12}]},
          "shape": {"type": "Sphere", "radius": 0.5}, "material": "Toon"}]},
      {"name": "Hero", "components": [{"type": "Animator", "controller": "Rig"}]}
    ]})");
    LoadResult r = SceneLoader::LoadFile(GetWorld(), scene);
    ASSERT_TRUE(r.IsOk()) << r.Error();

    // The camera is found through the MainCamera tag given in the scene.
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::DepthOnly);
    // The scene gives the light no type, yet it is found as the main directional light, so
    // directional is the default.
    EXPECT_EQ(Light::MainDirectional()->intensity, 0.5f);

    auto* renderer = GetWorld().FindEntity("Box")->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMesh()->Name(), "Capsule");
    EXPECT_EQ(renderer->sortingOrder, 2);
    const Material* toon = renderer->SharedMaterial();
    ASSERT_NE(toon, nullptr);
    EXPECT_EQ(toon->Shader(), "Toon");
    EXPECT_TRUE(toon->IsTransparent());
    EXPECT_EQ(toon->MainColor(), Color::Red());
    EXPECT_EQ(toon->GetColor(ShaderProperty::kShadowColor), Color::Blue());
    EXPECT_EQ(toon->GetFloat("_Outline"), 0.25f);
    const Texture* checker = toon->MainTexture();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->Width(), 8);
    // The texture is 8 by 4, so (3, 3) lies in the last row, and the fill has to reach it.
    EXPECT_EQ(checker->GetPixel(3, 3), Color::Green());
    EXPECT_EQ(checker->wrap, TextureWrap::Repeat);
    EXPECT_EQ(toon->GetTextureOffset(ShaderProperty::kMainTex), Vector2(0.5f, 0));
    EXPECT_EQ(toon->GetTextureScale(ShaderProperty::kMainTex), Vector2(1, 1))
        << "unlisted parts keep their defaults";

    auto* fx = GetWorld().FindEntity("Fx")->GetComponent<ParticleSystem>();
    EXPECT_EQ(fx->main.duration, 0.8f);
    // A [min, max] pair becomes a range, while the single number given for startSize becomes a
    // constant.
    EXPECT_EQ(fx->main.startSpeed, MinMaxFloat(1, 3));
    EXPECT_EQ(fx->main.startSize, MinMaxFloat(0.2f));
    EXPECT_EQ(fx->main.startColor, MinMaxColor(Color::White(), Color::Black()));
    EXPECT_EQ(fx->main.startLifetime, MinMaxFloat(5)) << "fields not given keep their code defaults";
    ASSERT_EQ(fx->emission.bursts.size(), 1u);
    EXPECT_EQ(fx->emission.bursts[0].count, 12);
    // The burst in the file gives only a count, so one cycle is the default.
    EXPECT_EQ(fx->emission.bursts[0].cycles, 1);
    EXPECT_EQ(fx->shape.type, ParticleShapeType::Sphere);
    EXPECT_FALSE(fx->IsPlaying());
    // The renderer and the particle system name the same material and get the same object, not a
    // copy each.
    EXPECT_EQ(fx->material.Get(), toon);

    auto* hero = GetWorld().FindEntity("Hero")->GetComponent<Animator>();
    // Nothing asks for a state here: the controller's only state, Idle, is entered by itself, and
    // the name returned is that of its clip, in lower case.
    EXPECT_EQ(hero->CurrentClipName(), "idle");
    EXPECT_EQ(hero->GetFloat("Speed"), 1.0f) << "the controller's parameters are there by OnCreate";
}

// Each case gives one broken component, the path its error must contain and part of the reason. In
// the first case "min" stands without "max", which is what the error complains about.
TEST_F(RenderContentTest, BadValuesNameTheirPath) {
    struct Case {
        const char* component;
        const char* path;
        const char* text;
    } cases[] = {
        {R"({"type": "ParticleSystem", "main": {"startColor": {"min": "#FFF"}}})", "/main/startColor",
         "exactly \"min\" and \"max\""},
        {R"({"type": "ParticleSystem", "main": {"startSpeed": "fast"}})", "/main/startSpeed",
         "a number or [min, max]"},
        {R"({"type": "MeshFilter", "primitive": "Torus"})", "/primitive",
         "unknown PrimitiveType value \"Torus\""},
        {R"({"type": "MeshRenderer", "material": "Nope"})", "/material", "no resource named \"Nope\""},
    };
    for (const Case& c : cases) {
        // The component is spliced into a scene with a single object, and the closing text ends
        // the component list, the object, the object list and the scene. Each pass overwrites the
        // same file.
        std::string scene =
            Temp().Write("content/scenes/bad.json",
                         std::string(R"({"scene": "Bad", "objects": [{"name": "X", "components": [)") +
                             c.component + "]}]}");
        LoadResult r = SceneLoader::LoadFile(GetWorld(), scene);
        ASSERT_FALSE(r.IsOk()) << c.component;
        // The path is searched for within the message, so whatever the loader puts before it, such
        // as the object, is left open.
        EXPECT_NE(r.Error().find(c.path), std::string::npos) << r.Error();
        EXPECT_NE(r.Error().find(c.text), std::string::npos) << r.Error();
    }
}

}  // namespace
}  // namespace lh
