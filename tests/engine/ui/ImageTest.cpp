#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

struct MeshArea {
    double area = 0;
    Vector2 centroid;
};

// Area and centroid of the triangles in `mesh` (in the rectangle's local space).
MeshArea Measure(const UiMesh& mesh) {
    MeshArea m;
    double cx = 0, cy = 0;
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        Vector3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        double area = 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        m.area += area;
        cx += area * (a.x + b.x + c.x) / 3;
        cy += area * (a.y + b.y + c.y) / 3;
    }
    if (m.area > 0) m.centroid = {static_cast<float>(cx / m.area), static_cast<float>(cy / m.area)};
    return m;
}

// The filled fraction by the definition of each fill, sampled on a grid over the unit square that
// maps onto the rectangle: a point is filled when its angle about the pivot, counted from the start
// direction in the fill's sense, is within the swept angle.
double SampledFraction(FillMethod m, int origin, bool clockwise, float f) {
    if (m == FillMethod::Horizontal || m == FillMethod::Vertical) return f;
    Vector2 pivot;
    float start, total;
    if (m == FillMethod::Radial90) {
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float up[4] = {90, 0, 270, 180};  // clockwise from: the left edge, top, right, bottom
        pivot = corners[origin];
        total = 90;
        start = clockwise ? up[origin] : up[origin] - 90;
    } else if (m == FillMethod::Radial180) {
        const Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float from[4] = {180, 90, 0, 270};
        pivot = mids[origin];
        total = 180;
        start = clockwise ? from[origin] : from[origin] - 180;
    } else {
        const float from[4] = {270, 0, 90, 180};
        pivot = {0.5f, 0.5f};
        total = 360;
        start = from[origin];
    }
    const int n = 400;
    int filled = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vector2 p{(x + 0.5f) / n, (y + 0.5f) / n};
            float angle = std::atan2(p.y - pivot.y, p.x - pivot.x) * Mathf::Rad2Deg;
            float along = std::fmod((angle - start) * (clockwise ? -1.0f : 1.0f) + 720.0f, 360.0f);
            filled += along <= total * f;
        }
    return static_cast<double>(filled) / (n * n);
}

class ImageTest : public test::EngineFixture {
protected:
    // A 200 x 100 image centred on its origin: local x in [-100, 100], y in [-50, 50].
    Image& Make() {
        Entity* e = Entity::Create("Bar", {.rect = true});
        e->GetRectTransform()->SetSizeDelta({200, 100});
        auto* img = e->AddComponent<Image>();
        img->type = ImageType::Filled;
        return *img;
    }
    MeshArea Fill(Image& img, FillMethod method, int origin, bool clockwise, float amount) {
        img.fillMethod = method;
        img.fillOrigin = origin;
        img.fillClockwise = clockwise;
        img.SetFillAmount(amount);
        mesh_.Clear();
        img.PopulateMesh(mesh_);
        return Measure(mesh_);
    }
    UiMesh mesh_;
};

TEST_F(ImageTest, FillAmountIsClampedToZeroOne) {
    Image& img = Make();
    struct Case {
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {1.2f, 1}, {-3, 0}, {NAN, 0}, {INFINITY, 1}};
    for (const Case& c : cases) {
        img.SetFillAmount(c.in);
        EXPECT_EQ(img.FillAmount(), c.out) << c.in;
    }
}

TEST_F(ImageTest, EveryFillMethodCoversItsFractionOfTheRectangle) {
    Image& img = Make();
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                                  FillMethod::Radial180, FillMethod::Radial360};
    for (FillMethod m : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false})
                for (float f : {0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
                    SCOPED_TRACE(std::to_string(int(m)) + " origin " + std::to_string(origin) +
                                 (cw ? " cw " : " ccw ") + std::to_string(f));
                    EXPECT_NEAR(Fill(img, m, origin, cw, f).area, 20000.0 * SampledFraction(m, origin, cw, f),
                                20000.0 * 0.004);
                }
    EXPECT_EQ(Fill(img, FillMethod::Radial360, 0, true, 0).area, 0.0) << "nothing at 0";
}

