// The OpenGL renderer drawing hand-built frames into SDL's offscreen surface (Mesa's software
// rasteriser), read back pixel by pixel. Every case runs on both profiles the shaders are written
// for: OpenGL 3.3 core and OpenGL ES 3.0. Expected colours are worked out by hand from the blend
// and shading rules, not taken from a previous run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/loop/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/gl/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/scene/Entity.h"

namespace lh {
namespace {

constexpr int kSize = 64;

struct Rgba {
    int r, g, b, a;
};

class GlRenderBackendTest : public ::testing::TestWithParam<GlProfile> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings ws;
        ws.width = kSize;
        ws.height = kSize;
        ws.vsync = false;
        ws.profile = GetParam();
        PlatformResult r;
        window_ = SdlWindow::Open(ws, r);
        ASSERT_TRUE(window_) << r.Error();
        ASSERT_EQ(window_->IsGles(), GetParam() == GlProfile::Es30);
        backend_ = GlRenderBackend::Create(window_->IsGles(), nullptr, r);
        ASSERT_TRUE(backend_) << r.Error();
        frame_.Reset(kSize, kSize);
    }
    void TearDown() override {
        backend_.reset();
        window_.reset();
    }

    // A camera at the origin looking along +z with a 90 degree view: the point (x, y, z) lands at
    // normalised (x / z, y / z), so geometry is placed by plain arithmetic.
    CameraPass& AddCamera(Color background = {0, 0, 0, 1}) {
        CameraPass& pass = frame_.AddCamera();
        pass.view = Matrix4x4::View(Vector3::Zero(), Quaternion::Identity());
        pass.projection = Matrix4x4::Perspective(90, 1, 0.1f, 100);
        pass.pixelRect = {0, 0, kSize, kSize};
        pass.clearFlags = CameraClearFlags::SolidColor;
        pass.backgroundColor = background;
        return pass;
    }

    static MeshDrawItem Item(const Mesh* mesh, const Material* material, Vector3 position,
                             Vector3 scale = {2, 2, 1}, Quaternion rotation = Quaternion::Identity()) {
        MeshDrawItem item;
        item.mesh = mesh;
        item.material = material;
        item.localToWorld = Matrix4x4::TRS(position, rotation, scale);
        item.viewDepth = position.z;
        return item;
    }

    // Renders the frame, keeps the picture, and returns its pixel at (x, y), bottom-left origin.
    Rgba RenderAndRead(int x, int y) {
        backend_->CaptureNextFrame();
        backend_->Render(frame_);
        return Pixel(x, y);
    }
    // A pixel of the picture kept by the last RenderAndRead.
    Rgba Pixel(int x, int y) const {
        const auto& px = backend_->CapturedPixels();
        const size_t at = (static_cast<size_t>(kSize - 1 - y) * kSize + static_cast<size_t>(x)) * 4;
        return {px.at(at), px.at(at + 1), px.at(at + 2), px.at(at + 3)};
    }

