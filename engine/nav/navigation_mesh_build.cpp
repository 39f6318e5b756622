#include "nav/navigation_mesh_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

namespace engine {
namespace {

template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkableFlag = 1;
// Regions are cut into blocks this many cells a side (22 m at the default cell size): outlines
// of a dozen or two vertices, each triangulated in microseconds.
constexpr int kRegionBlockCells = 64;

// A level triangle covers whole cells at one height: it is laid straight into the height field
// on every cell its footprint touches (as Recast's rasteriser would, at a fraction of its cost,
// which matters for the big flat road).
bool RasterizeFlat(rcContext& ctx, rcHeightfield& hf, const rcConfig& cfg, const glm::vec3& a, const glm::vec3& b,
                   const glm::vec3& c, unsigned char area) {
  if (std::abs(a.y - b.y) > 1e-4f || std::abs(a.y - c.y) > 1e-4f) return false;
  const float y = a.y - cfg.bmin[1];
  int smin = static_cast<int>(std::floor(y / cfg.ch));
  int smax = static_cast<int>(std::ceil(y / cfg.ch));
  if (smax <= smin) smax = smin + 1;
  if (smin < 0 || smax > RC_SPAN_MAX_HEIGHT) return false;
  const glm::vec2 p[3] = {{a.x, a.z}, {b.x, b.z}, {c.x, c.z}};
  const float lox = std::min({p[0].x, p[1].x, p[2].x}), hix = std::max({p[0].x, p[1].x, p[2].x});
  const float loz = std::min({p[0].y, p[1].y, p[2].y}), hiz = std::max({p[0].y, p[1].y, p[2].y});
  const int x0 = std::max(0, static_cast<int>(std::floor((lox - cfg.bmin[0]) / cfg.cs)));
  const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((hix - cfg.bmin[0]) / cfg.cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((loz - cfg.bmin[2]) / cfg.cs)));
  const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((hiz - cfg.bmin[2]) / cfg.cs)));
  // Edge normals pointing inwards; a cell is outside an edge when all its corners are.
  glm::vec2 normal[3];
  float offset[3];
  for (int e = 0; e < 3; ++e) {
    const glm::vec2 from = p[e], to = p[(e + 1) % 3], other = p[(e + 2) % 3];
    glm::vec2 n(-(to.y - from.y), to.x - from.x);
    if (glm::dot(n, other - from) < 0) n = -n;
    normal[e] = n;
    offset[e] = glm::dot(n, from);
  }
  const float half = cfg.cs * 0.5f;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 centre(cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs,
                             cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const float reach = (std::abs(normal[e].x) + std::abs(normal[e].y)) * half;
        inside = glm::dot(normal[e], centre) - offset[e] + reach >= 0;
      }
      if (inside) rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area, cfg.walkableClimb);
    }
  }
  return true;
}

