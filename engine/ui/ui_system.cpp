#include "ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "core/entity.h"
#include "input/input.h"
#include "ui/canvas_group.h"
#include "ui/canvas_scaler.h"
#include "ui/draw_context.h"
#include "ui/rect_transform.h"
#include "ui/scripted_pointer.h"
#include "ui/widget.h"

namespace engine::ui {
namespace {

// Whether `a` comes before `b` in hierarchy order (scene, then roots, then children).
bool HierarchyBefore(const Entity* a, const Entity* b) {
  if (a->Scene() != b->Scene()) return a->Scene() < b->Scene();
  constexpr int kMaxDepth = 64;
  const Entity* pa[kMaxDepth];
  const Entity* pb[kMaxDepth];
  int na = 0, nb = 0;
  for (const Entity* e = a; e && na < kMaxDepth; e = e->Parent()) pa[na++] = e;
  for (const Entity* e = b; e && nb < kMaxDepth; e = e->Parent()) pb[nb++] = e;
  int i = na - 1, j = nb - 1;
  while (i >= 0 && j >= 0 && pa[i] == pb[j]) {
    --i;
    --j;
  }
  if (i < 0) return j >= 0;  // a is b or an ancestor of b
  if (j < 0) return false;
  return pa[i]->SiblingIndex() < pb[j]->SiblingIndex();
}

bool IsNested(const Canvas& canvas) {
  // Canvas is final: comparing type records finds it without a cast per component (every
  // racer's bars are canvases under an entity with a couple of dozen components).
  const ComponentType* type = &TypeOf<Canvas>();
  for (const Entity* p = canvas.entity().Parent(); p; p = p->Parent()) {
    for (const auto& c : p->Components()) {
      if (&c->Type() == type && !c->IsDestroying() && c->IsActiveAndEnabled()) return true;
    }
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(World& world, Input& input) : world_(world), input_(input) {
  // Room for a busy screen's elements, so that checking the layout allocates nothing in play.
  canvasesSeen_.reserve(64);
  elementsSeen_.reserve(1024);
}

UiSystem::~UiSystem() {
  RemoveHooks();
  for (Canvas* c : Canvas::EnabledIn(world_)) {
    if (c->projection_ == &projection_) c->projection_ = nullptr;
  }
}

void UiSystem::InstallInputHook() {
  if (!inputHook_) inputHook_ = world_.AddHook(FramePhase::UiInput, [this] { InputStep(); });
}

void UiSystem::InstallRenderHook() {
  if (!renderHook_) renderHook_ = world_.AddHook(FramePhase::UiDraw, [this] { BuildDrawList(); });
}

void UiSystem::RemoveHooks() {
  if (inputHook_) world_.RemoveHook(inputHook_);
  if (renderHook_) world_.RemoveHook(renderHook_);
  inputHook_ = renderHook_ = 0;
}

void UiSystem::Attach(ScriptedPointer& pointer) {
  if (std::find(scripted_.begin(), scripted_.end(), &pointer) == scripted_.end()) {
    scripted_.push_back(&pointer);
  }
}

void UiSystem::Detach(ScriptedPointer& pointer) {
  scripted_.erase(std::remove(scripted_.begin(), scripted_.end(), &pointer), scripted_.end());
}

void UiSystem::InputStep() {
  for (ScriptedPointer* p : scripted_) p->Feed(input_);
  // Between the last frame's draw pass and here only the hooks that close and open a frame ran
  // (rendering, scene activation, reading input). When they changed nothing a pass reads, that
  // pass's layout is this one's: the pointers meet what was drawn, and the UI is laid out once
  // a frame instead of twice.
  if (!LayoutStillHolds()) Layout();
  RoutePointers();
  for (size_t i = 0; i < inputWidgets_.size(); ++i) {
    if (Widget* w = inputWidgets_[i].Get(); w && w->IsActiveAndEnabled()) w->OnInputStep(input_);
  }
}

void UiSystem::Layout() { Run(false); }

void UiSystem::BuildDrawList() {
  drawList_.Clear();
  Run(true);
}

void UiSystem::RoutePointers() { router_.Route(input_, *this); }

UiSystem::LayoutInputs UiSystem::CurrentInputs() const {
  return {world_.PoseStampsIssued(), Widget::StructureVersion(), Widget::ActivityVersion(), world_.ActiveScene(),
          input_.ScreenSize()};
}

UiSystem::CanvasSeen UiSystem::SeenOf(const Canvas& canvas) {
  return {&canvas, canvas.renderMode, canvas.sortOrder, canvas.referenceResolution, canvas.matchWidthOrHeight};
}

UiSystem::ElementSeen UiSystem::SeenOf(const RectTransform& rt) {
  ElementSeen s{&rt, rt.anchorMin, rt.anchorMax, rt.pivot, rt.sizeDelta, rt.anchoredPosition_, 1.0f, true, true, 0};
  if (const CanvasGroup* g = rt.Group()) {
    s.groupAlpha = g->alpha;
    s.groupInteractable = g->interactable;
    s.groupBlocks = g->blocksRaycasts;
  }
  const std::vector<Widget*>& widgets = rt.Widgets();
  for (size_t i = 0; i < widgets.size() && i < 32; ++i) {
    if (widgets[i]->IsRaycastArea()) s.raycastAreas |= 1u << i;
  }
  return s;
}

bool UiSystem::LayoutStillHolds() const {
  // The counts first: while they stand, every canvas and element met is still there.
  if (!drawnAndSettled_ || !(CurrentInputs() == laidOutWith_)) return false;
  for (const CanvasSeen& c : canvasesSeen_) {
    if (!(c == SeenOf(*c.canvas))) return false;
  }
  for (const ElementSeen& e : elementsSeen_) {
    if (!(e == SeenOf(*e.element))) return false;
  }
  return true;
}

void UiSystem::Run(bool draw) {
  if (beforeLayout_) beforeLayout_();
  const LayoutInputs before = CurrentInputs();
  stale_ = false;
  hitOrder_.clear();
  inputWidgets_.clear();
  canvasesSeen_.clear();
  elementsSeen_.clear();
  OrderCanvases();
  for (size_t i = 0; i < order_.size(); ++i) {
    Canvas* c = order_[i];
    if (c->IsActiveAndEnabled()) LayOutCanvas(*c, draw);
  }
  laidOutWith_ = CurrentInputs();
  drawnAndSettled_ = draw && laidOutWith_ == before;
}

void UiSystem::OrderCanvases() {
  order_.clear();
  for (Canvas* c : Canvas::EnabledIn(world_)) {
    if (IsNested(*c)) continue;
    c->projection_ = &projection_;
    if (c->renderMode == CanvasRenderMode::WorldSpace) {
      glm::vec3 s(0.0f);
      const bool seen = projection_ && projection_(c->transform().Position(), s);
      c->depth_ = seen ? s.z : -1.0f;
    }
    order_.push_back(c);
  }
  // Few canvases: an insertion sort keeps ties in place and allocates nothing.
  auto before = [](const Canvas* a, const Canvas* b) {
    const bool aWorld = a->renderMode == CanvasRenderMode::WorldSpace;
    const bool bWorld = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    if (aWorld) return a->depth_ > b->depth_;  // far first
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return HierarchyBefore(&a->entity(), &b->entity());
  };
  for (size_t i = 1; i < order_.size(); ++i) {
    Canvas* c = order_[i];
    size_t j = i;
    while (j > 0 && before(c, order_[j - 1])) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = c;
  }
}

void UiSystem::LayOutCanvas(Canvas& canvas, bool draw) {
  RectTransform* rt = canvas.rectTransform();
  if (!rt) return;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpace) {
    const glm::vec2 screen = input_.ScreenSize();
    canvas.scaleFactor_ = CanvasScaleFactor(screen, canvas.referenceResolution, canvas.matchWidthOrHeight);
    rt->LayoutAsScreenRoot(screen, canvas.scaleFactor_);
  } else {
    canvas.scaleFactor_ = 1.0f;
    rt->LayoutAsWorldRoot();
  }
  rt->parentElement_ = nullptr;
  rt->world_ = rt->transform().LocalToWorld();
  canvasesSeen_.push_back(SeenOf(canvas));
  Visit(*rt, canvas, draw);
}

void UiSystem::Visit(RectTransform& rt, Canvas& canvas, bool draw) {
  const RectTransform* parent = rt.parentElement_;
  float alpha = parent ? parent->groupAlpha_ : 1.0f;
  bool interactable = parent ? parent->groupInteractable_ : true;
  bool blocks = parent ? parent->groupBlocks_ : true;
  if (const CanvasGroup* g = rt.Group(); g && g->IsActiveAndEnabled()) {
    alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 0.0f;
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksRaycasts;
  }
  rt.groupAlpha_ = alpha;
  rt.groupInteractable_ = interactable;
  rt.groupBlocks_ = blocks;
  rt.canvas_ = &canvas;

  const UiRect& r = rt.rect_;
  const glm::vec2 mx = r.Max();
  const glm::vec2 local[4] = {{r.min.x, mx.y}, {mx.x, mx.y}, {mx.x, r.min.y}, {r.min.x, r.min.y}};
  rt.onScreen_ = true;
  for (int i = 0; i < 4; ++i) {
    if (!rt.LocalToScreen(local[i], rt.corners_[i])) {
      rt.onScreen_ = false;
      rt.corners_[0] = rt.corners_[1] = rt.corners_[2] = rt.corners_[3] = glm::vec2(0.0f);
      break;
    }
  }

  // Widgets may change the hierarchy in their layout step: index, and re-read the list.
  for (size_t i = 0; i < rt.Widgets().size(); ++i) {
    Widget* w = rt.Widgets()[i];
    if (w->IsActiveAndEnabled()) w->OnLayout();
  }
  if (!rt.entity().ActiveInHierarchy()) return;
  // After its widgets' layout step, which may set its fields (a slider's fill): as a pass now finds them.
  elementsSeen_.push_back(SeenOf(rt));
  bool area = false;
  const std::vector<Widget*>& widgets = rt.Widgets();
  for (size_t i = 0; i < widgets.size(); ++i) {
    Widget* w = widgets[i];
    if (!w->IsActiveAndEnabled()) continue;
    area = area || w->IsRaycastArea();
    if (w->WantsInputStep()) inputWidgets_.emplace_back(w);
    if (draw && rt.onScreen_) {
      DrawContext context(drawList_, rt, alpha, canvas.scaleFactor_);
      w->Emit(context);
    }
  }
  if (area && blocks && rt.onScreen_) hitOrder_.emplace_back(&rt);
  LayOutChildren(rt, canvas, draw);
}

void UiSystem::LayOutChildren(RectTransform& rt, Canvas& canvas, bool draw) {
  const Entity& e = rt.entity();
  for (size_t i = 0; i < e.Children().size(); ++i) {
    Entity* child = e.Children()[i];
    if (!child->ActiveInHierarchy()) continue;
    RectTransform* c = RectTransform::Of(*child);
    if (!c) continue;  // not part of the UI: skipped with its subtree
    c->LayoutUnder(rt.rect_, c->parentElement_ == &rt);
    c->parentElement_ = &rt;
    c->world_ = rt.world_ * child->transform().LocalMatrix();
    Visit(*c, canvas, draw);
  }
}

RectTransform* UiSystem::HitTest(glm::vec2 screen) {
  RefreshIfStale();
  for (size_t i = hitOrder_.size(); i-- > 0;) {
    RectTransform* rt = hitOrder_[i].Get();
    if (!rt || !rt->entity().ActiveInHierarchy()) continue;
    if (QuadContains(rt->corners_, screen)) return rt;
  }
  return nullptr;
}

}  // namespace engine::ui
