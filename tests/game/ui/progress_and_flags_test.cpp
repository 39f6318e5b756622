// The level progress bar (maxValue 200 on the Track fixture) and the flag pictures (three: red,
// green, blue), with flag images cloned from templates/track/flag.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../track/track_harness.h"
#include "core/component_type.h"
#include "game/ui/flag_container.h"
#include "game/ui/flag_ui_controller.h"
#include "game/ui/player_progress_bar.h"
#include "game/ui/progress_bar_base.h"
#include "ui/canvas.h"

namespace {

class LevelUi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    user = t.PlaceUser({0, 0, 0});
    t.g.GM().userPlayer = user;  // what the spawner does for a spawned user
    t.Frames(2);
    fill = t.Get<engine::ui::Image>("LevelCanvas/Fill");
    flags = t.Level().flagContainer.Get();
  }
  const engine::Sprite* NewFlagImage() {
    auto* flag = t.Place<UI::FlagUIController>("templates/track/flag.json", {0, 0, 0});
    t.Frames(1);
    return flag->flagImage->sprite.Get();
  }
  engine::AssetRef<engine::Sprite> Sprite(const std::string& name) {
    engine::LoadErrors errors;
    return {"sprites/" + name + ".png", t.g.world.assets().Load<engine::Sprite>("sprites/" + name + ".png", errors)};
  }
  Track t;
  Players::UserPlayer* user = nullptr;
  engine::ui::Image* fill = nullptr;
  UI::FlagContainer* flags = nullptr;
};

TEST_F(LevelUi, TheBarFillsWithTheUsersWayAlongTheTrackDuringPlayOnly) {
  user->transform().SetPosition({0, 0, 50});
  t.Frames(1);
  EXPECT_EQ(fill->FillAmount(), 1) << "untouched before GAME";
  t.Play();
  t.Frames(1);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
  struct Case {
    float z, fill;
  } cases[] = {{250, 1}, {-10, 0}, {100, 0.5f}};
  for (const Case& c : cases) {
    user->transform().SetPosition({0, 0, c.z});
    t.Frames(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << c.z;
  }
  t.g.GM().SetState(GameStates::LEVELCOMPLETE);
  user->transform().SetPosition({0, 0, 150});
  t.Frames(2);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
}

// The end screens open over the level: the bar's canvas leaves the drawn canvases when the
// race ends either way, and shows during play.
TEST_F(LevelUi, TheBarHidesWhenTheRaceEnds) {
  const engine::ui::Canvas* canvas = t.Get<engine::ui::Canvas>("LevelCanvas");
  auto drawn = [&] {
    const auto& all = engine::ui::Canvas::EnabledIn(t.g.world);
    return std::find(all.begin(), all.end(), canvas) != all.end();
  };
  for (GameStates end : {GameStates::LEVELCOMPLETE, GameStates::GAMEOVER}) {
    t.g.GM().SetState(GameStates::GAME);
    t.Frames(1);
    EXPECT_TRUE(drawn()) << "in play";
    t.g.GM().SetState(end);
    t.Frames(1);
    EXPECT_FALSE(drawn()) << engine::EnumToString(end);
  }
}

TEST_F(LevelUi, FlagsGoRoundWithoutRepeatsAndStartOverWhenAllAreOut) {
  std::set<const engine::Sprite*> round = {NewFlagImage(), NewFlagImage(), NewFlagImage()};
  EXPECT_EQ(round.size(), 3u);
  EXPECT_EQ(round.count(nullptr), 0u);
  // The fourth starts the next round: it and the two after it are the three flags again.
  std::set<const engine::Sprite*> next = {NewFlagImage(), NewFlagImage(), NewFlagImage()};
  EXPECT_EQ(next, round);
}

TEST_F(LevelUi, OneFlagGoesOnEveryImage) {
  flags->spriteContainer = {Sprite("flag_green")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NewFlagImage(), Sprite("flag_green").Get());
}

// A set listing a picture twice counts it once: every round holds both pictures, and drawing
// never hangs.
TEST_F(LevelUi, AFlagListedTwiceCountsOnceForTheRound) {
  flags->spriteContainer = {Sprite("flag_red"), Sprite("flag_red"), Sprite("flag_blue")};
  for (int round = 0; round < 20; ++round) {
    const engine::Sprite* a = flags->GetRandomFlag().Get();
    const engine::Sprite* b = flags->GetRandomFlag().Get();
    EXPECT_NE(a, b) << round;
    EXPECT_TRUE(a == Sprite("flag_red").Get() || a == Sprite("flag_blue").Get());
  }
}

class SmoothBar : public UI::ProgressBarBase {
 public:
  static void DeclareFields(engine::FieldList<SmoothBar>& f) { UI::ProgressBarBase::DeclareFields(f); }
};

TEST_F(LevelUi, ASmoothedBarMovesItsShareOfTheWayEachCall) {
  engine::TypeRegistry::Global().Register<SmoothBar>();
  auto* bar = t.Find("LevelCanvas/Fill")->AddComponent<SmoothBar>();
  bar->progressBarImage = fill;
  bar->fillSmoothness = 2;
  t.Frames(1);
  EXPECT_EQ(fill->FillAmount(), 0) << "starts empty";
  t.g.world.Frame(0.05f);
  bar->SetProgressBar(1);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);
  t.g.world.time().SetMaximumDeltaTime(1);  // a 1 s frame counts whole
  t.g.world.Frame(1);
  bar->SetProgressBar(0);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0);  // a share of 2 x 1 s, clamped to 1: all the way
}

}  // namespace
