/*
 * Generates the built-in shapes and holds the functions that assemble meshes from quads and boxes.
 * Each shape appends vertices and indices first and computes its bounds last, since appending
 * leaves them alone. The first request for a built-in mesh makes all five, which are then shared;
 * lookup by name ends in that same table.
 */
#include "render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Atomic, so meshes constructed on different threads still get distinct serials.
std::atomic<uint64_t> nextMeshSerial{1};

// Six faces of the unit box: outward normal and the face's up direction.
struct Face {
  glm::vec3 normal;
  glm::vec3 up;
};
constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
};

// Face corners bottom-left, bottom-right, top-right, top-left around `center`. In these
// left-handed axes a viewer facing the face sees right = normal x up.
void FaceCorners(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up,
                 float half, glm::vec3 out[4]) {
  // For the quad facing -z with up +y this gives +x, so with half = 0.5 the first corner is (-0.5,
  // -0.5, 0).
  const glm::vec3 right = glm::cross(normal, up);
  out[0] = center + (-right - up) * half;
  out[1] = center + (right - up) * half;
  out[2] = center + (right + up) * half;
  out[3] = center + (-right + up) * half;
}

std::shared_ptr<Mesh> MakeBox() {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  m->AddBox(glm::mat4(1.0f));
  // The default entry, unmoved and white, describes the same box as the merged vertices; the two
  // must agree.
  m->boxes.push_back({});
  m->ComputeBounds();
  return m;
}

std::shared_ptr<Mesh> MakeFlat(const char* name, const glm::vec3& normal, const glm::vec3& up) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  glm::vec3 corners[4];
  FaceCorners(glm::vec3(0.0f), normal, up, 0.5f, corners);
  m->AddQuad(corners, normal);
  m->ComputeBounds();
  return m;
}

constexpr int kSegments = 24;

std::shared_ptr<Mesh> MakeCylinder() {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  const float step = glm::two_pi<float>() / kSegments;
  // Side: columns 0..N (the seam is doubled for texture coordinates). The angle grows toward
  // +x from +z, which is leftward for a viewer outside, hence u = 1 - i/N.
  for (int i = 0; i <= kSegments; ++i) {
    // Column i stores its bottom vertex at index 2i and its top one at 2i + 1; the triangles below
    // rely on that.
    const float a = i * step;
    const glm::vec3 n(std::sin(a), 0.0f, std::cos(a));
    const float u = 1.0f - float(i) / kSegments;
    m->vertices.push_back({glm::vec3(n.x * 0.5f, -0.5f, n.z * 0.5f), n, {u, 1.0f}});
    m->vertices.push_back({glm::vec3(n.x * 0.5f, 0.5f, n.z * 0.5f), n, {u, 0.0f}});
  }
  for (uint32_t i = 0; i < kSegments; ++i) {
    // Column i + 1 lies to the viewer's left. For i = 0 the corners are bl 2, br 0, tr 1, tl 3,
    // giving triangles 2-0-1 and 2-1-3.
    const uint32_t bl = (i + 1) * 2, br = i * 2, tr = i * 2 + 1, tl = (i + 1) * 2 + 1;
    m->indices.insert(m->indices.end(), {bl, br, tr, bl, tr, tl});
  }
  // Caps: a fan each; seen from above the angle runs clockwise, so the top cap goes a1 -> a0.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? 0.5f : -0.5f;
    const glm::vec3 n(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
    // Caps get vertices of their own because their normals differ from the side's. The side leaves
    // 50, so the top centre is 50 with its rim at 51 to 75, and the bottom centre is 76.
    const uint32_t center = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back({glm::vec3(0.0f, y, 0.0f), n, {0.5f, 0.5f}});
    for (int i = 0; i <= kSegments; ++i) {
      const float a = i * step;
      const glm::vec3 p(std::sin(a) * 0.5f, y, std::cos(a) * 0.5f);
      // The sign of z flips for the bottom cap so that its texture is not mirrored when seen from
      // below.
      m->vertices.push_back({p, n, {0.5f + p.x, 0.5f - p.z * (cap == 0 ? 1.0f : -1.0f)}});
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
      const uint32_t a0 = center + 1 + i, a1 = center + 2 + i;
      if (cap == 0) m->indices.insert(m->indices.end(), {center, a1, a0});
      else m->indices.insert(m->indices.end(), {center, a0, a1});
    }
  }
  m->ComputeBounds();
  return m;
}

