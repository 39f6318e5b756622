/*
 * Draws a FrameData, and a canvas over it if there is one, with GL 3.3 or ES 3.0. Render is the
 * entry: it uploads the instances, fills the shadow map if the frame has shadows, clears, draws
 * the lit scene, then the blended particles, textured triangles and debug lines, and last the
 * canvas. The passes get GPU copies from MeshFor, TextureFor and PictureFor, which upload on first
 * use and stamp the frame number that Evict reads. Uploads disturb the current vertex array or
 * texture binding, so a pass looks a resource up before binding it for a draw.
 */
#include "render/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/log.h"
#include "render/gl_shader_sources.h"
#include "render/material.h"
#include "render/mip_chain.h"
#include "render/mesh.h"

namespace engine {
namespace {

// 96 bytes: a 64-byte matrix and two vectors of 16 bytes each.
constexpr GLuint kInstanceStride = sizeof(InstanceData);
constexpr uint64_t kEvictAfterFrames = 300;  // about five seconds at 60 frames per second
constexpr float kDebugLineWidth = 2.0f;      // window pixels
constexpr float kDebugLineDepthPull = 0.01f;  // 1 cm per metre of distance nearer the eye
// Levels of a texture grown row by row (glyph pages): text drawn at an eighth of its size is
// past reading, and a grown band then needs rows aligned to 8 only.
constexpr int kGrownMipLevels = 4;
constexpr size_t kKeptMipScratchBytes = 64 * 1024;  // a sprite's or a glyph band's levels

// With a buffer bound, GL takes the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A vertex array whose attribute 0 is a static buffer of 2D quad corners (four per draw,
// shared by every instance), bound and ready for the per-instance attributes.
void MakeCornerQuadArray(GLuint& vao, GLuint& cornerVbo, const float (&corners)[8]) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &cornerVbo);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  // The parameter is a reference to an array, so sizeof gives all 32 bytes and not the size of a
  // pointer.
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Records the layout in the vertex array bound by the caller. The attribute numbers 0 to 3 have to
// agree with the inputs of the textured shader.
void SetTexturedLayout(GLuint vbo) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, color)));
  glEnableVertexAttribArray(3);
  // Not normalized, unlike the colour: the shader needs the unit number itself, so a byte of 2
  // arrives as 2.0 and not as 2/255.
  glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, source)));
}

// Filtering of a texture with mipmaps up to `maxLevel`, clamped at its edges.
void SetSampling(int maxLevel) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Takes the index of the last level, not the number of levels. Without it GL expects a chain
  // down to 1 x 1, and a texture that stops earlier counts as incomplete and does not sample its
  // picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
}

// Rows [top, bottom) of an image's pixels into the bound texture, which has its size.
size_t UploadRows(const Image& image, const uint8_t* pixels, int top, int bottom) {
  const bool coverage = image.format == PixelFormat::Alpha8;
  // Rows are tightly packed. With an alignment of 4, GL would read a coverage row 5 texels wide as
  // 8 bytes and skew the picture; RGBA rows are multiples of 4 anyway.
  glPixelStorei(GL_UNPACK_ALIGNMENT, coverage ? 1 : 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image.width, bottom - top, coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels + static_cast<size_t>(top) * static_cast<size_t>(image.width) * BytesPerPixel(image.format));
  return static_cast<size_t>(bottom - top) * static_cast<size_t>(image.width) * BytesPerPixel(image.format);
}

void SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1.0 gives
    // 0.5 + 1.0 x 0.5 = 1.0, where the colour's factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlContextInfo& context, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  // A renderer that fails halfway is destroyed here. Its destructor copes, since GL ignores the id
  // 0 in its delete calls.
  if (!r->Init(context, error)) return nullptr;
  return r;
}

