/*
 * Builds entities from JSON and collects every problem it finds as a load error, going on with the
 * rest of the file. Begin queues a root node; Continue takes nodes from that stack, and BuildNode
 * makes the entity, reads its header and components and queues its children, so a large file can
 * be built in slices. References between entities are paths that may point to something not built
 * yet, so they wait in pending_. ResolveReferences must therefore come after the last node is
 * built; it assigns them and then checks the components' data rules.
 */
#include "core/entity_file.h"

#include <algorithm>

#include "core/assets.h"
#include "core/layers.h"
#include "core/name_hint.h"
#include "core/world.h"

namespace engine {
namespace {
// Used only to suggest a spelling for an unknown key. ReadMembers does the recognising with its
// own comparisons, so a new key has to be added in both places.
constexpr std::string_view kEntityKeys[] = {"name", "tag", "layer", "active", "position",
                                            "rotation", "scale", "components", "children",
                                            "template"};
// The member `key` of an object, or null: one look-up where contains() and [] take two.
const Json* Member(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

EntityFileBuilder::EntityFileBuilder(World& world, AssetDatabase& assets, std::string file,
                                     LoadErrors& errors)
    : world_(world), assets_(assets), file_(std::move(file)), errors_(errors) {}

LoadError EntityFileBuilder::At(const std::string& entityPath) const {
  LoadError e;
  e.file = file_;
  e.entity = entityPath;
  return e;
}

// Sorts all keys in one pass. The result points into `j`, both for values and for unknown keys, so
// it must not outlive the JSON.
EntityFileBuilder::Members EntityFileBuilder::ReadMembers(const Json& j) {
  Members out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const std::string_view k = key;
    const Json* v = &it.value();
    if (k == "name") out.name = v;
    else if (k == "tag") out.tag = v;
    else if (k == "layer") out.layer = v;
    else if (k == "active") out.active = v;
    else if (k == "position") out.position = v;
    else if (k == "rotation") out.rotation = v;
    else if (k == "scale") out.scale = v;
    else if (k == "components") out.components = v;
    else if (k == "children") out.children = v;
    else if (k == "template") out.placed = v;
    else out.unknown.push_back(&key);
  }
  return out;
}

// Counts nodes as written in the file: a template placement is 1 here however many entities it
// brings, while Continue counts all of them. A child that is not an object also counts as 1.
size_t EntityFileBuilder::CountEntities(const Json& j, int depth) {
  if (depth > kMaxDepth) return 0;  // never built
  size_t n = 1;
  if (!j.is_object()) return n;
  if (const Json* children = Member(j, "children"); children && children->is_array()) {
    for (const Json& c : *children) n += CountEntities(c, depth + 1);
  }
  return n;
}

Entity* EntityFileBuilder::Build(const Json& j, Entity* parent, SceneId scene) {
  Begin(j, parent, scene);
  // Cleared so that a root that cannot be made gives null and not the root of an earlier call.
  lastRoot_ = nullptr;
  while (Building()) Continue(SIZE_MAX);
  return lastRoot_;
}

void EntityFileBuilder::Begin(const Json& j, Entity* parent, SceneId scene) {
  // Paths in designer data start at the file's own roots, whatever they are placed under.
  base_ = parent;
  // The node keeps a pointer to `j`, so the JSON must stay alive and unchanged until the building
  // is finished. The flag beside the Ref remembers that a parent was wanted, even if the Ref has
  // become null by the time the node is built.
  pendingNodes_.push_back({&j, Ref<Entity>(parent), parent != nullptr, scene, 1});
}

// Returns the number of entities made. The budget is checked between nodes only, so one template
// can overshoot it: with a budget of 10 and 9 made, placing a template of 40 entities returns 49.
size_t EntityFileBuilder::Continue(size_t budget) {
  const size_t start = made_;
  while (!pendingNodes_.empty() && made_ - start < budget) {
    // Copied out before the pop, since BuildNode pushes children onto the same vector.
    const PendingNode node = pendingNodes_.back();
    pendingNodes_.pop_back();
    if (node.underParent && !node.parent) continue;  // its parent failed to be made
    Entity* e = BuildNode(node);
    // Depth 1 marks the file's own roots, also when they were placed under a parent. Matches
    // starts its search from them.
    if (e && node.depth == 1) {
      roots_.push_back(e);
      lastRoot_ = e;
    }
  }
  return made_ - start;
}

size_t EntityFileBuilder::SubtreeSize(const Entity& e) {
  size_t n = 1;
  for (const Entity* child : e.Children()) n += SubtreeSize(*child);
  return n;
}

// Stops below base_, so for a file placed under "Level" the path reads "Tower/Gun" and not
// "Level/Tower/Gun". For base_ itself or null it is empty.
std::string EntityFileBuilder::PathOf(const Entity* e) const {
  std::string path;
  for (; e && e != base_; e = e->Parent()) path = path.empty() ? e->Name() : e->Name() + "/" + path;
  return path;
}

// A lone entity has height 1, one with children but no grandchildren 2.
int EntityFileBuilder::HeightOf(const Entity& e) {
  int below = 0;
  for (const Entity* child : e.Children()) below = std::max(below, HeightOf(*child));
  return below + 1;
}

// Gives null only for a node that is not an object or lies too deep. A template that cannot be
// placed still yields an ordinary entity, so the node's header, components and children are read
// and their errors reported in the same load.
Entity* EntityFileBuilder::BuildNode(const PendingNode& node) {
  const Json& j = *node.json;
  Entity* parent = node.parent.Get();
  const SceneId scene = node.scene;
  const int depth = node.depth;
  // Entity paths are worked out when an error needs one, never kept per entity: deep files
  // would otherwise hold a path as long as their depth at every level.
  if (!j.is_object()) {
    LoadError err = At(PathOf(parent));
    err.message = "expected an entity object, got " + JsonKind(j);
    errors_.Add(err);
    return nullptr;
  }
  // The first level past the limit does reach this point, so that the error is reported; its own
  // children are never queued.
  if (depth > kMaxDepth) {
    LoadError err = At(PathOf(parent));
    err.field = "children";
    err.message = "entities nest deeper than " + std::to_string(kMaxDepth) + " levels";
    errors_.Add(err);
    return nullptr;
  }
  const Members members = ReadMembers(j);
  const Json* nameJson = members.name;
  std::string name = nameJson && nameJson->is_string() ? nameJson->get<std::string>() : "Entity";

  Entity* e = nullptr;
  bool placed = false;
  LoadError placementError;
  if (const Json* templateJson = members.placed) {
    LoadErrors inner;
    std::shared_ptr<const EntityTemplate> tmpl;
    std::string problem;
    const Json& tj = *templateJson;
    if (tj.is_string()) {
      problem = assets_.KindProblem<EntityTemplate>(tj.get<std::string>());
      if (problem.empty()) tmpl = assets_.Load<EntityTemplate>(tj.get<std::string>(), inner);
    }
    errors_.Append(inner);
    // The template's root takes the level of this node itself, hence the - 1: a template 3 levels
    // high placed at level 5 reaches down to level 7.
    if (tmpl && tmpl->Root() && depth - 1 + HeightOf(*tmpl->Root()) > kMaxDepth) {
      problem = "placing \"" + tj.get<std::string>() + "\" here makes entities nest deeper than " +
                std::to_string(kMaxDepth) + " levels (it is " + std::to_string(HeightOf(*tmpl->Root())) +
                " deep, placed at level " + std::to_string(depth) + ")";
      // Without a template the branch below reports the problem, and nothing is cloned.
      tmpl.reset();
    }
    if (!tmpl || !tmpl->Root()) {
      placementError.field = "template";
      placementError.message = !problem.empty()  ? problem
                               : tj.is_string() ? "cannot place template \"" + tj.get<std::string>() + "\""
                                                : "expected a template path, got " + JsonKind(tj);
    } else {
      CloneOptions options;
      options.parent = parent;
      options.scene = scene;
      e = world_.Clone(*tmpl->Root(), options);
      // A template of 4 entities adds 3 here and 1 below.
      made_ += SubtreeSize(*e) - 1;  // the entity itself is counted below
      placed = true;
      // With no "name" in the file the clone keeps the template's name, and error paths must use
      // that one too.
      if (!nameJson) name = e->Name();
    }
  }
  if (!e) e = parent ? world_.CreateEntity(name, parent) : world_.CreateEntityIn(scene, name);
  // built_ goes up by one for each node of the file, made_ by the entities that came of it.
  ++built_;
  ++made_;
  {
    // Errors of the entity itself name it as the file does, before its "name" is applied; the
    // path is worked out for an error only.
    const auto path = [&] {
      const std::string parentPath = PathOf(parent);
      return parentPath.empty() ? name : parentPath + "/" + name;
    };
    for (const std::string* key : members.unknown) {
      LoadError err = At(path());
      err.field = *key;
      err.message = "unknown entity key" +
                    DidYouMean(*key, std::vector<std::string>(std::begin(kEntityKeys), std::end(kEntityKeys)));
      errors_.Add(err);
    }
    if (!placementError.message.empty()) {
      LoadError err = At(path());
      err.field = placementError.field;
      err.message = placementError.message;
      errors_.Add(err);
    }
    ReadHeader(members, *e, path);
  }
  if (const Json* components = members.components) ReadComponents(*components, *e);
  if (const Json* childrenJson = members.children) {
    const Json& children = *childrenJson;
    if (!children.is_array()) {
      LoadError err = At(PathOf(e));
      err.field = "children";
      err.message = "expected an array of entities, got " + JsonKind(children);
      errors_.Add(err);
    } else {
      // Pushed in reverse because the stack gives back the last one first: for children A, B, C
      // the next node built is A, then everything below A, then B. Siblings thus join their parent
      // in file order.
      for (auto c = children.rbegin(); c != children.rend(); ++c) {
        pendingNodes_.push_back({&*c, Ref<Entity>(e), true, scene, depth + 1});
      }
    }
  }
  return e;
}

// Applies the keys that are present. An absent key, or a value that cannot be read, leaves the
// entity with what it had, which for a placed template is the template's value.
void EntityFileBuilder::ReadHeader(const Members& m, Entity& e, const std::function<std::string()>& path) {
  FieldReadContext ctx;
  ctx.errors = &errors_;
  ctx.where = At({});
  ctx.entityPath = path;
  // Sets the field path before the value is read, so that an error names the right key.
  auto field = [&](const Json* v, const char* key) -> const Json* {
    if (v) ctx.fieldPath = key;
    return v;
  };
  if (const Json* v = field(m.name, "name")) {
    std::string s;
    if (FieldCodec<std::string>::Read(*v, s, ctx)) e.SetName(s);
  }
  if (const Json* v = field(m.tag, "tag")) {
    std::string s;
    if (FieldCodec<std::string>::Read(*v, s, ctx)) e.SetTag(s);
  }
  if (const Json* v = field(m.layer, "layer")) {
    // Layers are given by name only; a number is reported as an error.
    if (v->is_string()) {
      if (auto layer = LayerNames::Global().Find(v->get<std::string>())) {
        e.SetLayer(*layer);
      } else {
        ctx.Fail("unknown layer \"" + v->get<std::string>() + "\"" +
                 DidYouMean(v->get<std::string>(), LayerNames::Global().All()));
      }
    } else {
      ctx.Fail("expected a layer name, got " + JsonKind(*v));
    }
  }
  if (const Json* v = field(m.active, "active")) {
    bool active = true;
    if (FieldCodec<bool>::Read(*v, active, ctx)) e.SetActive(active);
  }
  if (const Json* v = field(m.position, "position")) {
    glm::vec3 p;
    if (FieldCodec<glm::vec3>::Read(*v, p, ctx)) e.transform().SetLocalPosition(p);
  }
  if (const Json* v = field(m.rotation, "rotation")) {
    glm::quat q;
    if (FieldCodec<glm::quat>::Read(*v, q, ctx)) e.transform().SetLocalRotation(q);
  }
  if (const Json* v = field(m.scale, "scale")) {
    // A single number scales all axes alike: 2 means (2, 2, 2).
    if (v->is_number()) {
      float s = 1;
      if (FieldCodec<float>::Read(*v, s, ctx)) e.transform().SetLocalScale(glm::vec3(s));
    } else {
      glm::vec3 s;
      if (FieldCodec<glm::vec3>::Read(*v, s, ctx)) e.transform().SetLocalScale(s);
    }
  }
}

// Adds one new component per valid entry. On a placed template these join the components the clone
// already has; they do not change those. A bad entry is reported and skipped, and the entries
// after it are still read.
void EntityFileBuilder::ReadComponents(const Json& list, Entity& e) {
  const auto path = [this, &e] { return PathOf(&e); };  // for an error only
  if (!list.is_array()) {
    LoadError err = At(path());
    err.field = "components";
    err.message = "expected an array of components, got " + JsonKind(list);
    errors_.Add(err);
    return;
  }
  // One context for the entity's components: each would otherwise copy the file's path.
  FieldReadContext ctx;
  ctx.errors = &errors_;
  ctx.where = At({});
  ctx.entityPath = path;
  ctx.assets = &assets_;
  ctx.pending = &pending_;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    const Json* typeJson = cj.is_object() ? Member(cj, "type") : nullptr;
    if (!typeJson || !typeJson->is_string()) {
      LoadError where = At(path());
      where.field = "components[" + std::to_string(i) + "]";
      where.message = "expected a component object with a \"type\" name";
      errors_.Add(where);
      continue;
    }
    const std::string& typeName = typeJson->get_ref<const std::string&>();
    const ComponentType* type = TypeRegistry::Global().Find(typeName);
    // A type may be registered and still have no create function, when it is abstract or has no
    // default constructor.
    if (!type || !type->create) {
      LoadError where = At(path());
      where.component = typeName;
      where.message = type ? "component type cannot be made from data"
                           : "unknown component type" + DidYouMean(typeName, TypeRegistry::Global().Names());
      errors_.Add(where);
      continue;
    }
    Component* c = e.AddComponent(*type);
    // The context is shared by the whole list, so the component name and field path are set anew
    // each time; otherwise an error would name the previous component.
    ctx.where.component = typeName;
    ctx.fieldPath.clear();
    if (const Json* enabledJson = Member(cj, "enabled")) {
      ctx.fieldPath = "enabled";
      bool enabled = true;
      if (FieldCodec<bool>::Read(*enabledJson, enabled, ctx)) c->SetEnabled(enabled);
      ctx.fieldPath.clear();
    }
    // Reading the fields may append to pending_. The resize that follows gives each new reference
    // this entity, which keeps pendingFrom_ parallel to pending_, index by index.
    type->fields->ReadObject(cj, c, ctx, {"type", "enabled"});
    // The references wait with their entity, not its path (worked out for an error).
    pendingFrom_.resize(pending_.size(), Ref<Entity>(&e));
    // Rules of the data are checked once the file's references are resolved.
    if (type->validate) toValidate_.push_back(Ref<Component>(c));
  }
}

// Returns every entity the path can mean, so the caller can tell a missing target from an
// ambiguous one. With two roots "A" that each have a child "B", the path "A/B" gives both
// children.
std::vector<Entity*> EntityFileBuilder::Matches(std::string_view path) const {
  // Names need not be unique, so every step keeps all the entities it reaches.
  std::vector<Entity*> at, next;
  size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Entity* root : roots_) {
    if (root->Name() == rootName) at.push_back(root);
  }
  while (slash != std::string_view::npos && !at.empty()) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    next.clear();
    for (Entity* e : at) {
      for (Entity* child : e->Children()) {
        if (child->Name() == part) next.push_back(child);
      }
    }
    at.swap(next);
  }
  return at;
}

