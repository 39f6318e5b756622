/*
 * Checks an animation graph read from data, then turns its names into indices for playing.
 * Validate gathers broken rules as issues and changes nothing in the graph. Prepare fills the
 * private tables and leans on those rules: it dereferences clips and uses the results of name
 * lookups as indices without testing them. LoadValidatedAsset keeps that order and calls Prepare
 * only when Validate reported nothing.
 */
#include "anim/animation_graph.h"

#include <cmath>
#include <map>
#include <set>

#include "anim/validated_asset.h"

namespace engine {
namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string TestsFor(AnimationParameterKind kind) {
  switch (kind) {
    case AnimationParameterKind::Trigger: return "Set";
    case AnimationParameterKind::Bool: return "True or False";
    case AnimationParameterKind::Float:
    case AnimationParameterKind::Int: return "Greater, Less or Equals";
  }
  return {};
}

// Decides which tests each kind accepts; TestsFor words the same pairs for the error message, so
// the two must change together. A condition that leaves out its test gets Set, which fits a
// trigger alone, so on a bool parameter it is reported.
bool TestFits(AnimationTest test, AnimationParameterKind kind) {
  switch (kind) {
    case AnimationParameterKind::Trigger: return test == AnimationTest::Set;
    case AnimationParameterKind::Bool: return test == AnimationTest::True || test == AnimationTest::False;
    case AnimationParameterKind::Float:
    case AnimationParameterKind::Int:
      return test == AnimationTest::Greater || test == AnimationTest::Less || test == AnimationTest::Equals;
  }
  return false;
}

// True for whole numbers strictly between -2147483647 and 2147483647, so the value fits a 32-bit
// int. 2.5 fails because its floor is 2; infinity equals its own floor but fails the size test,
// and NaN fails both.
bool IsWhole(double v) { return std::floor(v) == v && std::abs(v) < 2147483647.0; }

void CheckParameter(const AnimationParameter& p, const std::string& at, std::vector<FieldIssue>& issues) {
  using Written = AnimationParameterValue::Written;
  const AnimationParameterValue& v = p.initial;
  switch (p.kind) {
    case AnimationParameterKind::Trigger:
      // A written false is let through, since it says what a trigger does anyway; true and any
      // number, even 0, are reported.
      if (v.written == Written::Number || (v.written == Written::Boolean && v.number != 0))
        issues.push_back({at + ".default", "a trigger starts unset; it has no default"});
      break;
    case AnimationParameterKind::Bool:
      if (v.written == Written::Number)
        issues.push_back({at + ".default", "a bool parameter starts true or false"});
      break;
    case AnimationParameterKind::Float:
      if (v.written == Written::Boolean)
        issues.push_back({at + ".default", "a float parameter starts at a number"});
      break;
    case AnimationParameterKind::Int:
      // When nothing is written the number is still 0, which is whole, so leaving out the default
      // passes.
      if (v.written == Written::Boolean || !IsWhole(v.number))
        issues.push_back({at + ".default", "an int parameter starts at a whole number"});
      break;
  }
}

}  // namespace

bool FieldCodec<AnimationParameterValue>::Read(const Json& j, AnimationParameterValue& out,
                                                FieldReadContext& ctx) {
  if (j.is_boolean()) {
    out.written = AnimationParameterValue::Written::Boolean;
    out.number = j.get<bool>() ? 1.0 : 0.0;
    return true;
  }
  // A number that is not finite falls through to the failure below, and out keeps what it held.
  if (j.is_number() && std::isfinite(j.get<double>())) {
    out.written = AnimationParameterValue::Written::Number;
    out.number = j.get<double>();
    return true;
  }
  ctx.Fail("expected " + Label() + ", got " + JsonKind(j));
  return false;
}

Json FieldCodec<AnimationParameterValue>::Write(const AnimationParameterValue& v) {
  // The form is chosen by what was written, not by the kind or the number: a 1 that came from true
  // goes back out as true.
  switch (v.written) {
    case AnimationParameterValue::Written::Nothing: return nullptr;
    case AnimationParameterValue::Written::Boolean: return v.number != 0;
    case AnimationParameterValue::Written::Number: return v.number;
  }
  return nullptr;
}