bool GlRenderer::Init(const GlContextInfo& context, std::string& error) {
  const bool gles = context.gles;
  // Stops at the first program that fails, so `error` keeps that program's message.
  if (!scene_.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, gles, error) ||
      !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles, error) ||
      !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error) ||
      !textured_.Build("textured", shaders::kTexturedVertex, shaders::kTexturedFragment, gles, error) ||
      !line_.Build("line", shaders::kLineVertex, shaders::kLineFragment, gles, error)) {
    return false;
  }
  const GLuint s = scene_.Id();
  // Filled by position: the order here must be the order of the fields in the struct. A swapped
  // pair of locations would still compile and send values to the wrong uniforms.
  sceneU_ = {glGetUniformLocation(s, "uViewProjection"), glGetUniformLocation(s, "uShadowMatrix"),
             glGetUniformLocation(s, "uTexture"),
             glGetUniformLocation(s, "uShadowMap"),      glGetUniformLocation(s, "uToLight"),
             glGetUniformLocation(s, "uLightColor"),     glGetUniformLocation(s, "uAmbient"),
             glGetUniformLocation(s, "uCameraPosition"), glGetUniformLocation(s, "uFogColor"),
             glGetUniformLocation(s, "uFogRange"),       glGetUniformLocation(s, "uFogEnabled"),
             glGetUniformLocation(s, "uShadowStrength"), glGetUniformLocation(s, "uUnlit"),
             glGetUniformLocation(s, "uTextured"),       glGetUniformLocation(s, "uShadowTexel")};
  shadowLightViewProjection_ = shadow_.Uniform("uLightViewProjection");
  particleViewProjection_ = particle_.Uniform("uViewProjection");
  particleRight_ = particle_.Uniform("uRight");
  particleUp_ = particle_.Uniform("uUp");
  texturedMatrix_ = textured_.Uniform("uMatrix");
  // The samplers are separate uniforms named uPicture0, uPicture1 and so on, so the shader must
  // declare as many as kPictureUnits; the coverage samplers below follow the same pattern.
  for (int i = 0; i < kPictureUnits; ++i) texturedPictures_[i] = textured_.Uniform(("uPicture" + std::to_string(i)).c_str());
  for (int i = 0; i < kCoverageUnits; ++i) texturedCoverages_[i] = textured_.Uniform(("uCoverage" + std::to_string(i)).c_str());
  lineU_ = {line_.Uniform("uViewProjection"), line_.Uniform("uCameraPosition"), line_.Uniform("uViewport"),
            line_.Uniform("uHalfWidth"), line_.Uniform("uDepthPull")};

  instances_.Create();

  // Particles: a unit quad's corners per vertex, position/size and colour per instance.
  static const float kCorners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  MakeCornerQuadArray(particleVao_, cornerVbo_, kCorners);
  particles_.Create();
  glEnableVertexAttribArray(1);
  // Reads position and size as a single vec4 (size in w), which works because size directly
  // follows position in ParticleInstance. The pointer records the buffer bound at this moment, so
  // it has to come after the particle buffer's creation.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
  // A divisor of 1 steps the attribute once per instance, so all four corners of a quad see the
  // same particle.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                        Offset(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  // Debug lines: a quad's corners (along, side) per vertex, the segment per instance.
  static const float kLineCorners[8] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  MakeCornerQuadArray(lineVao_, lineCornerVbo_, kLineCorners);
  lines_.Create();
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(DebugLineSegment), Offset(offsetof(DebugLineSegment, from)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(DebugLineSegment), Offset(offsetof(DebugLineSegment, to)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DebugLineSegment),
                        Offset(offsetof(DebugLineSegment, color)));
  glVertexAttribDivisor(3, 1);

  glGenVertexArrays(1, &worldVao_);
  glBindVertexArray(worldVao_);
  worldVertices_.Create();
  SetTexturedLayout(worldVertices_.Id());
  glGenVertexArrays(1, &canvasVao_);
  glBindVertexArray(canvasVao_);
  canvasQuads_.Create();
  SetTexturedLayout(canvasQuads_.Id());
  // Unbound so that later buffer work cannot change the canvas's vertex array by accident.
  glBindVertexArray(0);

  // Shadow map: a depth texture compared in the sampler, so linear filtering gives 2 x 2 PCF.
  // 16 bits are steps of a few millimetres over the light's depth range, far finer than the
  // shader's bias, at half the memory of 24 (which drivers keep in 32).
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has depth alone, so its colour output is switched off; GL 3.3 would otherwise
  // call it incomplete for want of a colour attachment. The plural glDrawBuffers is used because
  // ES 3.0 has no singular form.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }

  // Stands in wherever there is no picture to sample: multiplying by white leaves a colour as it
  // was. TextureFor and PictureFor also return it for failures, and CanvasPass compares against it
  // to notice them.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps, and this texture has a single level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "setting up the renderer failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  return true;
}

