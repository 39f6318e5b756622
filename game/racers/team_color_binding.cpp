/*
 * Picks a racer's colour from its list and hands it to the racer's MeshTypeScript, first with
 * index 0 on creation and again with the spawn index when the Spawn event arrives.
 */
#include "game/racers/team_color_binding.h"

#include "game/racers/mesh_type_script.h"
#include "game/racers/player_base.h"

namespace Players {
namespace {
using Callback = engine::Delegate<void(PlayerBase&, const RacerEvent&)>;
}

void TeamColorBinding::OnCreate() {
  _racer = entity().FindComponent<PlayerBase>();
  if (_racer) _racer->OnRacerEvent.Subscribe(Callback::Bind<&TeamColorBinding::OnRacerEvent>(this));
  Paint(0);  // a spawned racer is told its place next, before it shows a vehicle
}

void TeamColorBinding::OnDestroy() {
  if (PlayerBase* racer = _racer.Get()) racer->OnRacerEvent.Unsubscribe(Callback::Bind<&TeamColorBinding::OnRacerEvent>(this));
}

void TeamColorBinding::OnRacerEvent(PlayerBase&, const RacerEvent& e) {
  if (e.kind == RacerEventKind::Spawn) Paint(e.count);
}

void TeamColorBinding::Paint(int index) {
  if (colors.empty()) return;
  // Negative indices count as 0 and large ones wrap: with [Red, Yellow], index 3 gives 3 % 2 = 1,
  // so Yellow. The empty list has to be ruled out first, since a modulo by zero is undefined.
  _painted = colors[static_cast<size_t>(index < 0 ? 0 : index) % colors.size()];
  if (auto* mesh = entity().FindComponent<MeshTypeScript>()) mesh->SetColor(_painted);
}

}  // namespace Players
