#include "render/gl_renderer.h"

#include <cstddef>

#include "core/log.h"
#include "render/gl_shader_sources.h"
#include "render/material.h"
#include "render/mesh.h"

namespace engine {
namespace {

constexpr GLuint kInstanceStride = sizeof(InstanceData);
constexpr uint64_t kEvictAfterFrames = 300;  // about five seconds at 60 frames per second
constexpr float kDebugLineWidth = 2.0f;      // window pixels
constexpr float kDebugLineDepthPull = 0.01f;  // 1 cm per metre of distance nearer the eye

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A vertex array whose attribute 0 is a static buffer of 2D quad corners (four per draw,
// shared by every instance), bound and ready for the per-instance attributes.
void MakeCornerQuadArray(GLuint& vao, GLuint& cornerVbo, const float (&corners)[8]) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &cornerVbo);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void SetTexturedLayout(GLuint vbo) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TexturedVertex), Offset(offsetof(TexturedVertex, color)));
}

template <class T>
void Upload(GLuint vbo, const std::vector<T>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // A fresh store each frame lets the driver keep drawing from the last one meanwhile.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

void SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlContextInfo& context, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(context, error)) return nullptr;
  return r;
}

bool GlRenderer::Init(const GlContextInfo& context, std::string& error) {
  const bool gles = context.gles;
  if (!scene_.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, gles, error) ||
      !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles, error) ||
      !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error) ||
      !textured_.Build("textured", shaders::kTexturedVertex, shaders::kTexturedFragment, gles, error) ||
      !line_.Build("line", shaders::kLineVertex, shaders::kLineFragment, gles, error)) {
    return false;
  }
  const GLuint s = scene_.Id();
  sceneU_ = {glGetUniformLocation(s, "uViewProjection"), glGetUniformLocation(s, "uShadowMatrix"),
             glGetUniformLocation(s, "uMaterialColor"),  glGetUniformLocation(s, "uTexture"),
             glGetUniformLocation(s, "uShadowMap"),      glGetUniformLocation(s, "uToLight"),
             glGetUniformLocation(s, "uLightColor"),     glGetUniformLocation(s, "uAmbient"),
             glGetUniformLocation(s, "uCameraPosition"), glGetUniformLocation(s, "uFogColor"),
             glGetUniformLocation(s, "uFogRange"),       glGetUniformLocation(s, "uFogEnabled"),
             glGetUniformLocation(s, "uShadowStrength"), glGetUniformLocation(s, "uUnlit"),
             glGetUniformLocation(s, "uShadowTexel")};
  shadowLightViewProjection_ = shadow_.Uniform("uLightViewProjection");
  particleViewProjection_ = particle_.Uniform("uViewProjection");
  particleRight_ = particle_.Uniform("uRight");
  particleUp_ = particle_.Uniform("uUp");
  texturedMatrix_ = textured_.Uniform("uMatrix");
  texturedTexture_ = textured_.Uniform("uTexture");
  lineU_ = {line_.Uniform("uViewProjection"), line_.Uniform("uCameraPosition"), line_.Uniform("uViewport"),
            line_.Uniform("uHalfWidth"), line_.Uniform("uDepthPull")};

  glGenBuffers(1, &instanceVbo_);

  // Particles: a unit quad's corners per vertex, position/size and colour per instance.
  static const float kCorners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  MakeCornerQuadArray(particleVao_, cornerVbo_, kCorners);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                        Offset(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  // Debug lines: a quad's corners (along, side) per vertex, the segment per instance.
  static const float kLineCorners[8] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  MakeCornerQuadArray(lineVao_, lineCornerVbo_, kLineCorners);
  glGenBuffers(1, &lineVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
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
  glGenBuffers(1, &worldVbo_);
  SetTexturedLayout(worldVbo_);
  glGenVertexArrays(1, &canvasVao_);
  glBindVertexArray(canvasVao_);
  glGenBuffers(1, &canvasVbo_);
  SetTexturedLayout(canvasVbo_);
  glBindVertexArray(0);

  // Shadow map: a depth texture compared in the sampler, so linear filtering gives 2 x 2 PCF.
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "setting up the renderer failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  return true;
}

GlRenderer::~GlRenderer() {
  for (auto& [serial, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [image, t] : textures_) glDeleteTextures(1, &t.texture);
  const GLuint buffers[] = {instanceVbo_, cornerVbo_, particleVbo_, worldVbo_, canvasVbo_, lineCornerVbo_, lineVbo_};
  glDeleteBuffers(7, buffers);
  const GLuint arrays[] = {particleVao_, worldVao_, canvasVao_, lineVao_};
  glDeleteVertexArrays(4, arrays);
  glDeleteFramebuffers(1, &shadowFbo_);
  const GLuint textures[] = {shadowMap_, whiteTexture_};
  glDeleteTextures(2, textures);
}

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
  for (GLuint a = 4; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return m;
}

GLuint GlRenderer::TextureFor(const Image* image) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->pixels.size() < static_cast<size_t>(image->width) * image->height * 4) {
    return whiteTexture_;
  }
  TextureGpu& t = textures_[image];
  t.lastUsed = frameNumber_;
  const bool fresh = t.texture == 0;
  if (fresh) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  if (fresh || t.version != image->version || t.width != image->width || t.height != image->height ||
      t.pixels != image->pixels.data()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image->version;
    t.width = image->width;
    t.height = image->height;
    t.pixels = image->pixels.data();
  }
  return t.texture;
}

