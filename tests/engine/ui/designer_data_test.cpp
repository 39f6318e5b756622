/*
 * Loads scenes written as JSON into a temporary asset folder and checks what the UI widgets make
 * of them. Good scenes are loaded by name through the scene manager, then their entities are
 * looked up by path and their fields, references and drawn quads compared with the JSON. Bad
 * scenes must make LoadScene return false and leave a message in LoadErrors that leads back to the
 * file, component and field. A scene or sprite has to be on disk before the load that names it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "core/scene_manager.h"
#include "window/png_file.h"
#include "ui/joystick.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/toggle.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Gives a test its own asset root on disk, created in the constructor and deleted in the
// destructor.
class UiDesignerData : public UiFixture {
 protected:
  UiDesignerData() {
    static int n = 0;
    // The process id keeps parallel test processes apart, and the static counter separates
    // fixtures within one process, so no test sees another's scenes.
    root = std::filesystem::temp_directory_path() /
           ("scraprush-ui-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // An ofstream does not create directories, so WriteScene depends on this folder being there.
    std::filesystem::create_directories(root / "scenes");
    world.assets().SetRoot(root);
  }
  // Runs before the UiFixture base is destroyed, so the files go while the world still exists.
  ~UiDesignerData() override { std::filesystem::remove_all(root); }
  void WriteScene(const std::string& name, const std::string& json) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a
    // LoadScene on the next line reads the complete file.
    std::ofstream(root / "scenes" / (name + ".json")) << json;
  }
  std::filesystem::path root;
};

TEST_F(UiDesignerData, WidgetsLoadWithTheirFieldsAndReferences) {
  // The references are entity paths from the scene root, and they name children that the JSON
  // lists after the component using them. Level, Loading and Stick have no RectTransform of their
  // own here.
  WriteScene("Menu", R"({"entities": [
    {"name": "Overlay", "components": [
       {"type": "Canvas", "sortOrder": 5, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
       {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}],
     "children": [
       {"name": "Settings", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "anchoredPosition": [-30, -40], "sizeDelta": [120, 120]},
          {"type": "Image", "color": "#FF8000", "imageType": "Filled", "fillMethod": "Radial",
           "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 0.75},
          {"type": "Toggle", "isOn": false, "checkmark": "Overlay/Settings/Check"}],
        "children": [{"name": "Check", "components": [{"type": "RectTransform"}]}]},
       {"name": "Level", "components": [
          {"type": "Text", "text": "Level 1", "font": "SansBold", "fontSize": 72,
           "alignment": "MiddleCenter", "wrap": false}]},
       {"name": "Loading", "components": [
          {"type": "Slider", "value": 0.25, "fillRect": "Overlay/Loading/Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
       {"name": "Stick", "components": [
          {"type": "Joystick", "background": "Overlay/Stick/Ring", "handleRange": 0.8}],
        "children": [{"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}]}]}
     ]}
  ]})");
  LoadErrors errors;
  ASSERT_TRUE(world.scenes().LoadScene("Menu", errors)) << errors.Format();
  // Runs a frame before the checks, several of which look at effects of the widgets and not just
  // at loaded fields.
  Frames();

  Entity* overlay = world.FindEntity("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->FindComponent<Canvas>()->sortOrder, 5);
  EXPECT_EQ(overlay->FindComponent<CanvasGroup>()->alpha, 0.5f);

  Entity* settings = world.FindEntity("Overlay/Settings");
  auto* rt = RectTransform::Of(*settings);
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-30, -40));
  // Corner 1 is the top right. With anchor and pivot both at (1, 1), the -30 offset puts that
  // corner at 1080 - 30 = 1050 pixels.
  EXPECT_NEAR(rt->ScreenCorners()[1].x, 1080 - 30, 1e-3);
  auto* image = settings->FindComponent<Image>();
  EXPECT_EQ(image->fillMethod, FillMethod::Radial);
  EXPECT_EQ(image->fillOrigin, FillOrigin::Top);
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_EQ(image->FillAmount(), 0.75f);
  // The green byte of #FF8000 is 0x80, which is 128 of 255, or about 0.502.
  EXPECT_NEAR(image->color.g, 128 / 255.0f, 1e-6);
  auto* toggle = settings->FindComponent<Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  // The JSON does not deactivate Check; the toggle does so because isOn is false. The path lookup
  // still finds the inactive entity.
  EXPECT_FALSE(world.FindEntity("Overlay/Settings/Check")->ActiveSelf());
  EXPECT_FALSE(toggle->IsInteractable()) << "under the overlay's non-interactable group";

  auto* text = world.FindEntity("Overlay/Level")->FindComponent<Text>();
  EXPECT_EQ(text->text, "Level 1");
  EXPECT_EQ(text->font, FontFace::SansBold);
  EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
  EXPECT_FALSE(text->wrap);
  ASSERT_NE(RectTransform::Of(text->entity()), nullptr) << "added with the widget";

  auto* slider = world.FindEntity("Overlay/Loading")->FindComponent<Slider>();
  EXPECT_EQ(slider->Value(), 0.25f);
  EXPECT_EQ(slider->fillRect.Get(), RectTransform::Of(*world.FindEntity("Overlay/Loading/Fill")));
  // The slider shows its value by moving the right anchor of the fill: a value of 0.25 stretches
  // it over a quarter of the parent's width.
  EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);

  auto* stick = world.FindEntity("Overlay/Stick")->FindComponent<Joystick>();
  EXPECT_EQ(stick->handleRange, 0.8f);
  // An untouched joystick hides its background, although the scene leaves Ring active.
  EXPECT_FALSE(world.FindEntity("Overlay/Stick/Ring")->ActiveSelf());
}

TEST_F(UiDesignerData, ImagesDrawTheirSpriteFromThePngFile) {
  engine::Image pixels;
  pixels.width = 2;
  pixels.height = 1;
  // Two RGBA pixels of four bytes each, red then blue, matching the 2 by 1 size.
  pixels.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  std::string error;
  std::filesystem::create_directories(root / "sprites");
  ASSERT_TRUE(WritePng(pixels, (root / "sprites" / "flag.png").string(), error)) << error;
  WriteScene("Flags", R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Flag", "components": [{"type": "Image", "sprite": "sprites/flag.png"}]}]}]})");
  LoadErrors errors;
  ASSERT_TRUE(world.scenes().LoadScene("Flags", errors)) << errors.Format();
  auto* image = world.FindEntity("Canvas/Flag")->FindComponent<Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->image.width, 2);
  ui.BuildDrawList();
  ASSERT_EQ(ui.DrawList().Quads().size(), 1u);
  // Compares addresses, not contents: the quad points at the image held by the sprite, so that
  // image must stay alive while the draw list is in use.
  EXPECT_EQ(ui.DrawList().Quads()[0].image, &image->sprite->image);
  // Corner 2 is opposite corner 0, so (1, 1) means the quad reaches the far end of the texture.
  EXPECT_EQ(ui.DrawList().Quads()[0].uvs[2], glm::vec2(1, 1));

  // A missing sprite file fails the whole load instead of leaving an image without a sprite.
  WriteScene("NoFlag", R"({"entities": [{"name": "Flag", "components": [
    {"type": "Image", "sprite": "sprites/missing.png"}]}]})");
  EXPECT_FALSE(world.scenes().LoadScene("NoFlag", errors));
  EXPECT_NE(errors.Format().find("component 'Image', field 'sprite'"), std::string::npos) << errors.Format();
}

TEST_F(UiDesignerData, BadValuesNameTheEntityComponentAndField) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // The expected texts are fragments searched for in the formatted errors, so a row may give just
  // the part that matters. The limits differ at their ends: a fontSize or handleRange of 0 is
  // rejected because the lower bound is exclusive, and a deadZone of exactly 1 is rejected too. A
  // resolution of 1e-30 is positive yet still below the minimum of 1.
  const Case cases[] = {
      {R"({"type": "Image", "fillMethod": "Diagonal"})",
       "entity 'Root', component 'Image', field 'fillMethod': unknown value \"Diagonal\""},
      {R"({"type": "Canvas", "renderMode": 1})", "component 'Canvas', field 'renderMode': expected one of ScreenSpace, WorldSpace"},
      {R"({"type": "Text", "fontSize": "big"})", "component 'Text', field 'fontSize': expected a number"},
      {R"({"type": "RectTransform", "anchorMin": [0.5]})", "component 'RectTransform', field 'anchorMin'"},
      {R"({"type": "Slider", "fillRect": "Root/Nowhere"})", "component 'Slider', field 'fillRect'"},
      {R"({"type": "Button", "onClick": "Play"})", "component 'Button'"},
      // Rules of the values themselves.
      {R"({"type": "Canvas", "referenceResolution": [0, 1920]})",
       "component 'Canvas', field 'referenceResolution': every component must be from 1 to 100000, component 0 is 0"},
      {R"({"type": "Canvas", "referenceResolution": [1080, 1e-30]})", "field 'referenceResolution': every component"},
      {R"({"type": "Canvas", "matchWidthOrHeight": 2})", "field 'matchWidthOrHeight': must be between 0 and 1"},
      {R"({"type": "CanvasGroup", "alpha": -0.5})", "component 'CanvasGroup', field 'alpha'"},
      {R"({"type": "RectTransform", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})",
       "field 'anchorMax': must not be left of or below anchorMin"},
      {R"({"type": "Image", "fillAmount": 1.5})", "component 'Image', field 'fillAmount': must be between 0 and 1"},
      // Numbers that become pixel sizes and counts.
      {R"({"type": "Text", "fontSize": 0})", "component 'Text', field 'fontSize': must be more than 0 and at most 1000, got 0"},
      {R"({"type": "Text", "fontSize": 1e30})", "field 'fontSize': must be more than 0 and at most 1000, got 1e+30"},
      {R"({"type": "Text", "lineSpacing": 1e30})", "field 'lineSpacing': must be more than 0 and at most 100"},
      {R"({"type": "RectTransform", "sizeDelta": [3e9, 10]})",
       "field 'sizeDelta': every component must be from -1000000 to 1000000, component 0 is 3000000000"},
      {R"({"type": "Slider", "value": 2})", "component 'Slider', field 'value'"},
      {R"({"type": "Joystick", "handleRange": 0})", "component 'Joystick', field 'handleRange'"},
      {R"({"type": "Joystick", "handleRange": 1e30})", "field 'handleRange': must be more than 0 and at most 100"},
      {R"({"type": "Joystick", "deadZone": 1})", "component 'Joystick', field 'deadZone'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Separate names (Bad0, Bad1 and so on) let the path check below prove that the message names
    // this case's file.
    const std::string name = "Bad" + std::to_string(n++);
    // Wraps the component in a scene with a single entity, Root, which is why the expected
    // messages and the broken fillRect path use that name.
    WriteScene(name, std::string(R"({"entities": [{"name": "Root", "components": [)") + c.component + "]}]}");
    // A fresh object per case, so a message from an earlier case cannot satisfy the search.
    LoadErrors errors;
    EXPECT_FALSE(world.scenes().LoadScene(name, errors)) << c.component;
    EXPECT_NE(errors.Format().find(c.expected), std::string::npos) << errors.Format();
    EXPECT_NE(errors.Format().find("scenes/" + name + ".json"), std::string::npos) << errors.Format();
  }
}

}  // namespace
}  // namespace uitest
