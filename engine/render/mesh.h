#pragma once
// Triangle meshes on the CPU side: the built-in shapes and meshes assembled from boxes in data.
// The renderer uploads a mesh once, on first draw, and keys it by its serial number.
//
// Conventions: the world is left-handed like the transforms (x right, y up, z forward), and a
// front face runs counter-clockwise as seen from outside. Texture coordinates start at the
// image's top-left corner (v grows downward, as Image rows do). Built-in shapes fit the unit
// cube around the origin: box 1 x 1 x 1, cylinder and sphere of diameter 1 (cylinder height 1,
// axis y), plane 1 x 1 in the xz plane facing up, quad 1 x 1 in the xy plane facing -z (toward a
// camera that looks along +z).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte; multiplies the material
};

uint32_t PackColor(const Color& c);

// One box of a mesh made of boxes: the unit box placed (moved, turned, sized) in the mesh, and
// its colour, which multiplies the material's.
struct MeshBox {
  glm::mat4 placement{1.0f};
  glm::vec4 color{1.0f};
};

class Mesh {
 public:
  Mesh();
  uint64_t Serial() const { return serial_; }

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  // Set when the mesh is nothing but boxes (the built-in box, box-mesh files), the vertices
  // above being those boxes merged: such a mesh is drawn as instances of the unit box, one per
  // box, so every box-made mesh in view shares the unit box's draw.
  std::vector<MeshBox> boxes;

  // Sets the bounds from the vertices: call once the mesh is assembled (the Add functions leave
  // the bounds alone, so that assembling stays linear in the parts).
  void ComputeBounds();
  // Appends a quad from its corners as seen from its front: bottom-left, bottom-right,
  // top-right, top-left; normal and colour shared.
  void AddQuad(const glm::vec3 corners[4], const glm::vec3& normal, uint32_t color = 0xffffffffu);
  // Appends the unit box transformed by `placement` (normals follow), in one colour.
  void AddBox(const glm::mat4& placement, uint32_t color = 0xffffffffu);

 private:
  uint64_t serial_;
};

enum class BuiltinMesh { Box, Cylinder, Sphere, Plane, Quad };

// The shared built-in meshes, made once.
std::shared_ptr<const Mesh> GetBuiltinMesh(BuiltinMesh kind);
// "box", "cylinder", "sphere", "plane", "quad" (case-insensitive); nullptr for other names.
std::shared_ptr<const Mesh> FindBuiltinMesh(std::string_view name);

}  // namespace engine