void GlRenderer::BindInstances(const MeshGpu& mesh, uint32_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // No base-instance draws in GL 3.3 / ES 3.0: the instance attributes start at the range.
  const size_t base = static_cast<size_t>(first) * kInstanceStride;
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + c * sizeof(glm::vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(InstanceData, highlight)));
}

void GlRenderer::ShadowPass(const FrameData& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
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
  glUniform2f(sceneU_.fogRange, frame.fogStart, frame.fogEnd > frame.fogStart ? frame.fogEnd : frame.fogStart + 1.0f);
  glUniform1f(sceneU_.fogEnabled, frame.fog ? 1.0f : 0.0f);
  glUniform1f(sceneU_.shadowStrength, frame.shadows ? frame.shadowStrength : 0.0f);
  glUniform2f(sceneU_.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);

  const Material* bound = nullptr;
  for (const DrawRange& d : frame.draws) {
    if (d.material != bound || !bound) {
      const Material& m = *d.material;
      glUniform4f(sceneU_.materialColor, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform1f(sceneU_.unlit, m.unlit ? 1.0f : 0.0f);
      glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture ? &m.texture->image : nullptr));
      bound = d.material;
    }
    const MeshGpu& mesh = MeshFor(*d.mesh);
    BindInstances(mesh, d.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(d.count);
  }
}

void GlRenderer::ParticlePass(const FrameData& frame) {
  if (frame.particles.empty()) return;
  Upload(particleVbo_, frame.particles);
  particle_.Use();
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform3fv(particleRight_, 1, &frame.cameraRight[0]);
  glUniform3fv(particleUp_, 1, &frame.cameraUp[0]);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
  ++stats_.drawCalls;
}

void GlRenderer::WorldTexturedPass(const FrameData& frame) {
  if (frame.worldVertices.empty()) return;
  Upload(worldVbo_, frame.worldVertices);
  textured_.Use();
  glUniformMatrix4fv(texturedMatrix_, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform1i(texturedTexture_, 0);
  glBindVertexArray(worldVao_);
  for (const TexturedRange& r : frame.worldRanges) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(r.image));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++stats_.drawCalls;
  }
}

void GlRenderer::DebugLinePass(const FrameData& frame, glm::ivec2 viewportSize) {
  if (frame.debugLines.empty()) return;
  Upload(lineVbo_, frame.debugLines);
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

void GlRenderer::CanvasPass(const CanvasDrawList& canvas, glm::vec2 screenSize) {
  const auto& quads = canvas.Quads();
  if (quads.empty()) return;
  canvasVertices_.clear();
  canvasRanges_.clear();
  for (const CanvasQuad& q : quads) {
    const uint32_t color = PackColor(q.color);
    if (q.color.a <= 0.0f) continue;
    auto v = [&](int i) { return TexturedVertex{glm::vec3(q.corners[i], 0.0f), q.uvs[i], color}; };
    const uint32_t first = static_cast<uint32_t>(canvasVertices_.size());
    const TexturedVertex tri[6] = {v(0), v(1), v(2), v(0), v(2), v(3)};
    canvasVertices_.insert(canvasVertices_.end(), std::begin(tri), std::end(tri));
    if (!canvasRanges_.empty() && canvasRanges_.back().image == q.image) {
      canvasRanges_.back().count += 6;
    } else {
      canvasRanges_.push_back({q.image, first, 6});
    }
    ++stats_.canvasQuads;
  }
  if (canvasVertices_.empty()) return;
  Upload(canvasVbo_, canvasVertices_);
  // Window pixels (top-left origin, y down) -> clip space.
  glm::mat4 m(1.0f);
  m[0][0] = 2.0f / screenSize.x;
  m[1][1] = -2.0f / screenSize.y;
  m[3][0] = -1.0f;
  m[3][1] = 1.0f;
  textured_.Use();
  glUniformMatrix4fv(texturedMatrix_, 1, GL_FALSE, &m[0][0]);
  glUniform1i(texturedTexture_, 0);
  glBindVertexArray(canvasVao_);
  for (const TexturedRange& r : canvasRanges_) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(r.image));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++stats_.drawCalls;
  }
}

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
}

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
    Upload(instanceVbo_, frame.instances);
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
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlending(true);
  if (canvas) CanvasPass(*canvas, frame.screenSize);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  SetBlending(false);
  Evict();

  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
    reportedError_ = true;  // once: a broken state would otherwise flood the log every frame
    Log::Error("render: GL error " + std::to_string(e) + " during a frame");
  }
}

}  // namespace engine