    // A screen-space quad over pixels (x0, y0)..(x1, y1) with the whole texture on it, as its own
    // batch; `layer` counts the batches of the frame's last layer.
    void UiQuad(float x0, float y0, float x1, float y1, Color c, const Texture* t, int32_t clip = -1) {
        const uint32_t base = static_cast<uint32_t>(frame_.uiVertices.size());
        frame_.uiVertices.push_back({{x0, y0, 0}, {0, 0}, c});
        frame_.uiVertices.push_back({{x1, y0, 0}, {1, 0}, c});
        frame_.uiVertices.push_back({{x1, y1, 0}, {1, 1}, c});
        frame_.uiVertices.push_back({{x0, y1, 0}, {0, 1}, c});
        UiBatch batch;
        batch.texture = t;
        batch.firstIndex = static_cast<uint32_t>(frame_.uiIndices.size());
        batch.indexCount = 6;
        batch.clip = clip;
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame_.uiIndices.push_back(base + i);
        if (frame_.uiLayers.empty() || frame_.uiLayers.back().space != UiLayer::Space::Screen) {
            UiLayer layer;
            layer.space = UiLayer::Space::Screen;
            layer.viewProjection = RenderFrame::ScreenProjection(kSize, kSize);
            layer.firstBatch = static_cast<uint32_t>(frame_.uiBatches.size());
            frame_.uiLayers.push_back(layer);
        }
        frame_.uiBatches.push_back(batch);
        ++frame_.uiLayers.back().batchCount;
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderBackend> backend_;
    RenderFrame frame_;
};

#define EXPECT_RGB_NEAR(px, R, G, B)                             \
    do {                                                         \
        const Rgba p_ = (px);                                    \
        EXPECT_NEAR(p_.r, std::lround((R)*255.0), 2) << "red";   \
        EXPECT_NEAR(p_.g, std::lround((G)*255.0), 2) << "green"; \
        EXPECT_NEAR(p_.b, std::lround((B)*255.0), 2) << "blue";  \
    } while (0)

TEST_P(GlRenderBackendTest, ClearsToTheCameraColourAndDrawsAnUnlitQuadFacingIt) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material red("red", "Unlit");
    red.SetMainColor({1, 0, 0, 1});
    AddCamera({0, 0, 1, 1}).opaque.push_back(Item(quad.get(), &red, {0, 0, 5}));
    // The 2 x 2 quad at depth 5 spans normalised -0.2..0.2: pixels 25.6..38.4.
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 1, 0, 0);
    EXPECT_RGB_NEAR(Pixel(20, 32), 0, 0, 1);
    EXPECT_RGB_NEAR(Pixel(32, 45), 0, 0, 1);
    EXPECT_EQ(backend_->CaptureWidth(), kSize);
    EXPECT_EQ(backend_->CaptureHeight(), kSize);
}

TEST_P(GlRenderBackendTest, CullsAQuadThatFacesAway) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material red("red", "Unlit");
    red.SetMainColor({1, 0, 0, 1});
    AddCamera({0, 0, 1, 1})
        .opaque.push_back(Item(quad.get(), &red, {0, 0, 5}, {2, 2, 1}, Quaternion::Euler(0, 180, 0)));
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0, 0, 1);
    // A mirroring scale turns the winding round, so the mirrored quad still faces the camera.
    frame_.Reset(kSize, kSize);
    AddCamera({0, 0, 1, 1}).opaque.push_back(Item(quad.get(), &red, {0, 0, 5}, {-2, 2, 1}));
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 1, 0, 0);
}

TEST_P(GlRenderBackendTest, ToonShadingStepsBetweenMainAndShadowColour) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);  // normal -z, towards the camera
    Material toon("toon", "Toon");
    toon.SetColor(ShaderProperty::kColor, {0.8f, 0.6f, 0.4f, 1});
    toon.SetColor(ShaderProperty::kShadowColor, {0.2f, 0.1f, 0.3f, 1});
    struct Case {
        const char* what;
        Vector3 lightTravels;
        float bands;
        Color expected;
    };
    // n . -light: 1 (lit), -1 (unlit), cos 70 = 0.34 (between 0 and the upper band's 0.45).
    const float c70 = std::cos(70 * Mathf::Deg2Rad), s70 = std::sin(70 * Mathf::Deg2Rad);
    const Case cases[] = {
        {"light onto the face", {0, 0, 1}, 1, {0.8f, 0.6f, 0.4f, 1}},
        {"light from behind", {0, 0, -1}, 1, {0.2f, 0.1f, 0.3f, 1}},
        {"grazing light, hard step", {s70, 0, c70}, 1, {0.8f, 0.6f, 0.4f, 1}},
        {"grazing light, two bands", {s70, 0, c70}, 2, {0.5f, 0.35f, 0.35f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toon.SetFloat("_ShadeBands", c.bands);
        frame_.Reset(kSize, kSize);
        frame_.mainLight.present = true;
        frame_.mainLight.direction = c.lightTravels;
        frame_.mainLight.color = Color::White();
        frame_.mainLight.intensity = 1;
        AddCamera().opaque.push_back(Item(quad.get(), &toon, {0, 0, 5}));
        EXPECT_RGB_NEAR(RenderAndRead(32, 32), c.expected.r, c.expected.g, c.expected.b);
    }
}

TEST_P(GlRenderBackendTest, TransparentMaterialBlendsByItsAlphaOverWhatIsBehind) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material blue("blue", "Unlit");
    blue.SetMainColor({0, 0, 1, 1});
    Material glass("glass", "Unlit");
    glass.SetMainColor({1, 1, 1, 0.25f});
    glass.SetRenderQueue(kTransparentQueue);
    CameraPass& pass = AddCamera({0, 0, 0, 1});
    pass.opaque.push_back(Item(quad.get(), &blue, {0, 0, 6}, {4, 4, 1}));
    pass.transparent.push_back(Item(quad.get(), &glass, {0, 0, 5}));
    // 0.25 white over blue: (0.25, 0.25, 1).
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0.25, 0.25, 1);
    // Transparent geometry writes no depth: a later transparent quad behind it still shows.
    Material green("green", "Unlit");
    green.SetMainColor({0, 1, 0, 0.5f});
    green.SetRenderQueue(kTransparentQueue);
    pass.transparent.push_back(Item(quad.get(), &green, {0, 0, 5.5f}));
    // Drawn in list order: glass then green at 0.5: (0.125, 0.625, 0.5).
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0.125, 0.625, 0.5);
}

