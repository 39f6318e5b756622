/*
 * Guards the settings of a world's clocks: a value that passes is stored, and a refused one is
 * logged beside the value that stays in force.
 */
#include "core/time.h"

#include <cmath>
#include <cstdio>

#include "core/log.h"

namespace engine {

std::string Time::Text(float value) {
  // The %g format gives six significant digits, so even "-1.17549e-38" fits.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void Time::SetTimeScale(float scale) {
  // NaN compares false with any number, so the range test alone would let it through.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("time scale must be a finite number of at least 0 (got " + Text(scale) + "); keeping " +
               Text(timeScale_));
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
  if (!std::isfinite(step) || step <= 0) {
    Log::Error("fixed step must be a finite number of seconds above 0 (got " + Text(step) + "); keeping " +
               Text(fixedDeltaTime_));
    return;
  }
  fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("maximum frame time must be a finite number of seconds above 0 (got " + Text(seconds) +
               "); keeping " + Text(maximumDeltaTime_));
    return;
  }
  maximumDeltaTime_ = seconds;
}

}  // namespace engine
