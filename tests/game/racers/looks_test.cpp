// Team colours: the fixture racers paint their vehicles' visual pieces; the user is Blue, the
// rivals alternate Red and Yellow in spawn order; the shipped racers tell seven apart.
#include <gtest/gtest.h>

#include "game/racers/mesh_type_script.h"
#include "game/racers/team_color_binding.h"
#include "game/rivals/enemy_ai.h"
#include "game/rivals/player_spawner.h"
#include "racing_harness.h"
#include "render/material.h"
#include "../flow/game_harness.h"

namespace {

using Players::PlayerColor;

// The first visual piece stands for the whole body. No pointer on the way is checked, so the racer
// must already have an open vehicle whose part has at least one piece.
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
  // In spawn order: entry 0 is the user, and the last rival wraps round to red. The size check
  // above keeps both this index and racers[2] below in range.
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
  // LivePieces scans the whole world, not one racer's pieces. Without a vehicle the hitter takes
  // no hit, so the two pieces found below can only be the user's.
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
  // Bound to the renderer rather than to its material, so each pass of the loop reads what
  // SetColor has just assigned.
  const auto& renderer = *mesh->meshColorCombines[0].renderers[0];
  // Order matters: the rival starts Red, so the first Yellow is a real change, and None comes
  // straight after Yellow, so blue there has to be painted and cannot be left over.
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

namespace {

// The shipped racers: a full field of eight (the user and seven rivals) shows seven colours, all
// of them distinct materials of distinct colours.
TEST(Looks, TheShippedRacersOfAFullFieldWearSevenDistinctColours) {
  GameHarness g;
  // Must come before Boot, which loads from this root. Racing would point it at the fixtures,
  // hence the plain GameHarness here.
  g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
  ASSERT_TRUE(g.Boot()) << g.bootErrors;
  // The racers spawn as the level starts, the frame after it activates.
  ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1") && g.GM().userPlayer; }));
  auto* user = dynamic_cast<Players::PlayerBase*>(g.GM().userPlayer.Get());
  auto* rival = g.world.FindLoadedComponent<Players::EnemyFolder::EnemyAI>();
  ASSERT_TRUE(user && rival);
  std::vector<const engine::Material*> seen;
  std::vector<PlayerColor> colours;
  // Colours are worked out for eight racers from just two live ones: the user for index 0, and a
  // single rival whose palette serves indices 1 to 7.
  for (int i = 0; i < 8; ++i) {
    Players::PlayerBase* racer = i == 0 ? user : rival;
    const auto& palette = racer->entity().FindComponent<Players::TeamColorBinding>()->colors;
    // A rival's palette index wraps: with six colours, racer 7 gets (7 - 1) % 6 = 0, the same as
    // racer 1.
    const PlayerColor colour = palette[i == 0 ? 0 : (i - 1) % palette.size()];
    colours.push_back(colour);
    seen.push_back(racer->entity().FindComponent<Players::MeshTypeScript>()->meshColorCombines[0].MaterialOf(colour).Get());
  }
  std::vector<engine::Color> distinct;
  // Stops at seven because the eighth racer may repeat a colour.
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(seen[i], nullptr) << i;
    for (const engine::Color& c : distinct) {
      // Summed channel difference, alpha left out: (1, 0, 0) against (1, 0.2, 0) gives 0.2 and
      // fails, against (1, 0.5, 0) it gives 0.5 and passes.
      const float d = std::abs(c.r - seen[i]->color.r) + std::abs(c.g - seen[i]->color.g) + std::abs(c.b - seen[i]->color.b);
      EXPECT_GT(d, 0.25f) << "racer " << i << " (" << engine::EnumToString(colours[i]) << ") looks like another";
    }
    // Added only after the comparison, so no colour is measured against itself.
    distinct.push_back(seen[i]->color);
  }
}

}  // namespace
