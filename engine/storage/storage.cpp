#include "storage/storage.h"

#include <ctime>
#include <system_error>

#include "core/log.h"
#include "storage/store_schema.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_schema::FileState;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
  return buffer;
}

// Renames the file and its SQLite companions so a fresh store can take the name; a stale
// write-ahead log left behind could otherwise be replayed into the new file.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
  const std::string stamp = UtcStamp();
  fs::path target;
  for (int attempt = 1;; ++attempt) {
    std::string name = file.filename().string() + ".broken-" + stamp;
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    target = file.parent_path() / name;
    std::error_code ec;
    if (!fs::exists(target, ec) && !fs::exists(fs::path(target.string() + "-wal"), ec)) break;
    if (attempt > 100) {
      error = "no free name to move it to";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = "could not rename it: " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion(file.string() + suffix);
    if (fs::exists(companion, ec)) fs::rename(companion, fs::path(target.string() + suffix), ec);
    if (ec) fs::remove(companion, ec);  // an unmovable companion must not meet the fresh file
  }
  movedTo = target;
  return true;
}

struct Attempt {
  std::unique_ptr<sqlite::Database> db;
  store_schema::Inspection inspection;
  std::string error;  // set when the attempt failed outside the inspection
};

// Opens the file and makes it a ready store when it is ours or empty.
Attempt TryOpen(const fs::path& file) {
  Attempt a;
  a.db = sqlite::Database::Open(file.string(), &a.error);
  if (!a.db) {
    a.inspection.state = FileState::Unreadable;
    return a;
  }
  if (!store_schema::PrepareConnection(*a.db, &a.error)) {
    a.inspection.state = FileState::Unreadable;
    return a;
  }
  a.inspection = store_schema::Inspect(*a.db);
  const bool usable = a.inspection.state == FileState::Empty || a.inspection.state == FileState::Ours;
  if (usable && !store_schema::MakeDurable(*a.db, &a.error)) {
    a.inspection.state = FileState::Unreadable;
    return a;
  }
  if (a.inspection.state == FileState::Empty) {
    // Into the write-ahead log before the tables: then the new store is made in one durable
    // commit to the log, where the rollback journal took two commits of four syncs each (about
    // 30 ms of a first start).
    if (!store_schema::UseWriteAheadLog(*a.db, &a.error)) {
      a.inspection.state = FileState::Unreadable;
      return a;
    }
    if (!store_schema::Create(*a.db, &a.error)) {
      // Another process may have created it in the meantime.
      a.inspection = store_schema::Inspect(*a.db);
      if (a.inspection.state != FileState::Ours) {
        if (a.inspection.state == FileState::Empty) a.inspection.state = FileState::Unreadable;
        return a;
      }
      a.error.clear();
    }
    a.inspection.state = FileState::Ours;
  }
  if (a.inspection.state == FileState::Ours && !store_schema::UseWriteAheadLog(*a.db, &a.error)) {
    a.inspection.state = FileState::Unreadable;
  }
  return a;
}

std::string Reason(const Attempt& a) { return a.error.empty() ? a.inspection.detail : a.error; }

Storage* g_current = nullptr;
std::unique_ptr<Storage> g_fallback;

}  // namespace

Storage::Storage(std::unique_ptr<sqlite::Database> db, fs::path file, bool persistent)
    : db_(std::move(db)),
      file_(std::move(file)),
      persistent_(persistent),
      preferenceTable_(*db_, store_schema::kPreferenceTable, "preference store"),
      saveFileTable_(*db_, store_schema::kSaveFileTable, "save-file store"),
      preferences_(preferenceTable_),
      saveFile_(saveFileTable_) {
  if (!persistent_) return;  // in memory already: nowhere better to go
  preferenceTable_.OnWriteFailure([this](int code) { return MoveToMemory(code); });
  saveFileTable_.OnWriteFailure([this](int code) { return MoveToMemory(code); });
}

