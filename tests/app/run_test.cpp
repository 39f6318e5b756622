// Runs the scraprush executable and reads what it prints and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sstream>

#include "run_game.h"
#include "scratch_folder.h"

namespace {

using app_test::Lines;
using app_test::Result;
using app_test::RunGame;
using DataDir = app_test::ScratchFolder;
using app_test::kProjectJson;
using app_test::ScratchFolder;

// The fixture folder, set by the build. Runs that leave the assets alone pass it straight to
// --assets; tests that add or edit assets work in a ScratchFolder made from it, so the other tests
// keep seeing the same files.
const std::string kFixtures = SCRAPRUSH_FLOW_FIXTURES;

TEST(App, HelpVersionAndUsageErrorStatus) {
  // The data folder --help names is this machine's: SDL's per-user one under XDG_DATA_HOME.
  ScratchFolder home;
  // RunGame hands its command to a shell, so an assignment put before the executable sets the
  // variable for that one process and leaves the test's own environment as it was.
  const Result help = RunGame("--help", "XDG_DATA_HOME=" + home.Path() + " ");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("data folder: " + home.Path() + "/ScrapRush/ScrapRush/\n"), std::string::npos) << help.out;
  // The note in brackets tells a folder given on the command line from the per-user default
  // checked above.
  EXPECT_NE(RunGame("--help --data-dir /somewhere").out.find("data folder: /somewhere (given with --data-dir)"),
            std::string::npos);
  for (const char* flag : {"--version", "-V"}) {
    const Result version = RunGame(flag);
    EXPECT_EQ(version.status, 0);
    // Compared whole, with standard error merged in by RunGame's default: the version line is all
    // that either stream may hold.
    EXPECT_EQ(version.out, std::string("scraprush ") + SCRAPRUSH_VERSION + "\n");
  }
  const Result bad = RunGame("--level nine");
  // Status 2 marks a command line that cannot be understood; the tests below expect 1 when the
  // command is well formed but the assets or settings fail.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("--level needs a whole number"), std::string::npos);
}

// A start prints nothing but what was asked for: the log's info lines only with --log.
TEST(App, InfoLinesOnlyWithLog) {
  DataDir data;
  const std::string run = "--headless --max-seconds 1 --assets " + kFixtures + " --data-dir " + data.Path();
  const Result quiet = RunGame(run);
  EXPECT_EQ(quiet.status, 0);
  // Both streams are captured here, so an empty string means that neither of them got a single
  // line.
  EXPECT_EQ(quiet.out, "");
  // The same command with --log alone added, so the flag accounts for the line looked for next.
  const Result logged = RunGame(run + " --log");
  EXPECT_EQ(logged.status, 0);
  EXPECT_NE(logged.out.find("[info] audio: output off"), std::string::npos) << logged.out;
}

