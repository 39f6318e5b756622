#pragma once
// An animation clip: keyframed tracks that move named child entities of a rig. A data asset:
//
//   {"type": "AnimationClip", "length": 1.0, "tracks": [
//     {"path": "Body/Hips", "position": [{"time": 0, "value": [0, 0.6, 0]},
//                                        {"time": 0.5, "value": [0, 0.64, 0]}]},
//     {"path": "Body/Hips/UpperLegL", "rotation": [{"time": 0, "value": [-30, 0, 0]},
//                                                  {"time": 0.5, "value": [30, 0, 0]}]}]}
//
// A track names an entity by its path below the rig root (the entity of the animation
// controller) and keys its local position, rotation (Euler degrees in data, blended as
// quaternions along the shorter arc) and scale. Values between keys are interpolated linearly;
// before the first key a channel holds the first value, after the last the last. "length"
// (seconds) is where a looping clip wraps and a clamped clip ends; left out or 0, it is the
// time of the last key. Whether a clip loops is chosen by the state that plays it.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

struct AnimationVectorKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};

  static void DeclareFields(FieldList<AnimationVectorKey>& f) {
    f.Add("time", &AnimationVectorKey::time, 0.0f);
    f.Add("value", &AnimationVectorKey::value, glm::vec3(0.0f));
  }
};

struct AnimationRotationKey {
  float time = 0.0f;
  glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};

  static void DeclareFields(FieldList<AnimationRotationKey>& f) {
    f.Add("time", &AnimationRotationKey::time, 0.0f);
    f.Add("value", &AnimationRotationKey::value, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
};

// Which parts of a local pose a track (or a rig's bone) moves.
enum AnimationChannelBits : uint8_t {
  kAnimatesPosition = 1u << 0,
  kAnimatesRotation = 1u << 1,
  kAnimatesScale = 1u << 2,
};

struct AnimationTrack {
  std::string path;
  std::vector<AnimationVectorKey> position;
  std::vector<AnimationRotationKey> rotation;
  std::vector<AnimationVectorKey> scale;

  static void DeclareFields(FieldList<AnimationTrack>& f) {
    f.Add("path", &AnimationTrack::path);
    f.Add("position", &AnimationTrack::position);
    f.Add("rotation", &AnimationTrack::rotation);
    f.Add("scale", &AnimationTrack::scale);
  }
  uint8_t Channels() const;
};

// The local pose of one animated entity.
struct BonePose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

struct AnimationClip {
  static constexpr const char* kTypeName = "AnimationClip";

  float length = 0.0f;
  std::vector<AnimationTrack> tracks;

  static void DeclareFields(FieldList<AnimationClip>& f) {
    f.Add("length", &AnimationClip::length, 0.0f);
    f.Add("tracks", &AnimationClip::tracks);
  }
  // The rules of the data, as (field, message) pairs.
  void Validate(std::vector<FieldIssue>& issues) const;
  // Works out what sampling needs from the fields; the loader calls it after Validate.
  void Prepare();

  // Seconds until the clip wraps or ends (the "length" field, or the last key's time).
  float Length() const { return length_; }
  // The time within the clip at `time` seconds of play: wrapped into [0, length) when looping,
  // held at the length otherwise.
  float ClipTime(double time, bool loop) const;
  // Overwrites the channels that track `track` keys, at a time within the clip.
  void SampleTrack(size_t track, float clipTime, BonePose& pose) const;

  static glm::vec3 SampleKeys(const std::vector<AnimationVectorKey>& keys, float time);
  static glm::quat SampleKeys(const std::vector<AnimationRotationKey>& keys, float time);

 private:
  float length_ = 0.0f;
};

template <>
struct AssetTraits<AnimationClip> {
  static std::shared_ptr<AnimationClip> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

}  // namespace engine
