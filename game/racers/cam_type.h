/*
 * Holds a camera kind in one declared field, readable directly or through an accessor, and gives
 * the kinds their text names.
 */
#pragma once
// Marks the entity of one camera set-up by its kind.
#include <cstdint>
#include <utility>

#include "core/component.h"
#include "core/enum_names.h"
#include "core/fields.h"

namespace CameraScripts {

enum class CamTypeEnum : int32_t { FollowCam = 0, LevelEndCam = 1 };

class CamType : public engine::Component {
 public:
  // The type is qualified because the accessor CamTypeEnum() hides the enumeration's name inside
  // this class.
  CameraScripts::CamTypeEnum camTypeEnum = CameraScripts::CamTypeEnum::FollowCam;

  static void DeclareFields(engine::FieldList<CamType>& f) { f.Add("camTypeEnum", &CamType::camTypeEnum); }

  CameraScripts::CamTypeEnum CamTypeEnum() const { return camTypeEnum; }
};

}  // namespace CameraScripts

template <>
struct engine::EnumNames<CameraScripts::CamTypeEnum> {
  using V = CameraScripts::CamTypeEnum;
  // A new camera kind needs its own pair here to have a name.
  static constexpr std::pair<V, const char*> values[] = {{V::FollowCam, "FollowCam"}, {V::LevelEndCam, "LevelEndCam"}};
};
