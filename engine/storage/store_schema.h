#pragma once
// The layout of the store file and the check that tells our file from anything else.
//
// A store file is ours when its header carries our application id and schema version and it
// holds exactly our two tables, as we create them. A file with no tables and a zero header
// (new, or created by a run that was killed before its first commit) is empty and gets the
// tables. Anything else is foreign or corrupt and is never written to: the caller moves it
// aside. Errors that say nothing about the file's content (busy, out of memory, I/O, no
// permission) are "unreadable" and never cause a move.
#include <string>

#include "storage/sqlite.h"

namespace engine::store_schema {

constexpr const char* kPreferenceTable = "preference";
constexpr const char* kSaveFileTable = "save_file";

enum class FileState { Ours, Empty, Foreign, Corrupt, Unreadable };

struct Inspection {
  FileState state = FileState::Unreadable;
  std::string detail;  // why it is not ours, for the log
};

// The busy timeout, so a store another process is writing is waited for, not taken as broken.
bool PrepareConnection(sqlite::Database& db, std::string* error);
// Per-connection settings for a file known to be ours or empty: full sync (each autocommit
// write is on disk when it returns) and no trust in the file's own schema objects.
bool MakeDurable(sqlite::Database& db, std::string* error);
// Switches a file already known to be ours to the write-ahead log (a write, so never done to a
// file before Inspect has said it is ours or empty).
bool UseWriteAheadLog(sqlite::Database& db, std::string* error);
Inspection Inspect(sqlite::Database& db);
// Creates the tables and stamps the header in one transaction, so a kill leaves either an empty
// file or a complete store.
bool Create(sqlite::Database& db, std::string* error);
// Copies every row of both tables of a store that is ours into `to`, a store just created.
bool CopyRows(sqlite::Database& from, sqlite::Database& to, std::string* error);

}  // namespace engine::store_schema
