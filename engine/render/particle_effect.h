#pragma once
// A particle effect: sparks, dust and puffs, drawn as camera-facing soft discs in one batch
// with every other effect.
//
// Play() emits `burst` particles at once and then `rate` per second for `duration` seconds
// (for ever when `loop`); Stop() ends the emission and lets the living particles fade out.
// Each particle leaves the entity within `radius`, inside a cone of `spread` degrees around
// the entity's up axis, at `speed` (± speedVariance), falls with `gravity` (units/s²), and
// over its `lifetime` goes from startColor/startSize to endColor/endSize.
//
// The simulation runs in the after-update pass whether or not anything is drawn, so headless
// runs see the same IsPlaying(). It draws from its own generator, not the game's, so effects
// never change the course of a seeded race.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleEffect : public Component {
 public:
  static constexpr int kMaxParticles = 10000;  // alive at once, and in one burst
  static constexpr double kMaxRate = 100000;   // per second
  static constexpr double kMaxSize = 1000;     // emission radius and particle sizes

  static void DeclareFields(FieldList<ParticleEffect>& f) {
    f.Add("playOnEnable", &ParticleEffect::playOnEnable, false);
    f.Add("loop", &ParticleEffect::loop, false);
    f.Add("duration", &ParticleEffect::duration, 0.5f);
    f.Add("burst", &ParticleEffect::burst, 12).Within(0, kMaxParticles);
    f.Add("rate", &ParticleEffect::rate, 0.0f).Within(0, kMaxRate);
    f.Add("maxParticles", &ParticleEffect::maxParticles, 200).Within(1, kMaxParticles);
    f.Add("lifetime", &ParticleEffect::lifetime, 0.8f);
    f.Add("speed", &ParticleEffect::speed, 3.0f);
    f.Add("speedVariance", &ParticleEffect::speedVariance, 1.0f);
    f.Add("spread", &ParticleEffect::spread, 35.0f);
    f.Add("radius", &ParticleEffect::radius, 0.1f).Within(0, kMaxSize);
    f.Add("gravity", &ParticleEffect::gravity, 6.0f);
    f.Add("startColor", &ParticleEffect::startColor, Color::White());
    f.Add("endColor", &ParticleEffect::endColor, Color{1, 1, 1, 0});
    f.Add("startSize", &ParticleEffect::startSize, 0.25f).Within(0, kMaxSize);
    f.Add("endSize", &ParticleEffect::endSize, 0.05f).Within(0, kMaxSize);
    f.Add("worldSpace", &ParticleEffect::worldSpace, true);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  bool playOnEnable = false;
  bool loop = false;
  float duration = 0.5f;
  int burst = 12;
  float rate = 0.0f;  // particles per second while emitting
  int maxParticles = 200;
  float lifetime = 0.8f;
  float speed = 3.0f;
  float speedVariance = 1.0f;
  float spread = 35.0f;  // cone half-angle, degrees
  float radius = 0.1f;
  float gravity = 6.0f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float startSize = 0.25f;
  float endSize = 0.05f;
  bool worldSpace = true;  // false: particles move with the entity

  void Play();
  void Stop();   // ends emission; living particles finish their lives
  void Clear();  // removes every particle at once
  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Colour and size of a particle at its age.
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;
  // Where a particle is drawn (its position, moved with the entity when not in world space).
  glm::vec3 DrawPosition(const Particle& p) const;

  // Advances the simulation by `dt` seconds (the after-update pass calls it with the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  void Emit(int count);
  float NextFloat();  // 0..1 from the effect's own generator

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;   // seconds since Play
  float emitCarry_ = 0.0f;  // fractional particles owed by the rate
  uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
