/*
 * Records where an entity has been as a list of timed points. After an update, points older than
 * `time` go and a new one is added once the entity is far enough from the last.
 */
#include "render/trail_renderer.h"

#include "core/world.h"
#include "render/render_world.h"

namespace engine {

namespace {
constexpr size_t kMaxPoints = 256;
}

void TrailRenderer::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Written as a negation so that NaN is reported too.
  if (!(time > 0.0f)) issues.push_back({"time", "must be greater than 0"});
  if (minVertexDistance < 0.0f) issues.push_back({"minVertexDistance", "must not be negative"});
}

void TrailRenderer::OnEnable() {
  points_.clear();
  points_.reserve(kMaxPoints);
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void TrailRenderer::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
  points_.clear();
}

void TrailRenderer::OnAfterUpdate() {
  const double now = world().time().GameTime();
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].born > time) ++expired;
  // Points are in order of birth, so the expired ones are all at the front.
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
  const glm::vec3 head = transform().Position();
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance) {
    // Dropping the oldest keeps the list within the space reserved in OnEnable.
    if (points_.size() == kMaxPoints) points_.erase(points_.begin());
    points_.push_back({head, now});
  }
}

}  // namespace engine
