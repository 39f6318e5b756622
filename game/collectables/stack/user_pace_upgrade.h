#pragma once
// On the user's racer: adds the saved pace upgrade (PaceUpgrade) to the racer's own pace when it
// starts, in every level, and again whenever a step is bought while it drives.
#include "core/component.h"
#include "core/event.h"
#include "core/fields.h"

namespace Players {
class PlayerMovement;
}

namespace Collectables::Stack {

class UserPaceUpgrade : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<UserPaceUpgrade>&) {}

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // The pace added to the racer's so far.
  float Applied() const { return _applied; }

 private:
  void Refresh(int level = 0);
  engine::Delegate<void(int)> Callback() { return engine::Delegate<void(int)>::Bind<&UserPaceUpgrade::Refresh>(this); }

  bool _started = false;
  float _applied = 0;
};

}  // namespace Collectables::Stack
