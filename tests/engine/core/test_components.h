/*
 * Gives the tests components and data types whose behaviour can be observed from outside. Recorder
 * turns each handler call into a line of a shared journal, while the other types declare fields of
 * many kinds through DeclareFields, some with default values or limits. RegisterTestTypes enters
 * the types in global registries.
 */
#pragma once
// Small component types the core tests share: a recorder of frame-loop moments and a component
// with one designer field of every supported kind.
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/entity.h"
#include "core/world.h"

namespace coretest {

// A static inside an inline function is a single object for the whole program, built on first use.
// It is returned by reference so that callers can empty it; lines stay until someone does, even
// from one test to the next.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct Recorder : engine::Component {
  std::string label = "r";
  // The label is read at the moment of the call, so a label set after creation leaves earlier
  // lines under the default "r".
  void Note(const char* what) { Journal().push_back(label + ":" + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnAfterUpdate() override { Note("after"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  static void DeclareFields(engine::FieldList<Recorder>& f) { f.Add("label", &Recorder::label); }
};

enum class Mood { Calm, Angry, Sleepy };
}  // namespace coretest

// A specialisation of a template from engine cannot be written inside coretest, so that namespace
// is closed here and reopened below. It must also come before the code that first uses the names
// of Mood.
template <>
struct engine::EnumNames<coretest::Mood> {
  static constexpr std::pair<coretest::Mood, const char*> values[] = {
      {coretest::Mood::Calm, "Calm"}, {coretest::Mood::Angry, "Angry"}, {coretest::Mood::Sleepy, "Sleepy"}};
};

namespace coretest {

struct Paint {
  engine::Color colour;
  float weight = 1;
  static void DeclareFields(engine::FieldList<Paint>& f) {
    f.Add("colour", &Paint::colour);
    // The value declared here, 2, differs from the member's initialiser, 1, so the two sources can
    // be told apart. The count and speed of Everything differ in the same way; keep them unequal.
    f.Add("weight", &Paint::weight, 2.0f);
  }
};

// A data asset.
struct Tuning {
  int laps = 3;
  std::vector<float> speeds;
  static void DeclareFields(engine::FieldList<Tuning>& f) {
    // The initial 3 lies inside the limits, so an untouched Tuning keeps to them.
    f.Add("laps", &Tuning::laps).Within(1, 99);
    f.Add("speeds", &Tuning::speeds);
  }
};

struct Everything : engine::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  glm::vec3 offset{0.0f};
  glm::quat turn{1, 0, 0, 0};
  engine::Color tint;
  Mood mood = Mood::Calm;
  Paint paint;
  std::vector<Paint> layers;
  std::vector<int> numbers;
  engine::Ref<engine::Entity> target;
  engine::Ref<Recorder> recorder;
  engine::AssetRef<Tuning> tuning;
  engine::AssetRef<engine::EntityTemplate> spawn;
  int runtimeOnly = 0;  // not a designer field: clones start with the constructor's value

  // A new member needs a line here to become a designer field; without one it is treated like
  // runtimeOnly.
  static void DeclareFields(engine::FieldList<Everything>& f) {
    f.Add("flag", &Everything::flag);
    f.Add("count", &Everything::count, 7);
    f.Add("speed", &Everything::speed, 1.5f);
    f.Add("title", &Everything::title);
    f.Add("offset", &Everything::offset);
    f.Add("turn", &Everything::turn);
    f.Add("tint", &Everything::tint);
    f.Add("mood", &Everything::mood);
    f.Add("paint", &Everything::paint);
    f.Add("layers", &Everything::layers);
    f.Add("numbers", &Everything::numbers);
    f.Add("target", &Everything::target);
    f.Add("recorder", &Everything::recorder);
    f.Add("tuning", &Everything::tuning);
    f.Add("spawn", &Everything::spawn);
  }
  // Only reports, and changes nothing: a negative count adds one issue under the field's name,
  // while 0 passes.
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (count < 0) issues.push_back({"count", "must not be negative"});
  }
};

// A component whose fields carry declared limits.
struct Bounded : engine::Component {
  int count = 1;
  float size = 1;
  float ratio = 0;
  glm::vec2 extent{1.0f};
  std::vector<int> items;
  std::vector<float> weights;
  // The limits mix open and closed ends: size is more than 0 and at most 10, ratio at least 0 and
  // less than 1. Each initial value meets its own limits, and the two lists start empty.
  static void DeclareFields(engine::FieldList<Bounded>& f) {
    f.Add("count", &Bounded::count, 1).Within(0, 100);
    f.Add("size", &Bounded::size, 1.0f).MoreThan(0).AtMost(10);
    f.Add("ratio", &Bounded::ratio, 0.0f).AtLeast(0).LessThan(1);
    f.Add("extent", &Bounded::extent, glm::vec2(1.0f)).AtLeast(0.5);
    f.Add("items", &Bounded::items).MaxCount(3);
    f.Add("weights", &Bounded::weights).AtLeast(0);
  }
};

// Tuning goes into a registry of its own because it is a data asset and not a component. Paint is
// not registered, as it appears only as a value inside the fields of Everything.
inline void RegisterTestTypes() {
  engine::TypeRegistry::Global().Register<Bounded>();
  engine::TypeRegistry::Global().Register<Recorder>();
  engine::TypeRegistry::Global().Register<Everything>();
  engine::DataAssetTypes::Global().Register<Tuning>();
}

}  // namespace coretest

