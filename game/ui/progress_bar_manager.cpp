/*
 * Writes the progress ratio to the mask image, using 0 when maxValue is not positive so that
 * nothing divides by zero.
 */
#include "game/ui/progress_bar_manager.h"

namespace UI {

void ProgressBarManager::ShowProgress() {
  if (engine::ui::Image* image = mask.Get()) image->SetFillAmount(maxValue > 0 ? CurrentValue / maxValue : 0.0f);
}

}  // namespace UI
