#pragma once
// The highlight of a vehicle body. It is off when the body is made; each piece the user's racer
// collects lights it up for `duration` seconds (a later piece starts the time again).
#include "core/entity.h"
#include "core/fields.h"
#include "core/world.h"
#include "render/highlight_effect.h"

namespace Players::VehicleFolder {

class VehicleEffectController final : public engine::Component {
 public:
  float duration = 0.8f;

  static void DeclareFields(engine::FieldList<VehicleEffectController>& f) {
    f.Add("duration", &VehicleEffectController::duration, 0.8f);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!(duration >= 0)) issues.push_back({"duration", "must not be negative"});
  }

  void OnCreate() override {
    _highlightEffect = entity().FindComponent<engine::HighlightEffect>();
    Refit();
  }
  void OnUpdate() override {
    if (_timer <= 0) return;
    _timer -= world().time().DeltaTime();
    if (_timer <= 0 && _highlightEffect) _highlightEffect->SetEnabled(false);
  }

  void SetHighlightEffect() {
    if (!_highlightEffect) return;
    _highlightEffect->SetEnabled(true);
    _timer = duration;
  }
  bool IsHighlighted() const { return _highlightEffect && _highlightEffect->Enabled(); }
  // Switched off, as when made.
  void Refit() {
    _timer = 0;
    if (_highlightEffect) _highlightEffect->SetEnabled(false);
  }

 private:
  engine::Ref<engine::HighlightEffect> _highlightEffect;
  float _timer = 0;
};

}  // namespace Players::VehicleFolder
