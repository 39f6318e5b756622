#pragma once
// The part of an image a fill amount shows, as quads in normalised rect coordinates
// (0,0 = bottom-left, 1,1 = top-right; corners top-left, top-right, bottom-right, bottom-left).
// Horizontal and vertical fills clip the rect from one edge. The radial fill sweeps a full
// turn around the centre from the origin edge's midpoint: it is cut into triangles, each sent
// as a quad whose last corner repeats the third, so the renderer needs nothing but quads.
#include <utility>

#include <glm/glm.hpp>

#include "core/enum_names.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top; a radial fill
// starts at the midpoint of any of the four edges.
enum class FillOrigin { Left, Right, Bottom, Top };

struct FillQuad {
  glm::vec2 p[4];
};
constexpr int kMaxFillQuads = 6;

// Writes the quads showing `amount` (clamped to 0..1) and returns how many.
int BuildFill(FillMethod method, FillOrigin origin, bool clockwise, float amount,
              FillQuad out[kMaxFillQuads]);

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::FillMethod> {
  static constexpr std::pair<engine::ui::FillMethod, const char*> values[] = {
      {engine::ui::FillMethod::Horizontal, "Horizontal"},
      {engine::ui::FillMethod::Vertical, "Vertical"},
      {engine::ui::FillMethod::Radial, "Radial"},
  };
};
template <>
struct engine::EnumNames<engine::ui::FillOrigin> {
  static constexpr std::pair<engine::ui::FillOrigin, const char*> values[] = {
      {engine::ui::FillOrigin::Left, "Left"},
      {engine::ui::FillOrigin::Right, "Right"},
      {engine::ui::FillOrigin::Bottom, "Bottom"},
      {engine::ui::FillOrigin::Top, "Top"},
  };
};
