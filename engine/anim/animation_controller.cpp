/*
 * Plays an animation graph on a rig by writing local transforms each frame. Bind resolves the
 * graph's bones to entities, records their rest pose and starts the default state; Advance then
 * moves the clocks, tries transitions and writes the pose, in that order. Game code influences
 * this only through parameter values, which the transition conditions read on the next Advance.
 * The value, bone and pose arrays share the graph's indices, so they must be rebuilt whenever the
 * graph changes. A null boundTo_ means that nothing is playing.
 */
#include "anim/animation_controller.h"

#include <algorithm>
#include <cstdio>

#include "anim/animations.h"
#include "core/entity.h"
#include "core/log.h"
#include "core/world.h"

namespace engine {
namespace {

std::string IdText(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", id);
  return text;
}

// Cross-fades blend rotations by normalised lerp along the shorter arc: the weight moves every
// frame, so its slightly uneven pace cannot be seen, and it costs no trigonometry (slerp's acos
// and sines were most of a fading frame).
BonePose Blend(const BonePose& from, const BonePose& to, float weight) {
  BonePose p;
  p.position = glm::mix(from.position, to.position, weight);
  // A quaternion and its negation are the same rotation. Flipping the sign when the dot product is
  // negative selects the shorter arc and keeps the weighted sum from cancelling towards zero.
  const glm::quat target = glm::dot(from.rotation, to.rotation) < 0.0f ? -to.rotation : to.rotation;
  // The weighted sum of two unit quaternions is shorter than one unit: halfway between rotations
  // 90 degrees apart its length is about 0.92. Normalising makes it a rotation again.
  p.rotation = glm::normalize(from.rotation * (1.0f - weight) + target * weight);
  p.scale = glm::mix(from.scale, to.scale, weight);
  return p;
}

}  // namespace

void AnimationController::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (!graph_) {
    issues.push_back({"graph", "an animation controller plays a graph: give its path"});
    return;
  }
  for (const AnimationGraph::Bone& bone : graph_->Bones()) {
    if (!entity().FindDescendant(bone.path)) {
      issues.push_back({"graph", "\"" + bone.clip + "\" of graph \"" + graph_.Path() + "\" moves \"" + bone.path +
                                     "\", but no entity has that path below this one"});
    }
  }
}

void AnimationController::SetGraph(AssetRef<AnimationGraph> graph) {
  graph_ = std::move(graph);
  EnsureParameters();
  // Before creation only the parameters are prepared, so game code can set them early; OnCreate
  // binds later.
  if (IsCreated()) Bind();
}

// ---- parameters ---------------------------------------------------------------------------------

void AnimationController::EnsureParameters() const {
  const AnimationGraph* graph = graph_.Get();
  // Makes repeated calls cheap and keeps values already set. The accessors call this first, so
  // values_ matches the graph before it is indexed.
  if (parametersOf_ == graph) return;
  parametersOf_ = graph;
  values_.clear();
  if (!graph) return;
  values_.resize(graph->parameters.size());
  for (size_t i = 0; i < graph->parameters.size(); ++i) {
    const AnimationParameter& p = graph->parameters[i];
    ParameterValue& v = values_[i];
    // Both numeric forms are filled whatever the kind, so an initial 2.7 gives number 2.7 and
    // integer 2. A trigger starts unset even when its initial number is not zero.
    v.number = static_cast<float>(p.initial.number);
    v.integer = static_cast<int32_t>(p.initial.number);
    v.flag = p.kind == AnimationParameterKind::Bool && p.initial.number != 0;
  }
}

// Remembers the identifier and not the reason, so a later complaint about the same identifier
// stays silent even if its cause differs. This keeps a setter called every frame from flooding the
// log.
void AnimationController::Complain(uint32_t id, const std::string& why) {
  if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return;
  reported_.push_back(id);
  Log::Warning("AnimationController on \"" + EntityPathOf(&entity()) + "\": " + why);
}

