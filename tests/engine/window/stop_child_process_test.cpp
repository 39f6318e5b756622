#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "window/virtual_display.h"

extern char** environ;

namespace engine {
namespace {

// Starts `sleep 600`, with SIGTERM blocked when `deaf` (a blocked signal stays blocked across
// exec, so the process never sees it).
int SpawnSleep(bool deaf) {
  std::vector<std::string> args = {"sleep", "600"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (deaf) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  }
  pid_t pid = -1;
  EXPECT_EQ(posix_spawnp(&pid, "sleep", nullptr, &attributes, argv.data(), environ), 0);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Whether the child has been reaped: waitpid on a reaped child fails with ECHILD.
bool Reaped(int pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD;
}

TEST(StopChildProcess, EndsAProcessThatHeedsSigtermAndKillsOneThatDoesNot) {
  const int polite = SpawnSleep(false);
  EXPECT_TRUE(StopChildProcess(polite, "sleep", 5000));
  EXPECT_TRUE(Reaped(polite));

  // An unbounded wait would last the full ten minutes here.
  const int deaf = SpawnSleep(true);
  EXPECT_FALSE(StopChildProcess(deaf, "a sleep deaf to SIGTERM", 200));
  EXPECT_TRUE(Reaped(deaf));

  EXPECT_TRUE(StopChildProcess(-1, "nothing"));  // no process: nothing to do
}

}  // namespace
}  // namespace engine
