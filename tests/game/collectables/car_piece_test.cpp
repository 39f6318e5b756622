// Car pieces thrown by a real hit, collected by real collectors. The user is hit once (its
// skateboard throws 2 pieces, then it slides far away); rivals riding nothing collect them.
#include <gtest/gtest.h>

#include "../racers/racing_harness.h"
#include "game/core/pools_manager.h"
#include "game/vehicles/vehicle_effect_controller.h"
#include "physics/constant_force.h"

namespace {

using Lines = std::vector<std::string>;
using Players::VehicleFolder::VehicleType;
using Collectables::CollectableCarPiece;

class CarPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    b = r.PlaceRival({50, 0, 50}, "B");
    c = r.PlaceRival({-50, 0, 50}, "C");
    r.Frames(2);
    b->VehicleMeshController()->OpenVehicle(VehicleType::None);
    c->VehicleMeshController()->OpenVehicle(VehicleType::None);
    Crash crash{r, b};
    ASSERT_TRUE(crash.Into(user));
    ASSERT_TRUE(crash.Away());
    r.Seconds(1.5f);  // the pieces land; the user is far away by now
    pieces = r.LivePieces();
    ASSERT_EQ(pieces.size(), 2u);
    pieces[1]->transform().SetPosition({6, 0.15f, 6});  // apart, so that a collector takes one at a time
    r.Seconds(0.5f);
    r.ClearTrace();
  }
  // Puts a racer's collector on a piece and runs a physics step.
  void Over(Players::PlayerBase* racer, CollectableCarPiece* piece) {
    const glm::vec3 p = piece->transform().Position();
    racer->transform().SetPosition({p.x, 0, p.z});
    Crash{r, racer}.Step();
  }
  size_t FreeInPool() { return r.Level().GetCollectableCarPiecePool().Core()->FreeCount(); }

  Racing r;
  Players::UserPlayer* user = nullptr;
  Players::PlayerBase* b = nullptr;
  Players::PlayerBase* c = nullptr;
  std::vector<CollectableCarPiece*> pieces;
};

TEST_F(CarPieces, ARacerTakesAPieceItFliesToItShrinksAndGoesBackToThePool) {
  CollectableCarPiece* piece = pieces[0];
  EXPECT_TRUE(piece->CanCollect());
  EXPECT_LT(piece->transform().Position().y, 0.5f) << "it lies on the track";
  const size_t free = FreeInPool();
  Over(b, piece);
  EXPECT_EQ(r.Trace("collect"), Lines{"collect B User 1/10"});
  EXPECT_EQ(b->VehicleProgressController()->CurrentProgress(), 1);
  EXPECT_FALSE(piece->CanCollect());
  EXPECT_TRUE(piece->entity().FindComponent<engine::Collider>()->IsTrigger());
  // It flies toward B's collect point (1 above B's root) while it shrinks.
  b->transform().SetPosition(b->transform().Position() + glm::vec3(5, 0, 0));
  r.Seconds(0.4f);
  const glm::vec3 goal = b->collectPoint->transform().Position();
  EXPECT_LT(glm::length(piece->transform().Position() - goal), 0.2f);
  EXPECT_LT(piece->transform().LocalScale().x, 0.8f * 0.3f);
  r.Seconds(0.45f);
  // Back in the pool, as it was before it was thrown.
  EXPECT_EQ(FreeInPool(), free + 1);
  EXPECT_FALSE(piece->entity().ActiveSelf());
  EXPECT_TRUE(piece->CanCollect());
  EXPECT_EQ(piece->transform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(piece->entity().FindComponent<engine::Collider>()->IsTrigger());
  EXPECT_FALSE(piece->entity().FindComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_TRUE(piece->entity().FindComponent<engine::ConstantForce>()->Enabled());
  EXPECT_EQ(r.Level().PiecesOut(), 1u);
}

TEST_F(CarPieces, ARacerNeverCollectsWhatItsOwnVehicleThrew) {
  user->transform().SetPosition({pieces[0]->transform().Position().x, 0, pieces[0]->transform().Position().z});
  r.Frames(3);
  EXPECT_TRUE(r.Trace("collect").empty());
  EXPECT_TRUE(pieces[0]->CanCollect());
}

// A piece on its way to one racer that passes through another's collector counts once, for the
// racer that took it first, and keeps flying to it.
TEST_F(CarPieces, APieceCountsOnceForTheRacerThatTookItFirst) {
  CollectableCarPiece* piece = pieces[0];
  Over(b, piece);
  Over(c, piece);
  r.Frames(2);
  EXPECT_EQ(r.Trace("collect"), Lines{"collect B User 1/10"});
  EXPECT_EQ(c->VehicleProgressController()->CurrentProgress(), 0);
  EXPECT_EQ(piece->TargetPlayerBase.Get(), b);
}

TEST_F(CarPieces, OnlyTheUsersCollectionsLightItsVehicleUp) {
  Over(b, pieces[0]);
  EXPECT_FALSE(r.Vehicle(user)->VehicleEffectController()->IsHighlighted());
  // The user collects a piece thrown by somebody else.
  pieces[1]->PlayerBase = c;
  Over(user, pieces[1]);
  EXPECT_EQ(r.Trace("collect"), (Lines{"collect B User 1/10", "collect User C 1/10"}));
  EXPECT_TRUE(r.Vehicle(user)->VehicleEffectController()->IsHighlighted());
}

// Pieces come from the main scene's pool, so they would outlive their level: a new level starts
// with every piece of the last one back in the pool.
TEST_F(CarPieces, ALevelThatGoesTakesItsPiecesBackToThePool) {
  Over(b, pieces[0]);  // one flying, one lying
  auto* pool = Structure::Pool_Spawner::PoolsManager::Instance()->GetMyPoolSimple<CollectableCarPiece>().Core();
  Managers::SceneLoader::Instance()->LoadSpecificScene("Spawns");
  ASSERT_TRUE(r.g.RunUntil([&] { return r.g.InLevel("Spawns"); }, 5));
  r.Seconds(1);
  EXPECT_TRUE(r.LivePieces().empty());
  EXPECT_EQ(pool->FreeCount(), 40u);
  for (auto* p : pieces) {
    EXPECT_FALSE(p->entity().ActiveSelf());
    EXPECT_TRUE(p->CanCollect());
    EXPECT_EQ(p->transform().LocalScale(), glm::vec3(1.0f));
  }
}

}  // namespace
