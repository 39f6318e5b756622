// Progression events become JSON lines in analytics.jsonl, present in the file as soon as the
// send returns; a sink that cannot be written never stops the caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "analytics/analytics.h"
#include "core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::ProgressionStatus;
using Json = nlohmann::json;

// Every test gives an Analytics client a scratch folder, sends progression events, and compares
// the lines in the file with the client's counters, its recent events and the warnings logged. The
// fixture makes the folder and swaps the global log sink for one that collects warnings, then
// undoes both when the test ends. SetDirectory comes before Initialize, and Initialize before the
// sends; the tests that bend this order, or put something unwritable in the file's place, check
// that the caller still gets through and is warned once.
class AnalyticsTest : public testing::Test {
 protected:
  AnalyticsTest() {
    // The process id and test name keep apart runs going on at the same time. The folder is
    // emptied first because the client appends: a file left over from an earlier run would upset
    // the line counts.
    dir_ = fs::path(testing::TempDir()) /
           ("scr-analytics-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Lower levels are let go, so an informational line cannot upset the tests that count
    // warnings.
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level >= engine::LogLevel::Warning) warnings_.emplace_back(m);
    });
  }
  ~AnalyticsTest() override {
    // The sink holds `this`, so it must be replaced before warnings_ is destroyed with the other
    // members.
    engine::Log::SetSink(previousSink_);
    fs::remove_all(dir_);
  }

  // Opens the file afresh on each call, so it sees only what the client has already handed to the
  // system, not text still in a buffer of its own. A missing file gives an empty list.
  std::vector<std::string> Lines() const {
    std::ifstream in(dir_ / Analytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  std::vector<std::string> warnings_;
  engine::Log::Sink previousSink_;
};

// From the clock the events read: std::time() may run on the kernel's coarse clock, a tick
// behind, and then an event stamped just after a second's turn would seem to come from the future.
std::string UtcNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&t, &parts);
  char buffer[32];
  // Fixed widths with leading zeros make text order the same as time order, so the tests can
  // compare these strings directly.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
  return buffer;
}

TEST_F(AnalyticsTest, EachEventIsOneLineInTheFileWhenSendReturns) {
  Analytics client;
  client.SetDirectory(dir_);
  ASSERT_TRUE(client.Initialize());
  // Taken before the first send, so it is a lower limit for the times of all three events.
  const std::string before = UtcNow();
  const std::pair<ProgressionStatus, const char*> events[] = {
      {ProgressionStatus::Start, "start"}, {ProgressionStatus::Complete, "complete"}, {ProgressionStatus::Fail, "fail"}};
  int level = 1;
  for (const auto& [status, name] : events) {
    client.SendProgressionEvent(status, "Level" + std::to_string(level));
    const auto lines = Lines();
    // Has to stop the test on failure: back() on an empty list is undefined.
    ASSERT_EQ(lines.size(), static_cast<size_t>(level)) << "the line must be written before the call returns";
    const Json j = Json::parse(lines.back());
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    // Comparing the whole list catches an extra field as well as a missing one.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "session", "status", "time"}));
    // The parsed object sorts its keys, so the order in the file shows only in the raw text.
    EXPECT_EQ(lines.back().rfind("{\"time\":", 0), 0u) << lines.back();  // fixed field order
    EXPECT_EQ(j["status"], name);
    EXPECT_EQ(j["name"], "Level" + std::to_string(level));
    EXPECT_EQ(j["session"], client.SessionId());
    const std::string time = j["time"];
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << time;
    // The first 19 characters drop the fraction and the Z: "2030-01-02T03:04:05.678Z" becomes
    // "2030-01-02T03:04:05". Uncut, an event from the current second would compare as later than
    // UtcNow().
    EXPECT_GE(time.substr(0, 19), before);
    EXPECT_LE(time.substr(0, 19), UtcNow());
    ++level;
  }
  EXPECT_TRUE(std::regex_match(client.SessionId(), std::regex("[0-9a-f]{32}"))) << client.SessionId();
  EXPECT_EQ(client.WrittenCount(), 3u);
  EXPECT_EQ(client.RecentEvents().size(), 3u);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(AnalyticsTest, ANewSessionAppendsWithAFreshId) {
  Analytics client;
  client.SetDirectory(dir_);
  client.Initialize();
  client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
  // Copied now, because the second Initialize gives the same client a new id.
  const std::string first = client.SessionId();
  client.Initialize();
  client.SendProgressionEvent(ProgressionStatus::Fail, "Level1");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Json::parse(lines[0])["session"], first);
  EXPECT_EQ(Json::parse(lines[1])["session"], client.SessionId());
  EXPECT_NE(first, client.SessionId());
}

