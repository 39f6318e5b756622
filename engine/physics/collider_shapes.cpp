// Shape colliders: designer-data rules, world-space triangles for navigation, and the Bullet
// shapes built from them (physics_internal.h).
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/entity.h"
#include "physics/physics_internal.h"
#include "physics/shape_colliders.h"
#include "physics/triangle_mesh_collider.h"

namespace engine {
namespace {

void Issue(std::vector<FieldIssue>& issues, const char* field, const char* message) {
  issues.push_back({field, message});
}

glm::vec3 ToWorld(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// Adds triangles whose winding makes their normal point away from `inside` (Recast takes the
// normal from the winding).
void AddOutward(std::vector<glm::vec3>& vertices, std::vector<int>& indices, const glm::vec3& a,
                const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside) {
  // Read before the pushes. Each triangle brings its own three vertices, so turning one over
  // cannot disturb a neighbour.
  const int base = static_cast<int>(vertices.size());
  const glm::vec3 n = glm::cross(b - a, c - a);
  // Compares the normal with the direction from `inside` to the triangle's centroid; a normal
  // facing inwards gets b and c swapped. The points are already in world space, so a mirroring
  // scale needs no case of its own. A degenerate triangle has a zero normal and keeps its order.
  const bool outward = glm::dot(n, (a + b + c) / 3.0f - inside) >= 0;
  vertices.push_back(a);
  vertices.push_back(outward ? b : c);
  vertices.push_back(outward ? c : b);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void AppendBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& half,
               std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
    // kFaces relies on this numbering.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corner[i] = ToWorld(toWorld, center + sign * half);
  }
  const glm::vec3 inside = ToWorld(toWorld, center);
  // Each row walks round the edge of one face, so its first, second and third corners and its
  // first, third and fourth are the two halves of the quad. The walks need not agree in direction,
  // since AddOutward settles the winding.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    AddOutward(vertices, indices, corner[f[0]], corner[f[1]], corner[f[2]], inside);
    AddOutward(vertices, indices, corner[f[0]], corner[f[2]], corner[f[3]], inside);
  }
}

float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

// ---- designer-data rules ------------------------------------------------------------------------

// Sizes and radii are limited where they are declared.

void CapsuleCollider::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (direction < 0 || direction > 2) Issue(issues, "direction", "must be 0 (x), 1 (y) or 2 (z)");
}

void TriangleMeshCollider::ValidateFields(std::vector<FieldIssue>& issues) const {
  const std::string problem = GeometryProblem();
  if (!problem.empty()) issues.push_back({"triangles", problem});
}

// Returns the first problem found, or an empty string for usable geometry. AppendWorldTriangles
// and BuildShape both index by these values, so they ask here first. With 4 vertices, an index
// must lie in 0..3.
std::string TriangleMeshCollider::GeometryProblem() const {
  if (triangles.empty()) return "needs at least one triangle";
  if (triangles.size() % 3 != 0) return "needs three vertex indices per triangle";
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
      return "index " + std::to_string(triangles[i]) + " at position " + std::to_string(i) +
             " is not a vertex (there are " + std::to_string(vertices.size()) + ")";
    }
  }
  return {};
}

void TriangleMeshCollider::SetTriangles(std::vector<glm::vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  // The version is part of the ShapeKey, so new geometry with the same counts still counts as a
  // difference.
  ++geometryVersion_;
}

// ---- world triangles --------------------------------------------------------------------------------

void BoxCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  AppendBox(transform().LocalToWorld(), center, glm::abs(size) * 0.5f, vertices, indices);
}

void SphereCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  // A coarse polyhedron: 8 around, 4 bands.
  const glm::vec3 c = ToWorld(transform().LocalToWorld(), center);
  // The sphere stays round under uneven scale by taking the largest axis, as BuildShape does:
  // radius 0.5 at scale (1, 2, -3) gives 1.5.
  const float r = radius * MaxAbs(transform().LossyScale());
  constexpr int kAround = 8, kBands = 4;
  auto at = [&](int band, int step) {
    // Band 0 is the pole at -90 degrees and band 4 the one at +90, in steps of 45.
    const float lat = glm::pi<float>() * (static_cast<float>(band) / kBands - 0.5f);
    const float lon = glm::two_pi<float>() * static_cast<float>(step) / kAround;
    return c + r * glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
  };
  for (int band = 0; band < kBands; ++band) {
    for (int step = 0; step < kAround; ++step) {
      const glm::vec3 p00 = at(band, step), p01 = at(band, step + 1);
      const glm::vec3 p10 = at(band + 1, step), p11 = at(band + 1, step + 1);
      // At either pole two corners of the quad coincide, so the half that would have no area is
      // left out. That leaves 8 + 16 + 16 + 8 = 48 triangles.
      if (band > 0) AddOutward(vertices, indices, p00, p01, p11, c);
      if (band < kBands - 1) AddOutward(vertices, indices, p00, p11, p10, c);
    }
  }
}

void CapsuleCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  // Its bounding box: navigation only needs capsules as obstacles.
  glm::vec3 half(radius);
  // ValidateFields only reports a bad direction; the clamp keeps the subscript below within the
  // vector.
  const int axis = std::clamp(direction, 0, 2);
  // The height includes the round ends: height 2 with radius 0.5 gives 1, while height 0.5 is
  // raised to the radius.
  half[axis] = std::max(radius, height * 0.5f);
  AppendBox(transform().LocalToWorld(), center, half, vertices, indices);
}

void TriangleMeshCollider::AppendWorldTriangles(std::vector<glm::vec3>& out, std::vector<int>& indices) const {
  if (!GeometryProblem().empty()) return;
  const glm::mat4 m = transform().LocalToWorld();
  // `out` may already hold other colliders' vertices, so the mesh's own indices are shifted by the
  // count before the first push.
  const int base = static_cast<int>(out.size());
  for (const glm::vec3& v : vertices) out.push_back(ToWorld(m, v + center));
  for (int i : triangles) indices.push_back(base + i);
}

// ---- Bullet shapes ---------------------------------------------------------------------------------

ShapeKey ShapeKeyOf(const Collider& c, const glm::vec3& scale) { return ShapeKeyOf(c, c.Shape(), scale); }

// `shape` must be the collider's real kind, since the casts are unchecked. The centre is not in
// the key, so moving it alone makes no difference here.
ShapeKey ShapeKeyOf(const Collider& c, ColliderShape shape, const glm::vec3& scale) {
  ShapeKey k;
  k.shape = shape;
  k.scale = scale;
  switch (shape) {
    case ColliderShape::Box:
      k.a = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      k.a.x = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      k.a = glm::vec3(cap.radius, cap.height, static_cast<float>(cap.direction));
      break;
    }
    case ColliderShape::TriangleMesh: {
      const auto& mesh = static_cast<const TriangleMeshCollider&>(c);
      k.meshVersion = mesh.GeometryVersion();
      // The counts also react to vectors resized directly rather than through SetTriangles. 4
      // vertices and 6 indices give 4 * 131071 + 6 = 524290.
      k.meshSize = mesh.vertices.size() * 131071u + mesh.triangles.size();
      break;
    }
  }
  return k;
}

namespace {
// A fifth of the smallest half extent, within limits: 0.1 gives 0.02, and 0.5 would give 0.1 but
// stops at 0.04. Building and resizing must share this, or a resized box would differ from a new
// one.
float BoxMargin(float smallestHalf) { return std::clamp(smallestHalf * 0.2f, 0.0005f, 0.04f); }
}  // namespace

