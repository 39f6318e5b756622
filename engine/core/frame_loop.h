#pragma once
// The order of one frame, World::Frame(seconds):
//
//   1. Input        hooks of the input devices (window events, pointer, keyboard, gamepad)
//   2. Fixed steps  zero or more, by accumulator of game time in steps of FixedDeltaTime():
//                     pending starts, OnPhysicsStep of every live component,
//                     PhysicsStep hooks (the physics world steps, then trigger and collision
//                     callbacks in a deterministic order)
//   3. Updates      pending starts, then OnUpdate of every live component
//   4. Routines     stepped routines whose waits are over, then due scheduled calls
//   5. Tweens       Tweens hooks (every running tween steps on game time)
//   6. After update OnAfterUpdate of every live component
//   7. Destruction  delayed destroys that are due, then everything destroyed this frame
//   8. Render       Render hooks (draw, present)
//
// "Live" means enabled, on an entity active in the hierarchy, created and started. Components
// are visited in the order they became live; a component that becomes live during a pass waits
// for the next one.
namespace engine {

enum class FramePhase { Input, PhysicsStep, Tweens, Render, Count };

}  // namespace engine
