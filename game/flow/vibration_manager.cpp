/*
 * Plays light and medium haptic presets when the user's vibration setting allows it. The setting
 * is read at the start and kept in a flag, which the setting event refreshes while the component
 * is enabled.
 */
#include "game/flow/vibration_manager.h"

#include "haptics/haptics.h"

namespace Managers {
namespace {
// Subscribe and Unsubscribe both build their delegate here, so the one removed has the same target
// and method as the one added.
engine::Delegate<void(SettingType)> Listener(VibrationManager* m) {
  return engine::Delegate<void(SettingType)>::Bind<&VibrationManager::OnSettingChanged>(m);
}
}  // namespace

void VibrationManager::OnCreate() {
  Register();
  entity().SurviveSceneLoads();
}

void VibrationManager::OnStart() { _isVibrationEnabled = PlayerSettingStore::IsVibrationEnabled(); }
void VibrationManager::OnEnable() { PlayerSettingStore::OnSettingChange.Subscribe(Listener(this)); }
void VibrationManager::OnDisable() { PlayerSettingStore::OnSettingChange.Unsubscribe(Listener(this)); }

void VibrationManager::VibrateLight() {
  if (_isVibrationEnabled) engine::Haptics::Global().PlayPreset(engine::HapticPreset::LightImpact);
}

void VibrationManager::VibrateMedium() {
  if (_isVibrationEnabled) engine::Haptics::Global().PlayPreset(engine::HapticPreset::MediumImpact);
}

void VibrationManager::OnSettingChanged(SettingType settingType) {
  // The event carries only which setting changed, so the value is read back; the store writes it
  // before raising the event.
  if (settingType == SettingType::IsVibrationEnabled) _isVibrationEnabled = PlayerSettingStore::IsVibrationEnabled();
}

}  // namespace Managers
