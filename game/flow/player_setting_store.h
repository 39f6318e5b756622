#pragma once
// The user's two settings, kept in the preference store under the setting's name (1 on, 0 off;
// missing means on), with an event that tells the audio and vibration managers of a change.
#include "core/event.h"
#include "core/enum_names.h"

enum class SettingType : int32_t { IsSoundEnabled = 0, IsVibrationEnabled = 1 };

template <>
struct engine::EnumNames<SettingType> {
  static constexpr std::pair<SettingType, const char*> values[] = {
      {SettingType::IsSoundEnabled, "IsSoundEnabled"}, {SettingType::IsVibrationEnabled, "IsVibrationEnabled"}};
};

namespace Managers {

class PlayerSettingStore {
 public:
  static inline engine::Event<SettingType> OnSettingChange;

  static bool IsSoundEnabled();
  static void SetSoundEnabled(bool enabled);
  static bool IsVibrationEnabled();
  static void SetVibrationEnabled(bool enabled);

 private:
  static bool Get(SettingType type);
  static void Set(SettingType type, bool enabled);
};

}  // namespace Managers
