// Navigation: the mesh built from walkable static colliders, and agents driving on it.
#include <gtest/gtest.h>

#include "core/entity.h"
#include "core/world.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_world.h"
#include "physics/physics_world.h"
#include "physics/shape_colliders.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class Navigation : public ::testing::Test {
 protected:
  Navigation() {
    // A 40 x 40 floor with its top at y = 0.
    Block("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40), true);
  }
  Entity* Block(const std::string& name, const glm::vec3& center, const glm::vec3& size, bool walkable) {
    Entity* e = world.CreateEntity(name);
    e->transform().SetPosition(center);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
    return e;
  }
  // A wall across the floor at z = 0 from x = -20 to x = 12: the way round is at x > 12.
  void Wall() { Block("Wall", glm::vec3(-4, 1.5f, 0), glm::vec3(32, 3, 1), false); }
  bool BuildMesh() {
    NavigationBuildSettings s;
    s.agentRadius = 0.5f;
    return nav.Build(s);
  }
  NavigationAgent* Agent(const glm::vec3& at, float speed = 6.0f) {
    Entity* e = world.CreateEntity("Agent");
    e->transform().SetPosition(at);
    auto* agent = e->AddComponent<NavigationAgent>();
    agent->speed = speed;
    agent->acceleration = 40.0f;
    return agent;
  }
  // Runs frames until `done` or the time is up; calls `each` after every frame.
  template <class Done, class Each>
  void RunUntil(float seconds, Done done, Each each) {
    for (float t = 0; t < seconds && !done(); t += kFrame) {
      world.Frame(kFrame);
      each();
    }
  }
  template <class Done>
  void RunUntil(float seconds, Done done) {
    RunUntil(seconds, done, [] {});
  }
  void Run(float seconds) {
    RunUntil(seconds, [] { return false; });
  }

  World world;
  NavigationWorld& nav = NavigationWorld::Of(world);
};

TEST_F(Navigation, TheMeshCoversWalkableSurfacesOnly) {
  Block("Crate", glm::vec3(10, 1.5f, 10), glm::vec3(4, 3, 4), false);  // taller than an agent
  Block("Landing", glm::vec3(-10, 3, -10), glm::vec3(6, 0.5f, 6), true);  // a walkable platform
  ASSERT_TRUE(BuildMesh()) << nav.LastError();
  EXPECT_GT(nav.PolygonCount(), 0);
  const auto onFloor = nav.NearestPoint(glm::vec3(0, 0.5f, 0), 0.5f);
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->y, 0.0f, 0.3f);
  EXPECT_FALSE(nav.NearestPoint(glm::vec3(10, 3.2f, 10), 0.5f));  // on the crate
  EXPECT_FALSE(nav.NearestPoint(glm::vec3(10, 0.2f, 10), 0.5f));  // inside it, though there is headroom
  const auto onLanding = nav.NearestPoint(glm::vec3(-10, 3.4f, -10), 0.5f);
  ASSERT_TRUE(onLanding);
  EXPECT_NEAR(onLanding->y, 3.25f, 0.3f);
}

// The height field spans the walkable surfaces: what lies beyond them, however large, leaves the
// mesh exactly as it was, and costs the build nothing.
TEST_F(Navigation, GeometryBeyondTheWalkableSurfacesLeavesTheMeshAsItIs) {
  Wall();
  nav.SetDebugDraw(true);  // the mesh's edges, to compare
  ASSERT_TRUE(BuildMesh()) << nav.LastError();
  const std::vector<DebugLine> alone = nav.DebugLines();
  ASSERT_GT(alone.size(), 4u);
  Block("Ground", glm::vec3(30, -10.5f, -40), glm::vec3(300, 1, 300), false);  // far below: a drop either way
  Block("Tower", glm::vec3(70, 25, 70), glm::vec3(10, 50, 10), false);
  ASSERT_TRUE(BuildMesh()) << nav.LastError();
  const std::vector<DebugLine> amid = nav.DebugLines();
  ASSERT_EQ(amid.size(), alone.size());
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(amid[i].from, alone[i].from) << "edge " << i;
    EXPECT_EQ(amid[i].to, alone[i].to) << "edge " << i;
  }
}

