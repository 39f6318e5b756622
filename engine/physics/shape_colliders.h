#pragma once
// The convex collider shapes. Sizes are in the entity's space: the entity's scale stretches
// them (a sphere takes the largest scale axis, a capsule the largest of the two axes across it).
#include "physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};  // full extents along x, y, z

  static void DeclareFields(FieldList<BoxCollider>& f) {
    Collider::DeclareFields(f);
    f.Add("size", &BoxCollider::size, glm::vec3(1.0f)).Within(0, kMaxExtent);
  }

  ColliderShape Shape() const override { return ColliderShape::Box; }
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  static void DeclareFields(FieldList<SphereCollider>& f) {
    Collider::DeclareFields(f);
    f.Add("radius", &SphereCollider::radius, 0.5f).Within(0, kMaxExtent);
  }

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

// A cylinder with hemispherical ends; `height` is the full length, ends included.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z

  static void DeclareFields(FieldList<CapsuleCollider>& f) {
    Collider::DeclareFields(f);
    f.Add("radius", &CapsuleCollider::radius, 0.5f).Within(0, kMaxExtent);
    f.Add("height", &CapsuleCollider::height, 2.0f).Within(0, kMaxExtent);
    f.Add("direction", &CapsuleCollider::direction, 1);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace engine
