/*
 * Measures a run by bracketing its frames: BeforeFrame takes the starting readings, and AfterFrame
 * turns them into differences and files them under the whole run, a level load or the steady
 * frames. Loading is asked about at both ends of a frame, and inLoad_, settle_ and gameState_
 * carry the answer from one frame to the next. The two calls must therefore alternate, and on the
 * same thread, since the clock is per thread. Report formats what has been gathered and has
 * wordings for a run without frames, loads or steady frames.
 */
#include "run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/entity.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_loader.h"
#include "game/ui/state_screens.h"
#include "game/ui/ui_manager.h"
#include "heap_counter.h"
#include "nav/navigation_world.h"
#include "render/graphics.h"
#include "ui/rect_transform.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace app {
namespace {

// Set while static objects are made, before main() runs: start-up counts from here.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

double SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

std::string Format(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}
std::string Ms(double seconds) {
  // Three significant figures, whatever the size.
  const double ms = seconds * 1000.0;
  // The size picks the decimals: 0.00981 s prints as "9.81 ms", 0.0214 s as "21.4 ms".
  return Format(ms < 1 ? "%.3f" : ms < 10 ? "%.2f" : ms < 100 ? "%.1f" : "%.0f", ms) + " ms";
}

}  // namespace

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

uint64_t PeakMemoryBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

RunStats::RunStats(engine::World& world, engine::ui::UiSystem& ui, const engine::Graphics& graphics)
    : world_(world), ui_(ui), graphics_(graphics) {}

// The scene loader's work, then the level's navigation mesh, which builds over the frames after.
bool RunStats::LevelLoading() const {
  const Managers::SceneLoader* loader = Managers::SceneLoader::Instance();
  const engine::NavigationWorld* nav = engine::NavigationWorld::Find(world_);
  return (loader && loader->IsLoading()) || (nav && nav->Building());
}

// As a person sees it: the menu screen is up, takes taps, and nothing lies over its play button.
bool RunStats::MenuInteractive() const {
  const auto* gm = Managers::GameManager::Instance();
  const auto* uim = UI::UIManager::Instance();
  // Both managers must agree on the menu, since the game's state and the screen shown are held
  // separately.
  if (!gm || !uim || gm->GameState() != GameStates::MENU || uim->CurrentUIState() != UI::UIManager::UIState::Menu) {
    return false;
  }
  const auto* menu = uim->MENU.Get();
  if (!menu || !menu->canvasGroup || !menu->playButton) return false;
  if (!menu->canvasGroup->interactable || !menu->canvasGroup->blocksRaycasts || !menu->playButton->interactable) {
    return false;
  }
  engine::ui::RectTransform* rect = menu->playButton->rectTransform();
  glm::vec2 center;
  if (!rect || !engine::ui::ScriptedPointer::CenterOf(*rect, center)) return false;
  engine::ui::RectTransform* hit = ui_.HitTest(center);
  // A hit on a child of the button, such as its label, counts as the button; a hit on anything
  // else means something covers it.
  return hit && (hit == rect || hit->entity().IsDescendantOf(&rect->entity()));
}

void RunStats::BeforeFrame() {
  loadingAtStart_ = LevelLoading();
  // Only a forecast: a load or state change during the frame can still make AfterFrame leave it
  // out of the steady count.
  TraceHeapAllocations(!loadingAtStart_ && !inLoad_ && settle_ == 0);  // a steady frame, as far as is known now
  allocationsAtStart_ = HeapAllocations();
  // Read last, so the bookkeeping above is not charged to the frame.
  frameStart_ = ThreadCpuSeconds();
}

void RunStats::AfterFrame() {
  // The clock is read first and the allocation count next, so that nothing done below adds to
  // either figure.
  const double seconds = ThreadCpuSeconds() - frameStart_;
  const uint64_t allocations = HeapAllocations() - allocationsAtStart_;
  TraceHeapAllocations(false);
  ++frames_;
  // A frame of 0.000152 s falls in bin 15; one of 0.25 s would be bin 25000 and is clamped to the
  // last, 9999.
  const size_t bin = std::min(kBins - 1, static_cast<size_t>(seconds / kBinSeconds));
  ++histogram_[bin];
  if (seconds > worst_) {
    worst_ = seconds;
    worstFrame_ = frames_;
    worstInLoad_ = loadingAtStart_;
  }
  const engine::RenderStats& render = graphics_.Stats();
  Keep(most_, render, frames_);

  if (loadingAtStart_) {
    // inLoad_ is still false on a load's first frame, so the totals restart there and add up over
    // the frames after it.
    if (!inLoad_) current_ = {};
    inLoad_ = true;
    current_.seconds += seconds;
    current_.frames += 1;
    current_.worstFrame = std::max(current_.worstFrame, seconds);
  }
  const auto* gm = Managers::GameManager::Instance();
  const int state = gm ? static_cast<int>(gm->GameState()) : -1;
  if (state == static_cast<int>(GameStates::LEVELCOMPLETE) || state == static_cast<int>(GameStates::GAMEOVER)) {
    Keep(mostAtRaceEnd_, render, frames_);
  }
  const bool stateChanged = state != gameState_;
  gameState_ = state;
  // Asked again after the frame, so the frame that finishes the load has already been added to
  // current_ above.
  if (inLoad_ && !LevelLoading()) {  // the level runs: its first frame is in the load
    inLoad_ = false;
    current_.scene = world_.scenes().ActiveSceneName();
    ++loads_;
    if (current_.seconds > slowest_.seconds) slowest_ = current_;
    // The countdown restarts in full here and on a state change. The next 60 quiet frames use it
    // up, and the 61st is the first to count as steady.
    settle_ = kSettleFrames;
  } else if (stateChanged) {
    settle_ = kSettleFrames;
  } else if (!loadingAtStart_) {
    if (settle_ > 0) {
      --settle_;
    } else {
      ++steadyFrames_;
      steadyAllocations_ += allocations;
    }
  }
  // The negative start value keeps this to the first success; after that the hit test is no longer
  // run.
  if (startup_ < 0 && MenuInteractive()) startup_ = SecondsSinceStart();
}