// Needs the GL context to be current. Ids still at 0 after a failed Init are ignored by GL.
GlRenderer::~GlRenderer() {
  for (auto& [serial, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [image, t] : textures_) glDeleteTextures(1, &t.texture);
  if (!atlasPages_.empty()) glDeleteTextures(static_cast<GLsizei>(atlasPages_.size()), atlasPages_.data());
  const GLuint buffers[] = {cornerVbo_, lineCornerVbo_};
  glDeleteBuffers(2, buffers);
  const GLuint arrays[] = {particleVao_, worldVao_, canvasVao_, lineVao_};
  glDeleteVertexArrays(4, arrays);
  glDeleteFramebuffers(1, &shadowFbo_);
  const GLuint textures[] = {shadowMap_, whiteTexture_};
  glDeleteTextures(2, textures);
}

// Gives the GPU copy of a mesh, uploading it the first time its serial is seen. A copy that exists
// is returned without a look at the vertices, so a change to them under the same serial does not
// reach the GPU. After an upload the mesh's vertex array stays bound.
GlRenderer::MeshGpu& GlRenderer::MeshFor(const Mesh& mesh) {
  MeshGpu& m = meshes_[mesh.Serial()];
  m.lastUsed = frameNumber_;
  if (m.vao) return m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, color)));
  // The per-instance attributes: four matrix columns, highlight and colour. They are only enabled
  // here; BindInstances sets their pointers before each draw, as these depend on the draw's range.
  for (GLuint a = 4; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &m.ibo);
  // The index buffer binding belongs to the vertex array, so this must happen while m.vao is
  // bound. The draws then need to bind the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return m;
}

// Runs the picture's decoder unless this same version has failed before, so a broken picture costs
// one attempt and one log line and not one per frame. On false, `rgba` holds nothing to use.
bool GlRenderer::DecodeOnce(const Image& image, std::vector<uint8_t>& rgba) {
  auto failed = undecodable_.find(&image);
  if (failed != undecodable_.end() && failed->second == image.version) return false;
  std::string error;
  // The size check keeps the upload from reading past the end of what a decoder returned too
  // short.
  if (image.decode && image.decode(rgba, error) && rgba.size() >= image.ByteCount()) return true;
  rgba.clear();
  undecodable_[&image] = image.version;
  // Once for each picture: it draws as a plain rect from now on.
  Log::Error("render: cannot draw a picture: " + (error.empty() ? std::string("it holds no pixels") : error));
  return false;
}

// Gives the texture for an image, bringing it up to date first. There are three ways through: an
// unchanged image returns at once, a grown one sends only its new rows, and anything else is
// uploaded whole. An upload binds the texture to the active unit but the early returns do not
// bind, so callers bind the result themselves.
GLuint GlRenderer::TextureFor(const Image* image) {
  if (!image || image->width <= 0 || image->height <= 0 || !(image->HoldsPixels() || image->decode)) return whiteTexture_;
  TextureGpu& t = textures_[image];
  t.lastUsed = frameNumber_;
  const bool same = t.texture != 0 && t.width == image->width && t.height == image->height && t.format == image->format;
  // The address of the pixels is compared too: storage that has moved counts as changed even under
  // an equal version.
  if (same && t.version == image->version && t.pixels == image->pixels.data()) return t.failed ? whiteTexture_ : t.texture;
  // A picture that failed is not decoded again until its version changes.
  if (t.failed && t.version == image->version) return whiteTexture_;
  const bool coverage = image->format == PixelFormat::Alpha8;
  const RowGrowth& growth = image->growth;
  // An equal, non-zero epoch marks the same growing picture as at the last upload, so the rows
  // settled by then are already right in the texture.
  if (same && growth.epoch != 0 && t.epoch == growth.epoch && t.pixels == image->pixels.data() && image->HoldsPixels()) {
    // Grown since: only the rows that may have changed.
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Starts from the settled rows noted at the last upload, not from today's: with 40 noted then,
    // and 60 settled and 75 used now, rows 40 to 74 are sent. Starting at 60 would miss what
    // changed between 40 and 60. The clamps keep the range inside the picture and never negative.
    const int top = std::clamp(t.settledRows, 0, image->height), bottom = std::clamp(growth.usedRows, top, image->height);
    if (bottom > top) {
      stats_.uploadedBytes += UploadRows(*image, image->pixels.data(), top, bottom);
      // The smaller levels over the band of rows that holds the new ones, aligned so that each
      // level's rows halve exactly; the whole picture when its height does not divide.
      const int step = 1 << (kGrownMipLevels - 1);
      int from = top / step * step, to = std::min(image->height, (bottom + step - 1) / step * step);
      if (image->height % step != 0) {
        from = 0;
        to = image->height;
      }
      const int channels = BytesPerPixel(image->format);
      UploadMipLevels(
          image->pixels.data() + static_cast<size_t>(from) * static_cast<size_t>(image->width) * channels,
          {image->width, to - from}, channels, kGrownMipLevels, {0, from}, /*allocate=*/false);
    }
  } else {
    std::vector<uint8_t> decoded;  // the only CPU copy of a decoded picture, gone on return
    // Null or stale for a picture that has to be decoded, hence replaced below once `decoded` is
    // filled.
    const uint8_t* pixels = image->pixels.data();
    if (!image->HoldsPixels()) {
      if (!DecodeOnce(*image, decoded)) {
        t.failed = true;
        t.version = image->version;
        return whiteTexture_;
      }
      pixels = decoded.data();
    }
    // A changed image keeps its texture id; glTexImage2D below gives it the new size and format.
    if (t.texture == 0) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, coverage ? 1 : 4);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stats_.uploadedBytes += image->ByteCount();
    if (coverage) {  // sampled as white with the coverage as alpha
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    // A growing picture gets just the levels that the row-wise path above refreshes. With a full
    // chain, the levels past those would go on showing old rows.
    const int levels = growth.epoch != 0 ? kGrownMipLevels : FullMipLevels(image->width, image->height);
    UploadMipLevels(pixels, {image->width, image->height}, BytesPerPixel(image->format), levels, {0, 0},
                    /*allocate=*/true);
    SetSampling(levels - 1);
  }
  // What the next call compares against. An upload path that skipped this would run again every
  // frame, or take later changes for already sent.
  t.failed = false;
  t.version = image->version;
  t.width = image->width;
  t.height = image->height;
  t.format = image->format;
  t.pixels = image->pixels.data();
  t.epoch = growth.epoch;
  t.settledRows = growth.settledRows;
  return t.texture;
}