TEST_F(Navigation, NothingWalkableIsAnErrorNotACrash) {
  NavigationWorld& empty = NavigationWorld::Of(*new World);  // a world with no floor
  EXPECT_FALSE(empty.Build(NavigationBuildSettings{}));
  EXPECT_NE(empty.LastError().find("no static geometry"), std::string::npos);
  delete &empty.world();

  Block("Roof", glm::vec3(0, 5, 0), glm::vec3(4, 1, 4), false);
  NavigationBuildSettings tooTall;
  tooTall.agentRadius = 30;  // nothing is wide enough
  EXPECT_FALSE(nav.Build(tooTall));
  EXPECT_FALSE(nav.HasMesh());
}

struct StopCase {
  float stoppingDistance;
};
class Arrival : public Navigation, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Arrival, AgentsStopWithinTheirStoppingDistance) {
  ASSERT_TRUE(BuildMesh());
  NavigationAgent* agent = Agent(glm::vec3(-10, 0, -10));
  agent->stoppingDistance = GetParam().stoppingDistance;
  const glm::vec3 goal(10, 0, 10);
  agent->SetDestination(goal);
  RunUntil(15, [&] { return agent->HasArrived(); });
  ASSERT_TRUE(agent->HasArrived());
  const glm::vec3 stopped = agent->transform().Position();
  EXPECT_LE(Flat(stopped, goal), GetParam().stoppingDistance + 0.1f);
  if (GetParam().stoppingDistance > 0) {
    EXPECT_GE(Flat(stopped, goal), GetParam().stoppingDistance - 0.5f);
  }
  Run(0.5f);
  EXPECT_LT(Flat(agent->transform().Position(), stopped), 0.05f);  // it stays stopped
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Distances, Arrival, ::testing::Values(StopCase{0.0f}, StopCase{0.5f}, StopCase{3.0f}));

TEST_F(Navigation, AgentsGoRoundWallsAndFaceWhereTheyGo) {
  Wall();
  ASSERT_TRUE(BuildMesh());
  const glm::vec3 start(-10, 0, -8), goal(-10, 0, 8);
  const auto length = nav.PathLength(start, goal);
  ASSERT_TRUE(length);
  EXPECT_GT(*length, 2 * 22.0f);  // round the end at x = 12, not straight through
  NavigationAgent* agent = Agent(start);
  agent->SetDestination(goal);
  float lastZ = start.z;
  RunUntil(
      20, [&] { return agent->HasArrived(); },
      [&] {
        const glm::vec3 p = agent->transform().Position();
        if ((lastZ < 0) != (p.z < 0)) {
          EXPECT_GT(p.x, 12.0f) << "crossed the wall line at x = " << p.x;
        }
        lastZ = p.z;
      });
  EXPECT_TRUE(agent->HasArrived());
  EXPECT_FALSE(agent->PathIsPartial());
}

TEST_F(Navigation, AgentsKeepTheirSpeedInUnitsPerSecond) {
  ASSERT_TRUE(BuildMesh());
  NavigationAgent* agent = Agent(glm::vec3(-15, 0, 0), 5.0f);
  agent->acceleration = 1000;
  agent->SetDestination(glm::vec3(15, 0, 0));
  Run(0.2f);
  const float x0 = agent->transform().Position().x;
  Run(1.0f);
  EXPECT_NEAR(agent->transform().Position().x - x0, 5.0f, 0.3f);
  agent->SetSpeed(10.0f);
  Run(0.2f);
  const float x1 = agent->transform().Position().x;
  Run(1.0f);
  EXPECT_NEAR(agent->transform().Position().x - x1, 10.0f, 0.5f);
}

