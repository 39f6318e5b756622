/*
 * Runs the save manager and the player settings against an in-memory storage that holds two
 * separate stores, a save file and the preferences. The fixture makes that storage current before
 * it creates the manager. Most tests write through the manager or the settings and read the raw
 * store, to pin which store holds a key; the kept-balance test changes the store and reads through
 * the manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/flow/player_setting_store.h"
#include "game_harness.h"

namespace {

class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_ = engine::Storage::OpenInMemory();
    engine::Storage::SetCurrent(storage_.get());
    save_ = world_.CreateEntity("Managers")->AddComponent<Managers::SaveManager>();
  }
  // SetCurrent() was given a raw pointer, so it is cleared before the fixture frees the storage.
  void TearDown() override { engine::Storage::SetCurrent(nullptr); }
  std::unique_ptr<engine::Storage> storage_;
  engine::World world_;
  Managers::SaveManager* save_ = nullptr;
};

TEST_F(Saves, FirstRunDefaults) {
  EXPECT_EQ(save_->GetCurrentLevel(), 1);
  EXPECT_EQ(save_->GetCurrency(), 0);
  EXPECT_TRUE(Managers::PlayerSettingStore::IsSoundEnabled());
  EXPECT_TRUE(Managers::PlayerSettingStore::IsVibrationEnabled());
}

// A charge equal to the balance passes and leaves 0, a larger one is refused and leaves the
// balance alone, and a negative one adds: 10 charged -5 gives 15.
TEST_F(Saves, ChargingTheBalance) {
  struct Case {
    int balance, amount;
    bool ok;
    int after;
  };
  const Case cases[] = {{10, 10, true, 0}, {10, 11, false, 10}, {10, -5, true, 15}, {0, 0, true, 0}};
  for (const Case& c : cases) {
    save_->SetCurrency(c.balance);
    EXPECT_EQ(save_->CanCharge(c.amount), c.ok);
    EXPECT_EQ(save_->TryCharge(c.amount), c.ok) << c.balance << " - " << c.amount;
    EXPECT_EQ(save_->GetCurrency(), c.after);
  }
  // The balance lives in the save-file store by default.
  EXPECT_EQ(storage_->SaveFile().GetInt("Currency", -1), 0);
}

// The balance is kept between reads (it is asked for every frame); whatever changes the store
// underneath, by any path, is seen at the next read.
TEST_F(Saves, KeptBalanceFollowsEveryChangeOfTheStore) {
  save_->SetCurrency(5);
  ASSERT_EQ(save_->GetCurrency(), 5);
  struct Case {
    const char* what;
    std::function<void()> change;
    int balance;
  };
  std::unique_ptr<engine::Storage> other = engine::Storage::OpenInMemory();
  other->SaveFile().SetInt("Currency", 70);
  // The cases build on each other, so their order matters. The last one gives 0 and not 9 or 70
  // because the balance is still routed to the preferences, where the first storage has no entry.
  // It also stops the local storage from being current when the test ends and frees it.
  const Case cases[] = {
      {"written to the store directly", [&] { storage_->SaveFile().SetInt("Currency", 9); }, 9},
      {"deleted from the store", [&] { storage_->SaveFile().DeleteKey("Currency"); }, 0},
      {"another storage made current", [&] { engine::Storage::SetCurrent(other.get()); }, 70},
      {"the balance routed to the preferences", [&] { save_->currency = SaveSystemType::Preferences; }, 0},
      {"written there", [&] { other->Preferences().SetInt("Currency", 3); }, 3},
      {"the first storage back", [&] { engine::Storage::SetCurrent(storage_.get()); }, 0},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(save_->GetCurrency(), c.balance) << c.what;
  }
}

TEST_F(Saves, LevelStoreRoutingAndLists) {
  save_->SetNextLevel();
  EXPECT_EQ(storage_->Preferences().GetInt("Level", 0), 2);
  save_->levelStore = SaveSystemType::SaveFile;
  EXPECT_EQ(save_->GetCurrentLevel(), 1);  // the preference value is ignored now
  save_->SetNextLevel();
  EXPECT_EQ(storage_->SaveFile().GetInt("Level", 0), 2);

  save_->SetList<int>("unlocked", {1, 4, 9});
  EXPECT_EQ(save_->GetList<int>("unlocked"), (std::vector<int>{1, 4, 9}));
  save_->ClearList("unlocked");
  EXPECT_TRUE(save_->GetList<int>("unlocked").empty());
  save_->SetBool("seenTutorial", true);
  EXPECT_TRUE(save_->GetBool("seenTutorial", false));
}

TEST_F(Saves, SettingWritesStoreThenNotify) {
  std::vector<std::string> heard;
  auto listener = engine::Delegate<void(SettingType)>::From([&](SettingType t) {
    // Reading the setting inside the callback proves the order: "=0" can only be heard if the
    // store was written before the event was raised.
    heard.push_back(std::string(engine::EnumToString(t)) + "=" +
                    std::to_string(Managers::PlayerSettingStore::IsSoundEnabled()));
  });
  Managers::PlayerSettingStore::OnSettingChange.Subscribe(listener);
  Managers::PlayerSettingStore::SetSoundEnabled(false);
  Managers::PlayerSettingStore::OnSettingChange.Unsubscribe(listener);
  EXPECT_EQ(heard, (std::vector<std::string>{"IsSoundEnabled=0"}));
  EXPECT_EQ(storage_->Preferences().GetInt("IsSoundEnabled", 1), 0);
  storage_->Preferences().SetInt("IsVibrationEnabled", 7);  // anything but 1 is off
  EXPECT_FALSE(Managers::PlayerSettingStore::IsVibrationEnabled());
}

}  // namespace
