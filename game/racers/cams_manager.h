#pragma once
// Switches between camera set-ups: SetCam(kind) shows every set-up of that kind and hides the
// others. For designer-made bindings.
#include <vector>

#include "core/entity.h"
#include "game/racers/cam_type.h"

namespace CameraScripts {

class CamsManager : public engine::Component {
 public:
  void OnCreate() override {
    _cameraTypes.clear();
    entity().FindComponentsInDescendants(_cameraTypes);
  }

  void SetCam(CameraScripts::CamTypeEnum camTypeEnum) {
    for (CamType* cam : _cameraTypes) cam->entity().SetActive(cam->camTypeEnum == camTypeEnum);
  }

 private:
  std::vector<CamType*> _cameraTypes;
};

}  // namespace CameraScripts
