#include "chaos_input.h"

namespace app {

ChaosInput::ChaosInput(engine::World& world, engine::ui::UiSystem& ui, const engine::Input& input, uint64_t seed)
    : world_(world), ui_(ui), input_(input), random_(seed ^ 0x6368616f73ull /* "chaos" */) {
  ui_.Attach(pointer_);
  hook_ = world_.AddHook(engine::FramePhase::ScriptedInput, [this] { Decide(); });
}

ChaosInput::~ChaosInput() {
  world_.RemoveHook(hook_);
  ui_.Detach(pointer_);
}

glm::vec2 ChaosInput::AnyPoint() {
  const glm::vec2 size = glm::max(input_.ScreenSize(), glm::vec2(1.0f));
  std::uniform_real_distribution<float> x(0.0f, size.x), y(0.0f, size.y);
  return {x(random_), y(random_)};
}

int ChaosInput::Frames(int least, int most) { return std::uniform_int_distribution<int>(least, most)(random_); }

// One gesture at a time, a new one when the last is done: mostly drags (steering), then taps
// (buttons, switches), holds and pauses.
void ChaosInput::Decide() {
  if (!pointer_.Idle()) return;
  const int choice = Frames(0, 99);
  if (choice < 45) {
    pointer_.Drag(AnyPoint(), AnyPoint(), Frames(1, 90));
    pointer_.Wait(Frames(0, 120));
    pointer_.Release();
  } else if (choice < 75) {
    pointer_.Tap(AnyPoint());
  } else if (choice < 85) {
    pointer_.Press(AnyPoint());
    pointer_.Wait(Frames(1, 240));
    pointer_.Release();
  } else {
    pointer_.Wait(Frames(1, 180));
  }
}

}  // namespace app