TEST(App, HeadlessAutoplayTracesTheStartOfALevel) {
  DataDir data;
  const Result r = RunGame("--headless --autoplay --trace --max-seconds 5 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> events;
  for (const std::string& line : Lines(r.out)) {
    // rfind(prefix, 0) == 0 is true only for a match at the start of the line. Other trace lines
    // are dropped, so new kinds of event do not upset the exact comparison below.
    if (line.rfind("scene ", 0) == 0 || line.rfind("state ", 0) == 0 || line.rfind("analytics ", 0) == 0) events.push_back(line);
  }
  // Order and count both matter: the scene is up before the menu state, the analytics start comes
  // before play, and no further scene or state change may follow within the five seconds.
  EXPECT_EQ(events, (std::vector<std::string>{"scene Level1", "state MENU", "analytics start Level1", "state GAME"}))
      << r.out;
  // The analytics line went to the data directory too.
  std::ifstream analytics(data.Path() + "/analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(analytics, line));
  EXPECT_NE(line.find("\"name\":\"Level1\""), std::string::npos);
}

// --stats: one line per figure on standard error when the run ends, nothing on standard output.
TEST(App, StatsPrintTheRunsFiguresOnStandardErrorAtTheEnd) {
  DataDir data;
  const std::string args = "--headless --autoplay --stats --max-seconds 5 --assets " + kFixtures + " --data-dir " + data.Path();
  // The figures are looked for in two separate runs, one per stream, because a merged capture
  // could not tell which stream a line came from.
  const Result out = RunGame(args, "", "2>/dev/null");
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.out.find("stats:"), std::string::npos) << out.out;
  // The shell applies redirections from left to right: standard error is first pointed at the
  // pipe, then standard output alone is thrown away. Swapped round, both would end in /dev/null
  // and nothing would be captured.
  const Result err = RunGame(args, "", "2>&1 1>/dev/null");
  ASSERT_EQ(err.status, 0) << err.out;
  std::map<std::string, std::string> figures;
  std::vector<std::string> order;
  for (const std::string& line : Lines(err.out)) {
    if (line.rfind("stats: ", 0) != 0) continue;
    // The search starts at 7, the length of "stats: ", to pass over the colon of the prefix
    // itself. In "stats: frames: 300" it finds the colon at 13, so the name is the 6 characters
    // from 7, "frames", and the value starts at 15, "300".
    const size_t colon = line.find(": ", 7);
    ASSERT_NE(colon, std::string::npos) << line;
    // A map sorts its keys and folds repeats together, so the names are also kept in a vector:
    // that is what shows the printed order and a figure printed twice.
    order.push_back(line.substr(7, colon - 7));
    figures[order.back()] = line.substr(colon + 2);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"frames", "median frame", "worst frame", "most draw calls in a frame",
                                             "most draw calls at a race's end", "heap allocations per steady frame", "level load",
                                             "start-up to an interactive menu", "peak memory"}))
      << err.out;
  // Five seconds of 1/60 s frames; headless draws nothing; the fixture's one level loads once.
  const int frames = std::stoi(figures["frames"]);
  // 5 s at 60 frames a second is 300; one frame either way leaves room for rounding where the
  // steps add up to the time limit.
  EXPECT_GE(frames, 299);
  EXPECT_LE(frames, 301);
  EXPECT_NE(figures["median frame"].find(" ms"), std::string::npos);
  EXPECT_NE(figures["worst frame"].find(" ms (frame "), std::string::npos);
  EXPECT_EQ(figures["most draw calls in a frame"], "0 (nothing drawn)");
  // A sanitizer owns operator new, so a sanitized build has no counter of its own.
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(figures["heap allocations per steady frame"], "not counted in this build");
#else
  EXPECT_NE(figures["heap allocations per steady frame"].find(" (over "), std::string::npos);
#endif
  EXPECT_NE(figures["level load"].find(" ms (Level1, "), std::string::npos) << figures["level load"];
  EXPECT_NE(figures["start-up to an interactive menu"].find(" ms"), std::string::npos);
  // stod stops at the first character that is not part of the number, so the unit after it does no
  // harm; the next line checks the unit.
  EXPECT_GT(std::stod(figures["peak memory"]), 1.0);
  EXPECT_NE(figures["peak memory"].find(" MB"), std::string::npos);
}

