#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/entity.h"
#include "core/world.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/frame_data.h"
#include "render/highlight_effect.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/particle_effect.h"
#include "render/render_world.h"
#include "render/renderer.h"
#include "render/text_label.h"
#include "render/text_layout.h"
#include "render/trail_renderer.h"

namespace engine {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Materials drawn in one call: alike but for their colour.
bool SameLook(const Material& a, const Material& b) { return a.texture.Get() == b.texture.Get() && a.unlit == b.unlit; }

// Where an entity is drawn: a dynamic body (and what it carries) between its last two physics
// steps, anything else at its transform.
glm::mat4 DrawnMatrix(const PhysicsWorld* physics, const Entity& e) {
  return physics ? physics->DrawnLocalToWorld(e) : e.transform().LocalToWorld();
}

// An orthographic light view around the part of the camera's view that gets shadows: that
// frustum slice's bounds across the light, each side rounded up to whole steps so that it keeps
// its size while the camera moves and turns a little, and its centre snapped to whole texels,
// so the map does not shimmer. Tighter than the slice's bounding sphere, which spends most of
// the map on ground behind and beside the view.
glm::mat4 FitShadow(const Camera& camera, float aspect, const glm::quat& lightRotation, float distance) {
  const float nearZ = camera.nearClip;
  const float farZ = std::max(nearZ + 0.01f, std::min(camera.farClip, distance));
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const glm::vec3 eye = camera.transform().Position();
  const glm::quat rotation = camera.transform().Rotation();
  const glm::mat4 lightView = glm::mat4_cast(glm::conjugate(lightRotation));
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    const float z = (i & 4) ? farZ : nearZ;
    const float h = z * tanHalf, w = h * aspect;
    const glm::vec3 corner = eye + rotation * glm::vec3((i & 1) ? w : -w, (i & 2) ? h : -h, z);
    const glm::vec3 c(lightView * glm::vec4(corner, 1.0f));
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  constexpr float kSizeStep = 4.0f;  // metres
  glm::vec2 half, center;
  for (int k = 0; k < 2; ++k) {
    half[k] = std::ceil((high[k] - low[k]) / kSizeStep) * kSizeStep * 0.5f + 0.5f;  // a margin for the filter taps
    const float texel = 2.0f * half[k] / kShadowMapSize;
    center[k] = std::floor((low[k] + high[k]) * 0.5f / texel) * texel;
  }
  constexpr float kCasterReach = 60.0f;  // casters up toward the light, outside the view
  const glm::mat4 projection = glm::orthoLH_NO(center.x - half.x, center.x + half.x, center.y - half.y,
                                               center.y + half.y, low.z - kCasterReach, high.z + 1.0f);
  return projection * lightView;
}

void AddTrail(const TrailRenderer& trail, const PhysicsWorld* physics, const glm::vec3& cameraPosition, double now,
              FrameData& frame) {
  if (trail.startWidth <= 0.0f && trail.endWidth <= 0.0f) return;
  // The stored points, oldest first, then the entity itself unless the newest point is there.
  struct Node {
    glm::vec3 position;
    float age;  // 0 at the head, 1 at the tail
  };
  thread_local std::vector<Node> nodes;
  nodes.clear();
  for (const TrailRenderer::Point& p : trail.Points())
    nodes.push_back({p.position, std::clamp(static_cast<float>((now - p.born) / trail.time), 0.0f, 1.0f)});
  const glm::vec3 head(DrawnMatrix(physics, trail.entity())[3]);
  if (nodes.empty() || glm::distance(nodes.back().position, head) > 1e-4f) nodes.push_back({head, 0.0f});
  if (nodes.size() < 2) return;

  const uint32_t first = static_cast<uint32_t>(frame.worldVertices.size());
  glm::vec3 previousLeft(0.0f), previousRight(0.0f);
  uint32_t previousColor = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const glm::vec3 p = nodes[i].position;
    const glm::vec3 along = nodes[std::min(i + 1, nodes.size() - 1)].position - nodes[i > 0 ? i - 1 : 0].position;
    glm::vec3 side = glm::cross(along, cameraPosition - p);  // across the ribbon, facing the view
    if (glm::length(side) < 1e-6f) side = glm::cross(along, glm::vec3(0, 1, 0));  // seen end-on
    if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
    side = glm::normalize(side);
    const float t = nodes[i].age;
    const glm::vec3 half = side * (trail.WidthAt(t) * 0.5f);
    const glm::vec3 left = p - half, right = p + half;
    const uint32_t color = PackColor(trail.ColorAt(t));
    if (i > 0) {
      constexpr TexelSource kPlain = TexelSource::None;
      const TexturedVertex quad[6] = {
          {previousLeft, {0, 0}, previousColor, kPlain}, {previousRight, {0, 0}, previousColor, kPlain},
          {right, {0, 0}, color, kPlain},                {previousLeft, {0, 0}, previousColor, kPlain},
          {right, {0, 0}, color, kPlain},                {left, {0, 0}, color, kPlain},
      };
      frame.worldVertices.insert(frame.worldVertices.end(), std::begin(quad), std::end(quad));
    }
    previousLeft = left, previousRight = right, previousColor = color;
  }
  const uint32_t added = static_cast<uint32_t>(frame.worldVertices.size()) - first;
  if (!frame.worldRanges.empty() && frame.worldRanges.back().image == nullptr) {
    frame.worldRanges.back().count += added;
  } else {
    frame.worldRanges.push_back({nullptr, first, added});
  }
}

