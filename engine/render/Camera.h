#pragma once
// A camera looking along its transform's forward (+z), up along its transform's up.
//
// Coordinate spaces:
//   viewport  x and y from 0 to 1 across the camera's own rectangle, (0, 0) at its bottom-left;
//             z is the depth in world units along the camera's forward (negative: behind it)
//   screen    pixels with the origin at the bottom-left of the screen, y up; z as for viewport
// The aspect ratio follows the camera's pixel rectangle, which follows Screen::Width/Height.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace lh {

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    /// Vertical field of view in degrees (perspective only); typical 40..70.
    float fieldOfView = 60.0f;
    /// Near and far clip distances in world units. A near plane at or below 0, or a far plane not
    /// beyond the near one, is treated as 0.0001 and near + 0.001 (and logged once per camera).
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic only).
    float orthographicSize = 5.0f;
    /// Cameras draw in increasing depth; the higher one draws on top.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = kAllLayers;
    /// The part of the screen the camera draws to, in fractions of the screen (0..1).
    Rect viewportRect{0, 0, 1, 1};

    /// The camera's rectangle on the screen in pixels.
    Rect PixelRect() const;
    /// Width over height of PixelRect() (1 when the rectangle has no height).
    float Aspect() const;

    /// World to the camera's view space (x right, y up, z forward); the camera's scale is ignored.
    Matrix4x4 WorldToCameraMatrix() const;
    /// View space to clip space (OpenGL conventions: x, y, z in [-w, w]).
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at viewport (x, y) and depth z along the forward axis.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the viewport or screen point, direction normalised.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    /// The first active, enabled camera whose entity is tagged "MainCamera", else the first active,
    /// enabled camera, else nullptr.
    static Camera* Main();
    /// Every active, enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    ~Camera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClipPlanes(float& nearZ, float& farZ) const;
    mutable bool reportedPlanes_ = false;
};

}  // namespace lh
