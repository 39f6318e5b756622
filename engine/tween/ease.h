#pragma once
// Ease curves by their standard (Penner) names. An ease maps the linear progress of a tween,
// 0..1, to the fraction of the change applied: every curve gives 0 at 0 and 1 at 1; the Back
// and Elastic curves leave 0..1 in between (OutBack overshoots by about 10 %).
#include <utility>

#include "core/enum_names.h"

namespace engine {

enum class EaseType {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The eased fraction for linear progress t; t outside 0..1 is clamped.
float Ease(EaseType type, float t);

template <>
struct EnumNames<EaseType> {
  static constexpr std::pair<EaseType, const char*> values[] = {
      {EaseType::Linear, "Linear"},
      {EaseType::InSine, "InSine"},       {EaseType::OutSine, "OutSine"},
      {EaseType::InOutSine, "InOutSine"}, {EaseType::InQuad, "InQuad"},
      {EaseType::OutQuad, "OutQuad"},     {EaseType::InOutQuad, "InOutQuad"},
      {EaseType::InCubic, "InCubic"},     {EaseType::OutCubic, "OutCubic"},
      {EaseType::InOutCubic, "InOutCubic"}, {EaseType::InQuart, "InQuart"},
      {EaseType::OutQuart, "OutQuart"},   {EaseType::InOutQuart, "InOutQuart"},
      {EaseType::InQuint, "InQuint"},     {EaseType::OutQuint, "OutQuint"},
      {EaseType::InOutQuint, "InOutQuint"}, {EaseType::InExpo, "InExpo"},
      {EaseType::OutExpo, "OutExpo"},     {EaseType::InOutExpo, "InOutExpo"},
      {EaseType::InCirc, "InCirc"},       {EaseType::OutCirc, "OutCirc"},
      {EaseType::InOutCirc, "InOutCirc"}, {EaseType::InElastic, "InElastic"},
      {EaseType::OutElastic, "OutElastic"}, {EaseType::InOutElastic, "InOutElastic"},
      {EaseType::InBack, "InBack"},       {EaseType::OutBack, "OutBack"},
      {EaseType::InOutBack, "InOutBack"}, {EaseType::InBounce, "InBounce"},
      {EaseType::OutBounce, "OutBounce"}, {EaseType::InOutBounce, "InOutBounce"},
  };
};

}  // namespace engine
