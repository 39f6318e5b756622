#pragma once
// The analytics client: progression events (a status and a name such as "Level3") appended as
// JSON lines to analytics.jsonl in the data directory,
//
//   {"time":"2025-01-31T12:00:00.250Z","session":"9f0c...","status":"start","name":"Level3"}
//
// one line per event, written with a single append write as it happens, so a crash loses
// nothing already sent and a reader never sees half a line from a healthy disk. The sink may
// fail (no directory, disk full, something other than a plain file in the file's place, such
// as a named pipe, which is never waited on): the game never notices beyond one warning per
// session, and the client keeps trying, since analytics must never stop the game.
//
// The application sets the directory (its configuration); the game only initialises the client
// and sends events. Each Initialize starts a session with a fresh random id.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

struct ProgressionEvent {
  ProgressionStatus status;
  std::string name;
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  Analytics() = default;
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // The client the game reaches.
  static Analytics& Global();

  // Where the next Initialize opens its file; empty means nowhere (events are only counted).
  void SetDirectory(std::filesystem::path dataDir);
  const std::filesystem::path& Directory() const { return directory_; }

  // Starts a session. Returns whether the file is open for appending; either way the client
  // accepts events.
  bool Initialize();
  bool IsInitialized() const { return initialized_; }
  const std::string& SessionId() const { return sessionId_; }

  // Appends one line. Before Initialize the event is dropped (with one warning).
  void SendProgressionEvent(ProgressionStatus status, std::string_view name);

  // What this session sent, in order (the latest events only, for tests and the inspector),
  // and how many lines could not be written.
  const std::vector<ProgressionEvent>& RecentEvents() const { return recent_; }
  uint64_t WrittenCount() const { return written_; }
  uint64_t FailedCount() const { return failed_; }

 private:
  bool OpenFile();
  void CloseFile();
  void WriteFailed(const std::string& why);

  std::filesystem::path directory_;
  std::string sessionId_;
  int fd_ = -1;
  bool initialized_ = false;
  bool warned_ = false;
  bool warnedBeforeInit_ = false;
  bool fragmentPending_ = false;  // a partial line is in the file: the next write ends it first
  std::vector<ProgressionEvent> recent_;
  uint64_t written_ = 0;
  uint64_t failed_ = 0;
};

}  // namespace engine
