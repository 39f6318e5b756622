/*
 * Moves agents over a navigation mesh, with a Detour path query and a DetourCrowd simulation that
 * both work on the mesh in place. A mesh comes from a direct Build, from a baked file, or from a
 * pending build that StepBuild advances once a frame, and each way ends in Install, which makes
 * the query and crowd and places the attached agents. Update then feeds parameters and targets to
 * the crowd, steps it, and copies positions, velocities and headings back to the entities. An
 * agent's crowdIndex_ ties the two sides together: -1 means it has no place in the crowd, and it
 * must go back to -1 whenever the crowd is freed.
 */
#include "nav/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "core/assets.h"
#include "core/entity.h"
#include "core/log.h"
#include "core/world.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_mesh_file.h"
#include "physics/physics_world.h"

namespace engine {
namespace {

// The crowd's fixed capacity. Past it addAgent gives -1, and PlaceAgent leaves the agent waiting
// for a later Update.
constexpr int kMaxAgents = 256;
// Wait after a target request that failed outright; the constant below is the wait while a path or
// goal point falls short. Both count down only in Update.
constexpr float kRetrySeconds = 0.5f;
constexpr float kPartialRetrySeconds = 1.0f;

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Within lo..hi, and lo for NaN: what code sets an agent to reaches the crowd only within the
// limits its designer fields have.
float Limit(float v, double lo, double hi) {
  // Written as a negated >= because every comparison with NaN is false: a plain v < lo would let
  // NaN through.
  if (!(v >= static_cast<float>(lo))) return static_cast<float>(lo);
  return v <= static_cast<float>(hi) ? v : static_cast<float>(hi);
}
float AgentRadius(const NavigationAgent& a) { return Limit(a.radius, 0.01, NavigationAgent::kMaxSize); }
float AgentHeight(const NavigationAgent& a) { return Limit(a.height, 0.01, NavigationAgent::kMaxSize); }

}  // namespace

// Owns the query and the crowd, but not the agents. Reset leaves the agent list alone, so attached
// agents carry over to the next mesh.
struct NavigationWorld::Impl {
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  std::vector<NavigationAgent*> agents;  // attached, in attach order

  ~Impl() { Reset(); }
  void Reset() {
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    crowd = nullptr;
    query = nullptr;
  }
  // Needs a crowd; callers outside come here only after Nearest has succeeded, which checks for
  // one.
  const dtQueryFilter& Filter() const { return *crowd->getFilter(0); }
  // The nearest polygon and point within the given half extents.
  bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& on) const {
    if (!query || !crowd) return false;
    ref = 0;
    float nearest[3];
    // Detour reports success with a ref of 0 when no polygon meets the box, so the status alone is
    // not enough. `on` is left unset on failure.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &Filter(), &ref, nearest)) || ref == 0) return false;
    on = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return true;
  }
};

NavigationWorld& NavigationWorld::Of(World& world) {
  return world.Service<NavigationWorld>([&world] {
    // Plain new, because the constructor is private and std::make_shared could not reach it.
    std::shared_ptr<NavigationWorld> nav(new NavigationWorld(world));
    NavigationWorld* n = nav.get();
    world.AddHook(FramePhase::Navigation, [n] {
      // Before Update, so that agents already move on a mesh whose last build stage ran in this
      // frame.
      n->StepBuild();
      n->Update(n->world().time().DeltaTime());
    });
    return nav;
  });
}

NavigationWorld* NavigationWorld::Find(const World& world) { return world.FindService<NavigationWorld>(); }

NavigationWorld::NavigationWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Agents may outlive this object, so their links to it are cut; a later Detach then returns at
// once.
NavigationWorld::~NavigationWorld() {
  for (NavigationAgent* a : impl_->agents) {
    a->attached_ = false;
    a->crowdIndex_ = -1;
  }
}

// ---- the mesh ---------------------------------------------------------------------------------

bool NavigationWorld::Build(const NavigationBuildSettings& settings) {
  NavigationGeometry g;
  PhysicsWorld::Of(world_).CollectStaticGeometry(g.vertices, g.indices, g.walkable, &g.solids);
  return Build(std::move(g), settings);
}

