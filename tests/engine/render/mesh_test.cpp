/*
 * Checks the winding, normals and bounds of the built-in meshes and of boxes added under a matrix,
 * and the lookup of a built-in mesh by name. The shape tests hand their meshes to one helper,
 * which takes the index list three at a time and compares the cross product of a triangle's edges
 * with its vertex normals.
 */
#include "render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// In these left-handed axes a face is front-facing when it runs counter-clockwise on screen,
// which makes the right-handed cross product of its edges point inward.
void ExpectOutwardFacing(const Mesh& mesh, const char* name, bool closedAroundOrigin) {
  int checked = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product's length is twice the triangle's area. Where two corners coincide it is
    // zero, and the strict comparison below would fail on a triangle that covers nothing.
    if (glm::length(cross) < 1e-6f) continue;  // the sphere's poles
    const glm::vec3 normal = a.normal + b.normal + c.normal;
    ASSERT_LT(glm::dot(cross, normal), 0.0f) << name << " triangle " << i / 3;
    // Winding and normals could agree and still both be inside out, so a solid around the origin
    // is also checked against the direction to the triangle's centre. For a flat shape through the
    // origin that dot product is 0, hence the flag.
    if (closedAroundOrigin) {
      const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
      ASSERT_GT(glm::dot(normal, centroid), 0.0f) << name << " normal of triangle " << i / 3 << " points inward";
    }
    ++checked;
  }
  // Without this, a mesh with no indices or with nothing but degenerate triangles would pass.
  EXPECT_GT(checked, 0) << name;
}

TEST(Mesh, BuiltInShapesFaceOutwardAndFitTheUnitCube) {
  struct Case {
    BuiltinMesh kind;
    const char* name;
    bool closed;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {BuiltinMesh::Box, "box", true, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {BuiltinMesh::Cylinder, "cylinder", true, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {BuiltinMesh::Sphere, "sphere", true, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {BuiltinMesh::Plane, "plane", false, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {BuiltinMesh::Quad, "quad", false, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    auto mesh = GetBuiltinMesh(c.kind);
    ExpectOutwardFacing(*mesh, c.name, c.closed);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mesh->boundsMin[k], c.min[k], 1e-5f) << c.name;
      EXPECT_NEAR(mesh->boundsMax[k], c.max[k], 1e-5f) << c.name;
    }
  }
  // The plane faces up and the quad faces a camera looking along +z.
  EXPECT_EQ(GetBuiltinMesh(BuiltinMesh::Plane)->vertices[0].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(GetBuiltinMesh(BuiltinMesh::Quad)->vertices[0].normal, glm::vec3(0, 0, -1));
}

TEST(Mesh, PlacedBoxesKeepFacingOutwardEvenWhenMirrored) {
  Mesh mesh;
  mesh.AddBox(glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)), glm::vec3(2, 0.5f, 1)));
  ExpectOutwardFacing(mesh, "rotated box", true);
  Mesh mirrored;
  // A scale of -1 on x has a negative determinant and reverses the winding, so this passes only if
  // AddBox makes up for it.
  mirrored.AddBox(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
  ExpectOutwardFacing(mirrored, "mirrored box", true);
}

TEST(Mesh, BuiltInNamesIgnoreCase) {
  EXPECT_EQ(FindBuiltinMesh("Box"), GetBuiltinMesh(BuiltinMesh::Box));
  EXPECT_EQ(FindBuiltinMesh("SPHERE"), GetBuiltinMesh(BuiltinMesh::Sphere));
  EXPECT_EQ(FindBuiltinMesh("cube"), nullptr);
  EXPECT_EQ(FindBuiltinMesh(""), nullptr);
}

}  // namespace
}  // namespace engine