// Tells apart entities whose plain paths are equal by adding each one's place among its siblings,
// counted from 0: "Tower[0]/Gun[1]". A file root is counted within roots_, not among the other
// children of whatever it was placed under, and the path ends there.
std::string EntityFileBuilder::PlacePath(const Entity* e) const {
  std::string out;
  for (; e; e = e->Parent()) {
    const auto root = std::find(roots_.begin(), roots_.end(), e);
    const auto& siblings = root != roots_.end() || !e->Parent() ? roots_ : e->Parent()->Children();
    const size_t place = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), e) - siblings.begin());
    const std::string step = e->Name() + "[" + std::to_string(place) + "]";
    out = out.empty() ? step : step + "/" + out;
    if (root != roots_.end()) break;
  }
  return out;
}

std::string EntityFileBuilder::ListPlaces(const std::vector<Entity*>& entities) const {
  constexpr size_t kListed = 5;
  const size_t listed = std::min(entities.size(), kListed);
  std::string list;
  for (size_t k = 0; k < listed; ++k) {
    // The word "and" goes before the final item only when nothing is left out: three entities read
    // "a, b and c", seven read "a, b, c, d, e and 2 more".
    const bool last = k + 1 == listed && entities.size() <= kListed;
    list += (k == 0 ? "" : last ? " and " : ", ") + PlacePath(entities[k]);
  }
  if (entities.size() > kListed) list += " and " + std::to_string(entities.size() - kListed) + " more";
  return list;
}

