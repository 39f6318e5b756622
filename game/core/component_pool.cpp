#include "game/core/component_pool.h"

#include "core/log.h"

namespace Structure::Pool_Spawner {
namespace {
IPoolMember* AsMember(const MemberRef& m) { return dynamic_cast<IPoolMember*>(m.Get()); }
}  // namespace

// The clone's counterpart of the template's member: the component of the same type on the
// clone's root, the n-th of that type where the member is the n-th on the template. Only
// components that are not going count, on both sides: the clone skips what was going on the
// template, and a member that is going on the clone must not be handed out.
engine::Component* CounterpartOnClone(const engine::Entity& clone, const engine::Component& original) {
  const engine::ComponentType* type = &original.Type();
  size_t ordinal = 0;
  for (const auto& c : original.entity().Components()) {
    if (c.get() == &original) break;
    if (&c->Type() == type && !c->IsDestroying()) ++ordinal;
  }
  for (const auto& c : clone.Components()) {
    if (&c->Type() != type || c->IsDestroying()) continue;
    if (ordinal-- == 0) return c.get();
  }
  return nullptr;
}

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
  engine::Component* member = CounterpartOnClone(*clone, *tmpl);
  if (!member) {
    // Its creation took the member away: a clone the pool cannot use.
    engine::Log::Error("pool member missing on its clone of " + tmpl->entity().Name());
    world.Destroy(clone);
  }
  return MemberRef(member);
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
  // The logic passes over members destroyed while parked.
  MemberRef member = _poolLogicSimple->Pull();
  PullBase(member);
  return member;
}

void ComponentPoolSimpleCore::Push(MemberRef member) {
  if (member) _poolLogicSimple->Push(member);
}

}  // namespace Structure::Pool_Spawner