TEST_P(GlRenderBackendTest, MainTextureOffsetAndScalePlaceTheImage) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Texture tex(2, 1, TextureFormat::RGBA8, "halves");
    tex.SetPixel(0, 0, {1, 0, 0, 1});
    tex.SetPixel(1, 0, {0, 1, 0, 1});
    tex.filter = TextureFilter::Point;
    Material m("textured", "Unlit");
    m.SetMainTexture(&tex);
    AddCamera().opaque.push_back(Item(quad.get(), &m, {0, 0, 5}));
    // Plain placement: the quad's left half is red, its right half green. Which half is "left"
    // depends on the quad's uv layout, so only the two sides' difference is fixed here.
    const Rgba left = RenderAndRead(28, 32), right = Pixel(36, 32);
    EXPECT_NE(left.r, right.r);
    // Scale 0.5 with offset 0.5 shows only the right half of the image, green, across the quad.
    m.SetTextureScale(ShaderProperty::kMainTex, {0.5f, 1});
    m.SetTextureOffset(ShaderProperty::kMainTex, {0.5f, 0});
    EXPECT_RGB_NEAR(RenderAndRead(28, 32), 0, 1, 0);
    EXPECT_RGB_NEAR(Pixel(36, 32), 0, 1, 0);
    // Offset 0 with scale 0.5 shows the left half, red.
    m.SetTextureOffset(ShaderProperty::kMainTex, {0, 0});
    EXPECT_RGB_NEAR(RenderAndRead(28, 32), 1, 0, 0);
    EXPECT_RGB_NEAR(Pixel(36, 32), 1, 0, 0);
}

