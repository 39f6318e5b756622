#include "game/core/component_pool.h"

namespace Structure::Pool_Spawner {
namespace {
IPoolMember* AsMember(const MemberRef& m) { return dynamic_cast<IPoolMember*>(m.Get()); }

// The component of `clone` that sits where `original` sits on its own entity.
engine::Component* Counterpart(engine::Entity& clone, const engine::Component& original) {
  const auto& from = original.entity().Components();
  const auto& to = clone.Components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &original) return to[i].get();
  }
  return nullptr;
}
}  // namespace

ComponentPoolBase::ComponentPoolBase(engine::Transform* objectParent, int) : _objectParent(objectParent) {}

void ComponentPoolBase::OnEnterPool(MemberRef member) {
  engine::Component* c = member.Get();
  if (!c) return;
  if (IPoolMember* m = AsMember(member)) m->OnEnterPool();
  if (!member) return;
  c->entity().SetParent(_objectParent ? &_objectParent->entity() : nullptr, true);
  c->entity().SetActive(false);
}

void ComponentPoolBase::OnExitPull(MemberRef member) {
  engine::Component* c = member.Get();
  if (!c) return;
  c->entity().SetActive(true);
  c->entity().SetParent(nullptr, true);
  if (IPoolMember* m = AsMember(member)) m->OnExitPool();
}

void ComponentPoolBase::PullBase(MemberRef member) {
  if (engine::Component* c = member.Get()) c->entity().SetActive(true);
}

MemberRef ComponentPoolBase::CreateBase() {
  engine::Component* tmpl = SpawnTemplate.Get();
  if (!tmpl) return {};
  engine::World& world = tmpl->world();
  engine::Entity* clone = world.Clone(tmpl->entity());
  clone->SetName(clone->Name() + std::to_string(_objectCount));
  ++_objectCount;
  return MemberRef(Counterpart(*clone, *tmpl));
}

ComponentPoolSimpleCore::ComponentPoolSimpleCore(engine::Component* spawnObject, engine::Transform* objectParent,
                                                 int spawnCount)
    : ComponentPoolBase(objectParent, spawnCount) {
  SpawnTemplate = MemberRef(spawnObject);
  memberType_ = spawnObject ? std::type_index(typeid(*spawnObject)) : std::type_index(typeid(void));
  _poolLogicSimple = std::make_unique<PoolLogicSimple<MemberRef>>(
      [this] { return Create(); }, [this](MemberRef m) { OnEnterPool(m); }, [this](MemberRef m) { OnExitPull(m); },
      spawnCount);
  _poolLogicSimple->CreateMultiple(spawnCount);
}

MemberRef ComponentPoolSimpleCore::Pull() {
  // A member destroyed while parked is dropped; the next one (or a new clone) is handed out.
  MemberRef member = _poolLogicSimple->Pull();
  while (!member && _poolLogicSimple->FreeCount() > 0) member = _poolLogicSimple->Pull();
  if (!member) member = Create();
  PullBase(member);
  return member;
}

void ComponentPoolSimpleCore::Push(MemberRef member) {
  if (member) _poolLogicSimple->Push(member);
}

}  // namespace Structure::Pool_Spawner
