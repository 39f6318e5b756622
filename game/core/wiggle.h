#pragma once
// An idle animation: turns at a steady speed and bobs up and down around where it started.
#include <cmath>

#include "core/entity.h"
#include "core/world.h"

namespace Utilities {

class Wiggle : public engine::Component {
 public:
  glm::vec3 rotationSpeed{0.0f};  // degrees per second about the own axes
  float yMagnitude = 0;
  float yFrequency = 0;  // radians per second

  static void DeclareFields(engine::FieldList<Wiggle>& f) {
    f.Add("rotationSpeed", &Wiggle::rotationSpeed);
    f.Add("yMagnitude", &Wiggle::yMagnitude);
    f.Add("yFrequency", &Wiggle::yFrequency);
  }

  glm::vec3 RotateValue{0.0f};
  glm::vec3 PositionValue{0.0f};

  void OnStart() override {
    _upWithYMagnitude = glm::vec3(0, 1, 0) * yMagnitude;
    _initialPosition = transform().LocalPosition();
  }
  void OnUpdate() override {
    const float dt = world().time().DeltaTime();
    const float t = static_cast<float>(world().time().GameTime());
    RotateValue = rotationSpeed * dt;
    PositionValue = _upWithYMagnitude * std::sin(yFrequency * t);
    transform().Rotate(RotateValue, engine::Space::Self);
    transform().SetLocalPosition(_initialPosition + PositionValue);
  }

 private:
  glm::vec3 _initialPosition{0.0f};
  glm::vec3 _upWithYMagnitude{0.0f};
};

}  // namespace Utilities
