// The selected entity: its path, tag, layer and activity, its transform, and each component
// with its designer fields. A field's widget follows its kind (field_editor.h); an edit goes
// back through the field's declaration once the widget is let go (a click, for a checkbox or a
// choice), and a refusal shows in red under the field until an edit of it is taken. A field's
// rules show when the pointer rests on it.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "core/component_type.h"
#include "core/layers.h"
#include "field_editor.h"
#include "inspector_parts.h"

namespace app {
namespace {

using engine::Json;

constexpr size_t kShownJson = 240;  // characters of a read-only value shown in the line

// Packs both halves of the id into one number: index 3 with generation 2 gives 0x0000000300000002.
// The cast has to come before the shift, because moving a 32-bit index up by 32 places is
// undefined. Two objects share a key only when index and generation both match.
uint64_t KeyOf(const engine::Object& object) {
  return (static_cast<uint64_t>(object.Id().index) << 32) | object.Id().generation;
}

// Draws the widget; true with `edited` set when the person changed the value this frame.
bool DrawWidget(const char* label, const FieldView& view, Json& edited) {
  switch (view.kind) {
    case FieldKind::Bool: {
      bool v = view.value.get<bool>();
      if (!ImGui::Checkbox(label, &v)) return false;
      edited = v;
      return true;
    }
    case FieldKind::Integer: {
      int v = view.value.get<int>();
      if (!ImGui::DragInt(label, &v, 0.2f)) return false;
      edited = v;
      return true;
    }
    case FieldKind::Number: {
      double v = view.value.get<double>();
      // A drag step is one percent of the value's size, so 250 moves by 2.5 per step and 8 by
      // 0.08. The floor of 0.001 keeps a value of 0 draggable; without it the step would be 0.
      const float speed = static_cast<float>(std::max(0.001, std::abs(v) * 0.01));
      if (!ImGui::DragScalar(label, ImGuiDataType_Double, &v, speed, nullptr, nullptr, "%.4g")) return false;
      edited = v;
      return true;
    }
    case FieldKind::Text: {
      std::string v = view.value.get<std::string>();
      if (!ImGui::InputText(label, &v)) return false;
      edited = v;
      return true;
    }
    case FieldKind::Choice: {
      const std::string current = view.value.get<std::string>();
      bool changed = false;
      if (ImGui::BeginCombo(label, current.c_str())) {
        for (const std::string& choice : view.choices) {
          // Clicking the choice that is already set does not count as an edit, so nothing is
          // written back for it.
          if (ImGui::Selectable(choice.c_str(), choice == current) && choice != current) {
            edited = choice;
            changed = true;
          }
        }
        ImGui::EndCombo();
      }
      return changed;
    }
    case FieldKind::Vector:
    case FieldKind::Angles:
    case FieldKind::Colour: {
      // The array's four floats are the upper limit for view.size. Only the field's own components
      // are copied in and out, so a vector of size 2 comes back as an array of two numbers.
      float v[4] = {0, 0, 0, 0};
      for (int i = 0; i < view.size; ++i) v[i] = view.value[i].get<float>();
      bool changed = false;
      if (view.kind == FieldKind::Colour) {
        changed = ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
      } else {
        const float speed = view.kind == FieldKind::Angles ? 0.5f : 0.01f;
        changed = ImGui::DragScalarN(label, ImGuiDataType_Float, v, view.size, speed, nullptr, nullptr, "%.3f");
      }
      if (!changed) return false;
      edited = Json::array();
      for (int i = 0; i < view.size; ++i) edited.push_back(v[i]);
      return true;
    }
    case FieldKind::ReadOnly: {
      std::string text = view.value.dump();
      if (text.size() > kShownJson) text = text.substr(0, kShownJson) + " ...";
      ImGui::TextDisabled("%s:", label);
      ImGui::SameLine();
      // The text goes through "%s" because a percent sign inside the value would otherwise be read
      // as a format directive.
      ImGui::TextWrapped("%s", text.c_str());
      return false;
    }
  }
  return false;
}

void Apply(engine::Component& component, const engine::FieldBase& field, const Json& value,
           const InspectorState::FieldKey& key, InspectorState& state) {
  const std::string refusal = ApplyEdit(component, field, value);
  if (refusal.empty()) state.refusals.erase(key);
  else state.refusals[key] = refusal;
}

// The ImGui::IsItem... calls below ask about the item drawn last, so they have to follow
// DrawWidget before anything else is drawn. The refusal text comes at the end for the same reason.
void DrawField(engine::Component& component, const engine::FieldBase& field, InspectorState& state) {
  const InspectorState::FieldKey key(KeyOf(component), field.Name());
  FieldView view = ViewField(field, component);
  const FieldKind kind = view.kind;
  // The widget continues from the pending value, since the component still holds the old one. With
  // 5 stored and a drag that has reached 7, the next frame starts from 7; starting from 5 again
  // would lose the movement so far.
  if (auto pending = state.pendingEdits.find(key); pending != state.pendingEdits.end()) view.value = pending->second;
  Json edited;
  const bool changed = DrawWidget(field.Name().c_str(), view, edited);
  if (kind == FieldKind::Bool || kind == FieldKind::Choice) {
    if (changed) Apply(component, field, edited, key, state);  // one click, one value
  } else {
    // Recorded before the release is tested, so a change made in the very frame of the release is
    // still part of what gets applied.
    if (changed) state.pendingEdits[key] = edited;
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      if (auto pending = state.pendingEdits.find(key); pending != state.pendingEdits.end()) {
        Apply(component, field, pending->second, key, state);
        state.pendingEdits.erase(pending);
      }
    } else if (!ImGui::IsItemActive()) {
      // The widget is idle, so any leftover pending value is dropped and the next frame shows what
      // the component really holds. Erasing a key that is absent does nothing.
      state.pendingEdits.erase(key);
    }
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", DescribeRules(field).c_str());
  if (auto it = state.refusals.find(key); it != state.refusals.end()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
    ImGui::TextWrapped("refused: %s", it->second.c_str());
    ImGui::PopStyleColor();
  }
}

// Unlike the designer fields, a transform is written on every frame of a drag, with no pending
// value and no refusal. Each setter runs only when its own widget changed, so dragging the
// position does not write back the angles that were read.
void DrawTransform(engine::Transform& t) {
  glm::vec3 position = t.LocalPosition(), euler = t.LocalEulerAngles(), scale = t.LocalScale();
  if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.SetLocalPosition(position);
  if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.SetLocalEulerAngles(euler);
  if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.SetLocalScale(scale);
}

}  // namespace

void DrawSelection(InspectorState& state) {
  engine::Entity* entity = state.selected.Get();
  if (!entity) {
    ImGui::TextDisabled("Select an entity in the tree.");
    return;
  }
  ImGui::TextWrapped("%s", engine::EntityPathOf(entity).c_str());
  bool active = entity->ActiveSelf();
  // Only queued here; the switch itself happens in ApplyChanges, after drawing.
  if (ImGui::Checkbox("active", &active)) state.activeChanges.emplace_back(entity, active);
  ImGui::SameLine();
  ImGui::TextDisabled("tag \"%s\", layer %s", entity->Tag().c_str(),
                      engine::LayerNames::Global().Name(entity->Layer()).c_str());
  if (ImGui::CollapsingHeader("Transform (local)", ImGuiTreeNodeFlags_DefaultOpen)) DrawTransform(entity->transform());
  for (const auto& owned : entity->Components()) {
    engine::Component& component = *owned;
    if (component.IsDestroying()) continue;
    // The address keeps the widgets of two components of one type apart, as their headers and
    // "enabled" boxes carry the same labels. The matching PopID stands outside the header's branch
    // so that the stack balances when the header is closed too.
    ImGui::PushID(&component);
    if (ImGui::CollapsingHeader(component.Type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      bool enabled = component.Enabled();
      // Queued because this loop is walking the entity's component list, which a handler run right
      // now could change.
      if (ImGui::Checkbox("enabled", &enabled)) state.enabledChanges.emplace_back(&component, enabled);
      if (component.Type().fields) {
        for (const auto& field : component.Type().fields->Fields()) DrawField(component, *field, state);
      }
    }
    ImGui::PopID();
  }
}

}  // namespace app
