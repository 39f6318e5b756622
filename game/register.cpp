#include "game/register.h"

#include "core/component_type.h"
#include "game/collectables/collectable_car_piece.h"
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
#include "game/ui/overlay.h"
#include "game/ui/ui_manager.h"

void RegisterGameComponents() {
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
  r.Register<LevelInfo>();
  // ui
  r.Register<UI::UIManager>();
  r.Register<UI::AlwaysOnCanvasManager>();
  r.Register<UI::JoyStickCanvas>();
  r.Register<UI::CanvasManagers::MenuCanvasManager>();
  r.Register<UI::CanvasManagers::GamePlayCanvasManager>();
  r.Register<UI::CanvasManagers::LevelCompleteCanvasManager>();
  r.Register<UI::CanvasManagers::GameOverCanvasManager>();
  r.Register<UI::CurrencyCanvasManager>();
  r.Register<UI::SettingCanvasManager>();
  r.Register<UI::CurrencySpawner>();
  r.Register<UI::MoneyUI>();
  // collectables
  r.Register<Collectables::CollectableCarPiece>();
}
