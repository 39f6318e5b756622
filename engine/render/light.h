#pragma once
// Scene lighting. DirectionalLight: sunlight shining along its entity's forward (+z), with a
// shadow map fitted around what the main camera sees up to `shadowDistance`. Environment: the
// ambient light and the fog toward the horizon (linear in distance from the camera, from
// fogStart to fogEnd, where it reaches fogColor). The first live one of each is used.
#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  static constexpr double kMaxShadowDistance = 10000;  // the shadow map's reach is a size

  static void DeclareFields(FieldList<DirectionalLight>& f) {
    f.Add("color", &DirectionalLight::color, Color::White());
    f.Add("intensity", &DirectionalLight::intensity, 1.0f);
    f.Add("shadows", &DirectionalLight::shadows, true);
    f.Add("shadowStrength", &DirectionalLight::shadowStrength, 0.6f);
    f.Add("shadowDistance", &DirectionalLight::shadowDistance, 60.0f).MoreThan(0).AtMost(kMaxShadowDistance);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  Color color = Color::White();
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no darkening, 1: shadowed parts get ambient only
  float shadowDistance = 60.0f;

  void OnEnable() override;
  void OnDisable() override;
};

class Environment : public Component {
 public:
  static void DeclareFields(FieldList<Environment>& f) {
    f.Add("ambient", &Environment::ambient, Color{0.45f, 0.48f, 0.55f, 1.0f});
    f.Add("fog", &Environment::fog, true);
    f.Add("fogColor", &Environment::fogColor, Color{0.56f, 0.76f, 0.93f, 1.0f});
    f.Add("fogStart", &Environment::fogStart, 40.0f);
    f.Add("fogEnd", &Environment::fogEnd, 160.0f);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  Color ambient{0.45f, 0.48f, 0.55f, 1.0f};
  bool fog = true;
  Color fogColor{0.56f, 0.76f, 0.93f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 160.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
