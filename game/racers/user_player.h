#pragma once
// The user's racer, steered through the on-screen joystick. It registers in the level context
// when it starts. Where the game treats the user's racer differently it tests for exactly this
// type.
#include "game/racers/player_base.h"

namespace Players {

class UserPlayer : public PlayerBase {
 public:
  static void DeclareFields(engine::FieldList<UserPlayer>& f) { PlayerBase::DeclareFields(f); }

  Players::PlayerTypes PlayerType() const override { return Players::PlayerTypes::Player; }
  void OnStart() override;
};

}  // namespace Players
