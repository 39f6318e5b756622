#pragma once
// Scratch directories, log capture, and child processes with a full disk or a read-only folder,
// for the storage tests.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/log.h"

namespace storage_test {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("scr-storage-") + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + (info ? info->name() : "x");
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::path(testing::TempDir()) / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& leaf) const { return path_ / leaf; }

 private:
  fs::path path_;
};

// Collects warnings and errors while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
      if (level >= engine::LogLevel::Warning) lines_.emplace_back(message);
    });
  }
  ~LogCapture() { engine::Log::SetSink(previous_); }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Joined() const {
    std::string all;
    for (const auto& l : lines_) all += l + "\n";
    return all;
  }

 private:
  engine::Log::Sink previous_;
  std::vector<std::string> lines_;
};

// Files of `dir` whose names start with `prefix`.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Runs `body` in a child process; returns what it reported (empty: all held), or why it could not run.
inline std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string report = body();
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child died (status " + std::to_string(status) + ")";
  return report;
}

// Nothing can grow a file past `bytes` any more in this process.
inline void LimitFileSize(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

inline bool WriteText(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

// `dir` becomes read-only for this process: a user namespace in which we are root (over our own
// files only) and a mount namespace with a read-only bind mount of `dir`. False if the kernel
// refuses either.
inline bool MakeReadOnlyHere(const fs::path& dir) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // A remount inside a user namespace must keep the flags the mount was locked with.
  struct statvfs fsInfo {};
  if (::statvfs(dir.c_str(), &fsInfo) != 0) return false;
  unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
  if (fsInfo.f_flag & ST_NOSUID) flags |= MS_NOSUID;
  if (fsInfo.f_flag & ST_NODEV) flags |= MS_NODEV;
  if (fsInfo.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
  if (fsInfo.f_flag & ST_NOATIME) flags |= MS_NOATIME;
  if (fsInfo.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
  if (fsInfo.f_flag & ST_RELATIME) flags |= MS_RELATIME;
  return ::mount(nullptr, dir.c_str(), nullptr, flags, nullptr) == 0 && ::access(dir.c_str(), W_OK) != 0;
}

}  // namespace storage_test
