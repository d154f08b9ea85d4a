/*
 * Checks how Camera maps between world, viewport and screen in both directions, for perspective
 * and orthographic views, and how the main camera is chosen. Expected values come from plain
 * geometry or from mapping a point there and back, so the projection is not tested against itself
 * alone. The fixture's screen is 1080 x 1920, and the aspect follows it unless a test changes the
 * size. Viewport coordinates run from 0 to 1, and z carries the depth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class CameraTest : public test::EngineFixture {
protected:
    Camera& MakeCamera(Vector3 position, Vector3 euler) {
        Entity* e = Entity::Create("Camera");
        e->GetTransform().SetPosition(position);
        e->GetTransform().SetEulerAngles(euler);
        return *e->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointAtTheCentreOfTheViewMapsToTheViewportCentre) {
    Camera& cam = MakeCamera({1, 2, -3}, {30, 45, 0});
    Vector3 ahead = cam.GetTransform().Position() + cam.GetTransform().Forward() * 10.0f;
    Vector3 v = cam.WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10.0f, 1e-4f) << "z is the depth along the camera's forward";
    Vector3 s = cam.WorldToScreenPoint(ahead);
    // Half of 1080 and half of 1920: screen coordinates are the viewport position times the pixel
    // size.
    EXPECT_NEAR(s.x, 540.0f, 1e-2f);
    EXPECT_NEAR(s.y, 960.0f, 1e-2f);
}

TEST_F(CameraTest, EdgesOfTheFieldOfViewMapToTheViewportEdges) {
    // Camera at the origin looking along +z: a point at depth d and height d * tan(fov / 2) sits on
    // the top edge; horizontally the half-width is that times the aspect (1080 / 1920).
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 60;
    // At depth 7 with a 60 degree view, the half-height is 7 * tan(30°), about 4.04, and the
    // half-width is that times 0.5625, about 2.27.
    const float d = 7, half = d * std::tan(30.0f * Mathf::Deg2Rad), aspect = 1080.0f / 1920.0f;
    struct Case {
        Vector3 world;
        Vector2 viewport;
    } cases[] = {
        {{0, half, d}, {0.5f, 1}},
        {{0, -half, d}, {0.5f, 0}},
        {{half * aspect, 0, d}, {1, 0.5f}},
        {{-half * aspect, -half, d}, {0, 0}},
        {{half * aspect * 0.5f, half * 0.5f, d}, {0.75f, 0.75f}},
    };
    for (const Case& c : cases) {
        Vector3 v = cam.WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f) << c.world.x << "," << c.world.y;
        // The same depth must go back in: a viewport position alone names a whole line of world
        // points.
        Vector3 back = cam.ViewportToWorldPoint({c.viewport.x, c.viewport.y, d});
        EXPECT_TRUE(Vector3::Approximately(back, c.world, 1e-4f));
    }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam.Aspect(), 1080.0f / 1920.0f, 1e-6f);
    Screen::SetSize(800, 400);
    EXPECT_NEAR(cam.Aspect(), 2.0f, 1e-6f);
    // Half of the 800 pixel width leaves a 400 x 400 rectangle, so the aspect drops from 2 to 1.
    // The top right corner of the viewport is then screen point (400, 400), not (800, 400).
    cam.viewportRect = {0, 0, 0.5f, 1};
    EXPECT_NEAR(cam.Aspect(), 1.0f, 1e-6f) << "the camera's own rectangle sets the aspect";
    Vector3 s = cam.ViewportToScreenPoint({1, 1, 0});
    EXPECT_FLOAT_EQ(s.x, 400);
    EXPECT_FLOAT_EQ(s.y, 400);
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPointSeenThere) {
    // Turned about three axes, so a wrong rotation order or a lost roll would make the ray miss.
    Camera& cam = MakeCamera({3, 4, -10}, {10, -20, 5});
    Vector3 target{1, 2, 5};
    Vector3 s = cam.WorldToScreenPoint(target);
    Ray ray = cam.ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // The closest point of the ray to the target is the target itself.
    float t = Vector3::Dot(target - ray.origin, ray.direction);
    // t is the target's distance along the unit direction; a positive value puts the target in
    // front of the origin, not behind it.
    EXPECT_GT(t, 0);
    EXPECT_LT(Vector3::Distance(ray.GetPoint(t), target), 1e-3f);

    Ray centre = cam.ViewportPointToRay({0.5f, 0.5f});
    EXPECT_TRUE(Vector3::Approximately(centre.direction, cam.GetTransform().Forward(), 1e-5f));
    // Measured along the forward axis, as the near plane is a plane and not a sphere around the
    // camera.
    EXPECT_NEAR(Vector3::Dot(centre.origin - cam.GetTransform().Position(), cam.GetTransform().Forward()),
                cam.nearClipPlane, 1e-4f)
        << "rays start on the near plane";
}

TEST_F(CameraTest, OrthographicViewSpansTwiceItsSizeVertically) {
    Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 4;
    // A size of 4 covers y from -4 to 4, so y = 4 is the top edge. The depth is 20 - (-5) = 25.
    Vector3 top = cam.WorldToViewportPoint({0, 4, 20});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    EXPECT_NEAR(top.z, 25.0f, 1e-4f);
    // The half-width is 4 * 0.5625 = 2.25, the same at this depth of 6 as at any other.
    Vector3 right = cam.WorldToViewportPoint({4 * 1080.0f / 1920.0f, 0, 1});
    EXPECT_NEAR(right.x, 1.0f, 1e-5f) << "depth does not shrink an orthographic view";
    // Even from a corner the ray points straight ahead, because orthographic rays are parallel.
    Ray r = cam.ViewportPointToRay({1, 1});
    EXPECT_TRUE(Vector3::Approximately(r.direction, Vector3::Forward(), 1e-6f));
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportMapping) {
    // A yaw of 90 degrees looks along +x, so the point at x = 12 lies 10 units ahead of the camera
    // at x = 2.
    Camera& cam = MakeCamera({2, 1, 0}, {0, 90, 0});
    Vector3 p{12, 3, 1};
    Vector3 ndc = cam.ViewProjectionMatrix().MultiplyPoint(p);
    Vector3 v = cam.WorldToViewportPoint(p);
    // Normalized device coordinates run from -1 to 1; halving and adding 0.5 brings them to the
    // viewport's 0 to 1.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-5f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(CameraTest, UnusableClipPlanesAreReportedOnceAndStayFinite) {
    CapturingLogSink log;
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0;
    cam.farClipPlane = -1;
    Matrix4x4 a = cam.ProjectionMatrix();
    // The second call must stay silent: the matrix is asked for again and again, and an error each
    // time would flood the log.
    cam.ProjectionMatrix();
    EXPECT_EQ(log.Count(LogLevel::Error, "clip planes"), 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(a.At(r, c)));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({}, {});
    Camera& tagged = MakeCamera({}, {});
    // With no tag set, the camera made first wins; the tag below then overrides that order.
    EXPECT_EQ(Camera::Main(), &first);
    tagged.GetEntity().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    // The tagged camera still exists but no longer counts while disabled, so the choice falls back
    // to the untagged one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Destroys at once, not at the end of the frame, so the next line can already expect no
    // camera: the tagged one is still disabled.
    World::DestroyImmediate(&first.GetEntity());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RigFindsTheCameraOnItselfOrADescendant) {
    Entity* rig = Entity::Create("Rig");
    Entity* arm = Entity::Create("Arm", {.parent = &rig->GetTransform()});
    // Two levels below the rig, so a search of the direct children alone would miss it.
    Entity* lens = Entity::Create("Lens", {.parent = &arm->GetTransform()});
    Camera* cam = lens->AddComponent<Camera>();
    EXPECT_EQ(rig->GetComponentInChildren<Camera>(), cam);
}

}  // namespace
}  // namespace lh
