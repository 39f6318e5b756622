// Designer data damaged in many small ways (bytes changed, cut or repeated; values swapped for
// ones of another kind) either loads and runs, or is refused with errors. Never a crash or a
// hang: each case boots the main scene and plays a few seconds of frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/asset_check.h"
#include "core/random.h"
#include "game_harness.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Damage(std::string text) {
  static const char* kValues[] = {"null", "-1", "1e309", "\"x\"", "[]", "{}", "\"\"", "0.5", "[[[[", "\"#zz\"", "true"};
  const int edits = engine::Random::Range(1, 6);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(text.size())));
    switch (engine::Random::Range(0, 4)) {
      case 0: text[at] = static_cast<char>(engine::Random::Range(32, 127)); break;
      case 1: text.erase(at, static_cast<size_t>(engine::Random::Range(1, 20))); break;
      case 2: text.insert(at, kValues[engine::Random::Range(0, 11)]); break;
      default: {
        const size_t from = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(text.size())));
        text.insert(at, text.substr(from, static_cast<size_t>(engine::Random::Range(1, 30))));
      }
    }
  }
  return text;
}

// Swaps the value of one designer field (or entity key) for one of another kind, keeping the
// JSON well-formed: the checks of every field type and rule get their turn.
void CollectValues(engine::Json& j, std::vector<engine::Json*>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "type" && it.key() != "components" && it.key() != "children" && it.key() != "entities") {
        out.push_back(&it.value());
      }
      CollectValues(it.value(), out);
    }
  } else if (j.is_array()) {
    for (auto& e : j) CollectValues(e, out);
  }
}

std::string SwapValue(const std::string& text) {
  engine::Json j = engine::Json::parse(text);
  std::vector<engine::Json*> values;
  CollectValues(j, values);
  const engine::Json kinds[] = {nullptr, -1, 0, 0.5, 1e6, "", "x", "UI/Menu", true, engine::Json::array(),
                                engine::Json::object(), engine::Json::array({1, 2, 3})};
  *values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))] =
      kinds[engine::Random::Range(0, 12)];
  return j.dump();
}

TEST(MalformedData, DamagedScenesAreRefusedOrRunNeverCrash) {
  const fs::path source = SCRAPRUSH_TEST_DIR "/fixtures";
  const fs::path copy = fs::temp_directory_path() / ("scraprush-damaged-" + std::to_string(::getpid()));
  int refused = 0, ran = 0;
  for (int seed = 1; seed <= 80; ++seed) {
    fs::remove_all(copy);
    fs::copy(source, copy, fs::copy_options::recursive);
    engine::Random::Seed(static_cast<uint64_t>(seed));
    const char* files[] = {"scenes/Main.json", "scenes/Level1.json", "templates/money.json"};
    const char* file = files[seed % 3 == 0 ? engine::Random::Range(1, 3) : 0];
    const std::string text = ReadAll(source / file);
    std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << (seed % 2 ? Damage(text) : SwapValue(text));
    GameHarness g;
    g.world.assets().SetRoot(copy);
    bool failed = false;
    Managers::SceneLoader::OnLoadFailed.Subscribe(
        engine::Delegate<void(const std::string&, const engine::LoadErrors&)>::From(
            [&](const std::string&, const engine::LoadErrors& errors) {
              failed = true;
              EXPECT_FALSE(errors.Empty());
            }));
    if (!g.Boot()) {
      EXPECT_FALSE(g.bootErrors.empty());
      ++refused;
      continue;
    }
    g.RunUntil([&] { return failed; }, 3);
    ++(failed ? refused : ran);
  }
  fs::remove_all(copy);
  // The damage is mixed: some cases are refused and some still make a playable main scene.
  EXPECT_GT(refused, 0);
  EXPECT_GT(ran, 0);
}

// Pool stocks are made at start-up, one clone per member: a count far beyond any peak demand
// would exhaust memory, so the checker and the game both refuse it, naming the field.
TEST(MalformedData, PoolCountsOutOfRangeAreRefusedByCheckAndTheGame) {
  struct Case {
    const char* name;
    engine::Json simpleCount;  // the fixture's one simple entry
    engine::Json typedEntry;   // an extra typed entry, or null
    const char* field;         // the error's field, or nullptr when accepted
  };
  const engine::Json three = engine::Json::array({"templates/piece.json", "templates/piece.json", "templates/piece.json"});
  const Case cases[] = {
      {"none", 0, nullptr, nullptr},
      {"the most", 10000, nullptr, nullptr},
      {"negative", -1, nullptr, "simpleSpawnObjects[0].spawnCountOnStart"},
      {"one too many", 10001, nullptr, "simpleSpawnObjects[0].spawnCountOnStart"},
      {"a billion", 1e9, nullptr, "simpleSpawnObjects[0].spawnCountOnStart"},
      {"typed, a billion each", 3, {{"poolName", "P"}, {"spawnCountForEach", 1e9}, {"spawnObjects", three}},
       "spawnObjectWithTypeInvolved[0].spawnCountForEach"},
      {"typed, 3 x 4000", 3, {{"poolName", "P"}, {"spawnCountForEach", 4000}, {"spawnObjects", three}},
       "spawnObjectWithTypeInvolved[0].spawnCountForEach"},
  };
  const fs::path source = SCRAPRUSH_TEST_DIR "/fixtures";
  const fs::path copy = fs::temp_directory_path() / ("scraprush-pool-counts-" + std::to_string(::getpid()));
  app::RegisterModules();  // the checker knows the game's component types
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(copy);
    fs::copy(source, copy, fs::copy_options::recursive);
    engine::Json main = engine::Json::parse(ReadAll(source / "scenes/Main.json"));
    for (auto& component : main["entities"][0]["components"]) {
      if (component["type"] != "PoolsManager") continue;
      component["simpleSpawnObjects"][0]["spawnCountOnStart"] = c.simpleCount;
      if (!c.typedEntry.is_null()) component["spawnObjectWithTypeInvolved"] = engine::Json::array({c.typedEntry});
    }
    std::ofstream(copy / "scenes/Main.json", std::ios::trunc) << main.dump();

    auto poolErrors = [](const engine::LoadErrors& errors) {
      std::vector<std::string> fields;
      for (const auto& e : errors.All()) {
        if (e.component == "PoolsManager") fields.push_back(e.field);
      }
      return fields;
    };
    const std::vector<std::string> expected = c.field ? std::vector<std::string>{c.field} : std::vector<std::string>{};
    engine::LoadErrors checked;
    engine::CheckAssets(copy, checked);
    EXPECT_EQ(poolErrors(checked), expected) << checked.Format();

    GameHarness g;
    g.world.assets().SetRoot(copy);
    engine::LoadErrors booted;
    EXPECT_EQ(g.world.scenes().LoadScene("Main", booted), c.field == nullptr);
    EXPECT_EQ(poolErrors(booted), expected) << booted.Format();
  }
  fs::remove_all(copy);
}

}  // namespace