TEST_F(Navigation, DisabledAgentsStandStillAndStartAgainWhereTheEntityStands) {
  ASSERT_TRUE(BuildMesh());
  NavigationAgent* agent = Agent(glm::vec3(-15, 0, 0));
  agent->SetDestination(glm::vec3(15, 0, 0));
  Run(0.5f);
  agent->SetEnabled(false);
  const glm::vec3 held = agent->transform().Position();
  EXPECT_GT(held.x, -14.0f);
  Run(1.0f);
  EXPECT_EQ(agent->transform().Position(), held);
  EXPECT_FALSE(agent->Destination());  // a disabled agent forgets where it was going

  agent->transform().SetPosition(glm::vec3(0, 0, 12));  // a respawn elsewhere
  agent->SetEnabled(true);
  agent->SetDestination(glm::vec3(0, 0, 16));
  Run(kFrame);
  EXPECT_LT(Flat(agent->transform().Position(), glm::vec3(0, 0, 12)), 0.5f);
  RunUntil(5, [&] { return agent->HasArrived(); });
  EXPECT_TRUE(agent->HasArrived());
}

TEST_F(Navigation, UnreachableDestinationsLeaveTheAgentTryingOutsideTheWalls) {
  // A closed pen round (10, 0, 10).
  Block("PenN", glm::vec3(10, 1.5f, 13), glm::vec3(7, 3, 1), false);
  Block("PenS", glm::vec3(10, 1.5f, 7), glm::vec3(7, 3, 1), false);
  Block("PenE", glm::vec3(13, 1.5f, 10), glm::vec3(1, 3, 7), false);
  Block("PenW", glm::vec3(7, 1.5f, 10), glm::vec3(1, 3, 7), false);
  ASSERT_TRUE(BuildMesh());
  EXPECT_FALSE(nav.PathLength(glm::vec3(-10, 0, -10), glm::vec3(10, 0, 10)));
  NavigationAgent* agent = Agent(glm::vec3(-10, 0, -10));
  agent->SetDestination(glm::vec3(10, 0, 10));
  RunUntil(
      8, [] { return false; },
      [&] {
        const glm::vec3 p = agent->transform().Position();
        EXPECT_FALSE(p.x > 7.5f && p.x < 12.5f && p.z > 7.5f && p.z < 12.5f) << "inside the pen at " << p.x << ", " << p.z;
      });
  EXPECT_FALSE(agent->HasArrived());
  EXPECT_TRUE(agent->PathIsPartial());
  ASSERT_TRUE(agent->Destination());
  EXPECT_LT(Flat(agent->transform().Position(), glm::vec3(10, 0, 10)), 6.0f);  // as near as it gets
}

// A level's mesh is built a stage a frame from the frame after the level starts, so that no
// frame carries the whole build and the level's first frame (its creation and start handlers,
// its first physics step) carries none of it; agents wait for it, then drive.
TEST_F(Navigation, AMeshComponentBuildsOverTheFirstFramesAndWaitingAgentsJoin) {
  Wall();
  ASSERT_TRUE(BuildMesh());
  const int polygons = nav.PolygonCount();
  nav.Clear();
  NavigationAgent* agent = Agent(glm::vec3(-5, 0, -5));
  agent->SetDestination(glm::vec3(-5, 0, 5));
  world.Frame(kFrame);
  EXPECT_FALSE(agent->IsOnMesh());
  auto* mesh = world.CreateEntity("Level")->AddComponent<NavigationMesh>();
  mesh->agentRadius = 0.5f;
  for (int frame = 1; frame <= NavigationMeshBuild::kSteps; ++frame) {
    world.Frame(kFrame);
    EXPECT_TRUE(nav.Building()) << "frame " << frame;
    EXPECT_FALSE(nav.HasMesh()) << "frame " << frame;
  }
  world.Frame(kFrame);
  EXPECT_FALSE(nav.Building());
  ASSERT_TRUE(nav.HasMesh());
  EXPECT_EQ(nav.PolygonCount(), polygons) << "the same mesh as built at once";
  RunUntil(8, [&] { return agent->HasArrived(); });
  EXPECT_TRUE(agent->HasArrived());
}

