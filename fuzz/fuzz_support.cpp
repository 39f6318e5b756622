/*
 * Holds two process-wide objects for the fuzz targets, each made on its first Get and not deleted:
 * a log sink that keeps lines in memory, and a scratch copy of the assets folder. Making the copy
 * also registers the exit handler that removes it. A failed copy or restore, or a file that cannot
 * be opened for writing, ends the run through Fail.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "core/log.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path ScratchParent() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

void RemoveScratch() {
  std::error_code ec;
  // The error_code form does not report failures by throwing, which in an exit handler would
  // terminate the process.
  fs::remove_all(ScratchAssets::Get().Root(), ec);
}

}  // namespace

CapturedLog& CapturedLog::Get() {
  static CapturedLog* log = new CapturedLog();  // the sink holds it until exit
  return *log;
}

CapturedLog::CapturedLog() {
  engine::Log::SetForcedOn(true);  // game code may switch the log off; the targets read it
  engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
    // Bounds memory between two Clear calls; lines past the first 1000 are dropped, and Contains
    // will not find them.
    if (lines_.size() < 1000) lines_.emplace_back(line);
  });
}

bool CapturedLog::Contains(std::string_view text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

ScratchAssets& ScratchAssets::Get() {
  static ScratchAssets* scratch = [] {
    auto* made = new ScratchAssets();  // alive until exit: the atexit handler reads it
    std::atexit(RemoveScratch);
    return made;
  }();
  return *scratch;
}

ScratchAssets::ScratchAssets() {
  // The process id keeps parallel workers out of each other's folders.
  root_ = ScratchParent() / ("scraprush-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  // Files left by an earlier process with the same id would make the copy fail, as it does not
  // overwrite.
  fs::remove_all(root_, ec);
  fs::copy(SCRAPRUSH_ASSETS_DIR, root_, fs::copy_options::recursive, ec);
  if (ec) Fail("cannot copy the assets folder " SCRAPRUSH_ASSETS_DIR " to " + root_.string() + ": " + ec.message());
}

void ScratchAssets::Write(const std::string& relative, const uint8_t* data, size_t size) const {
  const fs::path file = root_ / relative;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Truncating matters when a shorter input follows a longer one.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Fail("cannot write the input to " + file.string());
}

void ScratchAssets::Restore(const std::string& relative) const {
  const fs::path shipped = fs::path(SCRAPRUSH_ASSETS_DIR) / relative;
  std::error_code ec;
  if (fs::exists(shipped, ec)) {
    fs::copy_file(shipped, root_ / relative, fs::copy_options::overwrite_existing, ec);
  } else {
    fs::remove(root_ / relative, ec);
  }
  if (ec) Fail("cannot restore " + relative + ": " + ec.message());
}

}  // namespace fuzz