// Labels are rasterised at a size from this ladder: the smallest at least as large as the
// label shows (mipmaps take it down), so a label coming nearer does not fill the atlas with
// every size on its way.
int LabelPixelSize(float screenEm) {
  static constexpr int kSizes[] = {16, 24, 32, 48, 64, 96, 128};
  for (int size : kSizes) {
    if (screenEm <= static_cast<float>(size)) return size;
  }
  return kSizes[std::size(kSizes) - 1];
}

// The labels in one face; their glyphs, a range per glyph atlas page.
void AddLabels(const RenderWorld& world, const PhysicsWorld* physics, const FrameData& view, bool bold,
               FrameData& frame) {
  Font* font = Font::Get(bold ? FontFace::SansBold : FontFace::Sans);
  if (!font) return;
  thread_local TextLayoutResult layout;  // reused: labels are laid out every frame
  thread_local std::vector<GlyphBox> boxes;
  const glm::vec3 forward = glm::normalize(glm::cross(view.cameraRight, view.cameraUp));
  const float pixelsPerUnitAtOne = view.projection[1][1] * 0.5f * view.screenSize.y;
  for (const TextLabel* label : world.Labels()) {
    if (label->bold != bold || label->text.empty() || label->color.a <= 0.0f) continue;
    // Laid out in world units, the em chosen so that one line is `size` tall; lines aligned
    // about x = 0 (box width 0), then the block moved to centre on the entity.
    const float em = label->size / font->LineHeight(1.0f);
    TextLayoutParams params;
    params.size = em;
    params.wrap = false;
    params.alignment = label->align == TextAlign::Left    ? TextAlignment::UpperLeft
                       : label->align == TextAlign::Right ? TextAlignment::UpperRight
                                                          : TextAlignment::UpperCenter;
    LayOutText(*font, label->text, params, layout);
    const float shiftX = label->align == TextAlign::Left    ? -layout.size.x * 0.5f
                         : label->align == TextAlign::Right ? layout.size.x * 0.5f
                                                            : 0.0f;
    const float shiftY = layout.size.y * 0.5f;

    const Transform& t = label->transform();
    const glm::mat4 m = DrawnMatrix(physics, label->entity());
    glm::vec3 origin(m[3]), right, up;
    if (label->billboard) {
      const float scale = t.LossyScale().x;
      right = view.cameraRight * scale;
      up = view.cameraUp * scale;
    } else {
      // Read from the +z side: that viewer's right is the entity's -x.
      right = -glm::vec3(m[0]);
      up = glm::vec3(m[1]);
    }
    const float depth = std::max(glm::dot(origin - view.cameraPosition, forward), 0.1f);
    const int pixelSize = LabelPixelSize(em * glm::length(up) * pixelsPerUnitAtOne / depth);
    boxes.clear();
    RasterizeGlyphs(*font, layout, em, pixelSize, boxes);

    const uint32_t color = PackColor(label->color);
    auto at = [&](float x, float y) { return origin + right * (x + shiftX) + up * (y + shiftY); };
    for (const GlyphBox& b : boxes) {
      constexpr TexelSource kGlyph = TexelSource::Coverage;
      const TexturedVertex tl{at(b.min.x, b.max.y), {b.uv.x, b.uv.y}, color, kGlyph};
      const TexturedVertex tr{at(b.max.x, b.max.y), {b.uv.z, b.uv.y}, color, kGlyph};
      const TexturedVertex br{at(b.max.x, b.min.y), {b.uv.z, b.uv.w}, color, kGlyph};
      const TexturedVertex bl{at(b.min.x, b.min.y), {b.uv.x, b.uv.w}, color, kGlyph};
      const TexturedVertex quad[6] = {bl, br, tr, bl, tr, tl};
      const uint32_t first = static_cast<uint32_t>(frame.worldVertices.size());
      frame.worldVertices.insert(frame.worldVertices.end(), std::begin(quad), std::end(quad));
      const Image* page = &Font::AtlasPage(b.page);
      if (!frame.worldRanges.empty() && frame.worldRanges.back().image == page &&
          frame.worldRanges.back().first + frame.worldRanges.back().count == first) {
        frame.worldRanges.back().count += 6;
      } else {
        frame.worldRanges.push_back({page, first, 6});
      }
    }
  }
}

}  // namespace

void FrameData::Clear() {
  hasCamera = false;
  shadows = false;
  fog = false;
  lightColor = glm::vec3(0.0f);
  instances.clear();
  draws.clear();
  shadowDraws.clear();
  particles.clear();
  worldVertices.clear();
  worldRanges.clear();
  debugLines.clear();
}