// Gives the texture of an atlas page, making it and any lower-numbered pages still missing. A new
// page is left bound to the active unit.
GLuint GlRenderer::AtlasPage(int page) {
  while (static_cast<int>(atlasPages_.size()) <= page) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int level = 0; level < SpriteAtlas::kMipLevels; ++level) {
      // Storage for every level, with undefined contents: the sprites are written later by
      // glTexSubImage2D, which can only fill levels that exist.
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, SpriteAtlas::kPageSize >> level, SpriteAtlas::kPageSize >> level,
                   0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    SetSampling(SpriteAtlas::kMipLevels - 1);
    atlasPages_.push_back(texture);
  }
  return atlasPages_[static_cast<size_t>(page)];
}

// Gives the texture to draw a picture from and, if that is an atlas page, the picture's slot in
// it. With `slot` null the texture is the picture's own (or white) and its uvs hold as they are;
// otherwise the caller must map them with SpriteAtlas::PageUv.
GLuint GlRenderer::PictureFor(const Image* image, const SpriteAtlas::Slot*& slot) {
  slot = nullptr;
  if (!image || !SpriteAtlas::Takes(*image)) return TextureFor(image);
  if (SpriteAtlas::Slot* found = atlas_.Find(image)) {
    found->lastUsed = frameNumber_;
    slot = found;
    return AtlasPage(found->page);
  }
  auto failed = undecodable_.find(image);
  // Checked before Add, so that a broken picture does not take a slot and give it back every
  // frame.
  if (failed != undecodable_.end() && failed->second == image->version) return whiteTexture_;
  // The slot comes before the decoding: when there is no room, TextureFor does the decoding, and
  // it is not done twice.
  SpriteAtlas::Slot* added = atlas_.Add(image, frameNumber_);
  if (!added) return TextureFor(image);  // no room: a texture of its own
  std::vector<uint8_t> rgba;
  if (!DecodeOnce(*image, rgba)) {
    // The slot must go, or the next Find would return an area that was never filled.
    atlas_.Forget(image);
    return whiteTexture_;
  }
  // The picture with its edge texels repeated kBorder wide all round, as clamping would give,
  // over its whole slot (a multiple of kBorder each way), so that its smaller levels are its own.
  const int w = image->width, h = image->height, b = SpriteAtlas::kBorder;
  // Rounds the size up to a multiple of the border and adds a border on each side. With a border
  // of 8, say, a picture 30 wide gives 32 + 16 = 48.
  const int pw = (w + b - 1) / b * b + 2 * b, ph = (h + b - 1) / b * b + 2 * b;
  padded_.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
  for (int y = 0; y < ph; ++y) {
    // Maps each padded row back to a source row: those before the border's end repeat row 0, those
    // past the picture repeat row h - 1. The columns below work likewise.
    const int sy = std::clamp(y - b, 0, h - 1);
    for (int x = 0; x < pw; ++x) {
      const int sx = std::clamp(x - b, 0, w - 1);
      std::memcpy(&padded_[(static_cast<size_t>(y) * pw + x) * 4], &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
    }
  }
  const GLuint page = AtlasPage(added->page);
  glBindTexture(GL_TEXTURE_2D, page);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The slot's origin is where the picture itself begins, so the padded copy starts one border
  // before it both ways.
  glTexSubImage2D(GL_TEXTURE_2D, 0, added->origin.x - b, added->origin.y - b, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                  padded_.data());
  stats_.uploadedBytes += padded_.size();
  UploadMipLevels(padded_.data(), {pw, ph}, 4, SpriteAtlas::kMipLevels, added->origin - glm::ivec2(b),
                  /*allocate=*/false);
  padded_.clear();
  padded_.shrink_to_fit();
  slot = added;
  return page;
}

// Makes levels 1 to levels - 1 by repeated halving and sends them to the bound texture; level 0 is
// the caller's to send. `at` is where level0 lies in the texture, and must divide by 2 once per
// level for the smaller copies to land exactly. With `allocate` false the levels must exist
// already. These bytes are not counted in stats_.uploadedBytes.
void GlRenderer::UploadMipLevels(const uint8_t* level0, glm::ivec2 size, int channels, int levels, glm::ivec2 at,
                                 bool allocate) {
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  // Halved rows can have any width. The setting stays at 1 afterwards, so the other uploads set
  // their own.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const uint8_t* above = level0;
  for (int level = 1; level < levels; ++level) {
    // Two buffers take turns because each level is read from the one before: level 1 goes into
    // buffer 1, level 2 reads that and writes buffer 0, and level 3 writes buffer 1 again.
    std::vector<uint8_t>& out = mipScratch_[level % 2];
    HalveImage(above, size.x, size.y, channels, out);
    // A side that has reached 1 stays there while the other goes on: 5 x 1, 2 x 1, 1 x 1.
    size = glm::max(size / 2, glm::ivec2(1));
    // Follows the size down: a start of (24, 40) becomes (12, 20), then (6, 10).
    at /= 2;
    if (allocate) {
      glTexImage2D(GL_TEXTURE_2D, level, channels == 1 ? GL_R8 : GL_RGBA8, size.x, size.y, 0, format, GL_UNSIGNED_BYTE,
                   out.data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, level, at.x, at.y, size.x, size.y, format, GL_UNSIGNED_BYTE, out.data());
    }
    above = out.data();
  }
  // A large picture's levels are not kept on the CPU once sent.
  for (std::vector<uint8_t>& scratch : mipScratch_) {
    if (scratch.capacity() > kKeptMipScratchBytes) std::vector<uint8_t>().swap(scratch);
  }
}

// Points the mesh's instance attributes at a draw's own range. The pointers live in the mesh's
// vertex array, which the shadow and scene passes share with different ranges, so this has to run
// before every draw.
void GlRenderer::BindInstances(const MeshGpu& mesh, uint32_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.Id());
  // No base-instance draws in GL 3.3 / ES 3.0: the instance attributes start at the range.
  const size_t base = static_cast<size_t>(first) * kInstanceStride;
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + c * sizeof(glm::vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(InstanceData, highlight)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(InstanceData, color)));
}