bool Storage::MoveToMemory(int code) {
  if (!persistent_) return false;
  std::string error;
  auto memory = sqlite::Database::Open(":memory:", &error);
  if (!memory || !store_schema::Create(*memory, &error)) return false;
  // What cannot be read now (an I/O error) reads as missing for the rest of the run; the file
  // keeps it for the next.
  std::string copyError;
  store_schema::CopyRows(*db_, *memory, &copyError);
  preferenceTable_.MoveTo(*memory);
  saveFileTable_.MoveTo(*memory);
  db_ = std::move(memory);  // closes the file
  persistent_ = false;
  const std::string warning = "storage: cannot write to " + file_.string() + " (" + sqlite::DescribeResult(code) +
                              "); what was saved stays in it, and progress is kept in memory for this run only" +
                              (copyError.empty() ? "" : " (" + copyError + ")");
  if (warningSink_) {
    warningSink_(warning);
  } else {
    Log::Warning(warning);
  }
  return true;
}

std::unique_ptr<Storage> Storage::ReadIntoMemory(const fs::path& file, const std::string& why) {
  // Read-only needs the write-ahead log's index beside the file, or the right to make it; when
  // neither is there, the file is read as it is (without what a log left uncheckpointed).
  for (const sqlite::OpenMode mode : {sqlite::OpenMode::ReadOnly, sqlite::OpenMode::Immutable}) {
    std::string error;
    auto db = sqlite::Database::Open(file.string(), &error, mode);
    if (!db || !store_schema::PrepareConnection(*db, &error)) continue;
    if (store_schema::Inspect(*db).state != FileState::Ours) continue;
    auto memory = OpenInMemory();
    if (!store_schema::CopyRows(*db, *memory->db_, &error)) continue;
    memory->file_ = file;
    Log::Warning("storage: cannot write to " + file.string() + " (" + why +
                 "); what was saved in it is read, and progress is kept in memory for this run only");
    return memory;
  }
  return nullptr;
}

Storage::~Storage() {
  if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Storage> Storage::Open(const fs::path& dataDir) { return OpenFile(dataDir / kFileName); }

std::unique_ptr<Storage> Storage::OpenInMemory() {
  std::string error;
  auto db = sqlite::Database::Open(":memory:", &error);
  if (!db || !store_schema::Create(*db, &error)) {
    // Only possible when SQLite itself cannot allocate; nothing sensible is left to try.
    Log::Error("storage: could not create an in-memory store: " + error);
    std::abort();
  }
  return std::unique_ptr<Storage>(new Storage(std::move(db), {}, false));
}

std::unique_ptr<Storage> Storage::OpenFile(const fs::path& file) {
  Attempt a = TryOpen(file);
  fs::path movedTo;
  if (a.inspection.state == FileState::Corrupt || a.inspection.state == FileState::Foreign) {
    const std::string why = Reason(a);
    a.db.reset();  // close before renaming
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError)) {
      Log::Warning("storage: " + file.string() + " is unusable (" + why + ") and " + moveError +
                   "; progress is kept in memory for this run only");
      auto memory = OpenInMemory();
      memory->file_ = file;
      return memory;
    }
    Log::Warning("storage: " + file.string() + " is unusable (" + why + "); moved aside to " +
                 movedTo.filename().string() + " and started a fresh store");
    a = TryOpen(file);
  }
  if (a.inspection.state != FileState::Ours) {
    a.db.reset();
    std::error_code ec;
    if (fs::exists(file, ec)) {
      if (auto read = ReadIntoMemory(file, Reason(a))) {
        read->movedAside_ = movedTo;
        return read;
      }
    }
    Log::Warning("storage: cannot open " + file.string() + " (" + Reason(a) +
                 "); progress is kept in memory for this run only");
    auto memory = OpenInMemory();
    memory->file_ = file;
    memory->movedAside_ = movedTo;
    return memory;
  }
  auto storage = std::unique_ptr<Storage>(new Storage(std::move(a.db), file, true));
  storage->movedAside_ = movedTo;
  return storage;
}

Storage& Storage::Current() {
  if (g_current) return *g_current;
  if (!g_fallback) {
    Log::Warning("storage: no store was opened; progress is kept in memory for this run only");
    g_fallback = OpenInMemory();
    KeyValueTable::CountChange();
  }
  return *g_fallback;
}

void Storage::SetCurrent(Storage* storage) {
  g_current = storage;
  KeyValueTable::CountChange();
}

}  // namespace engine
