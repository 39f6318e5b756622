#pragma once
// Meshes assembled from boxes in designer data (vehicle bodies, props), one file each:
//   {"type": "BoxMesh", "boxes": [
//     {"position": [0, 0.2, 0], "size": [0.6, 0.1, 1.4]},
//     {"position": [0, 0.45, -0.3], "size": [0.5, 0.4, 0.5], "rotation": [10, 0, 0], "color": "#333333"}]}
// position is the box centre, size its full extents (every side > 0, at most kMaxBoxSize),
// rotation Euler degrees, color a vertex colour that multiplies the material's. The boxes merge
// into one mesh (at most kMaxBoxes) for whoever reads its triangles; the renderer draws them as
// instances of the unit box, together with every other box-made mesh.
//
// MeshRef is what a renderer's "mesh" field holds: a built-in name ("box", "cylinder",
// "sphere", "plane", "quad") or the path of a box-mesh file ("meshes/skateboard.json").
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/assets.h"
#include "core/color.h"
#include "core/fields.h"
#include "render/mesh.h"

namespace engine {

struct BoxMeshPart {
  static constexpr float kMaxBoxSize = 100000.0f;

  glm::vec3 position{0.0f};
  glm::vec3 size{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Color color = Color::White();

  static void DeclareFields(FieldList<BoxMeshPart>& f) {
    f.Add("position", &BoxMeshPart::position, glm::vec3(0.0f));
    f.Add("size", &BoxMeshPart::size, glm::vec3(1.0f)).MoreThan(0).AtMost(kMaxBoxSize);
    f.Add("rotation", &BoxMeshPart::rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    f.Add("color", &BoxMeshPart::color, Color::White());
  }
};

struct BoxMesh {
  static constexpr const char* kTypeName = "BoxMesh";
  static constexpr size_t kMaxBoxes = 10000;

  std::vector<BoxMeshPart> boxes;
  std::shared_ptr<const Mesh> mesh;  // built from the boxes at load

  static void DeclareFields(FieldList<BoxMesh>& f) { f.Add("boxes", &BoxMesh::boxes).MaxCount(kMaxBoxes); }
  // The rules of the data, as messages for LoadError (field, message).
  void Validate(std::vector<std::pair<std::string, std::string>>& issues) const;
  std::shared_ptr<const Mesh> Build(const std::string& name) const;
};

template <>
struct AssetTraits<BoxMesh> {
  static std::shared_ptr<BoxMesh> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

class MeshRef {
 public:
  MeshRef() = default;
  MeshRef(std::string name, std::shared_ptr<const Mesh> mesh) : name_(std::move(name)), mesh_(std::move(mesh)) {}
  static MeshRef Builtin(BuiltinMesh kind);

  const Mesh* Get() const { return mesh_.get(); }
  const Mesh* operator->() const { return mesh_.get(); }
  explicit operator bool() const { return mesh_ != nullptr; }
  const std::string& Name() const { return name_; }
  bool operator==(const MeshRef& o) const { return mesh_ == o.mesh_; }

 private:
  friend struct FieldCodec<MeshRef>;
  std::string name_;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const BoxMesh> asset_;  // keeps a box-mesh asset referenced while in use
};

template <>
struct FieldCodec<MeshRef> : PlainCopy<MeshRef> {
  static std::string Label() {
    return "a built-in mesh (box, cylinder, sphere, plane, quad) or the path of a box-mesh file";
  }
  static bool Read(const Json& j, MeshRef& out, FieldReadContext& ctx);
  static Json Write(const MeshRef& v) { return v ? Json(v.Name()) : Json(nullptr); }
};

}  // namespace engine