// Surfaces are driven on from above: a walkable triangle of a mesh wound the other way is
// turned over (the closed solids are wound outwards already).
NavigationGeometry NavigationWorld::DriveableFromAbove(NavigationGeometry g) {
  // One flag per triangle. The ranges in `solids` are a first triangle and a count, and are cut to
  // the triangles there are: first -2 with count 5 marks triangles 0, 1 and 2.
  std::vector<uint8_t> inSolid(g.indices.size() / 3, 0);
  for (const auto& [first, count] : g.solids) {
    for (int t = std::max(first, 0); t < first + count && t < static_cast<int>(inSolid.size()); ++t) {
      inSolid[static_cast<size_t>(t)] = 1;
    }
  }
  for (size_t t = 0; t < inSolid.size(); ++t) {
    // A triangle beyond the end of `walkable` counts as walkable.
    if (inSolid[t] || (t < g.walkable.size() && !g.walkable[t])) continue;
    int* tri = &g.indices[3 * t];
    // Triangles with an index outside the vertices are passed over unchanged, here and two lines
    // down, so that the lookups below stay in range.
    if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0) continue;
    const size_t n = g.vertices.size();
    if (static_cast<size_t>(tri[0]) >= n || static_cast<size_t>(tri[1]) >= n || static_cast<size_t>(tri[2]) >= n) continue;
    const glm::vec3& a = g.vertices[static_cast<size_t>(tri[0])];
    const glm::vec3 up = glm::cross(g.vertices[static_cast<size_t>(tri[1])] - a, g.vertices[static_cast<size_t>(tri[2])] - a);
    // For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0), facing down; swapping the last
    // two corners makes it (0,1,0). Upright triangles give 0 and stay as they are.
    if (up.y < 0) std::swap(tri[1], tri[2]);
  }
  return g;
}

bool NavigationWorld::Build(NavigationGeometry g, const NavigationBuildSettings& settings) {
  // Clear comes first because Install allocates a new query and crowd without freeing old ones. It
  // also drops a pending build, which would otherwise finish later over this mesh.
  Clear();
  settings_ = settings;
  return Install(BuildNavigationMesh(DriveableFromAbove(std::move(g)), settings, error_));
}

void NavigationWorld::BeginBuild(const NavigationBuildSettings& settings, const std::string& bakedPath) {
  Clear();
  // Set before LoadBaked and Install, which both read settings_ and not the argument.
  settings_ = settings;
  NavigationGeometry g;
  PhysicsWorld::Of(world_).CollectStaticGeometry(g.vertices, g.indices, g.walkable, &g.solids);
  if (!bakedPath.empty()) {
    // The key is taken from the geometry as collected, before DriveableFromAbove turns any
    // triangle.
    if (NavMeshPtr baked = LoadBaked(bakedPath, g)) {
      meshFromFile_ = Install(std::move(baked));
      return;
    }
  }
  pending_ = std::make_unique<NavigationMeshBuild>(DriveableFromAbove(std::move(g)), settings);
  pendingSince_ = world_.time().FrameCount();
}

