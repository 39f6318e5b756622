#pragma once
// A world-space text label ("3/10" over a stack receiver, a price over an upgrade pad),
// drawn with the fonts and layout UI texts use (font.h, text_layout.h), in DejaVu Sans or
// Sans Bold. `size` is the height of a line in world units; the text is centred on the entity,
// its lines aligned within it. Glyphs are rasterised near the size the label shows at. A
// billboard label turns to the camera by itself; otherwise it reads correctly from the side
// its forward (+z) points to, so turning the entity to look at the camera shows it the right
// way round.
#include <string>
#include <utility>

#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/enum_names.h"
#include "core/fields.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
  static constexpr std::pair<TextAlign, const char*> values[] = {
      {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
};

class TextLabel : public Component {
 public:
  static constexpr double kMaxSize = 1000;  // world units

  static void DeclareFields(FieldList<TextLabel>& f) {
    f.Add("text", &TextLabel::text, std::string());
    f.Add("size", &TextLabel::size, 0.5f).MoreThan(0).AtMost(kMaxSize);
    f.Add("color", &TextLabel::color, Color::White());
    f.Add("align", &TextLabel::align, TextAlign::Center);
    f.Add("bold", &TextLabel::bold, true);
    f.Add("billboard", &TextLabel::billboard, false);
  }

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