TEST_F(Navigation, ABuildOverFramesReportsItsFailureAtTheEndAndAClearStopsIt) {
  NavigationBuildSettings tooWide;
  tooWide.agentRadius = 30;  // nothing is wide enough
  nav.BeginBuild(tooWide);
  for (int i = 0; i <= NavigationMeshBuild::kSteps; ++i) world.Frame(kFrame);
  EXPECT_FALSE(nav.Building());
  EXPECT_FALSE(nav.HasMesh());
  EXPECT_EQ(nav.LastError(), "nothing walkable for an agent of this size");

  nav.BeginBuild(NavigationBuildSettings{});
  world.Frame(kFrame);
  nav.Clear();
  EXPECT_FALSE(nav.Building());
  for (int i = 0; i < NavigationMeshBuild::kSteps; ++i) world.Frame(kFrame);
  EXPECT_FALSE(nav.HasMesh());
}

TEST_F(Navigation, DebugLinesShowTheMeshAndPathsWhenSwitchedOn) {
  Wall();
  ASSERT_TRUE(BuildMesh());
  NavigationAgent* agent = Agent(glm::vec3(-10, 0, -8));
  agent->SetDestination(glm::vec3(-10, 0, 8));
  Run(0.1f);
  EXPECT_TRUE(nav.DebugLines().empty());
  nav.SetDebugDraw(true);
  const std::vector<DebugLine>& lines = nav.DebugLines();
  ASSERT_GT(lines.size(), 20u);
  // The path leads from the agent towards the wall's open end.
  bool pathFromAgent = false;
  for (const DebugLine& l : lines) {
    if (Flat(l.from, agent->transform().Position()) < 0.01f && l.to.x > 10.0f) pathFromAgent = true;
  }
  EXPECT_TRUE(pathFromAgent);
}

// A level's road: 14 wide and 600 long, cut down to a 4.6-wide gap every 80 along it by walls
// from its edges (the levels' narrows). Left one region, it is one outline of over a hundred
// vertices, and triangulating an outline takes time that grows with the cube of its vertices
// (a 10 ms frame on the longest level). The build outlines it in short pieces, which still join
// up: the way from end to end is as short as before.
TEST(NavigationBuild, ALongRoadIsOutlinedInShortPiecesThatStillJoinUp) {
  World world;
  auto block = [&](const glm::vec3& center, const glm::vec3& size, bool walkable) {
    Entity* e = world.CreateEntity("Block");
    e->transform().SetPosition(center);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
  };
  block(glm::vec3(0, -0.05f, 300), glm::vec3(14, 0.1f, 600), true);
  for (int i = 1; i * 80 < 600; ++i) {
    const float gap = static_cast<float>(i % 3 - 1) * 2.4f, z = static_cast<float>(i) * 80.0f;
    const float left = gap - 2.3f + 7.0f, right = 7.0f - (gap + 2.3f);
    block(glm::vec3(-7.0f + left / 2, 0.75f, z), glm::vec3(left, 1.5f, 0.9f), false);
    block(glm::vec3(7.0f - right / 2, 0.75f, z), glm::vec3(right, 1.5f, 0.9f), false);
  }
  NavigationGeometry geometry;
  PhysicsWorld::Of(world).CollectStaticGeometry(geometry.vertices, geometry.indices, geometry.walkable,
                                                &geometry.solids);
  NavigationMeshBuild build(geometry, NavigationBuildSettings{});
  while (!build.Step()) {
  }
  ASSERT_EQ(build.Error(), "");
  EXPECT_LE(build.LargestOutline(), 32);

  NavigationWorld& nav = NavigationWorld::Of(world);
  ASSERT_TRUE(nav.Build(NavigationBuildSettings{})) << nav.LastError();
  const std::optional<float> length = nav.PathLength(glm::vec3(0, 0, 2), glm::vec3(0, 0, 598));
  ASSERT_TRUE(length);
  EXPECT_GT(*length, 596.0f);
  EXPECT_LT(*length, 600.0f);  // the gaps zigzag by 2.4 across 80 along: less than a unit more
}

}  // namespace
