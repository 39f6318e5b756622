#include "haptics/haptics.h"

#include <SDL.h>

namespace engine {

Rumble RumbleOf(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::LightImpact: return {0x2800, 0x4000, 40};
    case HapticPreset::MediumImpact: return {0x7000, 0xA000, 80};
  }
  return {0, 0, 0};
}

Haptics& Haptics::Global() {
  static Haptics haptics;
  return haptics;
}

int Haptics::PlayPreset(HapticPreset preset) {
  ++requested_[Index(preset)];
  // The input layer owns the controllers (it opens them as they connect); without its
  // subsystem there is nothing to rumble, and this never starts SDL on its own.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return 0;
  const Rumble r = RumbleOf(preset);
  int rumbled = 0;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (!controller) continue;  // connected but not opened by the input layer
    if (SDL_GameControllerRumble(controller, r.lowFrequency, r.highFrequency, r.durationMs) == 0) ++rumbled;
  }
  return rumbled;
}

}  // namespace engine
