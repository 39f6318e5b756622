#pragma once
// Static triangle geometry for the track: ground, ramps, walls. It is always static (a rigid
// body above it does not carry it) and never meets another triangle mesh. The triangles come
// from designer data (vertices in the entity's space, three indices per triangle) or from code
// through SetTriangles.
#include "physics/collider.h"

namespace engine {

class TriangleMeshCollider final : public Collider {
 public:
  static constexpr size_t kMaxVertices = 1'000'000;
  static constexpr size_t kMaxIndices = 3'000'000;

  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle

  static void DeclareFields(FieldList<TriangleMeshCollider>& f) {
    Collider::DeclareFields(f);
    f.Add("vertices", &TriangleMeshCollider::vertices).MaxCount(kMaxVertices);
    f.Add("triangles", &TriangleMeshCollider::triangles).MaxCount(kMaxIndices);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  // Replaces the geometry; the physics shape is rebuilt at the next step.
  void SetTriangles(std::vector<glm::vec3> newVertices, std::vector<int> newTriangles);
  uint32_t GeometryVersion() const { return geometryVersion_; }
  // An error message when the geometry is unusable, else empty.
  std::string GeometryProblem() const;

  ColliderShape Shape() const override { return ColliderShape::TriangleMesh; }
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

 private:
  uint32_t geometryVersion_ = 0;
};

}  // namespace engine
