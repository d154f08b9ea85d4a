/*
 * Draws one RenderFrame at a time with OpenGL. Render uploads the UI and particle geometry, runs a
 * camera pass for each camera, then adds the UI layers not yet drawn, the debug lines and the
 * label overlay before it copies the result to the window and presents. A camera pass makes its
 * shadow map first, then draws opaque meshes, transparent meshes and finally particles merged with
 * world-space canvases. The methods share GL state and pass it on: drawFbo_ names the current
 * target, layerDrawn_ the finished layers, and a running quad count ties the particle draws to
 * their upload.
 */
#include "engine/platform/gl/GlRenderBackend.h"

#include "engine/platform/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"

namespace lh {

namespace {

constexpr int kParticleStride = 9;  // floats: position 3, uv 2, colour 4

// The first property with the id decides: if its kind differs from the one asked for, the answer
// is null, the same as for a missing property. Callers therefore fall back to their default in
// both cases. A null material or a negative id also gives null.
const Material::Property* FindProperty(const Material* m, int id, Material::PropertyKind kind) {
    if (!m || id < 0) return nullptr;
    for (const Material::Property& p : m->Properties())
        if (p.id == id) return p.kind == kind ? &p : nullptr;
    return nullptr;
}

Vector4 VectorOr(const Material* m, int id, Vector4 fallback) {
    const Material::Property* p = FindProperty(m, id, Material::PropertyKind::Vector);
    return p ? p->vector : fallback;
}

// Returns a pointer into the material's own slot list, so it is meant for use during the current
// draw and not for keeping. Null means that there is no material or no main texture slot.
const Material::TextureSlot* MainSlot(const Material* m) {
    if (!m) return nullptr;
    for (const Material::TextureSlot& slot : m->Textures())
        if (slot.Id() == ShaderProperty::kMainTex) return &slot;
    return nullptr;
}

// The names are compared exactly, and a shader outside this list is lit. A mesh without a material
// is lit as well.
bool IsUnlit(const Material* m) {
    if (!m) return false;
    const std::string& s = m->Shader();
    return s == "Unlit" || s == "UI" || s == "Sprite" || s == "Particles";
}

// The scissor follows the viewport because glClear ignores the viewport and obeys only the
// scissor; without it, one camera's clear would wipe the whole target. Negative sizes become 0,
// since GL rejects them with an error.
void SetViewport(const Rect& r) {
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
    glScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
}

void Uniform(int location, const Vector4& v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

// An orthographic view along `dir` that holds every point of `box` (world space): x and y across
// the light, z along it, all mapped to -1..1.
Matrix4x4 FitLightView(const Vector3& dir, const Vector3& boxMin, const Vector3& boxMax) {
    const Vector3 f = dir.Normalized();
    // The cross product needs a reference that is not parallel to the light. Y serves until the
    // light is nearly vertical (|f.y| of 0.99 or more), where the product would shrink towards
    // zero, and Z takes over.
    const Vector3 ref = std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const Vector3 r = Vector3::Cross(ref, f).Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 8; ++k) {
        // The three low bits of k pick min or max for each axis, so k = 5 (binary 101) is the
        // corner with max x, min y and max z.
        const Vector3 c((k & 1) ? boxMax.x : boxMin.x, (k & 2) ? boxMax.y : boxMin.y,
                        (k & 4) ? boxMax.z : boxMin.z);
        const float d[3] = {Vector3::Dot(r, c), Vector3::Dot(u, c), Vector3::Dot(f, c)};
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], d[a]), hi[a] = std::max(hi[a], d[a]);
    }
    // A little room round the edges, so that casters at the border stay inside the filter.
    for (int a = 0; a < 3; ++a) {
        // The constant part also keeps a flat box from dividing by zero: an extent of 0 becomes
        // 0.1 wide. For a range of 0 to 10 the pad is 0.25, giving -0.25 to 10.25, a scale of 2 /
        // 10.5 = 0.190 and an offset of -10 / 10.5 = -0.952, so that 10.25 lands on 1.
        const float pad = 0.02f * (hi[a] - lo[a]) + 0.05f;
        lo[a] -= pad, hi[a] += pad;
    }
    const Vector3 axes[3] = {r, u, f};
    Matrix4x4 m = Matrix4x4::Identity();
    for (int a = 0; a < 3; ++a) {
        const float scale = 2.0f / (hi[a] - lo[a]);
        m.At(a, 0) = axes[a].x * scale;
        m.At(a, 1) = axes[a].y * scale;
        m.At(a, 2) = axes[a].z * scale;
        m.At(a, 3) = -(hi[a] + lo[a]) / (hi[a] - lo[a]);
    }
    return m;
}

