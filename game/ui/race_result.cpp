/*
 * Collects a race's result from events and writes it out when the race ends. Racer and coin events
 * update _place and _coins while the component is enabled, and OnStateChange either clears both or
 * shows them, depending on the state. The user's finish has to arrive before the end state,
 * because the texts are not rewritten afterwards.
 */
#include "game/ui/race_result.h"

#include <typeinfo>

#include "game/collectables/currency.h"
#include "game/racers/player_base.h"
#include "game/racers/user_player.h"

namespace UI {
namespace {
using RacerListener = engine::Delegate<void(Players::PlayerBase&, const Players::RacerEvent&)>;
using CoinListener = engine::Delegate<void(engine::Transform*, int)>;
}  // namespace

void RaceResult::OnEnable() {
  GameStatedComponent::OnEnable();
  Players::PlayerBase::OnAnyRacerEvent.Subscribe(RacerListener::Bind<&RaceResult::OnRacerEvent>(this));
  Collectables::Currency::OnMoneyCollectForUiMove.Subscribe(CoinListener::Bind<&RaceResult::OnCoin>(this));
}

void RaceResult::OnDisable() {
  GameStatedComponent::OnDisable();
  Players::PlayerBase::OnAnyRacerEvent.Unsubscribe(RacerListener::Bind<&RaceResult::OnRacerEvent>(this));
  Collectables::Currency::OnMoneyCollectForUiMove.Unsubscribe(CoinListener::Bind<&RaceResult::OnCoin>(this));
}

std::string RaceResult::PlaceWords(int place) {
  // A place of 0 means the user was not placed, and gives an empty text instead of "0th place".
  if (place <= 0) return "";
  const int tens = place % 100;
  const char* suffix = "th";
  // 11 to 13 keep "th" whatever their last digit: 112 leaves 12 here and stays "112th", while 22
  // reaches case 2 and becomes "22nd".
  if (tens < 11 || tens > 13) {
    switch (place % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(place) + suffix + " place";
}

void RaceResult::OnRacerEvent(Players::PlayerBase& racer, const Players::RacerEvent& e) {
  // typeid compares the exact dynamic type, so rivals are ignored, and so would be a class derived
  // from UserPlayer. For a Finish event, count holds the place.
  if (e.kind == Players::RacerEventKind::Finish && typeid(racer) == typeid(Players::UserPlayer)) _place = e.count;
}

void RaceResult::OnCoin(engine::Transform*, int value) { _coins += value; }

void RaceResult::OnStateChange(GameStates state) {
  if (state == GameStates::MENU) {
    _place = 0;
    _coins = 0;
    return;
  }
  if (state != GameStates::LEVELCOMPLETE && state != GameStates::GAMEOVER) return;
  if (placeText) placeText->SetText(PlaceWords(_place));
  if (coinsText) coinsText->SetText("+" + std::to_string(_coins));
}

}  // namespace UI
