#pragma once
// The renderer's shader bodies, each valid under both "#version 330 core" and "#version 300 es"
// (GlProgram adds the version line). Attribute locations are fixed so that every vertex layout
// binds the same way: 0 position, 1 normal, 2 texture coordinate, 3 colour.
#include <string_view>

namespace lh::glsl {

/// Meshes: unlit (uMode 0) or toon-lit (uMode 1) with one directional light, a hard (uBands 1) or
/// two-band (uBands 2) step between _ShadowColor and _Color, _MainTex with its scale and offset.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;  // scale in xy, offset in zw
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
}
)";

inline constexpr std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uShadowColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;  // the way the light travels, unit length
uniform vec3 uLightColor;
uniform int uMode;
uniform float uBands;
out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 lit = uColor * tex * vColor;
    vec3 rgb = lit.rgb;
    if (uMode == 1) {
        float band = 1.0;
        if (dot(vNormal, vNormal) > 1e-8) {
            float ndl = dot(normalize(vNormal), -uLightDirection);
            band = uBands > 1.5 ? (ndl > 0.45 ? 1.0 : (ndl > 0.0 ? 0.5 : 0.0)) : (ndl > 0.0 ? 1.0 : 0.0);
        }
        vec3 shade = uShadowColor.rgb * tex.rgb * vColor.rgb;
        rgb = mix(shade, lit.rgb, band) * uLightColor;
    }
    fragColor = vec4(rgb + uEmission, lit.a);
}
)";

/// UI geometry and particle quads: a colour per vertex times the texture (an Alpha8 texture reads
/// as white with its coverage as alpha); uShape 1 cuts a soft round dot for untextured particles.
inline constexpr std::string_view kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

inline constexpr std::string_view kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uTint;
uniform int uAlphaOnly;
uniform int uShape;
out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    if (uAlphaOnly == 1) tex = vec4(1.0, 1.0, 1.0, tex.r);
    vec4 c = vColor * tex * uTint;
    if (uShape == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    fragColor = c;
}
)";

/// Debug lines: a colour per vertex.
inline constexpr std::string_view kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

inline constexpr std::string_view kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Planar shadows: geometry flattened onto the ground plane by uModel, one flat colour.
inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr std::string_view kShadowFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace lh::glsl
