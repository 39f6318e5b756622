#pragma once
// The animation controller: plays an animation graph (animation_graph.h) on the entities below
// its own, the rig root. Designer data:
//
//   {"type": "AnimationController", "graph": "animations/rider.json"}
//
// Game code drives it through the graph's parameters, by name or by identifier:
//
//   static const uint32_t kSpeed = AnimationController::ParameterId("Speed");
//   controller->SetFloat(kSpeed, 4.5f);
//   controller->SetTrigger("Death");     // latched until a transition that tests it fires
//   controller->SetBool("OnBike", true);
//
// Setting a parameter the graph lacks, or one of another kind, changes nothing and logs a
// warning once per controller and name (the shipped game switches the log off).
//
// How it plays: on creation the controller finds every entity the graph's clips move, by path
// below its entity (a missing one is an error, reported when the file loads and logged again
// here), remembers their local poses as the rest pose, and shows the default state's first
// pose. Every frame, in the Tweens phase of the world's frame (after the tweens step, see
// animations.h), it advances on game time (time scale applied; a frame of no game time changes
// nothing), tries the transitions in the graph's order, samples the current state's clip and,
// during a cross-fade, blends it with the state it leaves, then writes the local poses. A
// channel a state's clip does not key takes the rest pose. A transition taken during a
// cross-fade fades from the pose shown at that moment. Buffers are sized at creation, so a
// steady frame allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animation_graph.h"
#include "core/assets.h"
#include "core/component.h"
#include "core/fields.h"

namespace engine {

class AnimationController : public Component {
 public:
  static void DeclareFields(FieldList<AnimationController>& f) {
    f.Add("graph", &AnimationController::graph_);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  // The identifier of a parameter name; the same name gives the same identifier in every run.
  static constexpr uint32_t ParameterId(std::string_view name) { return AnimationParameterId(name); }

  const AssetRef<AnimationGraph>& Graph() const { return graph_; }
  // Plays another graph (or none) from its default state, with its parameters at their defaults.
  void SetGraph(AssetRef<AnimationGraph> graph);

  // ---- parameters ----
  void SetTrigger(std::string_view name) { WriteTrigger(ParameterId(name), true, name); }
  void SetTrigger(uint32_t id) { WriteTrigger(id, true, {}); }
  void ResetTrigger(std::string_view name) { WriteTrigger(ParameterId(name), false, name); }
  void ResetTrigger(uint32_t id) { WriteTrigger(id, false, {}); }
  void SetBool(std::string_view name, bool value) { WriteBool(ParameterId(name), value, name); }
  void SetBool(uint32_t id, bool value) { WriteBool(id, value, {}); }
  void SetFloat(std::string_view name, float value) { WriteFloat(ParameterId(name), value, name); }
  void SetFloat(uint32_t id, float value) { WriteFloat(id, value, {}); }
  void SetInt(std::string_view name, int value) { WriteInt(ParameterId(name), value, name); }
  void SetInt(uint32_t id, int value) { WriteInt(id, value, {}); }

  // Current values; a parameter the graph lacks (or of another kind) reads false or 0.
  bool IsTriggerSet(uint32_t id) const;
  bool GetBool(uint32_t id) const;
  float GetFloat(uint32_t id) const;
  int GetInt(uint32_t id) const;
  bool HasParameter(uint32_t id) const;
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(ParameterId(name)); }
  bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
  int GetInt(std::string_view name) const { return GetInt(ParameterId(name)); }
  bool HasParameter(std::string_view name) const { return HasParameter(ParameterId(name)); }

  // ---- playback ----
  // The state playing (during a cross-fade, the one faded to); empty without a graph.
  std::string_view CurrentState() const;
  bool IsInState(std::string_view name) const { return !name.empty() && CurrentState() == name; }
  // Seconds of clip played in the current state (its speed applied), and that over the clip's length.
  double StateTime() const { return current_.time; }
  double NormalizedTime() const;
  bool InCrossFade() const { return fading_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Animations;
  // One frame of play; the world's animations call it (animations.h).
  void Advance(float seconds);

  struct Playing {
    int state = -1;
    double time = 0.0;
  };
  struct ParameterValue {
    float number = 0.0f;
    int32_t integer = 0;
    bool flag = false;  // a latched trigger, or a bool
  };

  ParameterValue* Find(uint32_t id, AnimationParameterKind kind, std::string_view name);
  const ParameterValue* Peek(uint32_t id, AnimationParameterKind kind) const;
  void EnsureParameters() const;
  void Complain(uint32_t id, const std::string& why);
  // `name` is the name the caller gave, for the log; empty when it gave an identifier.
  void WriteTrigger(uint32_t id, bool set, std::string_view name);
  void WriteBool(uint32_t id, bool value, std::string_view name);
  void WriteFloat(uint32_t id, float value, std::string_view name);
  void WriteInt(uint32_t id, int value, std::string_view name);

  void Bind();
  void Unbind();
  bool ConditionsHold(const AnimationGraph::Transition& t) const;
  void TryTransitions();
  void Start(int state, float crossFade);
  double NormalizedTimeOf(const Playing& p) const;
  void Sample(const Playing& p, std::vector<BonePose>& out) const;
  void WritePose();

  AssetRef<AnimationGraph> graph_;

  // Parameters, in the graph's order.
  // Made from the graph's defaults when first needed, which may be before creation.
  mutable const AnimationGraph* parametersOf_ = nullptr;
  mutable std::vector<ParameterValue> values_;
  std::vector<uint32_t> reported_;  // identifiers already complained about

  // The rig, in the graph's bone order.
  const AnimationGraph* boundTo_ = nullptr;
  std::vector<Ref<Entity>> bones_;
  std::vector<BonePose> rest_;
  std::vector<BonePose> pose_;      // shown last
  std::vector<BonePose> target_;    // the current state's sample during a cross-fade
  std::vector<BonePose> from_;      // the state faded from (or the pose frozen when a fade was cut short)

  Playing current_;
  Playing previous_;
  bool fading_ = false;
  bool fadeFromFrozenPose_ = false;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;

  int32_t playingSlot_ = -1;  // position in the world's list of playing controllers
};

}  // namespace engine
