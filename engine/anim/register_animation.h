#pragma once

namespace engine {

// Makes the animation controller and the clip and graph data assets known to designer data.
void RegisterAnimationComponents();

}  // namespace engine
