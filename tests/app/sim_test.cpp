// The simulator: what it reads from a race's trace, and the figures it prints for races of a
// level whose outcome is known.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "scratch_folder.h"
#include "sim_report.h"
#include "sim_summary.h"
#include "sim_trace.h"

namespace {

app::RaceFigures Read(const std::string& trace) {
  app::RaceTraceReader reader;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) reader.Line(line);
  return reader.Figures();
}

TEST(SimTrace, FiguresOfOneRace) {
  const app::RaceFigures f = Read(
      "0.067 scene Level1\n"
      "0.067 spawn User Skateboard\n"
      "0.067 spawn Enemy1 Skateboard\n"
      "0.067 vehicle User Skateboard\n"
      "0.267 state GAME\n"
      "3.000 hit Enemy1 User 1/3\n"
      "3.000 throw Enemy1 4\n"
      "3.500 collect User Enemy1 1/2\n"
      "3.600 collect User Enemy1 2/2\n"           // the bar is full...
      "3.600 vehicle User Bicycle\n"              // ...and the next vehicle opens: an evolution
      "5.000 gate Enemy1 Bike\n"
      "5.000 vehicle Enemy1 Bike\n"               // a gate's switch is none
      "6.000 collect Enemy1 User 3/3\n"           // full, but no next vehicle follows
      "6.000 obstacle Enemy1 oil\n"
      "7.000 hit User Enemy1 3/3\n"
      "7.000 break User\n"
      "7.000 throw User 6\n"
      "8.000 coin User 5 5\n"
      "8.100 coin User 5 10\n"
      "9.000 respawn User\n"
      "9.000 vehicle User Bicycle\n"              // a respawn's vehicle is none either
      "not a trace line\n"
      "40.267 finish Enemy1 1\n"
      "44.000 finish User 2\n"
      "46.000 analytics fail Level1\n"
      "46.000 state GAMEOVER\n");
  EXPECT_TRUE(f.started && f.ended);
  EXPECT_FALSE(f.userWon);
  EXPECT_EQ(f.user, "User");
  EXPECT_EQ(f.winner, "Enemy1");
  EXPECT_DOUBLE_EQ(f.Length(), 40.0);
  EXPECT_EQ(f.userPlace, 2);
  EXPECT_EQ(f.userEvolutions, 1);
  EXPECT_EQ(f.winnerEvolutions, 0);
  EXPECT_EQ(f.crashes, 2);
  EXPECT_EQ(f.breakDowns, 1);
  EXPECT_EQ(f.piecesThrown, 10);
  EXPECT_EQ(f.piecesCollected, 3);
  EXPECT_EQ(f.coins, 10);

  // A race cut off before its outcome has not ended; nobody crossed, so it has no length.
  const app::RaceFigures cut = Read("0.1 spawn User Skateboard\n0.2 state GAME\n12.0 hit User Enemy2 1/3\n");
  EXPECT_TRUE(cut.started);
  EXPECT_FALSE(cut.ended);
  EXPECT_EQ(cut.Length(), 0);
  EXPECT_EQ(cut.userPlace, 0);
}

// The crashes histogram has 20 bins; a race busier than the last bin would pile into it and read
// as a peak that is not there (busy levels average about 40 crashes a race).
TEST(SimReport, CrashBinsHoldTheBusiestRaceOfAnyLevel) {
  struct Case {
    std::vector<int> crashes;  // one level's races
    int width;
  };
  const Case cases[] = {
      {{}, 2}, {{0, 5}, 2}, {{12, 39}, 2},  // 20 bins of 2 reach 39
      {{40}, 4}, {{3, 77}, 4}, {{80}, 6},    // even widths only, so the axis reads in whole steps
  };
  for (const Case& c : cases) {
    std::vector<std::vector<app::RaceResult>> levels(2);  // the busy races sit on the second level
    for (int n : c.crashes) levels[1].emplace_back().figures.crashes = n;
    EXPECT_EQ(app::CrashBinWidth(levels), c.width) << "busiest " << (c.crashes.empty() ? 0 : c.crashes.back());
  }
}