// With --trace-time every line starts with the game time: seconds to the millisecond, never
// going back.
TEST(App, TraceTimeStampsEveryLine) {
  DataDir data;
  const Result r = RunGame("--headless --autoplay --trace-time --max-seconds 3 --assets " + kFixtures + " --data-dir " +
                           data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  double last = 0;
  int stamped = 0;
  for (const std::string& line : Lines(r.out)) {
    if (line.find("audio") != std::string::npos) continue;  // a device notice on standard error
    double seconds = -1;
    int used = 0;
    // %n stores a position and does not add to sscanf's return value, so 1 means that the time was
    // read. The assertion ends the test at the first line without a stamp.
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %n", &seconds, &used), 1) << line;
    const std::string stamp = line.substr(0, line.find(' '));
    // Counts the point and what follows it: for "1.250" that is 5 - 1 = 4, the point and three
    // digits.
    EXPECT_EQ(stamp.size() - stamp.find('.'), 4u) << line;  // three decimals
    // Equal times are allowed, since several events can fall in the same frame.
    EXPECT_GE(seconds, last) << line;
    EXPECT_LE(seconds, 3.0) << line;
    last = seconds;
    ++stamped;
  }
  // The space before the event and the newline after it pin the match to a stamped line holding
  // exactly this event, so "scene Level10" would not pass.
  EXPECT_NE(r.out.find(" scene Level1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" state GAME\n"), std::string::npos) << r.out;
  // Keeps the loop from passing on empty output. A start into play traces at least four events:
  // the scene, the menu state, the analytics start and the game state.
  EXPECT_GE(stamped, 4);
}

TEST(App, LevelOptionIsSavedAndPicksTheSceneByWrapAround) {
  DataDir data;
  // Three level scenes in the fixture: level 5 plays the second one.
  Result r = RunGame("--headless --autoplay --trace --level 5 --max-seconds 3 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  // Levels count from 1, so with three scenes level 5 gives (5 - 1) % 3 = 1, the second scene.
  // Only the choice of scene wraps: analytics still reports Level5.
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics start Level5"), std::string::npos) << r.out;
  // Saved: the next run without --level starts there too.
  r = RunGame("--headless --trace --max-seconds 2 --assets " + kFixtures + " --data-dir " + data.Path());
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
}

TEST(App, DamagedStoreStillStartsAtLevelOne) {
  DataDir data;
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before the game opens it.
  std::ofstream(data.Path() + "/store.db") << "this is not a database, it was damaged";
  const Result r = RunGame("--headless --autoplay --trace --max-seconds 3 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics start Level1"), std::string::npos) << r.out;
  bool movedAside = false;
  for (const auto& e : std::filesystem::directory_iterator(data.Path())) {
    // Only the start of the name is compared, so whatever follows the dash is free to vary. The
    // result is accumulated because directory entries come in no set order.
    movedAside = movedAside || e.path().filename().string().rfind("store.db.broken-", 0) == 0;
  }
  EXPECT_TRUE(movedAside);
}

TEST(App, CheckNamesEveryErrorOfEveryFile) {
  // The macro must expand to a string literal, since it is joined to its neighbours at compile
  // time.
  const Result r = RunGame("check --assets " SCRAPRUSH_TEST_DIR "/fixtures/broken");
  EXPECT_EQ(r.status, 1);
  // All of these must come from the single run above, so an error in one file may not stop the
  // check from reaching the others. Each is searched for on its own, which leaves their order
  // open.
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
  // The check demands project.json, so the settings are supplied along with the fixtures. The
  // clean result is also the baseline: the failure further down can then only come from the two
  // files added in between.
  const ScratchFolder fixtures(kFixtures, kProjectJson);
  const Result clean = RunGame("check --assets " + fixtures.Path());
  EXPECT_EQ(clean.status, 0) << clean.out;

  // A picture whose header is sound and whose pixel data is not: a 1 x 1 RGBA PNG with a
  // broken zlib stream (stb reads no checksums).
  std::string png = "\x89PNG\r\n\x1a\n";
  // The lengths are given because these literals hold zero bytes, at which a plain C string would
  // end. The first 8 bytes are the chunk's length, 0x0d, and its type; the 13 bytes that this
  // length announces follow, then four bytes in the checksum's place.
  png += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 13) + "CRC!";
  // The announced length of 4 matches the four 0xff bytes, so the chunk itself is well formed and
  // only unpacking its contents fails: 0xff is no valid first byte of a zlib stream.
  png += std::string("\0\0\0\x04IDAT", 8) + "\xff\xff\xff\xff" + "CRC!";
  png += std::string("\0\0\0\0IEND", 8) + "CRC!";
  fixtures.Write("sprites/damaged.png", png);
  fixtures.Write("materials/damaged.json", R"({"type": "Material", "texture": "sprites/damaged.png"})");
  const Result damaged = RunGame("check --assets " + fixtures.Path());
  EXPECT_EQ(damaged.status, 1) << damaged.out;
  EXPECT_NE(damaged.out.find("sprites/damaged.png: cannot read the image"), std::string::npos) << damaged.out;
}

TEST(App, BrokenSceneOrMissingFolderFailsWithStatusOne) {
  DataDir data;
  Result r = RunGame("--headless --max-seconds 1 --assets /nonexistent/folder --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("the assets folder \"/nonexistent/folder\" does not exist"), std::string::npos);
  // The assets folder exists this time, so the failure comes from loading the main scene, and the
  // message has to name that scene.
  r = RunGame("--headless --max-seconds 1 --assets " SCRAPRUSH_TEST_DIR "/fixtures/broken --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cannot start scene \"Main\""), std::string::npos) << r.out;
}

