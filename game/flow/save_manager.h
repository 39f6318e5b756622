#pragma once
// Everything the game remembers between runs: typed values by key, each routed to the
// preference store or the save-file key store, and the level number and money balance.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/global_consts.h"
#include "game/core/singleton_component.h"
#include "storage/storage.h"

enum class SaveSystemType : int32_t { SaveFile = 0, Preferences = 1 };

template <>
struct engine::EnumNames<SaveSystemType> {
  static constexpr std::pair<SaveSystemType, const char*> values[] = {{SaveSystemType::SaveFile, "SaveFile"},
                                                                      {SaveSystemType::Preferences, "Preferences"}};
};

namespace Managers {

class SaveManager : public Utilities::SingletonComponent<SaveManager> {
 public:
  SaveSystemType currency = SaveSystemType::SaveFile;
  SaveSystemType levelStore = SaveSystemType::Preferences;

  static void DeclareFields(engine::FieldList<SaveManager>& f) {
    f.Add("currency", &SaveManager::currency, SaveSystemType::SaveFile);
    f.Add("levelStore", &SaveManager::levelStore, SaveSystemType::Preferences);
  }

  void SetInt(std::string_view key, int value, SaveSystemType saveSystem);
  int GetInt(std::string_view key, int defaultValue, SaveSystemType saveSystem) const;
  void SetFloat(std::string_view key, float value, SaveSystemType saveSystem);
  float GetFloat(std::string_view key, float defaultValue, SaveSystemType saveSystem) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  void SetBool(std::string_view key, bool defaultValue);
  template <class T>
  void SetList(const std::string& key, const std::vector<T>& list) {
    engine::Storage::Current().SaveFile().SetList(key, list);
  }
  template <class T>
  std::vector<T> GetList(const std::string& key) const {
    return engine::Storage::Current().SaveFile().GetList<T>(key);
  }
  void ClearList(std::string_view key);

  // The saved level number, counted from 1. A stored number below 1 (an edited or damaged
  // store) reads as 1.
  int GetCurrentLevel() const;
  void SetNextLevel();
  int GetCurrency() const;
  void SetCurrency(int amount);
  // Adds `amount` to the saved balance at once and returns the new balance. The balance stops
  // at the largest int rather than wrapping round.
  int AddCurrency(int amount);
  bool TryCharge(int amount);
  bool CanCharge(int amount) const { return GetCurrency() >= amount; }

 private:
  // The balance as last read, and the store's change count then: the built-in player and the
  // race screens ask for it every frame, and a read from the store is an SQL query.
  mutable int currencyRead_ = 0;
  mutable uint64_t currencyReadAt_ = ~uint64_t{0};
  mutable SaveSystemType currencyReadFrom_ = SaveSystemType::SaveFile;
};

}  // namespace Managers