// Grows mn and mx to take in the item's box, so the caller starts them inverted (huge minimum,
// hugely negative maximum). The half size along each world axis is the sum of the local extents
// weighted by the absolute matrix entries. Extents of 2 and 1 turned by 45 degrees about z reach
// 0.707 * 2 + 0.707 * 1 = 2.12 along x.
void WorldBox(const MeshDrawItem& item, Vector3& mn, Vector3& mx) {
    const Bounds& b = item.mesh->GetBounds();
    const Matrix4x4& m = item.localToWorld;
    const Vector3 c = m.MultiplyPoint3x4(b.center);
    for (int r = 0; r < 3; ++r) {
        const float e = std::fabs(m.At(r, 0)) * b.extents.x + std::fabs(m.At(r, 1)) * b.extents.y +
                        std::fabs(m.At(r, 2)) * b.extents.z;
        const float cc = r == 0 ? c.x : (r == 1 ? c.y : c.z);
        float& lo = r == 0 ? mn.x : (r == 1 ? mn.y : mn.z);
        float& hi = r == 0 ? mx.x : (r == 1 ? mx.y : mx.z);
        lo = std::min(lo, cc - e);
        hi = std::max(hi, cc + e);
    }
}

// Determinant of the upper left 3 x 3 part, of which DrawMesh uses only the sign. A scale of (-1,
// 1, 1) gives -1, a mirror image, while (-1, -1, 1) gives 1, which is a plain half turn.
float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

void SetStraightAlphaBlend() {
    glEnable(GL_BLEND);
    // Colour blends by source alpha; the stored alpha accumulates coverage, so a capture of the
    // frame has the opacity a viewer sees.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The sprite shader's output is premultiplied: the same "over", with no dark fringes where a
// filtered texel mixes with transparent ones.
void SetPremultipliedBlend() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// The GL context must be current already, as Init creates objects in it. When Init fails, the
// partly built renderer is destroyed on return, and the reason goes out through error; success
// clears error.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(bool gles, std::function<void()> present,
                                                         PlatformResult& error, GlRenderSettings settings) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    b->present_ = std::move(present);
    b->settings_ = settings;
    if (std::string e = b->Init(gles); !e.empty()) {
        error = PlatformResult::Failure("OpenGL renderer: " + e);
        return nullptr;
    }
    error = {};
    return b;
}

// Returns an empty string on success, otherwise what went wrong. The programs are built first
// because the uniform locations below can only be asked of a linked program.
std::string GlRenderBackend::Init(bool gles) {
    if (std::string e = mesh_.Build("mesh", glsl::kMeshVertex, glsl::kMeshFragment, gles); !e.empty())
        return e;
    if (std::string e = sprite_.Build("sprite", glsl::kSpriteVertex, glsl::kSpriteFragment, gles); !e.empty())
        return e;
    if (std::string e = line_.Build("line", glsl::kLineVertex, glsl::kLineFragment, gles); !e.empty())
        return e;
    if (std::string e = depth_.Build("depth", glsl::kDepthVertex, glsl::kDepthFragment, gles); !e.empty())
        return e;

    // A uniform that the linked program does not use yields location -1, and GL silently ignores
    // writes to it, so the draw code sets every uniform without checking.
    meshU_.model = mesh_.Uniform("uModel");
    meshU_.viewProjection = mesh_.Uniform("uViewProjection");
    meshU_.normalMatrix = mesh_.Uniform("uNormalMatrix");
    meshU_.texST = mesh_.Uniform("uTexST");
    meshU_.color = mesh_.Uniform("uColor");
    meshU_.shadowColor = mesh_.Uniform("uShadowColor");
    meshU_.emission = mesh_.Uniform("uEmission");
    meshU_.lightDirection = mesh_.Uniform("uLightDirection");
    meshU_.lightColor = mesh_.Uniform("uLightColor");
    meshU_.mode = mesh_.Uniform("uMode");
    meshU_.bands = mesh_.Uniform("uBands");
    meshU_.mainTex = mesh_.Uniform("uMainTex");
    meshU_.alphaOnly = mesh_.Uniform("uAlphaOnly");
    meshU_.ambientSky = mesh_.Uniform("uAmbientSky");
    meshU_.ambientGround = mesh_.Uniform("uAmbientGround");
    meshU_.lightViewProjection = mesh_.Uniform("uLightViewProjection");
    meshU_.normalOffset = mesh_.Uniform("uNormalOffset");
    meshU_.shadowMap = mesh_.Uniform("uShadowMap");
    meshU_.shadows = mesh_.Uniform("uShadows");
    meshU_.shadowStrength = mesh_.Uniform("uShadowStrength");
    meshU_.shadowSpread = mesh_.Uniform("uShadowSpread");
    spriteU_.viewProjection = sprite_.Uniform("uViewProjection");
    spriteU_.mainTex = sprite_.Uniform("uMainTex");
    spriteU_.tint = sprite_.Uniform("uTint");
    spriteU_.alphaOnly = sprite_.Uniform("uAlphaOnly");
    spriteU_.shape = sprite_.Uniform("uShape");
    spriteU_.clip = sprite_.Uniform("uClip");
    spriteU_.clipRect = sprite_.Uniform("uClipRect");
    spriteU_.clipMatrix = sprite_.Uniform("uClipMatrix");
    lineViewProjection_ = line_.Uniform("uViewProjection");
    depthModel_ = depth_.Uniform("uModel");
    depthViewProjection_ = depth_.Uniform("uViewProjection");
    shadeBandsId_ = ShaderProperty::PropertyToId("_ShadeBands");
    cache_.SetTextureBudget(settings_.textureBudgetBytes);

    // The shadow map lives on unit 1; until shadows are first drawn it is a 1 x 1 map that blocks
    // nothing, so the sampler always has a depth texture to read.
    glGenTextures(1, &shadowTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // All bits set is depth 1.0, the farthest value, so the less-or-equal comparison passes for
    // every depth in range and nothing is shadowed.
    const GLuint far = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the depth test instead of the depth, and
    // the linear filter blends neighbouring results into a softer edge. OpenGL ES 3.0 also needs
    // this mode before it accepts linear filtering on a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &shadowFbo_);

    // Sampler units are stored in the program and stay set, so they are assigned once here.
    // glUniform writes to the program in use, hence the Use before each group.
    mesh_.Use();
    glUniform1i(meshU_.mainTex, 0);
    glUniform1i(meshU_.shadowMap, 1);
    sprite_.Use();
    glUniform1i(spriteU_.mainTex, 0);
    glUseProgram(0);

    // UI vertices go up as the frame holds them.
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    const GLsizei ps = kParticleStride * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<const void*>(5 * sizeof(float)));

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = maxSamples > 1 ? maxSamples : 1;

    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return "GL error " + std::to_string(e) + " while setting up";
    return {};
}

