// Kills at random moments of real play: the executable plays the shipped game headless with the
// built-in player and is killed with SIGKILL at a random moment — while starting, in the menu,
// mid-race, just after it saved something — then started again on the same data folder, many
// times over. After every kill:
//   - the store opens as the game's own file (not taken for broken, no warning), and the next
//     run's start says nothing about the store either;
//   - the saved level and money are never lower than the last values the run confirmed: a coin
//     line carries the balance already saved; a won level is saved right after its "state
//     LEVELCOMPLETE" line, so the next state, scene or analytics line confirms it; a level given
//     with --level is saved before the menu opens. Money may only drop when the run paid for
//     an upgrade;
//   - the settings, set once before the first run and never touched by play, are intact.
//
// 20 kills in the test run; SCRAPRUSH_KILLS=500 for a longer one (SCRAPRUSH_KILL_SEED to replay,
// SCRAPRUSH_KILL_EXE to play another build of the game, such as a copy that a rebuild leaves alone).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>

#include "core/log.h"
#include "scratch_folder.h"
#include "storage/storage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

const char* GameExecutable() {
  const char* v = std::getenv("SCRAPRUSH_KILL_EXE");
  return v && *v ? v : SCRAPRUSH_EXE;
}

// Which store holds the level and which the money: the shipped main scene's SaveManager says
// (construction defaults: the level in the preference store, money in the save-file store).
struct SaveLayout {
  bool levelInPreferences = true;
  bool moneyInPreferences = false;
};

SaveLayout ReadSaveLayout() {
  SaveLayout layout;
  std::ifstream in(std::string(SCRAPRUSH_ASSETS_DIR) + "/scenes/Main.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& e) {
    if (!e.is_object()) return;
    for (const auto& c : e.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "SaveManager") continue;
      layout.levelInPreferences = c.value("levelStore", "Preferences") == "Preferences";
      layout.moneyInPreferences = c.value("currency", "SaveFile") == "Preferences";
    }
    for (const auto& child : e.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& e : scene.value("entities", nlohmann::json::array())) walk(e);
  return layout;
}

struct Saved {
  int level = 1;
  int money = 0;
  int sound = 0;
  int vibration = 0;
};

// What the store holds, opened as the game opens it; `problem` says what went wrong.
Saved ReadStore(const fs::path& dir, const SaveLayout& layout, std::string& problem) {
  std::vector<std::string> warnings;
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  Saved s;
  {
    auto storage = engine::Storage::Open(dir);
    if (!storage->IsPersistent()) problem += "the store did not open on its file; ";
    if (!storage->MovedAsideTo().empty()) problem += "the store was taken for broken; ";
    auto& prefs = storage->Preferences();
    auto& save = storage->SaveFile();
    s.level = layout.levelInPreferences ? prefs.GetInt("Level", 1) : save.GetInt("Level", 1);
    s.money = layout.moneyInPreferences ? prefs.GetInt("Currency", 0) : save.GetInt("Currency", 0);
    s.sound = prefs.GetInt("IsSoundEnabled", 1);
    s.vibration = prefs.GetInt("IsVibrationEnabled", 1);
  }
  engine::Log::SetSink(previous);
  for (const auto& w : warnings) problem += "warning: " + w + "; ";
  return s;
}

// One run of the game, killed at `killAt` or `afterSave` seconds after a line that confirms a save.
struct PlayRun {
  std::vector<std::string> lines;
  std::string errors;  // standard error
  bool killed = false;
};

PlayRun PlayAndKill(const std::vector<std::string>& args, double killAt, std::optional<double> afterSave,
                const fs::path& errFile) {
  PlayRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  const char* exe = GameExecutable();
  argv.push_back(const_cast<char*>(exe));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return run;
  }
  const auto start = Clock::now();
  auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAt));
  std::string pending;
  bool open = true;
  while (open && Clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (::poll(&p, 1, static_cast<int>(std::max<long>(0, left))) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) {
      open = false;
      break;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      run.lines.push_back(pending.substr(0, nl));
      const std::string& line = run.lines.back();
      // Lines printed right after a write: a coin's balance, an analytics line, the menu after --level.
      const bool confirmsSave =
          line.rfind("coin ", 0) == 0 || line.rfind("analytics ", 0) == 0 || line == "state MENU";
      if (afterSave && confirmsSave) {
        deadline = std::min(deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(*afterSave)));
        afterSave.reset();
      }
    }
  }
  run.killed = ::kill(pid, SIGKILL) == 0;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.killed = run.killed && WIFSIGNALED(status);
  // What the game printed before it died is all in the pipe now.
  for (char buffer[4096];;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
  }
  for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
    run.lines.push_back(pending.substr(0, nl));
  }
  ::close(out[0]);
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.errors = text.str();
  return run;
}

// The level and money a run's trace confirms as saved, on top of what was confirmed before.
struct Confirmed {
  int level = 1;
  std::optional<int> money;  // unknown after a payment, until the next coin
};

