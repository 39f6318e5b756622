#include "game/track/player_interactable_base.h"

#include "game/racers/player_base.h"

int PlayerInteractableBase::Find(const Players::PlayerBase* playerBase) const {
  for (size_t i = 0; i < _inside.size(); ++i) {
    if (_inside[i].racer.Get() == playerBase) return static_cast<int>(i);
  }
  return -1;
}

void PlayerInteractableBase::OnTriggerEnter(engine::Collider& other) {
  if (!PreOnTriggerCondition()) return;
  Players::PlayerBase* racer = other.entity().FindComponentUpward<Players::PlayerBase>();
  if (!racer) return;
  if (const int i = Find(racer); i >= 0) {
    ++_inside[static_cast<size_t>(i)].colliders;
    return;
  }
  std::erase_if(_inside, [](const Occupant& o) { return !o.racer; });  // racers gone meanwhile
  _inside.push_back({engine::Ref<Players::PlayerBase>(racer), 1});
  OnPlayerTriggered(racer);
}

void PlayerInteractableBase::OnTriggerExit(engine::Collider& other) {
  Players::PlayerBase* racer = other.entity().FindComponentUpward<Players::PlayerBase>();
  const int i = racer ? Find(racer) : -1;
  if (i < 0) return;
  // The handlers may change the list: look the racer up again rather than keep a reference.
  if (--_inside[static_cast<size_t>(i)].colliders > 0) return;
  _inside.erase(_inside.begin() + i);
  OnPlayerTriggeredExit(racer);
}

void PlayerInteractableBase::OnDisable() {
  // Nobody stays inside a volume that went; a level going away takes its racers with it.
  while (!_inside.empty()) {
    engine::Ref<Players::PlayerBase> ref = _inside.back().racer;
    _inside.pop_back();
    Players::PlayerBase* racer = ref.Get();
    if (racer && !racer->IsDestroying() && !IsDestroying()) OnPlayerTriggeredExit(racer);
  }
}
