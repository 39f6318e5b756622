#pragma once
// Draws a FrameData and the UI's CanvasDrawList with OpenGL 3.3 core or OpenGL ES 3.0, in the
// subset both share. One frame:
//   1. shadow map: one instanced depth draw per mesh (all materials of it at once);
//   2. lit pass: one instanced draw per mesh and texture/lighting of its materials (the
//      material's colour comes with each instance);
//   3. particles: every effect in one instanced draw; trails and labels, one draw per glyph
//      atlas page;
//   4. debug lines, all in one instanced draw, depth-tested against the scene;
//   5. the canvas on top, in as few draws as its pictures allow: small sprites come from the
//      sprite atlas (sprite_atlas.h) and glyphs from the glyph atlas, one of each bound per
//      draw, so a new draw starts only where a quad needs another page or a picture of its own.
// GPU copies of meshes and images are made on first use, refreshed when an image's version
// changes, and dropped a few seconds after their last use. A picture that holds no pixels (a
// sprite) is decoded when its texture or atlas slot is made, and its pixels are dropped again:
// the texture is the only copy. An image that grows by rows (glyph pages) has only its new
// rows uploaded.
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
#include "render/sprite_atlas.h"
#include "render/stream_buffer.h"
#include "window/display.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;  // every draw of the frame; those of the passes below are among them
  int shadowDrawCalls = 0;
  int canvasDrawCalls = 0;
  size_t uploadedBytes = 0;  // image pixels sent to textures (their smaller mipmap levels aside)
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
  static constexpr int kPictureUnits = 4, kCoverageUnits = 4;  // ES 3.0 has 16 units at least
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
    PixelFormat format = PixelFormat::Rgba8;
    const void* pixels = nullptr;
    uint32_t epoch = 0;   // of the image's row growth, when last uploaded
    int settledRows = 0;  // the image's settled rows then
    bool failed = false;  // its pixels could not be decoded (reported once)
    uint64_t lastUsed = 0;
  };
  // A textured draw of the canvas or the world pass: the picture and coverage textures bound,
  // a unit each, and its vertices. Several of each per draw let a result screen's ribbons and
  // buttons (too large for the atlas) and texts spread over two glyph pages draw together.
  struct TexturedBatch {
    GLuint pictures[kPictureUnits] = {};
    GLuint coverages[kCoverageUnits] = {};
    uint8_t pictureCount = 0, coverageCount = 0;
    uint32_t first = 0, count = 0;
  };

  bool Init(const GlContextInfo& context, std::string& error);
  MeshGpu& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Image* image);
  // Where a canvas picture is drawn from: its atlas page (and `slot` set) or its own texture.
  GLuint PictureFor(const Image* image, const SpriteAtlas::Slot*& slot);
  bool DecodeOnce(const Image& image, std::vector<uint8_t>& rgba);
  GLuint AtlasPage(int page);
  // Levels 1 to levels - 1 of the bound texture made from `level0` (size texels of `channels`
  // bytes) and sent up, each at `at` scaled to its level: made anew (`allocate`) or into the
  // levels it has.
  void UploadMipLevels(const uint8_t* level0, glm::ivec2 size, int channels, int levels, glm::ivec2 at,
                         bool allocate);
  // Joins the vertices from `first` to the open batch when it holds the texture they need or
  // has a unit free for it, else opens another. Returns the vertices' texel unit (the shader's
  // source: kPictureUnits pictures, then kCoverageUnits coverage pages, then none).
  static uint8_t Batch(std::vector<TexturedBatch>& batches, GLuint picture, GLuint coverage, uint32_t first,
                       uint32_t count);
  void DrawTextured(const std::vector<TexturedBatch>& batches, int& counter);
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
    GLint viewProjection, shadowMatrix, texture, shadowMap, toLight, lightColor, ambient,
        cameraPosition, fogColor, fogRange, fogEnabled, shadowStrength, unlit, textured, shadowTexel;
  } sceneU_{};
  GLint shadowLightViewProjection_ = -1;
  GLint particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1;
  GLint texturedMatrix_ = -1, texturedPictures_[kPictureUnits] = {}, texturedCoverages_[kCoverageUnits] = {};
  struct {
    GLint viewProjection, cameraPosition, viewport, halfWidth, depthPull;
  } lineU_{};

  StreamBuffer instances_, particles_, worldVertices_, lines_, canvasQuads_;
  GLuint particleVao_ = 0, cornerVbo_ = 0;
  GLuint worldVao_ = 0;
  GLuint lineVao_ = 0, lineCornerVbo_ = 0;
  GLuint canvasVao_ = 0;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint whiteTexture_ = 0;

  std::unordered_map<uint64_t, MeshGpu> meshes_;
  std::unordered_map<const Image*, TextureGpu> textures_;
  SpriteAtlas atlas_;
  std::vector<GLuint> atlasPages_;
  std::unordered_map<const Image*, uint32_t> undecodable_;  // pictures that failed, by version
  std::vector<uint8_t> padded_;                             // a slot's texels on their way up
  std::vector<uint8_t> mipScratch_[2];                      // mipmap levels on their way up
  std::vector<TexturedVertex> canvasVertices_, worldScratch_;  // with their texel units
  std::vector<TexturedBatch> batches_;
  uint64_t frameNumber_ = 0;
  bool reportedError_ = false;
  RenderStats stats_;
};

}  // namespace engine
