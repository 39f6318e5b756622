// Key shortcuts press a button only when a pointer could: active, interactable, not behind a
// closed canvas group; a key pressed once presses once; focus loss presses only when asked.
#include "ui/key_shortcut.h"

#include "ui_fixture.h"

namespace uitest {
namespace {

class Shortcuts : public UiFixture {
 protected:
  Shortcuts() {
    canvas = MakeCanvas("Canvas");
    group = canvas->AddComponent<CanvasGroup>();
    button = MakeButton(canvas, "Play", {0, 0}, {200, 100}, &clicks);
    shortcut = button->entity().AddComponent<KeyShortcut>();
    shortcut->keys = {Key::Enter, Key::Space};
    // Fed as a window feeds them: after the input frame has started.
    world.AddHook(FramePhase::Input, [this] {
      for (const auto& [key, down] : events) down ? input.KeyDown(key) : input.KeyUp(key);
      events.clear();
      if (loseFocus) input.FocusLost();
      loseFocus = false;
    });
  }
  void Press(Key key) {
    events.push_back({key, true});
    Frames();
    events.push_back({key, false});
    Frames();
  }
  Entity* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  KeyShortcut* shortcut = nullptr;
  int clicks = 0;
  std::vector<std::pair<Key, bool>> events;
  bool loseFocus = false;
};

TEST_F(Shortcuts, ListedKeysPressTheButtonOncePerPress) {
  Frames();
  events.push_back({Key::Enter, true});
  Frames(3);  // held: one press
  events.push_back({Key::Enter, false});
  Frames();
  EXPECT_EQ(clicks, 1);
  Press(Key::Space);
  EXPECT_EQ(clicks, 2);
  Press(Key::Escape);  // not listed
  Press(Key::W);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Shortcuts, NothingIsPressedThatAPointerCouldNotPress) {
  Frames();
  group->interactable = false;  // a closing screen
  Press(Key::Enter);
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  button->interactable = false;
  Press(Key::Enter);
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  canvas->SetActive(false);  // a hidden screen
  Press(Key::Enter);
  EXPECT_EQ(clicks, 0);
  canvas->SetActive(true);
  Press(Key::Enter);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Shortcuts, FocusLossPressesOnlyWhenAsked) {
  Frames();
  loseFocus = true;
  Frames();
  EXPECT_EQ(clicks, 0);
  shortcut->onFocusLoss = true;
  loseFocus = true;
  Frames();
  EXPECT_EQ(clicks, 1);
  Frames();  // the loss is one frame's news
  EXPECT_EQ(clicks, 1);
}

// Esc on a pause button opens a panel whose resume button also listens to Esc: the one press
// must not also resume.
TEST_F(Shortcuts, AButtonShownByAShortcutDoesNotTakeTheSamePress) {
  Entity* panel = MakeCanvas("Panel", 5);
  int resumes = 0;
  Button* resume = MakeButton(panel, "Resume", {0, 300}, {200, 100}, &resumes);
  resume->entity().AddComponent<KeyShortcut>()->keys = {Key::Escape};
  panel->SetActive(false);
  shortcut->keys = {Key::Escape};
  button->OnClick().Subscribe(Delegate<void()>::From([&] { panel->SetActive(true); }));
  Frames();
  Press(Key::Escape);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(resumes, 0);
  Frames();
  Press(Key::Escape);
  EXPECT_EQ(resumes, 1);
}

TEST(KeyShortcutData, KeysAreReadByName) {
  EXPECT_EQ(engine::EnumFromString<engine::Key>("Escape"), engine::Key::Escape);
  EXPECT_EQ(engine::EnumFromString<engine::Key>("Back"), engine::Key::Back);
  EXPECT_FALSE(engine::EnumFromString<engine::Key>("Esc").has_value());
}

}  // namespace
}  // namespace uitest
