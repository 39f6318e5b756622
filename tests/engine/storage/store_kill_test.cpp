// A child process writes to the store in a loop and is killed at a random moment, many times
// over the same file. After every kill the store must open without being taken for broken,
// every value it holds must be one the child wrote, and no write whose Set had returned (the
// child acknowledges each round through a pipe) may be lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "storage/storage.h"
#include "storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using storage_test::FilesStartingWith;
using storage_test::LogCapture;
using storage_test::ScratchDir;

constexpr int kKills = 40;
constexpr int kMaxRoundsPerChild = 20000;  // bounds a child the kill somehow missed
constexpr int kRunStride = 1000000;        // run r writes values r * stride + round

// The values of one round; every key's value says which round wrote it.
float FloatOf(int v) { return static_cast<float>(v) * 0.25f; }
std::vector<int> ListOf(int v) { return std::vector<int>(static_cast<size_t>(v % 9), v); }

[[noreturn]] void ChildWrites(const fs::path& dir, int run, int ackFd) {
  auto storage = Storage::Open(dir);
  for (int round = 0; round < kMaxRoundsPerChild; ++round) {
    const int v = run * kRunStride + round;
    storage->Preferences().SetInt("counter", v);
    storage->SaveFile().SetFloat("float", FloatOf(v));
    storage->SaveFile().SetList("list", ListOf(v));
    storage->SaveFile().SetBool("odd", v % 2 == 1);
    storage->SaveFile().SetInt("counter", v);
    if (::write(ackFd, &v, sizeof v) != sizeof v) break;
  }
  ::_exit(0);
}

// The last round the child acknowledged, or nullopt for none.
std::optional<int> LastAcknowledged(int fd) {
  std::optional<int> last;
  int v = 0;
  while (::read(fd, &v, sizeof v) == sizeof v) last = v;
  return last;
}

TEST(StoreKill, EveryValueAfterAKillIsOneThatWasWritten) {
  ScratchDir dir;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 25000);
  int previous = -1;  // the round value every key held after the last kill (-1: never written)
  int killedMidway = 0;
  int killedAfterAnAck = 0;

  for (int run = 1; run <= kKills; ++run) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      ChildWrites(dir.path(), run, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    killedMidway += WIFSIGNALED(status) ? 1 : 0;
    const std::optional<int> acked = LastAcknowledged(pipeFds[0]);
    ::close(pipeFds[0]);
    killedAfterAnAck += acked ? 1 : 0;

    LogCapture log;
    auto storage = Storage::Open(dir.path());
    ASSERT_TRUE(storage->IsPersistent()) << "run " << run;
    ASSERT_TRUE(log.Lines().empty()) << "run " << run << ": " << log.Joined();
    ASSERT_TRUE(FilesStartingWith(dir.path(), "store.db.broken-").empty()) << "run " << run;

    // The rounds a key may hold: the last acknowledged one, the one in progress after it, or,
    // with nothing acknowledged, the state before this run or this run's first round.
    const int base = run * kRunStride;
    std::vector<int> allowed;
    if (acked) {
      allowed = {*acked, *acked + 1};
    } else {
      allowed = {previous, base};
    }
    auto allowedRound = [&](int v) { return std::find(allowed.begin(), allowed.end(), v) != allowed.end(); };

    const int counter = storage->Preferences().GetInt("counter", -1);
    ASSERT_TRUE(allowedRound(counter)) << "run " << run << " counter " << counter;
    const int saveCounter = storage->SaveFile().GetInt("counter", -1);
    ASSERT_TRUE(allowedRound(saveCounter)) << "run " << run << " save counter " << saveCounter;
    // The preference counter is written first in a round: it holds the save counter's round or
    // the one after it.
    const int nextAfterSave = (!acked && saveCounter == previous) ? base : saveCounter + 1;
    ASSERT_TRUE(counter == saveCounter || counter == nextAfterSave) << "run " << run;

    const float f = storage->SaveFile().GetFloat("float", -1.0f);
    const bool floatOk = (f == -1.0f && allowedRound(-1)) ||
                         std::any_of(allowed.begin(), allowed.end(), [&](int v) { return v >= 0 && f == FloatOf(v); });
    ASSERT_TRUE(floatOk) << "run " << run << " float " << f;

    const auto list = storage->SaveFile().GetList<int>("list", {-5});
    const bool listOk = (list == std::vector<int>{-5} && allowedRound(-1)) ||
                        std::any_of(allowed.begin(), allowed.end(), [&](int v) { return v >= 0 && list == ListOf(v); });
    ASSERT_TRUE(listOk) << "run " << run << " list of " << list.size();

    // Move on with the state this run left (the save counter is written last in a round).
    previous = saveCounter == -1 ? previous : saveCounter;
    if (acked) {
      // What remains is exactly round `saveCounter`; make the next run start from a clean state.
      storage->Preferences().SetInt("counter", saveCounter);
      storage->SaveFile().SetFloat("float", FloatOf(saveCounter));
      storage->SaveFile().SetList("list", ListOf(saveCounter));
    } else if (previous == -1) {
      storage->Preferences().DeleteKey("counter");
      storage->SaveFile().DeleteKey("float");
      storage->SaveFile().DeleteKey("list");
    } else {
      storage->Preferences().SetInt("counter", previous);
      storage->SaveFile().SetFloat("float", FloatOf(previous));
      storage->SaveFile().SetList("list", ListOf(previous));
    }
  }
  // The kills must have landed while the child was writing, not after it finished.
  EXPECT_EQ(killedMidway, kKills);
  // And some of them after the child had finished rounds, or durability was never put to test.
  EXPECT_GT(killedAfterAnAck, 0);
  RecordProperty("killedAfterAnAck", killedAfterAnAck);
}

}  // namespace
