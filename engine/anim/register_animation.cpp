/*
 * Puts the controller in the global type registry, and the clip and graph in the separate global
 * one for data assets.
 */
#include "anim/register_animation.h"

#include "anim/animation_clip.h"
#include "anim/animation_controller.h"
#include "anim/animation_graph.h"
#include "core/assets.h"
#include "core/component_type.h"

namespace engine {

void RegisterAnimationComponents() {
  TypeRegistry::Global().Register<AnimationController>();
  DataAssetTypes::Global().Register<AnimationClip>();
  DataAssetTypes::Global().Register<AnimationGraph>();
}

}  // namespace engine