// The context has to be current still. GL ignores the name 0 in these delete calls.
GlRenderBackend::~GlRenderBackend() {
    const GLuint arrays[] = {uiVao_, particleVao_, lineVao_};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {uiVbo_, uiIbo_, particleVbo_, particleIbo_, lineVbo_};
    glDeleteBuffers(5, buffers);
    FreeTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Setting the names back to 0 is what tells EnsureTargets that it must build again, and it makes a
// second call harmless. samples_ is left alone, so callers set it themselves.
void GlRenderBackend::FreeTargets() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    const GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

// Brings the multisampled target in line with the frame size and the wanted sample count. The
// request is limited to what the driver offers, so 8 on a driver with a maximum of 4 gives 4. One
// sample means no target at all, and Render then draws straight into the window's framebuffer.
void GlRenderBackend::EnsureTargets(int width, int height) {
    const int want = std::clamp(settings_.msaaSamples, 1, maxSamples_);
    if (want <= 1) {
        if (msaaFbo_) FreeTargets();
        samples_ = 1;
        return;
    }
    if (msaaFbo_ && width == targetWidth_ && height == targetHeight_ && want == samples_) return;
    FreeTargets();
    samples_ = want;
    targetWidth_ = width;
    targetHeight_ = height;
    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool msaaOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    // Same size and colour format as the multisampled buffer, since OpenGL ES 3.0 resolves only
    // between matching formats and rectangles. There is no depth or stencil here, so what is drawn
    // after the resolve cannot be hidden by the scene.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    const bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!msaaOk || !resolveOk) {
        Log::Error("OpenGL renderer: the multisampled target could not be made; drawing without anti-aliasing");
        FreeTargets();
        samples_ = 1;
        settings_.msaaSamples = 1;  // once
    }
}