TEST_P(GlRenderBackendTest, ScreenSpaceUiBlendsInOrderAndReadsAlpha8AsCoverage) {
    AddCamera({0, 0, 0, 1});
    auto quad = [&](float x0, float y0, float x1, float y1, Color c, const Texture* t) {
        const uint32_t base = static_cast<uint32_t>(frame_.uiVertices.size());
        frame_.uiVertices.push_back({{x0, y0, 0}, {0, 0}, c});
        frame_.uiVertices.push_back({{x1, y0, 0}, {1, 0}, c});
        frame_.uiVertices.push_back({{x1, y1, 0}, {1, 1}, c});
        frame_.uiVertices.push_back({{x0, y1, 0}, {0, 1}, c});
        UiBatch batch;
        batch.texture = t;
        batch.firstIndex = static_cast<uint32_t>(frame_.uiIndices.size());
        batch.indexCount = 6;
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame_.uiIndices.push_back(base + i);
        frame_.uiBatches.push_back(batch);
    };
    Texture coverage(2, 1, TextureFormat::Alpha8, "coverage");
    coverage.EditPixels() = {0, 255};
    coverage.MarkChanged();
    coverage.filter = TextureFilter::Point;
    quad(0, 0, 32, 32, {1, 0, 0, 0.5f}, nullptr);    // bottom-left: half red over black
    quad(16, 16, 48, 48, {0, 1, 0, 0.5f}, nullptr);  // overlaps it, drawn later
    quad(0, 48, 64, 64, {1, 1, 0, 1}, &coverage);    // top band: clear on the left, yellow on the right
    UiLayer layer;
    layer.space = UiLayer::Space::Screen;
    layer.viewProjection = RenderFrame::ScreenProjection(kSize, kSize);
    layer.batchCount = 3;
    frame_.uiLayers.push_back(layer);

    EXPECT_RGB_NEAR(RenderAndRead(8, 8), 0.5, 0, 0);
    EXPECT_RGB_NEAR(Pixel(24, 24), 0.25, 0.5, 0);  // green at half over the half red
    EXPECT_RGB_NEAR(Pixel(40, 40), 0, 0.5, 0);
    EXPECT_RGB_NEAR(Pixel(56, 8), 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(8, 56), 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(56, 56), 1, 1, 0);
}

TEST_P(GlRenderBackendTest, DebugLinesShowOnlyWhenTurnedOn) {
    AddCamera({0, 0, 0, 1});
    // A horizontal line through the view's centre at depth 5.
    frame_.lines.push_back({{-10, 0, 5}, {1, 1, 1, 1}});
    frame_.lines.push_back({{10, 0, 5}, {1, 1, 1, 1}});
    auto brightestInColumn = [&](int x) {
        int best = 0;
        for (int y = 28; y < 36; ++y) best = std::max(best, Pixel(x, y).r);
        return best;
    };
    RenderAndRead(0, 0);
    EXPECT_EQ(brightestInColumn(10), 0);
    backend_->SetDebugLinesVisible(true);
    RenderAndRead(0, 0);
    EXPECT_GT(brightestInColumn(10), 200);
}