TEST(SimSummary, MedianSpreadAndPlaces) {
  EXPECT_DOUBLE_EQ(app::Percentile({40, 10, 30, 20}, 0.5), 25);
  EXPECT_DOUBLE_EQ(app::Percentile({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 0.1), 20);
  EXPECT_DOUBLE_EQ(app::Percentile({}, 0.5), 0);
  std::vector<app::RaceResult> races(4);
  const int places[] = {1, 2, 1, 0};  // the last one was never placed
  const double lengths[] = {50, 60, 70, 0};
  for (size_t i = 0; i < races.size(); ++i) {
    app::RaceFigures& f = races[i].figures;
    f.started = true;
    f.ended = i < 3;
    f.userPlace = places[i];
    f.userWon = places[i] == 1;
    f.winnerTime = lengths[i];
    f.crashes = static_cast<int>(i) * 2;
    f.winnerEvolutions = static_cast<int>(i);
  }
  races[3].problems.push_back("did not end within the time limit");
  const app::LevelSummary s = app::Summarize(2, "Level2", races, 3);
  EXPECT_EQ(s.races, 4);
  EXPECT_EQ(s.ended, 3);
  EXPECT_EQ(s.failed, 1);
  EXPECT_DOUBLE_EQ(s.lengthMedian, 60);  // over the races that ended
  EXPECT_DOUBLE_EQ(s.WinRate(), 50);
  EXPECT_EQ(s.places, (std::vector<int>{2, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(s.crashes, 3);
  EXPECT_DOUBLE_EQ(s.winnerEvolutionsMedian, 1.5);
}

struct SimRun {
  int status = -1;
  std::string out, err;
};

SimRun RunSim(const std::string& args) {
  app_test::ScratchFolder errors;
  const std::string errFile = errors.Path() + "/stderr.txt";
  SimRun r;
  FILE* pipe = popen((std::string(SCRAPRUSH_EXE) + " sim " + args + " 2>" + errFile).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

// The shipped game with one level of a known outcome: the user and one rival start 8 units
// before the finish line, 12 apart, the rival on a yacht (about twice a skateboard's pace) and the user on
// a skateboard. However the built-in player drives, the rival crosses first, in well under two
// seconds, and the finish's time limit puts the user on the second step: every race ends,
// the user never wins, and is second every time.
class SimFixture : public ::testing::Test {
 protected:
  SimFixture() : assets_(SCRAPRUSH_ASSETS_DIR, "") {
    std::string rivalTemplate;  // the level names its rivals' template (one per pace)
    assets_.Edit("scenes/Level1.json", [&](nlohmann::json& scene) {
      for (nlohmann::json& root : scene["entities"]) {
        if (root["name"] != "PlayerSpawner") continue;
        root["components"][0]["enemyCount"] = 1;
        rivalTemplate = root["components"][0]["enemy"];
        // Far apart across the road: the user cannot reach the rival to knock it back first.
        int i = 0;
        for (nlohmann::json& point : root["children"]) point["position"] = {i++ % 2 ? 6.0 : -6.0, 0, 432};
      }
    });
    assets_.Edit(rivalTemplate, [](nlohmann::json& rival) {
      for (nlohmann::json& c : rival["components"]) {
        if (c["type"] == "VehicleMeshController") c["startVehicleType"] = "Yacht";
      }
    });
    assets_.Edit("scenes/Main.json", [](nlohmann::json& main) {
      for (nlohmann::json& root : main["entities"]) {
        for (nlohmann::json& c : root["components"]) {
          if (c["type"] == "SceneLoader") c["allScenes"] = {"Level1"};
        }
      }
    });
  }
  app_test::ScratchFolder assets_;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(SimFixture, FiguresOfALevelWithAKnownOutcome) {
  const std::string report = assets_.Path() + "/report.svg";
  const SimRun r = RunSim("--level all --races 4 --jobs 2 --seed 7 --assets " + assets_.Path() + " --report " + report);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::istringstream lines(r.out);
  std::string header, row, extra;
  std::getline(lines, header);
  std::getline(lines, row);
  EXPECT_FALSE(std::getline(lines, extra)) << "one row per level: " << r.out;
  const std::vector<std::string> w = Words(row);
  ASSERT_GE(w.size(), 15u) << row;
  EXPECT_EQ(w[0], "1");
  EXPECT_EQ(w[1], "Level1");
  EXPECT_EQ(w[2], "4");      // races
  EXPECT_EQ(w[3], "100%");   // ended
  const double length = std::stod(w[4]);
  EXPECT_GT(length, 0.2) << row;
  EXPECT_LT(length, 2.0) << row;
  EXPECT_EQ(w[6], "0.0");       // win rate
  EXPECT_EQ(w[7], "0/4/0") << row;  // second every time, never unplaced
  std::ifstream svg(report);
  std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("<svg", 0), 0u);
  EXPECT_NE(text.find("Level 1 (Level1)"), std::string::npos);
  EXPECT_NE(text.find("user's place (wins 0.0%)"), std::string::npos);
}

TEST_F(SimFixture, ARaceThatDoesNotEndFailsTheRun) {
  // Half a second of game time: nobody reaches the line.
  const SimRun r = RunSim("--level 1 --races 2 --seed 5 --max-seconds 0.5 --assets " + assets_.Path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("level 1 seed 5 did not end within the time limit"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("level 1 seed 6 did not end"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 of 2 races failed"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("  0%"), std::string::npos) << r.out;  // the share that ended
}

TEST(Sim, BadArgumentsAreUsageErrors) {
  const std::pair<std::string, std::string> bad[] = {
      {"--races 0", "--races needs a whole number from 1 to 100000, got \"0\""},
      {"--jobs many", "--jobs needs a whole number from 1 to 256, got \"many\""},
      {"--level none", "--level needs a whole number of at least 1 or \"all\", got \"none\""},
      {"--headless", "sim takes only --level, --races, --seed, --jobs, --report, --max-seconds and --assets"},
  };
  for (const auto& [args, message] : bad) {
    const SimRun r = RunSim(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
  }
  const SimRun noScenes = RunSim("--assets /nonexistent-folder");
  EXPECT_EQ(noScenes.status, 1);
  EXPECT_NE(noScenes.err.find("/nonexistent-folder is not a folder"), std::string::npos) << noScenes.err;
}

}  // namespace
