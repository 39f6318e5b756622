#pragma once
// The order of one frame, World::Frame(seconds):
//
//   1. Scene loading  SceneLoading hooks (loads in progress advance)
//   2. Input          Input hooks (the input devices: window events, pointer, keyboard, gamepad),
//                     then UiInput hooks (UI layout, pointer routing, widget input)
//   3. Fixed steps    zero or more, by accumulator of game time in steps of FixedDeltaTime():
//                       pending starts, OnPhysicsStep of every live component,
//                       PhysicsStep hooks (the physics world steps, then trigger and collision
//                       callbacks in a deterministic order)
//   4. Updates        pending starts, then OnUpdate of every live component
//   5. Routines       stepped routines whose waits are over, then due scheduled calls
//   6. Navigation     Navigation hooks (agents move toward their destinations)
//   7. Tweens         Tweens hooks (every running tween steps on game time)
//   8. After update   OnAfterUpdate of every live component
//   9. Destruction    delayed destroys that are due, then everything destroyed this frame
//  10. Drawing        UiDraw hooks (UI layout again and its draw list), ScriptedInput hooks (a
//                     scripted player decides the next frame's input from what is on screen),
//                     DebugDraw hooks (developer overlays add their lines), Render hooks (the
//                     frame is drawn and presented)
//  11. Activation     SceneActivation hooks (a load whose scene was built in an earlier frame
//                     activates it, running its creation handlers; its start handlers and first
//                     physics step come in the next frame, so that no one frame carries all of a
//                     level's start)
//
// Each service hooks into the phase named for it, so the order above holds whichever service
// was made first; hooks of one phase run in the order they were added.
//
// "Live" means enabled, on an entity active in the hierarchy, created and started. Components
// are visited in the order they became live; a component that becomes live during a pass waits
// for the next one.
namespace engine {

enum class FramePhase {
  SceneLoading,
  Input,
  UiInput,
  PhysicsStep,
  Navigation,
  Tweens,
  UiDraw,
  ScriptedInput,
  DebugDraw,
  Render,
  SceneActivation,
  Count
};

}  // namespace engine
