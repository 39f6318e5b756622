#pragma once
// An animation graph: the states a rig can be in, the clip each plays, and the transitions
// between them, driven by named parameters. A data asset:
//
//   {"type": "AnimationGraph",
//    "parameters": [{"name": "Jump", "kind": "Trigger"}, {"name": "Walk", "kind": "Bool"},
//                   {"name": "Speed", "kind": "Float", "default": 0}],
//    "states": [{"name": "Idle", "clip": "animations/idle.json"},
//               {"name": "Jump", "clip": "animations/jump.json", "loop": false, "speed": 1.5}],
//    "defaultState": "Idle",
//    "transitions": [
//      {"from": "AnyState", "to": "Jump", "conditions": [{"parameter": "Jump"}], "crossFade": 0.1},
//      {"from": "Jump", "to": "Idle", "exitTime": 1, "crossFade": 0.2},
//      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "test": "Greater", "value": 0.5}]}]}
//
// Parameters are Trigger (set, then latched until a transition that tests it fires), Bool,
// Float or Int. A condition tests a trigger with "Set" (the default), a bool with "True" or
// "False", a number with "Greater", "Less" or "Equals" against "value"; a transition fires when
// all of its conditions hold and, with an "exitTime" above 0, once the state has played that
// fraction of its clip (1: one whole clip). "AnyState" as "from" makes a transition that can
// fire from every state; it does not restart the state it leads to while that state plays,
// unless "reenter" is true. During "crossFade" seconds the pose blends from the old state,
// still playing, to the new one.
//
// Evaluation order, once per frame: the any-state transitions in file order, then those of the
// current state in file order; the first that holds fires, and only one fires per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animation_clip.h"
#include "core/assets.h"
#include "core/component_type.h"
#include "core/enum_names.h"
#include "core/fields.h"

