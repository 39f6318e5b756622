#pragma once
// A fill bar that shows CurrentValue out of maxValue (a derived bar decides what the value is
// and when it moves). maxValue must be above 0.
#include "core/entity.h"
#include "core/fields.h"
#include "ui/image.h"

namespace UI {

class ProgressBarManager : public engine::Component {
 public:
  float maxValue = 1;
  engine::Ref<engine::ui::Image> mask;  // the bar; its fill amount shows the progress

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("maxValue", &ProgressBarManager::maxValue).MoreThan(0);
    f.Add("mask", &ProgressBarManager::mask);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!mask) issues.push_back({"mask", "must be set"});
  }

  // The fill amount becomes CurrentValue / maxValue (the image keeps it within 0..1).
  void ShowProgress();

  float CurrentValue = 0;
  bool IsActive = false;

 protected:
  ProgressBarManager() = default;
};

}  // namespace UI
