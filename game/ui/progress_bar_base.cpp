/*
 * Empties the image at start and then moves it a step per SetProgressBar call, so gliding to a
 * value takes repeated calls.
 */
#include "game/ui/progress_bar_base.h"

#include <algorithm>

#include "core/world.h"

namespace UI {

void ProgressBarBase::OnStart() {
  if (progressBarImage) progressBarImage->SetFillAmount(0.0f);
}

void ProgressBarBase::SetProgressBar(float newValue) {
  engine::ui::Image* image = progressBarImage.Get();
  if (!image) return;
  // With fillSmoothness 5 and a 0.02 s frame, t is 0.1, so a fill of 0.5 heading for 1 becomes
  // 0.55.
  const float t = std::clamp(fillSmoothness * world().time().DeltaTime(), 0.0f, 1.0f);
  const float fill = image->FillAmount();
  image->SetFillAmount(fill + (newValue - fill) * t);
}

}  // namespace UI
