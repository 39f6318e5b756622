#pragma once
// A flag image of the level: when it first shows, it takes a flag picture from the level's
// FlagContainer.
#include "core/entity.h"
#include "core/fields.h"
#include "ui/image.h"

namespace UI {

class FlagUIController : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> flagImage;

  static void DeclareFields(engine::FieldList<FlagUIController>& f) { f.Add("flagImage", &FlagUIController::flagImage); }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!flagImage) issues.push_back({"flagImage", "must be set"});
  }

  void OnStart() override;
};

}  // namespace UI
