/*
 * Writes the requested level through the save manager and reads it back to see whether it was
 * kept. If it was, the result is null and the run stays with its own store; if not, money,
 * settings and the level go into a store in memory, which the caller then owns.
 */
#include "level_choice.h"

#include "core/enum_names.h"
#include "file_system_errors.h"
#include "game/core/global_consts.h"
#include "game/flow/player_setting_store.h"
#include "game/flow/save_manager.h"

namespace app {
namespace {

engine::PreferenceStore& StoreOf(engine::Storage& storage, SaveSystemType where) {
  if (where == SaveSystemType::Preferences) return storage.Preferences();
  return storage.SaveFile();
}

void CopyInt(engine::Storage& from, engine::Storage& to, const std::string& key, SaveSystemType where) {
  const engine::PreferenceStore& source = StoreOf(from, where);
  // A key the source lacks stays absent in the copy instead of being stored with a made-up value.
  if (source.HasKey(key)) StoreOf(to, where).SetInt(key, source.GetInt(key));
}

}  // namespace

std::unique_ptr<engine::Storage> SaveLevelChoice(int level, engine::Storage& store, std::string& warning) {
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  if (!save) return nullptr;  // the start scene check refuses a main scene without one
  save->SetInt(Utilities::GlobalConsts::LevelKey, level, save->levelStore);
  // The read-back is the only test of success: if 7 was asked for and the manager still answers 3,
  // the fallback below is built.
  if (save->GetCurrentLevel() == level) return nullptr;

  std::unique_ptr<engine::Storage> memory = engine::Storage::OpenInMemory();
  CopyInt(store, *memory, Utilities::GlobalConsts::Currency, save->currency);
  for (const auto& [type, name] : engine::EnumNames<SettingType>::values) {
    CopyInt(store, *memory, name, SaveSystemType::Preferences);
  }
  StoreOf(*memory, save->levelStore).SetInt(Utilities::GlobalConsts::LevelKey, level);
  warning = "--level " + std::to_string(level) + " could not be saved in " + QuotedPath(store.FilePath()) +
            " (another program may hold it locked); level " + std::to_string(level) +
            " is played, and nothing of this run is saved";
  return memory;
}

}  // namespace app