namespace engine {

// The identifier of a parameter name: a 32-bit FNV-1a hash of its bytes, so the same name
// gives the same identifier in every run and on every platform.
constexpr uint32_t AnimationParameterId(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

enum class AnimationParameterKind { Trigger, Bool, Float, Int };
enum class AnimationTest { Set, True, False, Greater, Less, Equals };

template <>
struct EnumNames<AnimationParameterKind> {
  static constexpr std::pair<AnimationParameterKind, const char*> values[] = {
      {AnimationParameterKind::Trigger, "Trigger"},
      {AnimationParameterKind::Bool, "Bool"},
      {AnimationParameterKind::Float, "Float"},
      {AnimationParameterKind::Int, "Int"}};
};
template <>
struct EnumNames<AnimationTest> {
  static constexpr std::pair<AnimationTest, const char*> values[] = {
      {AnimationTest::Set, "Set"},         {AnimationTest::True, "True"},
      {AnimationTest::False, "False"},     {AnimationTest::Greater, "Greater"},
      {AnimationTest::Less, "Less"},       {AnimationTest::Equals, "Equals"}};
};

// A parameter's starting value as written: true/false or a number (or nothing).
struct AnimationParameterValue {
  enum class Written { Nothing, Boolean, Number };
  Written written = Written::Nothing;
  double number = 0.0;  // true is 1, false 0
};

template <>
struct FieldCodec<AnimationParameterValue> : PlainCopy<AnimationParameterValue> {
  static std::string Label() { return "true, false or a number"; }
  static bool Read(const Json& j, AnimationParameterValue& out, FieldReadContext& ctx);
  static Json Write(const AnimationParameterValue& v);
};

struct AnimationParameter {
  std::string name;
  AnimationParameterKind kind = AnimationParameterKind::Trigger;
  AnimationParameterValue initial;

  static void DeclareFields(FieldList<AnimationParameter>& f) {
    f.Add("name", &AnimationParameter::name);
    f.Add("kind", &AnimationParameter::kind, AnimationParameterKind::Trigger);
    f.Add("default", &AnimationParameter::initial);
  }
};

struct AnimationState {
  std::string name;
  AssetRef<AnimationClip> clip;
  float speed = 1.0f;  // clip seconds per second of game time
  bool loop = true;    // false: the clip plays once and holds its last pose

  static void DeclareFields(FieldList<AnimationState>& f) {
    f.Add("name", &AnimationState::name);
    f.Add("clip", &AnimationState::clip);
    f.Add("speed", &AnimationState::speed, 1.0f);
    f.Add("loop", &AnimationState::loop, true);
  }
};

struct AnimationCondition {
  std::string parameter;
  AnimationTest test = AnimationTest::Set;
  float value = 0.0f;

  static void DeclareFields(FieldList<AnimationCondition>& f) {
    f.Add("parameter", &AnimationCondition::parameter);
    f.Add("test", &AnimationCondition::test, AnimationTest::Set);
    f.Add("value", &AnimationCondition::value, 0.0f);
  }
};

struct AnimationTransition {
  std::string from;
  std::string to;
  std::vector<AnimationCondition> conditions;
  float exitTime = 0.0f;   // fraction of the clip; 0: no wait
  float crossFade = 0.0f;  // seconds; 0: the new pose at once
  bool reenter = false;    // an any-state transition may restart the state it leads to

  static void DeclareFields(FieldList<AnimationTransition>& f) {
    f.Add("from", &AnimationTransition::from);
    f.Add("to", &AnimationTransition::to);
    f.Add("conditions", &AnimationTransition::conditions);
    f.Add("exitTime", &AnimationTransition::exitTime, 0.0f);
    f.Add("crossFade", &AnimationTransition::crossFade, 0.0f);
    f.Add("reenter", &AnimationTransition::reenter, false);
  }
};

struct AnimationGraph {
  static constexpr const char* kTypeName = "AnimationGraph";
  static constexpr const char* kAnyState = "AnyState";

  std::vector<AnimationParameter> parameters;
  std::vector<AnimationState> states;
  std::string defaultState;
  std::vector<AnimationTransition> transitions;

  static void DeclareFields(FieldList<AnimationGraph>& f) {
    f.Add("parameters", &AnimationGraph::parameters);
    f.Add("states", &AnimationGraph::states);
    f.Add("defaultState", &AnimationGraph::defaultState);
    f.Add("transitions", &AnimationGraph::transitions);
  }
  // The rules of the data, as (field, message) pairs.
  void Validate(std::vector<FieldIssue>& issues) const;
  // Resolves names to indices and gathers the rig's animated entities; after Validate.
  void Prepare();

  // ---- prepared for playing ----
  struct Condition {
    uint32_t parameter;  // index into `parameters`
    AnimationTest test;
    float value;
  };
  struct Transition {
    int32_t to;
    uint32_t firstCondition;
    uint32_t conditionCount;
    float exitTime;
    float crossFade;
    bool fromAnyState;
    bool reenter;
  };
  // An entity the graph's clips move, by its path below the rig root.
  struct Bone {
    std::string path;
    uint8_t channels;   // AnimationChannelBits of every track that moves it
    std::string clip;   // the first clip that moves it, for messages
  };

  int FindState(std::string_view name) const;
  int FindParameter(uint32_t id) const;
  int DefaultStateIndex() const { return defaultStateIndex_; }
  uint32_t ParameterIdAt(size_t index) const { return parameterIds_[index]; }
  const std::vector<Bone>& Bones() const { return bones_; }
  // For each track of state `state`'s clip, the index of its bone in Bones().
  const std::vector<uint32_t>& TrackBones(size_t state) const { return trackBones_[state]; }
  // The transitions to try from `state`: any-state ones first, then the state's own.
  const std::vector<uint32_t>& TransitionsFrom(size_t state) const { return transitionsFrom_[state]; }
  const Transition& TransitionAt(size_t index) const { return prepared_[index]; }
  const Condition& ConditionAt(size_t index) const { return conditions_[index]; }

 private:
  int defaultStateIndex_ = -1;
  std::vector<uint32_t> parameterIds_;
  std::vector<Bone> bones_;
  std::vector<std::vector<uint32_t>> trackBones_;
  std::vector<std::vector<uint32_t>> transitionsFrom_;
  std::vector<Transition> prepared_;
  std::vector<Condition> conditions_;
};

template <>
struct AssetTraits<AnimationGraph> {
  static std::shared_ptr<AnimationGraph> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
