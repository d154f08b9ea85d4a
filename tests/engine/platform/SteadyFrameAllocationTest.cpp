// A steady scene must draw without touching the heap: the renderer's streams, the mesh cache and
// the rope tube reuse their storage once warmed up. This program links the counting allocator.
#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/platform/SdlWindow.h"
#include "engine/platform/gl/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RopeTubeMesh.h"

namespace {
// Allocations so far in this test program (the shared counter replaces operator new).
long AllocationsSoFar() { return static_cast<long>(lh::bench::AllocationCount()); }
}  // namespace

namespace lh {
namespace {

// Renders a scene that covers the backend's main paths (opaque and transparent meshes, a rope
// rebuilt each frame, UI and debug lines) and counts heap allocations while it does so. One
// RenderFrame, one tube mesh and one builder live through the whole test, since reuse of their
// storage is what is measured. The first frames may allocate while buffers grow; after that the
// count must not move.
TEST(SteadyFrame, RebuildingTheRopeAndDrawingAllocateNothing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings ws;
    ws.width = 128;
    ws.height = 128;
    ws.vsync = false;
    PlatformResult error;
    auto window = SdlWindow::Open(ws, error);
    ASSERT_TRUE(window) << error.Error();
    // The lambda captures window by reference and the backend draws into that window's context.
    // Locals are destroyed in reverse order, so declaring the backend second makes it go first.
    auto backend = GlRenderBackend::Create(
        window->IsGles(), [&] { window->SwapBuffers(); }, error);
    ASSERT_TRUE(backend) << error.Error();
    backend->SetDebugLinesVisible(true);

    std::unique_ptr<Mesh> cube = PrimitiveMesh::Create(PrimitiveType::Cube);
    Mesh tube;
    RopeTubeMesh builder;
    Material toon("toon", "Toon");
    Material glass("glass", "Unlit");
    glass.SetMainColor({1, 1, 1, 0.5f});
    glass.SetRenderQueue(kTransparentQueue);
    std::vector<Vector3> rope(40);

    RenderFrame frame;
    // Each frame shifts the sine by one step, so point 0 of frame n + 1 gets the x that point 1
    // had in frame n. The vertices really change while the point count stays at 40, so the tube
    // never needs more room.
    auto buildFrame = [&](int n) {
        // The rope sways a little each frame: new positions, same topology.
        for (size_t i = 0; i < rope.size(); ++i)
            rope[i] = {std::sin(0.1f * static_cast<float>(n + static_cast<int>(i))), 0.3f,
                       2.0f + 0.2f * static_cast<float>(i)};
        builder.Build(rope, {}, tube);
        // The same frame is refilled each time; the test holds only if Reset empties its lists
        // without giving their memory back.
        frame.Reset(128, 128);
        frame.mainLight.present = true;
        frame.mainLight.direction = Vector3(0.3f, -1, 0.2f).Normalized();
        CameraPass& pass = frame.AddCamera();
        pass.view = Matrix4x4::View({0, 6, -4}, Quaternion::Euler(50, 0, 0));
        pass.projection = Matrix4x4::Perspective(60, 1, 0.1f, 100);
        pass.pixelRect = {0, 0, 128, 128};
        MeshDrawItem item;
        item.mesh = cube.get();
        item.material = &toon;
        item.localToWorld = Matrix4x4::TRS({0, 0.5f, 4}, Quaternion::Identity(), Vector3::One());
        pass.opaque.push_back(item);
        item.mesh = &tube;
        item.localToWorld = Matrix4x4::Identity();
        pass.opaque.push_back(item);
        item.mesh = cube.get();
        item.material = &glass;
        item.localToWorld = Matrix4x4::TRS({1, 0.5f, 3}, Quaternion::Identity(), Vector3::One());
        pass.transparent.push_back(item);
        // The corners zigzag: (0, 0), (10, 10), (20, 0), (30, 10). The indices below join them
        // into two triangles that share the edge from 1 to 2.
        for (uint32_t i = 0; i < 4; ++i)
            frame.uiVertices.push_back({{10.0f * i, 10.0f * (i % 2), 0}, {0, 0}, Color::White()});
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) frame.uiIndices.push_back(i);
        // The batch spans the six indices just added, starting at 0; the layer below claims this
        // single batch.
        frame.uiBatches.push_back({nullptr, nullptr, 0, 6});
        UiLayer layer;
        layer.viewProjection = RenderFrame::ScreenProjection(128, 128);
        layer.batchCount = 1;
        frame.uiLayers.push_back(layer);
        frame.lines.push_back({{-1, 0, 3}, Color::Red()});
        frame.lines.push_back({{1, 0, 3}, Color::Red()});
    };
    // Warm-up: lets vectors, caches and GL buffers reach their final size before counting starts.
    // The next loop carries on from n = 3, so the rope keeps moving instead of repeating a shape
    // already drawn.
    for (int n = 0; n < 3; ++n) {
        buildFrame(n);
        backend->Render(frame);
    }
    const long before = AllocationsSoFar();
    for (int n = 3; n < 13; ++n) {
        buildFrame(n);
        backend->Render(frame);
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0);
    // Guards against passing because nothing was drawn: the frame holds two opaque items, a
    // transparent one, a UI batch and debug lines.
    EXPECT_GT(backend->LastDrawCalls(), 4);
}

}  // namespace
}  // namespace lh
