#pragma once
// The level's follow camera: once the game is in GAME it closes in, every frame after the
// updates, on the followed racer's position minus `offset` at rate `smoothness` (per axis that
// it follows); its rotation stays as set. The offset widens as the user's vehicle grows; the
// target is the user's racer once spawned, or whoever the finish hands it to. GAMEOVER stops it.
#include <glm/glm.hpp>

#include "core/entity.h"
#include "core/event.h"
#include "core/fields.h"
#include "game/flow/game_state_event.h"

namespace Players {
class UserPlayer;
}

namespace CameraScripts {

class CameraFollow : public engine::Component {
 public:
  bool canFollowX = true;
  bool canFollowY = true;
  bool canFollowZ = true;
  float smoothness = 3;
  glm::vec3 offset{0.0f};

  static void DeclareFields(engine::FieldList<CameraFollow>& f) {
    f.Add("canFollowX", &CameraFollow::canFollowX, true);
    f.Add("canFollowY", &CameraFollow::canFollowY, true);
    f.Add("canFollowZ", &CameraFollow::canFollowZ, true);
    f.Add("smoothness", &CameraFollow::smoothness, 3.0f);
    f.Add("offset", &CameraFollow::offset);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!(smoothness >= 0)) issues.push_back({"smoothness", "must not be negative"});
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

  void SetFollow(bool value) { _canFollow = value; }
  void SetOffset(const glm::vec3& newOffset) { offset = newOffset; }
  void SetTarget(engine::Transform* target) { _target = target ? &target->entity() : nullptr; }
  void OnPlayerSpawnDone(Players::UserPlayer* userPlayer);
  void OnGameStateChange(GameStates states);

  bool IsFollowing() const { return _canFollow; }
  engine::Entity* Target() const { return _target.Get(); }

 private:
  bool _canFollow = false;
  engine::Ref<engine::Entity> _target;
};

}  // namespace CameraScripts