// A reference is assigned only when its path names exactly one entity. An empty text from assign
// means success; otherwise it is the reason and goes into the error.
void EntityFileBuilder::ResolveReferences() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingReference& p = pending_[i];
    auto fail = [&](std::string message) {
      LoadError err = p.where;
      // Worked out now, when the names from the file have been applied.
      err.entity = PathOf(pendingFrom_[i].Get());
      err.message = std::move(message);
      errors_.Add(std::move(err));
    };
    const std::vector<Entity*> targets = Matches(p.path);
    if (targets.empty()) {
      fail("no entity at path \"" + p.path + "\" in this file");
    } else if (targets.size() > 1) {
      fail("path \"" + p.path + "\" is ambiguous: it names " + std::to_string(targets.size()) + " entities, " +
           ListPlaces(targets) + " (places among siblings)");
    } else if (const std::string why = p.assign(targets.front()); !why.empty()) {
      fail("\"" + p.path + "\": " + why);
    }
  }
  // The two lists match by index, so they are emptied together.
  pending_.clear();
  pendingFrom_.clear();
  for (const Ref<Component>& ref : toValidate_) {
    Component* c = ref.Get();
    // The component may have been destroyed since it was read; then there is nothing left to
    // check.
    if (!c) continue;
    std::vector<FieldIssue> issues;
    // Not null here, since only components whose type has a validate function were queued.
    c->Type().validate(*c, issues);
    for (const FieldIssue& issue : issues) {
      LoadError err = At(PathOf(&c->entity()));
      err.component = c->Type().name;
      err.field = issue.field;
      err.message = issue.message;
      errors_.Add(err);
    }
  }
  toValidate_.clear();
}

}  // namespace engine
