#pragma once
// One frame as the GPU will draw it, built on the CPU from a RenderWorld (BuildFrame) and then
// submitted by the GL renderer. Keeping the two apart lets tests and benchmarks look at the
// batching without a GL context. The buffers are reused frame after frame, so steady play
// allocates nothing here once they have grown.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"
#include "render/debug_line_list.h"

namespace engine {

class Mesh;
class RenderWorld;
struct Material;
struct Image;

struct InstanceData {
  glm::mat4 model;
  glm::vec4 highlight;  // rim colour x intensity, rim width in w; zero: none
  glm::vec4 color;      // the material's colour
};

// One instanced draw: `count` instances from `first` in FrameData::instances. Materials that
// differ only in colour share a draw (each instance carries its colour): `material` is the
// first of them, and gives the texture and lighting of all.
struct DrawRange {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // nullptr in the shadow pass
  uint32_t first = 0;
  uint32_t count = 0;
};

struct ParticleInstance {
  glm::vec3 position;
  float size;
  uint32_t color;  // RGBA8
};

// What a textured vertex's colour is multiplied by: a picture (Rgba8), a coverage image
// (Alpha8: white with that alpha), or nothing. A draw has several of each kind of image bound,
// so pictures, glyphs and plain colours draw together; the GL renderer sends each vertex the
// texture unit it reads in place of this (its values past None).
enum class TexelSource : uint8_t { Picture = 0, Coverage = 1, None = 2 };

// Vertices of triangles with a texture and a colour: trails (plain), world-space label glyphs
// (coverage) and the UI canvas.
struct TexturedVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;  // RGBA8
  TexelSource source = TexelSource::Picture;
};

struct TexturedRange {
  const Image* image = nullptr;  // nullptr: plain colour
  uint32_t first = 0;            // vertices
  uint32_t count = 0;
};

struct FrameData {
  glm::vec2 screenSize{540.0f, 960.0f};

  bool hasCamera = false;
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  Color clearColor{0.56f, 0.76f, 0.93f, 1.0f};

  glm::vec3 toLight{0.0f, 1.0f, 0.0f};  // unit vector toward the light
  glm::vec3 lightColor{0.0f};           // colour x intensity; zero without a light
  bool shadows = false;
  float shadowStrength = 0.0f;
  glm::mat4 shadowViewProjection{1.0f};
  glm::vec3 ambient{0.45f, 0.48f, 0.55f};
  bool fog = false;
  glm::vec3 fogColor{0.0f};
  float fogStart = 0.0f, fogEnd = 1.0f;

  std::vector<InstanceData> instances;
  std::vector<DrawRange> draws;        // lit pass: one per mesh and texture/lighting among its materials
  std::vector<DrawRange> shadowDraws;  // shadow pass: one per mesh, every material
  std::vector<ParticleInstance> particles;
  std::vector<TexturedVertex> worldVertices;  // trails, then labels
  std::vector<TexturedRange> worldRanges;
  std::vector<DebugLineSegment> debugLines;  // over the scene, depth-tested

  void Clear();
};

// Fills `frame` from what `world` holds now (the main camera's view, light, environment,
// renderers, particles, trails, labels and debug lines).
void BuildFrame(const RenderWorld& world, FrameData& frame);

// Texels along each side of the shadow map: 2 MB of 16-bit depth. Fitted to the view's bounds
// across the light, 1024 give texels of about 6 x 9 cm with a race's camera, near the 6 x 6 cm
// of 2048 over the view's bounding sphere at a quarter of the memory.
constexpr int kShadowMapSize = 1024;

}  // namespace engine
