#pragma once
// What the race earned, on an end screen: the user's place ("1st place", "6th place") and the
// money it picked up in this race ("+15"). It follows the race from each level's MENU: the
// user's finish gives the place (a race ended by its time limit places the user too), and every
// coin the user takes adds its value. The texts are written when the race ends (LEVELCOMPLETE
// or GAMEOVER), before the screen shows; a text left unset is not written.
#include <string>

#include "game/core/game_stated_component.h"
#include "ui/text.h"

namespace Players {
class PlayerBase;
struct RacerEvent;
}  // namespace Players
namespace engine {
class Transform;
}

namespace UI {

class RaceResult : public Utilities::GameStatedComponent {
 public:
  engine::Ref<engine::ui::Text> placeText;
  engine::Ref<engine::ui::Text> coinsText;

  static void DeclareFields(engine::FieldList<RaceResult>& f) {
    f.Add("placeText", &RaceResult::placeText);
    f.Add("coinsText", &RaceResult::coinsText);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!placeText && !coinsText) issues.push_back({"placeText", "a race result needs a place or a coins text"});
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnStateChange(GameStates state) override;

  // "1st place", "2nd place", "3rd place", "4th place", ... "11th place", "21st place"; "" for none.
  static std::string PlaceWords(int place);
  int Place() const { return _place; }
  int Coins() const { return _coins; }

  void OnRacerEvent(Players::PlayerBase& racer, const Players::RacerEvent& e);
  void OnCoin(engine::Transform* coin, int value);

 private:
  int _place = 0;  // 0 until the user is placed
  int _coins = 0;
};

}  // namespace UI
