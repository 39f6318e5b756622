#pragma once
// A fill bar that eases toward the value it is given: each SetProgressBar(v) moves the fill a
// share fillSmoothness x frame time (at most all the way) of the way to v. It starts empty.
#include "core/entity.h"
#include "core/fields.h"
#include "ui/image.h"

namespace UI {

class ProgressBarBase : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> progressBarImage;
  float fillSmoothness = 0;  // per second

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("progressBarImage", &ProgressBarBase::progressBarImage);
    f.Add("fillSmoothness", &ProgressBarBase::fillSmoothness, 0.0f).AtLeast(0);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!progressBarImage) issues.push_back({"progressBarImage", "must be set"});
  }

  void OnStart() override;
  void SetProgressBar(float newValue);

 protected:
  ProgressBarBase() = default;
};

}  // namespace UI
