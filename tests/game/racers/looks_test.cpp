// Team colours: the fixture racers paint their vehicles' visual pieces; the user is Blue, the
// rivals alternate Red and Yellow in spawn order.
#include <gtest/gtest.h>

#include "game/racers/mesh_type_script.h"
#include "game/racers/team_color_binding.h"
#include "game/rivals/player_spawner.h"
#include "racing_harness.h"

namespace {

using Players::PlayerColor;

std::string LookOf(Players::PlayerBase* racer) {
  auto* part = Racing::Vehicle(racer)->entity().FindComponentInDescendants<Players::VehicleFolder::VehiclePart>();
  return part->VehiclePieces()[0]->entity().FindComponent<engine::Renderer>()->Material().Path();
}

TEST(Looks, SpawnedRacersWearTheirTeamColours) {
  Racing r;
  ASSERT_TRUE(r.Load("Spawns")) << r.g.bootErrors;
  r.Frames(1);
  const auto& racers = r.Level().PlayerSpawner->SpawnedPlayers();
  ASSERT_EQ(racers.size(), 4u);
  const char* expected[] = {"materials/blue.json", "materials/red.json", "materials/yellow.json", "materials/red.json"};
  for (size_t i = 0; i < racers.size(); ++i) EXPECT_EQ(LookOf(racers[i]), expected[i]) << racers[i]->Name();
  // Bodies shown later are painted too.
  racers[2]->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::Bicycle);
  EXPECT_EQ(LookOf(racers[2]), "materials/yellow.json");
}

TEST(Looks, ThrownPiecesWearTheColourOfThePiecesThatBrokeOff) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  auto* user = r.PlaceUser({0, 0, 0});
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy1")};
  r.Frames(2);
  crash.hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  ASSERT_TRUE(crash.Into(user));
  const auto pieces = r.LivePieces();
  ASSERT_EQ(pieces.size(), 2u);
  for (auto* p : pieces) EXPECT_EQ(p->currentRenderer->Material().Path(), "materials/blue.json");
}

TEST(Looks, EveryColourPicksItsMaterialAndNonePaintsBlue) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  auto* rival = r.PlaceRival({0, 0, 0}, "Enemy1");
  r.Frames(1);
  EXPECT_EQ(rival->entity().FindComponent<Players::TeamColorBinding>()->Painted(), PlayerColor::Red) << "placed by hand";
  auto* mesh = rival->entity().FindComponent<Players::MeshTypeScript>();
  const auto& renderer = *mesh->meshColorCombines[0].renderers[0];
  struct Case {
    PlayerColor color;
    const char* material;
  } cases[] = {{PlayerColor::Yellow, "materials/yellow.json"},
               {PlayerColor::Red, "materials/red.json"},
               {PlayerColor::Blue, "materials/blue.json"},
               {PlayerColor::Yellow, "materials/yellow.json"},
               {PlayerColor::None, "materials/blue.json"},
               {static_cast<PlayerColor>(9), "materials/blue.json"}};
  for (const Case& c : cases) {
    mesh->SetColor(c.color);
    EXPECT_EQ(renderer.Material().Path(), c.material) << static_cast<int>(c.color);
  }
}

}  // namespace
