// The end screens' race result: place words for the places a race can give, and, on the shipped
// main scene, the user's place and this race's coins written as the race ends and forgotten at
// the next level's menu.
#include "game/ui/race_result.h"

#include <gtest/gtest.h>

#include "game/collectables/currency.h"
#include "game/racers/player_base.h"
#include "game/rivals/enemy_ai.h"
#include "../flow/game_harness.h"

namespace {

TEST(RaceResult, PlaceWords) {
  const std::pair<int, const char*> cases[] = {
      {1, "1st place"},   {2, "2nd place"},   {3, "3rd place"},   {4, "4th place"},  {8, "8th place"},
      {11, "11th place"}, {12, "12th place"}, {13, "13th place"}, {21, "21st place"}, {112, "112th place"},
      {0, ""},            {-1, ""}};
  for (const auto& [place, words] : cases) EXPECT_EQ(UI::RaceResult::PlaceWords(place), words) << place;
}

UI::RaceResult* ResultOn(GameHarness& g, const std::string& screen) {
  engine::Entity* e = g.world.FindEntity(screen);
  return e ? e->FindComponent<UI::RaceResult>() : nullptr;
}

TEST(RaceResult, TheEndScreensShowThePlaceAndThisRacesCoins) {
  GameHarness g;
  g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
  ASSERT_TRUE(g.Boot()) << g.bootErrors;
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1"); }));
  g.Run(0.6f);
  g.PressKey(engine::Key::Enter);
  ASSERT_EQ(g.GM().GameState(), GameStates::GAME);
  auto* user = dynamic_cast<Players::PlayerBase*>(g.GM().userPlayer.Get());
  auto* rival = g.world.FindLoadedComponent<Players::EnemyFolder::EnemyAI>();
  ASSERT_TRUE(user && rival);
  UI::RaceResult* won = ResultOn(g, "UI/LevelComplete");
  UI::RaceResult* lost = ResultOn(g, "UI/GameOver");
  ASSERT_TRUE(won && lost);

  Collectables::Currency::OnMoneyCollectForUiMove.Raise(&user->transform(), 5);
  Collectables::Currency::OnMoneyCollectForUiMove.Raise(&user->transform(), 10);
  Players::PlayerBase::OnAnyRacerEvent.Raise(*rival, {.kind = Players::RacerEventKind::Finish, .count = 1});
  Players::PlayerBase::OnAnyRacerEvent.Raise(*user, {.kind = Players::RacerEventKind::Finish, .count = 2});
  g.GM().SetState(GameStates::GAMEOVER);
  EXPECT_EQ(lost->placeText->text, "2nd place");
  g.GM().SetState(GameStates::LEVELCOMPLETE);
  EXPECT_EQ(won->placeText->text, "2nd place");
  EXPECT_EQ(won->coinsText->text, "+15");

  // The next level's race starts from nothing.
  g.GM().LoadNextLevel();
  ASSERT_TRUE(g.RunUntil([&] { return g.GM().GameState() == GameStates::MENU; }, 10));
  EXPECT_EQ(won->Coins(), 0);
  EXPECT_EQ(won->Place(), 0);
}

}  // namespace
