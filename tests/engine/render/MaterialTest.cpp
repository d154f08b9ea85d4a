/*
 * Checks Material's properties and how a MeshRenderer chooses between a shared material and a copy
 * of its own. SharedMaterial and DrawnMaterial only look, while GetMaterial creates the renderer's
 * instance on first use, so the order of these calls matters in the tests. From then on the
 * renderer draws its instance, until a shared material is set again. Properties are addressed by
 * ids that ShaderProperty gives out for names, and misuse is logged without changing the material.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class MaterialTest : public test::EngineFixture {
protected:
    MeshRenderer& MakeRenderer(const char* name, Material* shared) {
        Entity* e = Entity::Create(name);
        e->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
        auto* r = e->AddComponent<MeshRenderer>();
        // The renderer refers to the caller's material and does not own it, so changes made later
        // by the caller show up in what is drawn. Null is allowed and leaves the renderer with
        // nothing to draw with.
        r->SetSharedMaterial(shared);
        return *r;
    }
};

TEST(ShaderPropertyTest, NamesMapToStableDistinctIds) {
    EXPECT_EQ(ShaderProperty::PropertyToId("_Color"), ShaderProperty::kColor);
    EXPECT_EQ(ShaderProperty::PropertyToId("_ShadowColor"), ShaderProperty::kShadowColor);
    EXPECT_EQ(ShaderProperty::PropertyToId("_MainTex"), ShaderProperty::kMainTex);
    EXPECT_EQ(ShaderProperty::PropertyToId("_CustomLightDirection"), ShaderProperty::kCustomLightDirection);
    int a = ShaderProperty::PropertyToId("_TestOnlyA");
    int b = ShaderProperty::PropertyToId("_TestOnlyB");
    EXPECT_NE(a, b);
    // The name is put together at run time, so it is a different string object with the same text:
    // ids must be matched by content and not by address.
    EXPECT_EQ(ShaderProperty::PropertyToId(std::string("_TestOnly") + "A"), a);
    EXPECT_EQ(ShaderProperty::NameOf(a), "_TestOnlyA");
    // An id that was never given out reads as an empty name, without a crash or a new entry.
    EXPECT_EQ(ShaderProperty::NameOf(99999), "");
    CapturingLogSink log;
    // -1 is the invalid id; a setter that receives it reports an error, as the last test shows.
    EXPECT_EQ(ShaderProperty::PropertyToId(""), -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "empty property name"), 1);
}

TEST_F(MaterialTest, InstanceChangesOneRendererAndSharedChangesAllThatShareIt) {
    Material shared("Toon");
    shared.SetMainColor(Color::Red());
    MeshRenderer& a = MakeRenderer("A", &shared);
    MeshRenderer& b = MakeRenderer("B", &shared);

    // The shared material reaches both.
    shared.SetMainColor(Color::Green());
    EXPECT_EQ(a.DrawnMaterial()->MainColor(), Color::Green());
    EXPECT_EQ(b.DrawnMaterial()->MainColor(), Color::Green());

    // A's instance is a copy: changing it leaves the shared material and B alone.
    Material& instance = a.GetMaterial();
    EXPECT_NE(&instance, &shared);
    EXPECT_EQ(instance.Name(), "Toon (Instance)");
    EXPECT_EQ(instance.MainColor(), Color::Green()) << "copied at first access";
    instance.SetMainColor(Color::Blue());
    // Further calls must return the same object: a fresh copy each time would lose the blue.
    EXPECT_EQ(&a.GetMaterial(), &instance) << "one instance per renderer";
    EXPECT_EQ(a.DrawnMaterial(), &instance);
    EXPECT_EQ(shared.MainColor(), Color::Green());
    EXPECT_EQ(b.DrawnMaterial()->MainColor(), Color::Green());

    // Later changes of the shared material no longer reach A.
    shared.SetMainColor(Color::White());
    EXPECT_EQ(a.DrawnMaterial()->MainColor(), Color::Blue());
    EXPECT_EQ(b.DrawnMaterial()->MainColor(), Color::White());

    // Setting the shared material again drops the instance.
    a.SetSharedMaterial(&shared);
    EXPECT_FALSE(a.HasMaterialInstance());
    EXPECT_EQ(a.DrawnMaterial(), &shared);
}

TEST_F(MaterialTest, RendererWithoutSharedMaterialGetsADefaultInstance) {
    MeshRenderer& r = MakeRenderer("Bare", nullptr);
    // Looking does not create anything: there is no material until GetMaterial on the next line
    // makes a white one.
    EXPECT_EQ(r.DrawnMaterial(), nullptr);
    EXPECT_EQ(r.GetMaterial().MainColor(), Color::White());
    Material other("Other");
    other.SetColor(ShaderProperty::kShadowColor, Color::Black());
    // Black is copied at this moment. The red set on the source afterwards must not show through.
    r.SetMaterial(other);
    other.SetColor(ShaderProperty::kShadowColor, Color::Red());
    EXPECT_EQ(r.GetMaterial().GetColor(ShaderProperty::kShadowColor), Color::Black())
        << "SetMaterial copies, so later changes of the source do not reach the renderer";
}

TEST_F(MaterialTest, DestroyedSharedMaterialReadsAsNone) {
    auto shared = std::make_unique<Material>("Temp");
    MeshRenderer& r = MakeRenderer("R", shared.get());
    // Destroys the material while the renderer still refers to it. The renderer has to notice and
    // report null, not hand out a dangling pointer.
    shared.reset();
    EXPECT_EQ(r.SharedMaterial(), nullptr);
    EXPECT_EQ(r.DrawnMaterial(), nullptr);
}

TEST(MaterialPropertiesTest, PropertiesByIdOfEachKind) {
    Material m("M");
    const int light = ShaderProperty::PropertyToId("_CustomLightDirection");
    const int gloss = ShaderProperty::PropertyToId("_Glossiness");
    EXPECT_EQ(m.MainColor(), Color::White()) << "a new material starts white";
    m.SetVector(light, {0, -1, 0, 0});
    EXPECT_EQ(m.GetVector(light), Vector4(0, -1, 0, 0));
    // Writes through the colour setter and reads back as a vector. The components above 1 come
    // back as they were, so colours are not clamped on the way in.
    m.SetColor(light, Color(1, 2, 3, 4));
    EXPECT_EQ(m.GetVector(light), Vector4(1, 2, 3, 4)) << "colours and vectors share one kind";
    m.SetFloat(gloss, 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat(gloss), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);

    EXPECT_EQ(m.GetTexture(ShaderProperty::kMainTex), nullptr);
    // A texture slot without a texture still has a neutral placement, offset 0 and scale 1, so it
    // can be read before anything is set.
    EXPECT_EQ(m.GetTextureOffset(ShaderProperty::kMainTex), Vector2(0, 0));
    EXPECT_EQ(m.GetTextureScale(ShaderProperty::kMainTex), Vector2(1, 1));
    Texture tex(4, 4);
    m.SetMainTexture(&tex);
    m.SetTextureOffset(ShaderProperty::kMainTex, {0.5f, 0});
    EXPECT_EQ(m.MainTexture(), &tex);
    EXPECT_EQ(m.GetTextureOffset(ShaderProperty::kMainTex), Vector2(0.5f, 0));

    // Only the growth is checked and not the size of the step, so a setter may raise the version
    // by more than one.
    uint64_t before = m.Version();
    m.SetFloat(gloss, 1);
    EXPECT_GT(m.Version(), before) << "every change tells the backend";
}

TEST(MaterialPropertiesTest, WrongKindAndMissingPropertiesAreReportedAndChangeNothing) {
    CapturingLogSink log;
    Material m("Rock");
    // The main colour exists as a colour, so setting it as a float is refused and the white stays.
    m.SetFloat(ShaderProperty::kColor, 3);
    EXPECT_EQ(m.MainColor(), Color::White());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"_Color\", which is a colour/vector property"), 1);
    // No texture was ever set on this material, yet the property already has its kind, so a colour
    // cannot take its place.
    m.SetColor(ShaderProperty::kMainTex, Color::Red());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"_MainTex\", which is a texture property"), 1);
    // A missing colour reads as clear, with an error that names the material and the property.
    // Reading does not add it, as the HasProperty check below confirms.
    EXPECT_EQ(m.GetColor(ShaderProperty::kShadowColor), Color::Clear());
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Material \"Rock\": GetColor of \"_ShadowColor\", which it does not have"),
        1);
    EXPECT_FALSE(m.HasProperty(ShaderProperty::kShadowColor));
    m.SetColor(-1, Color::Red());
    EXPECT_EQ(log.Count(LogLevel::Error, "invalid property id"), 1);
}

}  // namespace
}  // namespace lh
