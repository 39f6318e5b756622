// Broken animation data is refused when it loads, with an error naming the file and the
// field, so the asset check (the `check` command) reports it: the fixtures under broken/ hold
// one kind of fault each, next to good files that must pass. Values JSON cannot carry (NaN)
// are checked on data made by code; a rig missing an entity at creation logs it and plays the
// rest.
#include "anim_fixture.h"

#include <cmath>
#include <limits>

#include "core/asset_check.h"
#include "core/log.h"

namespace engine::animtest {
namespace {

// Matches the errors found in a folder of broken fixtures against a table, then covers by
// hand-built data and a hand-built rig what files cannot show. The folder is checked once for the
// suite, and the results lie in static members that the BrokenData tests only read, so those tests
// can run in any order. Each row of the table must match some error found; an error without a row
// goes unnoticed unless its file has "good" in its path. The last two tests stand alone, one
// calling Validate directly and the other playing a graph in a world of its own.
struct Expected {
  const char* file;
  const char* field;
  const char* message;  // a part of it
};

// Files are given relative to broken/, and a file with several faults has a row for each. Indexes
// count from zero: "tracks[0].rotation[2].time" is the time of the third rotation key of the first
// track.
const Expected kErrors[] = {
    {"animations/clip_no_tracks.json", "tracks", "at least one track"},
    {"animations/clip_no_keys.json", "tracks[0]", "has no keys"},
    {"animations/clip_unsorted.json", "tracks[0].rotation[2].time", "key times must increase: this key at 0.4 s follows one at 0.5 s"},
    {"animations/clip_negative_time.json", "tracks[0].position[0].time", "cannot be negative"},
    {"animations/clip_negative_length.json", "length", "cannot be negative"},
    {"animations/clip_short_length.json", "length", "0.5 s long but has a key at 1 s"},
    {"animations/clip_same_path_twice.json", "tracks[1].path", "\"Arm\" has another track"},
    {"animations/clip_length_not_a_number.json", "length", "expected a number"},
    {"animations/graph_unknown_state.json", "transitions[0].to", "no state \"Jumpp\""},
    {"animations/graph_unknown_state.json", "transitions[1].from", "no state \"Nowhere\""},
    {"animations/graph_unknown_parameter.json", "transitions[0].conditions[0].parameter", "no parameter \"Jmp\""},
    {"animations/graph_wrong_test.json", "transitions[0].conditions[0].test",
     "a Bool parameter is tested with True or False, not Greater"},
    {"animations/graph_wrong_test.json", "transitions[1].conditions[0].test",
     "a Float parameter is tested with Greater, Less or Equals, not Set"},
    {"animations/graph_wrong_test.json", "transitions[2].conditions[0].test", "a Trigger parameter is tested with Set"},
    {"animations/graph_wrong_test.json", "transitions[3].conditions[0].value", "whole number"},
    {"animations/graph_missing_default_state.json", "defaultState", "no state \"Run\""},
    {"animations/graph_negative_durations.json", "states[0].speed", "cannot be negative"},
    {"animations/graph_negative_durations.json", "transitions[0].crossFade", "negative"},
    {"animations/graph_negative_durations.json", "transitions[1].exitTime", "cannot be negative"},
    {"animations/graph_fires_always.json", "transitions[0]", "no condition and no exit time"},
    {"animations/graph_duplicates.json", "parameters[1].name", "\"Go\" is declared twice"},
    {"animations/graph_duplicates.json", "states[1].name", "another state \"Idle\""},
    {"animations/graph_duplicates.json", "states[2].name", "reserved"},
    {"animations/graph_bad_defaults.json", "parameters[0].default", "true or false"},
    {"animations/graph_bad_defaults.json", "parameters[1].default", "whole number"},
    {"animations/graph_bad_defaults.json", "parameters[2].default", "a trigger starts unset"},
    {"animations/graph_bad_defaults.json", "parameters[3].default", "starts at a number"},
    {"animations/graph_broken_clips.json", "states[0].clip", "\"animations/clip_no_tracks.json\" has errors"},
    {"animations/graph_broken_clips.json", "states[1].clip", "animations/none.json"},
    {"templates/rig_missing_bone.json", "graph",
     "\"animations/good_clip.json\" of graph \"animations/good_graph.json\" moves \"Arm/Hand\", but no entity has "
     "that path below this one"},
    {"templates/rig_no_graph.json", "graph", "plays a graph"},
};

class BrokenData : public testing::Test {
 protected:
  // Runs once before the suite's first test. The components are registered first because the rig
  // templates under broken/ use AnimationController.
  static void SetUpTestSuite() {
    RegisterAnimationComponents();
    checked_ = CheckAssets(kFixtures + "/broken", found_);
  }
  // Static because the framework builds a new BrokenData for each test, and the results must
  // outlast it.
  static inline LoadErrors found_;
  static inline size_t checked_ = 0;
};

TEST_F(BrokenData, EveryFaultIsNamedByFileAndField) {
  for (const Expected& e : kErrors) {
    bool seen = false;
    for (const LoadError& f : found_.All()) {
      // File and field must match exactly but the message only in part, so the wording around it
      // may change. The order in which errors were found does not matter.
      seen = seen || (f.file == e.file && f.field == e.field && f.message.find(e.message) != std::string::npos);
    }
    EXPECT_TRUE(seen) << e.file << " " << e.field << ": \"" << e.message << "\" not among\n" << found_.Format();
  }
}

TEST_F(BrokenData, GoodFilesPassAndTheRigErrorSaysWhereItIs) {
  // The table names 19 different files; with good_clip, good_graph and rig_good that makes 22. A
  // fixture added under broken/ changes this number.
  EXPECT_EQ(checked_, 22u);
  for (const LoadError& f : found_.All()) {
    // Looks at the file alone: the error of rig_missing_bone.json names good_clip and good_graph
    // in its message, yet it belongs to the rig.
    EXPECT_TRUE(f.file.find("good") == std::string::npos) << f.Format();
    if (f.file == "templates/rig_missing_bone.json") {
      EXPECT_EQ(f.entity, "Rig");
      EXPECT_EQ(f.component, "AnimationController");
    }
  }
  World world;
  world.assets().SetRoot(kFixtures + "/broken");
  // A list of its own, so that these loads add nothing to the shared found_.
  LoadErrors errors;
  EXPECT_TRUE(world.assets().Load<EntityTemplate>("templates/rig_good.json", errors)) << errors.Format();
  EXPECT_FALSE(world.assets().Load<AnimationGraph>("animations/graph_unknown_state.json", errors));
}

TEST(AnimationDataMadeByCode, NotANumberIsRefusedLikeANegative) {
  // Comparisons such as `x < 0` are false for NaN, so a plain test for negatives would let it
  // pass.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  AnimationClip clip;
  clip.length = nan;
  clip.tracks.push_back({"Arm", {{nan, {0, 0, 0}}}, {}, {}});
  std::vector<FieldIssue> issues;
  clip.Validate(issues);
  // Exactly two: the NaN length must not also be reported as too short for its key.
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].field, "length");
  EXPECT_EQ(issues[1].field, "tracks[0].position[0].time");

