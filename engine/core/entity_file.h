#pragma once
// Builds entities from designer data (the JSON of scenes and templates):
//
//   {"name": "Racer", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "enabled": true, "speed": 90}],
//    "children": [ ...entities... ]}
//
// An entity may instead place a template: {"template": "templates/racer.json", "name": ...,
// "position": ...} clones it, then applies the given name, tag, layer, activity and placement.
// Entities are built dormant (under an inactive parent or in a scene not yet loaded); references
// between them are collected while reading and resolved by ResolveReferences once every entity
// of the file exists. Errors never stop the build: every problem is reported, and what is wrong
// is left at its default.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entity.h"
#include "core/fields.h"
#include "core/load_errors.h"

namespace engine {

class AssetDatabase;
class World;

// Looks at the entities of a scene or template once built (dormant, references resolved), for
// rules that span files; reports into `errors`.
using BuiltFileRules =
    std::function<void(const std::string& path, const std::vector<Entity*>& roots, LoadErrors& errors)>;

class EntityFileBuilder {
 public:
  // Entities nest at most this deep in a file (its roots at level 1), placed templates included.
  static constexpr int kMaxDepth = 64;

  EntityFileBuilder(World& world, AssetDatabase& assets, std::string file, LoadErrors& errors);

  // Builds one entity and its subtree, under `parent` or as a root of `scene`.
  Entity* Build(const Json& j, Entity* parent, SceneId scene);
  // The same in pieces: Begin, then Continue until Building() is false. Each Continue makes
  // entities (a placed template's clone whole) until `budget` is reached or the subtree is
  // done, and returns how many it made. `j` must outlive the build.
  void Begin(const Json& j, Entity* parent, SceneId scene);
  size_t Continue(size_t budget);
  bool Building() const { return !pendingNodes_.empty(); }
  // Resolves the references read so far against the roots built by this builder, then checks
  // the rules of the components' data (which may involve those references).
  void ResolveReferences();
  const std::vector<Entity*>& Roots() const { return roots_; }
  // Entity objects of the file read so far; entities made so far, placed templates' whole.
  size_t BuiltCount() const { return built_; }
  size_t MadeCount() const { return made_; }
  // Entities in a JSON entity and its children, down to the depth limit.
  static size_t CountEntities(const Json& j, int depth = 1);

 private:
  // An entity object waiting to be built: its parent (none for a root of the scene) and its
  // level in the file (the file's roots are at 1).
  struct PendingNode {
    const Json* json;
    Ref<Entity> parent;
    bool underParent;
    SceneId scene;
    int depth;
  };
  // The members of an entity object, found in one pass over it (a level reads thousands).
  struct Members {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* placed = nullptr;  // "template"
    std::vector<const std::string*> unknown;  // keys that are none of these, in the object's order
  };
  static Members ReadMembers(const Json& j);
  // Builds the entity itself, and queues its children; null when there is none to build.
  Entity* BuildNode(const PendingNode& node);
  // `path` names the entity for an error.
  void ReadHeader(const Members& m, Entity& e, const std::function<std::string()>& path);
  void ReadComponents(const Json& list, Entity& e);
  // "Root/Child": the entity's path from the file's roots.
  std::string PathOf(const Entity* e) const;
  static int HeightOf(const Entity& e);
  static size_t SubtreeSize(const Entity& e);
  // Every entity of this file's roots at `path`; a reference binds only when there is one.
  std::vector<Entity*> Matches(std::string_view path) const;
  // "Racer[0]/Wheel[2]": names with places among siblings, to tell namesakes apart.
  std::string PlacePath(const Entity* e) const;
  // "A[0]/B[1], A[0]/B[2] and A[0]/B[4]", the first few of them.
  std::string ListPlaces(const std::vector<Entity*>& entities) const;
  LoadError At(const std::string& entityPath) const;

  World& world_;
  AssetDatabase& assets_;
  std::string file_;
  LoadErrors& errors_;
  Entity* base_ = nullptr;  // what the file's roots are built under
  std::vector<Entity*> roots_;
  std::vector<PendingReference> pending_;
  std::vector<Ref<Entity>> pendingFrom_;  // the entity holding each pending reference
  std::vector<Ref<Component>> toValidate_;
  std::vector<PendingNode> pendingNodes_;  // last out first: the children in file order
  Entity* lastRoot_ = nullptr;
  size_t built_ = 0;
  size_t made_ = 0;
};

}  // namespace engine
