#pragma once
// GLSL sources of the renderer, written once for GLSL ES 3.00; the desktop fallback swaps the
// version line for "330 core", which accepts the same language.
namespace Shaders {

// World meshes, drawn instanced (one object alone is a run of one instance): the sun with
// hemisphere ambient and a highlight, up to four point/spot lights, texture x colour x vertex
// colour, emission, fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: where this copy of the mesh stands, and how its normals turn.
layout(location = 4) in mat4 aModel;         // locations 4-7
layout(location = 8) in mat3 aNormalMatrix;  // locations 8-10
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale.xy, offset.zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
// The depth pass and the colour pass must put every vertex at the very same depth.
invariant gl_Position;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Compiled once per variant the materials need, with LIT, LOCAL_LIGHTS (0 or 1), FOG_MODE (0 off,
// 1 linear, 2 exp, 3 exp2), ADDITIVE and TEXTURED defined in front: a software rasterizer runs both sides
// of a branch, so an unlit or unfogged surface must not carry the code it does not use.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPositionRange[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightDirectionCosOuter[4];
uniform vec4 uLightCosInner[4];
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // density, start, end

void main() {
#if TEXTURED
  vec4 albedo = texture(uTexture, vUv) * uColor * vColor;
#else
  vec4 albedo = uColor * vColor;  // what the plain white texture gives, without sampling it
#endif
  vec3 rgb = albedo.rgb;
#if LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 l = -uSunDirection;
  float ndl = max(dot(n, l), 0.0);
  light += uSunColor * ndl;
  vec3 h = normalize(l + toEye);
  vec3 spec = uSunColor * (uSpecular * pow(max(dot(n, h), 0.0), uShininess) * step(0.0001, ndl));
#if LOCAL_LIGHTS
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    vec3 d = uLightPositionRange[i].xyz - vWorld;
    float dist = length(d);
    vec3 ld = d / max(dist, 0.0001);
    float r = clamp(dist / uLightPositionRange[i].w, 0.0, 1.0);
    float fall = (1.0 - r * r) * (1.0 - r * r);
    float cosOuter = uLightDirectionCosOuter[i].w;
    if (cosOuter > -1.0) {
      float c = dot(-ld, normalize(uLightDirectionCosOuter[i].xyz));
      fall *= smoothstep(cosOuter, uLightCosInner[i].x, c);
    }
    float lambert = max(dot(n, ld), 0.0);
    light += uLightColor[i].rgb * (fall * lambert);
    vec3 hl = normalize(ld + toEye);
    spec += uLightColor[i].rgb * (fall * uSpecular * pow(max(dot(n, hl), 0.0), uShininess) * step(0.0001, lambert));
  }
#endif
  rgb = rgb * light + spec;
#endif
  rgb += uEmission;
#if FOG_MODE != 0
  float d = length(vWorld - uCameraPosition);
#if FOG_MODE == 1
  float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
  float f = exp(-uFogParams.x * d);
#else
  float k = uFogParams.x * d;
  float f = exp(-k * k);
#endif
#if ADDITIVE
  // Additive glows fade to nothing in fog rather than to the fog colour.
  rgb *= f;
#else
  rgb = mix(uFogColor, rgb, f);
#endif
#endif
  fragColor = vec4(rgb, albedo.a);
}
)";

// The depth pass before the opaque world's colour pass: depth only, so the colour pass shades
// each pixel once instead of once per surface drawn over it.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(0.0);
}
)";

// The sky behind everything: horizon to zenith, a darker ground below, a glow around the sun.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55))
                     : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
  float s = max(dot(dir, -uSunDirection), 0.0);
  c += uSunColor * (pow(s, 400.0) * 1.5 + pow(s, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// The 3-D world drawn at a reduced render scale, stretched over the whole screen.
inline constexpr const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = vec4(texture(uTexture, vUv).rgb, 1.0);
}
)";

// The interface: pixel positions, texture x vertex colour.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace Shaders
