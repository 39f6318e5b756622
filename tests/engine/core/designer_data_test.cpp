/*
 * Writes small JSON scenes, templates and data assets into a temporary folder, loads them through
 * a World and checks the entities, clones, error texts and frame-by-frame pacing that result.
 * Recorder components add lines such as "g:create" to the process-wide Journal, which is how the
 * tests see when and in what order lifecycle handlers ran. Asynchronous loads advance as a test
 * calls Frame on the world, so those tests count frames rather than time. Error tests look for
 * pieces of the formatted LoadErrors text, so rewording a loader message means changing the
 * expectations here as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/asset_check.h"
#include "core/entity_file.h"
#include "core/scene_manager.h"
#include "test_components.h"

using namespace engine;
using coretest::Everything;
using coretest::Journal;
using coretest::Recorder;
using Lines = std::vector<std::string>;

namespace {

// A throw-away assets folder.
class AssetFolder {
 public:
  // The process id keeps test processes running side by side apart, and the static counter
  // separates the folders made within one process: in process 812 the third folder ends in
  // "812-2".
  AssetFolder() {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("scraprush-core-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(root_);
  }
  // remove_all does not follow symbolic links, so a link that a test leaves in the folder is
  // itself deleted and its target is not touched.
  ~AssetFolder() { std::filesystem::remove_all(root_); }
  // Parent folders are made first because ofstream does not create them. The stream is a
  // temporary, flushed and closed at the end of its statement, so the file is complete when a load
  // follows. Writing to an existing path replaces its content, which the table-driven tests rely
  // on when they reuse scenes/S.json.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// GoogleTest constructs a new fixture object for every test, so the folder, the world and its
// loaded assets start empty each time. Registered types and the Journal live outside the fixture
// and carry over between tests in the same process.
class DesignerData : public ::testing::Test {
 protected:
  // The component and data asset types have to be registered before a file naming them is loaded,
  // and the root set before a relative asset path can be resolved. The Journal is cleared because
  // lines from an earlier test would break the exact comparisons.
  void SetUp() override {
    coretest::RegisterTestTypes();
    Journal().clear();
    w.assets().SetRoot(folder.Root());
  }
  // Declared before the world so that it is destroyed after it: members go in reverse order, and
  // the files stay on disk for as long as the world exists.
  AssetFolder folder;
  World w;
};

// Holder's component refers to Holder/Child, which appears later in the same file, so references
// must be bound after the entities exist. The same path string fills both an entity reference and
// a component reference; the latter picks the Recorder on that entity.
TEST_F(DesignerData, SceneFieldsOfEveryKindLoad) {
  folder.Write("data/tuning.json", R"({"type": "Tuning", "laps": 5, "speeds": [1, 2.5]})");
  folder.Write("templates/piece.json", R"({"name": "Piece", "components": [{"type": "Recorder"}]})");
  folder.Write("scenes/Level.json", R"({"entities": [
    {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "tag": "Player",
     "components": [{"type": "Everything", "flag": true, "count": 4, "speed": 2, "title": "go",
                     "offset": [1, 0, -1], "turn": [0, 45, 0], "tint": "#FF000080", "mood": "Angry",
                     "paint": {"colour": [0, 1, 0]}, "layers": [{"weight": 3}, {}],
                     "numbers": [1, 2, 3], "target": "Holder/Child", "recorder": "Holder/Child",
                     "tuning": "data/tuning.json", "spawn": "templates/piece.json"}],
     "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "kid"}]}]}
  ]})");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("Level", errors)) << errors.Format();
  Entity* holder = w.FindEntity("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Tag(), "Player");
  EXPECT_NEAR(holder->transform().LocalEulerAngles().y, 90, 1e-3);
  // A single number for scale applies to the three axes, so 2 becomes (2, 2, 2).
  EXPECT_EQ(holder->transform().LocalScale(), glm::vec3(2));
  auto* e = holder->FindComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, 4);
  EXPECT_EQ(e->title, "go");
  EXPECT_EQ(e->offset, glm::vec3(1, 0, -1));
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e->mood, coretest::Mood::Angry);
  // Three numbers leave the alpha out, and it then comes out as 1.
  EXPECT_EQ(e->paint.colour, (Color{0, 1, 0, 1}));
  EXPECT_EQ(e->paint.weight, 2.0f);  // record default
  // The empty object in "layers" still makes an entry, so the list has two.
  ASSERT_EQ(e->layers.size(), 2u);
  EXPECT_EQ(e->layers[0].weight, 3.0f);
  EXPECT_EQ(e->target.Get(), w.FindEntity("Holder/Child"));
  ASSERT_TRUE(e->recorder);
  EXPECT_EQ(e->recorder->label, "kid");
  ASSERT_TRUE(e->tuning);
  EXPECT_EQ(e->tuning->laps, 5);
  ASSERT_TRUE(e->spawn);
  EXPECT_EQ(e->spawn->Root()->Name(), "Piece");
}

// The values 7 and 1.5 are the component's own defaults. A reference that is left out stays empty
// and is not an error.
TEST_F(DesignerData, DefaultsApplyToLeftOutFields) {
  folder.Write("scenes/S.json", R"({"entities": [{"name": "A", "components": [{"type": "Everything"}]}]})");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("S", errors)) << errors.Format();
  auto* e = w.FindEntity("A")->FindComponent<Everything>();
  EXPECT_EQ(e->count, 7);
  EXPECT_EQ(e->speed, 1.5f);
  EXPECT_FALSE(e->target);
}

// One world runs through the whole table while scenes/S.json is rewritten before each load, so a
// refused scene must leave nothing behind that affects the next, and the file must be read again
// each time.
TEST_F(DesignerData, ErrorsNameFileEntityComponentAndField) {
  // The expected text is a fragment that has to occur somewhere in the formatted errors. Cases
  // that begin at "field" or "component" leave the file and entity prefix unchecked.
  struct Case {
    const char* scene;
    const char* expected;
  };
  // A close misspelling gets a suggestion ("speeed" gives "speed"), while "zzzz" resembles nothing
  // and gets the list of fields. Array places count from 0, so the second layer is layers[1]. The
  // two large numbers fail at different stages: 1e309 exceeds a double (about 1.8e308) and the
  // JSON reader refuses it, whereas 1e300 fits a double but not the float field.
  const Case cases[] = {
      {R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/S.json: entity 'A', component 'Nope': unknown component type"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "speeed": 1}]}]})",
       "scenes/S.json: entity 'A', component 'Everything', field 'speeed': unknown field (did you mean \"speed\"?)"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everythnig"}]}]})",
       "component 'Everythnig': unknown component type (did you mean \"Everything\"?)"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "zzzz": 1}]}]})",
       "field 'zzzz': unknown field (the fields are flag, count, speed, "},
      {R"({"entities": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "count": "x"}]}]}]})",
       "scenes/S.json: entity 'A/B', component 'Everything', field 'count': expected an integer, got the string \"x\""},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "layers": [{}, {"weight": true}]}]}]})",
       "field 'layers[1].weight': expected a number, got true"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "mood": "Happy"}]}]})",
       "field 'mood': unknown value \"Happy\", expected one of Calm, Angry, Sleepy"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "target": "A/Missing"}]}]})",
       "field 'target': no entity at path \"A/Missing\" in this file"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "recorder": "A"}]}]})",
       "field 'recorder': \"A\": entity has no component of the referenced type"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "count": -1}]}]})",
       "field 'count': must not be negative"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "tuning": "../outside.json"}]}]})",
       "../outside.json: asset paths are relative to the assets folder and stay inside it"},
      {R"({"entities": [{"name": "A", "layer": "Nowhere"}]})", "field 'layer': unknown layer \"Nowhere\""},
      {R"({"entities": [{"name": "A", "template": ""}]})", "scenes/S.json: entity 'A', field 'template': the asset path is empty"},
      {R"({"entities": [{"name": "A", "children": [{"name": "B", "position": "up"}]}]})",
       "scenes/S.json: entity 'A/B', field 'position': expected"},
      {R"({"entities": [{"name": "A", "postion": [0, 0, 0]}]})",
       "scenes/S.json: entity 'A', field 'postion': unknown entity key (did you mean \"position\"?)"},
      {R"({"entities": [{"name": "A",)", "scenes/S.json: malformed JSON at line 1"},
      {R"({"entities": 3})", "scenes/S.json, field 'entities': a scene file holds an \"entities\" array"},
      {R"({"entities": [{"name": "A", "position": [1e309, 0, 0]}]})", "scenes/S.json: unreadable JSON: number overflow"},
      {R"({"entities": [{"name": "A", "components": [{"type": "Everything", "speed": 1e300}]}]})",
       "field 'speed': number too large (floats reach about 3.4e38)"},
  };
  for (const Case& c : cases) {
    folder.Write("scenes/S.json", c.scene);
    LoadErrors errors;
    EXPECT_FALSE(w.scenes().LoadScene("S", errors)) << c.scene;
    EXPECT_NE(errors.Format().find(c.expected), std::string::npos)
        << "scene: " << c.scene << "\nerrors:\n" << errors.Format();
    // Holds for the failures that have no entity or field too, such as malformed JSON: the file is
    // the least an error must tell a designer.
    for (const LoadError& e : errors.All()) EXPECT_FALSE(e.file.empty()) << "an error names no file: " << e.message;
  }
}

// A folder where a file should be is named as unreadable; and an asset loaded once stays
// refused when later asked for as another kind.
TEST_F(DesignerData, AFolderInPlaceOfAFileAndAnAssetOfAnotherKindAreRefused) {
  // The path exists, so a mere existence check would let it pass; the loader has to notice that it
  // cannot be read as a file.
  std::filesystem::create_directories(folder.Root() / "scenes/S.json");
  LoadErrors errors;
  EXPECT_FALSE(w.scenes().LoadScene("S", errors));
  EXPECT_NE(errors.Format().find("scenes/S.json: cannot read the file"), std::string::npos) << errors.Format();

  folder.Write("data/tuning.json", R"({"type": "Tuning", "laps": 5})");
  LoadErrors loaded;
  ASSERT_TRUE(w.assets().Load<coretest::Tuning>("data/tuning.json", loaded)) << loaded.Format();
  // The second round shows that the first refusal left nothing cached under the path that a later
  // request for a template could pick up. Each round has its own LoadErrors, so the message must
  // be reported again.
  for (int i = 0; i < 2; ++i) {
    LoadErrors wrong;
    EXPECT_FALSE(w.assets().Load<EntityTemplate>("data/tuning.json", wrong));
    EXPECT_NE(wrong.Format().find("\"data/tuning.json\" is a data asset, not a template"), std::string::npos)
        << wrong.Format();
  }
  // The refused requests must not disturb the asset already loaded: it can still be had as the
  // type it really is.
  EXPECT_TRUE(w.assets().Load<coretest::Tuning>("data/tuning.json", loaded));
}

// The numbers in brackets are places among all the siblings, not among the namesakes: with
// children Wheel, Body, Wheel the two wheels are Wheel[0] and Wheel[2]. In the last case just one
// of the three C entities has a Recorder, yet the path is still refused, so the component type
// does not settle an ambiguity.
TEST_F(DesignerData, APathNamingSeveralEntitiesIsAnErrorListingThem) {
  struct Case {
    const char* entities;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "Racer", "components": [{"type": "Everything", "target": "Racer/Wheel"}],
           "children": [{"name": "Wheel"}, {"name": "Body"}, {"name": "Wheel"}]})",
       "entity 'Racer', component 'Everything', field 'target': path \"Racer/Wheel\" is ambiguous: it names 2 "
       "entities, Racer[0]/Wheel[0] and Racer[0]/Wheel[2] (places among siblings)"},
      {R"({"name": "Racer", "components": [{"type": "Everything", "target": "Racer"}]}, {"name": "Racer"})",
       "field 'target': path \"Racer\" is ambiguous: it names 2 entities, Racer[0] and Racer[1]"},
      {R"({"name": "A", "components": [{"type": "Everything", "recorder": "A/B/C"}],
           "children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "Recorder"}]}]},
                        {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
       "field 'recorder': path \"A/B/C\" is ambiguous: it names 3 entities, A[0]/B[0]/C[0], A[0]/B[1]/C[0] and "
       "A[0]/B[1]/C[1]"},
  };
  for (const Case& c : cases) {
    // A case holds bare entity objects, possibly two separated by a comma, and the wrapping here
    // turns them into the scene's root array.
    folder.Write("scenes/S.json", R"({"entities": [)" + std::string(c.entities) + "]}");
    LoadErrors errors;
    EXPECT_FALSE(w.scenes().LoadScene("S", errors)) << c.entities;
    EXPECT_NE(errors.Format().find(c.expected), std::string::npos) << c.entities << "\n" << errors.Format();
  }
}

TEST_F(DesignerData, APathBindsToTheOneEntityThatHasItEvenAmongNamesakes) {
  // Two bodies, only the second with a wheel: "Racer/Body/Wheel" names one entity.
  folder.Write("scenes/S.json", R"({"entities": [{"name": "Racer",
    "components": [{"type": "Everything", "target": "Racer/Body/Wheel"}],
    "children": [{"name": "Body"}, {"name": "Body", "children": [{"name": "Wheel"}]}]}]})");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("S", errors)) << errors.Format();
  Entity* racer = w.FindEntity("Racer");
  // The wheel is reached by its place, second body and first child, so the check does not depend
  // on the path lookup being tested.
  EXPECT_EQ(racer->FindComponent<Everything>()->target.Get(), racer->Child(1)->Child(0));
}

// The accepted case sits on the edges of the limits: count 0, size 10, an extent component of 0.5,
// three items and a weight of 0 are still allowed. The refused ones show which ends are excluded,
// such as size 0 and ratio 1. For a vector the message gives the offending component, counted from
// 0.
TEST_F(DesignerData, DeclaredLimitsRefuseValuesOutsideThemWithTheLimitAndTheValue) {
  struct Case {
    const char* fields;
    const char* expected;  // empty: accepted
  };
  const Case cases[] = {
      {R"("count": 0, "size": 10, "ratio": 0.999, "extent": [0.5, 7], "items": [1, 2, 3], "weights": [0, 2])", ""},
      {R"("count": 101)", "field 'count': must be from 0 to 100, got 101"},
      {R"("count": -1)", "field 'count': must be from 0 to 100, got -1"},
      {R"("size": 0)", "field 'size': must be more than 0 and at most 10, got 0"},
      {R"("size": 1e30)", "field 'size': must be more than 0 and at most 10, got 1e+30"},
      {R"("ratio": 1)", "field 'ratio': must be at least 0 and less than 1, got 1"},
      {R"("extent": [1, 0.25])", "field 'extent': every component must be 0.5 or more, component 1 is 0.25"},
      {R"("items": [1, 2, 3, 4])", "field 'items': must have at most 3 entries, got 4"},
      {R"("weights": [1, -2])", "field 'weights[1]': must be 0 or more, got -2"},
  };
  for (const Case& c : cases) {
    // The case's fields are spliced in after the "type" key, so a case is a list of key and value
    // pairs without braces.
    folder.Write("scenes/S.json", std::string(R"({"entities": [{"name": "A", "components": [{"type": "Bounded", )") +
                                      c.fields + "}]}]}");
    LoadErrors errors;
    const bool loaded = w.scenes().LoadScene("S", errors);
    if (*c.expected == 0) {
      EXPECT_TRUE(loaded) << c.fields << "\n" << errors.Format();
      continue;
    }
    EXPECT_FALSE(loaded) << c.fields;
    // One bad value gives exactly one error, with no follow-on messages from the same field.
    EXPECT_EQ(errors.Count(), 1u) << errors.Format();
    EXPECT_NE(errors.Format().find(std::string("scenes/S.json: entity 'A', component 'Bounded', ") + c.expected),
              std::string::npos)
        << c.fields << "\n" << errors.Format();
  }
  // Data assets keep their limits too.
  folder.Write("data/t.json", R"({"type": "Tuning", "laps": 0})");
  LoadErrors errors;
  // A data asset has no entity or component around it, so its message goes straight from the file
  // name to the field.
  EXPECT_FALSE(w.assets().Load<coretest::Tuning>("data/t.json", errors));
  EXPECT_NE(errors.Format().find("data/t.json, field 'laps': must be from 1 to 99, got 0"), std::string::npos)
      << errors.Format();
}

// A chain of `depth` entities, each the only child of the one before.
std::string Chain(int depth, const std::string& leaf = "") {
  std::string json;
  for (int i = 0; i < depth; ++i) json += R"({"name": "E", "children": [)";
  // The leaf lands in the innermost "children" array, one level below the chain: Chain(2, leaf)
  // nests E, E, leaf, which is three levels. Without a leaf that array stays empty and the depth
  // equals the argument.
  json += leaf;
  for (int i = 0; i < depth; ++i) json += "]}";
  return json;
}

// The depth has to be checked while descending, before recursion uses up the stack on the 5000
// levels of Deep. AtLimit shows that the limit itself is still allowed.
TEST_F(DesignerData, NestingBeyondTheDepthLimitIsAnErrorNotACrash) {
  constexpr int kLimit = EntityFileBuilder::kMaxDepth;
  folder.Write("scenes/Deep.json", R"({"entities": [)" + Chain(5000) + "]}");
  folder.Write("scenes/AtLimit.json", R"({"entities": [)" + Chain(kLimit) + "]}");
  // Each file within the limit, but the template placed deep down makes the scene deeper.
  folder.Write("templates/tower.json", Chain(kLimit / 2));
  // The tower's root takes the place of T, so the depths add up. With a limit of 100, say, 51
  // outer entities and the tower's 50 levels make 101, one too many, although the scene file alone
  // nests 52 deep. The sum passes the limit by one when kMaxDepth is even; with an odd value the
  // halves round down and the scene would just fit.
  folder.Write("scenes/Placed.json",
               R"({"entities": [)" + Chain(kLimit / 2 + 1, R"({"name": "T", "template": "templates/tower.json"})") + "]}");
  LoadErrors errors;
  EXPECT_TRUE(w.scenes().LoadScene("AtLimit", errors)) << errors.Format();
  const std::string limit = "entities nest deeper than " + std::to_string(kLimit) + " levels";
  // Placed has to come last: the errors are cleared at the start of each round, and the check
  // after the loop reads what the final round left in them.
  for (const char* scene : {"Deep", "Placed"}) {
    errors.Clear();
    EXPECT_FALSE(w.scenes().LoadScene(scene, errors)) << scene;
    ASSERT_FALSE(errors.Empty()) << scene;
    EXPECT_NE(errors.All()[0].message.find(limit), std::string::npos) << scene << "\n" << errors.All()[0].message;
  }
  EXPECT_NE(errors.All()[0].message.find("placing \"templates/tower.json\" here"), std::string::npos)
      << errors.All()[0].message;
  // The folder check must survive the same files. The chain's entities share the name E, so the
  // reported path is a run of E/E/E.
  errors.Clear();
  CheckAssets(folder.Root(), errors);
  EXPECT_NE(errors.Format().find("scenes/Deep.json: entity 'E/E/E"), std::string::npos);
  EXPECT_NE(errors.Format().find("scenes/Placed.json"), std::string::npos);
}

// The new scene has to be built without errors before the old one is taken down. If LoadScene
// unloaded first, a mistake in a file would leave the world with neither G nor B.
TEST_F(DesignerData, FailedSceneLeavesTheLoadedOneInPlace) {
  folder.Write("scenes/Good.json", R"({"entities": [{"name": "G"}]})");
  folder.Write("scenes/Bad.json", R"({"entities": [{"name": "B", "components": [{"type": "Nope"}]}]})");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("Good", errors));
  EXPECT_FALSE(w.scenes().LoadScene("Bad", errors));
  EXPECT_NE(w.FindEntity("G"), nullptr);
  EXPECT_EQ(w.FindEntity("B"), nullptr);
}

// Loading a needs b, which needs a again while a is still being loaded. That has to end in an
// error and a null result, not endless recursion, and the message repeats the first file at the
// end to show where the loop closes.
TEST_F(DesignerData, CycleOfTemplateReferencesIsAnError) {
  folder.Write("templates/a.json", R"({"name": "A", "components": [{"type": "Everything", "spawn": "templates/b.json"}]})");
  folder.Write("templates/b.json", R"({"name": "B", "components": [{"type": "Everything", "spawn": "templates/a.json"}]})");
  LoadErrors errors;
  EXPECT_EQ(w.assets().Load<EntityTemplate>("templates/a.json", errors), nullptr);
  EXPECT_NE(errors.Format().find("cycle of template references: templates/a.json -> templates/b.json -> templates/a.json"),
            std::string::npos)
      << errors.Format();
}

TEST_F(DesignerData, DataAssetsLoadOnceAndAreShared) {
  folder.Write("data/t.json", R"({"type": "Tuning", "laps": 2})");
  LoadErrors errors;
  auto a = w.assets().Load<coretest::Tuning>("data/t.json", errors);
  auto b = w.assets().Load<coretest::Tuning>("data/t.json", errors);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  // Both handles have to be dropped first, since an asset that something outside the cache still
  // holds does not count as unreferenced. The returned count is then 1.
  a.reset();
  b.reset();
  EXPECT_EQ(w.assets().ReleaseUnreferenced(), 1u);
  EXPECT_FALSE(w.assets().IsLoaded("data/t.json"));
  folder.Write("data/wrong.json", R"({"type": "Other"})");
  // The "type" inside the file must match the type asked for; a mismatch gives null and an error
  // that names the expected type.
  EXPECT_EQ(w.assets().Load<coretest::Tuning>("data/wrong.json", errors), nullptr);
  EXPECT_NE(errors.Format().find("expected a data asset of type \"Tuning\""), std::string::npos);
}

TEST_F(DesignerData, CloneCopiesDesignerFieldsAndRedirectsInnerReferences) {
  folder.Write("templates/racer.json", R"({"name": "Racer", "active": true, "position": [3, 0, 0],
    "components": [{"type": "Everything", "count": 9, "target": "Racer/Body", "recorder": "Racer/Body"}],
    "children": [{"name": "Body", "components": [{"type": "Recorder", "label": "body"}]}]})");
  LoadErrors errors;
  auto tmpl = w.assets().Load<EntityTemplate>("templates/racer.json", errors);
  ASSERT_TRUE(tmpl) << errors.Format();
  EXPECT_TRUE(Journal().empty());  // templates stay dormant
  Entity* outside = w.CreateEntity("Outside");
  // Set on the template itself, to show below that a clone takes over the designer fields (count
  // 9) but not this one, which comes out as 0.
  tmpl->Root()->FindComponent<Everything>()->runtimeOnly = 42;

  Entity* parent = w.CreateEntity("Parent");
  parent->transform().SetPosition({0, 10, 0});
  // With keepLocalPlacement the template's (3, 0, 0) is read relative to the parent at (0, 10, 0),
  // which puts the clone at (3, 10, 0) in the world.
  Entity* clone = w.Clone(*tmpl->Root(), {.parent = parent, .keepLocalPlacement = true});
  EXPECT_EQ(clone->Name(), "Racer");
  EXPECT_EQ(clone->transform().Position(), glm::vec3(3, 10, 0));
  auto* e = clone->FindComponent<Everything>();
  EXPECT_EQ(e->count, 9);
  EXPECT_EQ(e->runtimeOnly, 0);
  // In the template this reference points at the template's own Body. Copied unchanged it would
  // tie the clone to the template, so references within the copied subtree are moved to the
  // matching entity of the clone, and the component reference likewise.
  EXPECT_EQ(e->target.Get(), clone->FindChild("Body"));
  EXPECT_EQ(e->recorder.Get(), clone->FindChild("Body")->FindComponent<Recorder>());
  // Creation and enabling have run by the time Clone returns, with no frame in between. This is
  // compared before the second clone, which would add lines of its own.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"body:create", "body:enable"}));

  // A reference out of the subtree stays pointing where it did.
  e->target = outside;
  Entity* second = w.Clone(*clone);
  EXPECT_EQ(second->FindComponent<Everything>()->target.Get(), outside);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(second->transform().Position(), glm::vec3(3, 10, 0));  // a new root keeps the world pose
}

TEST_F(DesignerData, SceneLoadReplacesScenesButKeepsSurvivors) {
  folder.Write("scenes/Main.json", R"({"entities": [{"name": "Manager"}, {"name": "Scenery"}]})");
  folder.Write("scenes/Level1.json", R"({"entities": [{"name": "Ground"}]})");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("Main", errors));
  // The mark has to be set before the next load. Scenery comes from the same scene without it and
  // goes when Level1 replaces Main.
  w.FindEntity("Manager")->SurviveSceneLoads();
  ASSERT_TRUE(w.scenes().LoadScene("Level1", errors));
  EXPECT_NE(w.FindEntity("Manager"), nullptr);
  EXPECT_EQ(w.FindEntity("Scenery"), nullptr);
  EXPECT_NE(w.FindEntity("Ground"), nullptr);
  EXPECT_EQ(w.scenes().ActiveSceneName(), "Level1");
}

TEST_F(DesignerData, AsyncLoadSpreadsOverFramesWithProgress) {
  std::string entities;
  for (int i = 0; i < 40; ++i) {
    entities += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) +
                R"(", "components": [{"type": "Recorder"}]})";
  }
  folder.Write("scenes/Big.json", "{\"entities\": [" + entities + "]}");
  w.scenes().SetBuildBudget(10);
  auto op = w.scenes().LoadSceneAsync("Big");
  // Set before the first frame so that the scene cannot activate as soon as it is built, and the
  // held state can be observed.
  op->allowActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 10 && !op->IsDone(); ++i) {
    w.Frame(0.016f);
    progress.push_back(op->Progress());
  }
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);  // built, held before activation
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.size(), 4u);
  EXPECT_TRUE(Journal().empty());  // nothing of the scene ran yet
  op->allowActivation = true;
  w.Frame(0.016f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_NE(w.FindEntity("E39"), nullptr);
  // A Recorder without a label writes "r", so this counts the creation handlers: all forty ran in
  // the one frame that activated the scene.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r:create"), 40);
}

// A level's start is three frames: the one that finishes the build tells OnSceneBuilt (the scene
// dormant, so a clone made then waits with it); the next ends by activating the scene (creation
// handlers, the clone's too, after the frame's own work); the one after starts it.
TEST_F(DesignerData, AsyncLoadActivatesAtTheEndOfTheFrameAfterTheBuildAndStartsInTheNext) {
  folder.Write("scenes/Level.json", R"({"entities": [{"name": "Ground", "components": [{"type": "Recorder", "label": "g"}]}]})");
  auto op = w.scenes().LoadSceneAsync("Level");
  int builtFrames = 0;
  std::string builtName;
  Entity* extra = nullptr;
  // The handler captures locals by reference, so they have to outlive the frames run below. While
  // it runs the scene does not count as loaded yet, but its roots can already be listed by id.
  w.scenes().OnSceneBuilt.Subscribe(Delegate<void(const std::string&, SceneId)>::From([&](const std::string& name, SceneId scene) {
    ++builtFrames;
    builtName = name;
    EXPECT_FALSE(w.IsSceneLoaded(scene));
    Entity* ground = w.Roots(scene).front();
    CloneOptions into;
    // Places the clone in the scene under construction, so it is activated along with the scene's
    // own entities.
    into.scene = scene;
    extra = w.Clone(*ground, into);
    extra->SetName("Extra");
    // The clone copied the label "g" from Ground. Renaming it before activation makes its creation
    // handler write "x:create", which tells the two apart in the Journal.
    extra->FindComponent<Recorder>()->label = "x";
  }));
  // Leaves a marker for the frame's rendering, so the Journal shows that the creation handlers ran
  // after it.
  w.AddHook(FramePhase::Render, [] { Journal().push_back("render"); });
  for (int i = 0; i < 10 && builtFrames == 0; ++i) w.Frame(0.016f);
  ASSERT_EQ(builtFrames, 1);
  EXPECT_EQ(builtName, "Level");
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "g:create"), 0);
  // Drops the render lines of the build frames, so the next comparison covers exactly one frame.
  Journal().clear();
  w.Frame(0.016f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Journal(), (Lines{"render", "g:create", "g:enable", "x:create", "x:enable"}));
  Journal().clear();
  w.Frame(0.016f);
  ASSERT_GE(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "g:start");
  EXPECT_EQ(Journal()[1], "x:start");
  EXPECT_EQ(builtFrames, 1);
}

// A level holds its track as one entity over a thousand bricks deep, most of them placed from
// templates: the budget counts every entity made, a template's clone whole, and stops within an
// entity's children, so no frame builds the lot. The scene comes out as a load at once makes it.
TEST_F(DesignerData, AsyncLoadSpreadsOneDeepEntityAndItsPlacedTemplatesOverFrames) {
  folder.Write("templates/wall.json", R"({"name": "Wall", "children": [{"name": "B1"}, {"name": "B2"},
                                         {"name": "B3"}, {"name": "B4"}]})");
  std::string walls;
  for (int i = 0; i < 30; ++i) {
    walls += std::string(i ? "," : "") + R"({"template": "templates/wall.json", "name": "W)" + std::to_string(i) + R"("})";
  }
  walls += R"(, {"name": "Sign", "children": [{"name": "Post"}]})";
  folder.Write("scenes/Track.json", R"({"entities": [{"name": "Track", "children": [)" + walls + "]}]}");
  // Lists the paths of a subtree, parents before children and siblings in order, so comparing two
  // lists compares names, structure and order together. The inner lambda receives itself as a
  // parameter because a lambda cannot refer to itself by name.
  auto names = [](const Entity& root) {
    std::vector<std::string> out;
    auto walk = [&](auto&& self, const Entity& e, const std::string& path) -> void {
      out.push_back(path + e.Name());
      for (const Entity* c : e.Children()) self(self, *c, path + e.Name() + "/");
    };
    walk(walk, root, "");
    return out;
  };
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("Track", errors)) << errors.Format();
  const std::vector<std::string> atOnce = names(*w.FindEntity("Track"));
  // One Track, thirty walls of five entities each, and Sign with its Post: 1 + 150 + 2 = 153.
  ASSERT_EQ(atOnce.size(), 1u + 30 * 5 + 2);

  w.scenes().SetBuildBudget(20);
  auto op = w.scenes().LoadSceneAsync("Track");
  op->allowActivation = false;
  w.Frame(0.016f);  // reads the file
  int frames = 0;
  // Activation is held back, so progress reaching 0.9 marks the end of the build; the cap of 100
  // frames ends the loop if that does not happen.
  while (op->Progress() < 0.9f && frames < 100) {
    const size_t before = w.EntityCount();
    w.Frame(0.016f);
    ++frames;
    // A wall's clone is not split. When 19 entities are made and one is left in the budget, the
    // next wall still adds its five, giving 24.
    EXPECT_LE(w.EntityCount() - before, 20u + 4) << "frame " << frames;  // a wall's clone may run over
  }
  // At 24 entities a frame at most, 153 need more than six frames, hence at least seven.
  EXPECT_GE(frames, 7);
  op->allowActivation = true;
  w.Frame(0.016f);
  ASSERT_TRUE(op->IsDone());
  ASSERT_FALSE(op->Failed()) << op->Errors().Format();
  // Activation replaced the scene loaded at once, so the name now finds the Track that was built
  // over several frames.
  EXPECT_EQ(names(*w.FindEntity("Track")), atOnce);
}

// An asynchronous load loads the templates and data assets a scene names before building it,
// what they name first, one file a step: with a budget of one byte, each frame reads or loads one
// file. The racer names its wheel, so the wheel is loaded first; a name that only looks like a
// path is passed over. The scene comes out as a load at once makes it.
TEST_F(DesignerData, AsyncLoadLoadsWhatTheSceneNamesAheadInSteps) {
  folder.Write("data/tuning.json", R"({"type": "Tuning", "laps": 3})");
  folder.Write("templates/wheel.json", R"({"name": "Wheel", "components": [{"type": "Everything", "tuning": "data/tuning.json"}]})");
  folder.Write("templates/racer.json", R"({"name": "Racer", "children": [{"template": "templates/wheel.json"}]})");
  folder.Write("scenes/Level.json", R"({"entities": [
    {"name": "Spawner", "components": [{"type": "Everything", "title": "templates/none.json", "spawn": "templates/racer.json"}]},
    {"template": "templates/racer.json", "name": "Grid"}]})");
  w.scenes().SetPrefetchBudget(1);
  auto op = w.scenes().LoadSceneAsync("Level");
  // Row i is what must be loaded after frame i + 1. The files are read from the scene downwards,
  // then loaded from the bottom up, so that each finds what it names already there. The racer is
  // named twice by the scene but takes a single read and a single load.
  const std::vector<std::vector<const char*>> loadedAfter = {
      {},                                                             // the scene read
      {},                                                             // racer read
      {},                                                             // wheel read
      {},                                                             // tuning read
      {"data/tuning.json"},                                           // tuning loaded
      {"data/tuning.json", "templates/wheel.json"},                   // wheel loaded
      {"data/tuning.json", "templates/wheel.json", "templates/racer.json"},  // racer loaded
  };
  const char* all[] = {"data/tuning.json", "templates/wheel.json", "templates/racer.json"};
  for (size_t frame = 0; frame < loadedAfter.size(); ++frame) {
    w.Frame(0.016f);
    for (const char* path : all) {
      // The paths are compared as strings, since == on two char pointers would compare addresses.
      const bool expected = std::find_if(loadedAfter[frame].begin(), loadedAfter[frame].end(),
                                         [&](const char* p) { return std::string(p) == path; }) != loadedAfter[frame].end();
      EXPECT_EQ(w.assets().IsLoaded(path), expected) << path << " after frame " << frame + 1;
    }
    EXPECT_EQ(w.FindEntity("Spawner"), nullptr) << "nothing is built while assets load ahead";
  }
  for (int i = 0; i < 10 && !op->IsDone(); ++i) w.Frame(0.016f);
  ASSERT_TRUE(op->IsDone());
  ASSERT_FALSE(op->Failed()) << op->Errors().Format();
  Entity* grid = w.FindEntity("Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->FindChild("Wheel"), nullptr);
  EXPECT_EQ(grid->FindChild("Wheel")->FindComponent<Everything>()->tuning->laps, 3);
  LoadErrors none;
  // Asking for the template again gives the object the scene's field already holds, so the build
  // used the shared asset and made no second copy.
  EXPECT_EQ(w.FindEntity("Spawner")->FindComponent<Everything>()->spawn.Get(),
            w.assets().Load<EntityTemplate>("templates/racer.json", none).get());
}

// Loading ahead reports nothing itself: a broken file the scene names is loaded again by the
// build, whose errors name the entity and field that named it, as a load at once does.
TEST_F(DesignerData, AsyncLoadReportsBrokenAssetsAsALoadAtOnceDoes) {
  folder.Write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  folder.Write("data/bad.json", R"({"type": "Tuning", "laps": "many"})");
  folder.Write("scenes/Level.json", R"({"entities": [
    {"name": "Spawner", "components": [{"type": "Everything", "spawn": "templates/broken.json", "tuning": "data/bad.json"}]}]})");
  LoadErrors atOnce;
  EXPECT_FALSE(w.scenes().LoadScene("Level", atOnce));
  // A second world has its own set of loaded assets, so the asynchronous load starts with nothing
  // left over from the load at once.
  World other;
  other.assets().SetRoot(folder.Root());
  other.scenes().SetPrefetchBudget(1);
  auto op = other.scenes().LoadSceneAsync("Level");
  for (int i = 0; i < 20 && !op->IsDone(); ++i) other.Frame(0.016f);
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  // The whole text is compared, so the number and order of the errors have to agree too, not just
  // their wording.
  EXPECT_EQ(op->Errors().Format(), atOnce.Format());
  EXPECT_NE(atOnce.Format().find("entity 'Spawner', component 'Everything', field 'spawn'"), std::string::npos)
      << atOnce.Format();
}

TEST_F(DesignerData, CheckReportsEveryErrorOfEveryFile) {
  folder.Write("scenes/A.json", R"({"entities": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Everything", "flag": 1}]}]})");
  folder.Write("templates/t.json", R"({"name": "T", "components": [{"type": "Everything", "target": "T/None"}]})");
  folder.Write("data/d.json", R"({"type": "Tuning", "laps": 1.5})");
  folder.Write("data/x.json", R"({"type": "Unheard"})");
  folder.Write("broken.json", "{");
  folder.Write("scenes/Fine.json", R"({"entities": [{"name": "F"}]})");
  LoadErrors errors;
  // The result is the number of files checked: A, t, d, x, broken and Fine. That it equals the
  // number of errors is a coincidence: A has two, Fine has none and the other four have one each.
  // broken.json lies in no subfolder and is checked as well.
  EXPECT_EQ(CheckAssets(folder.Root(), errors), 6u);
  const std::string text = errors.Format();
  for (const char* expected :
       {"scenes/A.json: entity 'A', component 'Nope': unknown component type",
        "scenes/A.json: entity 'A', component 'Everything', field 'flag': expected true or false",
        "templates/t.json: entity 'T', component 'Everything', field 'target': no entity at path",
        "data/d.json, field 'laps': expected an integer, got the number 1.5",
        "data/x.json, field 'type': unknown data asset type \"Unheard\"", "broken.json: malformed JSON"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(errors.Count(), 6u) << text;
}

TEST_F(DesignerData, StrangeFileSystemsAreReportedNotThrown) {
  folder.Write("scenes/Fine.json", R"({"entities": [{"name": "F"}]})");
  // The link target is relative to the link's own folder, so resolving it leads back to itself
  // until the system gives up with an error, which filesystem calls without an error_code would
  // throw.
  std::filesystem::create_symlink("loop.json", folder.Root() / "scenes" / "loop.json");  // names itself
  LoadErrors errors;
  size_t checked = 0;
  EXPECT_NO_THROW(checked = CheckAssets(folder.Root(), errors));
  // Fine.json is counted; the link that cannot be read is reported but not counted.
  EXPECT_EQ(checked, 1u);
  EXPECT_NE(errors.Format().find("scenes/loop.json: cannot read"), std::string::npos) << errors.Format();

  World other;
  // Far longer than a path the operating system accepts (Linux stops at 4096 bytes), so even
  // asking whether the folder exists fails with an error rather than a plain no.
  const std::string longName(120000, 'a');
  EXPECT_NO_THROW(other.assets().SetRoot(longName));
  errors.Clear();
  EXPECT_NO_THROW(CheckAssets(longName, errors));
  EXPECT_NE(errors.Format().find("cannot read the assets folder"), std::string::npos);
}

}  // namespace
