#pragma once
// Haptic presets for short impacts. On this platform a preset is a brief rumble of every
// connected game controller that the input layer has opened; with none (a phone build without
// a vibrator backend, a headless run, a desktop without a gamepad) nothing happens. Every
// request is counted either way, so tests can see what the game asked for.
#include <cstdint>

namespace engine {

enum class HapticPreset { LightImpact, MediumImpact };

// Motor strengths (0..65535) and how long they run.
struct Rumble {
  uint16_t lowFrequency;
  uint16_t highFrequency;
  uint32_t durationMs;
};

// Light is well under half the strength and shorter than medium, so the two feel different.
Rumble RumbleOf(HapticPreset preset);

class Haptics {
 public:
  static Haptics& Global();

  // Rumbles the open game controllers; returns how many accepted the rumble.
  int PlayPreset(HapticPreset preset);

  uint64_t RequestedCount(HapticPreset preset) const { return requested_[Index(preset)]; }
  uint64_t RequestedCount() const { return requested_[0] + requested_[1]; }
  void ResetCounts() { requested_[0] = requested_[1] = 0; }

 private:
  static int Index(HapticPreset preset) { return preset == HapticPreset::LightImpact ? 0 : 1; }
  uint64_t requested_[2] = {0, 0};
};

}  // namespace engine
