/*
 * Plays tweens on images, renderers, materials and cameras, and checks the values that reach them.
 * Each test creates its components in the fixture's world, starts tweens that the engine holds,
 * then advances time with Step, whose default step is a quarter of a second. Two steps are
 * therefore the half-way point of the one-second tweens used here. The material tests also check
 * which material is written: the renderer's own instance or the one it shares with others.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Image.h"
#include "tests/engine/tween/TweenFixture.h"

namespace lh {
namespace {

using RenderTargets = test::TweenFixture;

// Half-way, each channel is the mean of its ends: green runs from 1 to 0.5 and reads 0.75.
TEST_F(RenderTargets, GraphicColourAndAlpha) {
    Image* image = Entity::Create("img", {.rect = true})->AddComponent<Image>();
    image->color = Color(1, 1, 1, 1);
    Tween::ColorTo(*image, Color(0, 0.5f, 1, 0.5f), 1.0f);
    Step(2);
    EXPECT_TRUE(Color::Approximately(image->color, Color(0.5f, 0.75f, 1, 0.75f)));

    Image* other = Entity::Create("other", {.rect = true})->AddComponent<Image>();
    other->color = Color(0.2f, 0.4f, 0.6f, 0);
    Tween::FadeTo(*other, 1, 1.0f);
    Step(1);
    // Written between two steps on purpose: a fade that stored the whole colour at its start would
    // put red back to 0.2 on the next step.
    other->color.r = 0.9f;  // the fade leaves red, green and blue alone
    Step(1);
    EXPECT_TRUE(Color::Approximately(other->color, Color(0.9f, 0.4f, 0.6f, 0.5f)));
}

TEST_F(RenderTargets, MaterialInstanceAndSharedColoursByPropertyId) {
    Material shared("shared");
    shared.SetColor(ShaderProperty::kColor, Color(1, 0, 0, 1));
    MeshRenderer* a = Entity::Create("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = Entity::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);

    // The instance tween changes a alone; the shared tween changes what b (and a's source) sees.
    Tween::MaterialFadeTo(*a, ShaderProperty::kColor, 0, 1.0f);
    Tween::MaterialColorTo(*b, ShaderProperty::kColor, Color(0, 0, 1, 1), 1.0f, MaterialSlot::Shared);
    Step(2);
    // The instance keeps its red at 1 while the shared material has moved half-way to blue, so
    // neither tween leaks into the other.
    EXPECT_TRUE(
        Color::Approximately(a->GetMaterial().GetColor(ShaderProperty::kColor), Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(Color::Approximately(shared.GetColor(ShaderProperty::kColor), Color(0.5f, 0, 0.5f, 1)));
    EXPECT_FALSE(b->HasMaterialInstance()) << "a shared tween makes no instance";

    int shadow = ShaderProperty::kShadowColor;
    a->GetMaterial().SetColor(shadow, Color(0, 0, 0, 1));
    // Lasts half a second, so a single step reaches the middle. The property is an id held in a
    // variable, which shows that tweens are not limited to the main colour.
    Tween::MaterialColorTo(*a, shadow, Color(1, 1, 1, 1), 0.5f);
    Step(1);
    EXPECT_TRUE(Color::Approximately(a->GetMaterial().GetColor(shadow), Color(0.5f, 0.5f, 0.5f, 1)));
}

TEST_F(RenderTargets, SharedTweenWithoutASharedMaterialIsRefused) {
    MeshRenderer* r = Entity::Create("bare")->AddComponent<MeshRenderer>();
    // The renderer has been given no material, so there is nothing shared to write to. The refusal
    // is a logged error and a handle that is already dead, not a crash.
    Tween tw = Tween::MaterialFadeTo(*r, ShaderProperty::kColor, 0, 1.0f, MaterialSlot::Shared);
    EXPECT_FALSE(tw.IsAlive());
    EXPECT_EQ(log_.Count(LogLevel::Error, "has no shared material"), 1);
}

TEST_F(RenderTargets, TextureOffsetAndFieldOfView) {
    MeshRenderer* r = Entity::Create("scroller")->AddComponent<MeshRenderer>();
    Tween::TextureOffsetTo(*r, ShaderProperty::kMainTex, {1, -2}, 1.0f);
    Camera* cam = Entity::Create("cam")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // OutQuad(0.5) is 0.75, so three quarters of the 20 degree change is done at half time.
    Tween::FieldOfViewTo(*cam, 40, 1.0f).SetEase(Ease::OutQuad);
    Step(2);
    EXPECT_TRUE(
        Vector2::Approximately(r->GetMaterial().GetTextureOffset(ShaderProperty::kMainTex), {0.5f, -1}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);  // 60 - 20 * OutQuad(0.5)
}

TEST_F(RenderTargets, DestroyedRendererOrCameraEndsTheirTweens) {
    Entity* e = Entity::Create("e");
    MeshRenderer* r = e->AddComponent<MeshRenderer>();
    Camera* cam = e->AddComponent<Camera>();
    int killed = 0;
    Tween::MaterialFadeTo(*r, ShaderProperty::kColor, 0, 1.0f).OnKill([&] { ++killed; });
    Tween::FieldOfViewTo(*cam, 10, 1.0f).OnKill([&] { ++killed; });
    // Lets both tweens start, so that they hold live targets when the entity goes.
    Step(1);
    World::DestroyImmediate(e);
    // The engine gets an update in which to notice the lost targets. Each tween must then run its
    // kill callback once and write nothing to the destroyed components.
    Step(1);
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace lh