// Fills a closed convex solid cell by cell: the vertical line through each cell centre enters
// and leaves it through its triangles. Only solids taller than an agent need it.
void FillSolid(rcContext& ctx, rcHeightfield& hf, const NavigationGeometry& g, int first, int count,
               const rcConfig& cfg, float agentHeight) {
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int t = first; t < first + count; ++t) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& v = g.vertices[static_cast<size_t>(g.indices[static_cast<size_t>(3 * t + k)])];
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  if (hi.y - lo.y < agentHeight) return;
  const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)));
  const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((hi.x - cfg.bmin[0]) / cfg.cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)));
  const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((hi.z - cfg.bmin[2]) / cfg.cs)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float px = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
      const float pz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
      float ymin = 1e30f, ymax = -1e30f;
      for (int t = first; t < first + count; ++t) {
        const glm::vec3& a = g.vertices[static_cast<size_t>(g.indices[static_cast<size_t>(3 * t)])];
        const glm::vec3& b = g.vertices[static_cast<size_t>(g.indices[static_cast<size_t>(3 * t + 1)])];
        const glm::vec3& c = g.vertices[static_cast<size_t>(g.indices[static_cast<size_t>(3 * t + 2)])];
        const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(d) < 1e-9f) continue;  // seen edge-on from above
        const float u = ((px - a.x) * (c.z - a.z) - (c.x - a.x) * (pz - a.z)) / d;
        const float v = ((b.x - a.x) * (pz - a.z) - (px - a.x) * (b.z - a.z)) / d;
        if (u < 0 || v < 0 || u + v > 1) continue;
        const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
      }
      if (!(ymax > ymin)) continue;
      const int smin = std::clamp(static_cast<int>(std::floor((ymin - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT);
      const int smax = std::clamp(static_cast<int>(std::ceil((ymax - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT);
      if (smax > smin) {
        rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                  cfg.walkableClimb);
      }
    }
  }
}

// Figures worked out from the data, to four places: "1.176e+24", "40 x 400".
std::string Rough(double v) {
  if (std::floor(v) == v && std::abs(v) < 1e7) return NumberText(v);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

std::string FirstIssue(const std::vector<FieldIssue>& issues) {
  return issues.front().field.empty() ? issues.front().message : issues.front().field + ": " + issues.front().message;
}

float MinimumUp(const NavigationBuildSettings& s) { return std::cos(s.agentMaxSlope / 180.0f * 3.14159265f); }

// The upward part of a triangle's unit normal, as wound; 0 for a degenerate one. In double, so
// that a triangle of a level scaled to absurd sizes still has a direction.
float UpFraction(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::dvec3 n = glm::cross(glm::dvec3(b) - glm::dvec3(a), glm::dvec3(c) - glm::dvec3(a));
  const double len = glm::length(n);
  return len > 0 && std::isfinite(len) ? static_cast<float>(n.y / len) : 0.0f;
}

// Which triangles lie in closed solids.
std::vector<uint8_t> SolidTriangles(const NavigationGeometry& g) {
  std::vector<uint8_t> inSolid(g.indices.size() / 3, 0);
  for (const auto& [first, count] : g.solids) {
    for (int t = std::max(first, 0); t < first + count && t < static_cast<int>(inSolid.size()); ++t) {
      inSolid[static_cast<size_t>(t)] = 1;
    }
  }
  return inSolid;
}

// Monotone partitioning leaves a road one region from end to end, and its outline grows with
// the road (124 vertices on a 620 m road with walls across it), while the polygons of an
// outline take time that grows with the cube of its vertices. So regions are cut into blocks of
// `block` cells a side: each connected part of a region within a block becomes a region of its
// own. The pieces meet along shared edges, so the mesh covers the same ground and paths cross
// from piece to piece as before. False when the pieces would outnumber Recast's region ids.
bool CutRegionsIntoBlocks(rcCompactHeightfield& chf, int block) {
  std::vector<unsigned short> cut(static_cast<size_t>(chf.spanCount), 0);
  std::vector<int> stack;  // (x, z, span index) triples still to spread from
  int next = 1;
  for (int z = 0; z < chf.height; ++z) {
    for (int x = 0; x < chf.width; ++x) {
      const rcCompactCell& cell = chf.cells[x + z * chf.width];
      for (int i = static_cast<int>(cell.index), end = static_cast<int>(cell.index + cell.count); i < end; ++i) {
        if (chf.spans[i].reg == 0 || cut[static_cast<size_t>(i)] != 0) continue;
        if (next >= RC_BORDER_REG) return false;
        const unsigned short region = chf.spans[i].reg, id = static_cast<unsigned short>(next++);
        const int bx = x / block, bz = z / block;
        cut[static_cast<size_t>(i)] = id;
        stack.assign({x, z, i});
        while (!stack.empty()) {
          const int si = stack.back(), sz = stack[stack.size() - 2], sx = stack[stack.size() - 3];
          stack.resize(stack.size() - 3);
          const rcCompactSpan& span = chf.spans[si];
          for (int dir = 0; dir < 4; ++dir) {
            if (rcGetCon(span, dir) == RC_NOT_CONNECTED) continue;
            const int ax = sx + rcGetDirOffsetX(dir), az = sz + rcGetDirOffsetY(dir);
            if (ax / block != bx || az / block != bz) continue;
            const int ai = static_cast<int>(chf.cells[ax + az * chf.width].index) + rcGetCon(span, dir);
            if (chf.spans[ai].reg != region || cut[static_cast<size_t>(ai)] != 0) continue;
            cut[static_cast<size_t>(ai)] = id;
            stack.insert(stack.end(), {ax, az, ai});
          }
        }
      }
    }
  }
  for (int i = 0; i < chf.spanCount; ++i) chf.spans[i].reg = cut[static_cast<size_t>(i)];
  chf.maxRegions = static_cast<unsigned short>(next);
  return true;
}

}  // namespace

bool WalkableBounds(const NavigationGeometry& g, const NavigationBuildSettings& s, glm::vec3& lo, glm::vec3& hi) {
  const float minUp = MinimumUp(s);
  const std::vector<uint8_t> inSolid = SolidTriangles(g);
  bool any = false;
  lo = glm::vec3(INFINITY);
  hi = glm::vec3(-INFINITY);
  const size_t triCount = g.indices.size() / 3;
  for (size_t t = 0; t < triCount; ++t) {
    if (t < g.walkable.size() && !g.walkable[t]) continue;
    const glm::vec3& a = g.vertices[static_cast<size_t>(g.indices[3 * t])];
    const glm::vec3& b = g.vertices[static_cast<size_t>(g.indices[3 * t + 1])];
    const glm::vec3& c = g.vertices[static_cast<size_t>(g.indices[3 * t + 2])];
    const float up = UpFraction(a, b, c);
    if (!((inSolid[t] ? up : std::abs(up)) >= minUp)) continue;
    any = true;
    lo = glm::min(lo, glm::min(a, glm::min(b, c)));
    hi = glm::max(hi, glm::max(a, glm::max(b, c)));
  }
  return any;
}

void NavigationSettingsIssues(const NavigationBuildSettings& s, std::vector<FieldIssue>& issues) {
  using L = NavigationLimits;
  // The same words as the designer fields' declared limits.
  // Compared as floats, as the declared limits are.
  auto within = [&](const char* name, float v, double low, double high) {
    const float lo = static_cast<float>(low), hi = static_cast<float>(high);
    if (!(v >= lo && v <= hi)) {
      issues.push_back({name, "must be from " + NumberText(lo) + " to " + NumberText(hi) + ", got " + NumberText(v)});
      return false;
    }
    return true;
  };
  const bool cellSizeOk = within("cellSize", s.cellSize, L::kMinCellSize, L::kMaxCellSize);
  within("cellHeight", s.cellHeight, L::kMinCellSize, L::kMaxCellSize);
  const bool radiusOk = within("agentRadius", s.agentRadius, 0, L::kMaxAgentSize);
  if (!(s.agentHeight > 0 && s.agentHeight <= static_cast<float>(L::kMaxAgentSize))) {
    issues.push_back({"agentHeight", "must be more than 0 and at most " + NumberText(L::kMaxAgentSize) + ", got " +
                                         NumberText(s.agentHeight)});
  }
  within("agentMaxClimb", s.agentMaxClimb, 0, L::kMaxAgentSize);
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
    issues.push_back({"agentMaxSlope", "must be at least 0 and less than 90, got " + NumberText(s.agentMaxSlope)});
  }
  if (cellSizeOk && radiusOk) {
    const double cells = std::ceil(static_cast<double>(s.agentRadius) / s.cellSize);
    if (cells > L::kMaxAgentRadiusCells) {
      issues.push_back({"agentRadius", "is " + Rough(cells) + " cells wide at cellSize " + NumberText(s.cellSize) +
                                           "; at most " + std::to_string(L::kMaxAgentRadiusCells) +
                                           " (raise cellSize or narrow the agent)"});
    }
  }
}

void NavigationGridIssues(const glm::vec3& lo, const glm::vec3& hi, const NavigationBuildSettings& s,
                          std::vector<FieldIssue>& issues) {
  using L = NavigationLimits;
  const glm::dvec3 span = glm::dvec3(hi) - glm::dvec3(lo);
  if (!std::isfinite(span.x) || !std::isfinite(span.y) || !std::isfinite(span.z)) {
    issues.push_back({"", "the level's walkable geometry reaches past finite coordinates"});
    return;
  }
  // As Recast sizes the grid: cells across, rounded to the nearest.
  const double across = std::floor(span.x / s.cellSize + 0.5), deep = std::floor(span.z / s.cellSize + 0.5);
  const std::string extent = Rough(span.x) + " x " + Rough(span.z) + " units";
  if (across < 1 || deep < 1) {
    issues.push_back({"cellSize", "the level's walkable geometry, " + extent + ", is less than one cell across at cellSize " +
                                      NumberText(s.cellSize) + " (lower cellSize)"});
  } else if (across * deep > L::kMaxGridCells) {
    issues.push_back({"cellSize", "the level's walkable geometry, " + extent + ", makes a grid of " +
                                      Rough(across * deep) + " cells at cellSize " + NumberText(s.cellSize) +
                                      "; at most " + NumberText(L::kMaxGridCells) +
                                      " (raise cellSize or make the level smaller)"});
  }
  const double tall = span.y + s.agentHeight;  // room above the highest surface
  const double layers = std::ceil(tall / s.cellHeight);
  if (layers > L::kMaxGridLayers) {
    issues.push_back({"cellHeight", "the level's walkable geometry with room for an agent above, " + Rough(tall) +
                                        " units tall, makes " + Rough(layers) + " layers at cellHeight " +
                                        NumberText(s.cellHeight) + "; at most " + std::to_string(L::kMaxGridLayers) +
                                        " (raise cellHeight)"});
  }
}

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// The build's state between its stages: what each stage leaves for the next.
struct NavigationMeshBuild::State {
  NavigationGeometry geometry;
  NavigationBuildSettings settings;
  rcConfig cfg{};
  rcContext ctx{false};
  Heightfield solid;
  Compact chf;
  Contours cset;
  PolyMesh pmesh;
  Detail dmesh;
  NavMeshPtr mesh;
  std::string error;
  int stage = 0;
  bool done = false;
  int largestOutline = 0;

  bool Fail(std::string why) {
    error = std::move(why);
    solid.reset();
    chf.reset();
    cset.reset();
    pmesh.reset();
    dmesh.reset();
    done = true;
    return false;
  }
  bool Check();
  bool Rasterize();
  bool Filter();
  bool Partition();
  bool Outline();
  bool Finish();
};

// The input and the settings, and the height field's size over the walkable geometry.
bool NavigationMeshBuild::State::Check() {
  const NavigationBuildSettings& s = settings;
  if (geometry.indices.size() < 3 || geometry.vertices.empty()) return Fail("no static geometry to build on");
  for (int index : geometry.indices) {
    if (index < 0 || static_cast<size_t>(index) >= geometry.vertices.size()) {
      return Fail("the level's static geometry names a vertex it does not have");
    }
  }
  std::vector<FieldIssue> issues;
  NavigationSettingsIssues(s, issues);
  if (!issues.empty()) return Fail(FirstIssue(issues));
  for (const glm::vec3& v : geometry.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return Fail("the level's static geometry reaches past finite coordinates");
    }
  }
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Edges up to 24 m: a road's long sides are one outline, and Recast's triangulation of an
  // outline grows with the cube of its vertices (12 m edges made Level1's 480 m road a 132-vertex
  // outline and a 10 ms frame; 24 m makes it 66 and about 1 ms).
  cfg.maxEdgeLen = static_cast<int>(24.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  glm::vec3 walkLo, walkHi;
  if (!WalkableBounds(geometry, s, walkLo, walkHi)) {
    return Fail("nothing walkable: no static geometry is flagged walkable and flat enough to stand on");
  }
  NavigationGridIssues(walkLo, walkHi, s, issues);
  if (!issues.empty()) return Fail(FirstIssue(issues));
  // Cells on a lattice fixed in the world, so that what lies outside the bounds cannot move them.
  const float margin = static_cast<float>(cfg.walkableRadius + 3) * cfg.cs;
  cfg.bmin[0] = std::floor((walkLo.x - margin) / cfg.cs) * cfg.cs;
  cfg.bmin[2] = std::floor((walkLo.z - margin) / cfg.cs) * cfg.cs;
  cfg.bmax[0] = std::ceil((walkHi.x + margin) / cfg.cs) * cfg.cs;
  cfg.bmax[2] = std::ceil((walkHi.z + margin) / cfg.cs) * cfg.cs;
  cfg.bmin[1] = (std::floor((walkLo.y - s.agentMaxClimb) / cfg.ch) - 2) * cfg.ch;
  cfg.bmax[1] = walkHi.y + s.agentHeight;  // room above the highest surface
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return true;
}

// Every surface into the height field, walkable where flagged and flat enough; then the solids.
bool NavigationMeshBuild::State::Rasterize() {
  const std::vector<glm::vec3>& vertices = geometry.vertices;
  const std::vector<int>& indices = geometry.indices;
  const std::vector<uint8_t>& walkable = geometry.walkable;
  const int triCount = static_cast<int>(indices.size() / 3);
  solid.reset(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return Fail("out of memory for the height field");
  }
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  const float minUp = MinimumUp(settings);
  for (int t = 0; t < triCount; ++t) {
    if (t < static_cast<int>(walkable.size()) && !walkable[static_cast<size_t>(t)]) continue;
    const glm::vec3& a = vertices[static_cast<size_t>(indices[3 * t])];
    const glm::vec3& b = vertices[static_cast<size_t>(indices[3 * t + 1])];
    const glm::vec3& c = vertices[static_cast<size_t>(indices[3 * t + 2])];
    if (UpFraction(a, b, c) >= minUp) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }
  // Faces turned down and lying below every walkable surface have nothing under them to
  // matter for (the underside of the road): leaving them out halves the work on a flat level.
  float lowestWalkable = 1e30f;
  for (int t = 0; t < triCount; ++t) {
    if (areas[static_cast<size_t>(t)] != RC_WALKABLE_AREA) continue;
    for (int k = 0; k < 3; ++k) lowestWalkable = std::min(lowestWalkable, vertices[static_cast<size_t>(indices[3 * t + k])].y);
  }
  std::vector<int> kept;
  std::vector<unsigned char> keptAreas;
  kept.reserve(indices.size());
  keptAreas.reserve(areas.size());
  for (int t = 0; t < triCount; ++t) {
    const glm::vec3& a = vertices[static_cast<size_t>(indices[3 * t])];
    const glm::vec3& b = vertices[static_cast<size_t>(indices[3 * t + 1])];
    const glm::vec3& c = vertices[static_cast<size_t>(indices[3 * t + 2])];
    const glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    if (hi.x < cfg.bmin[0] || lo.x > cfg.bmax[0] || hi.z < cfg.bmin[2] || lo.z > cfg.bmax[2] || hi.y < cfg.bmin[1] ||
        lo.y > cfg.bmax[1]) {
      continue;  // outside the height field
    }
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (n.y < 0 && hi.y <= lowestWalkable + 1e-3f) continue;
    if (RasterizeFlat(ctx, *solid, cfg, a, b, c, areas[static_cast<size_t>(t)])) continue;
    kept.insert(kept.end(), {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]});
    keptAreas.push_back(areas[static_cast<size_t>(t)]);
  }
  if (!rcRasterizeTriangles(&ctx, &vertices[0].x, static_cast<int>(vertices.size()), kept.data(), keptAreas.data(),
                            static_cast<int>(keptAreas.size()), *solid, cfg.walkableClimb)) {
    return Fail("could not rasterise the geometry");
  }
  // After every surface, so the fill's top decides what the column's top is.
  for (const auto& [first, count] : geometry.solids) {
    if (first < 0 || count <= 0 || first + count > triCount) continue;
    FillSolid(ctx, *solid, geometry, first, count, cfg, settings.agentHeight);
  }
  geometry = {};  // all in the height field now
  return true;
}