TEST_P(GlRenderBackendTest, ShadowMapDarkensEverySurfaceUnderACasterWithSoftEdges) {
    // Looking straight down from 10 units up at a white lit ground with a step on it; the light
    // comes in at 45 degrees travelling +x, so a point at height y throws its shadow y units
    // along +x. The cube (y 2.5..3.5, x -0.5..0.5) shades the step's top (y 1) over x 1..3, not the
    // ground: a planar shadow on y = 0 would land at x 2.5..4.
    std::unique_ptr<Mesh> cube = PrimitiveMesh::Create(PrimitiveType::Cube);
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material white("white", "Toon");
    white.SetMainColor({1, 1, 1, 1});
    white.SetColor(ShaderProperty::kShadowColor, {0, 0, 0, 1});
    white.SetFloat("_ShadeBands", 1);
    backend_->Settings().shadowSoftness = 0.6f;  // two pixels of this small view
    struct Case {
        const char* what;
        LightShadows shadows;
        float strength;
    };
    for (const Case& c : {Case{"soft", LightShadows::Soft, 1.0f}, Case{"hard", LightShadows::Hard, 1.0f},
                          Case{"soft at half strength", LightShadows::Soft, 0.5f},
                          Case{"off", LightShadows::None, 1.0f}}) {
        SCOPED_TRACE(c.what);
        frame_.Reset(kSize, kSize);
        frame_.mainLight.present = true;
        frame_.mainLight.direction = Vector3(1, -1, 0).Normalized();
        frame_.mainLight.shadows = c.shadows;
        frame_.mainLight.shadowStrength = c.strength;
        CameraPass& pass = frame_.AddCamera();
        pass.view = Matrix4x4::View({0, 10, 0}, Quaternion::Euler(90, 0, 0));
        pass.projection = Matrix4x4::Perspective(90, 1, 0.1f, 100);
        pass.pixelRect = {0, 0, kSize, kSize};
        pass.backgroundColor = {0, 0, 1, 1};
        pass.opaque.push_back(Item(quad.get(), &white, {0, 0, 0}, {20, 20, 1}, Quaternion::Euler(90, 0, 0)));
        pass.opaque.push_back(Item(cube.get(), &white, {2.25f, 0.5f, 0}, {3.5f, 1, 6}));  // the step
        pass.opaque.push_back(Item(cube.get(), &white, {0, 3, 0}, {1, 1, 1}));
        const Matrix4x4 vp = pass.projection * pass.view;
        auto pixelOf = [&](Vector3 world) {
            Vector3 ndc = vp.MultiplyPoint(world);
            return std::pair<int, int>{static_cast<int>((ndc.x + 1) * 0.5f * kSize),
                                       static_cast<int>((ndc.y + 1) * 0.5f * kSize)};
        };
        const auto [sx, sy] = pixelOf({2, 1, 0});       // the step's top, in the shadow
        const auto [tx, ty] = pixelOf({3.7f, 1, 0});    // the step's top, beyond it
        const auto [gx, gy] = pixelOf({-2.5f, 0, 0});   // the ground, away from everything
        const float expected = c.shadows == LightShadows::None ? 1.0f : 1.0f - c.strength;
        EXPECT_RGB_NEAR(RenderAndRead(sx, sy), expected, expected, expected);
        EXPECT_RGB_NEAR(Pixel(tx, ty), 1, 1, 1);
        EXPECT_RGB_NEAR(Pixel(gx, gy), 1, 1, 1);
        // Across the shadow's far edge (x 3) a soft shadow passes through grey; a hard one steps.
        const int edgeY = pixelOf({3, 1, 0}).second;
        int greys = 0;
        for (int x = pixelOf({2.6f, 1, 0}).first; x <= pixelOf({3.4f, 1, 0}).first; ++x) {
            const int r = Pixel(x, edgeY).r;
            greys += (r > 40 && r < 215) ? 1 : 0;
        }
        if (c.shadows == LightShadows::Soft && c.strength == 1.0f) {
            EXPECT_GE(greys, 2) << "a soft edge";
        }
        if (c.shadows == LightShadows::Hard) {
            EXPECT_LE(greys, 1) << "a hard edge";
        }
    }
}

TEST_P(GlRenderBackendTest, UploadsAMeshAgainOnlyWhenItChanges) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material red("red", "Unlit");
    red.SetMainColor({1, 0, 0, 1});
    AddCamera({0, 0, 1, 1}).opaque.push_back(Item(quad.get(), &red, {0, 0, 5}));
    backend_->Render(frame_);
    backend_->Render(frame_);
    EXPECT_EQ(backend_->Cache().MeshUploads(), 1u);
    // Move the quad's corners far left: the new geometry must reach the screen.
    std::vector<Vector3> moved(quad->Vertices());
    for (Vector3& v : moved) v.x -= 2;
    quad->SetVertices(moved);
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0, 0, 1);
    EXPECT_EQ(backend_->Cache().MeshUploads(), 2u);
}

TEST_P(GlRenderBackendTest, ParticlesAreRoundQuadsThatFaceTheCamera) {
    Engine engine;
    Entity* fx = Entity::Create("Sparks");
    fx->GetTransform().SetPosition({5, 0, 0});
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = 4;
    ps->main.startLifetime = 10;
    ps->main.startColor = MinMaxColor(Color{1, 0, 0, 1});
    ps->main.simulationSpace = ParticleSimulationSpace::Local;
    ps->shape.type = ParticleShapeType::Point;
    ps->Emit(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    // The camera looks along +x at the particle 5 units away: a quad left in its own x-y plane would
    // be seen edge on; a billboard 4 units across spans 4 / 5 of the half-view: 25.6 pixels.
    CameraPass& pass = AddCamera({0, 0, 1, 1});
    pass.view = Matrix4x4::View(Vector3::Zero(), Quaternion::Euler(0, 90, 0));
    ParticleDrawItem item;
    item.system = ps;
    item.localToWorld = fx->GetTransform().LocalToWorldMatrix();
    pass.particles.push_back(item);
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 1, 0, 0);
    // Round, not square: near the quad's corner (1.1 radii out) the background shows; halfway out
    // along an axis the dot is solid.
    EXPECT_RGB_NEAR(Pixel(32 + 10, 32 + 10), 0, 0, 1);
    EXPECT_RGB_NEAR(Pixel(32 + 6, 32), 1, 0, 0);
    EXPECT_RGB_NEAR(Pixel(32, 32 - 6), 1, 0, 0);
}