// The lookup behind the writes: it warns on failure, where Peek stays quiet. The returned pointer
// is into values_, so use it at once; a change of graph rebuilds that array.
AnimationController::ParameterValue* AnimationController::Find(uint32_t id, AnimationParameterKind kind,
                                                               std::string_view name) {
  EnsureParameters();
  // A lambda, so that a successful lookup builds no text.
  auto called = [&] {
    if (name.empty()) return "with identifier " + IdText(id);
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    return quoted;
  };
  if (!graph_) {
    Complain(id, "no graph, so no parameter " + called());
    return nullptr;
  }
  const int index = graph_->FindParameter(id);
  if (index < 0) {
    Complain(id, "no parameter " + called() + " in \"" + graph_.Path() + "\"");
    return nullptr;
  }
  const AnimationParameter& p = graph_->parameters[static_cast<size_t>(index)];
  if (p.kind != kind) {
    Complain(id, "\"" + p.name + "\" is a " + std::string(EnumToString(p.kind)) + " parameter, not a " +
                           std::string(EnumToString(kind)));
    return nullptr;
  }
  return &values_[static_cast<size_t>(index)];
}

const AnimationController::ParameterValue* AnimationController::Peek(uint32_t id,
                                                                     AnimationParameterKind kind) const {
  EnsureParameters();
  if (!graph_) return nullptr;
  const int index = graph_->FindParameter(id);
  if (index < 0 || graph_->parameters[static_cast<size_t>(index)].kind != kind) return nullptr;
  return &values_[static_cast<size_t>(index)];
}

// Serves both setting and resetting. The flag is a latch and not a counter: setting a trigger
// twice before a transition consumes it still fires once.
void AnimationController::WriteTrigger(uint32_t id, bool set, std::string_view name) {
  if (ParameterValue* v = Find(id, AnimationParameterKind::Trigger, name)) v->flag = set;
}
void AnimationController::WriteBool(uint32_t id, bool value, std::string_view name) {
  if (ParameterValue* v = Find(id, AnimationParameterKind::Bool, name)) v->flag = value;
}
void AnimationController::WriteFloat(uint32_t id, float value, std::string_view name) {
  if (ParameterValue* v = Find(id, AnimationParameterKind::Float, name)) v->number = value;
}
void AnimationController::WriteInt(uint32_t id, int value, std::string_view name) {
  if (ParameterValue* v = Find(id, AnimationParameterKind::Int, name)) v->integer = value;
}

// Reading does not consume the trigger; only a transition taken in TryTransitions, or
// ResetTrigger, clears it.
bool AnimationController::IsTriggerSet(uint32_t id) const {
  const ParameterValue* v = Peek(id, AnimationParameterKind::Trigger);
  return v && v->flag;
}
bool AnimationController::GetBool(uint32_t id) const {
  const ParameterValue* v = Peek(id, AnimationParameterKind::Bool);
  return v && v->flag;
}
float AnimationController::GetFloat(uint32_t id) const {
  const ParameterValue* v = Peek(id, AnimationParameterKind::Float);
  return v ? v->number : 0.0f;
}
int AnimationController::GetInt(uint32_t id) const {
  const ParameterValue* v = Peek(id, AnimationParameterKind::Int);
  return v ? v->integer : 0;
}
// Ignores the kind, so this can be true for a parameter that GetBool reads as false because it is
// a float.
bool AnimationController::HasParameter(uint32_t id) const { return graph_ && graph_->FindParameter(id) >= 0; }

// ---- the rig ------------------------------------------------------------------------------------

void AnimationController::OnCreate() { Bind(); }

void AnimationController::OnEnable() { Animations::Of(world()).Add(*this); }

void AnimationController::OnDisable() { Animations::Of(world()).Remove(*this); }

void AnimationController::Unbind() {
  // Hand the entities back in their rest pose, so that another graph finds them as they were.
  for (size_t i = 0; i < bones_.size(); ++i) {
    // The reference is empty for a path that was not found in Bind, so there is nothing to
    // restore.
    if (Entity* e = bones_[i].Get()) {
      e->transform().SetLocalPosition(rest_[i].position);
      e->transform().SetLocalRotation(rest_[i].rotation);
      e->transform().SetLocalScale(rest_[i].scale);
    }
  }
  bones_.clear();
  boundTo_ = nullptr;
  current_ = {};
  previous_ = {};
  fading_ = false;
}