// Draws the scene's depth as the light sees it. Render must have written the instances and turned
// depth writing on, without which the clear does nothing. It leaves the viewport at the shadow
// map's size, so Render sets its own afterwards.
void GlRenderer::ShadowPass(const FrameData& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface does
  // not shadow itself in stripes.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE, &frame.shadowViewProjection[0][0]);
  for (const DrawRange& d : frame.shadowDraws) {
    const MeshGpu& mesh = MeshFor(*d.mesh);
    BindInstances(mesh, d.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
    ++stats_.drawCalls;
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ScenePass(const FrameData& frame) {
  scene_.Use();
  // Texel space of the shadow map: [-1, 1] clip -> [0, 1].
  const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
  const glm::mat4 shadowMatrix = bias * frame.shadowViewProjection;
  glUniformMatrix4fv(sceneU_.viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniformMatrix4fv(sceneU_.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
  glUniform1i(sceneU_.texture, 0);
  glUniform1i(sceneU_.shadowMap, 1);
  glUniform3fv(sceneU_.toLight, 1, &frame.toLight[0]);
  glUniform3fv(sceneU_.lightColor, 1, &frame.lightColor[0]);
  glUniform3fv(sceneU_.ambient, 1, &frame.ambient[0]);
  glUniform3fv(sceneU_.cameraPosition, 1, &frame.cameraPosition[0]);
  glUniform3fv(sceneU_.fogColor, 1, &frame.fogColor[0]);
  // Keeps the end beyond the start, so the range has a positive length even if the settings are
  // equal or reversed.
  glUniform2f(sceneU_.fogRange, frame.fogStart, frame.fogEnd > frame.fogStart ? frame.fogEnd : frame.fogStart + 1.0f);
  glUniform1f(sceneU_.fogEnabled, frame.fog ? 1.0f : 0.0f);
  // A strength of 0 stands for no shadows, since the map then still holds an earlier frame's depth
  // or nothing at all.
  glUniform1f(sceneU_.shadowStrength, frame.shadows ? frame.shadowStrength : 0.0f);
  glUniform2f(sceneU_.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Back to unit 0 before any TextureFor: an upload binds to the active unit, and would otherwise
  // take the shadow map's place on unit 1.
  glActiveTexture(GL_TEXTURE0);

  // A plain material keeps the picture bound before it (the frame's first, white if it has
  // none) and does not sample it: as in the canvas, fewer kinds of texture bound to a program
  // are fewer shader variants for a software rasterizer to compile.
  GLuint picture = whiteTexture_;
  for (const DrawRange& d : frame.draws) {
    if (d.material->texture) {
      picture = TextureFor(&d.material->texture->image);
      break;
    }
  }
  glBindTexture(GL_TEXTURE_2D, picture);
  const Material* bound = nullptr;
  for (const DrawRange& d : frame.draws) {
    // Uniforms and texture are set only when the material changes from one draw to the next, so
    // draws in a row with one material cost a single setup.
    if (d.material != bound || !bound) {
      const Material& m = *d.material;
      glUniform1f(sceneU_.unlit, m.unlit ? 1.0f : 0.0f);
      glUniform1f(sceneU_.textured, m.texture ? 1.0f : 0.0f);
      if (m.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(&m.texture->image));
      bound = d.material;
    }
    const MeshGpu& mesh = MeshFor(*d.mesh);
    BindInstances(mesh, d.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(d.count);
  }
}

// Draws all particles in one call, as quads spread along the camera's right and up vectors. They
// are drawn in the order of the list, without sorting here.
void GlRenderer::ParticlePass(const FrameData& frame) {
  if (frame.particles.empty()) return;
  particles_.Write(frame.particles);
  particle_.Use();
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform3fv(particleRight_, 1, &frame.cameraRight[0]);
  glUniform3fv(particleUp_, 1, &frame.cameraUp[0]);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
  ++stats_.drawCalls;
}

// Adds `count` vertices from `first` to the last batch, or to a new one, and returns the texture
// unit they read: pictures take the units from 0, coverage images those from kPictureUnits, and
// kNone means no texture. At most one of `picture` and `coverage` is non-zero. Vertices without a
// texture need no unit and so fit in any batch.
uint8_t GlRenderer::Batch(std::vector<TexturedBatch>& batches, GLuint picture, GLuint coverage, uint32_t first,
                         uint32_t count) {
  constexpr uint8_t kNone = kPictureUnits + kCoverageUnits;
  // The unit of `texture` among `bound`, taking a free one for it; -1 when all are taken.
  auto unitOf = [](GLuint texture, GLuint* bound, uint8_t& used, int units) {
    for (int i = 0; i < used; ++i) {
      if (bound[i] == texture) return i;
    }
    if (used == units) return -1;
    bound[used] = texture;
    return static_cast<int>(used++);
  };
  // A batch is one contiguous run of vertices: after a batch with first 0 and count 6, only
  // vertices from 6 on may join it. Anything else starts a new batch.
  TexturedBatch* open = batches.empty() || batches.back().first + batches.back().count != first ? nullptr : &batches.back();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!open) {
      batches.push_back({});
      open = &batches.back();
      open->first = first;
    }
    int unit = kNone;
    if (picture) {
      unit = unitOf(picture, open->pictures, open->pictureCount, kPictureUnits);
    } else if (coverage) {
      const int c = unitOf(coverage, open->coverages, open->coverageCount, kCoverageUnits);
      // The -1 is kept apart, as adding kPictureUnits to it would turn it into the number of a
      // picture unit.
      unit = c < 0 ? -1 : kPictureUnits + c;
    }
    if (unit >= 0) {
      open->count += count;
      return static_cast<uint8_t>(unit);
    }
    open = nullptr;  // every unit of its kind is taken: a draw of its own from here
  }
  return kNone;  // not reached: a new batch has every unit free
}

// Draws the batches in order from the vertex array, program and matrix that the caller has set;
// the sampler uniforms below go to the program in use. `counter` gets the number of draws on top
// of the frame's total.
void GlRenderer::DrawTextured(const std::vector<TexturedBatch>& batches, int& counter) {
  for (int i = 0; i < kPictureUnits; ++i) glUniform1i(texturedPictures_[i], i);
  for (int i = 0; i < kCoverageUnits; ++i) glUniform1i(texturedCoverages_[i], kPictureUnits + i);
  // A unit a draw takes nothing from is given a texture of its kind that some batch binds
  // (white only if none does): the shader ignores it, and a software rasterizer compiles a
  // shader variant for each set of bound texture kinds, so fewer changes mean fewer variants.
  GLuint picture = whiteTexture_, coverage = whiteTexture_;
  for (const TexturedBatch& b : batches) {
    if (b.pictureCount && picture == whiteTexture_) picture = b.pictures[0];
    if (b.coverageCount && coverage == whiteTexture_) coverage = b.coverages[0];
  }
  for (const TexturedBatch& b : batches) {
    for (int i = 0; i < kPictureUnits; ++i) {
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, i < b.pictureCount ? b.pictures[i] : picture);
    }
    for (int i = 0; i < kCoverageUnits; ++i) {
      glActiveTexture(GL_TEXTURE0 + kPictureUnits + i);
      glBindTexture(GL_TEXTURE_2D, i < b.coverageCount ? b.coverages[i] : coverage);
    }
    // Unit 0 is made active again so that later uploads and binds go where the other passes expect
    // them.
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    ++counter;
  }
}

void GlRenderer::WorldTexturedPass(const FrameData& frame) {
  if (frame.worldVertices.empty()) return;
  batches_.clear();
  // A copy, because the frame is const and each vertex's source is about to be replaced by a unit
  // number.
  worldScratch_.assign(frame.worldVertices.begin(), frame.worldVertices.end());
  for (const TexturedRange& r : frame.worldRanges) {
    const bool coverage = r.image && r.image->format == PixelFormat::Alpha8;
    // All textures are looked up in this loop, before DrawTextured binds any, so an upload cannot
    // disturb the units of a draw.
    const GLuint texture = r.image ? TextureFor(r.image) : 0;
    const uint8_t unit = Batch(batches_, coverage ? 0 : texture, coverage ? texture : 0, r.first, r.count);
    // Clamped, so that a range reaching past the vertices does not write outside the copy.
    const uint32_t end = std::min<uint32_t>(r.first + r.count, static_cast<uint32_t>(worldScratch_.size()));
    for (uint32_t i = r.first; i < end; ++i) {
      TexturedVertex& v = worldScratch_[i];
      // Vertices marked None stay plain even in a range that has an image; all others read the
      // unit of their range.
      v.source = v.source == TexelSource::None ? static_cast<TexelSource>(kPictureUnits + kCoverageUnits)
                                               : static_cast<TexelSource>(unit);
    }
  }
  worldVertices_.Write(worldScratch_);
  textured_.Use();
  glUniformMatrix4fv(texturedMatrix_, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glBindVertexArray(worldVao_);
  int calls = 0;
  DrawTextured(batches_, calls);
}

void GlRenderer::DebugLinePass(const FrameData& frame, glm::ivec2 viewportSize) {
  if (frame.debugLines.empty()) return;
  lines_.Write(frame.debugLines);
  line_.Use();
  // The width is in window pixels: as wide on a high-density screen as on a plain one.
  const float pixelScale = frame.screenSize.x > 0 ? viewportSize.x / frame.screenSize.x : 1.0f;
  glUniformMatrix4fv(lineU_.viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform3fv(lineU_.cameraPosition, 1, &frame.cameraPosition[0]);
  glUniform2f(lineU_.viewport, static_cast<float>(viewportSize.x), static_cast<float>(viewportSize.y));
  glUniform1f(lineU_.halfWidth, 0.5f * kDebugLineWidth * pixelScale);
  glUniform1f(lineU_.depthPull, kDebugLineDepthPull);
  glBindVertexArray(lineVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.debugLines.size()));
  ++stats_.drawCalls;
  stats_.debugLines = static_cast<int>(frame.debugLines.size());
}

// Turns the quads into triangles, batching as it goes, and draws them in list order, so a later
// quad lies over an earlier one. Texture lookups finish before the first draw.
void GlRenderer::CanvasPass(const CanvasDrawList& canvas, glm::vec2 screenSize) {
  const auto& quads = canvas.Quads();
  if (quads.empty()) return;
  canvasVertices_.clear();
  batches_.clear();
  for (const CanvasQuad& q : quads) {
    if (q.color.a <= 0.0f) continue;
    const uint32_t color = PackColor(q.color);
    glm::vec2 uvs[4] = {q.uvs[0], q.uvs[1], q.uvs[2], q.uvs[3]};
    GLuint picture = 0, coverage = 0;
    if (q.image && q.image->format == PixelFormat::Alpha8) {
      coverage = TextureFor(q.image);
    } else if (q.image) {
      const SpriteAtlas::Slot* slot = nullptr;
      picture = PictureFor(q.image, slot);
      if (slot) {
        // The quad's uvs span the picture; on a page they must span its slot only.
        for (glm::vec2& uv : uvs) uv = SpriteAtlas::PageUv(*slot, uv);
      }
    }
    // Nothing to draw it from (an undecodable picture): a plain rect, which any draw can take.
    if (picture == whiteTexture_ || coverage == whiteTexture_) picture = coverage = 0;
    // Every quad is appended at the end, so `first` always continues the last batch and a new draw
    // starts only when the units run out.
    const uint32_t first = static_cast<uint32_t>(canvasVertices_.size());
    const auto unit = static_cast<TexelSource>(Batch(batches_, picture, coverage, first, 6));
    auto v = [&](int i) { return TexturedVertex{glm::vec3(q.corners[i], 0.0f), uvs[i], color, unit}; };
    // Two triangles sharing the diagonal from corner 0 to corner 2. Their six vertices must match
    // the count given to Batch above.
    const TexturedVertex tri[6] = {v(0), v(1), v(2), v(0), v(2), v(3)};
    canvasVertices_.insert(canvasVertices_.end(), std::begin(tri), std::end(tri));
    ++stats_.canvasQuads;
  }
  if (canvasVertices_.empty()) return;
  canvasQuads_.Write(canvasVertices_);
  // Window pixels (top-left origin, y down) -> clip space.
  glm::mat4 m(1.0f);
  // For a 540 x 960 screen, x = 270 lands on 0, y = 0 on 1 (the top) and y = 960 on -1. The minus
  // sign turns y around.
  m[0][0] = 2.0f / screenSize.x;
  m[1][1] = -2.0f / screenSize.y;
  m[3][0] = -1.0f;
  m[3][1] = 1.0f;
  textured_.Use();
  glUniformMatrix4fv(texturedMatrix_, 1, GL_FALSE, &m[0][0]);
  glBindVertexArray(canvasVao_);
  DrawTextured(batches_, stats_.canvasDrawCalls);
}

// Frees the GPU copies of meshes and textures that have gone unused. It looks only at every 60th
// frame: a mesh last used in frame 10 is 290 frames old at frame 300 and stays, and goes at frame
// 360. One that is needed again later is simply uploaded anew.
void GlRenderer::Evict() {
  if (frameNumber_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // A failed picture is tried again only as another image (a reload has a new version).
  if (undecodable_.size() > 256) undecodable_.clear();
}

// Draws one whole frame to the default framebuffer. The GL state is set afresh at the start and
// not assumed. Without a camera the frame is still cleared and the canvas still drawn.
void GlRenderer::Render(const FrameData& frame, const CanvasDrawList* canvas, glm::ivec2 drawableSize,
                        PixelRect viewport) {
  stats_ = {};
  ++frameNumber_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  if (frame.hasCamera) {
    // Written once for both passes, whose draws index the same buffer through their `first`.
    instances_.Write(frame.instances);
    if (frame.shadows && !frame.shadowDraws.empty()) ShadowPass(frame);
  }
  // Everything below is clipped to the viewport; a clear is not, so the game's colour is
  // cleared within a scissor over the bars' black.
  const int bottom = drawableSize.y - viewport.origin.y - viewport.size.y;  // GL rows go up
  glViewport(viewport.origin.x, bottom, viewport.size.x, viewport.size.y);
  if (viewport.size != drawableSize) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.origin.x, bottom, viewport.size.x, viewport.size.y);
  }
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (frame.hasCamera) {
    ScenePass(frame);
    // See-through things: tested against the scene's depth, not writing it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlending(true);
    ParticlePass(frame);
    WorldTexturedPass(frame);
    DebugLinePass(frame, viewport.size);
  }
  // The canvas lies over everything whatever the depth buffer holds, and its quads may face either
  // way.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlending(true);
  if (canvas) CanvasPass(*canvas, frame.screenSize);
  glBindVertexArray(0);
  // Depth writing must be on again, as it also decides whether a depth clear has any effect.
  glDepthMask(GL_TRUE);
  SetBlending(false);
  Evict();

  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
    reportedError_ = true;  // once: a broken state would otherwise flood the log every frame
    Log::Error("render: GL error " + std::to_string(e) + " during a frame");
  }
}

}  // namespace engine