TEST_P(GlRenderBackendTest, WorldSpaceUiIsHiddenBehindNearerGeometry) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material wall("wall", "Unlit");
    wall.SetMainColor({0, 0, 1, 1});
    CameraPass& pass = AddCamera({0, 0, 0, 1});
    // An opaque quad at depth 5 covers the right half of the centre row; a world-space UI quad at
    // depth 8 spans the whole centre: it shows left of the wall and is hidden behind it.
    pass.opaque.push_back(Item(quad.get(), &wall, {1.5f, 0, 5}, {3, 3, 1}));
    for (Vector3 v : {Vector3{-4, -1, 8}, Vector3{4, -1, 8}, Vector3{4, 1, 8}, Vector3{-4, 1, 8}})
        frame_.uiVertices.push_back({v, {0, 0}, Color{1, 1, 0, 1}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame_.uiIndices.push_back(i);
    frame_.uiBatches.push_back({nullptr, nullptr, 0, 6});
    UiLayer layer;
    layer.space = UiLayer::Space::World;
    layer.viewProjection = pass.projection * pass.view;
    layer.batchCount = 1;
    frame_.uiLayers.push_back(layer);
    EXPECT_RGB_NEAR(RenderAndRead(20, 32), 1, 1, 0);
    EXPECT_RGB_NEAR(Pixel(44, 32), 0, 0, 1);
}

// A frame with 3D, text and a plain image, drawn twice: every untextured draw samples white,
// whatever the draw before it left bound (the glyph page, here).
TEST_P(GlRenderBackendTest, UntexturedDrawsSampleWhiteWhateverWasBoundBefore) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material floor("floor", "Toon");
    floor.SetMainColor({0.2f, 0.8f, 0.4f, 1});
    Texture glyphs(2, 1, TextureFormat::Alpha8, "glyph page");
    glyphs.EditPixels() = {0, 255};
    glyphs.MarkChanged();
    glyphs.filter = TextureFilter::Point;
    auto build = [&] {
        frame_.Reset(kSize, kSize);
        frame_.mainLight.present = true;
        frame_.mainLight.direction = {0, 0, 1};
        AddCamera().opaque.push_back(Item(quad.get(), &floor, {0, 0, 5}, {6, 6, 1}));
        UiQuad(0, 48, 32, 64, {1, 1, 1, 1}, &glyphs);  // text: clear, then a white glyph
        UiQuad(40, 0, 64, 16, {0.9f, 0.3f, 0.1f, 1}, nullptr);  // a plain image after the text
    };
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        build();
        EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0.2, 0.8, 0.4);  // the untextured floor
        EXPECT_RGB_NEAR(Pixel(52, 8), 0.9, 0.3, 0.1);           // the plain image
        EXPECT_RGB_NEAR(Pixel(24, 56), 1, 1, 1);                // the glyph
    }
}

TEST_P(GlRenderBackendTest, EdgesAreAntiAliasedWithFourSamples) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Material red("red", "Unlit");
    red.SetMainColor({1, 0, 0, 1});
    // A quad turned 30 degrees: its edges cross pixels at every height. With four samples a pixel
    // the edge cuts is a mix of the two sides, in quarter steps.
    AddCamera({0, 0, 0, 1})
        .opaque.push_back(Item(quad.get(), &red, {0, 0, 5}, {4, 4, 1}, Quaternion::Euler(0, 0, 30)));
    RenderAndRead(0, 0);
    ASSERT_EQ(backend_->Samples(), 4);
    int mixed = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int r = Pixel(x, y).r;
            mixed += (r > 20 && r < 235) ? 1 : 0;
        }
    EXPECT_GT(mixed, 40) << "pixels on the edges blend the two sides";
}