void ReadConfirmations(const PlayRun& run, std::optional<int> levelGiven, Confirmed& c, bool& paid) {
  bool levelWonPending = false;
  for (const std::string& line : run.lines) {
    const bool laterFrame = line.rfind("state ", 0) == 0 || line.rfind("scene ", 0) == 0 || line.rfind("analytics ", 0) == 0;
    if (levelWonPending && laterFrame) {
      c.level += 1;  // SetNextLevel ran right after the LEVELCOMPLETE line
      levelWonPending = false;
    }
    if (line == "state MENU" && levelGiven) {
      c.level = *levelGiven;  // --level is saved before the game manager opens the menu
      levelGiven.reset();
    }
    if (line == "state LEVELCOMPLETE") levelWonPending = true;
    if (line.rfind("coin ", 0) == 0) {
      std::istringstream in(line);
      std::string word, name;
      int value = 0, balance = 0;
      if (in >> word >> name >> value >> balance) c.money = balance;
    }
    if (line.rfind("upgrade ", 0) == 0) {
      paid = true;
      c.money.reset();
    }
  }
}

TEST(KillDuringPlay, SavedProgressNeverGoesBackAndTheStoreAlwaysOpens) {
  const int kills = EnvInt("SCRAPRUSH_KILLS", 20);
  const unsigned seed = static_cast<unsigned>(EnvInt("SCRAPRUSH_KILL_SEED", static_cast<int>(std::random_device{}())));
  std::cout << "kills: " << kills << ", seed " << seed << " (SCRAPRUSH_KILL_SEED replays it)\n";
  std::mt19937 random(seed);
  app_test::ScratchFolder data;
  const SaveLayout layout = ReadSaveLayout();

  // Settings a person chose before the first run; play never changes them.
  {
    auto storage = engine::Storage::Open(data.path());
    storage->Preferences().SetInt("IsSoundEnabled", 0);
    storage->Preferences().SetInt("IsVibrationEnabled", 0);
  }
  std::string problem;
  Saved stored = ReadStore(data.path(), layout, problem);
  ASSERT_EQ(problem, "");
  Confirmed confirmed{stored.level, stored.money};

  std::uniform_real_distribution<double> early(0.0, 2.0), late(2.0, 25.0), justAfter(0.0, 0.02);
  int midRace = 0, afterASave = 0, levelsWon = 0, coins = 0;
  for (int k = 1; k <= kills; ++k) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--trace", "--data-dir", data.Path(),
                                     "--seed", std::to_string(random())};
    std::optional<int> levelGiven;
    if (random() % 4 == 0) {  // a level chosen on the command line: a save at every start
      levelGiven = std::max(stored.level, confirmed.level) + 1;
      args.push_back("--level");
      args.push_back(std::to_string(*levelGiven));
    }
    // Half the kills in the first two seconds (start-up, menu, the race's start), the rest
    // anywhere in a race; a third of them right after a line that says something was saved.
    const double at = random() % 2 ? early(random) : late(random);
    std::optional<double> afterSave;
    if (random() % 3 == 0) afterSave = justAfter(random);
    const PlayRun run = PlayAndKill(args, at, afterSave, data.path() / ("stderr-" + std::to_string(k % 2)));
    std::cout << "run " << k << ": killed " << (afterSave ? "just after a write" : "at " + std::to_string(at) + " s")
              << (levelGiven ? ", --level " + std::to_string(*levelGiven) : "") << ", " << run.lines.size() << " trace lines\n";
    ASSERT_TRUE(run.killed) << "run " << k << " ended before its kill:\n" << run.errors;
    EXPECT_EQ(run.errors.find("storage:"), std::string::npos) << "run " << k << ":\n" << run.errors;

    bool paid = false;
    const Confirmed before = confirmed;
    ReadConfirmations(run, levelGiven, confirmed, paid);
    for (const auto& line : run.lines) {
      midRace += line == "state GAME";
      levelsWon += line == "state LEVELCOMPLETE";
      coins += line.rfind("coin ", 0) == 0;
    }
    afterASave += afterSave && (confirmed.money != before.money || confirmed.level != before.level);

    const Saved previous = stored;
    problem.clear();
    stored = ReadStore(data.path(), layout, problem);
    ASSERT_EQ(problem, "") << "after kill " << k;
    ASSERT_GE(stored.level, confirmed.level) << "after kill " << k;
    ASSERT_GE(stored.level, previous.level) << "after kill " << k;
    if (confirmed.money) {
      ASSERT_GE(stored.money, *confirmed.money) << "after kill " << k;
    }
    if (!paid) {
      ASSERT_GE(stored.money, previous.money) << "after kill " << k;
    }
    ASSERT_EQ(stored.sound, 0) << "after kill " << k;
    ASSERT_EQ(stored.vibration, 0) << "after kill " << k;
    // Carry on from what the store holds: unconfirmed progress that survived is progress too.
    confirmed.level = std::max(confirmed.level, stored.level);
    if (!confirmed.money || stored.money > *confirmed.money) confirmed.money = stored.money;
  }
  std::cout << "races started: " << midRace << ", levels won: " << levelsWon << ", coins: " << coins
            << ", kills right after a save: " << afterASave << "; saved level " << stored.level << ", money "
            << stored.money << "\n";
  RecordProperty("racesStarted", midRace);
  RecordProperty("levelsWon", levelsWon);
  RecordProperty("coins", coins);
}

}  // namespace
