#pragma once
// The renderer's shader bodies, each valid under both "#version 330 core" and "#version 300 es"
// (GlProgram adds the version line). Attribute locations are fixed so that every vertex layout
// binds the same way: 0 position, 1 normal, 2 texture coordinate, 3 colour.
#include <string_view>

namespace lh::glsl {

/// Meshes: unlit (uMode 0) or lit (uMode 1) by one directional light: a hard step (uBands 1), two
/// bands (uBands 2) or a smooth ramp (uBands 0) between _ShadowColor and _Color, darkened towards
/// _ShadowColor where the shadow map says the light is blocked (uShadows 1: one tap, 2: a filtered
/// 4 x 4 kernel), plus a sky/ground hemisphere fill. Textures are stored premultiplied (their colour
/// is divided back out here, since meshes blend with straight alpha); an Alpha8 texture reads as
/// white with its coverage as alpha.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;  // scale in xy, offset in zw
uniform highp mat4 uLightViewProjection;
uniform float uNormalOffset;  // world units the shadow lookup moves out along the normal
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out highp vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = uNormalMatrix * aNormal;
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : vec3(0.0);
    vLightPos = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
}
)";

inline constexpr std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in highp vec4 vLightPos;
uniform sampler2D uMainTex;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec4 uShadowColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;  // the way the light travels, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uMode;
uniform float uBands;
uniform int uAlphaOnly;
uniform int uShadows;
uniform float uShadowStrength;
uniform highp vec2 uShadowSpread;  // shadow map units between the soft kernel's taps
out vec4 fragColor;

// `p`: the fragment in the shadow map (xy) at its depth (z); `slope`: how that depth changes per
// unit of map across the surface, so the taps of a wide filter compare against the surface's own
// depth where they land and a tilted lit face never shadows itself.
float LightVisible(highp vec3 p, highp vec2 slope) {
    if (uShadows == 0) return 1.0;
    // Outside the map nothing was drawn that could block the light.
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadows == 1) return texture(uShadowMap, p);
    // A 4 x 4 grid of taps, each itself a bilinear 2 x 2 comparison: a smooth penumbra as wide as
    // the grid.
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            highp vec2 o = (vec2(float(x), float(y)) - 1.5) * uShadowSpread;
            sum += texture(uShadowMap, vec3(p.xy + o, p.z + dot(slope, o)));
        }
    return sum / 16.0;
}

void main() {
    // Derivatives are taken here, where every fragment of the quad still runs.
    highp vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    highp vec3 dx = dFdx(p), dy = dFdy(p);
    highp float det = dx.x * dy.y - dy.x * dx.y;
    highp vec2 slope = abs(det) > 1e-12
        ? vec2(dy.y * dx.z - dx.y * dy.z, dx.x * dy.z - dy.x * dx.z) / det : vec2(0.0);
    slope = clamp(slope, -4.0, 4.0);  // grazing faces: a bounded bias, not an infinite one
    vec4 tex = texture(uMainTex, vUv);
    if (uAlphaOnly == 1) tex = vec4(1.0, 1.0, 1.0, tex.r);
    else if (tex.a > 0.0) tex.rgb /= tex.a;
    vec4 lit = uColor * tex * vColor;
    vec3 rgb = lit.rgb;
    if (uMode == 1) {
        float band = 1.0;
        float up = 1.0;
        if (dot(vNormal, vNormal) > 1e-8) {
            vec3 n = normalize(vNormal);
            float ndl = dot(n, -uLightDirection);
            if (uBands > 1.5) band = ndl > 0.45 ? 1.0 : (ndl > 0.0 ? 0.5 : 0.0);
            else if (uBands > 0.5) band = ndl > 0.0 ? 1.0 : 0.0;
            else band = clamp(ndl, 0.0, 1.0);
            up = n.y * 0.5 + 0.5;
        }
        band *= 1.0 - uShadowStrength * (1.0 - LightVisible(p, slope));
        vec3 shade = uShadowColor.rgb * tex.rgb * vColor.rgb;
        rgb = mix(shade, lit.rgb, band) * uLightColor + mix(uAmbientGround, uAmbientSky, up) * lit.rgb;
    }
    fragColor = vec4(rgb + uEmission, lit.a);
}
)";

/// UI geometry and particle quads, premultiplied: a colour per vertex times the texture (stored
/// premultiplied; an Alpha8 texture reads as white with its coverage as alpha); uShape 1 cuts a soft
/// round dot for untextured particles. With uClip 1 only the inside of a rectangle is drawn: the
/// position goes through uClipMatrix into the mask's space, where uClipRect (x0, y0, x1, y1) lies.
inline constexpr std::string_view kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform highp mat4 uClipMatrix;
out vec2 vUv;
out vec4 vColor;
out highp vec2 vClip;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vClip = (uClipMatrix * vec4(aPosition, 1.0)).xy;
}
)";

inline constexpr std::string_view kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in highp vec2 vClip;
uniform sampler2D uMainTex;
uniform vec4 uTint;
uniform int uAlphaOnly;
uniform int uShape;
uniform int uClip;
uniform highp vec4 uClipRect;
out vec4 fragColor;
void main() {
    if (uClip == 1 && (vClip.x < uClipRect.x || vClip.y < uClipRect.y || vClip.x >= uClipRect.z ||
                       vClip.y >= uClipRect.w))
        discard;
    vec4 tex = texture(uMainTex, vUv);
    if (uAlphaOnly == 1) tex = vec4(tex.r);
    vec4 tint = vColor * uTint;
    vec4 c = tex * vec4(tint.rgb * tint.a, tint.a);
    if (uShape == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c *= 1.0 - smoothstep(0.55, 1.0, r);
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

/// The shadow map: depth only, seen from the light.
inline constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform highp mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr std::string_view kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace lh::glsl