// Leaves the buffer bound to GL_ARRAY_BUFFER. capacity belongs to that one buffer and is kept by
// the caller between frames: 1000 bytes into an empty buffer reserve 1500, and later frames of up
// to 1500 bytes only overwrite the contents. With 0 bytes nothing is uploaded.
void GlRenderBackend::UploadStream(unsigned buffer, const void* data, size_t bytes, size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Grow by half again so that a slowly growing stream does not reallocate every frame.
        capacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderBackend::Render(const RenderFrame& frame) {
    drawCalls_ = 0;
    // A size of 0 or less becomes 1, so that the targets, viewports and capture never get an empty
    // size.
    framebufferWidth_ = frame.screenWidth > 0 ? frame.screenWidth : 1;
    framebufferHeight_ = frame.screenHeight > 0 ? frame.screenHeight : 1;
    const Rect full{0, 0, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)};

    EnsureTargets(framebufferWidth_, framebufferHeight_);
    drawFbo_ = samples_ > 1 ? msaaFbo_ : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glEnable(GL_SCISSOR_TEST);
    SetViewport(full);
    // glClear obeys the depth and stencil write masks. DrawUiLayer turns depth writes off and does
    // not turn them on again, so without this line the depth of the previous frame would survive
    // the clear.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFrontFace(GL_CW);  // the engine's front faces run clockwise as seen (left-handed axes)

    // UI geometry first: world-space canvases draw inside the camera passes.
    const size_t layerCount = frame.uiLayers.size();
    if (!frame.uiLayers.empty()) {
        UploadStream(uiVbo_, frame.uiVertices.data(), frame.uiVertices.size() * sizeof(UiVertex),
                     uiVboCapacity_);
        // The element buffer binding belongs to the bound vertex array: bind the UI's first.
        glBindVertexArray(uiVao_);
        const size_t bytes = frame.uiIndices.size() * sizeof(uint32_t);
        if (bytes > uiIboCapacity_) {
            uiIboCapacity_ = bytes + bytes / 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboCapacity_), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            frame.uiIndices.data());
        glBindVertexArray(0);
    }
    // One flag for each layer. A camera pass sets it when it draws a world-space canvas, and the
    // loop over the layers further down then skips that one.
    layerDrawn_.assign(layerCount, 0);
    UploadParticles(frame);

    // Counts the quads already drawn and runs on from camera to camera, because UploadParticles
    // puts all passes into one buffer one after the other.
    size_t particleFirst = 0;
    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
        DrawCameraPass(frame, frame.cameras[i], particleFirst);

    // The label overlay is the tail of the layer list; debug lines go just under it.
    const size_t overlay = std::min(layerCount, static_cast<size_t>(overlayLayerCount_));
    // With 5 layers and an overlay of 2 this is 3: layers 0 to 2 are drawn, then the resolve and
    // the lines, then layers 3 and 4. Without an overlay it equals layerCount, which the loop
    // never reaches, so the lines are drawn after it.
    const size_t linesAt = layerCount - overlay;
    // Debug lines and the label overlay go on after the resolve: one-pixel lines and glyphs keep
    // their full strength instead of the partial coverage multisampling gives them.
    const int w = framebufferWidth_, h = framebufferHeight_;
    auto resolve = [&] {
        // Does nothing when the frame goes straight to the window or has been resolved already.
        // Since drawFbo_ moves on to the resolve target, everything drawn afterwards lands on the
        // single-sampled picture.
        if (drawFbo_ != msaaFbo_ || !drawFbo_) return;
        glDisable(GL_SCISSOR_TEST);  // blits are cut by the scissor too
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        drawFbo_ = resolveFbo_;
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glEnable(GL_SCISSOR_TEST);
    };
    for (size_t i = 0; i < layerCount; ++i) {
        if (i == linesAt) {
            resolve();
            DrawLines(frame);
        }
        if (!layerDrawn_[i]) DrawUiLayer(frame, frame.uiLayers[i]);
    }
    if (linesAt == layerCount) {
        resolve();
        DrawLines(frame);
    }

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    // Non-zero only with multisampling, and by now the resolve has run on either path above, so
    // resolveFbo_ holds the finished frame. The scissor must be off here as well, or the copy
    // would be cut to the last rectangle.
    if (drawFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Has to come before present_, since the contents of a back buffer are undefined after a swap.
    if (captureNext_) {
        captureNext_ = false;
        Capture(framebufferWidth_, framebufferHeight_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    cache_.EndFrame();
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;  // once: a broken state would repeat it every frame
        Log::Error("OpenGL renderer: GL error " + std::to_string(e) + " during a frame");
    }
    if (present_) present_();
}

// Renders the pass's opaque meshes as seen from the main light and returns whether there is a map
// to use. The light view is fitted to just these meshes, so it is made anew for each camera.
// Transparent meshes, particles and canvases cast no shadow. The caller must set its viewport
// afterwards, as this changes it.
bool GlRenderBackend::DrawShadowMap(const RenderFrame& frame, const CameraPass& pass) {
    if (!frame.mainLight.present || frame.mainLight.shadows == LightShadows::None || settings_.shadowMapSize <= 0)
        return false;
    Vector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
    bool any = false;
    for (const MeshDrawItem& item : pass.opaque) {
        if (!item.mesh || item.mesh->Indices().empty()) continue;
        WorldBox(item, mn, mx);
        any = true;
    }
    if (!any) return false;
    const int size = settings_.shadowMapSize;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // The storage is replaced only when the size differs, which includes the first use, when the
    // texture is still the 1 x 1 map from Init.
    if (shadowTextureSize_ != size) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // A depth-only target: no colour buffer is read or written.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("OpenGL renderer: the shadow map could not be made; drawing without shadows");
            // A size of 0 makes the test at the top return false from now on, so a driver that
            // refuses the map is asked, and the error logged, only once.
            settings_.shadowMapSize = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
            glActiveTexture(GL_TEXTURE0);
            return false;
        }
        shadowTextureSize_ = size;
    }
    glActiveTexture(GL_TEXTURE0);
    lightViewProjection_ = FitLightView(frame.mainLight.direction, mn, mx);
    // A texel's size across the light, in world units: the lookup moves out along the surface's
    // normal by about that much, so lit faces do not shadow themselves.
    auto span = [this](int row) {
        const Matrix4x4& m = lightViewProjection_;
        // Each row of the light matrix is a unit axis times 2 / width, so 2 divided by the row's
        // length gives the width back in world units. A scale of 0.190 stands for a span of about
        // 10.5. The lower limit prevents a division by zero.
        return 2.0f / std::max(1e-6f, Vector3(m.At(row, 0), m.At(row, 1), m.At(row, 2)).Magnitude());
    };
    const float spanX = span(0), spanY = span(1);
    // One and a half texels in world units: a span of 10.5 on a map of 1024 gives 1.5 * 10.5 /
    // 1024, about 0.015.
    shadowNormalOffset_ = 1.5f * std::max(spanX, spanY) / static_cast<float>(size);
    // The soft filter's four taps across cover the edge's width.
    const float texel = 1.0f / static_cast<float>(size);
    // Converts the softness from world units to a fraction of the map, then to the step between
    // taps. A softness of 0.2 over a span of 10.5 gives 0.2 / 10.5 / 4 = 0.0048. The step never
    // falls below one texel, as smaller steps would read the same texels again.
    shadowSpreadX_ = std::max(texel, settings_.shadowSoftness / spanX / 4.0f);
    shadowSpreadY_ = std::max(texel, settings_.shadowSoftness / spanY / 4.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // The scissor test stays on during a frame, so without this the clear and the casters would be
    // cut to the rectangle set last for the screen.
    glScissor(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes (quads, tubes) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on steep faces. Together with the
    // offset along the normal this keeps a surface from shadowing itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, lightViewProjection_.Data());
    for (const MeshDrawItem& item : pass.opaque) {
        if (!item.mesh || item.mesh->Indices().empty()) continue;
        const GlResourceCache::MeshBuffers& buffers = cache_.Get(*item.mesh);
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, item.localToWorld.Data());
        glBindVertexArray(buffers.vao);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return true;
}

void GlRenderBackend::DrawCameraPass(const RenderFrame& frame, const CameraPass& pass, size_t& particleFirst) {
    // Comes before all other state of the pass, because it switches framebuffer, viewport, culling
    // and depth settings for its own use.
    shadowsOn_ = DrawShadowMap(frame, pass);
    // 0 is no shadows, 1 hard and 2 soft, the value handed to the mesh shader as uShadows.
    shadowMode_ = !shadowsOn_ ? 0 : (frame.mainLight.shadows == LightShadows::Soft ? 2 : 1);

    SetViewport(pass.pixelRect);
    // The scissor limits either clear to this camera's rectangle. Any other flag clears nothing,
    // so the pass draws over the colour and depth left by the cameras before it.
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = pass.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    const Matrix4x4 vp = pass.projection * pass.view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    mesh_.Use();
    glUniformMatrix4fv(meshU_.viewProjection, 1, GL_FALSE, vp.Data());
    glUniformMatrix4fv(meshU_.lightViewProjection, 1, GL_FALSE, lightViewProjection_.Data());
    glUniform1i(meshU_.shadows, shadowMode_);
    glUniform1f(meshU_.normalOffset, shadowsOn_ ? shadowNormalOffset_ : 0.0f);
    glUniform1f(meshU_.shadowStrength, frame.mainLight.shadowStrength);
    glUniform2f(meshU_.shadowSpread, shadowSpreadX_, shadowSpreadY_);
    const Color sky = frame.mainLight.present ? frame.mainLight.ambientSky : Color::Black();
    const Color ground = frame.mainLight.present ? frame.mainLight.ambientGround : Color::Black();
    glUniform3f(meshU_.ambientSky, sky.r, sky.g, sky.b);
    glUniform3f(meshU_.ambientGround, ground.r, ground.g, ground.b);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshDrawItem& item : pass.opaque) DrawMesh(item, frame);

    if (!pass.transparent.empty()) {
        mesh_.Use();
        SetStraightAlphaBlend();
        // Transparent meshes are still tested against the opaque depth but do not write their own,
        // so one does not cut away another behind it. Their order comes from the list, as nothing
        // is sorted here.
        glDepthMask(GL_FALSE);
        for (const MeshDrawItem& item : pass.transparent) DrawMesh(item, frame);
    }

    // Particles and the world-space canvases this camera sees blend over each other: back to
    // front together (each list is already back to front).
    size_t p = 0;
    size_t layer = 0;
    // Finds the next world-space layer at or after from that belongs to this camera and is not
    // drawn yet; the list's size means none is left. A pass without a camera matches no layer.
    auto nextLayer = [&](size_t from) {
        while (from < frame.uiLayers.size() &&
               !(frame.uiLayers[from].space == UiLayer::Space::World && frame.uiLayers[from].camera == pass.camera &&
                 pass.camera && !layerDrawn_[from]))
            ++from;
        return from;
    };
    layer = nextLayer(0);
    // World layers come in canvas order; the merge takes the farthest of what is left each time.
    while (p < pass.particles.size() || layer < frame.uiLayers.size()) {
        // Scans the remaining layers for the one farthest away; at equal depth the earlier canvas
        // stays. Particles at depths 9 and 4 with layers at 3 and 6 come out as particle 9, layer
        // 6, particle 4, layer 3. At a tie between the two kinds the layer goes first, so the
        // particles lie on top.
        size_t farLayer = layer;
        for (size_t l = nextLayer(layer); l < frame.uiLayers.size(); l = nextLayer(l + 1))
            if (frame.uiLayers[l].viewDepth > frame.uiLayers[farLayer].viewDepth) farLayer = l;
        const bool takeLayer = farLayer < frame.uiLayers.size() &&
                               (p >= pass.particles.size() ||
                                frame.uiLayers[farLayer].viewDepth >= pass.particles[p].viewDepth);
        if (takeLayer) {
            DrawUiLayer(frame, frame.uiLayers[farLayer]);
            layerDrawn_[farLayer] = 1;
            // DrawUiLayer sets the viewport back to the whole screen when it is done, while the
            // particles that may follow need the camera's rectangle.
            SetViewport(pass.pixelRect);
            // Moves on only if the layer drawn was the first one left; otherwise that first layer
            // is still waiting.
            layer = nextLayer(layer);
        } else {
            DrawParticles(pass.particles[p], vp, particleFirst);
            ++p;
        }
    }

    glBindVertexArray(0);
    // The next pass may start with a clear, which reaches the depth buffer only while depth writes
    // are on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Relies on the mesh program being in use with the camera's uniforms set, and on the caller's
// blend and depth state. It sets only what differs from one item to the next.
void GlRenderBackend::DrawMesh(const MeshDrawItem& item, const RenderFrame& frame) {
    if (!item.mesh || item.mesh->Indices().empty()) return;
    const GlResourceCache::MeshBuffers& buffers = cache_.Get(*item.mesh);
    const Material* m = item.material;

    glUniformMatrix4fv(meshU_.model, 1, GL_FALSE, item.localToWorld.Data());
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular.
    const Matrix4x4 inv = item.localToWorld.Inverse();
    // GL expects the columns one after the other. Entry c * 3 + r is row r of column c, and
    // filling it with the inverse's row c, column r does the transpose at the same time. A scale
    // of 2 along x thus becomes 0.5 for normals.
    float normal[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv.At(c, r);
    glUniformMatrix3fv(meshU_.normalMatrix, 1, GL_FALSE, normal);

    const Vector4 color = VectorOr(m, ShaderProperty::kColor, {1, 1, 1, 1});
    // Without a shade colour of its own, a material gets 55% of its base colour: a channel of 0.8
    // shades to 0.44. Alpha is kept.
    const Vector4 shade = VectorOr(m, ShaderProperty::kShadowColor,
                                   {color.x * 0.55f, color.y * 0.55f, color.z * 0.55f, color.w});
    const Vector4 emission = VectorOr(m, ShaderProperty::kEmissionColor, {0, 0, 0, 0});
    Uniform(meshU_.color, color);
    Uniform(meshU_.shadowColor, shade);
    glUniform3f(meshU_.emission, emission.x, emission.y, emission.z);

    Vector3 dir =
        frame.mainLight.present ? frame.mainLight.direction : Vector3(0.3f, -1.0f, 0.45f).Normalized();
    if (const Material::Property* p =
            FindProperty(m, ShaderProperty::kCustomLightDirection, Material::PropertyKind::Vector);
        p && p->vector.w > 0) {
        // The vector's w acts as the switch, and x, y, z replace the light's direction for this
        // item alone. A vector close to zero has no direction to normalise, so it is ignored.
        Vector3 custom(p->vector.x, p->vector.y, p->vector.z);
        if (custom.SqrMagnitude() > 1e-12f) dir = custom.Normalized();
    }
    glUniform3f(meshU_.lightDirection, dir.x, dir.y, dir.z);
    const Color lc =
        frame.mainLight.present ? frame.mainLight.color * frame.mainLight.intensity : Color::White();
    glUniform3f(meshU_.lightColor, lc.r, lc.g, lc.b);
    glUniform1i(meshU_.mode, IsUnlit(m) ? 0 : 1);
    const Material::Property* bands = FindProperty(m, shadeBandsId_, Material::PropertyKind::Float);
    // Two bands unless the material names a number as a float; a property of another kind counts
    // as not set.
    glUniform1f(meshU_.bands, bands ? bands->value : 2.0f);

    const Material::TextureSlot* slot = MainSlot(m);
    const Texture* tex = slot ? slot->texture.Get() : nullptr;
    glActiveTexture(GL_TEXTURE0);
    const GlResourceCache::TextureHandle t = cache_.Get(tex);  // binds
    glUniform1i(meshU_.alphaOnly, t.alphaOnly ? 1 : 0);
    if (slot)
        glUniform4f(meshU_.texST, slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y);
    else
        glUniform4f(meshU_.texST, 1, 1, 0, 0);

    // A mirroring transform turns the winding round.
    glFrontFace(Determinant3(item.localToWorld) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(buffers.vao);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glFrontFace(GL_CW);
}

// Builds the camera-facing quads of all passes in one buffer. DrawParticles later finds its range
// only by counting, so passes and items must be walked in the same order in both places, and
// ParticleCount must agree with the length of Particles. A system seen by two cameras is written
// twice, since its corners depend on the view.
void GlRenderBackend::UploadParticles(const RenderFrame& frame) {
    size_t quads = 0;
    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
        for (const ParticleDrawItem& item : frame.cameras[i].particles)
            if (item.system) quads += static_cast<size_t>(item.system->ParticleCount());
    if (quads == 0) return;

    // Four corners of nine floats each: 10 particles take 360 floats.
    particleStaging_.resize(quads * 4 * kParticleStride);
    float* out = particleStaging_.data();
    static constexpr float kCorner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i) {
        const CameraPass& pass = frame.cameras[i];
        // Billboards face the camera: its right and up axes in world space are the view's first rows.
        const Vector3 right(pass.view.At(0, 0), pass.view.At(0, 1), pass.view.At(0, 2));
        const Vector3 up(pass.view.At(1, 0), pass.view.At(1, 1), pass.view.At(1, 2));
        for (const ParticleDrawItem& item : pass.particles) {
            if (!item.system) continue;
            for (const Particle& p : item.system->Particles()) {
                const Vector3 c = item.localToWorld.MultiplyPoint3x4(p.position);
                const float rad = p.rotation * Mathf::Deg2Rad;
                // The size is folded into the sine and cosine, so the corner formula below both
                // turns and scales. With size 2 and no rotation, the corner (-0.5, -0.5) lies 1 to
                // the left of and 1 below the centre.
                const float cs = std::cos(rad) * p.size, sn = std::sin(rad) * p.size;
                for (int k = 0; k < 4; ++k) {
                    const float u = kCorner[k][0], v = kCorner[k][1];
                    const Vector3 pos = c + right * (u * cs - v * sn) + up * (u * sn + v * cs);
                    out[0] = pos.x, out[1] = pos.y, out[2] = pos.z;
                    out[3] = kUv[k][0], out[4] = kUv[k][1];
                    out[5] = p.color.r, out[6] = p.color.g, out[7] = p.color.b, out[8] = p.color.a;
                    out += kParticleStride;
                }
            }
        }
    }
    UploadStream(particleVbo_, particleStaging_.data(), particleStaging_.size() * sizeof(float),
                 particleVboCapacity_);
    // The element buffer is part of the vertex array's state, so this one must be bound before the
    // indices are uploaded, or they would go into another array's buffer.
    glBindVertexArray(particleVao_);
    // The indices depend only on the quad's number, so they are kept between frames and rebuilt
    // only when more quads are needed. A frame with 100 quads prepares 150, that is 900 indices.
    // Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (quads > particleQuadIndices_) {
        particleQuadIndices_ = quads + quads / 2;
        indexStaging_.resize(particleQuadIndices_ * 6);
        for (size_t q = 0; q < particleQuadIndices_; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t* o = &indexStaging_[q * 6];
            o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indexStaging_.size() * sizeof(uint32_t)), indexStaging_.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

// first is the number of quads before this item in the shared buffer, and it advances by the
// item's own count. With first = 3 the draw starts 3 * 6 * 4 = 72 bytes into the indices. Items
// without a system or without particles return early and leave it unchanged, as they put nothing
// into the buffer either.
void GlRenderBackend::DrawParticles(const ParticleDrawItem& item, const Matrix4x4& vp, size_t& first) {
    if (!item.system) return;
    const size_t n = static_cast<size_t>(item.system->ParticleCount());
    if (n == 0) return;
    sprite_.Use();
    glUniformMatrix4fv(spriteU_.viewProjection, 1, GL_FALSE, vp.Data());
    glUniform1i(spriteU_.clip, 0);
    SetPremultipliedBlend();
    // Depth testing has to be switched on again here, because a canvas drawn just before leaves it
    // off. Depth writes stay off so that the quads blend instead of hiding one another.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(particleVao_);
    const Material::TextureSlot* slot = MainSlot(item.material);
    const Texture* tex = slot ? slot->texture.Get() : nullptr;
    GlResourceCache::TextureHandle t = cache_.Get(tex);
    glUniform1i(spriteU_.alphaOnly, t.alphaOnly ? 1 : 0);
    glUniform1i(spriteU_.shape, tex ? 0 : 1);
    Uniform(spriteU_.tint, VectorOr(item.material, ShaderProperty::kColor, {1, 1, 1, 1}));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
    ++drawCalls_;
    first += n;
    glBindVertexArray(0);
}

// Draws the layer's batches from the buffers that Render filled, so it must run after that upload.
// The screen's layers cover the whole framebuffer and ignore depth. World-space layers use their
// camera's rectangle and are hidden by nearer opaque meshes; if no camera matches, they too get
// the whole framebuffer.
void GlRenderBackend::DrawUiLayer(const RenderFrame& frame, const UiLayer& layer) {
    if (layer.batchCount == 0) return;
    const Rect full{0, 0, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)};
    Rect viewport = full;
    if (layer.space == UiLayer::Space::World) {
        for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
            if (frame.cameras[i].camera == layer.camera) viewport = frame.cameras[i].pixelRect;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    SetViewport(viewport);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetPremultipliedBlend();
    sprite_.Use();
    glUniformMatrix4fv(spriteU_.viewProjection, 1, GL_FALSE, layer.viewProjection.Data());
    glUniform1i(spriteU_.shape, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    // Cut to the batches that exist: a layer that starts at 4 with 3 batches ends at 6, not 7,
    // when the frame holds only 6.
    const size_t end =
        std::min(frame.uiBatches.size(), static_cast<size_t>(layer.firstBatch) + layer.batchCount);
    const size_t indexCount = frame.uiIndices.size();
    // Neither a valid index nor -1 (no clip), so the first batch drawn sets the clip uniforms in
    // any case. After that they are written only when the clip changes.
    int32_t clip = -2;  // none set yet
    for (size_t b = layer.firstBatch; b < end; ++b) {
        const UiBatch& batch = frame.uiBatches[b];
        // Skips a batch that would read past the end of the frame's indices, along with empty
        // ones.
        if (batch.indexCount == 0 || static_cast<size_t>(batch.firstIndex) + batch.indexCount > indexCount)
            continue;
        // An index outside the frame's clip list counts as no clip, so such a batch is drawn
        // uncut.
        const int32_t want =
            batch.clip >= 0 && static_cast<size_t>(batch.clip) < frame.uiClips.size() ? batch.clip : -1;
        if (want != clip) {
            clip = want;
            glUniform1i(spriteU_.clip, clip >= 0 ? 1 : 0);
            if (clip >= 0) {
                const UiClip& c = frame.uiClips[static_cast<size_t>(clip)];
                glUniformMatrix4fv(spriteU_.clipMatrix, 1, GL_FALSE, c.fromLayer.Data());
                // The shader receives the two opposite corners, not a size: x 10, y 20, width 100,
                // height 50 goes up as 10, 20, 110, 70.
                glUniform4f(spriteU_.clipRect, c.rect.x, c.rect.y, c.rect.x + c.rect.width,
                            c.rect.y + c.rect.height);
            }
        }
        GlResourceCache::TextureHandle t = cache_.Get(batch.texture);
        glUniform1i(spriteU_.alphaOnly, t.alphaOnly ? 1 : 0);
        Uniform(spriteU_.tint, VectorOr(batch.material, ShaderProperty::kColor, {1, 1, 1, 1}));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // Clipping, depth test and blending are switched off again for the next user. Depth writes
    // remain off, so code that clears or writes depth afterwards must enable them first, as
    // DrawCameraPass and Render do.
    glUniform1i(spriteU_.clip, 0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    SetViewport(full);
}

void GlRenderBackend::DrawLines(const RenderFrame& frame) {
    if (!debugLines_ || frame.lines.size() < 2 || frame.cameraCount == 0) return;
    // The main camera's pass: the one tagged main, else the first.
    const CameraPass* pass = &frame.cameras[0];
    // The last pass whose camera is the main one wins. If the main camera is not among the frame's
    // passes, the first pass stays chosen.
    const Camera* main = Camera::Main();
    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
        if (frame.cameras[i].camera == main) pass = &frame.cameras[i];
    const Matrix4x4 vp = pass->projection * pass->view;
    UploadStream(lineVbo_, frame.lines.data(), frame.lines.size() * sizeof(LineVertex), lineVboCapacity_);
    SetViewport(pass->pixelRect);
    // The lines show through everything in front of them, and they are placed with the chosen
    // camera's view and rectangle.
    glDisable(GL_DEPTH_TEST);
    SetStraightAlphaBlend();
    line_.Use();
    glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, vp.Data());
    glBindVertexArray(lineVao_);
    // Each line takes two vertices, so clearing the lowest bit drops a leftover one: 7 vertices
    // draw 6, which makes 3 lines.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(frame.lines.size() & ~size_t(1)));
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    SetViewport({0, 0, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)});
}

// Reads the finished frame back as 4 bytes per pixel into capture_, with captureFlip_ holding the
// rows in GL's order. glReadPixels waits for the drawing to finish, so this is slow and runs only
// when a capture was asked for.
void GlRenderBackend::Capture(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    capture_.resize(row * static_cast<size_t>(height));
    captureFlip_.resize(capture_.size());
    // The resolved target holds the frame with its alpha, whatever the window's format.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_ ? resolveFbo_ : 0);
    // Rows follow each other without padding, as the row size used for the copy assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, captureFlip_.data());
    // GL reads the bottom row first; image files start at the top.
    for (int y = 0; y < height; ++y)
        std::memcpy(&capture_[static_cast<size_t>(y) * row],
                    &captureFlip_[static_cast<size_t>(height - 1 - y) * row], row);
    captureWidth_ = width;
    captureHeight_ = height;
}

}  // namespace lh
