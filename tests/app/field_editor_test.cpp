// The inspector's field editor without any drawing: which widget each kind of designer field
// gets, and edits written back through the declarations, with the declared limits and the type's
// own checks refusing what the loader refuses.
#include "field_editor.h"

#include <gtest/gtest.h>

#include "core/component_type.h"
#include "core/entity.h"
#include "core/world.h"
#include "game/track/oil_obstacle.h"

namespace {

using engine::Json;

// Checks the editing of component fields without a window, using a small component whose declared
// fields cover the widget kinds. A test finds a field's declaration by name, then either asks
// ViewField which widget it gets or hands ApplyEdit a JSON value. An empty string from ApplyEdit
// means the edit was taken; otherwise the text says why it was refused, and the field must keep
// its old value. The last test does the same with a component of the game.
enum class Shade { Warm, Cold, Daylight };

}  // namespace

// The specialization cannot sit inside the unnamed namespace, so that namespace closes here and
// opens again below. It must also come before the code that declares the shade field.
template <>
struct engine::EnumNames<Shade> {
  // The order matters: the widget test expects the choices in the order of this table.
  static constexpr std::pair<Shade, const char*> values[] = {
      {Shade::Warm, "Warm"}, {Shade::Cold, "Cold"}, {Shade::Daylight, "Daylight"}};
};

namespace {

// A component with a field of each kind the panel draws, limits on its numbers, and a rule
// across two fields.
struct Lamp : engine::Component {
  bool lit = true;
  int bulbs = 2;
  float brightness = 0.5f;
  // Starts below brightness (0.1 against 0.5), so a fresh lamp keeps its own rule.
  float dimmest = 0.1f;
  std::string label = "hall";
  glm::vec2 size{1.0f};
  glm::vec3 offset{0.0f};
  glm::quat tilt{1, 0, 0, 0};
  engine::Color glow;
  Shade shade = Shade::Warm;
  engine::Ref<engine::Entity> target;
  std::vector<int> steps;

  static void DeclareFields(engine::FieldList<Lamp>& f) {
    f.Add("lit", &Lamp::lit, true);
    f.Add("bulbs", &Lamp::bulbs, 2).Within(1, 8);
    f.Add("brightness", &Lamp::brightness, 0.5f).Within(0, 1);
    f.Add("dimmest", &Lamp::dimmest, 0.1f).AtLeast(0);
    f.Add("label", &Lamp::label, "hall");
    f.Add("size", &Lamp::size, glm::vec2(1.0f)).MoreThan(0);
    f.Add("offset", &Lamp::offset);
    f.Add("tilt", &Lamp::tilt);
    f.Add("glow", &Lamp::glow);
    f.Add("shade", &Lamp::shade);
    f.Add("target", &Lamp::target);
    f.Add("steps", &Lamp::steps);
  }
  // Equal values pass: with brightness at 0.5, dimmest may be 0.5 but not 0.6. Limits on a single
  // field belong in DeclareFields; this is for what one field cannot know alone.
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (dimmest > brightness) issues.push_back({"dimmest", "must be at most brightness"});
  }
};

