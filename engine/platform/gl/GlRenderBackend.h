#pragma once
// The OpenGL renderer: draws a RenderFrame into the current context's default framebuffer.
//
// The frame is drawn into a multisampled target of the renderer's own (4x by default; the same in
// a window and offscreen), resolved and copied to the default framebuffer before it is presented.
//
// Per camera pass (in the frame's order): when the main light casts shadows, a shadow map of the
// pass's opaque meshes seen from the light (an orthographic view fitted around them); then clear by
// the camera's flags inside its pixel rectangle, opaque meshes front to back, transparent meshes
// back to front (alpha blended, no depth writes), then its particles (camera-facing quads) and the
// world-space canvases it sees, together back to front by their depth, with the depth test. Then
// the screen-space UI layers in order over everything, with the debug lines (when shown) drawn
// before the last `overlayLayerCount` layers, the immediate-mode labels, so labels stay readable on
// top. UI and particles blend premultiplied (textures are stored premultiplied); meshes blend with
// straight alpha.
//
// Materials: shader "Unlit" and "UI" draw _Color x _MainTex x vertex colour; every other shader
// ("Standard", "Toon"...) is lit by the frame's main directional light: _Color where lit,
// _ShadowColor (default: _Color at 55%) where not, with a hard step, two bands or a smooth ramp
// by the float "_ShadeBands" (1, 2 or 0; default 2); shadowed parts go towards _ShadowColor by the
// light's shadow strength; the light's hemisphere fill is added. "_CustomLightDirection" (a vector
// with w > 0) replaces the light's direction for that material; "_EmissionColor" is added.
// _MainTex's offset and scale place the texture. A material in the transparent queue fades by its
// alpha.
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
    /// Samples per pixel of the frame's target (clamped to what the context allows); 1 or less
    /// draws straight into the default framebuffer without anti-aliasing.
    int msaaSamples = 4;
    /// Width and height of the directional light's shadow map, texels (0: no shadows).
    int shadowMapSize = 2048;
    /// Width of a soft shadow's blurred edge, world units (at least a shadow map texel).
    float shadowSoftness = 0.12f;
    /// Texture memory kept for textures that are not being drawn, bytes.
    size_t textureBudgetBytes = size_t{64} << 20;
    /// Kept so that existing settings code builds; shadows are mapped on every surface now, and
    /// these planar-shadow fields have no effect.
    float shadowPlaneY = 0.0f;
    Color shadowColor{0.05f, 0.05f, 0.15f, 0.35f};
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

    /// Samples per pixel the frame is drawn with (1: not multisampled).
    int Samples() const { return samples_; }
    /// The light's view-projection of the last shadow map (identity when none was drawn).
    const Matrix4x4& LightViewProjection() const { return lightViewProjection_; }

private:
    GlRenderBackend() = default;
    std::string Init(bool gles);
    void EnsureTargets(int width, int height);
    void FreeTargets();
    bool DrawShadowMap(const RenderFrame& frame, const CameraPass& pass);
    void DrawCameraPass(const RenderFrame& frame, const CameraPass& pass, size_t& particleFirst);
    void DrawMesh(const MeshDrawItem& item, const RenderFrame& frame);
    void UploadParticles(const RenderFrame& frame);
    void DrawParticles(const ParticleDrawItem& item, const Matrix4x4& viewProjection, size_t& first);
    void DrawUiLayer(const RenderFrame& frame, const UiLayer& layer);
    void DrawLines(const RenderFrame& frame);
    void UploadStream(unsigned buffer, const void* data, size_t bytes, size_t& capacity);
    void Capture(int width, int height);

    struct MeshUniforms {
        int model = -1, viewProjection = -1, normalMatrix = -1, texST = -1, color = -1, shadowColor = -1,
            emission = -1, lightDirection = -1, lightColor = -1, mode = -1, bands = -1, mainTex = -1,
            alphaOnly = -1, ambientSky = -1, ambientGround = -1, lightViewProjection = -1, normalOffset = -1,
            shadowMap = -1, shadows = -1, shadowStrength = -1, shadowSpread = -1;
    };
    struct SpriteUniforms {
        int viewProjection = -1, mainTex = -1, tint = -1, alphaOnly = -1, shape = -1, clip = -1, clipRect = -1,
            clipMatrix = -1;
    };

    std::function<void()> present_;
    MeshUniforms meshU_;
    SpriteUniforms spriteU_;
    int lineViewProjection_ = -1, depthModel_ = -1, depthViewProjection_ = -1;
    int shadeBandsId_ = -1;
    GlRenderSettings settings_;
    GlResourceCache cache_;
    GlProgram mesh_, sprite_, line_, depth_;
    // Streams rewritten every frame: UI vertices and indices, particle quads, debug lines.
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    size_t uiVboCapacity_ = 0, uiIboCapacity_ = 0, particleVboCapacity_ = 0, particleIboCapacity_ = 0,
           lineVboCapacity_ = 0;
    size_t particleQuadIndices_ = 0;  // quads the particle index buffer covers
    std::vector<float> particleStaging_;
    std::vector<uint32_t> indexStaging_;
    std::vector<uint8_t> layerDrawn_;  // world layers already drawn inside their camera's pass
    // The frame's targets: multisampled colour and depth-stencil, and the single-sampled colour
    // they resolve into (which the capture reads).
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 1, maxSamples_ = 1;
    unsigned drawFbo_ = 0;  // where the frame is being drawn
    // The shadow map and what it was drawn with.
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowTextureSize_ = 0;
    bool shadowsOn_ = false;
    int shadowMode_ = 0;
    Matrix4x4 lightViewProjection_ = Matrix4x4::Identity();
    float shadowNormalOffset_ = 0;
    float shadowSpreadX_ = 0, shadowSpreadY_ = 0;  // shadow map units between soft taps
    bool debugLines_ = false;
    int overlayLayerCount_ = 0;
    bool captureNext_ = false;
    std::vector<uint8_t> capture_;
    std::vector<uint8_t> captureFlip_;
    int captureWidth_ = 0, captureHeight_ = 0;
    int drawCalls_ = 0;
    bool reportedGlError_ = false;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
};

}  // namespace lh
