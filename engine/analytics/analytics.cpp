#include "analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "core/log.h"

namespace engine {
namespace {

constexpr size_t kRecentLimit = 256;

std::string NewSessionId() {
  // The game's seeded generator must not be drawn from here: a fixed-seed run stays the same
  // whether or not analytics runs.
  std::random_device device;
  std::string id;
  static const char* kHex = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {  // 128 random bits
    const uint32_t word = device();
    for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(word >> shift) & 0xf];
  }
  return id;
}

std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[40];
  const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
  return buffer;
}

// Writes all of `bytes`; returns how many made it.
size_t WriteFully(int fd, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}

Analytics& Analytics::Global() {
  static Analytics client;
  return client;
}

Analytics::~Analytics() { CloseFile(); }

void Analytics::SetDirectory(std::filesystem::path dataDir) {
  directory_ = std::move(dataDir);
  CloseFile();
}

void Analytics::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Analytics::OpenFile() {
  if (fd_ >= 0) return true;
  if (directory_.empty()) return false;
  const std::filesystem::path file = directory_ / kFileName;
  // Only a plain file is written to. Without O_NONBLOCK, opening a named pipe for writing waits
  // for a reader, and the game with it; the flag is dropped once the file is known to be plain.
  // The look before the open gives the clear message; the look after it closes the race.
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    WriteFailed(file.string() + " is not a regular file");
    return false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    WriteFailed("cannot open " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    WriteFailed(file.string() + " is not a regular file");
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

void Analytics::WriteFailed(const std::string& why) {
  if (warned_) return;
  warned_ = true;
  Log::Warning("analytics: " + why + "; events of this session may be lost");
}

bool Analytics::Initialize() {
  CloseFile();
  sessionId_ = NewSessionId();
  initialized_ = true;
  warned_ = false;
  recent_.clear();
  written_ = failed_ = 0;
  return OpenFile();
}

void Analytics::SendProgressionEvent(ProgressionStatus status, std::string_view name) {
  if (!initialized_) {
    if (!warnedBeforeInit_) Log::Warning("analytics: an event was sent before the client was initialised; dropped");
    warnedBeforeInit_ = true;
    return;
  }
  if (recent_.size() == kRecentLimit) recent_.erase(recent_.begin());
  recent_.push_back({status, std::string(name)});

  if (directory_.empty()) return;  // nowhere configured: counted only
  if (!OpenFile()) {
    ++failed_;
    return;
  }
  nlohmann::ordered_json line;
  line["time"] = UtcTimestamp();
  line["session"] = sessionId_;
  line["status"] = ProgressionStatusName(status);
  line["name"] = std::string(name);
  // A name that is not UTF-8 is written with replacement characters rather than not at all.
  const size_t lead = fragmentPending_ ? 1 : 0;
  std::string text(lead, '\n');
  text.append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).push_back('\n');
  errno = 0;
  const size_t done = WriteFully(fd_, text.data(), text.size());
  const int error = errno;
  // A line cut short stays in the file; the next line starts by ending it, so every other line
  // still parses.
  if (done > 0) fragmentPending_ = done > lead && done < text.size();
  if (done == text.size()) {
    ++written_;
    return;
  }
  ++failed_;
  WriteFailed("cannot write " + (directory_ / kFileName).string() + ": " +
              (error ? std::strerror(error) : "short write"));
}

}  // namespace engine
