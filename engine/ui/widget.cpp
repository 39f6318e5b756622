/*
 * Ties each widget to a rect transform on its entity and keeps two process-wide counters, one for
 * widgets created or destroyed, one for widgets switched on or off, which callers compare with a
 * remembered value to notice a change.
 */
#include "ui/widget.h"

#include "core/entity.h"
#include "ui/rect_transform.h"

namespace engine::ui {
namespace {
uint64_t g_structureVersion = 1;
uint64_t g_activityVersion = 1;
}

uint64_t Widget::StructureVersion() { return g_structureVersion; }
void Widget::BumpStructureVersion() { ++g_structureVersion; }
uint64_t Widget::ActivityVersion() { return g_activityVersion; }
void Widget::BumpActivityVersion() { ++g_activityVersion; }

void Widget::OnEnable() {
  BumpActivityVersion();
  OnWidgetEnable();
}

void Widget::OnDisable() {
  BumpActivityVersion();
  OnWidgetDisable();
}

bool Widget::AcceptsPointer() const {
  const RectTransform* rt = rectTransform();
  return rt && rt->GroupInteractable();
}

void Widget::OnCreate() {
  // An existing rect transform is reused, so widgets on one entity share it.
  RectTransform* rt = RectTransform::Of(entity());
  if (!rt) rt = entity().AddComponent<RectTransform>();
  rect_.Reset(rt);
  BumpStructureVersion();
}

void Widget::OnDestroy() { BumpStructureVersion(); }

}  // namespace engine::ui
