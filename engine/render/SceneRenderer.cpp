/*
 * Gathers what each camera sees into a RenderFrame. Cameras are taken in increasing depth; for
 * each, enabled renderers and particle systems are filtered by layer, then by a world-space box
 * against the view, and the survivors are sorted into draw order. The main directional light is
 * copied once at the end. Collect adds passes to those already live and writes the light only if
 * there is one, so the frame has to be Reset first.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystems.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Entity.h"

namespace lh {

namespace {

// The range check comes before the shift because shifting a 32-bit value by 32 or more is
// undefined. Layer 5 tests mask bit 0x20.
bool OnLayers(const Component& c, LayerMask mask) {
    int layer = c.GetEntity().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

// The bounds of live particles in world space (used for culling and depth sorting).
bool ParticleBounds(const ParticleSystem& ps, Bounds& out) {
    auto particles = ps.Particles();
    if (particles.empty()) return false;
    Vector3 mn = particles[0].position, mx = mn;
    float maxSize = 0;
    for (const Particle& p : particles) {
        mn = Vector3::Min(mn, p.position);
        mx = Vector3::Max(mx, p.position);
        maxSize = std::max(maxSize, p.size);
    }
    Bounds local;
    local.SetMinMax(mn, mx);
    // Positions are only the centres of the drawn quads, so the box grows by the largest particle
    // size to account for their area.
    local.Expand(maxSize);
    // World simulation already stores world positions; applying the transform as well would move
    // the box twice.
    if (ps.main.simulationSpace == ParticleSimulationSpace::World) {
        out = local;
        return true;
    }
    const Matrix4x4& m = ps.GetTransform().LocalToWorldMatrix();
    out.center = m.MultiplyPoint3x4(local.center);
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m.At(r, 0)) * local.extents.x + std::fabs(m.At(r, 1)) * local.extents.y +
                         std::fabs(m.At(r, 2)) * local.extents.z;
    return true;
}

}  // namespace

bool SceneRenderer::IsInView(const Matrix4x4& vp, const Bounds& b) {
    // Clip-space planes: w + x >= 0, w - x >= 0 and the same for y and z (OpenGL depth range).
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            float a = vp.At(3, 0) + sign * vp.At(axis, 0);
            float bb = vp.At(3, 1) + sign * vp.At(axis, 1);
            float c = vp.At(3, 2) + sign * vp.At(axis, 2);
            float d = vp.At(3, 3) + sign * vp.At(axis, 3);
            // How far the box reaches towards the inside of the plane. With an identity matrix the
            // left plane is x + 1 >= 0: a box centred at x = -3 with extent 1 gives -3 + 1 + 1 =
            // -1 and is rejected, while extent 2.5 gives 0.5 and passes. A box near a corner of
            // the view may pass every plane while lying outside, so the test can keep too much but
            // does not drop a visible box.
            float reach =
                std::fabs(a) * b.extents.x + std::fabs(bb) * b.extents.y + std::fabs(c) * b.extents.z;
            if (a * b.center.x + bb * b.center.y + c * b.center.z + d + reach < 0) return false;
        }
    return true;
}

void SceneRenderer::Collect(RenderFrame& frame) {
    // Insertion sort: stable (equal depths keep their enabling order) and free of allocation.
    cameras_.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    for (Camera* cam : cameras_) {
        // The reference holds only until the next AddCamera, which may move the passes, so it is
        // fetched anew for each camera.
        CameraPass& pass = frame.AddCamera();
        pass.camera = cam;
        pass.view = cam->WorldToCameraMatrix();
        pass.projection = cam->ProjectionMatrix();
        pass.pixelRect = cam->PixelRect();
        pass.clearFlags = cam->clearFlags;
        pass.backgroundColor = cam->backgroundColor;
        const Matrix4x4 vp = pass.projection * pass.view;
        const Vector3 eye = cam->GetTransform().Position();
        const Vector3 forward = cam->GetTransform().Forward();

        for (Renderer* r : Renderer::AllEnabled()) {
            if (!OnLayers(*r, cam->cullingMask)) continue;
            const Mesh* mesh = nullptr;
            if (auto* mr = dynamic_cast<MeshRenderer*>(r))
                mesh = mr->GetMesh();
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r))
                mesh = sr->DrawnMesh();
            // A renderer that is neither of the two types above leaves `mesh` null and is skipped
            // here.
            if (!mesh || mesh->Indices().empty()) continue;
            Bounds wb = r->WorldBounds();
            if (!IsInView(vp, wb)) continue;
            MeshDrawItem item;
            item.mesh = mesh;
            item.material = r->DrawnMaterial();
            item.localToWorld = r->GetTransform().LocalToWorldMatrix();
            // Depth is measured along the view direction, not as straight distance: from the
            // origin looking along (0, 0, 1), a centre at (3, 0, 10) has depth 10.
            item.viewDepth = Vector3::Dot(wb.center - eye, forward);
            item.sortingOrder = r->sortingOrder;
            // A null material counts as opaque.
            if (item.material && item.material->IsTransparent())
                pass.transparent.push_back(item);
            else
                pass.opaque.push_back(item);
        }
        for (ParticleSystem* ps : ParticleSystems::Enabled()) {
            if (ps->ParticleCount() == 0 || !OnLayers(*ps, cam->cullingMask)) continue;
            Bounds wb;
            // The order matters: `wb` is filled only when ParticleBounds returns true.
            if (!ParticleBounds(*ps, wb) || !IsInView(vp, wb)) continue;
            ParticleDrawItem item;
            item.system = ps;
            item.material = ps->material.Get();
            item.localToWorld = ps->main.simulationSpace == ParticleSimulationSpace::World
                                    ? Matrix4x4::Identity()
                                    : ps->GetTransform().LocalToWorldMatrix();
            item.viewDepth = Vector3::Dot(wb.center - eye, forward);
            pass.particles.push_back(item);
        }
        // Drawing near surfaces first lets the depth test reject hidden ones behind them.
        std::sort(pass.opaque.begin(), pass.opaque.end(),
                  [](const MeshDrawItem& a, const MeshDrawItem& b) { return a.viewDepth < b.viewDepth; });
        std::sort(pass.transparent.begin(), pass.transparent.end(),
                  [](const MeshDrawItem& a, const MeshDrawItem& b) {
                      // Sorting order outranks depth: items (order 0, depth 5), (0, 9) and (1, 20)
                      // are drawn as 9, 5, 20. Blending needs the farther item first within one
                      // order.
                      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                      return a.viewDepth > b.viewDepth;
                  });
        std::sort(
            pass.particles.begin(), pass.particles.end(),
            [](const ParticleDrawItem& a, const ParticleDrawItem& b) { return a.viewDepth > b.viewDepth; });
    }

    // Without a main light the frame keeps the defaults from Reset, with `present` false.
    if (const Light* light = Light::MainDirectional()) {
        frame.mainLight.present = true;
        frame.mainLight.direction = light->Direction().Normalized();
        frame.mainLight.color = light->color;
        frame.mainLight.intensity = light->intensity;
        frame.mainLight.shadows = light->shadows;
        frame.mainLight.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        frame.mainLight.ambientSky = light->ambientSkyColor;
        frame.mainLight.ambientGround = light->ambientGroundColor;
    }
}

}  // namespace lh