// Transparent texels are stored premultiplied, so filtering between an opaque white texel and a
// transparent black one gives white at part coverage: no dark fringe over a white background.
TEST_P(GlRenderBackendTest, FilteredEdgesOfTransparentTexelsLeaveNoDarkFringe) {
    Texture sprite(2, 1, TextureFormat::RGBA8, "sprite");
    sprite.SetPixel(0, 0, {1, 1, 1, 1});
    sprite.SetPixel(1, 0, {0, 0, 0, 0});
    sprite.filter = TextureFilter::Bilinear;
    AddCamera({1, 1, 1, 1});
    UiQuad(0, 0, 64, 64, {1, 1, 1, 1}, &sprite);
    RenderAndRead(0, 0);
    for (int x = 0; x < kSize; x += 4) EXPECT_GE(Pixel(x, 32).r, 253) << "x " << x;
    // A tinted sprite keeps its tint across the blend: half-covered red over white is pink.
    frame_.Reset(kSize, kSize);
    AddCamera({1, 1, 1, 1});
    UiQuad(0, 0, 64, 64, {1, 0, 0, 1}, &sprite);
    const Rgba mid = RenderAndRead(32, 32);
    EXPECT_GE(mid.r, 253);
    EXPECT_NEAR(mid.g, 128, 12);
    // A half-transparent texel is half its colour over black, not all of it.
    Texture glass(1, 1, TextureFormat::RGBA8, "glass");
    glass.SetPixel(0, 0, {1, 0, 0, 0.5f});
    frame_.Reset(kSize, kSize);
    AddCamera({0, 0, 0, 1});
    UiQuad(0, 0, 64, 64, {1, 1, 1, 1}, &glass);
    EXPECT_RGB_NEAR(RenderAndRead(32, 32), 0.5, 0, 0);
}

TEST_P(GlRenderBackendTest, ClipRectangleCutsUiToTheMaskWhereverItIs) {
    AddCamera({0, 0, 0, 1});
    // The mask's space is the layer's shifted by (-16, -16): its rectangle 0..16 covers pixels 16..32.
    UiClip clip;
    clip.fromLayer = Matrix4x4::TRS({-16, -16, 0}, Quaternion::Identity(), {1, 1, 1});
    clip.rect = {0, 0, 16, 16};
    frame_.uiClips.push_back(clip);
    UiQuad(0, 0, 64, 64, {1, 1, 0, 1}, nullptr, 0);     // a streak across everything, masked
    UiQuad(40, 40, 64, 64, {0, 0, 1, 1}, nullptr);      // and an unmasked image after it
    EXPECT_RGB_NEAR(RenderAndRead(24, 24), 1, 1, 0);
    EXPECT_RGB_NEAR(Pixel(8, 8), 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(36, 24), 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(50, 50), 0, 0, 1);
}

TEST_P(GlRenderBackendTest, Alpha8TextureOnAMeshReadsAsWhiteCoverage) {
    std::unique_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    Texture coverage(2, 1, TextureFormat::Alpha8, "coverage");
    coverage.EditPixels() = {0, 255};
    coverage.MarkChanged();
    coverage.filter = TextureFilter::Point;
    Material m("fade", "Unlit");
    m.SetMainColor({0, 1, 0, 1});
    m.SetMainTexture(&coverage);
    m.SetRenderQueue(kTransparentQueue);
    AddCamera({0, 0, 1, 1}).transparent.push_back(Item(quad.get(), &m, {0, 0, 5}));
    const Rgba a = RenderAndRead(28, 32), b = Pixel(36, 32);
    // One half shows the green colour, the other the blue background: never red.
    const Rgba& green = a.g > b.g ? a : b;
    const Rgba& clear = a.g > b.g ? b : a;
    EXPECT_RGB_NEAR(green, 0, 1, 0);
    EXPECT_RGB_NEAR(clear, 0, 0, 1);
}