// Whatever the file system refuses is an error that names it, with status 1: never an abort, and
// never a 120,000-character path echoed back whole.
TEST(App, FileSystemFailuresAreClearErrors) {
  DataDir data;
  // Far beyond the longest path Linux accepts, yet short enough for the whole command to reach the
  // shell: Linux limits one argument to 128 KiB, and popen passes the command as a single
  // argument.
  const std::string longPath(120000, 'a');
  for (const std::string& command :
       {"--headless --max-seconds 1 --data-dir " + data.Path() + " --assets " + longPath, "check --assets " + longPath}) {
    const Result r = RunGame(command);
    // Failure messages show only the first 500 characters, so a run that does echo the path cannot
    // flood the test log.
    EXPECT_EQ(r.status, 1) << r.out.substr(0, 500);
    EXPECT_NE(r.out.find("cannot read the assets folder \"aaaa"), std::string::npos) << r.out.substr(0, 500);
    EXPECT_NE(r.out.find("(120000 characters)\": File name too long"), std::string::npos) << r.out.substr(0, 500);
    EXPECT_LT(r.out.size(), 1000u);
  }
  // A symbolic-link loop inside the folder, and one in place of the project settings.
  const ScratchFolder loop(kFixtures, kProjectJson);
  // Link targets are relative to the link's own folder: l1 leads to l2 and l2 back to l1, so
  // following either never arrives and the system gives up with an error.
  std::filesystem::create_directory_symlink("l2", loop.path() / "l1");
  std::filesystem::create_directory_symlink("l1", loop.path() / "l2");
  Result r = RunGame("check --assets " + loop.Path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Too many levels of symbolic links"), std::string::npos) << r.out;
  const ScratchFolder selfLoop(kFixtures, "");
  // The link names itself as its target. create_symlink throws if the name is taken, so the folder
  // must not hold a project.json yet.
  std::filesystem::create_symlink("project.json", selfLoop.path() / "project.json");
  for (const std::string& command : {"check --assets " + selfLoop.Path(),
                                     "--headless --max-seconds 1 --data-dir " + data.Path() + " --assets " + selfLoop.Path()}) {
    r = RunGame(command);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("project.json: Too many levels of symbolic links"), std::string::npos) << r.out;
  }
}

TEST(App, CheckRequiresTheMainSceneAndValidProjectSettings) {
  const ScratchFolder empty;
  Result r = RunGame("check --assets " + empty.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("scenes/Main.json: the main scene is missing"), std::string::npos) << r.out;
  // Both messages come from the same run: a missing main scene does not hide the missing settings.
  EXPECT_NE(r.out.find("project.json: the project settings (layers, collision matrix) are missing"), std::string::npos)
      << r.out;

  // One text breaks three separate rules, and a single run must report them all. Indices count
  // from 0, so the repeated "Racer" is layers[2].
  const ScratchFolder broken(kFixtures, R"({"layers": ["Default", "Racer", "Racer"],
                                             "collisionMatrix": {"ignore": [["Racer", "Ghost"]]}, "gravity": 9.8})");
  const std::vector<std::string> expected = {
      "project.json, field 'layers[2]': the layer \"Racer\" is named twice",
      "project.json, field 'collisionMatrix.ignore[0]': unknown layer \"Ghost\" (not in \"layers\")",
      "project.json, field 'gravity': unknown key (the project settings hold \"layers\" and \"collisionMatrix\")",
  };
  DataDir data;
  // The game refuses the same settings before it starts.
  for (const std::string& command : {"check --assets " + broken.Path(),
                                     "--headless --max-seconds 1 --assets " + broken.Path() + " --data-dir " + data.Path()}) {
    r = RunGame(command);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& line : expected) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// Running a level scene on its own, or a main scene without one of the managers, used to be a
