/*
 * Passes animation requests on to the controller, which is checked before each call. AnimState
 * members reach it as text, while the three fixed parameters go by ids computed once at static
 * initialisation.
 */
#include "game/racers/anim_manager.h"

#include <cstdio>
#include <string_view>

namespace Players {
namespace {
// The member name of a state; a value outside the enumeration is named by its number.
struct StateName {
  char digits[16];
  // Can point into this object's own digits, so a StateName must outlive the use of text and must
  // not be copied. The temporaries below live until their setter call returns.
  std::string_view text;
  explicit StateName(AnimState s) {
    text = engine::EnumToString(s);
    if (text.empty()) {
      const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(s));
      text = std::string_view(digits, static_cast<size_t>(n > 0 ? n : 0));
    }
  }
};
}  // namespace

void AnimManager::SetAnimTrigger(AnimState s) {
  if (animator) animator->SetTrigger(StateName(s).text);
}

void AnimManager::SetAnimBool(AnimState s, bool v) {
  if (animator) animator->SetBool(StateName(s).text, v);
}

void AnimManager::SetAnimFloat(AnimState s, float f) {
  if (animator) animator->SetFloat(StateName(s).text, f);
}

void AnimManager::SetWalkAnimBool(bool b) {
  if (animator) animator->SetBool(Walk, b);
}

void AnimManager::SetRunAnim(bool b) {
  if (animator) animator->SetBool(Run, b);
}

void AnimManager::SetSpeedFloat(float f) {
  if (animator) animator->SetFloat(Speed, f);
}

}  // namespace Players
