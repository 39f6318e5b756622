#include "nav/navigation_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr char kMagic[8] = {'S', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
// Goes up whenever the build or this layout changes what a file holds.
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderBytes = 8 + 4 + 8 + 4 + 4;
// Far above any level's tile (a few hundred kilobytes): a bigger size is a broken file.
constexpr uint32_t kMaxDataBytes = 256u << 20;
// Metres from the origin: far past any level.
constexpr float kMaxCoordinate = 1e6f;

uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
uint64_t Combine(uint64_t seed, uint64_t v) { return Mix(seed ^ Mix(v)); }
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

uint32_t Checksum(std::span<const uint8_t> bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t Get(std::span<const uint8_t> in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

// What in a tile's data would make Detour read or walk outside it: it trusts the counts and
// indices it finds, so a file that passes the checksum by chance (or by hand) is read here first.
// Off-mesh connections are never built, so a tile with any is refused too.
std::string TileDataProblem(std::span<const uint8_t> data) {
  if (data.size() < sizeof(dtMeshHeader)) return "the mesh data is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "the mesh data is not Detour's, or another version's";
  if (h.x != 0 || h.y != 0 || h.layer != 0) return "the mesh data is not a level's one tile";
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount, h.bvNodeCount}) {
    if (n < 0 || n > (1 << 24)) return "the mesh data's counts are out of range";
  }
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "the mesh data holds off-mesh connections";
  if (h.detailMeshCount != h.polyCount) return "the mesh data's detail meshes do not match its polygons";
  auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
  const size_t at = align(sizeof(dtMeshHeader));
  const size_t verts = align(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
  const size_t polys = align(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
  const size_t links = align(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
  const size_t details = align(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
  const size_t detailVerts = align(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
  const size_t detailTris = align(4 * static_cast<size_t>(h.detailTriCount));
  const size_t bv = align(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
  if (at + verts + polys + links + details + detailVerts + detailTris + bv != data.size()) {
    return "the mesh data's size does not match its counts";
  }
  // Detour's nearest-point lookup keeps the closest of a polygon's detail triangles and edges by
  // comparing distances, and reads through a null pointer when none compares as closer than the
  // largest float: so every coordinate is finite, inside the tile's bounds (with a margin as wide
  // as the tile), and the bounds are a level's.
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k] ||
        std::fabs(h.bmin[k]) > kMaxCoordinate || std::fabs(h.bmax[k]) > kMaxCoordinate) {
      return "the mesh data's bounds are not a level's (not finite, reversed or too far out)";
    }
  }
  if (!(h.bmin[0] < h.bmax[0] && h.bmin[2] < h.bmax[2])) return "the mesh data's bounds are not a level's (no area)";
  // The tree's boxes are the bounds scaled by this into 16 bits.
  const float extent = std::max({h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]});
  if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0 || h.bvQuantFactor * extent > 65535.0f) {
    return "the mesh data's bounding volume scale is out of range";
  }
  const float margin = std::max(extent, 1.0f);
  auto outside = [&](const uint8_t* at3) {
    float v[3];
    std::memcpy(v, at3, sizeof v);
    for (int k = 0; k < 3; ++k) {
      // Written so that a coordinate that is not a number is outside too.
      if (!(v[k] >= h.bmin[k] - margin && v[k] <= h.bmax[k] + margin)) return true;
    }
    return false;
  };
  for (size_t i = 0; i < static_cast<size_t>(h.vertCount); ++i) {
    if (outside(data.data() + at + 12 * i)) return "vertex " + std::to_string(i) + " of the mesh data lies outside its bounds";
  }
  const size_t detailVertsAt = at + verts + polys + links + details;
  for (size_t i = 0; i < static_cast<size_t>(h.detailVertCount); ++i) {
    if (outside(data.data() + detailVertsAt + 12 * i)) {
      return "detail vertex " + std::to_string(i) + " of the mesh data lies outside its bounds";
    }
  }
  std::vector<dtPoly> p(static_cast<size_t>(h.polyCount));
  std::memcpy(p.data(), data.data() + at + verts, sizeof(dtPoly) * p.size());
  std::vector<dtPolyDetail> d(static_cast<size_t>(h.detailMeshCount));
  std::memcpy(d.data(), data.data() + at + verts + polys + links, sizeof(dtPolyDetail) * d.size());
  const uint8_t* tris = data.data() + at + verts + polys + links + details + detailVerts;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].vertCount < 3 || p[i].vertCount > DT_VERTS_PER_POLYGON || p[i].getType() != DT_POLYTYPE_GROUND) {
      return "polygon " + std::to_string(i) + " of the mesh data is malformed";
    }
    for (int k = 0; k < p[i].vertCount; ++k) {
      const unsigned short nei = p[i].neis[k];
      if (p[i].verts[k] >= h.vertCount || (!(nei & DT_EXT_LINK) && nei > h.polyCount)) {
        return "polygon " + std::to_string(i) + " of the mesh data names what the tile does not have";
      }
    }
    if (static_cast<uint64_t>(d[i].vertBase) + d[i].vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        static_cast<uint64_t>(d[i].triBase) + d[i].triCount > static_cast<uint64_t>(h.detailTriCount)) {
      return "detail mesh " + std::to_string(i) + " of the mesh data reaches past it";
    }
    if (d[i].triCount == 0) return "detail mesh " + std::to_string(i) + " of the mesh data has no triangles";
    for (unsigned t = 0; t < d[i].triCount; ++t) {
      const uint8_t* tri = tris + 4 * (static_cast<size_t>(d[i].triBase) + t);
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= p[i].vertCount + d[i].vertCount) return "detail mesh " + std::to_string(i) + " of the mesh data names a vertex it does not have";
      }
      // The lookup takes each inner edge once, from its lower corner: a triangle with three
      // different corners always gives it one, one whose corners repeat may give it none.
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) {
        return "detail mesh " + std::to_string(i) + " of the mesh data has a triangle with a repeated corner";
      }
    }
  }
  std::vector<dtBVNode> nodes(static_cast<size_t>(h.bvNodeCount));
  std::memcpy(nodes.data(), data.data() + at + verts + polys + links + details + detailVerts + detailTris,
              sizeof(dtBVNode) * nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A leaf names its polygon; an inner node how far to skip past its subtree.
    const int n = nodes[i].i;
    if (n >= 0 ? n >= h.polyCount : static_cast<int64_t>(i) - n > h.bvNodeCount) {
      return "the mesh data's bounding volume tree reaches past it";
    }
  }
  return {};
}

}  // namespace