// The shipped mesh when it was made from this very geometry; null (a warning naming the file,
// unless there is none) otherwise, for the build to run.
NavMeshPtr NavigationWorld::LoadBaked(const std::string& bakedPath, const NavigationGeometry& geometry) {
  LoadErrors unsafe;
  const std::filesystem::path file = world_.assets().Resolve(bakedPath, unsafe);
  if (file.empty()) {
    Log::Warning("navigation: " + bakedPath + ": not a path under the assets folder; building the mesh");
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  bool missing = false;
  std::string error;
  NavMeshPtr mesh;
  if (ReadNavigationMeshFile(file, bytes, missing, error)) {
    mesh = DecodeNavigationMesh(bytes, NavigationGeometryKey(geometry, settings_), error);
  }
  // Tested before the null mesh, which a missing file leaves too: having no file is ordinary and
  // only noted, while an unreadable or stale one gets a warning.
  if (missing) {
    Log::Info("navigation: no " + bakedPath + "; building the mesh");
  } else if (!mesh) {
    Log::Warning("navigation: " + bakedPath + ": " + error +
                 "; building the mesh as the level starts (scraprush bake-navmesh makes the file again)");
  }
  return mesh;
}

void NavigationWorld::StepBuild() {
  // Not in the frame the build begins in: a level's first frame runs every creation and start
  // handler of the level and its first physics step already.
  if (!pending_ || world_.time().FrameCount() == pendingSince_ || !pending_->Step()) return;
  // Taken out of pending_ first, since Install may call Clear, which resets pending_. The error is
  // copied before Install because Install logs error_ when the mesh is null.
  std::unique_ptr<NavigationMeshBuild> done = std::move(pending_);
  error_ = done->Error();
  Install(done->TakeMesh());
}

// Puts a finished build in place, or reports why there is none.
bool NavigationWorld::Install(NavMeshPtr mesh) {
  mesh_ = std::move(mesh);
  if (!mesh_) {
    Log::Error("navigation: no mesh built: " + error_);
    return false;
  }
  error_.clear();
  const NavigationBuildSettings& settings = settings_;
  impl_->query = dtAllocNavMeshQuery();
  impl_->crowd = dtAllocCrowd();
  // 4096 is the query's limit of search nodes. The crowd is told the largest agent radius to
  // expect, at least 1: a build radius of 0.3 gives 1, and 0.8 gives 1.6.
  if (dtStatusFailed(impl_->query->init(mesh_.get(), 4096)) ||
      !impl_->crowd->init(kMaxAgents, std::max(1.0f, settings.agentRadius * 2), mesh_.get())) {
    error_ = "could not set up path queries";
    Log::Error("navigation: " + error_);
    // Clear does not touch error_, so LastError() still gives the reason.
    Clear();
    return false;
  }
  // Edges for debug drawing, each drawn once: outer edges brighter than shared ones.
  const dtNavMesh& m = *mesh_;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      // Off-mesh connections are links between two points, with no outline to draw.
      if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int j = 0; j < p.vertCount; ++j) {
        const bool outer = p.neis[j] == 0;
        // A neighbour within the tile is stored as its index plus one. If polygons 2 and 5 share
        // an edge, polygon 2 holds 6, and 5 < 2 is false, so it draws the edge; polygon 5 holds 3,
        // and 2 < 5 skips it.
        if (!outer && !(p.neis[j] & DT_EXT_LINK) && p.neis[j] - 1 < i) continue;
        const float* va = &tile->verts[p.verts[j] * 3];
        const float* vb = &tile->verts[p.verts[(j + 1) % p.vertCount] * 3];
        const glm::vec3 lift(0, 0.05f, 0);
        meshLines_.push_back({glm::vec3(va[0], va[1], va[2]) + lift, glm::vec3(vb[0], vb[1], vb[2]) + lift,
                              outer ? Color{0.1f, 0.9f, 1.0f, 1.0f} : Color{0.1f, 0.4f, 0.8f, 0.6f}});
      }
    }
  }
  // Agents attached before there was a mesh get their place here; those that find none are tried
  // again by Update.
  for (NavigationAgent* a : impl_->agents) PlaceAgent(*a);
  return true;
}

// Agents stay attached and keep their destinations, so PlaceAgent can take them up again on the
// next mesh. Their crowd indices must go, as they would point into a freed crowd. settings_ and
// error_ are kept.
void NavigationWorld::Clear() {
  pending_.reset();
  meshFromFile_ = false;
  for (NavigationAgent* a : impl_->agents) a->crowdIndex_ = -1;
  impl_->Reset();
  mesh_.reset();
  meshLines_.clear();
  lines_.clear();
}