class FieldEditorTest : public ::testing::Test {
 protected:
  const engine::FieldBase& Field(const engine::Component& c, const char* name) {
    const engine::FieldBase* field = c.Type().fields->Find(name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
  }
  // Reads through the field's declaration, not the member, so the result is JSON in the form the
  // panel sees.
  Json Value(const engine::Component& c, const char* name) { return Field(c, name).Write(&c); }
  std::string Edit(engine::Component& c, const char* name, const Json& value) {
    return app::ApplyEdit(c, Field(c, name), value);
  }

  // These three members must stay in this order, since each initializer uses the one before. Every
  // test gets a new fixture, so edits don't carry over.
  engine::World world;
  engine::Entity* entity = world.CreateEntity("Lamp");
  Lamp& lamp = *entity->AddComponent<Lamp>();
};

TEST_F(FieldEditorTest, EachKindOfFieldGetsItsWidget) {
  struct Case {
    const char* field;
    app::FieldKind kind;
    // How many numbers or values the widget edits: a quaternion stores four but shows three
    // angles.
    int size;
  };
  const Case cases[] = {
      {"lit", app::FieldKind::Bool, 1},      {"bulbs", app::FieldKind::Integer, 1},
      {"brightness", app::FieldKind::Number, 1}, {"label", app::FieldKind::Text, 1},
      {"shade", app::FieldKind::Choice, 1},  {"size", app::FieldKind::Vector, 2},
      {"offset", app::FieldKind::Vector, 3}, {"tilt", app::FieldKind::Angles, 3},
      {"glow", app::FieldKind::Colour, 4},   {"target", app::FieldKind::ReadOnly, 1},
      {"steps", app::FieldKind::ReadOnly, 1},
  };
  for (const Case& c : cases) {
    const app::FieldView view = app::ViewField(Field(lamp, c.field), lamp);
    EXPECT_EQ(view.kind, c.kind) << c.field;
    EXPECT_EQ(view.size, c.size) << c.field;
  }
  const app::FieldView shade = app::ViewField(Field(lamp, "shade"), lamp);
  EXPECT_EQ(shade.choices, (std::vector<std::string>{"Warm", "Cold", "Daylight"}));
  EXPECT_EQ(shade.value, "Warm");
}

TEST_F(FieldEditorTest, TakenEditsReachTheComponent) {
  EXPECT_EQ(Edit(lamp, "lit", false), "");
  // 8 is the upper limit itself, which is allowed.
  EXPECT_EQ(Edit(lamp, "bulbs", 8), "");
  EXPECT_EQ(Edit(lamp, "brightness", 0.75), "");
  EXPECT_EQ(Edit(lamp, "label", "porch"), "");
  EXPECT_EQ(Edit(lamp, "shade", "Daylight"), "");
  EXPECT_EQ(Edit(lamp, "offset", Json::array({1.5, -2, 0.25})), "");
  // Tilt is edited as three angles in degrees, though the member is a quaternion.
  EXPECT_EQ(Edit(lamp, "tilt", Json::array({0, 90, 0})), "");
  EXPECT_EQ(Edit(lamp, "glow", Json::array({1, 0.5, 0, 1})), "");

  EXPECT_FALSE(lamp.lit);
  EXPECT_EQ(lamp.bulbs, 8);
  EXPECT_FLOAT_EQ(lamp.brightness, 0.75f);
  EXPECT_EQ(lamp.label, "porch");
  EXPECT_EQ(lamp.shade, Shade::Daylight);
  // Exact comparison works because 1.5, -2 and 0.25 have exact binary forms.
  EXPECT_EQ(lamp.offset, glm::vec3(1.5f, -2.0f, 0.25f));
  // 90 degrees about y takes +x to -z.
  const glm::vec3 x = lamp.tilt * glm::vec3(1, 0, 0);
  EXPECT_NEAR(x.z, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(lamp.glow.g, 0.5f);
  // The panel reads back what it wrote.
  EXPECT_EQ(Value(lamp, "shade"), "Daylight");
  EXPECT_EQ(Value(lamp, "bulbs"), 8);
}

TEST_F(FieldEditorTest, RefusedEditsSayWhyAndLeaveTheValue) {
  struct Case {
    const char* field;
    Json value;
    const char* why;  // part of the refusal
  };
  const Case cases[] = {
      {"bulbs", 9, "must be from 1 to 8, got 9"},
      {"bulbs", 0, "must be from 1 to 8, got 0"},
      {"brightness", 1.5, "must be from 0 to 1"},
      {"size", Json::array({1, 0}), "must be more than 0"},
      {"shade", "Purple", "Purple"},
      {"bulbs", "three", "expected an integer"},
      // The type's own rule across fields: the dimmest may not pass the brightness (0.5).
      {"dimmest", 0.6, "must be at most brightness"},
      {"target", "Elsewhere", "shown, not edited"},
  };
  for (const Case& c : cases) {
    // All the cases share one lamp, so a refused edit that leaked through would upset later rows:
    // the dimmest case needs brightness still at 0.5.
    const Json before = Value(lamp, c.field);
    const std::string refusal = Edit(lamp, c.field, c.value);
    EXPECT_NE(refusal.find(c.why), std::string::npos) << c.field << " = " << c.value << ": " << refusal;
    EXPECT_EQ(Value(lamp, c.field), before) << c.field;
  }
}

TEST_F(FieldEditorTest, ARuleBrokenBeforeTheEditDoesNotRefuseIt) {
  // The component already breaks its rule (as a running game may leave it); an edit of another
  // field is not blamed for it.
  lamp.dimmest = 0.9f;
  // Dimmest was set directly to 0.9, over the brightness of 0.5, because ApplyEdit would refuse
  // that value.
  EXPECT_EQ(Edit(lamp, "label", "attic"), "");
  EXPECT_EQ(lamp.label, "attic");
}

TEST_F(FieldEditorTest, AGameComponentKeepsItsDeclaredLimits) {
  auto& oil = *world.CreateEntity("Oil")->AddComponent<OilObstacle>();
  EXPECT_EQ(Edit(oil, "spinCount", 5), "");
  EXPECT_EQ(oil.spinCount, 5);
  EXPECT_NE(Edit(oil, "spinCount", 101).find("must be from 1 to 100"), std::string::npos);
  EXPECT_NE(Edit(oil, "spinTime", 0).find("must be more than 0"), std::string::npos);
  // Still 5 from the edit taken above, so the refused 101 changed nothing.
  EXPECT_EQ(oil.spinCount, 5);
  EXPECT_FLOAT_EQ(oil.spinTime, 0.8f);
  EXPECT_EQ(app::DescribeRules(Field(oil, "spinCount")), "an integer, must be from 1 to 100");
}

}  // namespace
