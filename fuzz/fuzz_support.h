#pragma once
// What the fuzz targets share: a private copy of the shipped assets folder for the targets that
// read designer data through the file system, and the one rule every target holds its code to
// besides the sanitizers — an input that is refused is refused with an error that says what is
// wrong and where. A broken rule aborts, so libFuzzer keeps the input as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/load_errors.h"

namespace fuzz {

// Stops the run with `what` and keeps the input: the same outcome as a sanitizer report.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Every error names its file and says what is wrong.
inline void RequireNamedErrors(const engine::LoadErrors& errors, std::string_view context) {
  for (const engine::LoadError& e : errors.All()) {
    Require(!e.file.empty(), std::string(context) + ": an error that names no file: " + e.Format());
    Require(!e.message.empty(), std::string(context) + ": an error without a message: " + e.Format());
  }
}

// A refusal (`accepted` false) carries at least one error, and every error is named.
inline void RequireRefusalExplained(bool accepted, const engine::LoadErrors& errors, std::string_view context) {
  Require(accepted || !errors.Empty(), std::string(context) + ": refused without an error");
  RequireNamedErrors(errors, context);
}

// The log, kept instead of printed: fuzzed data makes the runtime warn at every input. A target
// that expects a warning reads it here. Cleared by each target at the start of an input.
class CapturedLog {
 public:
  static CapturedLog& Get();
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;

 private:
  CapturedLog();
  std::vector<std::string> lines_;
};

// A copy of the shipped assets folder, private to this process (libFuzzer's workers are
// processes), in memory-backed /dev/shm when there is one. The fuzzed file is written into it
// before each run, so references from the input to the shipped templates, meshes, materials and
// sprites resolve as they do in the game. Removed at exit.
class ScratchAssets {
 public:
  static ScratchAssets& Get();

  const std::filesystem::path& Root() const { return root_; }
  // Writes the input as the file `relative` (under the copy), replacing what was there.
  void Write(const std::string& relative, const uint8_t* data, size_t size) const;
  // Puts back the shipped version of `relative` (or removes it if none is shipped).
  void Restore(const std::string& relative) const;

 private:
  ScratchAssets();
  std::filesystem::path root_;
};

}  // namespace fuzz
