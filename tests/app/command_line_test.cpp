#include <gtest/gtest.h>

#include <sstream>

#include "command_line.h"

namespace {

app::ParseResult Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLine, OptionsAndUsageErrors) {
  auto ok = Parse({"--headless", "--autoplay", "--trace", "--level", "3", "--max-seconds", "2.5", "--seed", "9",
                   "--data-dir", "/tmp/x", "--assets", "a"});
  ASSERT_EQ(ok.error, "");
  EXPECT_TRUE(ok.options.headless && ok.options.autoplay && ok.options.trace);
  EXPECT_EQ(ok.options.level, 3);
  EXPECT_EQ(ok.options.maxSeconds, 2.5);
  EXPECT_EQ(ok.options.seed, 9u);
  EXPECT_EQ(ok.options.assetsDir, "a");
  EXPECT_EQ(Parse({"check", "--assets", "d"}).options.command, app::Options::Command::Check);
  EXPECT_TRUE(Parse({"--stats"}).options.stats);
  EXPECT_FALSE(ok.options.stats);
  const app::Options timed = Parse({"--trace-time"}).options;
  EXPECT_TRUE(timed.trace && timed.traceTime);
  EXPECT_FALSE(ok.options.traceTime);

  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--level", "0"}, "--level needs a whole number of at least 1, got \"0\""},
      {{"--level", "two"}, "--level needs a whole number of at least 1, got \"two\""},
      {{"--level"}, "--level needs a value"},
      {{"--max-seconds", "-1"}, "--max-seconds needs a positive number, got \"-1\""},
      {{"--max-seconds", "nan"}, "--max-seconds needs a positive number, got \"nan\""},
      {{"--frame-seconds", "5"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"5\""},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"check", "--headless"}, "check takes only --assets DIR"},
      {{"check", "--stats"}, "check takes only --assets DIR"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(Parse(args).error, error);
}

// A headless run ends when its game clock reaches --max-seconds (or --after, for a screenshot).
// A frame time too short to move the clock there is refused, never run for ever.
TEST(CommandLine, FrameTimesThatCannotMoveTheClockAreUsageErrors) {
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--frame-seconds", "1e-30"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"1e-30\""},
      {{"--frame-seconds", "0.00009"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"0.00009\""},
      {{"--frame-seconds", "0"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"0\""},
      {{"--frame-seconds", "-0.01"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"-0.01\""},
      {{"--frame-seconds", "nan"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"nan\""},
      {{"--frame-seconds", "inf"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"inf\""},
      {{"--frame-seconds", "1e300"}, "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"1e300\""},
      // The clock is a double: a frame moves it only while it exceeds half the spacing of doubles
      // there, which is 8 s at 1e17 (and 1/1024 s at 1e13).
      {{"--headless", "--max-seconds", "1e17"},
       "--max-seconds 1e17 cannot be reached with frames of 0.0166667 s: the game clock stops advancing before it"},
      {{"--headless", "--frame-seconds", "0.0001", "--max-seconds", "1e13"},
       "--max-seconds 1e13 cannot be reached with frames of 0.0001 s: the game clock stops advancing before it"},
      {{"--headless", "--screenshot", "x.png", "--after", "1e17"},
       "--after 1e17 cannot be reached with frames of 0.0166667 s: the game clock stops advancing before it"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(Parse(args).error, error);

  const std::vector<std::string> good[] = {
      {"--frame-seconds", "0.0001"},
      {"--frame-seconds", "1"},
      {"--headless", "--max-seconds", "1e9"},
      {"--headless", "--frame-seconds", "0.0001", "--max-seconds", "1e11"},
      {"--max-seconds", "1e17"},  // in a window frames take real time, however long
  };
  for (const auto& args : good) EXPECT_EQ(Parse(args).error, "") << args[1];
  EXPECT_FLOAT_EQ(Parse({"--frame-seconds", "0.0001"}).options.frameSeconds, 0.0001f);
}

// Every option with a value also takes it after an equals sign; the first one splits.
TEST(CommandLine, ValuesAfterAnEqualsSign) {
  auto ok = Parse({"--level=3", "--seed=9", "--assets=dir=with/equals", "--scene=--odd", "--max-seconds=2.5"});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.level, 3);
  EXPECT_EQ(ok.options.seed, 9u);
  EXPECT_EQ(ok.options.assetsDir, "dir=with/equals");
  EXPECT_EQ(ok.options.scene, "--odd");  // a value after '=' may look like an option
  EXPECT_EQ(ok.options.maxSeconds, 2.5);
  auto check = Parse({"check", "--assets=d"});
  EXPECT_EQ(check.options.command, app::Options::Command::Check);
  EXPECT_EQ(check.options.assetsDir, "d");
  EXPECT_EQ(Parse({"-V"}).options.command, app::Options::Command::Version);
  EXPECT_EQ(Parse({"-h"}).options.command, app::Options::Command::Help);

  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--level="}, "--level needs a value"},
      {{"--level=0"}, "--level needs a whole number of at least 1, got \"0\""},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--bogus=1"}, "unknown option \"--bogus\""},
      {{"-V=1"}, "unknown option \"-V=1\""},  // short forms take no '='
      {{"--headless", "--max-seconds=1e17"},
       "--max-seconds 1e17 cannot be reached with frames of 0.0166667 s: the game clock stops advancing before it"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(Parse(args).error, error) << args[0];
}

TEST(CommandLine, HelpListsTheKeysTheDataFolderAndWhatLevelDoesToTheSaves) {
  const std::string help = app::UsageText("/home/someone/.local/share/ScrapRush/ScrapRush/");
  for (const char* phrase : {
           // how level numbers pick their scene
           "level N plays the level scene number ((N - 1) mod S) + 1", "past the last scene",
           "still say \"Level N\"",
           // what --level does to the saves
           "save it as your progress first", "replaces the level your saves had reached",
           "later runs\n                         also start at level N",
           // the keys and the data folder
           "arrows, WASD, drag", "\n  F1 ", "inspector", "\n  F3 ", "\n  F11 ", "fullscreen",
           "data folder: /home/someone/.local/share/ScrapRush/ScrapRush/\n",
           // both forms of the version switch, and the '=' form
           "-V, --version", "--level=3"}) {
    EXPECT_NE(help.find(phrase), std::string::npos) << phrase << "\n" << help;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;  // a terminal's width
}

}  // namespace
