// Coins and speed pads on the Track fixture: coins of 5 at (0, 0, 80) and 7 at (10, 0, 80);
// pads of +0.5 at (0, 0, 90), -0.5 at (10, 0, 90) and 0 at (20, 0, 90). A coin's value is in the
// saved balance the moment it is taken; the money counter counts up as its icon lands (1 s to
// grow, 1 s to fly).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "../track/track_harness.h"
#include "game/collectables/currency.h"
#include "game/ui/overlay.h"
#include "render/particle_effect.h"

namespace {

using Lines = std::vector<std::string>;

UI::CurrencyCanvasManager& Counter(Racing& r) { return *r.g.UIM().ALWAYSONCANVAS->currencyCanvasManager; }
std::string Shown(Racing& r) { return Counter(r).currencyText->text; }
int Saved(Racing& r) { return r.g.storage->SaveFile().GetInt("Currency", -1); }

class Pickups : public TrackWithTwoRacers {};

TEST_F(Pickups, ACoinIsSavedAtOnceAndCountedWhenItsIconLands) {
  int flights = 0;
  auto count = engine::Delegate<void(engine::Transform*, int)>::From([&](engine::Transform*, int v) { flights += v; });
  Collectables::Currency::OnMoneyCollectForUiMove.Subscribe(count);
  EXPECT_EQ(Shown(t), "0");
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 80}));
  EXPECT_EQ(Saved(t), 5);
  EXPECT_EQ(t.Trace("coin"), Lines{"coin User 5 5"});
  EXPECT_EQ(flights, 5);
  EXPECT_FALSE(t.Find("Coins/Coin5")->ActiveSelf());
  t.Seconds(1.9f);
  EXPECT_EQ(Shown(t), "0");
  t.Seconds(0.2f);
  EXPECT_EQ(Shown(t), "5");
  EXPECT_EQ(Saved(t), 5) << "the icon's arrival does not pay again";

  ASSERT_TRUE(t.MoveTo(user, {10, 0, 80}));
  EXPECT_EQ(t.Trace("coin"), (Lines{"coin User 5 5", "coin User 7 12"}));
  EXPECT_EQ(Saved(t), 12);
  // The counter slid out and in again while the icon flies: it shows the landed money only.
  t.g.GM().SetState(GameStates::GAMEOVER);
  t.g.GM().SetState(GameStates::MENU);
  EXPECT_EQ(Shown(t), "5");
  t.Seconds(2.1f);
  EXPECT_EQ(Shown(t), "12");
  Collectables::Currency::OnMoneyCollectForUiMove.Unsubscribe(count);
}

// The icon that landed flies again for the next coin: coins taken one after another make no new
// icons (nor leave one behind each).
TEST_F(Pickups, LandedIconsFlyAgainForTheNextCoins) {
  const UI::CurrencySpawner* spawner = t.g.world.FindLoadedComponent<UI::CurrencySpawner>();
  ASSERT_NE(spawner, nullptr);
  const size_t icons = spawner->entity().Children().size();
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 80}));
  t.Seconds(2.1f);
  ASSERT_TRUE(t.MoveTo(user, {10, 0, 80}));
  t.Seconds(2.1f);
  EXPECT_EQ(Shown(t), "12");
  EXPECT_EQ(spawner->entity().Children().size(), icons);
}

TEST_F(Pickups, ARivalLeavesACoinWhereItIsAndDoesNotKeepItFromTheUser) {
  ASSERT_TRUE(t.MoveTo(rival, {0.6f, 0, 80}));
  EXPECT_TRUE(t.Find("Coins/Coin5")->ActiveSelf());
  ASSERT_TRUE(t.MoveTo(user, {-0.6f, 0, 80}));  // the rival is still inside
  EXPECT_EQ(t.Trace("coin"), Lines{"coin User 5 5"});
  EXPECT_FALSE(t.Find("Coins/Coin5")->ActiveSelf());
}