void AnimationController::Bind() {
  // Must come before the rest pose is read below; otherwise the pose left by the old graph would
  // be recorded as the new rest pose.
  Unbind();
  EnsureParameters();
  const AnimationGraph* graph = graph_.Get();
  if (!graph) return;
  const std::vector<AnimationGraph::Bone>& bones = graph->Bones();
  bones_.resize(bones.size());
  rest_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    Entity* e = entity().FindDescendant(bones[i].path);
    if (!e) {
      Log::Error("AnimationController on \"" + EntityPathOf(&entity()) + "\": \"" + bones[i].clip + "\" of graph \"" +
                 graph_.Path() + "\" moves \"" + bones[i].path + "\", but no entity has that path below this one");
      // The missing bone keeps its slot, so later indices still match the graph's bones. Its rest
      // pose is reset because the resized array may hold a value from an earlier graph.
      rest_[i] = {};
      continue;
    }
    bones_[i].Reset(e);
    rest_[i] = {e->transform().LocalPosition(), e->transform().LocalRotation(), e->transform().LocalScale()};
  }
  // Gives the three buffers the rig's size, which Blend's loop in WritePose indexes without
  // checking.
  pose_ = rest_;
  target_ = rest_;
  from_ = rest_;
  boundTo_ = graph;
  current_ = {graph->DefaultStateIndex(), 0.0};
  // Shows the first pose at once and does not wait for the next Advance.
  WritePose();
}

// ---- playing ------------------------------------------------------------------------------------

std::string_view AnimationController::CurrentState() const {
  if (!boundTo_ || current_.state < 0) return {};
  return boundTo_->states[static_cast<size_t>(current_.state)].name;
}

double AnimationController::NormalizedTimeOf(const Playing& p) const {
  // The result is not wrapped, so it passes 1 on a looping clip: 2.5 s played of a 1 s clip gives
  // 2.5. An exit time, once reached, therefore stays reached.
  const float length = boundTo_->states[static_cast<size_t>(p.state)].clip->Length();
  return length > 0.0f ? p.time / length : 1.0;  // a clip of one instant is always at its end
}

double AnimationController::NormalizedTime() const { return boundTo_ ? NormalizedTimeOf(current_) : 0.0; }

