#pragma once
// Hot reload of designer data while the game runs (in a window, or headless with --watch).
//
// What it must do: within a second of a designer saving a scene, template, material, mesh,
// data asset, sprite or sound under the assets folder, take the new data and restart the
// current level (which comes back in MENU); refuse data with errors, showing them, and go on
// with what the game had.
//
// How: Poll() runs between frames and, every quarter second of real time, compares each file's
// modification time and size with those last seen. A walk of the folder is a few hundred
// stat calls, cheap enough, and works the same on every platform (no file-change notification
// service to depend on, which phones restrict). The walk reuses its path buffers and looks each
// file up in the list of last stamps in place, so a poll that finds nothing new makes no heap
// allocation of its own. On a change, the changed files (but the running
// level's scene) are built in a scratch world that never runs, held to every rule `scraprush
// check` applies to them (the level rules too); the running level is then loaded again from
// the files, with every asset read anew, and held to the same rules before it runs. A scene
// load that fails leaves the running scene as it was, so a level is checked only once, in the
// load. The main scene and the project settings are read at start: a change to them is checked
// and reported but needs a restart.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/entity_file.h"
#include "core/load_errors.h"
#include "core/world.h"
#include "ui/text.h"

namespace app {

class HotReload {
 public:
  // Told what happened: a line on a reload, the errors on a refusal (`refused` true).
  using Report = std::function<void(const std::string& text, bool refused)>;
  static constexpr double kPollSeconds = 0.25;

  HotReload(engine::World& world, std::filesystem::path assets, Report report);

  // Between frames: looks for saved files when a poll is due and acts on them.
  void Poll();
  // Checks now, whatever the time (for tests and the first look).
  void PollNow();
  // The errors of the data last refused and not yet mended, or empty.
  const std::string& Refusal() const { return refusal_; }

 private:
  struct Stamp {
    int64_t seconds = 0, nanoseconds = 0;  // last modified
    int64_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct FileStamp {
    std::string path;  // relative to the assets folder, with '/'
    Stamp stamp;
  };

  // Walks the assets folder and brings stamps_ up to date; the paths new, changed or gone go
  // into `changed`.
  void Scan(std::set<std::string>& changed);
  void ScanFolder(std::set<std::string>& changed);
  void Saw(const Stamp& stamp, std::set<std::string>& changed);
  // Checks the changed files other than the running level in a scratch world; the errors found.
  engine::LoadErrors Validate(const std::vector<std::string>& changed, const std::string& level) const;
  static engine::BuiltFileRules LevelRules(engine::LoadErrors& warnings);
  void Refuse(const std::vector<std::string>& changed, const engine::LoadErrors& found);
  // The level scene running now, or empty before the first level.
  std::string CurrentLevel() const;
  void Apply(const std::vector<std::string>& changed);

  engine::World& world_;
  std::filesystem::path assets_;
  Report report_;
  std::vector<FileStamp> stamps_;  // sorted by path
  std::vector<bool> seen_;         // by stamps_'s index, in the walk under way
  std::vector<FileStamp> added_;   // found in the walk under way, not in stamps_
  std::string folder_;             // the walk's path buffers
  std::string relative_;
  std::vector<std::string> waiting_;  // changed files not yet taken (a level load was under way)
  std::string refusal_;
  std::chrono::steady_clock::time_point lastPoll_;
};

// A refusal over the game in a window: a dark panel across the top with the errors in small
// type, kept across scene loads, shown until the data is mended.
class ReloadErrorsOverlay {
 public:
  static constexpr size_t kMaxLines = 6;  // error lines; each wraps to two or three
  explicit ReloadErrorsOverlay(engine::World& world);
  void Show(const std::string& text);
  void Hide();
  bool Shown() const;

 private:
  engine::Ref<engine::Entity> root_;
  engine::Ref<engine::ui::Text> text_;
};

// What a run watches with: the reload, its lines on standard error and, in a window, the
// overlay.
class DesignerDataWatch {
 public:
  DesignerDataWatch(engine::World& world, const std::filesystem::path& assets, bool window);
  void Poll() { reload_.Poll(); }

 private:
  std::unique_ptr<ReloadErrorsOverlay> overlay_;
  HotReload reload_;
};

}  // namespace app