std::shared_ptr<Mesh> MakeSphere() {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  constexpr int kRings = 16;
  const float step = glm::two_pi<float>() / kSegments;
  for (int j = 0; j <= kRings; ++j) {
    // Latitude climbs from -90 degrees at ring 0 to +90 at ring 16. Each pole is a full ring of
    // vertices at practically one point, so that every column keeps its own u there.
    const float lat = -glm::half_pi<float>() + glm::pi<float>() * j / kRings;
    for (int i = 0; i <= kSegments; ++i) {
      const float a = i * step;
      const glm::vec3 n(std::cos(lat) * std::sin(a), std::sin(lat), std::cos(lat) * std::cos(a));
      m->vertices.push_back({n * 0.5f, n, {1.0f - float(i) / kSegments, 1.0f - float(j) / kRings}});
    }
  }
  const uint32_t row = kSegments + 1;
  for (uint32_t j = 0; j < kRings; ++j) {
    for (uint32_t i = 0; i < kSegments; ++i) {
      // A ring holds 25 vertices, the seam being doubled: for j = 0, i = 0 the corners are bl 1,
      // br 0, tr 25, tl 26. At the poles one triangle of each pair has practically no area.
      const uint32_t bl = j * row + i + 1, br = j * row + i, tr = (j + 1) * row + i,
                     tl = (j + 1) * row + i + 1;
      m->indices.insert(m->indices.end(), {bl, br, tr, bl, tr, tl});
    }
  }
  m->ComputeBounds();
  return m;
}

}  // namespace

// Clamping first keeps an out-of-range component from spilling into its neighbour's byte. Color{1,
// 0.5, 0, 1} packs to 0xff0080ff, as 127.5 rounds to 128.
uint32_t PackColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

Mesh::Mesh() : serial_(nextMeshSerial++) {}

void Mesh::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  // Starts from a real vertex rather than zero, so a mesh away from the origin does not get bounds
  // stretched to it.
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void Mesh::AddQuad(const glm::vec3 corners[4], const glm::vec3& normal, uint32_t color) {
  static constexpr glm::vec2 kUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Taken before the vertices are pushed, so the indices point at this quad: with 4 vertices
  // already present they are 4-5-6 and 4-6-7.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], normal, kUvs[i], color});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddBox(const glm::mat4& placement, uint32_t color) {
  // The inverse transpose keeps normals perpendicular to faces under uneven scaling. It needs an
  // invertible placement, so no axis may be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  // A negative determinant, such as a scale of -1 on x, turns the winding around. Swapping left
  // and right corners restores the counter-clockwise front that AddQuad expects.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  for (const Face& face : kBoxFaces) {
    glm::vec3 corners[4];
    FaceCorners(face.normal * 0.5f, face.normal, face.up, 0.5f, corners);
    for (glm::vec3& c : corners) c = glm::vec3(placement * glm::vec4(c, 1.0f));
    if (mirrored) {
      std::swap(corners[0], corners[1]);
      std::swap(corners[2], corners[3]);
    }
    AddQuad(corners, glm::normalize(normalMatrix * face.normal), color);
  }
}

std::shared_ptr<const Mesh> GetBuiltinMesh(BuiltinMesh kind) {
  // Indexed by the enum's value, so the entries must stay in the order of BuiltinMesh.
  static const std::shared_ptr<const Mesh> meshes[] = {
      MakeBox(),
      MakeCylinder(),
      MakeSphere(),
      MakeFlat("plane", {0, 1, 0}, {0, 0, 1}),
      MakeFlat("quad", {0, 0, -1}, {0, 1, 0}),
  };
  return meshes[static_cast<int>(kind)];
}

std::shared_ptr<const Mesh> FindBuiltinMesh(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::pair<const char*, BuiltinMesh> kNames[] = {
      {"box", BuiltinMesh::Box},     {"cylinder", BuiltinMesh::Cylinder}, {"sphere", BuiltinMesh::Sphere},
      {"plane", BuiltinMesh::Plane}, {"quad", BuiltinMesh::Quad},
  };
  for (const auto& [n, kind] : kNames) {
    if (lower == n) return GetBuiltinMesh(kind);
  }
  return nullptr;
}

}  // namespace engine
