#pragma once
// Plays the light and medium haptic presets on request, while vibration is switched on.
#include "game/core/singleton_component.h"
#include "game/flow/player_setting_store.h"

namespace Managers {

class VibrationManager : public Utilities::SingletonComponent<VibrationManager> {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void VibrateLight();
  void VibrateMedium();
  void OnSettingChanged(SettingType settingType);
  bool IsVibrationEnabled() const { return _isVibrationEnabled; }

 private:
  bool _isVibrationEnabled = true;
};

}  // namespace Managers