// What an agent can stand on: low obstacles climbed, ledges and low ceilings left out.
bool NavigationMeshBuild::State::Filter() {
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  chf.reset(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return Fail("could not build the compact height field");
  }
  solid.reset();
  return true;
}

bool NavigationMeshBuild::State::Partition() {
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("could not erode the walkable area");
  // Monotone partitioning: no distance field, a fraction of the watershed's time on a long track.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return Fail("could not partition the walkable area");
  }
  if (!CutRegionsIntoBlocks(*chf, kRegionBlockCells)) return Fail("too many navigation regions for one tile");
  return true;
}

bool NavigationMeshBuild::State::Outline() {
  cset.reset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return Fail("could not trace contours");
  }
  for (int i = 0; i < cset->nconts; ++i) largestOutline = std::max(largestOutline, cset->conts[i].nverts);
  pmesh.reset(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail("could not build polygons");
  cset.reset();
  return true;
}

bool NavigationMeshBuild::State::Finish() {
  dmesh.reset(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return Fail("could not build the detail mesh");
  }
  chf.reset();
  if (pmesh->npolys == 0) return Fail("nothing walkable for an agent of this size");
  if (pmesh->nverts >= 0xffff) return Fail("too many navigation vertices for one tile");
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("could not create navigation mesh data");
  NavMeshPtr made(dtAllocNavMesh());
  if (!made || dtStatusFailed(made->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("could not initialise the navigation mesh");
  }
  pmesh.reset();
  dmesh.reset();
  mesh = std::move(made);
  done = true;
  return true;
}

NavigationMeshBuild::NavigationMeshBuild(NavigationGeometry geometry, const NavigationBuildSettings& settings)
    : state_(std::make_unique<State>()) {
  state_->geometry = std::move(geometry);
  state_->settings = settings;
}

NavigationMeshBuild::~NavigationMeshBuild() = default;
NavigationMeshBuild::NavigationMeshBuild(NavigationMeshBuild&&) noexcept = default;
NavigationMeshBuild& NavigationMeshBuild::operator=(NavigationMeshBuild&&) noexcept = default;

bool NavigationMeshBuild::Step() {
  State& s = *state_;
  if (s.done) return true;
  switch (s.stage++) {
    case 0:
      if (s.Check()) s.Rasterize();
      break;
    case 1: s.Filter(); break;
    case 2: s.Partition(); break;
    case 3: s.Outline(); break;
    default: s.Finish(); break;
  }
  return s.done;
}

bool NavigationMeshBuild::Done() const { return state_->done; }
const std::string& NavigationMeshBuild::Error() const { return state_->error; }
int NavigationMeshBuild::LargestOutline() const { return state_->largestOutline; }
NavMeshPtr NavigationMeshBuild::TakeMesh() { return std::move(state_->mesh); }

NavMeshPtr BuildNavigationMesh(const NavigationGeometry& geometry, const NavigationBuildSettings& settings,
                               std::string& error) {
  NavigationMeshBuild build(geometry, settings);
  while (!build.Step()) {
  }
  error = build.Error();
  return build.TakeMesh();
}

}  // namespace engine
