/*
 * Checks how a scene of entities becomes a RenderFrame: which renderers a camera draws, in what
 * order, and which particles and main light come along. The fixture makes one camera before each
 * test, Box adds cube renderers in front of or around it, and Gather collects the scene into the
 * one frame that the fixture owns. A test therefore finishes its scene first, gathers, and then
 * reads the camera passes; a second Gather overwrites what the first one returned.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class SceneRendererTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Entity* cam = Entity::Create("Camera");
        camera_ = cam->AddComponent<Camera>();  // at the origin, looking along +z
    }
    MeshRenderer& Box(const char* name, Vector3 at, Material* material = nullptr) {
        Entity* e = Entity::Create(name);
        e->GetTransform().SetPosition(at);
        e->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return *r;
    }
    // Returns a reference to the member frame, not a copy. Reset has to come before Collect, or a
    // second call would find the first one's items still in the lists.
    const RenderFrame& Gather() {
        frame_.Reset(1080, 1920);
        renderer_.Collect(frame_);
        return frame_;
    }
    Camera* camera_ = nullptr;
    RenderFrame frame_;
    SceneRenderer renderer_;
};

TEST_F(SceneRendererTest, DrawsWhatTheCameraSeesOnItsLayersFrontToBack) {
    MeshRenderer& far = Box("Far", {0, 0, 20});
    MeshRenderer& near = Box("Near", {0, 0, 5});
    Box("Behind", {0, 0, -5});
    Box("Aside", {100, 0, 5});
    MeshRenderer& hidden = Box("OtherLayer", {0, 1, 6});
    hidden.GetEntity().SetLayer(3);
    // Clears bit 3 alone. The box on layer 3 stands at z = 6, within view, so the mask is the only
    // thing that can drop it.
    camera_->cullingMask = kAllLayers & ~(1u << 3);

    const RenderFrame& f = Gather();
    ASSERT_EQ(f.cameraCount, 1u);
    const CameraPass& pass = f.cameras[0];
    EXPECT_EQ(pass.camera, camera_);
    ASSERT_EQ(pass.opaque.size(), 2u);
    // Row 2, column 3 is the z translation, which tells the boxes apart when their meshes may be
    // the same cube.
    EXPECT_EQ(pass.opaque[0].localToWorld.At(2, 3), 5.0f) << "nearest first";
    EXPECT_NEAR(pass.opaque[0].viewDepth, 5.0f, 1e-5f);
    EXPECT_EQ(pass.opaque[0].mesh, near.GetMesh());
    EXPECT_EQ(pass.opaque[1].mesh, far.GetMesh());
    EXPECT_EQ(pass.opaque[0].material, nullptr) << "no material: the backend's default";
}

TEST_F(SceneRendererTest, TransparentRenderersDrawBySortingOrderThenBackToFront) {
    Material glass("Glass");
    glass.SetRenderQueue(kTransparentQueue);
    Box("Near", {0, 0, 4}, &glass);
    Box("Far", {0, 0, 30}, &glass);
    MeshRenderer& front = Box("Overlay", {0, 0, 40}, &glass);
    // By distance alone this box, at 40 the farthest, would be drawn first. Sorting order is
    // compared before depth, so the result is 30, 4, 40.
    front.sortingOrder = 1;
    const CameraPass& pass = Gather().cameras[0];
    ASSERT_EQ(pass.transparent.size(), 3u);
    EXPECT_TRUE(pass.opaque.empty());
    EXPECT_NEAR(pass.transparent[0].viewDepth, 30, 1e-4f);
    EXPECT_NEAR(pass.transparent[1].viewDepth, 4, 1e-4f);
    EXPECT_NEAR(pass.transparent[2].viewDepth, 40, 1e-4f) << "a higher sorting order draws last";
}

TEST_F(SceneRendererTest, CamerasByDepthWithParticlesAndTheMainLight) {
    Entity* second = Entity::Create("Overlay Camera");
    auto* top = second->AddComponent<Camera>();
    // Below the depth of the fixture's camera, so this one leads although it was created second,
    // and the fixture's camera is at index 1.
    top->depth = -1;
    Entity* sun = Entity::Create("Sun");
    // A quarter turn about x swings the forward axis from +z to straight down, the direction
    // expected of the main light below.
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 2;
    Entity* fx = Entity::Create("Sparks");
    fx->GetTransform().SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Clearing first leaves the system with just the three particles emitted by hand, and a start
    // speed of 0 keeps them from flying off.
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    ps->main.startSpeed = 0;
    ps->Emit(3);

    const RenderFrame& f = Gather();
    ASSERT_EQ(f.cameraCount, 2u);
    EXPECT_EQ(f.cameras[0].camera, top) << "lower depth first";
    ASSERT_EQ(f.cameras[1].particles.size(), 1u);
    EXPECT_EQ(f.cameras[1].particles[0].system, ps);
    EXPECT_TRUE(f.mainLight.present);
    EXPECT_TRUE(Vector3::Approximately(f.mainLight.direction, Vector3::Down(), 1e-5f));
    EXPECT_FLOAT_EQ(f.mainLight.intensity, 2);

    RecordingRenderBackend backend;
    backend.Render(f);
    EXPECT_EQ(backend.FrameCount(), 1);
    EXPECT_EQ(backend.LastFrame().cameraCount, 2u);
}

TEST_F(SceneRendererTest, GatheringAgainReusesTheFrame) {
    for (int i = 0; i < 8; ++i) Box("B", {static_cast<float>(i) * 0.4f, 0, 10});
    Gather();
    // The same address after the second Gather shows that the list kept its storage; a size of 8
    // rather than 16 shows that it was emptied before being refilled.
    const MeshDrawItem* storage = frame_.cameras[0].opaque.data();
    Gather();
    EXPECT_EQ(frame_.cameras[0].opaque.data(), storage);
    EXPECT_EQ(frame_.cameras[0].opaque.size(), 8u);
}

}  // namespace
}  // namespace lh
