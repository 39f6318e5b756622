#pragma once
// The two persistent stores of the game, the preference store and the save-file key store,
// kept as two tables of one SQLite file (store.db) in the data directory.
//
// Opening never fails towards the game:
//   - a file that is corrupt, is not a database or belongs to something else is renamed to
//     "store.db.broken-YYYYMMDD-HHMMSS" (UTC; its -wal/-shm/-journal companions likewise),
//     a fresh store is created beside it and one warning is logged;
//   - a file that cannot be opened for writing (a read-only folder, a full disk, no permission,
//     locked by another process past the busy timeout) is left alone; what it holds is read
//     when it can be, and the stores live on in memory from there for this run, with one warning.
// Writes go straight to the file in autocommit transactions with a write-ahead log and
// synchronous=FULL: a value is on disk when its Set returns, and a kill at any moment loses at
// most the write in progress. When the file stops taking writes during a run (the disk fills,
// the folder turns read-only, an I/O error), the stores move to memory the same way, with
// everything they held: the game plays on, the store warns once, and the file keeps what was
// saved before.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "storage/key_value_table.h"
#include "storage/preference_store.h"
#include "storage/save_file_store.h"
#include "storage/sqlite.h"

namespace engine {

class Storage {
 public:
  static constexpr const char* kFileName = "store.db";

  // The store file in `dataDir` (which must exist; see data_dir.h).
  static std::unique_ptr<Storage> Open(const std::filesystem::path& dataDir);
  static std::unique_ptr<Storage> OpenFile(const std::filesystem::path& file);
  // A store that lasts as long as the object, for tests and tools.
  static std::unique_ptr<Storage> OpenInMemory();
  ~Storage();

  PreferenceStore& Preferences() { return preferences_; }
  SaveFileStore& SaveFile() { return saveFile_; }

  // False when the file could not be used and the values last only for this run.
  bool IsPersistent() const { return persistent_; }
  const std::filesystem::path& FilePath() const { return file_; }
  // Where a broken file was moved by this open, or empty.
  const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

  // Where the warning goes when the file stops taking writes during the run (by default the
  // log, which a game may have switched off by then).
  void SetWarningSink(std::function<void(const std::string&)> sink) { warningSink_ = std::move(sink); }

  // The storage the game's code reaches. The application installs the one it opened; until
  // then (tests of game code that install none) an in-memory one is made, with a warning.
  static Storage& Current();
  static void SetCurrent(Storage* storage);

 private:
  Storage(std::unique_ptr<sqlite::Database> db, std::filesystem::path file, bool persistent);
  // The file's content copied into memory, or null if it cannot be read at all.
  static std::unique_ptr<Storage> ReadIntoMemory(const std::filesystem::path& file, const std::string& why);
  // Moves both stores from the file to a copy in memory after a write failed with `code`.
  bool MoveToMemory(int code);

  std::unique_ptr<sqlite::Database> db_;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  bool persistent_;
  std::function<void(const std::string&)> warningSink_;
  KeyValueTable preferenceTable_;
  KeyValueTable saveFileTable_;
  PreferenceStore preferences_;
  SaveFileStore saveFile_;
};

}  // namespace engine
