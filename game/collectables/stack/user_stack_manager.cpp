/*
 * Extends the room check with a label that grows from nothing to full size and then hides itself.
 */
#include "game/collectables/stack/user_stack_manager.h"

#include "core/world.h"
#include "game/core/field_rules.h"
#include "tween/tweens.h"

namespace Collectables::Stack {

void UserStackManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  StackManager::ValidateFields(issues);
  Utilities::RequireSet(stackFullText, "stackFullText", issues);
}

bool UserStackManager::CanTakeStack() {
  const bool room = HasRoom();
  // A label still showing blocks a new start, so repeated checks against a full tower do not
  // restart the growth.
  if (!room && stackFullText && !stackFullText->entity().ActiveInHierarchy()) SetTextCapacityFull();
  return room;
}

void UserStackManager::SetTextCapacityFull() {
  if (!stackFullText) return;
  engine::Entity& label = stackFullText->entity();
  ++_fullLabelShows;
  label.SetActive(true);
  label.transform().SetLocalScale(glm::vec3(0.0f));
  engine::Ref<engine::Entity> ref(&label);
  // The checked reference covers a label destroyed before the tween completes.
  engine::Tweens::Of(world()).Scale(label.transform(), glm::vec3(1.0f), 0.5f).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

}  // namespace Collectables::Stack
