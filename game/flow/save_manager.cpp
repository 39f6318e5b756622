/*
 * Routes typed values to one of two stores and builds the level counter and the money balance on
 * top of that. Integers and floats go where the caller says, booleans and lists always to the save
 * file. Level and balance use the stores named by levelStore and currency, so changing either
 * field makes later reads look in the other store. Balance changes all end in SetCurrency, and
 * reads go through a cached copy.
 */
#include "game/flow/save_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Managers {

void SaveManager::SetInt(std::string_view key, int value, SaveSystemType saveSystem) {
  auto& s = engine::Storage::Current();
  if (saveSystem == SaveSystemType::Preferences) {
    s.Preferences().SetInt(key, value);
  } else {
    s.SaveFile().SetInt(key, value);
  }
}

int SaveManager::GetInt(std::string_view key, int defaultValue, SaveSystemType saveSystem) const {
  auto& s = engine::Storage::Current();
  return saveSystem == SaveSystemType::Preferences ? s.Preferences().GetInt(key, defaultValue)
                                                   : s.SaveFile().GetInt(key, defaultValue);
}

void SaveManager::SetFloat(std::string_view key, float value, SaveSystemType saveSystem) {
  auto& s = engine::Storage::Current();
  if (saveSystem == SaveSystemType::Preferences) {
    s.Preferences().SetFloat(key, value);
  } else {
    s.SaveFile().SetFloat(key, value);
  }
}

float SaveManager::GetFloat(std::string_view key, float defaultValue, SaveSystemType saveSystem) const {
  auto& s = engine::Storage::Current();
  return saveSystem == SaveSystemType::Preferences ? s.Preferences().GetFloat(key, defaultValue)
                                                   : s.SaveFile().GetFloat(key, defaultValue);
}

bool SaveManager::GetBool(std::string_view key, bool defaultValue) const {
  return engine::Storage::Current().SaveFile().GetBool(key, defaultValue);
}

// The value passed is what gets stored, whatever the parameter's name suggests.
void SaveManager::SetBool(std::string_view key, bool defaultValue) {
  engine::Storage::Current().SaveFile().SetBool(key, defaultValue);
}

void SaveManager::ClearList(std::string_view key) { engine::Storage::Current().SaveFile().DeleteKey(key); }

int SaveManager::GetCurrentLevel() const {
  // The floor of 1 also keeps (level - 1) % count in the scene loader from going negative.
  return std::max(1, GetInt(Utilities::GlobalConsts::LevelKey, 1, levelStore));
}

// The largest level number is the last one: a win there keeps it rather than wrapping below 1.
void SaveManager::SetNextLevel() {
  // Counts on from the corrected level, so a stored 0 reads as 1 and is followed by 2.
  const int level = GetCurrentLevel();
  SetInt(Utilities::GlobalConsts::LevelKey, level < std::numeric_limits<int>::max() ? level + 1 : level, levelStore);
}

int SaveManager::GetCurrency() const {
  const uint64_t changes = engine::KeyValueTable::ChangeCount();
  // The cached balance holds only while no store has changed and the same store is selected. Any
  // write, even to another key, moves the change count and forces a fresh read, so SetCurrency
  // need not touch the cache.
  if (currencyReadAt_ != changes || currencyReadFrom_ != currency) {
    currencyRead_ = GetInt(Utilities::GlobalConsts::Currency, 0, currency);
    // Taken after the read: making the fallback store on first use is a change too.
    currencyReadAt_ = engine::KeyValueTable::ChangeCount();
    currencyReadFrom_ = currency;
  }
  return currencyRead_;
}

void SaveManager::SetCurrency(int amount) { SetInt(Utilities::GlobalConsts::Currency, amount, currency); }

int SaveManager::AddCurrency(int amount) {
  // Summed in 64 bits so that the clamp sees the true total: 2147483640 + 100 becomes 2147483647.
  // A negative amount is clamped at the smallest int in the same way.
  const int64_t sum = static_cast<int64_t>(GetCurrency()) + amount;
  const int balance = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  SetCurrency(balance);
  return balance;
}

bool SaveManager::TryCharge(int amount) {
  const int balance = GetCurrency();
  // All or nothing: with 50 saved, a charge of 80 changes nothing and returns false, while 30
  // leaves 20.
  if (balance < amount) return false;
  SetCurrency(balance - amount);
  return true;
}

}  // namespace Managers
