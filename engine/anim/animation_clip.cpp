/*
 * Checks keyframed clip data, settles the clip's effective length and turns a play time into a
 * local pose. Validate reports faults in key order, track paths and length, and Prepare then
 * derives the length that ClipTime wraps or clamps against. A player passes ClipTime's result to
 * SampleTrack, which calls SampleKeys for each keyed channel. Sampling does no checks of its own:
 * it relies on strictly increasing key times and on Prepare having run.
 */
#include "anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "anim/validated_asset.h"

namespace engine {
namespace {

template <class Key>
void CheckKeys(const std::vector<Key>& keys, const std::string& field, std::vector<FieldIssue>& issues) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = field + "[" + std::to_string(i) + "].time";
    // Written as a negated comparison so that a NaN time is reported too.
    if (!(keys[i].time >= 0.0f)) {
      issues.push_back({at, "key times are seconds from the clip's start and cannot be negative"});
    } else if (i > 0 && !(keys[i].time > keys[i - 1].time)) {
      issues.push_back({at, "key times must increase: this key at " + FormatNumber(keys[i].time) +
                                " s follows one at " + FormatNumber(keys[i - 1].time) + " s"});
    }
  }
}

// Reads just the last key, so it is the latest time only when the keys are sorted. An empty
// channel gives 0, which leaves the callers' maximum unchanged.
template <class Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

// The index of the last key at or before `time`; keys are sorted and there are at least two.
template <class Key>
size_t SegmentStart(const std::vector<Key>& keys, float time) {
  // Finds the first key later than `time`, so a key exactly at `time` starts its own segment: with
  // keys at 0, 0.5 and 1, time 0.5 finds index 2 and returns 1. A time before the first key would
  // wrap the subtraction below zero; SampleKeys returns early in that case.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& k) { return t < k.time; });
  return static_cast<size_t>(after - keys.begin()) - 1;
}

}  // namespace

uint8_t AnimationTrack::Channels() const {
  uint8_t bits = 0;
  if (!position.empty()) bits |= kAnimatesPosition;
  if (!rotation.empty()) bits |= kAnimatesRotation;
  if (!scale.empty()) bits |= kAnimatesScale;
  return bits;
}

void AnimationClip::Validate(std::vector<FieldIssue>& issues) const {
  if (!(length >= 0.0f)) issues.push_back({"length", "a clip's length cannot be negative"});
  if (tracks.empty()) issues.push_back({"tracks", "a clip needs at least one track"});
  std::set<std::string> paths;
  float last = 0.0f;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& t = tracks[i];
    const std::string at = "tracks[" + std::to_string(i) + "]";
    // An empty path stays out of the set, so two unnamed tracks are each told to give a path and
    // not called duplicates.
    if (t.path.empty()) {
      issues.push_back({at + ".path", "a track names the entity it moves, by its path below the rig root"});
    } else if (!paths.insert(t.path).second) {
      issues.push_back({at + ".path", "\"" + t.path + "\" has another track in this clip"});
    }
    if (t.Channels() == 0) {
      issues.push_back({at, "the track has no keys (give position, rotation or scale keys)"});
    }
    CheckKeys(t.position, at + ".position", issues);
    CheckKeys(t.rotation, at + ".rotation", issues);
    CheckKeys(t.scale, at + ".scale", issues);
    last = std::max({last, LastTime(t.position), LastTime(t.rotation), LastTime(t.scale)});
  }
  // A length of 0 means "use the last key", so only an explicit length can be too short, such as
  // 1.0 with a key at 1.5.
  if (length > 0.0f && length < last) {
    issues.push_back({"length", "the clip is " + FormatNumber(length) + " s long but has a key at " +
                                    FormatNumber(last) + " s"});
  }
}

void AnimationClip::Prepare() {
  float last = 0.0f;
  for (const AnimationTrack& t : tracks) {
    last = std::max({last, LastTime(t.position), LastTime(t.rotation), LastTime(t.scale)});
  }
  // The result goes into a separate member, so the data field keeps what the file said. Until this
  // runs, length_ is 0 and ClipTime returns 0.
  length_ = length > 0.0f ? length : last;
}

float AnimationClip::ClipTime(double time, bool loop) const {
  if (length_ <= 0.0f) return 0.0f;
  if (!loop) return static_cast<float>(std::min<double>(time, length_));
  // fmod keeps the sign of the time, so a negative remainder is moved up by one length: in a 1 s
  // clip, 2.25 becomes 0.25 and -0.25 becomes 0.75.
  const double wrapped = std::fmod(time, static_cast<double>(length_));
  return static_cast<float>(wrapped < 0 ? wrapped + length_ : wrapped);
}

// Needs at least one key. The two end tests hold the outer values, and they also ensure that key i
// + 1 exists below. With heights 0.6 at 0 s and 0.64 at 0.5 s, time 0.25 gives weight 0.5 and
// height 0.62.
glm::vec3 AnimationClip::SampleKeys(const std::vector<AnimationVectorKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const size_t i = SegmentStart(keys, time);
  const AnimationVectorKey& a = keys[i];
  const AnimationVectorKey& b = keys[i + 1];
  return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

glm::quat AnimationClip::SampleKeys(const std::vector<AnimationRotationKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const size_t i = SegmentStart(keys, time);
  const AnimationRotationKey& a = keys[i];
  const AnimationRotationKey& b = keys[i + 1];
  return glm::slerp(a.value, b.value, (time - a.time) / (b.time - a.time));  // the shorter arc
}

// Channels without keys keep what the caller put in `pose`, so it must be filled beforehand; the
// controller puts the rest pose there.
void AnimationClip::SampleTrack(size_t track, float clipTime, BonePose& pose) const {
  const AnimationTrack& t = tracks[track];
  if (!t.position.empty()) pose.position = SampleKeys(t.position, clipTime);
  if (!t.rotation.empty()) pose.rotation = SampleKeys(t.rotation, clipTime);
  if (!t.scale.empty()) pose.scale = SampleKeys(t.scale, clipTime);
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(AssetDatabase& db, const std::string& path,
                                                                LoadErrors& errors) {
  return LoadValidatedAsset<AnimationClip>(db, path, errors);
}

}  // namespace engine
