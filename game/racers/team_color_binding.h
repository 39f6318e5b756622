#pragma once
// Paints a racer in its team colour through its MeshTypeScript: `colors[i % count]` for the i-th
// racer of its kind the spawner placed (so rivals given [Red, Yellow] alternate), `colors[0]` for
// a racer placed in the scene by hand. It paints before any vehicle body is shown, so every body
// made from the painted templates, and every piece it throws, wears the colour.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"
#include "game/racers/player_enums.h"
#include "game/racers/racer_event.h"

namespace Players {

class MeshTypeScript;

class TeamColorBinding : public engine::Component {
 public:
  std::vector<Players::PlayerColor> colors{Players::PlayerColor::Blue};

  static void DeclareFields(engine::FieldList<TeamColorBinding>& f) {
    f.Add("colors", &TeamColorBinding::colors, std::vector<Players::PlayerColor>{Players::PlayerColor::Blue});
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (colors.empty()) issues.push_back({"colors", "needs at least one colour"});
  }

  void OnCreate() override;
  void OnDestroy() override;

  Players::PlayerColor Painted() const { return _painted; }

 private:
  void Paint(int index);
  void OnRacerEvent(PlayerBase& racer, const RacerEvent& e);

  engine::Ref<PlayerBase> _racer;
  Players::PlayerColor _painted = Players::PlayerColor::None;
};

}  // namespace Players
