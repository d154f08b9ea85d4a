#pragma once
// The OpenGL renderer: draws a RenderFrame into the current context's default framebuffer.
//
// Per camera pass (in the frame's order): clear by the camera's flags inside its pixel rectangle,
// opaque meshes front to back, planar shadows of the opaque meshes on the ground plane, transparent
// meshes back to front (alpha blended, no depth writes), then particles as camera-facing quads.
// Then the UI layers in order (world-space canvases with the depth test, screen-space canvases
// over everything), with the debug lines (when shown) drawn before the last `overlayLayerCount`
// layers, the immediate-mode labels, so labels stay readable on top. Straight alpha blending
// throughout.
//
// Materials: shader "Unlit" and "UI" draw _Color x _MainTex x vertex colour; every other shader
// ("Standard", "Toon"...) is toon-lit by the frame's main directional light: _Color where lit,
// _ShadowColor (default: _Color at 55%) where not, a hard step or two bands by the float
// "_ShadeBands" (1 or 2, default 2); "_CustomLightDirection" (a vector with w > 0) replaces the
// light's direction for that material; "_EmissionColor" is added. _MainTex's offset and scale
// place the texture. A material in the transparent queue fades by its alpha.
//
// Needs the context current for its whole life; main thread only. Works the same on OpenGL 3.3
// core and OpenGL ES 3.0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/PlatformResult.h"
#include "engine/platform/gl/GlProgram.h"
#include "engine/platform/gl/GlResourceCache.h"
#include "engine/render/IRenderBackend.h"

namespace lh {

struct GlRenderSettings {
    /// Height of the ground plane that receives the planar shadows, world units.
    float shadowPlaneY = 0.0f;
    /// Colour laid over the ground where a shadow falls (alpha: how dark).
    Color shadowColor{0.05f, 0.05f, 0.15f, 0.35f};
    /// Meshes whose top lies within this of the plane (the ground itself) cast no planar shadow.
    float shadowCasterMinHeight = 0.02f;
};

class GlRenderBackend final : public IRenderBackend {
public:
    /// Builds the shaders and buffers in the current context (`gles`: the context is OpenGL ES).
    /// `present` shows the finished frame (a buffer swap); it may be empty for offscreen drawing.
    /// Returns nullptr with the reason in `error` when a shader does not build.
    static std::unique_ptr<GlRenderBackend> Create(bool gles, std::function<void()> present,
                                                   PlatformResult& error, GlRenderSettings settings = {});
    ~GlRenderBackend() override;

    void Render(const RenderFrame& frame) override;
    const char* Name() const override { return "opengl"; }

    /// Debug lines are drawn only while this is on (off by default).
    void SetDebugLinesVisible(bool visible) { debugLines_ = visible; }
    bool DebugLinesVisible() const { return debugLines_; }
    /// The last this many UI layers of each frame are the label overlay (drawn after the debug
    /// lines). 0 by default: lines go on top of all UI.
    void SetOverlayLayerCount(int count) { overlayLayerCount_ = count < 0 ? 0 : count; }

    /// Reads the next rendered frame back before it is presented: after that Render(),
    /// CapturedPixels() holds width x height RGBA bytes, top row first (the order image files use).
    void CaptureNextFrame() { captureNext_ = true; }
    bool HasCapture() const { return captureWidth_ > 0; }
    const std::vector<uint8_t>& CapturedPixels() const { return capture_; }
    int CaptureWidth() const { return captureWidth_; }
    int CaptureHeight() const { return captureHeight_; }

    GlRenderSettings& Settings() { return settings_; }
    const GlResourceCache& Cache() const { return cache_; }
    /// Draw calls issued by the last Render().
    int LastDrawCalls() const { return drawCalls_; }

private:
    GlRenderBackend() = default;
    std::string Init(bool gles);
    void DrawCameraPass(const RenderFrame& frame, const CameraPass& pass);
    void DrawMesh(const MeshDrawItem& item, const RenderFrame& frame);
    void DrawShadows(const CameraPass& pass, const Matrix4x4& viewProjection, const RenderFrame& frame);
    void DrawParticles(const CameraPass& pass, const Matrix4x4& viewProjection);
    void DrawUiLayer(const RenderFrame& frame, const UiLayer& layer);
    void DrawLines(const RenderFrame& frame);
    void UploadStream(unsigned buffer, const void* data, size_t bytes, size_t& capacity);
    void Capture(int width, int height);

    struct MeshUniforms {
        int model = -1, viewProjection = -1, normalMatrix = -1, texST = -1, color = -1, shadowColor = -1,
            emission = -1, lightDirection = -1, lightColor = -1, mode = -1, bands = -1, mainTex = -1;
    };
    struct SpriteUniforms {
        int viewProjection = -1, mainTex = -1, tint = -1, alphaOnly = -1, shape = -1;
    };

    std::function<void()> present_;
    MeshUniforms meshU_;
    SpriteUniforms spriteU_;
    int lineViewProjection_ = -1, shadowModel_ = -1, shadowViewProjection_ = -1, shadowColorU_ = -1;
    int shadeBandsId_ = -1;
    GlRenderSettings settings_;
    GlResourceCache cache_;
    GlProgram mesh_, sprite_, line_, shadow_;
    // Streams rewritten every frame: UI vertices and indices, particle quads, debug lines.
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    size_t uiVboCapacity_ = 0, uiIboCapacity_ = 0, particleVboCapacity_ = 0, particleIboCapacity_ = 0,
           lineVboCapacity_ = 0;
    size_t particleQuadIndices_ = 0;  // quads the particle index buffer covers
    std::vector<float> particleStaging_;
    std::vector<uint32_t> indexStaging_;
    bool debugLines_ = false;
    int overlayLayerCount_ = 0;
    bool captureNext_ = false;
    std::vector<uint8_t> capture_;
    int captureWidth_ = 0, captureHeight_ = 0;
    int drawCalls_ = 0;
    bool reportedGlError_ = false;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
};

}  // namespace lh
