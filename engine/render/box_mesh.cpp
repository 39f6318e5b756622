/*
 * Turns lists of boxes from data files into shared meshes, and resolves the mesh names held in
 * fields. Load reads the JSON into a BoxMesh, validates it and only then builds the mesh, so bad
 * data yields null and not a partial asset. FieldCodec's Read tries the built-in names first and
 * asks the asset database for a BoxMesh otherwise.
 */
#include "render/box_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void BoxMesh::Validate(std::vector<std::pair<std::string, std::string>>& issues) const {
  // Box sizes and count are limited where they are declared.
  if (boxes.empty()) issues.push_back({"boxes", "a box mesh needs at least one box"});
}

std::shared_ptr<const Mesh> BoxMesh::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  // Six faces of 4 vertices and 6 indices each: two boxes reserve 48 and 72.
  mesh->vertices.reserve(boxes.size() * 24);
  mesh->indices.reserve(boxes.size() * 36);
  mesh->boxes.reserve(boxes.size());
  for (const BoxMeshPart& b : boxes) {
    // Applied right to left: scale, rotate, then move. Unrotated, with size x 2 and position x 5,
    // a corner at x 0.5 goes to 1, then 6.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), b.position) * glm::mat4_cast(b.rotation) *
                                glm::scale(glm::mat4(1.0f), b.size);
    mesh->AddBox(placement, PackColor(b.color));
    mesh->boxes.push_back({placement, glm::vec4(b.color.r, b.color.g, b.color.b, b.color.a)});
  }
  mesh->ComputeBounds();
  return mesh;
}

std::shared_ptr<BoxMesh> AssetTraits<BoxMesh>::Load(AssetDatabase& db, const std::string& path,
                                                    LoadErrors& errors) {
  Json j;
  if (!ReadDataAssetJson(db, path, BoxMesh::kTypeName, j, errors)) return nullptr;
  FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.where.file = path;
  ctx.assets = &db;
  auto asset = std::make_shared<BoxMesh>();
  if (!FieldsOf<BoxMesh>().ReadObject(j, asset.get(), ctx, {"type"})) return nullptr;
  std::vector<std::pair<std::string, std::string>> issues;
  asset->Validate(issues);
  // Reports every issue before giving up, each under its own field path.
  for (const auto& [field, message] : issues) {
    ctx.fieldPath = field;
    ctx.Fail(message);
  }
  if (!issues.empty()) return nullptr;
  asset->mesh = asset->Build(path);
  return asset;
}

MeshRef MeshRef::Builtin(BuiltinMesh kind) {
  auto mesh = GetBuiltinMesh(kind);
  return MeshRef(mesh->name, mesh);
}

bool FieldCodec<MeshRef>::Read(const Json& j, MeshRef& out, FieldReadContext& ctx) {
  out = {};
  // Null and "" are valid and leave the reference empty.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return true;
  if (!j.is_string()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
  const std::string name = j.get<std::string>();
  if (auto builtin = FindBuiltinMesh(name)) {
    out = MeshRef(name, std::move(builtin));
    return true;
  }
  if (!ctx.assets) return ctx.Fail("\"" + name + "\" is not a built-in mesh, and asset paths are not allowed here"), false;
  if (const std::string problem = ctx.assets->KindProblem<BoxMesh>(name); !problem.empty()) {
    return ctx.Fail(problem), false;
  }
  // Collected apart from ctx.errors, so the message below can tell whether the load reported
  // anything itself.
  LoadErrors inner;
  auto asset = ctx.assets->Load<BoxMesh>(name, inner);
  if (ctx.errors) ctx.errors->Append(inner);
  if (!asset) {
    ctx.Fail(inner.Empty() ? "cannot load mesh \"" + name + "\"" : "mesh \"" + name + "\" has errors (listed above)");
    return false;
  }
  out = MeshRef(name, asset->mesh);
  // Must follow the assignment above, which replaces the whole of out, and the read of
  // asset->mesh, since the move empties asset.
  out.asset_ = std::move(asset);
  return true;
}

}  // namespace engine
