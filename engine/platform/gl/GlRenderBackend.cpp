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

const Material::TextureSlot* MainSlot(const Material* m) {
    if (!m) return nullptr;
    for (const Material::TextureSlot& slot : m->Textures())
        if (slot.Id() == ShaderProperty::kMainTex) return &slot;
    return nullptr;
}

bool IsUnlit(const Material* m) {
    if (!m) return false;
    const std::string& s = m->Shader();
    return s == "Unlit" || s == "UI" || s == "Sprite" || s == "Particles";
}

void SetViewport(const Rect& r) {
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
    glScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
}

void Uniform(int location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void Uniform(int location, const Vector4& v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

// Flattens world geometry onto the plane y = h along `dir` (the way the light travels, dir.y < 0).
Matrix4x4 PlanarProjection(const Vector3& dir, float h) {
    Matrix4x4 s = Matrix4x4::Identity();
    const float kx = dir.x / dir.y, kz = dir.z / dir.y;
    s.At(0, 1) = -kx;
    s.At(0, 3) = kx * h;
    s.At(1, 1) = 0;
    s.At(1, 3) = h;
    s.At(2, 1) = -kz;
    s.At(2, 3) = kz * h;
    return s;
}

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

}  // namespace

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

std::string GlRenderBackend::Init(bool gles) {
    if (std::string e = mesh_.Build("mesh", glsl::kMeshVertex, glsl::kMeshFragment, gles); !e.empty())
        return e;
    if (std::string e = sprite_.Build("sprite", glsl::kSpriteVertex, glsl::kSpriteFragment, gles); !e.empty())
        return e;
    if (std::string e = line_.Build("line", glsl::kLineVertex, glsl::kLineFragment, gles); !e.empty())
        return e;
    if (std::string e = shadow_.Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment, gles); !e.empty())
        return e;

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
    spriteU_.viewProjection = sprite_.Uniform("uViewProjection");
    spriteU_.mainTex = sprite_.Uniform("uMainTex");
    spriteU_.tint = sprite_.Uniform("uTint");
    spriteU_.alphaOnly = sprite_.Uniform("uAlphaOnly");
    spriteU_.shape = sprite_.Uniform("uShape");
    lineViewProjection_ = line_.Uniform("uViewProjection");
    shadowModel_ = shadow_.Uniform("uModel");
    shadowViewProjection_ = shadow_.Uniform("uViewProjection");
    shadowColorU_ = shadow_.Uniform("uColor");
    shadeBandsId_ = ShaderProperty::PropertyToId("_ShadeBands");

    mesh_.Use();
    glUniform1i(meshU_.mainTex, 0);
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

    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return "GL error " + std::to_string(e) + " while setting up";
    return {};
}

GlRenderBackend::~GlRenderBackend() {
    const GLuint arrays[] = {uiVao_, particleVao_, lineVao_};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {uiVbo_, uiIbo_, particleVbo_, particleIbo_, lineVbo_};
    glDeleteBuffers(5, buffers);
}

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
    framebufferWidth_ = frame.screenWidth > 0 ? frame.screenWidth : 1;
    framebufferHeight_ = frame.screenHeight > 0 ? frame.screenHeight : 1;
    const Rect full{0, 0, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)};

    glEnable(GL_SCISSOR_TEST);
    SetViewport(full);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFrontFace(GL_CW);  // the engine's front faces run clockwise as seen (left-handed axes)

    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
        DrawCameraPass(frame, frame.cameras[i]);

    // The label overlay is the tail of the layer list; debug lines go just under it.
    const size_t layerCount = frame.uiLayers.size();
    const size_t overlay = std::min(layerCount, static_cast<size_t>(overlayLayerCount_));
    const size_t linesAt = layerCount - overlay;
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
    for (size_t i = 0; i < layerCount; ++i) {
        if (i == linesAt) DrawLines(frame);
        DrawUiLayer(frame, frame.uiLayers[i]);
    }
    if (linesAt == layerCount) DrawLines(frame);

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    if (captureNext_) {
        captureNext_ = false;
        Capture(framebufferWidth_, framebufferHeight_);
    }
    cache_.EndFrame();
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;  // once: a broken state would repeat it every frame
        Log::Error("OpenGL renderer: GL error " + std::to_string(e) + " during a frame");
    }
    if (present_) present_();
}

