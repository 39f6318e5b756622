/*
 * Simulates a pool of particles on the CPU, apart from any drawing. Play starts emission with a
 * burst; each Simulate step then ages and moves the living particles before emitting what the rate
 * owes, so new ones first move a step later. Positions are kept in world or entity space, and
 * DrawPosition resolves the difference.
 */
#include "render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/entity.h"
#include "core/world.h"
#include "render/render_world.h"

namespace engine {

void ParticleEffect::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Counts, the rate and sizes are limited where they are declared.
  if (duration < 0.0f) issues.push_back({"duration", "must not be negative"});
  // ColorAt and SizeAt divide by the lifetime; the negated test rejects NaN as well.
  if (!(lifetime > 0.0f)) issues.push_back({"lifetime", "must be greater than 0"});
  if (speedVariance < 0.0f) issues.push_back({"speedVariance", "must not be negative"});
  if (spread < 0.0f || spread > 180.0f) issues.push_back({"spread", "must be between 0 and 180 degrees"});
}

float ParticleEffect::NextFloat() {
  // xorshift32: cheap, private to the effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, and the divisor lets the result reach both 0 and 1.
  return (rng_ >> 8) * (1.0f / 16777215.0f);
}

void ParticleEffect::Play() {
  // Restarts the emission clock but keeps living particles, which still count against
  // maxParticles.
  emitting_ = true;
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  // With 195 of 200 alive, a burst of 12 yields 5; the rest are dropped, not owed.
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  const glm::quat rotation = worldSpace ? transform().Rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 origin = worldSpace ? transform().Position() : glm::vec3(0.0f);
  // Equal steps of height cover equal areas of a sphere, so an even pick of y between this and 1
  // spreads directions evenly. At 90 degrees y runs from 0 to 1.
  const float cosMax = std::cos(glm::radians(spread));
  for (int i = 0; i < count; ++i) {
    // A direction uniform over the cone's cap around +y.
    const float y = cosMax + (1.0f - cosMax) * NextFloat();
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float phi = glm::two_pi<float>() * NextFloat();
    const glm::vec3 dir(r * std::cos(phi), y, r * std::sin(phi));
    // A start point inside the emission sphere.
    glm::vec3 offset(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1);
    if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    Particle p;
    p.position = origin + rotation * (offset * radius);
    // Clamped at zero so a large variance cannot reverse the direction.
    p.velocity = rotation * dir * std::max(0.0f, speed + (NextFloat() * 2 - 1) * speedVariance);
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and `i` stays put, so the moved one is still aged in this
      // step. Order is not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  float window = dt;
  // Only the time left counts: at 0.48 of 0.5 seconds, a 0.05 step emits for 0.02.
  if (!loop) window = std::min(dt, std::max(0.0f, duration - emitTime_));
  emitTime_ += dt;
  emitCarry_ += rate * window;
  // At rate 10 and steps of 0.25, 2.5 are owed: 2 leave now, and the carried 0.5 makes it 3 next
  // time.
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= n;
  Emit(n);
  if (!loop && emitTime_ >= duration) emitting_ = false;
}

Color ParticleEffect::ColorAt(const Particle& p) const {
  return Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEffect::SizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

glm::vec3 ParticleEffect::DrawPosition(const Particle& p) const {
  if (worldSpace) return p.position;
  return transform().TransformPoint(p.position);
}

void ParticleEffect::OnEnable() {
  rng_ ^= Id().index * 2654435761u;
  // A zero state would make xorshift return zero for ever.
  if (rng_ == 0) rng_ = 0x9E3779B9u;
  particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, kMaxParticles)));
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
  // Living particles go at once instead of fading, so IsPlaying() turns false here.
  emitting_ = false;
  particles_.clear();
}

void ParticleEffect::OnAfterUpdate() { Simulate(world().time().DeltaTime()); }

}  // namespace engine
