#pragma once
#include <functional>
// The UI service of a world. Each frame, in the input phase, it feeds the attached scripted
// pointers, lays out every enabled canvas, routes the input's pointers to the widgets and
// lets widgets read other input (the joystick's keys and stick); in the render phase it lays
// out again (tweens and game code have moved things since) and builds the draw list of
// screen-space quads, back to front, that the renderer draws. None of it needs GL: headless
// runs keep layout, widget state and pointer routing.
//
// The input phase reuses the render phase's layout of the last frame when a pass now would give
// the same: only the hooks between two frames have run since (or a test or tool, between
// frames), so the check is of what they might have changed. The counts it can see first: no
// pose anywhere (the world's pose stamps), no UI component made, destroyed or switched on or
// off, the same active scene and screen size. Then the fields of every canvas and element that
// pass met (anchors, pivot, size, position, canvas group, which widgets take pointers), as that
// pass left them. A pass that itself moves, shows or hides what it lays out is always followed
// by a full one. The pointers then meet what was drawn, and the UI is laid out once a frame.
// Widgets' layout step runs in the render phase's pass then; sibling order is not watched (it
// changes only through SetSiblingIndex, which marks the entity's chain as moved).
//
// Order: world-space canvases first, far to near, then screen-space canvases by ascending
// sortOrder (ties in hierarchy order); inside a canvas, hierarchy order. Hit testing walks the
// same order backwards, front to back.
//
// Hooks: the input hook runs in the UiInput phase, after the window's Input hook has started the
// input frame and fed its events; the render hook in the UiDraw phase, before the renderer's
// Render hook draws DrawList() (see core/frame_loop.h), whichever was added first.
// InstallHooks() adds both.
#include <vector>

#include <glm/glm.hpp>

#include "core/object.h"
#include "core/world.h"
#include "render/canvas_draw_list.h"
#include "ui/canvas.h"
#include "ui/pointer_router.h"

namespace engine {
class Input;
}

namespace engine::ui {

class RectTransform;
class ScriptedPointer;
class Widget;

class UiSystem final : private PointerRouter::Targets {
 public:
  UiSystem(World& world, Input& input);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void InstallHooks() {
    InstallInputHook();
    InstallRenderHook();
  }
  void InstallInputHook();
  void InstallRenderHook();
  void RemoveHooks();

  // The main camera's projection, for world-space canvases (without one they are not drawn).
  // `beforeLayout`, when given, runs at the start of each layout pass, before any point is
  // projected: where the projection can be worked out once for the pass.
  void SetWorldToScreen(WorldToScreenFn projection, std::function<void()> beforeLayout = {}) {
    projection_ = std::move(projection);
    beforeLayout_ = std::move(beforeLayout);
  }
  // Scripted pointers fed each frame before routing.
  void Attach(ScriptedPointer& pointer);
  void Detach(ScriptedPointer& pointer);

  // The steps, also callable directly (tests, tools).
  void InputStep();      // scripted pointers, layout, routing, widget input
  void Layout();
  void RoutePointers();
  void BuildDrawList();  // layout and quads

  const CanvasDrawList& DrawList() const { return drawList_; }
  // The frontmost raycast area under a screen point, as last laid out.
  RectTransform* HitTest(glm::vec2 screen) override;
  World& world() const { return world_; }
  Input& input() const { return input_; }

 private:
  void MarkStale() override { stale_ = true; }
  void RefreshIfStale() override {
    if (stale_) Layout();
  }
  // What a pass reads that may change without the UI system hearing of it: any pose, the UI's
  // components made, destroyed or switched on or off, the active scene, the screen.
  struct LayoutInputs {
    uint64_t poses = 0;
    uint64_t structure = 0;
    uint64_t activity = 0;
    SceneId scene = kNoScene;
    glm::vec2 screen{0.0f};
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs CurrentInputs() const;
  // The designer fields a pass read of each canvas and element, in the order it met them: fields
  // written directly (by a tool, a test, a hook) show as a difference from these.
  struct CanvasSeen {
    const Canvas* canvas;
    CanvasRenderMode renderMode;
    int sortOrder;
    glm::vec2 referenceResolution;
    float matchWidthOrHeight;
    bool operator==(const CanvasSeen&) const = default;
  };
  struct ElementSeen {
    const RectTransform* element;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    float groupAlpha;  // of the element's own canvas group (1, true, true without one)
    bool groupInteractable, groupBlocks;
    uint32_t raycastAreas;  // bit i: its widget i is a raycast area
    bool operator==(const ElementSeen&) const = default;
  };
  static ElementSeen SeenOf(const RectTransform& rt);
  static CanvasSeen SeenOf(const Canvas& canvas);
  // Whether the last pass's layout is what a pass now would give (see the note at the top).
  bool LayoutStillHolds() const;
  void Run(bool draw);
  void OrderCanvases();
  void LayOutCanvas(Canvas& canvas, bool draw);
  void Visit(RectTransform& rt, Canvas& canvas, bool draw);
  void LayOutChildren(RectTransform& rt, Canvas& canvas, bool draw);

  World& world_;
  Input& input_;
  WorldToScreenFn projection_;
  std::function<void()> beforeLayout_;
  std::vector<ScriptedPointer*> scripted_;
  std::vector<Canvas*> order_;
  std::vector<Ref<RectTransform>> hitOrder_;
  std::vector<Ref<Widget>> inputWidgets_;
  CanvasDrawList drawList_;
  PointerRouter router_;
  bool stale_ = false;
  // The inputs as the last pass left them, and whether that pass was the draw pass and changed
  // none of them itself (a second pass would then lay out the same).
  LayoutInputs laidOutWith_;
  bool drawnAndSettled_ = false;
  std::vector<CanvasSeen> canvasesSeen_;
  std::vector<ElementSeen> elementsSeen_;
  World::HookId inputHook_ = 0;
  World::HookId renderHook_ = 0;
};

}  // namespace engine::ui
