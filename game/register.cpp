/*
 * Enters the game's component types in the engine's global type registry, and two data asset types
 * in a separate registry of their own. It is one straight pass without conditions. Each call names
 * a type as its template argument and passes nothing else, so no per-type settings are kept here.
 * The calls are grouped by area of the game. A new component needs its header among the includes
 * and a line in the matching group, while a new data asset type goes to the other registry.
 */
#include "game/register.h"

#include "core/component_type.h"
#include "core/assets.h"
#include "game/collectables/collect_controller.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/collectables/collectable_car_piece_spawner.h"
#include "game/collectables/currency.h"
#include "game/collectables/speed_collectable.h"
#include "game/collectables/stack/pace_upgrade_counter.h"
#include "game/collectables/stack/pace_upgrade_label.h"
#include "game/collectables/stack/player_stack.h"
#include "game/collectables/stack/player_stack_taker.h"
#include "game/collectables/stack/point.h"
#include "game/collectables/stack/stack_holder.h"
#include "game/collectables/stack/stack_point.h"
#include "game/collectables/stack/stack_point_manager.h"
#include "game/collectables/stack/user_pace_upgrade.h"
#include "game/collectables/stack/user_stack_manager.h"
#include "game/core/do_not_destroy_that.h"
#include "game/core/pools_manager.h"
#include "game/core/spawners.h"
#include "game/core/touch_and_look.h"
#include "game/core/wiggle.h"
#include "game/flow/analytics_event_manager.h"
#include "game/flow/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/flow/save_manager.h"
#include "game/flow/scene_loader.h"
#include "game/flow/vibration_manager.h"
#include "game/racers/anim_manager.h"
#include "game/racers/cam_type.h"
#include "game/racers/camera_follow.h"
#include "game/racers/cams_manager.h"
#include "game/racers/lerp_camera_position_and_rotation.h"
#include "game/racers/look_at_cam.h"
#include "game/racers/mesh_type_script.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_death_controller.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/rider_animation_binding.h"
#include "game/racers/team_color_binding.h"
#include "game/racers/user_movement.h"
#include "game/racers/user_player.h"
#include "game/rivals/enemy_ai.h"
#include "game/rivals/enemy_collision_controller.h"
#include "game/rivals/enemy_death_controller.h"
#include "game/rivals/enemy_distance_helper.h"
#include "game/rivals/enemy_effect_controller.h"
#include "game/rivals/enemy_movement.h"
#include "game/rivals/enemy_state_machine.h"
#include "game/rivals/enemy_target.h"
#include "game/rivals/enemy_target_parent.h"
#include "game/rivals/player_spawner.h"
#include "game/track/brick.h"
#include "game/track/finish_trigger.h"
#include "game/track/gate_group.h"
#include "game/track/gate_parent.h"
#include "game/track/oil_obstacle.h"
#include "game/track/vehicle_gate.h"
#include "game/track/wall_obstacle.h"
#include "game/ui/flag_container.h"
#include "game/ui/flag_ui_controller.h"
#include "game/ui/overlay.h"
#include "game/ui/player_progress_bar.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_attribute.h"
#include "game/vehicles/vehicle_collision_controller.h"
#include "game/vehicles/vehicle_effect_controller.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_part.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_piece.h"
#include "game/vehicles/vehicle_progress_attribute.h"
#include "game/vehicles/vehicle_progress_controller.h"
#include "game/vehicles/vehicle_progress_ui_controller.h"
#include "game/vehicles/vehicle_scale_controller.h"