TEST_F(ImageTest, FillsGrowFromTheirOrigin) {
    Image& img = Make();
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 centroid;  // hand-worked for the 200 x 100 rectangle
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f, {-50, 0}},
        {FillMethod::Horizontal, 1, true, 0.25f, {75, 0}},
        {FillMethod::Vertical, 1, true, 0.5f, {0, 25}},
        // From the bottom, clockwise: the first quarter is the lower-left quadrant.
        {FillMethod::Radial360, 0, true, 0.25f, {-50, -25}},
        {FillMethod::Radial360, 0, false, 0.25f, {50, -25}},
        {FillMethod::Radial360, 2, true, 0.5f, {50, 0}},
        // An eighth from the bottom, clockwise: the triangle centre, bottom middle, bottom-left corner.
        {FillMethod::Radial360, 0, true, 0.125f, {-100 / 3.0f, -50 + 50 / 3.0f}},
        // About the bottom edge's middle, clockwise from the left: the left half first.
        {FillMethod::Radial180, 0, true, 0.5f, {-50, 0}},
        // About the bottom-left corner, clockwise from the left edge: the triangle above the diagonal.
        {FillMethod::Radial90, 0, true, 0.5f, {-100 + 200 / 3.0f, -50 + 200 / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.method)) + " origin " + std::to_string(c.origin));
        MeshArea a = Fill(img, c.method, c.origin, c.clockwise, c.amount);
        EXPECT_TRUE(Vector2::Approximately(a.centroid, c.centroid, 0.05f))
            << a.centroid.x << ", " << a.centroid.y;
    }
}

TEST_F(ImageTest, TextureCoordinatesFollowTheSpritesRegion) {
    Texture tex(256, 128);
    Sprite sprite(&tex, {64, 32, 128, 64});
    Image& img = Make();
    img.type = ImageType::Filled;
    img.sprite = &sprite;
    Fill(img, FillMethod::Horizontal, 0, true, 0.5f);
    ASSERT_EQ(mesh_.Segments().size(), 1u);
    EXPECT_EQ(mesh_.Segments()[0].texture, &tex);
    for (const UiVertex& v : mesh_.Vertices()) {
        // Local x -100..100 spans u 0.25..0.75; y -50..50 spans v 0.25..0.75.
        EXPECT_NEAR(v.uv.x, 0.25f + (v.position.x + 100) / 200 * 0.5f, 1e-5f);
        EXPECT_NEAR(v.uv.y, 0.25f + (v.position.y + 50) / 100 * 0.5f, 1e-5f);
        EXPECT_LE(v.uv.x, 0.5f + 1e-5f) << "half filled: the left half of the region";
    }
}

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheMiddle) {
    auto rounded = Sprite::RoundedRect(64, 64, 16);
    Image& img = Make();
    img.type = ImageType::Sliced;
    img.sprite = rounded.get();
    img.PopulateMesh(mesh_);
    ASSERT_EQ(mesh_.Vertices().size(), 9u * 4u);
    EXPECT_NEAR(Measure(mesh_).area, 20000.0, 1e-2);
    // The first quad is the bottom-left corner: 16 x 16 units with the sprite's corner texels.
    const auto& v = mesh_.Vertices();
    EXPECT_EQ(v[0].position, Vector3(-100, -50, 0));
    EXPECT_EQ(v[2].position, Vector3(-84, -34, 0));
    EXPECT_TRUE(Vector2::Approximately(v[2].uv, {0.25f, 0.25f}, 1e-6f));

    // A rectangle smaller than both borders shrinks them together.
    img.GetRectTransform()->SetSizeDelta({16, 100});
    mesh_.Clear();
    img.PopulateMesh(mesh_);
    EXPECT_NEAR(Measure(mesh_).area, 1600.0, 1e-2);
    EXPECT_EQ(mesh_.Vertices()[2].position.x, 0.0f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInside) {
    Texture tex(100, 100);
    Sprite square(&tex);
    Image& img = Make();
    img.type = ImageType::Simple;
    img.sprite = &square;
    img.preserveAspect = true;
    img.PopulateMesh(mesh_);
    MeshArea a = Measure(mesh_);
    EXPECT_NEAR(a.area, 100.0 * 100.0, 1e-3);
    EXPECT_TRUE(Vector2::Approximately(a.centroid, {0, 0}, 1e-4f));
    EXPECT_EQ(img.PreferredWidth(), 100.0f);
    square.pixelsPerUnit = 200;
    EXPECT_EQ(img.PreferredWidth(), 50.0f) << "more pixels per unit, smaller in the layout";
}

TEST(SpriteTest, ProceduralShapesPaintWithSoftEdges) {
    auto rounded = Sprite::RoundedRect(64, 32, 12);
    const Texture* t = rounded->GetTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 64);
    EXPECT_EQ(t->Height(), 32);
    EXPECT_EQ(t->GetPixel(32, 16), Color::White()) << "inside: opaque white for tinting";
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << "the rounded corner is cut away";
    EXPECT_EQ(t->GetPixel(12, 0).a, 1.0f) << "the straight bottom edge is full";
    EXPECT_EQ(rounded->border, Vector4(12, 12, 12, 12));

    auto circle = Sprite::Circle(40);
    const Texture* c = circle->GetTexture();
    // On the outline the pixel is half covered; well inside and outside it is full and empty.
    EXPECT_EQ(c->GetPixel(20, 20).a, 1.0f);
    EXPECT_EQ(c->GetPixel(1, 1).a, 0.0f);
    float edge = c->GetPixel(0, 20).a;  // centre (0.5, 20.5): 19.5 from the centre, outline at 20
    EXPECT_GT(edge, 0.8f);
    EXPECT_LT(edge, 1.0f);

    auto ring = Sprite::Ring(40, 6);
    EXPECT_EQ(ring->GetTexture()->GetPixel(20, 20).a, 0.0f) << "hollow";
    EXPECT_EQ(ring->GetTexture()->GetPixel(2, 20).a, 1.0f);

    // An icon: a tick of two segments over a disc, in another colour.
    SpriteShape disc{
        .type = SpriteShapeType::Ellipse, .center = {16, 16}, .size = {32, 32}, .color = Color::Green()};
    SpriteShape a{.type = SpriteShapeType::Segment, .thickness = 4, .from = {8, 16}, .to = {14, 10}};
    SpriteShape b{.type = SpriteShapeType::Segment, .thickness = 4, .from = {14, 10}, .to = {25, 23}};
    auto tick = Sprite::FromShapes(32, 32, {disc, a, b}, "Tick");
    EXPECT_EQ(tick->GetTexture()->GetPixel(14, 10), Color::White());
    EXPECT_EQ(tick->GetTexture()->GetPixel(16, 26), Color::Green());

    CapturingLogSink log;
    auto huge = Sprite::FromShapes(5000, 10, {disc}, "Huge");
    EXPECT_EQ(huge->GetTexture(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "painted size 5000 x 10"), 1);
}

