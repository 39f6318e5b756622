#pragma once
// Keeps its entity facing the main camera.
#include "core/entity.h"
#include "core/world.h"
#include "render/camera.h"

namespace CameraScripts {

class LookAtCam : public engine::Component {
 public:
  void OnUpdate() override {
    if (engine::Camera* cam = engine::Camera::Main(world())) transform().LookAt(cam->transform().Position());
  }
};

}  // namespace CameraScripts