void AnimationController::Advance(float seconds) {
  if (!boundTo_ || !(seconds > 0.0f)) return;  // no game time passed: everything holds
  const std::vector<AnimationState>& states = boundTo_->states;
  current_.time += static_cast<double>(seconds) * states[static_cast<size_t>(current_.state)].speed;
  if (fading_) {
    fadeElapsed_ += seconds;
    // The state being left keeps moving during the fade, unless its pose was frozen; then there is
    // no clock to advance.
    if (!fadeFromFrozenPose_) {
      previous_.time += static_cast<double>(seconds) * states[static_cast<size_t>(previous_.state)].speed;
    }
    // Ends the fade before transitions are tried, so one taken in this same frame starts from the
    // current state and is not treated as cutting a fade short. It also keeps the weight in
    // WritePose below 1.
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  TryTransitions();
  WritePose();
}

// Every condition must hold. A transition without conditions passes, leaving its exit time as the
// only gate.
bool AnimationController::ConditionsHold(const AnimationGraph::Transition& t) const {
  for (uint32_t k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k) {
    const AnimationGraph::Condition& c = boundTo_->ConditionAt(k);
    const ParameterValue& v = values_[c.parameter];
    const bool isInt = boundTo_->parameters[c.parameter].kind == AnimationParameterKind::Int;
    // Integers are compared as floats, which is exact up to 16,777,216 in magnitude.
    const float number = isInt ? static_cast<float>(v.integer) : v.number;
    bool holds = false;
    switch (c.test) {
      case AnimationTest::Set:
      case AnimationTest::True: holds = v.flag; break;
      case AnimationTest::False: holds = !v.flag; break;
      case AnimationTest::Greater: holds = number > c.value; break;
      case AnimationTest::Less: holds = number < c.value; break;
      case AnimationTest::Equals: holds = number == c.value; break;
    }
    if (!holds) return false;
  }
  return true;
}

// The first transition that passes wins, so the graph's order is the priority, and at most one is
// taken per frame.
void AnimationController::TryTransitions() {
  for (uint32_t index : boundTo_->TransitionsFrom(static_cast<size_t>(current_.state))) {
    const AnimationGraph::Transition& t = boundTo_->TransitionAt(index);
    // Without this, an any-state transition whose bool stays true would restart its own target
    // every frame and hold it at time 0.
    if (t.fromAnyState && t.to == current_.state && !t.reenter) continue;
    // An exit time of 0 means no wait. With 0.75 on a 2 s clip, the transition is held back until
    // 1.5 s have played.
    if (t.exitTime > 0.0f && NormalizedTimeOf(current_) < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are cleared only after all the conditions have held, so one tested by a transition
    // that fails stays latched for a later one.
    for (uint32_t k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k) {
      const uint32_t p = boundTo_->ConditionAt(k).parameter;
      if (boundTo_->parameters[p].kind == AnimationParameterKind::Trigger) values_[p].flag = false;  // consumed
    }
    Start(t.to, t.crossFade);
    return;
  }
}

void AnimationController::Start(int state, float crossFade) {
  if (crossFade > 0.0f) {
    // WritePose blends only two poses, so a third state cannot join a running fade. If a fade from
    // A to B is cut short at 40% by C, that 40% mix is copied to from_ and becomes the fixed start
    // of the fade to C.
    if (fading_) {
      from_ = pose_;  // cut short: fade on from what is shown now
      fadeFromFrozenPose_ = true;
    } else {
      // Copies the clock along with the state, so the old clip continues where it was.
      previous_ = current_;
      fadeFromFrozenPose_ = false;
    }
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = crossFade;
  } else {
    fading_ = false;
  }
  current_ = {state, 0.0};
}

void AnimationController::Sample(const Playing& p, std::vector<BonePose>& out) const {
  // Starting from the rest pose clears the last frame's values from channels this clip does not
  // key.
  out = rest_;  // same size: no allocation
  const AnimationState& state = boundTo_->states[static_cast<size_t>(p.state)];
  const AnimationClip& clip = *state.clip;
  const float clipTime = clip.ClipTime(p.time, state.loop);
  const std::vector<uint32_t>& trackBones = boundTo_->TrackBones(static_cast<size_t>(p.state));
  // Entry k names the bone that track k moves, which turns the clip's track order into the rig's
  // bone order.
  for (size_t k = 0; k < trackBones.size(); ++k) clip.SampleTrack(k, clipTime, out[trackBones[k]]);
}

void AnimationController::WritePose() {
  if (!fading_) {
    Sample(current_, pose_);
  } else {
    Sample(current_, target_);
    // A frozen from_ is the only record of the pose being left, so it must not be sampled over.
    if (!fadeFromFrozenPose_) Sample(previous_, from_);
    // Runs from 0 up to just below 1: 0.05 s into a 0.2 s fade gives 0.25, a quarter of the new
    // state. On the frame a fade starts it is 0, so the pose being left is still shown.
    const float weight = fadeElapsed_ / fadeDuration_;
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = Blend(from_[i], target_[i], weight);
  }
  const std::vector<AnimationGraph::Bone>& bones = boundTo_->Bones();
  for (size_t i = 0; i < bones_.size(); ++i) {
    Entity* e = bones_[i].Get();
    if (!e) continue;
    Transform& t = e->transform();
    // Writes only the channels the graph marks for this bone, so game code can drive the others
    // without being overwritten here.
    const uint8_t channels = bones[i].channels;
    if (channels & kAnimatesPosition) t.SetLocalPosition(pose_[i].position);
    if (channels & kAnimatesRotation) t.SetLocalRotation(pose_[i].rotation);
    if (channels & kAnimatesScale) t.SetLocalScale(pose_[i].scale);
  }
}

}  // namespace engine