// Goes on after an issue, so one load can report many. Parameters and states come first because
// the transitions are checked against the names gathered from them.
void AnimationGraph::Validate(std::vector<FieldIssue>& issues) const {
  std::map<std::string, const AnimationParameter*> byName;
  std::map<uint32_t, std::string> byId;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimationParameter& p = parameters[i];
    const std::string at = "parameters[" + std::to_string(i) + "]";
    if (p.name.empty()) {
      issues.push_back({at + ".name", "a parameter needs a name"});
      continue;
    }
    // The first declaration stays in the map, so conditions further down are checked against its
    // kind and not that of the duplicate.
    if (!byName.emplace(p.name, &p).second) {
      issues.push_back({at + ".name", Quoted(p.name) + " is declared twice"});
      continue;
    }
    // Playing finds a parameter by identifier alone, and FindParameter stops at the first match.
    // Two names with the same hash would leave the second one out of reach.
    const uint32_t id = AnimationParameterId(p.name);
    if (auto [it, fresh] = byId.emplace(id, p.name); !fresh) {
      issues.push_back({at + ".name", Quoted(p.name) + " and " + Quoted(it->second) +
                                          " have the same identifier; rename one"});
    }
    CheckParameter(p, at, issues);
  }

  std::set<std::string> stateNames;
  if (states.empty()) issues.push_back({"states", "a graph needs at least one state"});
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimationState& s = states[i];
    const std::string at = "states[" + std::to_string(i) + "]";
    // Only a name that passes these tests enters stateNames. A default state or transition that
    // names a refused one is therefore reported as well.
    if (s.name.empty()) {
      issues.push_back({at + ".name", "a state needs a name"});
    } else if (s.name == kAnyState) {
      issues.push_back({at + ".name", Quoted(kAnyState) + " is reserved for transitions from every state"});
    } else if (!stateNames.insert(s.name).second) {
      issues.push_back({at + ".name", "there is another state " + Quoted(s.name)});
    }
    if (!s.clip) issues.push_back({at + ".clip", "a state plays a clip: give its path"});
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // reported too. A speed of 0 is allowed. The exit time and cross-fade below are tested the
    // same way.
    if (!(s.speed >= 0.0f)) issues.push_back({at + ".speed", "a state's speed cannot be negative"});
  }
  if (defaultState.empty()) {
    issues.push_back({"defaultState", "name the state the graph starts in"});
  } else if (!stateNames.count(defaultState)) {
    issues.push_back({"defaultState", "no state " + Quoted(defaultState) + " in this graph"});
  }

  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimationTransition& t = transitions[i];
    const std::string at = "transitions[" + std::to_string(i) + "]";
    if (t.from.empty()) {
      issues.push_back({at + ".from", "name the state it leaves, or " + Quoted(kAnyState)});
    } else if (t.from != kAnyState && !stateNames.count(t.from)) {
      issues.push_back({at + ".from", "no state " + Quoted(t.from) + " in this graph"});
    }
    if (t.to.empty()) {
      issues.push_back({at + ".to", "name the state it leads to"});
    } else if (!stateNames.count(t.to)) {
      issues.push_back({at + ".to", "no state " + Quoted(t.to) + " in this graph"});
    }
    if (!(t.exitTime >= 0.0f)) issues.push_back({at + ".exitTime", "an exit time cannot be negative"});
    if (!(t.crossFade >= 0.0f)) issues.push_back({at + ".crossFade", "a cross-fade cannot last a negative time"});
    // An exit time of 0 means no wait, so at least one condition must hold the transition back.
    // With an exit time of 1 and no conditions it passes, and fires after one whole clip.
    if (t.conditions.empty() && t.exitTime == 0.0f) {
      issues.push_back({at, "with no condition and no exit time it would fire at once, every time"});
    }
    for (size_t k = 0; k < t.conditions.size(); ++k) {
      const AnimationCondition& c = t.conditions[k];
      const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
      auto found = byName.find(c.parameter);
      if (found == byName.end()) {
        issues.push_back({cat + ".parameter", "no parameter " + Quoted(c.parameter) + " in this graph"});
        // Without a parameter there is no kind to check the test or the value against.
        continue;
      }
      const AnimationParameterKind kind = found->second->kind;
      if (!TestFits(c.test, kind)) {
        issues.push_back({cat + ".test", std::string("a ") + std::string(EnumToString(kind)) + " parameter is tested with " +
                                             TestsFor(kind) + ", not " + std::string(EnumToString(c.test))});
      } else if (kind == AnimationParameterKind::Int && !IsWhole(c.value)) {
        issues.push_back({cat + ".value", "an int parameter is compared with a whole number"});
      }
    }
  }
}