  AnimationGraph graph;
  // The state is given no clip, which is why states[0].clip leads the list expected below.
  graph.states.push_back({"Idle", {}, nan, true});
  graph.defaultState = "Idle";
  graph.transitions.push_back({"Idle", "Idle", {}, nan, nan, false});
  // Emptied so that the clip's issues do not mix with the graph's.
  issues.clear();
  graph.Validate(issues);
  std::vector<std::string> fields;
  for (const FieldIssue& i : issues) fields.push_back(i.field);
  // Whole lists are compared, so an extra issue or another order fails too.
  EXPECT_EQ(fields, (std::vector<std::string>{"states[0].clip", "states[0].speed", "transitions[0].exitTime",
                                              "transitions[0].crossFade"}));
}

TEST(RigAtCreation, AMissingEntityIsLoggedAndTheRestStillPlays) {
  RegisterAnimationComponents();
  World world;
  world.assets().SetRoot(kFixtures);
  // Lets the 0.5 s frames below through whole; a smaller limit would cut them short and leave the
  // arm too low.
  world.time().SetMaximumDeltaTime(10.0f);
  LoadErrors errors;
  auto graph = world.assets().Load<AnimationGraph>("animations/switches.json", errors);
  ASSERT_TRUE(graph) << errors.Format();

  std::vector<std::string> lines;
  // In place only while the rig is put together, and only errors are kept.
  Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) lines.emplace_back(line);
  });
  Entity* rig = world.CreateEntity("Puppet");
  Entity* arm = world.CreateEntity("Arm", rig);
  Entity* leg = world.CreateEntity("Leg", rig);  // no Arm/Hand
  auto* controller = rig->AddComponent<AnimationController>();
  // The error has to be logged by the time this returns, as no frame runs before the sink is put
  // back.
  controller->SetGraph(AssetRef<AnimationGraph>("animations/switches.json", graph));
  // Put back before the first ASSERT that follows: a failed one leaves the test, and the sink
  // would go on holding a reference to the destroyed `lines`.
  Log::SetSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Puppet\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("moves \"Arm/Hand\""), std::string::npos) << lines[0];

  controller->SetTrigger("Go");
  // A short frame for the trigger to be taken up; the 0.5 s frame after it then brings the arm to
  // height 1, although the hand is missing.
  world.Frame(0.1f);
  world.Frame(0.5f);
  EXPECT_TRUE(VectorIs(arm->transform().LocalPosition(), {0, 1, 0}));
  // The pointer `leg` is dead from here on and must not be used again.
  world.DestroyImmediate(leg);  // an animated entity going away mid-play is skipped
  controller->SetTrigger("Hit");
  world.Frame(0.5f);
  world.Frame(0.5f);
  // Checks only that the graph got to its next state with the leg gone; no pose is compared here.
  EXPECT_EQ(controller->CurrentState(), "Kick");
}

}  // namespace
}  // namespace engine::animtest