TEST(SpriteTest, GradientsBlendAcrossTheBoxAndFeatherSoftensTheEdge) {
    SpriteShape panel{.type = SpriteShapeType::Rect, .center = {8, 32}, .size = {16, 64}, .color = Color::Black()};
    panel.gradient = true;
    panel.gradientColor = Color::White();  // angle 90: black at the bottom, white at the top
    auto sprite = Sprite::FromShapes(16, 64, {panel}, "Gradient");
    const Texture* t = sprite->GetTexture();
    EXPECT_LT(t->GetPixel(8, 0).r, 0.02f);
    EXPECT_GT(t->GetPixel(8, 63).r, 0.98f);
    EXPECT_NEAR(t->GetPixel(8, 32).r, 0.5f, 0.02f);
    EXPECT_EQ(t->GetPixel(8, 32).a, 1.0f);

    SpriteShape glow{.type = SpriteShapeType::Ellipse, .center = {32, 32}, .size = {40, 40}};
    glow.feather = 16;
    auto soft = Sprite::FromShapes(64, 64, {glow}, "Glow");
    const float atOutline = soft->GetTexture()->GetPixel(52, 32).a;  // 20.5 from the centre
    EXPECT_GT(atOutline, 0.3f);
    EXPECT_LT(atOutline, 0.7f);
    EXPECT_GT(soft->GetTexture()->GetPixel(58, 32).a, 0.0f) << "the edge fades out beyond the outline";
    EXPECT_EQ(soft->GetTexture()->GetPixel(32, 32).a, 1.0f);
}

}  // namespace
}  // namespace lh