// null dereference a few frames in.
TEST(App, AStartSceneWithoutTheGamesManagersIsRefused) {
  DataDir data;
  // With --scene, Level1 takes the main scene's place as the start scene, so the managers that
  // Main would bring are absent.
  Result r = RunGame("--headless --max-seconds 2 --scene Level1 --assets " + kFixtures + " --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot start scene \"Level1\":\nscenes/Level1.json: the start scene has no GameManager, which "
                       "the game reaches through Instance()"),
            std::string::npos)
      << r.out;

  const ScratchFolder assets(kFixtures, kProjectJson);
  assets.Edit("scenes/Main.json", [](nlohmann::json& j) {
    nlohmann::json& components = j["entities"][0]["components"];
    // The bound is read afresh on each turn, so the index stays in range after erase shortens the
    // array. The element that slides into the gap is skipped, which would matter only for two
    // SaveManagers in a row.
    for (size_t i = 0; i < components.size(); ++i) {
      if (components[i]["type"] == "SaveManager") components.erase(i);
    }
  });
  // Shared by both commands below: the game puts its "cannot start scene" line before this text,
  // while check has to contain the same text, so the two must agree on the wording.
  const std::string missing = "scenes/Main.json: the start scene has no SaveManager, which the game reaches through Instance()";
  r = RunGame("--headless --autoplay --max-seconds 5 --assets " + assets.Path() + " --data-dir " + data.Path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot start scene \"Main\":\n" + missing), std::string::npos) << r.out;
  r = RunGame("check --assets " + assets.Path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(missing), std::string::npos) << r.out;
}

// A named pipe where analytics.jsonl should be used to freeze the game at its first event.
TEST(App, APipeInPlaceOfTheAnalyticsFileNeverStopsPlay) {
  DataDir data;
  // Opening a pipe for writing normally waits until something opens it for reading, and nothing
  // here ever does.
  ASSERT_EQ(::mkfifo((data.path() / "analytics.jsonl").c_str(), 0644), 0);
  // The timeout turns a hang into a failure: it would kill the game after 60 s and exit with a
  // status other than 0.
  const Result r = RunGame("--headless --autoplay --trace --max-seconds 3 --assets " + kFixtures + " --data-dir " +
                           data.Path() + " --log", "timeout 60 ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("analytics start Level1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics.jsonl is not a regular file"), std::string::npos) << r.out;
}

// Another program holds the store's write lock: --level cannot be saved, yet it is what plays.
TEST(App, ALevelChoiceTheStoreCannotKeepStillPlaysWithAWarning) {
  DataDir data;
  // A first run leaves a store behind, so the lock below is held on a database the game has set up
  // and not on a new, empty one.
  ASSERT_EQ(RunGame("--headless --max-seconds 1 --assets " + kFixtures + " --data-dir " + data.Path()).status, 0);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "store.db").c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write.
  // Others can still read the database, but their writes are refused while this transaction is
  // open.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Result r = RunGame("--headless --autoplay --trace --level 2 --max-seconds 3 --assets " + kFixtures +
                           " --data-dir " + data.Path());
  // RunGame returns only when the game has exited, so the lock was held for the entire run. It is
  // released before the checks, whatever their outcome.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scraprush: warning: --level 2 could not be saved"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("analytics start Level2"), std::string::npos) << r.out;
}

}  // namespace