int NavigationWorld::PolygonCount() const {
  if (!mesh_) return 0;
  int count = 0;
  const dtNavMesh& m = *mesh_;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::optional<glm::vec3> NavigationWorld::NearestPoint(const glm::vec3& p, float reach) const {
  dtPolyRef ref;
  glm::vec3 on;
  // The height allowed is at least an agent's height, even for a small reach: reach 0.5 with
  // agentHeight 2 accepts points up to 2 above or below.
  const float up = std::max(reach, settings_.agentHeight);
  if (!impl_->Nearest(p, glm::vec3(reach, up, reach), ref, on)) return std::nullopt;
  // Detour finds polygons whose bounds meet the box; the point itself must be within reach.
  if (HorizontalDistance(on, p) > reach || std::abs(on.y - p.y) > up) return std::nullopt;
  return on;
}

std::optional<float> NavigationWorld::PathLength(const glm::vec3& from, const glm::vec3& to) const {
  dtPolyRef a, b;
  glm::vec3 pa, pb;
  const glm::vec3 reach(2, std::max(2.0f, settings_.agentHeight), 2);
  if (!impl_->Nearest(from, reach, a, pa) || !impl_->Nearest(to, reach, b, pb)) return std::nullopt;
  constexpr int kMax = 512;
  dtPolyRef path[kMax];
  int count = 0;
  const dtStatus status = impl_->query->findPath(a, b, &pa.x, &pb.x, &impl_->Filter(), path, &count, kMax);
  // When the goal cannot be reached, findPath still succeeds with a path to the nearest polygon it
  // found, so the last polygon has to be the goal's. A path cut off at kMax polygons fails the
  // same test.
  if (dtStatusFailed(status) || count == 0 || path[count - 1] != b) return std::nullopt;
  float points[kMax * 3];
  int n = 0;
  impl_->query->findStraightPath(&pa.x, &pb.x, path, count, points, nullptr, nullptr, &n, kMax);
  float length = 0;
  // Sums the legs between the corners of the path pulled straight: (0,0,0), (3,0,0), (3,0,4) gives
  // 3 + 4 = 7.
  for (int i = 1; i < n; ++i) length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
  return length;
}

// ---- agents -----------------------------------------------------------------------------------------

void NavigationWorld::Attach(NavigationAgent& agent) {
  // Attaching twice would list the agent twice, and Update would handle it twice a frame.
  if (agent.attached_) return;
  agent.attached_ = true;
  impl_->agents.push_back(&agent);
  PlaceAgent(agent);
}

// The list holds bare pointers, so an agent must be detached before it is freed. Attach and Detach
// change the list that Update walks, so neither may be called from inside its loops.
void NavigationWorld::Detach(NavigationAgent& agent) {
  if (!agent.attached_) return;
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.attached_ = false;
  agent.velocity_ = glm::vec3(0.0f);
  auto& list = impl_->agents;
  list.erase(std::remove(list.begin(), list.end(), &agent), list.end());
}

void NavigationWorld::ApplyParameters(NavigationAgent& a) {
  if (a.crowdIndex_ < 0 || !impl_->crowd) return;
  // Compares the fields as set, not as limited, so a value beyond its limit is not sent to the
  // crowd again every frame.
  if (a.appliedSpeed_ == a.speed && a.appliedAcceleration_ == a.acceleration && a.appliedRadius_ == a.radius &&
      a.appliedHeight_ == a.height) {
    return;
  }
  dtCrowdAgentParams p{};
  p.radius = AgentRadius(a);
  p.height = AgentHeight(a);
  p.maxAcceleration = Limit(a.acceleration, 0, NavigationAgent::kMaxAcceleration);
  p.maxSpeed = Limit(a.speed, 0, NavigationAgent::kMaxSpeed);
  // Look ahead in proportion to how far the agent goes in a second, so fast racers still steer.
  p.collisionQueryRange = std::max(p.radius * 12.0f, p.maxSpeed * 0.5f);
  // With radius 0.5 and speed 20 this is max(15, 40) = 40, and the query range above is max(6, 10)
  // = 10; at speed 4 the radius decides instead, giving 15 and 6.
  p.pathOptimizationRange = std::max(p.radius * 30.0f, p.maxSpeed * 2.0f);
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 1.0f;
  impl_->crowd->updateAgentParameters(a.crowdIndex_, &p);
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
}

void NavigationWorld::PlaceAgent(NavigationAgent& a) {
  if (!impl_->crowd || a.crowdIndex_ >= 0) return;
  const glm::vec3 at = a.transform().Position();
  dtPolyRef ref;
  glm::vec3 on;
  if (!impl_->Nearest(at, glm::vec3(2, std::max(2.0f, AgentHeight(a)), 2), ref, on)) return;  // off the mesh: later
  // Only the size is needed to join; ApplyParameters fills in the rest below.
  dtCrowdAgentParams p{};
  p.radius = AgentRadius(a);
  p.height = AgentHeight(a);
  const int index = impl_->crowd->addAgent(&on.x, &p);
  if (index < 0) return;
  a.crowdIndex_ = index;
  // Differs from any speed of 0 or more, so ApplyParameters does not take the new crowd slot for
  // up to date.
  a.appliedSpeed_ = -1;
  ApplyParameters(a);
  // The entity's own position, not the point on the mesh: with `on`, an entity standing 1 above
  // the mesh would look moved by code and be removed and placed again.
  a.lastPosition_ = at;
  // A new crowd slot has no target, so a destination must be requested again; the zero wait lets
  // the next check in Update do it.
  a.targetPending_ = a.destination_.has_value();
  a.retryIn_ = 0;
}

void NavigationWorld::RequestTarget(NavigationAgent& a) {
  if (a.crowdIndex_ < 0 || !a.destination_) return;
  dtPolyRef ref;
  glm::vec3 on;
  const glm::vec3& goal = *a.destination_;
  // Reach far for the nearest walkable point: a destination inside a wall still draws the agent
  // to the wall's foot.
  if (!impl_->Nearest(goal, glm::vec3(8, std::max(4.0f, AgentHeight(a) * 2), 8), ref, on) ||
      !impl_->crowd->requestMoveTarget(a.crowdIndex_, ref, &on.x)) {
    a.targetPending_ = true;
    a.retryIn_ = kRetrySeconds;
    a.partial_ = true;
    return;
  }
  a.targetPending_ = false;
  // The mesh point may not be the goal itself. For a goal 1 inside a wall the point lies 1 away,
  // so the agent walks there but does not count as arrived, and the request is repeated.
  a.partial_ = HorizontalDistance(on, goal) > 0.1f || std::abs(on.y - goal.y) > AgentHeight(a);
  // Set for a full match too, because the crowd may find only later that its path falls short.
  a.retryIn_ = kPartialRetrySeconds;
}

void NavigationWorld::Update(float dt) {
  // Written so that NaN is turned away along with zero and negative steps.
  if (!impl_->crowd || !(dt > 0)) return;
  dtCrowd& crowd = *impl_->crowd;
  for (NavigationAgent* a : impl_->agents) {
    if (a->crowdIndex_ < 0) {
      PlaceAgent(*a);
      if (a->crowdIndex_ < 0) continue;
    }
    // Moved by code (a respawn, a push): the agent starts again from there.
    if (glm::length(a->transform().Position() - a->lastPosition_) > 1e-3f) {
      crowd.removeAgent(a->crowdIndex_);
      // Must be -1 before PlaceAgent, which returns at once for an agent that has an index.
      a->crowdIndex_ = -1;
      PlaceAgent(*a);
      if (a->crowdIndex_ < 0) continue;
    }
    ApplyParameters(*a);
    if (a->destination_ && !a->arrived_) {
      a->retryIn_ -= dt;
      const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
      if ((a->targetPending_ || a->partial_ || ag->partial) && a->retryIn_ <= 0) RequestTarget(*a);
    }
  }
  crowd.update(dt, nullptr);
  for (NavigationAgent* a : impl_->agents) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd.getEditableAgent(a->crowdIndex_);
    Transform& t = a->transform();
    t.SetPosition(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    // Read back from the transform, since the next Update compares it with the same call to tell
    // whether code moved the entity.
    a->lastPosition_ = t.Position();
    a->velocity_ = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    a->crowdPartial_ = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
    // Turn towards the way it goes, at the agent's angular speed, about the vertical only.
    const glm::vec2 flat(a->velocity_.x, a->velocity_.z);
    // At almost no speed the direction means little, so the agent keeps its heading.
    if (glm::length(flat) > 0.05f) {
      const glm::vec3 euler = t.EulerAngles();
      const float want = glm::degrees(std::atan2(flat.x, flat.y));
      // The short way round: heading -170 and wanted 170 differ by 340, which becomes -20. At 120
      // degrees a second and a step of 0.05 the limit is 6, so the turn is -6. Yaw 0 faces +Z and
      // 90 faces +X.
      float turn = std::remainder(want - euler.y, 360.0f);
      const float most = std::max(0.0f, a->angularSpeed) * dt;
      turn = std::clamp(turn, -most, most);
      // Built from the yaw alone, so any pitch or roll of the entity is dropped.
      t.SetRotation(glm::angleAxis(glm::radians(euler.y + turn), glm::vec3(0, 1, 0)));
    }
    // Arrival: within the stopping distance along a path that reaches the destination.
    if (a->destination_ && !a->targetPending_ && !a->arrived_ && !a->partial_ && !ag->partial) {
      const std::optional<float> left = a->RemainingDistance();
      // The floor of 0.05 lets an agent with a stopping distance of 0 arrive.
      if (left && *left <= std::max(a->stoppingDistance, 0.05f)) {
        a->arrived_ = true;
        crowd.resetMoveTarget(a->crowdIndex_);
        // Without clearing the velocities the crowd would let the agent coast on past its stopping
        // point.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        a->velocity_ = glm::vec3(0.0f);
      }
    }
  }
}

std::optional<float> NavigationAgent::RemainingDistance() const {
  NavigationWorld* nav = NavigationWorld::Find(world());
  if (!nav || crowdIndex_ < 0 || !destination_ || targetPending_ || partial_) return std::nullopt;
  // Arrival has reset the crowd's target, so there is no path left to measure, only the straight
  // distance.
  if (arrived_) return glm::distance(transform().Position(), *destination_);
  const dtCrowdAgent* ag = nav->impl_->crowd->getAgent(crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return std::nullopt;
  if (ag->ncorners == 0) return dtVdist(ag->npos, ag->targetPos);
  // The crowd keeps just the next few corners; the last one is the target only when it carries the
  // end flag.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;  // further than we look
  float length = dtVdist(ag->npos, &ag->cornerVerts[0]);
  for (int i = 1; i < ag->ncorners; ++i) length += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
  return length;
}

// ---- debug drawing ------------------------------------------------------------------------------------

const std::vector<DebugLine>& NavigationWorld::DebugLines() {
  // The returned reference is to this one list, so each call replaces what an earlier caller still
  // holds.
  lines_.clear();
  if (!debugDraw_) return lines_;
  lines_ = meshLines_;
  if (!impl_->crowd) return lines_;
  const Color path{1.0f, 0.85f, 0.1f, 1.0f};
  for (const NavigationAgent* a : impl_->agents) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
    glm::vec3 from(ag->npos[0], ag->npos[1] + 0.1f, ag->npos[2]);
    for (int i = 0; i < ag->ncorners; ++i) {
      const glm::vec3 to(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1] + 0.1f, ag->cornerVerts[i * 3 + 2]);
      lines_.push_back({from, to, path});
      from = to;
    }
    // A cross at the destination as it was set, which may lie away from the end of the path drawn.
    if (a->destination_) {
      const glm::vec3 d = *a->destination_;
      lines_.push_back({d + glm::vec3(-0.3f, 0.1f, 0), d + glm::vec3(0.3f, 0.1f, 0), path});
      lines_.push_back({d + glm::vec3(0, 0.1f, -0.3f), d + glm::vec3(0, 0.1f, 0.3f), path});
    }
  }
  return lines_;
}

}  // namespace engine
