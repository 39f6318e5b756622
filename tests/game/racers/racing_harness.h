#pragma once
// A headless game over the racing fixtures (tests/game/racers/fixtures): the main scene with the
// managers and a piece pool, level scenes with a ground, a follow camera, a racer spawner and
// rival targets, and racer templates riding skateboards (3 hits, 2 pieces per hit, 8 visual
// pieces) and bicycles. Tests place racers where they want them, or let the spawner do it.
#include <algorithm>
#include <string>
#include <vector>

#include "../flow/game_harness.h"
#include "core/assets.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_death_controller.h"
#include "game/racers/player_movement.h"
#include "game/racers/user_player.h"
#include "game/rivals/enemy_ai.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_part.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_piece.h"
#include "game/vehicles/vehicle_progress_controller.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"

class Racing {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `shared`: a store that outlives this game (a second boot of it is a restart).
  explicit Racing(engine::Storage* shared = nullptr) : g(shared) { g.world.assets().SetRoot(RACING_FIXTURES_DIR); }

  // Boots the main scene into `level` and waits for the level's menu.
  bool Load(const std::string& level) {
    if (!g.Boot([&] { Managers::SceneLoader::Instance()->SetAllScenes({level}); })) return false;
    return g.RunUntil([&] { return g.InLevel(level); }, 5);
  }

  // A racer cloned from a template into the level, at `position`, started by the next frame.
  template <class T = Players::PlayerBase>
  T* Place(const std::string& tmpl, glm::vec3 position, const std::string& name = "") {
    engine::LoadErrors errors;
    auto asset = g.world.assets().Load<engine::EntityTemplate>(tmpl, errors);
    if (!asset) {
      ADD_FAILURE() << errors.Format();
      return nullptr;
    }
    engine::CloneOptions options;
    options.scene = Level().entity().Scene();
    engine::Entity* e = g.world.Clone(*asset->Root(), options);
    e->transform().SetPosition(position);
    if (!name.empty()) e->SetName(name);
    return e->FindComponent<T>();
  }
  Players::UserPlayer* PlaceUser(glm::vec3 p, const std::string& name = "User") {
    return Place<Players::UserPlayer>("templates/user.json", p, name);
  }
  Players::EnemyFolder::EnemyAI* PlaceRival(glm::vec3 p, const std::string& name) {
    return Place<Players::EnemyFolder::EnemyAI>("templates/rival.json", p, name);
  }

  void Play() { g.GM().SetState(GameStates::GAME); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) g.world.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // The input a person gives: the gamepad stick feeds the on-screen joystick.
  void Stick(glm::vec2 v) { g.input.SetGamepadStick(v); }

  LevelInfo& Level() { return *g.GM().levelInfo; }
  // Trace lines starting with `word` (and a space).
  std::vector<std::string> Trace(const std::string& word) const {
    std::vector<std::string> out;
    for (const auto& line : g.trace) {
      if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    }
    return out;
  }
  void ClearTrace() { g.trace.clear(); }

  static Players::VehicleFolder::VehicleMesh* Vehicle(Players::PlayerBase* r) {
    return r->VehicleMeshController()->CurrentVehicle();
  }
  static Players::VehicleFolder::VehiclePartParent* Parts(Players::PlayerBase* r) { return Vehicle(r)->PartParent(); }
  static engine::RigidBody* Body(Players::PlayerBase* r) { return r->entity().FindComponent<engine::RigidBody>(); }
  static engine::Collider* RootCollider(Players::PlayerBase* r) { return r->entity().FindComponent<engine::Collider>(); }
  static engine::Collider* Collector(Players::PlayerBase* r) { return r->PlayerCollisionController()->collectCollider.Get(); }
  // Driving: a kinematic trigger volume with its collector on.
  static bool Driving(Players::PlayerBase* r) {
    return Body(r)->IsKinematic() && RootCollider(r)->IsTrigger() && Collector(r)->Enabled();
  }

  // Car pieces out of the pool, lying on the track or flying to a racer.
  std::vector<Collectables::CollectableCarPiece*> LivePieces() {
    std::vector<Collectables::CollectableCarPiece*> out;
    for (engine::SceneId s : g.world.LoadedScenesInOrder()) {
      for (engine::Entity* root : g.world.Roots(s)) {
        if (auto* p = root->FindComponent<Collectables::CollectableCarPiece>(); p && root->ActiveInHierarchy()) out.push_back(p);
      }
    }
    return out;
  }

  GameHarness g;
};

// Crashes: a hitter on no vehicle (so only the struck racer takes the hit) driven into a racer.
struct Crash {
  Racing& r;
  Players::PlayerBase* hitter;

  // The hitter's root enters the racer's vehicle from `side` (world offset from its root).
  bool Into(Players::PlayerBase* racer, glm::vec3 side = {0, 0, 0.8f}) {
    hitter->transform().SetPosition(racer->transform().Position() + side);
    return Step();
  }
  // Far from everybody: every part it touched lets it go.
  bool Away() {
    hitter->transform().SetPosition({50, 0, 50});
    return Step();
  }
  // Runs frames until a physics step has run.
  bool Step() {
    auto* physics = engine::PhysicsWorld::Find(r.g.world);
    const uint64_t before = physics ? physics->StepCount() : 0;
    for (int i = 0; i < 4; ++i) {
      r.Frames(1);
      if (physics && physics->StepCount() > before) return true;
    }
    return false;
  }
};
