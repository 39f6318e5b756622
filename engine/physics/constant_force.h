#pragma once
// Adds a fixed force (and torque) to the rigid body on its entity at every physics step while
// it is enabled. World-space, continuous (mass-scaled over the step).
#include <glm/glm.hpp>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class ConstantForce final : public Component {
 public:
  glm::vec3 force{0.0f};
  glm::vec3 torque{0.0f};

  static void DeclareFields(FieldList<ConstantForce>& f) {
    f.Add("force", &ConstantForce::force, glm::vec3(0.0f));
    f.Add("torque", &ConstantForce::torque, glm::vec3(0.0f));
  }

  void OnPhysicsStep() override;
};

}  // namespace engine
