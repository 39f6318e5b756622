// The game's figures (game_status.h) and the frame-time graph.
#include <imgui.h>

#include <algorithm>

#include "game_status.h"
#include "inspector_parts.h"

namespace app {
namespace {

constexpr float kGraphFloorMs = 33.3f;  // the graph's top is at least two 60 Hz frames

// Leaves a tenth of headroom above the longest frame: 50 ms gives a top of 55 ms, while 20 ms
// would give 22 and is raised to the floor.
float GraphTop(const FrameTimes& times) { return std::max(kGraphFloorMs, times.MaxCpuMs() * 1.1f); }

// Callback for PlotLines, which passes back the FrameTimes pointer given in DrawFrameTimes and
// asks for indices from 0 up to one less than the count given there.
float CpuAt(void* data, int i) { return static_cast<const FrameTimes*>(data)->CpuMs(static_cast<size_t>(i)); }

void DrawPools(const GameStatus& status) {
  if (!status.hasPoolsManager) {
    ImGui::TextDisabled("no pools manager");
    return;
  }
  if (status.pools.empty()) {
    ImGui::TextDisabled("the pools manager built no pool");
    return;
  }
  const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp;
  // EndTable may be called only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("pools", 4, flags)) return;
  ImGui::TableSetupColumn("pool", ImGuiTableColumnFlags_WidthStretch, 3.0f);
  ImGui::TableSetupColumn("made");
  ImGui::TableSetupColumn("free");
  ImGui::TableSetupColumn("out");
  ImGui::TableHeadersRow();
  for (const auto& pool : status.pools) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("%s%s", pool.name.c_str(), pool.typed ? " (typed)" : "");
    ImGui::TableNextColumn();
    ImGui::Text("%d", pool.counts.made);
    ImGui::TableNextColumn();
    ImGui::Text("%d", pool.counts.free);
    ImGui::TableNextColumn();
    ImGui::Text("%d", pool.counts.out);
  }
  ImGui::EndTable();
}

void DrawTimers(const GameStatus& status) {
  for (const TimerRunnerStatus& runner : status.timerRunners) {
    if (!runner.exists) {
      ImGui::TextDisabled("%s: none yet", runner.name.c_str());
      continue;
    }
    // Every runner's node has the id "runner", so the name pushed here is what lets each one open
    // and close separately. Since the visible label is not part of the id, a node keeps its open
    // state while its timer count changes.
    ImGui::PushID(runner.name.c_str());
    if (ImGui::TreeNodeEx("runner", ImGuiTreeNodeFlags_DefaultOpen, "%s: %zu timers", runner.name.c_str(),
                          runner.timers.size())) {
      for (const TimerStatus& t : runner.timers) {
        ImGui::BulletText("%.2f s of %.2f s%s%s", t.timeLeft, t.duration, t.stopped ? ", stopped" : "",
                          t.waiting ? ", joins next frame" : "");
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

}  // namespace

// One status is read per call and shared by all the sections below, so they describe the same
// moment.
void DrawGameStatus(engine::World& world) {
  const GameStatus status = ReadGameStatus(world);
  ImGui::Text("scene: %s", status.scene.empty() ? "(none)" : status.scene.c_str());
  ImGui::Text("state: %s", status.state ? status.state->c_str() : "(no game manager)");
  // The line is left out when there is no level; a level without a money value shows 0.
  if (status.level) ImGui::Text("saved level %d, money %d", *status.level, status.money.value_or(0));
  ImGui::Separator();
  ImGui::TextUnformatted("Pools");
  DrawPools(status);
  ImGui::Separator();
  ImGui::TextUnformatted("Timers");
  DrawTimers(status);
}

void DrawFrameTimes(const FrameTimes& times) {
  ImGui::Text("CPU ms per frame: %.2f average, %.2f most", times.AverageCpuMs(), times.MaxCpuMs());
  ImGui::TextDisabled("the last %.1f s, %zu frames; the graph's top is %.0f ms", times.Span(), times.Count(),
                      GraphTop(times));
  // The graph fills the available width but never gets narrower than 40 pixels, even when the
  // panel has no room left.
  const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 40.0f), 60.0f);
  // PlotLines takes a plain void pointer, so the const is cast away here; CpuAt restores it and
  // only reads.
  ImGui::PlotLines("##cpu", &CpuAt, const_cast<FrameTimes*>(&times), static_cast<int>(times.Count()), 0, nullptr,
                   0.0f, GraphTop(times), size);
}

}  // namespace app
