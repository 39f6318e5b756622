#pragma once
// Exact overlap tests for the common trigger shapes (boxes and spheres), much cheaper than
// Bullet's general penetration solver, which the world falls back to for everything else.
#include <btBulletDynamicsCommon.h>

namespace engine {

// True with `overlap` set when both shapes have a fast test; false to fall back.
bool FastOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                 bool& overlap);

}  // namespace engine