void RunStats::Keep(DrawCallPeak& peak, const engine::RenderStats& render, uint64_t frame) {
  // Frames are numbered from 1, so frame 0 marks an empty peak. The first frame offered is kept
  // even with no draw calls, and a tie keeps the earlier frame. Report also uses the zero to tell
  // that no race ended.
  if (peak.frame != 0 && render.drawCalls <= peak.calls) return;
  peak = {render.drawCalls, render.shadowDrawCalls, render.canvasDrawCalls, frame};
}

std::string RunStats::Describe(const DrawCallPeak& peak) {
  if (peak.calls == 0) return "0 (nothing drawn)";
  // The scene's share is what remains: 23 calls with 6 shadow and 5 UI leave 12.
  return std::to_string(peak.calls) + " (frame " + std::to_string(peak.frame) + ": " + std::to_string(peak.shadow) +
         " shadow, " + std::to_string(peak.calls - peak.shadow - peak.canvas) + " scene, " +
         std::to_string(peak.canvas) + " UI)";
}

double RunStats::MedianFrameSeconds() const {
  if (frames_ == 0) return 0;
  // Rounded up, so 5 frames look for the 3rd fastest and 4 frames for the 2nd. The answer is the
  // middle of the bin holding it: bin 15 gives 0.155 ms.
  const uint64_t half = (frames_ + 1) / 2;
  uint64_t seen = 0;
  for (size_t i = 0; i < kBins; ++i) {
    seen += histogram_[i];
    if (seen >= half) return (static_cast<double>(i) + 0.5) * kBinSeconds;
  }
  return worst_;
}

double RunStats::AllocationsPerSteadyFrame() const {
  // A short run may never settle, so zero steady frames must not reach the division.
  return steadyFrames_ ? static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_) : 0.0;
}

std::string RunStats::Report() const {
  std::string r;
  auto line = [&r](const std::string& figure, const std::string& value) { r += "stats: " + figure + ": " + value + "\n"; };
  line("frames", std::to_string(frames_));
  line("median frame", Ms(MedianFrameSeconds()));
  line("worst frame", frames_ ? Ms(worst_) + " (frame " + std::to_string(worstFrame_) +
                                    (worstInLoad_ ? ", during a level load)" : ")")
                              : "none");
  line("most draw calls in a frame", Describe(most_));
  line("most draw calls at a race's end", mostAtRaceEnd_.frame ? Describe(mostAtRaceEnd_) : "no race ended");
  if (!HeapCounting()) {
    line("heap allocations per steady frame", "not counted in this build");
  } else if (steadyFrames_ == 0) {
    line("heap allocations per steady frame", "no steady frames");
  } else {
    line("heap allocations per steady frame",
         Format("%.2f", AllocationsPerSteadyFrame()) + " (over " + std::to_string(steadyFrames_) + " frames)");
  }
  if (loads_ == 0) {
    // An unfinished load shows up only when none has completed; otherwise the slowest completed
    // one is reported.
    line("level load", inLoad_ ? "unfinished" : "no level loaded");
  } else {
    line("level load", Ms(slowest_.seconds) + " (" + slowest_.scene + ", " + std::to_string(slowest_.frames) +
                           " frames, worst frame " + Ms(slowest_.worstFrame) +
                           (loads_ > 1 ? "; the slowest of " + std::to_string(loads_) + " loads)" : ")"));
  }
  line("start-up to an interactive menu", startup_ >= 0 ? Ms(startup_) : "the menu never became interactive");
  line("peak memory", Format("%.1f", static_cast<double>(PeakMemoryBytes()) / (1024.0 * 1024.0)) + " MB");
  return r;
}

}  // namespace app
