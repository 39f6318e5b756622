#pragma once
// Draws a FrameData and the UI's CanvasDrawList with OpenGL 3.3 core or OpenGL ES 3.0, in the
// subset both share. One frame:
//   1. shadow map: one instanced depth draw per mesh (all materials of it at once);
//   2. lit pass: one instanced draw per (mesh, material) batch;
//   3. particles: every effect in one instanced draw; trails and labels, one draw per texture;
//   4. debug lines, all in one instanced draw, depth-tested against the scene;
//   5. the canvas on top, consecutive quads of one image in one draw.
// GPU copies of meshes and images are made on first use, refreshed when an image's version
// changes, and dropped a few seconds after their last use.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "render/canvas_draw_list.h"
#include "render/frame_data.h"
#include "render/gl_program.h"
#include "window/display.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int instances = 0;
  int canvasQuads = 0;
  int debugLines = 0;
};

class GlRenderer {
 public:
  // Needs the display's context current. On failure `error` says what failed (a shader's log).
  static std::unique_ptr<GlRenderer> Create(const GlContextInfo& context, std::string& error);
  ~GlRenderer();

  // Draws into `viewport` (device pixels, origin top-left) of the default framebuffer of
  // `drawableSize` device pixels, and fills the rest with black bars. The canvas is in window
  // pixels, frame.screenSize of them across the viewport.
  void Render(const FrameData& frame, const CanvasDrawList* canvas, glm::ivec2 drawableSize, PixelRect viewport);
  void Render(const FrameData& frame, const CanvasDrawList* canvas, glm::ivec2 drawableSize) {
    Render(frame, canvas, drawableSize, {{0, 0}, drawableSize});
  }
  const RenderStats& Stats() const { return stats_; }

 private:
  GlRenderer() = default;
  struct MeshGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t lastUsed = 0;
  };
  struct TextureGpu {
    GLuint texture = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    const void* pixels = nullptr;
    uint64_t lastUsed = 0;
  };

  bool Init(const GlContextInfo& context, std::string& error);
  MeshGpu& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Image* image);
  void BindInstances(const MeshGpu& mesh, uint32_t first);
  void ShadowPass(const FrameData& frame);
  void ScenePass(const FrameData& frame);
  void ParticlePass(const FrameData& frame);
  void WorldTexturedPass(const FrameData& frame);
  void DebugLinePass(const FrameData& frame, glm::ivec2 viewportSize);
  void CanvasPass(const CanvasDrawList& canvas, glm::vec2 screenSize);
  void Evict();

  GlProgram scene_, shadow_, particle_, textured_, line_;
  struct {
    GLint viewProjection, shadowMatrix, materialColor, texture, shadowMap, toLight, lightColor, ambient,
        cameraPosition, fogColor, fogRange, fogEnabled, shadowStrength, unlit, shadowTexel;
  } sceneU_{};
  GLint shadowLightViewProjection_ = -1;
  GLint particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1;
  GLint texturedMatrix_ = -1, texturedTexture_ = -1;
  struct {
    GLint viewProjection, cameraPosition, viewport, halfWidth, depthPull;
  } lineU_{};

  GLuint instanceVbo_ = 0;
  GLuint particleVao_ = 0, cornerVbo_ = 0, particleVbo_ = 0;
  GLuint worldVao_ = 0, worldVbo_ = 0;
  GLuint lineVao_ = 0, lineCornerVbo_ = 0, lineVbo_ = 0;
  GLuint canvasVao_ = 0, canvasVbo_ = 0;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint whiteTexture_ = 0;

  std::unordered_map<uint64_t, MeshGpu> meshes_;
  std::unordered_map<const Image*, TextureGpu> textures_;
  std::vector<TexturedVertex> canvasVertices_;
  std::vector<TexturedRange> canvasRanges_;
  uint64_t frameNumber_ = 0;
  bool reportedError_ = false;
  RenderStats stats_;
};

}  // namespace engine
