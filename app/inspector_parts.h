#pragma once
// The parts of the inspector's panel (inspector.h), each drawn with Dear ImGui into the window
// being built. They share what the panel remembers between frames.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/world.h"
#include "frame_times.h"

namespace app {

struct InspectorState {
  engine::Ref<engine::Entity> selected;
  using FieldKey = std::pair<uint64_t, std::string>;  // a component's id and a field's name
  // Why the last edit of a field was refused, until one is taken.
  std::map<FieldKey, std::string> refusals;
  // A value being dragged or typed: shown in its widget, and written only once the widget is
  // let go, so that the values passed on the way (a 5 and a 50 on the way to 500) are not.
  std::map<FieldKey, engine::Json> pendingEdits;
  // Changes of activity wait until the panel is drawn: their handlers may add or remove
  // entities, and the tree is being walked.
  std::vector<std::pair<engine::Ref<engine::Entity>, bool>> activeChanges;
  std::vector<std::pair<engine::Ref<engine::Component>, bool>> enabledChanges;

  void Select(engine::Entity* entity) {
    if (selected.Get() != entity) refusals.clear(), pendingEdits.clear();
    selected.Reset(entity);
  }
  // Runs the changes of activity asked for while drawing.
  void ApplyChanges();
};

void DrawEntityTree(engine::World& world, InspectorState& state);   // inspector_tree.cpp
void DrawSelection(InspectorState& state);                           // inspector_fields.cpp
void DrawGameStatus(engine::World& world);                           // inspector_stats.cpp
void DrawFrameTimes(const FrameTimes& times);                        // inspector_stats.cpp

}  // namespace app
