// The entity tree: every loaded scene with its roots and their children, each line with the
// entity's own active flag (a checkbox) and its name, greyed while it is inactive in the
// hierarchy. A click selects.
#include <imgui.h>

#include "inspector_parts.h"

namespace app {
namespace {

void DrawNode(engine::Entity& entity, InspectorState& state) {
  ImGui::PushID(&entity);
  bool active = entity.ActiveSelf();
  if (ImGui::Checkbox("##active", &active)) state.activeChanges.emplace_back(&entity, active);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("active");
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                             ImGuiTreeNodeFlags_SpanAvailWidth;
  if (entity.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (state.selected.Get() == &entity) flags |= ImGuiTreeNodeFlags_Selected;
  const bool dim = !entity.ActiveInHierarchy();
  if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool open = ImGui::TreeNodeEx("entity", flags, "%s", entity.Name().c_str());
  if (dim) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) state.Select(&entity);
  if (open) {
    for (engine::Entity* child : entity.Children()) DrawNode(*child, state);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

void DrawEntityTree(engine::World& world, InspectorState& state) {
  for (engine::SceneId scene : world.LoadedScenesInOrder()) {
    const std::vector<engine::Entity*>& roots = world.Roots(scene);
    ImGui::PushID(scene);
    if (ImGui::TreeNodeEx("scene", ImGuiTreeNodeFlags_DefaultOpen, "%s (%zu)", world.SceneName(scene).c_str(),
                          roots.size())) {
      for (engine::Entity* root : roots) DrawNode(*root, state);
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

}  // namespace app
