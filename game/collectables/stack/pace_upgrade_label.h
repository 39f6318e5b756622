#pragma once
// A text on the menu screen that shows the user's pace upgrade, "Speed Lv 2" (format "{0}" is
// the level: 1 with nothing bought). Refreshed when it starts, when a step is bought and every
// time the game returns to the menu.
#include <string>

#include "core/fields.h"
#include "game/core/game_stated_component.h"
#include "ui/text.h"

namespace Collectables::Stack {

class PaceUpgradeLabel : public Utilities::GameStatedComponent {
 public:
  engine::Ref<engine::ui::Text> text;
  std::string format = "Speed Lv {0}";

  static void DeclareFields(engine::FieldList<PaceUpgradeLabel>& f) {
    f.Add("text", &PaceUpgradeLabel::text);
    f.Add("format", &PaceUpgradeLabel::format, std::string("Speed Lv {0}"));
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnStateChange(GameStates state) override;
  void Refresh(int level = 0);

 private:
  engine::Delegate<void(int)> Callback() { return engine::Delegate<void(int)>::Bind<&PaceUpgradeLabel::Refresh>(this); }
};

}  // namespace Collectables::Stack
