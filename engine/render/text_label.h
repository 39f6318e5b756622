#pragma once
// A world-space text label ("3/10" over a stack receiver, a price over an upgrade pad),
// drawn with the shared font (font.h). `size` is the height of a line in world units; the
// text is centred on the entity. A billboard label turns to the camera by itself; otherwise it
// reads correctly from the side its forward (+z) points to, so turning the entity to look at
// the camera shows it the right way round.
#include <string>

#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"
#include "render/font.h"

namespace engine {

class TextLabel : public Component {
 public:
  static void DeclareFields(FieldList<TextLabel>& f) {
    f.Add("text", &TextLabel::text, std::string());
    f.Add("size", &TextLabel::size, 0.5f);
    f.Add("color", &TextLabel::color, Color::White());
    f.Add("align", &TextLabel::align, TextAlign::Center);
    f.Add("bold", &TextLabel::bold, true);
    f.Add("billboard", &TextLabel::billboard, false);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  std::string text;
  float size = 0.5f;
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool bold = true;
  bool billboard = false;

  void SetText(std::string value) { text = std::move(value); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
