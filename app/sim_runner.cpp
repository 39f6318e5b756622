/*
 * Runs each race as a child process and collects what it reports. RunRaces is a single-threaded
 * loop: it fills free slots through Start, waits on the output pipes with poll, passes the bytes
 * to Feed, which hands whole lines to the race's trace reader, and calls Finish once a race is
 * over or has been killed. A Running lives from Start to Finish, which closes its pipe, reaps its
 * process and deletes its data folder. Races finish in no fixed order, so the index stored with
 * each one puts its result in the right slot.
 */
#include "sim_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// One race in flight.
struct Running {
  size_t index = 0;
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
  fs::path dataDir;
  std::string pending;  // a line not yet complete
  RaceTraceReader reader;
  Clock::time_point started;
  bool stopped = false;  // we stopped it after its outcome
};

fs::path MakeDataDir() {
  // mkdtemp overwrites the six X's in this string, so afterwards it holds the path of the new
  // folder. An empty path means failure, with the reason left in errno for Start.
  std::string pattern = (fs::temp_directory_path() / "scraprush-sim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Starts one race; on failure says why in `problem`.
std::unique_ptr<Running> Start(const RaceRunSettings& s, const RaceRequest& race, size_t index, std::string& problem) {
  auto run = std::make_unique<Running>();
  run->index = index;
  run->dataDir = MakeDataDir();
  if (run->dataDir.empty()) {
    problem = std::string("cannot make a temporary data folder: ") + std::strerror(errno);
    return nullptr;
  }
  std::vector<std::string> args = {s.executable, "--headless", "--autoplay", "--trace-time",
                                   "--level", std::to_string(race.level), "--seed", std::to_string(race.seed),
                                   "--races", "1", "--max-seconds", Number(s.maxSeconds), "--assets", s.assetsDir,
                                   "--data-dir", run->dataDir.string()};
  // These pointers lead into the strings of `args`, which must stay alive and unchanged until the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps these descriptors out of the started programs, including the read ends of
  // races already running. The copy made by dup2 below does not inherit the flag, so the child
  // keeps its standard output.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const std::string errPath = (run->dataDir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const int rc = ::posix_spawn(&run->pid, s.executable.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end has to be closed as well, or the read end would never see end of file
  // after the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    // posix_spawn returns its error number instead of setting errno.
    problem = "cannot start " + s.executable + ": " + std::strerror(rc);
    return nullptr;
  }
  run->out = pipeFds[0];
  run->started = Clock::now();
  return run;
}

// A read can stop in the middle of a line. After "1.5 hit A" nothing is passed on; when " B\n"
// follows, the reader gets "1.5 hit A B". Whatever comes after the last newline waits in
// `pending`.
void Feed(Running& run, const char* data, size_t n) {
  run.pending.append(data, n);
  size_t from = 0;
  for (size_t nl; (nl = run.pending.find('\n', from)) != std::string::npos; from = nl + 1) {
    run.reader.Line(run.pending.substr(from, nl - from));
  }
  run.pending.erase(0, from);
}

// Reaps the process and turns what it left into the result.
RaceResult Finish(Running& run, const RaceRequest& race) {
  ::close(run.out);
  int status = 0;
  // Tried again when a signal interrupts the wait; otherwise the status would stay 0 and the child
  // would not be reaped.
  while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output may end without a newline, so the remaining text counts as a last line.
  if (!run.pending.empty()) run.reader.Line(run.pending);
  RaceResult r;
  r.level = race.level;
  r.seed = race.seed;
  r.figures = run.reader.Figures();
  // Read only after the process has been reaped, when it can write no more. Any line that is
  // neither empty nor a warning makes the race count as failed.
  std::ifstream err(run.dataDir / "stderr.txt");
  for (std::string line; std::getline(err, line);) {
    const bool warning = line.rfind("[warning]", 0) == 0 || line.find(": warning:") != std::string::npos;
    if (!warning && !line.empty()) r.problems.push_back("said: " + line);
  }
  // A race stopped after its outcome died from our own SIGKILL, so its exit status says nothing.
  // One killed for taking too long does not set `stopped` and is reported as killed.
  if (!run.stopped) {
    if (WIFSIGNALED(status)) {
      r.problems.push_back(std::string("was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                           strsignal(WTERMSIG(status)) + ")");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      r.problems.push_back("exited with status " + std::to_string(WEXITSTATUS(status)));
    }
  }
  if (!r.figures.ended) {
    r.problems.push_back(r.figures.started ? "did not end within the time limit" : "never started");
  }
  std::error_code ignored;
  fs::remove_all(run.dataDir, ignored);
  return r;
}

}  // namespace

std::vector<RaceResult> RunRaces(const RaceRunSettings& settings, const std::vector<RaceRequest>& races,
                                 const std::function<void(size_t done, size_t total)>& progress) {
  std::vector<RaceResult> results(races.size());
  std::vector<std::unique_ptr<Running>> running;
  size_t next = 0, done = 0;
  // With no jobs allowed, nothing would ever start and the loop below would not end.
  const int jobs = std::max(1, settings.jobs);
  auto complete = [&](size_t index, RaceResult r) {
    results[index] = std::move(r);
    ++done;
    if (progress) progress(done, races.size());
  };
  while (done < races.size()) {
    while (next < races.size() && static_cast<int>(running.size()) < jobs) {
      std::string problem;
      std::unique_ptr<Running> run = Start(settings, races[next], next, problem);
      if (run) {
        running.push_back(std::move(run));
      } else {
        // A race that could not start takes no slot; it is completed at once with the reason as
        // its problem.
        RaceResult r;
        r.level = races[next].level;
        r.seed = races[next].seed;
        r.problems.push_back(problem);
        complete(next, std::move(r));
      }
      ++next;
    }
    // Nothing is running only when the last starts failed; `done` has then reached the total and
    // the loop ends.
    if (running.empty()) continue;
    // Rebuilt each round so that fds[i] belongs to running[i].
    std::vector<pollfd> fds;
    for (const auto& run : running) fds.push_back({run->out, POLLIN, 0});
    // The one-second timeout lets the real-time limit be checked even when no race prints
    // anything.
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    // Goes backwards because erasing an entry shifts only those after it, which have been handled
    // already.
    for (size_t i = running.size(); i-- > 0;) {
      Running& run = *running[i];
      bool closed = false;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[8192];
        // A hang-up can still leave data in the pipe, so the race counts as closed only when a
        // read returns 0 or fails for a reason other than an interruption.
        const ssize_t n = ::read(run.out, buffer, sizeof buffer);
        if (n > 0) {
          Feed(run, buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          closed = true;
        }
      }
      // The outcome is final: the rest of the run would only show the podium screen.
      if (!closed && !run.stopped && run.reader.Ended()) {
        ::kill(run.pid, SIGKILL);
        run.stopped = true;
      }
      const bool tooLong = std::chrono::duration<double>(Clock::now() - run.started).count() > settings.wallSeconds;
      if (tooLong && !run.stopped) {
        ::kill(run.pid, SIGKILL);
        closed = true;
      }
      if (closed || run.stopped) {
        // Copied out because the erase below destroys `run`.
        const size_t index = run.index;
        RaceResult r = Finish(run, races[index]);
        if (tooLong && !r.figures.ended) r.problems.push_back("took longer than its real-time limit");
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        complete(index, std::move(r));
      }
    }
  }
  return results;
}

}  // namespace app