uint64_t NavigationGeometryKey(const NavigationGeometry& g, const NavigationBuildSettings& s) {
  // Each triangle hashes alone and the hashes are summed, so the order of the colliders (and of
  // the triangles among them) does not count; each solid adds the sum of its own triangles,
  // mixed again, so the grouping into solids counts too.
  const size_t triCount = g.indices.size() / 3;
  std::vector<uint64_t> tri(triCount);
  std::vector<uint8_t> inSolid(triCount, 0);
  for (const auto& [first, count] : g.solids) {
    for (int t = std::max(first, 0); t < first + count && t < static_cast<int>(triCount); ++t) inSolid[static_cast<size_t>(t)] = 1;
  }
  uint64_t triangles = 0;
  for (size_t t = 0; t < triCount; ++t) {
    uint64_t h = Mix((t < g.walkable.size() ? g.walkable[t] : 1u) | (static_cast<uint64_t>(inSolid[t]) << 1));
    for (int k = 0; k < 3; ++k) {
      const int index = g.indices[3 * t + static_cast<size_t>(k)];
      if (index < 0 || static_cast<size_t>(index) >= g.vertices.size()) {
        h = Combine(h, 0xbadull);
        continue;
      }
      const glm::vec3& v = g.vertices[static_cast<size_t>(index)];
      h = Combine(h, Bits(v.x) | (Bits(v.y) << 32));
      h = Combine(h, Bits(v.z));
    }
    tri[t] = h;
    triangles += h;
  }
  uint64_t solids = 0;
  for (const auto& [first, count] : g.solids) {
    uint64_t sum = 0;
    for (int t = std::max(first, 0); t < first + count && t < static_cast<int>(triCount); ++t) sum += tri[static_cast<size_t>(t)];
    solids += Mix(sum ^ 0x50u);
  }
  uint64_t key = Combine(kFormatVersion, triCount);
  key = Combine(key, triangles);
  key = Combine(key, solids);
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight}) {
    key = Combine(key, Bits(f));
  }
  return key;
}

std::vector<uint8_t> EncodeNavigationMesh(const dtNavMesh& mesh, uint64_t key) {
  const dtMeshTile* tile = nullptr;
  for (int t = 0; t < mesh.getMaxTiles() && !tile; ++t) {
    const dtMeshTile* at = mesh.getTile(t);
    if (at && at->header && at->data && at->dataSize > 0) tile = at;
  }
  if (!tile) return {};
  const std::span<const uint8_t> data(tile->data, static_cast<size_t>(tile->dataSize));
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  Put(out, kFormatVersion, 4);
  Put(out, key, 8);
  Put(out, data.size(), 4);
  Put(out, Checksum(data), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

NavMeshPtr DecodeNavigationMesh(std::span<const uint8_t> bytes, uint64_t key, std::string& error) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a navigation mesh file";
    return nullptr;
  }
  if (Get(bytes, 8, 4) != kFormatVersion) {
    error = "made by another version of the game (format " + std::to_string(Get(bytes, 8, 4)) + ", this one reads " +
            std::to_string(kFormatVersion) + ")";
    return nullptr;
  }
  if (Get(bytes, 12, 8) != key) {
    error = "made from other geometry or settings: the level changed since its mesh was made";
    return nullptr;
  }
  const uint64_t size = Get(bytes, 20, 4);
  if (size == 0 || size > kMaxDataBytes || bytes.size() - kHeaderBytes != size) {
    error = "cut short or padded: " + std::to_string(bytes.size() - kHeaderBytes) + " bytes of mesh data, the header says " +
            std::to_string(size);
    return nullptr;
  }
  const std::span<const uint8_t> data = bytes.subspan(kHeaderBytes);
  if (Checksum(data) != Get(bytes, 24, 4)) {
    error = "damaged: the mesh data's checksum does not match";
    return nullptr;
  }
  if (std::string problem = TileDataProblem(data); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  // Detour keeps the buffer it is given and frees it with the mesh.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!copy) {
    error = "out of memory for the mesh";
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    error = "Detour refuses the mesh data (another Detour version, or damaged)";
    return nullptr;
  }
  return mesh;
}

bool ReadNavigationMeshFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, bool& missing,
                            std::string& error) {
  missing = false;
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  if (!ec && !exists) {
    missing = true;
    error = "no such file";
    return false;
  }
  if (ec || !std::filesystem::is_regular_file(file, ec) || ec) {
    error = ec ? "cannot read: " + ec.message() : "not a file";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxDataBytes + kHeaderBytes) {
    error = ec ? "cannot read: " + ec.message() : "too big to be a navigation mesh file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    bytes.clear();
    error = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace engine
