// Cloning an entity subtree (World::Clone).
//
// The clone copies, for every entity of the subtree, its name, tag, layer, own active flag and
// local placement, and for every component its type, enabled flag and designer fields; anything
// else a component holds starts as its constructor leaves it. References held in designer fields
// that point into the cloned subtree are redirected to the matching clone; references to
// anything outside stay as they are. The clone's name is the source's name, unchanged (pools that
// need distinct names append their count). Nothing of the clone runs until it is active in the
// hierarchy: then its creation handlers run, in hierarchy order, before Clone returns.
#include "core/world.h"

namespace engine {

Entity* World::Clone(const Entity& source, const CloneOptions& options) {
  ObjectRemap ownRemap;
  std::vector<std::pair<const Component*, Component*>> ownCopies;
  const bool nested = cloneScratchInUse_;
  auto& remap = nested ? ownRemap : cloneRemap_;
  auto& pairs = nested ? ownCopies : cloneCopies_;
  remap.Clear();
  pairs.clear();
  cloneScratchInUse_ = true;

  // Structure first, dormant: built under the (inactive) template storage.
  auto copyNode = [&](auto&& self, const Entity& from, Entity* parent) -> Entity* {
    auto* e = new Entity(*this, from.Name());
    TrackEntity(e);
    e->parent_ = parent;
    parent->children_.push_back(e);
    e->scene_ = parent->scene_;
    e->tag_ = from.tag_;
    e->layer_ = from.layer_;
    e->activeSelf_ = from.activeSelf_;
    e->transform_.SetLocalPosition(from.transform_.LocalPosition());
    e->transform_.SetLocalRotation(from.transform_.LocalRotation());
    e->transform_.SetLocalScale(from.transform_.LocalScale());
    remap.Add(&from, e);
    e->components_.reserve(from.components_.size());
    e->children_.reserve(from.children_.size());
    for (const auto& c : from.components_) {
      if (c->IsDestroying() || !c->type_->create) continue;
      Component* copy = c->type_->create();
      copy->entity_ = e;
      copy->type_ = c->type_;
      copy->enabled_ = c->enabled_;
      e->components_.emplace_back(copy);
      remap.Add(c.get(), copy);
      pairs.emplace_back(c.get(), copy);
    }
    for (const Entity* child : from.children_) self(self, *child, e);
    return e;
  };
  Entity* root = copyNode(copyNode, source, templateStorage_);

  remap.Index();
  FieldCopyContext ctx;
  ctx.remap = &remap;
  for (const auto& [from, to] : pairs) to->type_->fields->CopyAll(from, to, ctx);
  if (!nested) cloneScratchInUse_ = false;

  // Then place it.
  const glm::vec3 worldPos = source.transform_.Position();
  const glm::quat worldRot = source.transform_.Rotation();
  const glm::vec3 worldScale = source.transform_.LossyScale();
  root->DetachFromParent();
  if (options.parent) {
    root->parent_ = options.parent;
    options.parent->children_.push_back(root);
    MoveToScene(root, options.parent->scene_);
    if (!options.keepLocalPlacement) {
      root->transform_.SetPosition(worldPos);
      root->transform_.SetRotation(worldRot);
    }
    Activate(*root, options.parent->activeInHierarchy_);
  } else {
    AddRoot(root, options.scene != kNoScene ? options.scene : activeScene_);
    root->transform_.SetLocalPosition(worldPos);
    root->transform_.SetLocalRotation(worldRot);
    root->transform_.SetLocalScale(worldScale);
    const SceneRecord* r = FindScene(root->scene_);
    Activate(*root, r && r->loaded);
  }
  return root;
}

}  // namespace engine