// Racers grow a little every frame while they collect: their boxes and spheres are resized
// where they are, so the racer stays in the world and keeps its pairs.
bool ResizeShape(ColliderState& s, const ShapeKey& key) {
  // Only a change of scale passes; changed size or radius fields mean a new shape.
  if (!s.shape || key.shape != s.key.shape || key.a != s.key.a || key.b != s.key.b) return false;
  const glm::vec3 absScale = glm::abs(key.scale);
  switch (key.shape) {
    case ColliderShape::Box: {
      const glm::vec3 half = glm::abs(static_cast<const BoxCollider&>(*s.collider).size) * absScale * 0.5f;
      const float smallest = std::min({half.x, half.y, half.z});
      if (!(smallest > 0)) return false;
      auto& box = static_cast<btBoxShape&>(*s.shape);
      const float margin = BoxMargin(smallest);
      // As the constructor and setMargin leave a new box: the margin inside the half extents.
      box.setMargin(margin);
      // Must follow setMargin, which itself adjusts the stored dimensions by the change of margin
      // and would shift these. Half 0.5 with margin 0.04 stores 0.46.
      box.setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
      s.thickness = 2 * smallest;
      break;
    }
    case ColliderShape::Sphere: {
      const float r = std::abs(static_cast<const SphereCollider&>(*s.collider).radius) * MaxAbs(absScale);
      if (!(r > 0)) return false;
      static_cast<btSphereShape&>(*s.shape).setUnscaledRadius(r);
      s.thickness = 2 * r;
      break;
    }
    default: return false;
  }
  // Reached only after a resize. Each refusal above returns before anything is written, so the old
  // shape and key still match and the caller can build anew.
  s.key = key;
  return true;
}

// Builds the shape of `s` from its collider at `scale`; false (and no shape) when unusable.
bool BuildShape(ColliderState& s, const glm::vec3& scale) {
  // The shape goes first because a mesh shape points into meshArrays. The key is not written here,
  // unlike in ResizeShape, and whoever holds the old shape pointer needs the new one.
  s.shape.reset();
  s.meshArrays.reset();
  const Collider& c = *s.collider;
  const glm::vec3 absScale = glm::abs(scale);
  switch (c.Shape()) {
    case ColliderShape::Box: {
      const glm::vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * absScale * 0.5f;
      const float smallest = std::min({half.x, half.y, half.z});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // setMargin keeps the outer size and moves the inner core: a half extent of 0.01 gets margin
      // 0.002 and core 0.008.
      box->setMargin(BoxMargin(smallest));
      s.thickness = 2 * smallest;
      s.shape = std::move(box);
      return true;
    }
    case ColliderShape::Sphere: {
      const float r = std::abs(static_cast<const SphereCollider&>(c).radius) * MaxAbs(absScale);
      s.thickness = 2 * r;
      s.shape = std::make_unique<btSphereShape>(r);
      return true;
    }
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cap.direction, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule, the length only
      // the scale along it.
      float across = 0;
      for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, absScale[i]);
      }
      const float r = std::abs(cap.radius) * across;
      // Bullet's length runs between the centres of the two caps, so both radii come off. Radius
      // 0.5, height 2, direction 1 at scale (1, 3, 2): r is 1 and length 6 - 2 = 4. A capsule
      // shorter than its caps becomes a sphere.
      const float length = std::max(0.0f, std::abs(cap.height) * absScale[axis] - 2 * r);
      s.thickness = 2 * r;
      if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, length);
      else if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, length);
      else s.shape = std::make_unique<btCapsuleShapeZ>(r, length);
      return true;
    }
    case ColliderShape::TriangleMesh: {
      const auto& mesh = static_cast<const TriangleMeshCollider&>(c);
      // Passing this also means there is at least one vertex, which taking the address of
      // meshVertices[0] below depends on.
      if (!mesh.GeometryProblem().empty()) return false;
      s.meshVertices.clear();
      // The signed scale, not absScale: a mirrored mesh is a different shape, whereas a box or
      // sphere is not.
      for (const glm::vec3& v : mesh.vertices) s.meshVertices.push_back(ToBt(v * scale));
      s.meshIndices = mesh.triangles;
      // Bullet keeps these pointers and copies nothing, so meshVertices and meshIndices must stay
      // unchanged for as long as the shape lives. The strides are in bytes; the vertex one spans a
      // whole btVector3, including its unused fourth number.
      s.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(s.meshVertices.size()), const_cast<btScalar*>(&s.meshVertices[0].x()),
          static_cast<int>(sizeof(btVector3)));
      s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
      s.thickness = 0;  // never swept
      return true;
    }
  }
  return false;
}

}  // namespace engine
