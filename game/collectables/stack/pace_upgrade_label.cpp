/*
 * Writes the saved level into a menu text. Enabling and disabling pair the subscription to
 * OnUpgraded, and each trigger ends in Refresh, which reads the level again.
 */
#include "game/collectables/stack/pace_upgrade_label.h"

#include "game/collectables/stack/pace_upgrade.h"
#include "game/core/field_rules.h"

namespace Collectables::Stack {

void PaceUpgradeLabel::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(text, "text", issues);
  if (format.find("{0}") == std::string::npos) issues.push_back({"format", "must hold {0} where the level goes"});
}

void PaceUpgradeLabel::OnEnable() {
  GameStatedComponent::OnEnable();
  PaceUpgrade::OnUpgraded.Subscribe(Callback());
}

void PaceUpgradeLabel::OnDisable() {
  GameStatedComponent::OnDisable();
  PaceUpgrade::OnUpgraded.Unsubscribe(Callback());
}

void PaceUpgradeLabel::OnStateChange(GameStates state) {
  if (state == GameStates::MENU) Refresh();
}

// The argument is ignored: the event passes the steps bought, other callers the default 0.
void PaceUpgradeLabel::Refresh(int) {
  if (!text) return;
  std::string shown = format;
  const std::string level = std::to_string(PaceUpgrade::Level() + 1);
  // Replaces every {0}, searching on after the inserted digits; with 4 steps bought, each becomes
  // 5.
  for (size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at + level.size())) {
    shown.replace(at, 3, level);
  }
  text->SetText(shown);
}

}  // namespace Collectables::Stack
