/*
 * Decides whether two boxes, two spheres or one of each overlap, from their shapes and poses
 * alone. FastOverlap picks the test by Bullet's shape types and swaps the arguments for a box
 * against a sphere, so SphereBox needs one order only. Shapes that just touch count as overlapping
 * in all the tests.
 */
#include "physics/overlap_tests.h"

#include <cmath>

namespace engine {
namespace {

// Separating axes of two oriented boxes (15 axes; Gottschalk's form).
bool BoxBox(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  float R[3][3], absR[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    const btVector3 ai = A.getColumn(i);
    t[i] = ai.dot(d);
    for (int j = 0; j < 3; ++j) {
      R[i][j] = ai.dot(B.getColumn(j));
      // With parallel edges the cross-product axes below shrink to nothing, and rounding alone
      // could then seem to separate the boxes. The small addition tips such cases towards overlap.
      absR[i][j] = std::abs(R[i][j]) + 1e-6f;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The axis is an edge of A crossed with an edge of B. It is not normalised, which is
      // harmless because both sides carry the same factor.
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(float r, const btVector3& centre, const btVector3& e, const btTransform& tb) {
  const btVector3 local = tb.invXform(centre);
  btVector3 nearest = local;
  // Clamping gives the box point nearest the centre; a centre inside gives distance 0. Half extent
  // 1, centre at x 1.3, radius 0.5: 0.09 <= 0.25, so they overlap.
  for (int i = 0; i < 3; ++i) nearest[i] = std::fmax(-e[i], std::fmin(e[i], local[i]));
  return (local - nearest).length2() <= r * r;
}

}  // namespace

bool FastOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                 bool& overlap) {
  const int ka = a.getShapeType(), kb = b.getShapeType();
  auto half = [](const btCollisionShape& s) { return static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin(); };
  auto radius = [](const btCollisionShape& s) { return static_cast<const btSphereShape&>(s).getRadius(); };
  if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) {
    overlap = BoxBox(half(a), ta, half(b), tb);
  } else if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
    const float r = radius(a) + radius(b);
    overlap = (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
  } else if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) {
    overlap = SphereBox(radius(a), ta.getOrigin(), half(b), tb);
  } else if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
    overlap = SphereBox(radius(b), tb.getOrigin(), half(a), ta);
  } else {
    // `overlap` is left untouched here, so callers must check the result first.
    return false;
  }
  return true;
}

}  // namespace engine
