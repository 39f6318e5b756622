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

  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--level", "0"}, "--level needs a whole number of at least 1, got \"0\""},
      {{"--level", "two"}, "--level needs a whole number of at least 1, got \"two\""},
      {{"--level"}, "--level needs a value"},
      {{"--max-seconds", "-1"}, "--max-seconds needs a positive number, got \"-1\""},
      {{"--max-seconds", "nan"}, "--max-seconds needs a positive number, got \"nan\""},
      {{"--frame-seconds", "5"}, "--frame-seconds needs a number in (0, 1], got \"5\""},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"check", "--headless"}, "check takes only --assets DIR"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(Parse(args).error, error);
}

}  // namespace