struct PadCase {
  const char* pad;
  glm::vec3 at;
  float multiplier;
  const char* effect;
  const char* line;
};
class Pads : public Pickups, public ::testing::WithParamInterface<PadCase> {};

TEST_P(Pads, APadChangesThePaceOnceWithItsEffect) {
  const PadCase c = GetParam();
  ASSERT_TRUE(t.MoveTo(user, c.at));
  EXPECT_EQ(Track::Multiplier(user), c.multiplier);
  EXPECT_TRUE(t.Get<engine::ParticleEffect>(std::string("User/Effects/") + c.effect)->IsPlaying());
  EXPECT_EQ(t.Trace("speed"), Lines{c.line});
  EXPECT_FALSE(t.Find(std::string("Pads/") + c.pad)->ActiveSelf());
  ASSERT_TRUE(t.MoveTo(rival, c.at));
  EXPECT_EQ(Track::Multiplier(rival), 1);
}

INSTANTIATE_TEST_SUITE_P(Pickups, Pads,
                         ::testing::Values(PadCase{"Up", {0, 0, 90}, 1.5f, "SpeedUp", "speed User 0.5"},
                                           PadCase{"Down", {10, 0, 90}, 0.5f, "SpeedDown", "speed User -0.5"},
                                           PadCase{"Zero", {20, 0, 90}, 1, "SpeedUp", "speed User 0"}),
                         [](const auto& info) { return std::string(info.param.pad); });

TEST_F(Pickups, TwoRacersOnAPadInOneStepOnlyTheFirstTakesIt) {
  user->transform().SetPosition({-0.6f, 0, 90});
  rival->transform().SetPosition({0.6f, 0, 90});
  ASSERT_TRUE((Crash{t, user}.Step()));
  EXPECT_EQ(t.Trace("speed").size(), 1u);
  EXPECT_EQ(Track::Multiplier(user) + Track::Multiplier(rival), 2.5f);
}

// A store in a file of its own folder, opened as the game opens it.
class StoreFolder {
 public:
  StoreFolder()
      : path_(std::filesystem::temp_directory_path() / ("scraprush-money-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter_++))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~StoreFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::unique_ptr<engine::Storage> Open() const { return engine::Storage::Open(path_); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// Boots, takes the 5 coin, and returns without waiting for its icon.
void TakeTheCoin(engine::Storage& store) {
  Track t(&store);
  ASSERT_TRUE(t.Load()) << t.g.bootErrors;
  Players::UserPlayer* user = t.PlaceUser({-20, 0, 0});
  t.Frames(2);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 80}));
}

TEST(Money, SurvivesARestart) {
  StoreFolder folder;
  {
    auto store = folder.Open();
    ASSERT_TRUE(store->IsPersistent());
    TakeTheCoin(*store);
  }
  auto store = folder.Open();
  EXPECT_EQ(store->SaveFile().GetInt("Currency", -1), 5);
  Track t(store.get());
  ASSERT_TRUE(t.Load()) << t.g.bootErrors;
  t.Frames(2);  // the overlay shows once the level is in
  EXPECT_EQ(Shown(t), "5");
  Players::UserPlayer* user = t.PlaceUser({-20, 0, 0});
  t.Frames(2);
  ASSERT_TRUE(t.MoveTo(user, {10, 0, 80}));
  EXPECT_EQ(t.Trace("coin"), Lines{"coin User 7 12"});
}

TEST(MoneyDeathTest, SurvivesAKillRightAfterThePickup) {
  StoreFolder folder;
  EXPECT_EXIT(
      {
        auto store = folder.Open();
        TakeTheCoin(*store);
        std::_Exit(store->SaveFile().GetInt("Currency", -1) == 5 ? 3 : 4);  // no clean-up, no flush
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(folder.Open()->SaveFile().GetInt("Currency", -1), 5);
}

}  // namespace