// Works only through its effect on the two global registries: it takes nothing and returns
// nothing, so a caller has no result to test.
void RegisterGameComponents() {
  // The reference matters: plain auto would make r a separate object, and registrations made on a
  // copy would not reach the global registry.
  auto& r = engine::TypeRegistry::Global();
  // core
  r.Register<Utilities::DoNotDestroyThat>();
  r.Register<Utilities::AutoDestroy>();
  r.Register<Utilities::Wiggle>();
  r.Register<Utilities::LookAtToCamera>();
  r.Register<Utilities::SetStateWhenPlayerTouch>();
  r.Register<Structure::Pool_Spawner::PoolsManager>();
  r.Register<Structure::Pool_Spawner::SpawnPoint>();
  // flow
  r.Register<Managers::GameManager>();
  r.Register<Managers::AnalyticsEventManager>();
  r.Register<Managers::SaveManager>();
  r.Register<Managers::SceneLoader>();
  r.Register<Managers::SceneLoaders::LoadingSceneManager>();
  r.Register<Managers::Audio::AudioManager>();
  r.Register<Managers::VibrationManager>();
  // LevelInfo is in the global namespace, unlike its neighbours in Managers. UserPlayer::OnStart
  // reaches it through the game manager's levelInfo and stores itself there as the level's
  // userPlayer.
  r.Register<LevelInfo>();
  // ui
  r.Register<UI::UIManager>();
  r.Register<UI::AlwaysOnCanvasManager>();
  // UserMovement::GetInputs reads the joystick by way of the UIManager instance and its
  // joyStickCanvas. If a link on that way is missing, the input is (0, 0) and the user's racer
  // stays where it is.
  r.Register<UI::JoyStickCanvas>();
  r.Register<UI::CanvasManagers::MenuCanvasManager>();
  r.Register<UI::CanvasManagers::GamePlayCanvasManager>();
  r.Register<UI::CanvasManagers::LevelCompleteCanvasManager>();
  r.Register<UI::CanvasManagers::GameOverCanvasManager>();
  r.Register<UI::CurrencyCanvasManager>();
  r.Register<UI::SettingCanvasManager>();
  r.Register<UI::CurrencySpawner>();
  r.Register<UI::MoneyUI>();
  r.Register<UI::PlayerProgressBar>();
  r.Register<UI::FlagContainer>();
  r.Register<UI::FlagUIController>();
  // racers
  r.Register<Players::UserPlayer>();
  // The concrete class is registered because its base PlayerMovement has pure virtual methods and
  // cannot be instantiated. UserMovement leaves those hooks empty: it reads CanMove and works out
  // its pace anew on each update, so it has nothing to refresh when they change.
  r.Register<Players::UserMovement>();
  r.Register<Players::UserCollisionController>();
  r.Register<Players::UserDeathController>();
  // The derived type is the one registered. Its DeclareFields forwards to the template in
  // PlayerEffectController, which is how the three particle fields come to be declared for it.
  r.Register<Players::UserEffectController>();
  r.Register<Players::MeshTypeScript>();
  // Looks for a MeshTypeScript on its own entity each time it paints. Without one it still records
  // the colour, but no mesh receives it.
  r.Register<Players::TeamColorBinding>();
  r.Register<Players::AnimManager>();
  r.Register<Players::PlayerAnimManager>();
  // Finds its PlayerBase and AnimManager on its own entity when created. With no AnimManager
  // there, it ignores the racer's events.
  r.Register<Players::RiderAnimationBinding>();
  r.Register<CameraScripts::CameraFollow>();
  r.Register<CameraScripts::CamType>();
  r.Register<CameraScripts::CamsManager>();
  r.Register<CameraScripts::LerpCameraPositionAndRotation>();
  r.Register<CameraScripts::StatedLerpCameraPositionAndRotation>();
  r.Register<CameraScripts::LookAtCam>();
  // vehicles
  r.Register<Players::VehicleFolder::VehicleMeshController>();
  r.Register<Players::VehicleFolder::VehicleMesh>();
  // PlayerEffectController::OnCollect reaches this component through the racer's current
  // VehicleMesh, so the highlight belongs to the vehicle shown and not to the racer.
  r.Register<Players::VehicleFolder::VehicleEffectController>();
  r.Register<Players::VehicleFolder::VehicleProgressController>();
  r.Register<Players::VehicleFolder::VehicleProgressUIController>();
  r.Register<Players::VehicleFolder::VehicleScaleController>();
  r.Register<Players::VehicleFolder::VehiclePartParent>();
  r.Register<Players::VehicleFolder::VehiclePart>();
  r.Register<Players::VehicleFolder::VehiclePiece>();
  r.Register<Players::VehicleFolder::VehicleHealthBarController>();
  r.Register<Players::VehicleFolder::VehicleCollisionController>();
  // Data asset types have their own registry, held by reference for the same reason as r.
  // Registering one of them through r would put it in the component registry instead.
  auto& data = engine::DataAssetTypes::Global();
  // RiderAnimationBinding looks up a vehicle's attribute here by type to get the rider's pose,
  // seat position and visibility.
  data.Register<Players::VehicleFolder::VehicleAttributeParent>();
  data.Register<Players::VehicleFolder::VehicleProgressAttribute>();
  // collectables
  r.Register<Collectables::CollectableCarPiece>();
  r.Register<Collectables::CollectController>();
  r.Register<Collectables::CollectableCarPieceSpawner>();
  r.Register<Collectables::Currency>();
  r.Register<Collectables::SpeedCollectable>();
  // stacks
  r.Register<Collectables::Stack::Point>();
  r.Register<Collectables::Stack::UserStackManager>();
  r.Register<Collectables::Stack::PlayerStack>();
  r.Register<Collectables::Stack::PlayerStackTaker>();
  r.Register<Collectables::Stack::StackPointManager>();
  r.Register<Collectables::Stack::StackPoint>();
  r.Register<Collectables::Stack::StackHolder>();
  r.Register<Collectables::Stack::PaceUpgradeCounter>();
  r.Register<Collectables::Stack::UserPaceUpgrade>();
  r.Register<Collectables::Stack::PaceUpgradeLabel>();
  // track
  r.Register<WallObstacle>();
  // The track types are in the global namespace and so carry no qualifier.
  r.Register<OilObstacle>();
  r.Register<Brick>();
  r.Register<VehicleGate>();
  r.Register<GateGroup>();
  r.Register<GateParent>();
  r.Register<FinishTrigger>();
  // rivals
  r.Register<Players::EnemyFolder::EnemyAI>();
  // Shares PlayerMovement with UserMovement, so the multiplier, its reset count and the CanMove
  // rules are the same for rivals and for the user's racer.
  r.Register<Players::EnemyFolder::EnemyMovement>();
  r.Register<Players::EnemyFolder::EnemyCollisionController>();
  r.Register<Players::EnemyFolder::EnemyDeathController>();
  r.Register<Players::EnemyFolder::EnemyEffectController>();
  r.Register<Players::EnemyFolder::EnemyDistanceHelper>();
  r.Register<Players::EnemyFolder::EnemyTarget>();
  r.Register<Players::EnemyFolder::EnemyTargetParent>();
  // This one is in Players::StateMachines, not in EnemyFolder like the lines above it.
  r.Register<Players::StateMachines::EnemyStateMachine>();
  // The spawn index carried by a racer's Spawn event selects its team colour in TeamColorBinding,
  // so the order of spawning decides who wears which colour.
  r.Register<Players::PlayerSpawner>();
}