TEST_P(GlRenderBackendTest, WorldSpaceUiAndParticlesBlendBackToFront) {
    Engine engine;
    auto spark = [&](float depth, Color c) {
        Entity* fx = Entity::Create("Spark");
        fx->GetTransform().SetPosition({0, 0, depth});
        ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->main.startSize = depth * 0.4f;
        ps->main.startLifetime = 10;
        ps->main.startColor = MinMaxColor(c);
        ps->main.simulationSpace = ParticleSimulationSpace::Local;
        ps->shape.type = ParticleShapeType::Point;
        ps->Emit(1);
        ParticleDrawItem item;
        item.system = ps;
        item.localToWorld = fx->GetTransform().LocalToWorldMatrix();
        item.viewDepth = depth;
        return item;
    };
    CameraPass& pass = AddCamera({0, 0, 0, 1});
    // A red spark behind a world canvas at depth 8 and a green one in front of it, on the left
    // and the right; the canvas is an opaque yellow band across the middle.
    Entity* cameraEntity = Entity::Create("Camera");
    Camera* camera = cameraEntity->AddComponent<Camera>();
    pass.camera = camera;
    ParticleDrawItem behind = spark(12, {1, 0, 0, 1}), front = spark(5, {0, 1, 0, 1});
    behind.localToWorld = Matrix4x4::TRS({-4.8f, 0, 12}, Quaternion::Identity(), {1, 1, 1});
    front.localToWorld = Matrix4x4::TRS({2, 0, 5}, Quaternion::Identity(), {1, 1, 1});
    pass.particles.push_back(behind);
    pass.particles.push_back(front);
    for (Vector3 v : {Vector3{-8, -1, 8}, Vector3{8, -1, 8}, Vector3{8, 1, 8}, Vector3{-8, 1, 8}})
        frame_.uiVertices.push_back({v, {0, 0}, Color{1, 1, 0, 1}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame_.uiIndices.push_back(i);
    frame_.uiBatches.push_back({nullptr, nullptr, 0, 6});
    UiLayer layer;
    layer.space = UiLayer::Space::World;
    layer.viewProjection = pass.projection * pass.view;
    layer.camera = camera;
    layer.viewDepth = 8;
    layer.batchCount = 1;
    frame_.uiLayers.push_back(layer);
    // The spark in front of the canvas shows over it; the one behind is hidden by it.
    EXPECT_RGB_NEAR(RenderAndRead(32 + 13, 32), 0, 1, 0);
    EXPECT_RGB_NEAR(Pixel(32 - 13, 32), 1, 1, 0);
}

// A screen hidden for longer than the idle time and shown again draws at once: its textures are
// still there while they fit the budget, and a destroyed texture is let go of in its frame.
TEST_P(GlRenderBackendTest, IdleTexturesStayWithinTheBudgetAndDestroyedOnesGo) {
    auto icon = std::make_unique<Texture>(4, 4, TextureFormat::RGBA8, "icon");
    icon->Fill({1, 0, 1, 1});
    auto showIcon = [&](bool shown) {
        frame_.Reset(kSize, kSize);
        AddCamera();
        if (shown) UiQuad(0, 0, 64, 64, {1, 1, 1, 1}, icon.get());
        backend_->Render(frame_);
    };
    showIcon(true);
    ASSERT_EQ(backend_->Cache().TextureUploads(), 1u);
    for (int i = 0; i < GlResourceCache::kEvictAfterFrames + 60; ++i) showIcon(false);
    showIcon(true);
    EXPECT_EQ(backend_->Cache().TextureUploads(), 1u) << "shown again without an upload";
    EXPECT_EQ(backend_->Cache().TextureCount(), 1u);
    icon.reset();
    showIcon(false);
    EXPECT_EQ(backend_->Cache().TextureCount(), 0u) << "a destroyed texture is freed";
    EXPECT_EQ(backend_->Cache().TextureBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlRenderBackendTest, ::testing::Values(GlProfile::Core33, GlProfile::Es30),
                         [](const ::testing::TestParamInfo<GlProfile>& test) {
                             return test.param == GlProfile::Es30 ? "Es30" : "Core33";
                         });

}  // namespace
}  // namespace lh
