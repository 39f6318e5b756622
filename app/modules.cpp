/*
 * Registers the engine modules' types and then the game's, once per process.
 */
#include "modules.h"

#include "anim/register_animation.h"
#include "audio/audio_components.h"
#include "game/register.h"
#include "nav/navigation_world.h"
#include "physics/physics_world.h"
#include "render/graphics.h"
#include "ui/register_ui_components.h"

namespace app {

void RegisterModules() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made from inside one of them returns at once.
  done = true;
  engine::RegisterPhysicsComponents();
  engine::RegisterNavigationComponents();
  engine::RegisterRenderComponents();
  engine::ui::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimationComponents();
  RegisterGameComponents();
}

}  // namespace app
