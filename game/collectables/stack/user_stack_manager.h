#pragma once
// The stack manager on a racer's root (PlayerBase.StackManager): a full tower pops up its
// stackFullText label for half a second, and not again while it still shows.
#include "game/collectables/stack/player_stack_manager.h"
#include "render/text_label.h"

namespace Collectables::Stack {

class UserStackManager : public PlayerStackManager {
 public:
  engine::Ref<engine::TextLabel> stackFullText;

  static void DeclareFields(engine::FieldList<UserStackManager>& f) {
    PlayerStackManager::DeclareFields(f);
    f.Add("stackFullText", &UserStackManager::stackFullText);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  bool CanTakeStack() override;
  void SetTextCapacityFull();
  // How many times the label popped up (for the autoplay and tests).
  int FullLabelShows() const { return _fullLabelShows; }

 private:
  int _fullLabelShows = 0;
};

}  // namespace Collectables::Stack