TEST_F(AnalyticsTest, AwkwardNamesStayOneParsableLine) {
  Analytics client;
  client.SetDirectory(dir_);
  client.Initialize();
  const std::vector<std::string> names = {"", "Level\n2", "quote \" and \\ back", "Bölüm 3", "bad \xff byte"};
  for (const auto& n : names) client.SendProgressionEvent(ProgressionStatus::Start, n);
  const auto lines = Lines();
  // A line break written raw would split "Level\n2" over two lines and make this count too high.
  ASSERT_EQ(lines.size(), names.size());
  // Stops before the fifth name, which does not come back as it was sent.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Json::parse(lines[i])["name"], names[i]);
  // The byte FF cannot occur in UTF-8. The name is kept, with the replacement character U+FFFD (EF
  // BF BD) where that byte stood.
  EXPECT_EQ(Json::parse(lines[4])["name"], "bad \xEF\xBF\xBD byte");
}

TEST_F(AnalyticsTest, FailingSinksNeverStopTheCallerAndWarnOnce) {
  struct Sink {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // returns the directory to configure
  };
  const std::vector<Sink> sinks = {
      {"missing directory", [](const fs::path& d) { return d / "not-there"; }},
      {"file name taken by a directory",
       [](const fs::path& d) {
         fs::create_directories(d / "taken" / Analytics::kFileName);
         return d / "taken";
       }},
      {"full disk",
       [](const fs::path& d) {
         fs::create_directories(d / "full");
         // On Linux each write to /dev/full fails with "no space left", which gives a full disk
         // without filling one.
         fs::create_symlink("/dev/full", d / "full" / Analytics::kFileName);
         return d / "full";
       }},
  };
  for (const Sink& sink : sinks) {
    // The sinks share one fixture, so the warning from the one before would be counted again.
    warnings_.clear();
    Analytics client;
    client.SetDirectory(sink.make(dir_));
    client.Initialize();
    for (int i = 0; i < 3; ++i) client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
    EXPECT_EQ(client.FailedCount(), 3u) << sink.what;
    EXPECT_EQ(client.WrittenCount(), 0u) << sink.what;
    // Events that could not be written are still remembered as recent.
    EXPECT_EQ(client.RecentEvents().size(), 3u) << sink.what;
    // One warning covers Initialize and all three sends together.
    EXPECT_EQ(warnings_.size(), 1u) << sink.what;
  }
}

// A named pipe (or any other file that is not a plain file) in place of analytics.jsonl is
// refused: opening a pipe for writing waits for a reader, which would freeze the game.
TEST_F(AnalyticsTest, APipeInPlaceOfTheFileIsRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / Analytics::kFileName;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Analytics client;
  client.SetDirectory(dir_);
  // Atomic because this thread polls it while the other sets it. The plain `opened` is read only
  // after join(), which makes that read well ordered.
  std::atomic<bool> done{false};
  bool opened = true;
  // Runs on its own thread so that an open that waits holds up this thread and not the whole test
  // run.
  std::thread game([&] {
    opened = client.Initialize();
    client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
    done = true;
  });
  // Waits about 3 s at most (300 times 10 ms) and leaves as soon as the calls are through.
  for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool blocked = !done;
  if (blocked) {
    // Free the stuck thread: with a reader present the open returns and the write fits the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    game.join();
    if (reader >= 0) ::close(reader);
  } else {
    game.join();
  }
  // Comes after the join in both branches: leaving the test with the thread unjoined would end the
  // process.
  ASSERT_FALSE(blocked) << "Initialize or the first send waited for a reader of the pipe";
  EXPECT_FALSE(opened);
  EXPECT_EQ(client.FailedCount(), 1u);
  EXPECT_EQ(client.RecentEvents().size(), 1u);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("is not a regular file"), std::string::npos) << warnings_[0];
}

TEST_F(AnalyticsTest, ASinkThatComesBackIsUsedAgain) {
  Analytics client;
  client.SetDirectory(dir_ / "later");
  EXPECT_FALSE(client.Initialize());
  // Fails for want of the folder. It is not written later either: the first line found below is
  // the "complete" event.
  client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
  fs::create_directories(dir_ / "later");
  // No second Initialize is needed; the send itself finds the folder that now exists.
  client.SendProgressionEvent(ProgressionStatus::Complete, "Level1");
  std::ifstream in(dir_ / "later" / Analytics::kFileName);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(Json::parse(line)["status"], "complete");
  EXPECT_EQ(client.FailedCount(), 1u);
  EXPECT_EQ(client.WrittenCount(), 1u);
}

TEST_F(AnalyticsTest, EventsBeforeInitialiseAreDroppedWithOneWarning) {
  Analytics client;
  client.SetDirectory(dir_);
  client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
  client.SendProgressionEvent(ProgressionStatus::Start, "Level1");
  EXPECT_FALSE(fs::exists(dir_ / Analytics::kFileName));
  // Unlike an event whose write failed, one sent before Initialize is not remembered.
  EXPECT_TRUE(client.RecentEvents().empty());
  EXPECT_EQ(warnings_.size(), 1u);
}

}  // namespace
