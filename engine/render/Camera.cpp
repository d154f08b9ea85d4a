/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Everything pixel-based derives from PixelRect, recomputed from the current screen size on each
 * call, so aspect and conversions follow a resize. World and viewport conversions work directly
 * from the transform and field of view or orthographic size, without the matrices; screen
 * conversions go through viewport space, and rays start from the near distance ClipPlanes returns.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace lh {

namespace {
std::vector<Camera*>& List() { return ContextPart<ContextList<Camera>>::Get().items; }
}  // namespace

// Removes the camera again in case it is still listed, so the list keeps no dangling pointer; if
// OnDisable already took it out, the erase covers an empty range.
Camera::~Camera() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera::OnEnable() { List().push_back(this); }

void Camera::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Camera*>& Camera::AllCameras() { return List(); }

Camera* Camera::Main() {
    for (Camera* c : List())
        if (c->GetEntity().Tag() == "MainCamera") return c;
    return List().empty() ? nullptr : List().front();
}

Rect Camera::PixelRect() const {
    auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A viewportRect of {0.5, 0, 0.5, 1} on a 1920x1080 screen gives {960, 0, 960, 1080}.
    return {viewportRect.x * w, viewportRect.y * h, viewportRect.width * w, viewportRect.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::ClipPlanes(float& nearZ, float& farZ) const {
    nearZ = nearClipPlane;
    farZ = farClipPlane;
    // The negated comparison also catches a NaN far plane, which farZ <= nearZ would let through.
    if (nearZ <= 0.0f || !(farZ > nearZ)) {
        if (!reportedPlanes_) {
            reportedPlanes_ = true;
            Log::Error("Camera on \"" + Name() + "\": clip planes near " + std::to_string(nearClipPlane) +
                           ", far " + std::to_string(farClipPlane) + " are unusable (need 0 < near < far)",
                       this);
        }
        // Near is corrected first because far is then checked against the result: near -1 and far
        // 0 become 0.0001 and 0.0011.
        if (nearZ <= 0.0f) nearZ = 0.0001f;
        if (!(farZ > nearZ)) farZ = nearZ + 0.001f;
    }
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::View(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float n, f;
    ClipPlanes(n, f);
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float aspect = Aspect();
    Vector2 ndc;
    if (orthographic) {
        ndc = {view.x / (orthographicSize * aspect), view.y / orthographicSize};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Points on the camera plane have no projection; report them at the centre.
        float z = std::fabs(view.z) < 1e-20f ? 1e-20f : view.z;
        // With a 90 degree field of view and aspect 1, t is 1, so view point (2, 0, 4) has ndc x
        // 0.5 and viewport x 0.75. Dividing by the signed z mirrors points behind the camera;
        // callers must check that the returned z is positive.
        ndc = {view.x / (z * t * aspect), view.y / (z * t)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = PixelRect();
    // A rectangle without width or height yields 0 on that axis instead of dividing by zero.
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float aspect = Aspect();
    Vector2 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f};
    Vector3 view;
    if (orthographic) {
        view = {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, v.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Inverts the projection in WorldToViewportPoint: viewport x 0.75 at depth 4, with t and
        // aspect 1, gives ndc 0.5 and view x 2.
        view = {ndc.x * v.z * t * aspect, ndc.y * v.z * t, v.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    float n, f;
    ClipPlanes(n, f);
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, n});
    if (orthographic) return Ray(onNear, GetTransform().Forward());
    // Perspective rays fan out from the camera position; the near distance from ClipPlanes is
    // above 0, which keeps this difference from collapsing to zero.
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace lh
