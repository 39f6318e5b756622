// UI figures: laying out and routing pointers through a screen of widgets (target: 0.2 ms
// together for 500), building their draw list, and heap allocations in a steady UI frame. The
// argument is the number of panels; each panel is 25 elements, so 20 panels are 500 widgets,
// and the figures fit how the cost grows with them.
//
// The screen: a 1080 x 1920 canvas of panels (each with a canvas group), each holding 6 buttons
// with a label image, 6 filled images, 6 texts and 5 plain images: 1 + 24 elements a panel,
// plus a joystick area. Two pointers are busy every frame: one drags the joystick in a circle,
// the other presses and releases buttons in turn.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/world.h"
#include "input/input.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/joystick.h"
#include "ui/rect_transform.h"
#include "ui/register_ui_components.h"
#include "ui/text.h"
#include "ui/ui_system.h"


namespace {
using namespace engine;
using engine::ui::Image;
using engine::ui::RectTransform;

RectTransform* Element(World& w, Entity* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 position, glm::vec2 size) {
  Entity* e = w.CreateEntity("Element", parent);
  auto* rt = e->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return rt;
}

struct Screen {
  World world;
  Input input;
  ui::UiSystem system{world, input};
  std::vector<glm::vec2> buttonCentres;
  int clicks = 0;
  size_t elements = 0;
  uint64_t frame = 0;

  explicit Screen(int panels) {
    ui::RegisterUiComponents();
    input.SetScreenSize({1080, 1920});
    Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<ui::Canvas>();
    // Four panels a row, as many rows as it takes over the top nine tenths of the screen.
    const int rows = (panels + 3) / 4;
    const float rowHeight = 0.9f / static_cast<float>(std::max(rows, 1));
    for (int p = 0; p < panels; ++p) {
      const int col = p % 4, row = p / 4;
      RectTransform* panel = Element(world, canvas, {col * 0.25f, 1 - (row + 1) * rowHeight},
                                     {(col + 1) * 0.25f, 1 - row * rowHeight}, {0, 0}, {-10, -10});
      panel->entity().AddComponent<ui::CanvasGroup>()->alpha = 0.9f;
      ++elements;
      for (int i = 0; i < 24; ++i) {
        const float x = (i % 6) / 6.0f, y = (i / 6) / 4.0f;
        RectTransform* rt = Element(world, &panel->entity(), {x, y}, {x + 1 / 6.0f, y + 0.25f}, {0, 0}, {-4, -4});
        ++elements;
        switch (i / 6) {
          case 0: {
            rt->entity().AddComponent<Image>();
            auto* b = rt->entity().AddComponent<ui::Button>();
            b->OnClick().Subscribe(Delegate<void()>::From([this] { ++clicks; }));
            break;
          }
          case 1: {
            auto* img = rt->entity().AddComponent<Image>();
            img->imageType = ui::ImageType::Filled;
            img->fillMethod = ui::FillMethod::Radial;
            img->SetFillAmount(0.1f + 0.15f * (i % 6));
            break;
          }
          case 2: {
            auto* t = rt->entity().AddComponent<ui::Text>();
            t->text = std::to_string(p * 100 + i);
            t->fontSize = 30;
            t->alignment = ui::TextAlignment::MiddleCenter;
            t->raycastTarget = false;
            break;
          }
          default: rt->entity().AddComponent<Image>()->raycastTarget = false; break;
        }
      }
    }
    // The joystick: the bottom tenth of the screen.
    RectTransform* area = Element(world, canvas, {0, 0}, {1, 0.1f}, {0, 0}, {0, 0});
    RectTransform* ring = Element(world, &area->entity(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    ring->entity().AddComponent<Image>();
    RectTransform* knob = Element(world, &ring->entity(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    knob->entity().AddComponent<Image>();
    auto* stick = area->entity().AddComponent<ui::Joystick>();
    stick->background = ring;
    stick->handle = knob;

    system.Layout();
    for (Entity* p : canvas->Children()) {
      std::vector<ui::Button*> found;
      p->FindComponentsInDescendants(found);
      for (ui::Button* b : found) buttonCentres.push_back(RectTransform::Of(b->entity())->ScreenCenter());
    }
    buttonCentres.shrink_to_fit();
  }

  // One frame's input: the joystick thumb circles, a second finger taps buttons in turn.
  void FeedPointers() {
    input.BeginFrame();
    const float a = static_cast<float>(frame) * 0.1f;
    const glm::vec2 thumb(540 + 100 * std::cos(a), 1830 + 60 * std::sin(a));
    if (frame == 0) input.PointerDown(1, thumb);
    else input.PointerMove(1, thumb);
    const glm::vec2 tap = buttonCentres[(frame / 2) % buttonCentres.size()];
    if (frame % 2 == 0) input.PointerDown(2, tap);
    else input.PointerUp(2, tap);
    ++frame;
  }
};

void BM_UiLayoutAndPointerRouting(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) {  // warm: first layouts, widget lists
    s.FeedPointers();
    s.system.Layout();
    s.system.RoutePointers();
  }
  for (auto _ : state) {
    s.FeedPointers();
    s.system.Layout();
    s.system.RoutePointers();
  }
  state.counters["elements"] = static_cast<double>(s.elements);
  state.counters["clicks"] = s.clicks;
  state.SetComplexityN(static_cast<int64_t>(s.elements));
}
BENCHMARK(BM_UiLayoutAndPointerRouting)->Arg(4)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_UiDrawList(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  s.system.BuildDrawList();
  for (auto _ : state) {
    s.system.BuildDrawList();
    benchmark::DoNotOptimize(s.system.DrawList().Quads().data());
  }
  state.counters["quads"] = static_cast<double>(s.system.DrawList().Quads().size());
  state.counters["elements"] = static_cast<double>(s.elements);
  state.SetComplexityN(static_cast<int64_t>(s.elements));
}
BENCHMARK(BM_UiDrawList)->Arg(4)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity();

// A whole UI frame as the hooks run it (input step and draw list); allocations per frame
// should be zero once the screen is warm.
void BM_UiSteadyFrameAllocations(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) {
    s.FeedPointers();
    s.system.InputStep();
    s.system.BuildDrawList();
  }
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    s.FeedPointers();
    const uint64_t before = bench::Allocations();
    s.system.InputStep();
    s.system.BuildDrawList();
    allocations += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["elements"] = static_cast<double>(s.elements);
}
BENCHMARK(BM_UiSteadyFrameAllocations)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
