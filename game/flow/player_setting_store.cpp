/*
 * Reads and writes both switches through one pair of helpers, so they share the same key rule,
 * default and change event.
 */
#include "game/flow/player_setting_store.h"

#include <string>

#include "storage/storage.h"

namespace Managers {

bool PlayerSettingStore::Get(SettingType type) {
  const std::string key(engine::EnumToString(type));
  // Only a stored 1 counts as on: a missing key falls back to 1, while 0 or 2 reads as off.
  return engine::Storage::Current().Preferences().GetInt(key, 1) == 1;
}

void PlayerSettingStore::Set(SettingType type, bool enabled) {
  const std::string key(engine::EnumToString(type));
  engine::Storage::Current().Preferences().SetInt(key, enabled ? 1 : 0);  // store, then notify
  OnSettingChange.Raise(type);
}

bool PlayerSettingStore::IsSoundEnabled() { return Get(SettingType::IsSoundEnabled); }
void PlayerSettingStore::SetSoundEnabled(bool enabled) { Set(SettingType::IsSoundEnabled, enabled); }
bool PlayerSettingStore::IsVibrationEnabled() { return Get(SettingType::IsVibrationEnabled); }
void PlayerSettingStore::SetVibrationEnabled(bool enabled) { Set(SettingType::IsVibrationEnabled, enabled); }

}  // namespace Managers