void BuildFrame(const RenderWorld& world, FrameData& frame) {
  frame.Clear();
  frame.screenSize = world.ScreenSize();
  const Camera* camera = world.MainCamera();
  if (!camera) return;  // nothing to see from: the canvas alone is drawn
  const float aspect = frame.screenSize.x / frame.screenSize.y;
  frame.hasCamera = true;
  frame.view = camera->ViewMatrix();
  frame.projection = camera->ProjectionMatrix(aspect);
  frame.viewProjection = frame.projection * frame.view;
  frame.cameraPosition = camera->transform().Position();
  const glm::quat cameraRotation = camera->transform().Rotation();
  frame.cameraRight = cameraRotation * glm::vec3(1, 0, 0);
  frame.cameraUp = cameraRotation * glm::vec3(0, 1, 0);
  frame.clearColor = camera->background;

  if (const Environment* env = world.Env()) {
    frame.ambient = Rgb(env->ambient);
    frame.fog = env->fog && env->fogEnd > env->fogStart;
    frame.fogColor = Rgb(env->fogColor);
    frame.fogStart = env->fogStart;
    frame.fogEnd = env->fogEnd;
  }
  if (const DirectionalLight* light = world.Light()) {
    const glm::quat lightRotation = light->transform().Rotation();
    frame.toLight = -(lightRotation * glm::vec3(0, 0, 1));
    frame.lightColor = Rgb(light->color) * light->intensity;
    frame.shadows = light->shadows && light->shadowStrength > 0.0f;
    frame.shadowStrength = light->shadowStrength;
    if (frame.shadows) frame.shadowViewProjection = FitShadow(*camera, aspect, lightRotation, light->shadowDistance);
  }

  // Batches come ordered by mesh, then casters, then texture and lighting, then material:
  // instances of one mesh's casters are contiguous across materials, so the shadow pass draws
  // them in one call, and so are those of materials that differ only in colour, which the lit
  // pass draws in one call too. Box-made meshes come last, each box an instance of the unit
  // box, so that they all join the same draws.
  const PhysicsWorld* physics = PhysicsWorld::Find(world.world());
  const Mesh* unitBox = GetBuiltinMesh(BuiltinMesh::Box).get();
  frame.instances.reserve(world.RendererCount());
  for (const auto& batch : world.Batches()) {
    if (batch->members.empty()) continue;
    const uint32_t first = static_cast<uint32_t>(frame.instances.size());
    const glm::vec4 color(batch->material->color.r, batch->material->color.g, batch->material->color.b,
                          batch->material->color.a);
    for (const Renderer* r : batch->members) {
      const glm::mat4 model = DrawnMatrix(physics, r->entity());
      glm::vec4 highlight(0.0f);
      if (const HighlightEffect* h = r->Highlight(); h && h->Shown()) {
        highlight = glm::vec4(Rgb(h->color) * h->intensity, std::clamp(h->width, 0.01f, 1.0f));
      }
      if (!batch->boxes) {
        frame.instances.push_back({model, highlight, color});
        continue;
      }
      for (const MeshBox& box : batch->mesh->boxes) {
        frame.instances.push_back({model * box.placement, highlight, color * box.color});
      }
    }
    const Mesh* mesh = batch->boxes ? unitBox : batch->mesh;
    const uint32_t count = static_cast<uint32_t>(frame.instances.size()) - first;
    DrawRange* lit = frame.draws.empty() ? nullptr : &frame.draws.back();
    if (lit && lit->mesh == mesh && lit->first + lit->count == first && SameLook(*lit->material, *batch->material)) {
      lit->count += count;
    } else {
      frame.draws.push_back({mesh, batch->material, first, count});
    }
    if (!batch->castShadows) continue;
    DrawRange* last = frame.shadowDraws.empty() ? nullptr : &frame.shadowDraws.back();
    if (last && last->mesh == mesh && last->first + last->count == first) {
      last->count += count;
    } else {
      frame.shadowDraws.push_back({mesh, nullptr, first, count});
    }
  }

  for (const ParticleEffect* effect : world.ParticleEffects()) {
    for (const Particle& p : effect->Particles()) {
      const Color c = effect->ColorAt(p);
      const float size = effect->SizeAt(p);
      if (c.a <= 0.0f || size <= 0.0f) continue;
      frame.particles.push_back({effect->DrawPosition(p), size, PackColor(c)});
    }
  }

  const double now = world.world().time().GameTime();
  for (const TrailRenderer* trail : world.Trails()) AddTrail(*trail, physics, frame.cameraPosition, now, frame);
  AddLabels(world, physics, frame, false, frame);
  AddLabels(world, physics, frame, true, frame);
  const auto& lines = world.DebugLines().Segments();
  frame.debugLines.insert(frame.debugLines.end(), lines.begin(), lines.end());
}

}  // namespace engine