// Returns the first state with exactly this name, or -1. The cast of that -1 to size_t in Prepare
// would give a huge index, so names must have passed Validate by then.
int AnimationGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Searches the identifiers made by Prepare; before that the list is empty and the answer is -1.
// The index found also fits the parameters list, which has the same order.
int AnimationGraph::FindParameter(uint32_t id) const {
  for (size_t i = 0; i < parameterIds_.size(); ++i) {
    if (parameterIds_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

void AnimationGraph::Prepare() {
  parameterIds_.clear();
  // The identifiers must be in place before the conditions are resolved below, as FindParameter
  // reads them.
  for (const AnimationParameter& p : parameters) parameterIds_.push_back(AnimationParameterId(p.name));
  defaultStateIndex_ = FindState(defaultState);

  // Every entity any clip moves becomes one bone, in the order first met.
  bones_.clear();
  trackBones_.assign(states.size(), {});
  std::map<std::string, uint32_t> boneIndex;
  for (size_t s = 0; s < states.size(); ++s) {
    for (const AnimationTrack& track : states[s].clip->tracks) {
      // A path met before keeps its bone, and a new one takes the next free index. If the first
      // clip moves paths A and B and the second B and C, the bones are A, B, C and the track lists
      // are {0, 1} and {1, 2}.
      auto [it, fresh] = boneIndex.emplace(track.path, static_cast<uint32_t>(bones_.size()));
      if (fresh) bones_.push_back({track.path, 0, states[s].clip.Path()});
      // Channels add up over all clips, so a bone moved in different ways by two clips carries the
      // bits of both.
      bones_[it->second].channels |= track.Channels();
      trackBones_[s].push_back(it->second);
    }
  }

  prepared_.clear();
  conditions_.clear();
  std::vector<uint32_t> anyState;
  std::vector<std::vector<uint32_t>> own(states.size());
  for (const AnimationTransition& t : transitions) {
    Transition p{};
    p.to = FindState(t.to);
    // The conditions of all transitions share one list, each transition owning a run of it. With
    // 1, 0 and 2 conditions, the runs start at 0, 1 and 1.
    p.firstCondition = static_cast<uint32_t>(conditions_.size());
    p.conditionCount = static_cast<uint32_t>(t.conditions.size());
    p.exitTime = t.exitTime;
    p.crossFade = t.crossFade;
    p.fromAnyState = t.from == kAnyState;
    p.reenter = t.reenter;
    for (const AnimationCondition& c : t.conditions) {
      conditions_.push_back({static_cast<uint32_t>(FindParameter(AnimationParameterId(c.parameter))), c.test, c.value});
    }
    const uint32_t index = static_cast<uint32_t>(prepared_.size());
    prepared_.push_back(p);
    if (p.fromAnyState) {
      anyState.push_back(index);
    } else {
      own[static_cast<size_t>(FindState(t.from))].push_back(index);
    }
  }
  transitionsFrom_.assign(states.size(), {});
  for (size_t s = 0; s < states.size(); ++s) {
    // File order is kept within each group, and any-state transitions go first. If transitions 0
    // and 2 leave Idle and 1 and 3 leave AnyState, Idle gets 1, 3, 0, 2 and the other states get
    // 1, 3.
    transitionsFrom_[s] = anyState;
    transitionsFrom_[s].insert(transitionsFrom_[s].end(), own[s].begin(), own[s].end());
  }
}

std::shared_ptr<AnimationGraph> AssetTraits<AnimationGraph>::Load(AssetDatabase& db, const std::string& path,
                                                                  LoadErrors& errors) {
  return LoadValidatedAsset<AnimationGraph>(db, path, errors);
}

}  // namespace engine
