#include <gtest/gtest.h>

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

TEST(CommandLine, HelpTellsHowLevelNumbersPickTheirScene) {
  const std::string help = app::UsageText();
  for (const char* phrase : {"level N plays the level scene number ((N - 1) mod S) + 1",
                             "past the last scene", "still say \"Level N\""}) {
    EXPECT_NE(help.find(phrase), std::string::npos) << phrase << "\n" << help;
  }
}

}  // namespace
