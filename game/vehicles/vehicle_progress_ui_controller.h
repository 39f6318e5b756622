#pragma once
// The progress bar floating over a racer: a world-space panel turned toward the camera, a fill
// that glides toward the progress and snaps onto it once within 0.01, and (on the user's racer)
// the icon of the vehicle to come.
#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "render/sprite.h"
#include "ui/image.h"

namespace Players::VehicleFolder {

class VehicleProgressUIController : public engine::Component {
 public:
  engine::Ref<engine::Entity> uiTransform;
  engine::Ref<engine::Entity> nextVehicleImageParent;
  engine::Ref<engine::ui::Image> nextVehicleImage;
  engine::Ref<engine::ui::Image> fillImage;
  float fillSmoothness = 5;

  static void DeclareFields(engine::FieldList<VehicleProgressUIController>& f) {
    f.Add("uiTransform", &VehicleProgressUIController::uiTransform);
    f.Add("nextVehicleImageParent", &VehicleProgressUIController::nextVehicleImageParent);
    f.Add("nextVehicleImage", &VehicleProgressUIController::nextVehicleImage);
    f.Add("fillImage", &VehicleProgressUIController::fillImage);
    f.Add("fillSmoothness", &VehicleProgressUIController::fillSmoothness, 5.0f);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OnUpdate() override;

  void UpdateProgressText(float progress);
  void SetNextVehicleImage(const engine::AssetRef<engine::Sprite>& vehicleIcon);
  void DeactivateNextVehicleParent();

  float TargetProgress() const { return _currentProgress; }
  bool IsFilling() const { return _canFillChange; }

 private:
  float _currentProgress = 0;
  bool _canFillChange = false;
};

}  // namespace Players::VehicleFolder
