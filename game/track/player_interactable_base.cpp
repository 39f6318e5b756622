#include "game/track/player_interactable_base.h"

#include "game/racers/player_base.h"

void PlayerInteractableBase::OnTriggerEnter(engine::Collider& other) {
  if (!PreOnTriggerCondition() || _isTrigger) return;
  Players::PlayerBase* racer = other.entity().FindComponentUpward<Players::PlayerBase>();
  if (!racer) return;
  _isTrigger = true;
  OnPlayerTriggered(racer);
}

void PlayerInteractableBase::OnTriggerExit(engine::Collider& other) {
  if (!_isTrigger) return;
  Players::PlayerBase* racer = other.entity().FindComponentUpward<Players::PlayerBase>();
  if (!racer) return;
  _isTrigger = false;
  OnPlayerTriggeredExit(racer);
}