void GlRenderBackend::DrawCameraPass(const RenderFrame& frame, const CameraPass& pass) {
    SetViewport(pass.pixelRect);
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
    for (const MeshDrawItem& item : pass.opaque) DrawMesh(item, frame);

    DrawShadows(pass, vp, frame);

    if (!pass.transparent.empty()) {
        mesh_.Use();
        SetStraightAlphaBlend();
        glDepthMask(GL_FALSE);
        for (const MeshDrawItem& item : pass.transparent) DrawMesh(item, frame);
    }
    DrawParticles(pass, vp);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderBackend::DrawMesh(const MeshDrawItem& item, const RenderFrame& frame) {
    if (!item.mesh || item.mesh->Indices().empty()) return;
    const GlResourceCache::MeshBuffers& buffers = cache_.Get(*item.mesh);
    const Material* m = item.material;

    glUniformMatrix4fv(meshU_.model, 1, GL_FALSE, item.localToWorld.Data());
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular.
    const Matrix4x4 inv = item.localToWorld.Inverse();
    float normal[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv.At(c, r);
    glUniformMatrix3fv(meshU_.normalMatrix, 1, GL_FALSE, normal);

    const Vector4 color = VectorOr(m, ShaderProperty::kColor, {1, 1, 1, 1});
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
        Vector3 custom(p->vector.x, p->vector.y, p->vector.z);
        if (custom.SqrMagnitude() > 1e-12f) dir = custom.Normalized();
    }
    glUniform3f(meshU_.lightDirection, dir.x, dir.y, dir.z);
    const Color lc =
        frame.mainLight.present ? frame.mainLight.color * frame.mainLight.intensity : Color::White();
    glUniform3f(meshU_.lightColor, lc.r, lc.g, lc.b);
    glUniform1i(meshU_.mode, IsUnlit(m) ? 0 : 1);
    const Material::Property* bands = FindProperty(m, shadeBandsId_, Material::PropertyKind::Float);
    glUniform1f(meshU_.bands, bands ? bands->value : 2.0f);

    const Material::TextureSlot* slot = MainSlot(m);
    const Texture* tex = slot ? slot->texture.Get() : nullptr;
    glActiveTexture(GL_TEXTURE0);
    cache_.Get(tex);  // binds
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

void GlRenderBackend::DrawShadows(const CameraPass& pass, const Matrix4x4& vp, const RenderFrame& frame) {
    if (!frame.mainLight.present || settings_.shadowColor.a <= 0) return;
    const Vector3 dir = frame.mainLight.direction;
    if (dir.y > -0.1f) return;  // a grazing or upward light would throw shadows to the horizon
    const float h = settings_.shadowPlaneY;
    const Matrix4x4 flatten = PlanarProjection(dir, h + 0.003f);
    bool started = false;
    for (const MeshDrawItem& item : pass.opaque) {
        if (!item.mesh || item.mesh->Indices().empty()) continue;
        if (item.material && item.material->IsTransparent()) continue;
        const Bounds& b = item.mesh->GetBounds();
        const Matrix4x4& m = item.localToWorld;
        const float top = m.MultiplyPoint3x4(b.center).y + std::fabs(m.At(1, 0)) * b.extents.x +
                          std::fabs(m.At(1, 1)) * b.extents.y + std::fabs(m.At(1, 2)) * b.extents.z;
        if (top < h + settings_.shadowCasterMinHeight) continue;
        if (!started) {
            started = true;
            shadow_.Use();
            glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, vp.Data());
            Uniform(shadowColorU_, settings_.shadowColor);
            SetStraightAlphaBlend();
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);  // flattening folds triangles over
            glEnable(GL_STENCIL_TEST);
            // Each pixel darkens once however many casters cover it.
            glStencilFunc(GL_EQUAL, 0, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
        }
        const Matrix4x4 model = flatten * m;
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, model.Data());
        const GlResourceCache::MeshBuffers& buffers = cache_.Get(*item.mesh);
        glBindVertexArray(buffers.vao);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    if (started) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlRenderBackend::DrawParticles(const CameraPass& pass, const Matrix4x4& vp) {
    size_t quads = 0;
    for (const ParticleDrawItem& item : pass.particles)
        if (item.system) quads += static_cast<size_t>(item.system->ParticleCount());
    if (quads == 0) return;

    // Billboards face the camera: its right and up axes in world space are the view's first rows.
    const Vector3 right(pass.view.At(0, 0), pass.view.At(0, 1), pass.view.At(0, 2));
    const Vector3 up(pass.view.At(1, 0), pass.view.At(1, 1), pass.view.At(1, 2));
    particleStaging_.resize(quads * 4 * kParticleStride);
    float* out = particleStaging_.data();
    static constexpr float kCorner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const ParticleDrawItem& item : pass.particles) {
        if (!item.system) continue;
        for (const Particle& p : item.system->Particles()) {
            const Vector3 c = item.localToWorld.MultiplyPoint3x4(p.position);
            const float rad = p.rotation * Mathf::Deg2Rad;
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
    UploadStream(particleVbo_, particleStaging_.data(), particleStaging_.size() * sizeof(float),
                 particleVboCapacity_);
    glBindVertexArray(particleVao_);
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

    sprite_.Use();
    glUniformMatrix4fv(spriteU_.viewProjection, 1, GL_FALSE, vp.Data());
    SetStraightAlphaBlend();
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    size_t first = 0;
    for (const ParticleDrawItem& item : pass.particles) {
        if (!item.system) continue;
        const size_t n = static_cast<size_t>(item.system->ParticleCount());
        if (n == 0) continue;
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
    }
    glBindVertexArray(0);
}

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
    SetStraightAlphaBlend();
    sprite_.Use();
    glUniformMatrix4fv(spriteU_.viewProjection, 1, GL_FALSE, layer.viewProjection.Data());
    glUniform1i(spriteU_.shape, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    const size_t end =
        std::min(frame.uiBatches.size(), static_cast<size_t>(layer.firstBatch) + layer.batchCount);
    const size_t indexCount = frame.uiIndices.size();
    for (size_t b = layer.firstBatch; b < end; ++b) {
        const UiBatch& batch = frame.uiBatches[b];
        if (batch.indexCount == 0 || static_cast<size_t>(batch.firstIndex) + batch.indexCount > indexCount)
            continue;
        GlResourceCache::TextureHandle t = cache_.Get(batch.texture);
        glUniform1i(spriteU_.alphaOnly, t.alphaOnly ? 1 : 0);
        Uniform(spriteU_.tint, VectorOr(batch.material, ShaderProperty::kColor, {1, 1, 1, 1}));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    SetViewport(full);
}

void GlRenderBackend::DrawLines(const RenderFrame& frame) {
    if (!debugLines_ || frame.lines.size() < 2 || frame.cameraCount == 0) return;
    // The main camera's pass: the one tagged main, else the first.
    const CameraPass* pass = &frame.cameras[0];
    const Camera* main = Camera::Main();
    for (size_t i = 0; i < frame.cameraCount && i < frame.cameras.size(); ++i)
        if (frame.cameras[i].camera == main) pass = &frame.cameras[i];
    const Matrix4x4 vp = pass->projection * pass->view;
    UploadStream(lineVbo_, frame.lines.data(), frame.lines.size() * sizeof(LineVertex), lineVboCapacity_);
    SetViewport(pass->pixelRect);
    glDisable(GL_DEPTH_TEST);
    SetStraightAlphaBlend();
    line_.Use();
    glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, vp.Data());
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(frame.lines.size() & ~size_t(1)));
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    SetViewport({0, 0, static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)});
}

void GlRenderBackend::Capture(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    capture_.resize(row * static_cast<size_t>(height));
    std::vector<uint8_t> flipped(capture_.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL reads the bottom row first; image files start at the top.
    for (int y = 0; y < height; ++y)
        std::memcpy(&capture_[static_cast<size_t>(y) * row],
                    &flipped[static_cast<size_t>(height - 1 - y) * row], row);
    captureWidth_ = width;
    captureHeight_ = height;
}

}  // namespace lh
