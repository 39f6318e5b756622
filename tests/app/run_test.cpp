// Runs the scraprush executable and reads what it prints and its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
  int status = -1;
  std::string out;  // standard output and error together
};

Result RunGame(const std::string& args) {
  Result r;
  const std::string command = std::string(SCRAPRUSH_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class DataDir {
 public:
  DataDir() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() / ("scraprush-app-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(path_);
  }
  ~DataDir() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

const std::string kFixtures = SCRAPRUSH_FLOW_FIXTURES;

TEST(App, HelpVersionAndUsageErrorStatus) {
  const Result help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  const Result version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("scraprush ", 0), 0u);
  const Result bad = RunGame("--level nine");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("--level needs a whole number"), std::string::npos);
}

TEST(App, HeadlessAutoplayTracesTheStartOfALevel) {
  DataDir data;
  const Result r = RunGame("--headless --autoplay --trace --max-seconds 5 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> events;
  for (const std::string& line : Lines(r.out)) {
    if (line.rfind("scene ", 0) == 0 || line.rfind("state ", 0) == 0 || line.rfind("analytics ", 0) == 0) events.push_back(line);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"scene Level1", "state MENU", "analytics start Level1", "state GAME"}))
      << r.out;
  // The analytics line went to the data directory too.
  std::ifstream analytics(data.Path() + "/analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(analytics, line));
  EXPECT_NE(line.find("\"name\":\"Level1\""), std::string::npos);
}

TEST(App, LevelOptionIsSavedAndPicksTheSceneByWrapAround) {
  DataDir data;
  // Three level scenes in the fixture: level 5 plays the second one.
  Result r = RunGame("--headless --autoplay --trace --level 5 --max-seconds 3 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics start Level5"), std::string::npos) << r.out;
  // Saved: the next run without --level starts there too.
  r = RunGame("--headless --trace --max-seconds 2 --assets " + kFixtures + " --data-dir " + data.Path());
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
}

TEST(App, DamagedStoreStillStartsAtLevelOne) {
  DataDir data;
  std::ofstream(data.Path() + "/store.db") << "this is not a database, it was damaged";
  const Result r = RunGame("--headless --autoplay --trace --max-seconds 3 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics start Level1"), std::string::npos) << r.out;
  bool movedAside = false;
  for (const auto& e : std::filesystem::directory_iterator(data.Path())) {
    movedAside = movedAside || e.path().filename().string().rfind("store.db.broken-", 0) == 0;
  }
  EXPECT_TRUE(movedAside);
}

TEST(App, CheckNamesEveryErrorOfEveryFile) {
  const Result r = RunGame("check --assets " SCRAPRUSH_TEST_DIR "/fixtures/broken");
  EXPECT_EQ(r.status, 1);
  for (const char* expected : {
           "scenes/Main.json: entity 'Managers', component 'GameManager', field 'levelInfo': unknown field",
           "scenes/Main.json: entity 'Managers', component 'SceneLoader', field 'loadingSceneManager': no entity at path \"Nowhere\"",
           "scenes/Main.json: entity 'Managers', component 'SceneLoader', field 'allScenes': must name at least one level scene",
           "scenes/Main.json: entity 'Managers', component 'NoSuchManager': unknown component type",
           "scenes/Main.json: entity 'UI', field 'layer': unknown layer \"Underground\"",
           "scenes/Main.json: entity 'UI', component 'Canvas', field 'sortOrder': expected an integer, got the string \"top\"",
           "scenes/Level1.json: malformed JSON at line 3",
           "cycle of template references: templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json",
           "data/material.json, field 'color': expected a colour",
       }) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  EXPECT_EQ(RunGame("check --assets " + kFixtures).status, 0) << RunGame("check --assets " + kFixtures).out;
}

TEST(App, BrokenSceneOrMissingFolderFailsWithStatusOne) {
  DataDir data;
  Result r = RunGame("--headless --max-seconds 1 --assets /nonexistent/folder --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("the assets folder \"/nonexistent/folder\" does not exist"), std::string::npos);
  r = RunGame("--headless --max-seconds 1 --assets " SCRAPRUSH_TEST_DIR "/fixtures/broken --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cannot start scene \"Main\""), std::string::npos) << r.out;
}

}  // namespace
