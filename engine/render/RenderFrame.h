#pragma once
// Everything one frame draws, gathered from the scene and the UI for the render backend: the 3D
// pass of each camera, the UI layers (world-space canvases, screen-space canvases, the
// immediate-mode labels) and debug lines. The backend reads it and draws; nothing in it owns what
// it points at. Pointers are valid for the frame being drawn only.
//
// Storage is reused from frame to frame (Reset keeps capacity), so a steady scene gathers its
// frame without allocating.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace lh {

class Mesh;
class Material;
class ParticleSystem;
class Texture;

/// One mesh to draw; a null material means the backend's default material.
struct MeshDrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    /// Distance of the bounds' centre along the camera's forward axis, world units.
    float viewDepth = 0;
    int sortingOrder = 0;
};

/// A particle system to draw as camera-facing quads. Positions are in the system's simulation
/// space: `localToWorld` is its transform for local simulation, the identity for world simulation.
struct ParticleDrawItem {
    const ParticleSystem* system = nullptr;
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    float viewDepth = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Matrix4x4 view;
    Matrix4x4 projection;
    /// Pixels, bottom-left origin.
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor;
    /// Front to back.
    std::vector<MeshDrawItem> opaque;
    /// By sorting order, then back to front.
    std::vector<MeshDrawItem> transparent;
    /// Back to front.
    std::vector<ParticleDrawItem> particles;
};

struct DirectionalLightInfo {
    bool present = false;
    /// The way the light travels (unit length).
    Vector3 direction{0, -1, 0};
    Color color = Color::White();
    float intensity = 1;
    /// Whether lit surfaces receive the shadows of opaque meshes, and how soft their edges are.
    LightShadows shadows = LightShadows::None;
    /// 0..1: how far a shadowed surface goes towards its shadow colour.
    float shadowStrength = 1;
    /// The hemisphere fill added to lit surfaces: the sky's colour on faces pointing up, the
    /// ground's on faces pointing down, blended between (black: none).
    Color ambientSky = Color::Black();
    Color ambientGround = Color::Black();
};

/// A UI vertex: a position in the layer's space, a texture coordinate and a colour.
struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

/// Consecutive triangles sharing one texture. A null texture samples as opaque white; an Alpha8
/// texture samples as white with its coverage as alpha (text).
struct UiBatch {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Index into RenderFrame::uiClips of the rectangle this batch is cut to; -1: not cut.
    int32_t clip = -1;
};

/// A rectangular mask: only what falls inside `rect` (in the mask's own space, which `fromLayer`
/// maps layer positions into) is drawn.
struct UiClip {
    Matrix4x4 fromLayer;
    Rect rect;
};

/// One canvas (or the label overlay): batches drawn in order with straight alpha blending.
struct UiLayer {
    enum class Space : uint8_t {
        Screen,  ///< positions in screen pixels, origin bottom-left, no depth test
        World,   ///< positions in world units, drawn with `viewProjection` and the depth buffer
    };
    Space space = Space::Screen;
    /// Screen: the pixel orthographic projection; World: the camera's view-projection.
    Matrix4x4 viewProjection;
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    /// World: distance of the canvas along the camera's forward axis, world units. World layers
    /// are drawn with the camera's particles, back to front.
    float viewDepth = 0;
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
};

struct LineVertex {
    Vector3 position;
    Color color;
};

struct RenderFrame {
    int screenWidth = 0;
    int screenHeight = 0;
    /// In increasing camera depth. Only the first `cameraCount` entries are live (the rest keep
    /// their storage for later frames).
    std::vector<CameraPass> cameras;
    size_t cameraCount = 0;
    DirectionalLightInfo mainLight;

    /// UI geometry shared by every layer; indices refer to uiVertices.
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> uiIndices;
    std::vector<UiBatch> uiBatches;
    std::vector<UiClip> uiClips;
    /// World-space canvases (drawn within their camera's pass, depth-ordered against its
    /// particles), then screen-space canvases by sorting order, then the immediate-mode labels.
    std::vector<UiLayer> uiLayers;

    /// Pairs of vertices, one segment each, in world space, drawn with the main camera.
    std::vector<LineVertex> lines;

    /// Empties everything, keeping storage.
    void Reset(int width, int height);
    /// The next camera pass, emptied (storage reused).
    CameraPass& AddCamera();
    /// The orthographic projection for screen-space layers: pixels (origin bottom-left) to clip.
    static Matrix4x4 ScreenProjection(int width, int height);
};

}  // namespace lh
