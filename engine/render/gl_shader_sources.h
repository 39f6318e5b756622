#pragma once
// Shader sources in the subset of GLSL 3.30 and GLSL ES 3.00 (the version line is prepended
// by GlProgram). Attribute locations are fixed here and in gl_renderer.cpp.
namespace engine::shaders {

// Lit, instanced meshes: directional light with a shadow map (3 x 3 hardware-filtered taps),
// ambient light, rim highlight, linear fog by distance. The material's colour comes with each
// instance, so that materials differing only in colour are drawn together.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aHighlight;
layout(location = 9) in vec4 aMaterialColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowCoord;
out vec4 vHighlight;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals by the cofactor matrix (the inverse transpose times the determinant), right even
  // for a shear: a box turned inside a box-made mesh whose entity is scaled unevenly.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
  vWorldPosition = world.xyz;
  vUv = aUv;
  vColor = aMaterialColor * aColor;
  vShadowCoord = uShadowMatrix * world;
  vHighlight = aHighlight;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogEnabled;
uniform float uShadowStrength;
uniform float uUnlit;
uniform float uTextured;  // 0: uTexture holds another material's picture, not sampled
uniform vec2 uShadowTexel;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowCoord;
in vec4 vHighlight;
layout(location = 0) out vec4 fragColor;

float Lit(vec3 n) {
  vec3 c = vShadowCoord.xyz / vShadowCoord.w;
  if (uShadowStrength <= 0.0 || c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float slope = clamp(1.0 - dot(n, uToLight), 0.0, 1.0);
  float depth = c.z - (0.0008 + 0.0025 * slope);
  // 3 x 3 hardware-filtered taps: a soft edge over about four texels.
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel, depth));
    }
  }
  return sum / 9.0;
}

void main() {
  vec4 base = uTextured > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
  if (uUnlit > 0.5) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  float shade = diffuse > 0.0 ? 1.0 - uShadowStrength * (1.0 - Lit(n)) : 1.0;
  vec3 color = base.rgb * (uAmbient + uLightColor * diffuse * shade);
  if (vHighlight.w > 0.0) {
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    color += vHighlight.rgb * smoothstep(1.0 - vHighlight.w, 1.0, edge);
  }
  float fog = uFogEnabled * clamp((distance(uCameraPosition, vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Camera-facing particles: one corner quad instanced per particle, a soft disc.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vOffset;
out vec4 vColor;
void main() {
  vec3 world = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPositionSize.w;
  vOffset = aCorner * 2.0;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vOffset;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vOffset);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (alpha <= 0.002) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Textured, coloured triangles: trails and labels in the world, the UI canvas on screen. Four
// pictures and four coverage images (single-channel, swizzled to white with the coverage as
// alpha) are bound at once, and each vertex says which of them, if any, multiplies its colour:
// sprites, glyphs of several pages and plain rects draw in one call.
inline constexpr const char* kTexturedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSource;  // the texel unit: 0-3 picture, 4-7 coverage, 8 none
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out float vSource;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSource = aSource;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kTexturedFragment = R"(
uniform sampler2D uPicture0, uPicture1, uPicture2, uPicture3;
uniform sampler2D uCoverage0, uCoverage1, uCoverage2, uCoverage3;
in vec2 vUv;
in vec4 vColor;
flat in float vSource;  // 0-3 a picture unit, 4-7 a coverage unit, 8 none
layout(location = 0) out vec4 fragColor;
void main() {
  // The gradients come from every pixel of the quad, outside the branch, so that mipmap
  // selection is right; the branch then samples one texture (ES 3.00 indexes samplers only
  // with constants).
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
  int s = int(vSource + 0.5);
  vec4 t = vec4(1.0);
  if (s == 0) t = textureGrad(uPicture0, vUv, dx, dy);
  else if (s == 1) t = textureGrad(uPicture1, vUv, dx, dy);
  else if (s == 2) t = textureGrad(uPicture2, vUv, dx, dy);
  else if (s == 3) t = textureGrad(uPicture3, vUv, dx, dy);
  else if (s == 4) t = textureGrad(uCoverage0, vUv, dx, dy);
  else if (s == 5) t = textureGrad(uCoverage1, vUv, dx, dy);
  else if (s == 6) t = textureGrad(uCoverage2, vUv, dx, dy);
  else if (s == 7) t = textureGrad(uCoverage3, vUv, dx, dy);
  vec4 c = vColor * t;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Debug lines, a few pixels wide whatever the GL allows for lines: one quad instanced per
// segment, its corners pushed sideways in screen space. Endpoints are first pulled toward the
// eye along their own view rays, which keeps them where they are on screen but nearer in
// depth, so lines lying on a surface pass the depth test against it while anything in front
// still hides them. A segment reaching behind the eye is cut at the near plane before the
// divide, so it keeps a screen direction.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec2 aCorner;  // x: 0 at the start, 1 at the end; y: side, -1 or 1
layout(location = 1) in vec3 aFrom;
layout(location = 2) in vec3 aTo;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uViewport;     // drawable pixels
uniform float uHalfWidth;   // drawable pixels
uniform float uDepthPull;   // fraction of the way to the eye
out vec4 vColor;
vec4 Project(vec3 p) {
  return uViewProjection * vec4(mix(p, uCameraPosition, uDepthPull), 1.0);
}
void main() {
  vec4 a = Project(aFrom);
  vec4 b = Project(aTo);
  float da = a.z + a.w;
  float db = b.z + b.w;
  vColor = aColor;
  if (da < 0.0 && db < 0.0) {
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // wholly behind the near plane: clipped away
    return;
  }
  if (da < 0.0) a = mix(a, b, da / (da - db));
  if (db < 0.0) b = mix(b, a, db / (db - da));
  vec2 halfViewport = uViewport * 0.5;
  vec2 along = b.xy / b.w * halfViewport - a.xy / a.w * halfViewport;
  along = dot(along, along) > 1e-8 ? normalize(along) : vec2(1.0, 0.0);
  vec2 side = vec2(-along.y, along.x);
  vec4 p = aCorner.x < 0.5 ? a : b;
  // Ends reach half a width further, so the segments of a polyline close their joints.
  vec2 offset = (side * aCorner.y + along * (aCorner.x * 2.0 - 1.0)) * uHalfWidth;
  p.xy += offset / halfViewport * p.w;
  gl_Position = p;
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

}  // namespace engine::shaders
