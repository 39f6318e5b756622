#include "hot_reload.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <set>

#include "core/asset_check.h"
#include "core/assets.h"
#include "core/layers.h"
#include "core/scene_manager.h"
#include "game/core/global_consts.h"
#include "game/flow/scene_loader.h"
#include "level_rules.h"
#include "project_settings_check.h"
#include "start_scene_check.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"

namespace app {
namespace {

constexpr const char* kProjectFile = "project.json";

std::string List(const std::vector<std::string>& files) {
  std::string out;
  for (size_t i = 0; i < files.size() && i < 4; ++i) out += (i ? ", " : "") + files[i];
  if (files.size() > 4) out += " and " + std::to_string(files.size() - 4) + " more";
  return out;
}

// Only what the game reads: an editor's scratch and backup files come and go unseen.
bool Watched(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && dot != name &&
         (std::strcmp(dot, ".json") == 0 || std::strcmp(dot, ".png") == 0 || std::strcmp(dot, ".wav") == 0 ||
          std::strcmp(dot, ".ogg") == 0);
}

}  // namespace

HotReload::HotReload(engine::World& world, std::filesystem::path assets, Report report)
    : world_(world), assets_(std::move(assets)), report_(std::move(report)) {
  std::set<std::string> first;
  Scan(first);
  lastPoll_ = std::chrono::steady_clock::now();
}

void HotReload::Scan(std::set<std::string>& changed) {
  folder_.assign(assets_.native());
  relative_.clear();
  seen_.assign(stamps_.size(), false);
  added_.clear();
  ScanFolder(changed);
  const bool gone = std::find(seen_.begin(), seen_.end(), false) != seen_.end();
  if (!gone && added_.empty()) return;
  // Whatever used a removed file is checked again.
  size_t kept = 0;
  for (size_t i = 0; i < stamps_.size(); ++i) {
    if (!seen_[i]) {
      changed.insert(stamps_[i].path);
      continue;
    }
    if (kept != i) stamps_[kept] = std::move(stamps_[i]);
    ++kept;
  }
  stamps_.resize(kept);
  for (FileStamp& f : added_) stamps_.push_back(std::move(f));
  added_.clear();
  std::sort(stamps_.begin(), stamps_.end(), [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
}

// The folder at folder_ (relative_ under the assets), depth first. Folder links are not
// followed, as a plain directory walk would not; links to files are read through.
void HotReload::ScanFolder(std::set<std::string>& changed) {
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return;  // unreadable or gone: its files are seen as removed
  const size_t folderLength = folder_.size(), relativeLength = relative_.size();
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    folder_.resize(folderLength);
    folder_.append("/").append(name);
    relative_.resize(relativeLength);
    if (relativeLength) relative_.append("/");
    relative_.append(name);
    struct stat st {};
    if (lstat(folder_.c_str(), &st) != 0) continue;  // gone between the listing and the look
    if (S_ISDIR(st.st_mode)) {
      ScanFolder(changed);
      continue;
    }
    if (!Watched(name)) continue;
    if (S_ISLNK(st.st_mode) && stat(folder_.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;
    Saw({static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec),
         static_cast<int64_t>(st.st_size)},
        changed);
  }
  closedir(dir);
  folder_.resize(folderLength);
  relative_.resize(relativeLength);
}

// The file at relative_ has `stamp` now.
void HotReload::Saw(const Stamp& stamp, std::set<std::string>& changed) {
  const auto at = std::lower_bound(stamps_.begin(), stamps_.end(), relative_,
                                   [](const FileStamp& f, const std::string& path) { return f.path < path; });
  if (at != stamps_.end() && at->path == relative_) {
    seen_[static_cast<size_t>(at - stamps_.begin())] = true;
    if (at->stamp == stamp) return;
    at->stamp = stamp;
  } else {
    added_.push_back({relative_, stamp});
  }
  changed.insert(relative_);
}

void HotReload::Poll() {
  const auto now = std::chrono::steady_clock::now();
  if (std::chrono::duration<double>(now - lastPoll_).count() < kPollSeconds) return;
  PollNow();
}

void HotReload::PollNow() {
  lastPoll_ = std::chrono::steady_clock::now();
  std::set<std::string> changed(waiting_.begin(), waiting_.end());
  Scan(changed);
  if (changed.empty()) return;
  waiting_.assign(changed.begin(), changed.end());
  // A level on its way in is left to arrive; the files wait for the next poll.
  const Managers::SceneLoader* loader = Managers::SceneLoader::Instance();
  if (loader && loader->IsLoading()) return;
  std::vector<std::string> files;
  files.swap(waiting_);
  Apply(files);
}

std::string HotReload::CurrentLevel() const {
  const std::string& name = world_.scenes().ActiveSceneName();
  return name == Utilities::GlobalConsts::MainSceneName ? std::string() : name;
}

engine::LoadErrors HotReload::Validate(const std::vector<std::string>& changed, const std::string& level) const {
  engine::LoadErrors found, ignoredWarnings;
  // A scratch world reads the project settings from the folder into the global layer list; the
  // running game keeps the list it started with.
  const std::vector<std::string> layers = engine::LayerNames::Global().All();
  {
    engine::World scratch;
    scratch.assets().SetRoot(assets_);
    const std::string running = level.empty() ? std::string() : engine::SceneManager::ScenePath(level);
    for (const std::string& f : changed) {
      // The running level is checked by its own reload, with the rest of what it uses.
      if (f == running || f == kProjectFile || f.size() < 5 || f.compare(f.size() - 5, 5, ".json") != 0) continue;
      if (std::filesystem::exists(assets_ / f)) engine::CheckAssetFile(scratch, f, found, LevelRules(ignoredWarnings));
    }
  }
  engine::LayerNames::Global().Set(layers);
  const std::string main = engine::SceneManager::ScenePath(Utilities::GlobalConsts::MainSceneName);
  for (const std::string& f : changed) {
    if (f == kProjectFile) CheckProjectSettings(assets_, /*required=*/false, found);
    if (f == main) CheckStartScene(assets_, Utilities::GlobalConsts::MainSceneName, found);
  }
  engine::LayerNames::Global().Set(layers);
  // A scratch world is the current one while it lives, and none is once it goes: the game's
  // handlers that reach World::Current() need theirs back.
  world_.MakeCurrent();
  return found;
}

engine::BuiltFileRules HotReload::LevelRules(engine::LoadErrors& warnings) {
  return [&warnings](const std::string& path, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors) {
    CheckLevelRules(path, roots, errors, warnings);
  };
}

void HotReload::Refuse(const std::vector<std::string>& changed, const engine::LoadErrors& found) {
  // One error met through several files is told once.
  engine::LoadErrors errors;
  std::set<std::string> seen;
  for (const engine::LoadError& e : found.All()) {
    if (seen.insert(e.Format()).second) errors.Add(e);
  }
  refusal_ = "refused " + List(changed) + " (the game goes on with what it had):\n" + errors.Format();
  report_(refusal_, true);
}

void HotReload::Apply(const std::vector<std::string>& changed) {
  const auto start = std::chrono::steady_clock::now();
  auto took = [&start] {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return std::string(text);
  };
  const std::string level = CurrentLevel();
  const engine::LoadErrors errors = Validate(changed, level);
  if (!errors.Empty()) return Refuse(changed, errors);
  const std::string main = engine::SceneManager::ScenePath(Utilities::GlobalConsts::MainSceneName);
  const bool startFiles = std::any_of(changed.begin(), changed.end(),
                                      [&](const std::string& f) { return f == main || f == kProjectFile; });
  const std::string later = startFiles ? "; the main scene and project.json are read at start: restart for them" : "";
  // Every asset is read again: a material or mesh may be used by any template of the level. The
  // level is built from the files, held to the level rules, and runs only if all is well; on an
  // error the level that runs keeps the assets it holds.
  world_.assets().Clear();
  if (level.empty()) {
    refusal_.clear();
    report_("reloaded " + List(changed) + later, false);
    return;
  }
  engine::LoadErrors loadErrors, ignoredWarnings;
  if (!world_.scenes().LoadScene(level, loadErrors, LevelRules(ignoredWarnings))) return Refuse(changed, loadErrors);
  refusal_.clear();
  report_("reloaded " + List(changed) + "; level " + level + " restarts" + later + " (in play after " + took() + ")",
          false);
}

namespace {
engine::ui::RectTransform* Stretched(engine::Entity& e, glm::vec2 min, glm::vec2 max, glm::vec2 inset) {
  auto* rt = e.AddComponent<engine::ui::RectTransform>();
  rt->SetAnchors(min, max);
  rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = -2.0f * inset;
  rt->SetAnchoredPosition(glm::vec2(0.0f));
  return rt;
}
}  // namespace

ReloadErrorsOverlay::ReloadErrorsOverlay(engine::World& world) {
  engine::Entity* root = world.CreateEntity("HotReloadErrors");
  root->SurviveSceneLoads();
  root->AddComponent<engine::ui::Canvas>()->sortOrder = 30000;  // over every screen of the game
  engine::Entity* panel = world.CreateEntity("Panel", root);
  Stretched(*panel, {0.0f, 0.6f}, {1.0f, 1.0f}, glm::vec2(0.0f));
  panel->AddComponent<engine::ui::Image>()->color = engine::Color{0.08f, 0.0f, 0.0f, 0.92f};
  engine::Entity* words = world.CreateEntity("Errors", panel);
  Stretched(*words, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(24.0f));
  auto* text = words->AddComponent<engine::ui::Text>();
  text->fontSize = 28;
  text->wrap = true;
  text->color = engine::Color{1.0f, 0.75f, 0.7f, 1.0f};
  text_ = text;
  root_ = root;
  root->SetActive(false);
}

void ReloadErrorsOverlay::Show(const std::string& text) {
  if (!root_ || !text_) return;
  // The causes first: lines that only follow from an error above ("cannot place template",
  // "has errors (listed above)") are left to standard error, as is what the panel cannot hold.
  std::vector<std::string> causes;
  size_t total = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++total;
    if (line.find("(listed above)") != std::string::npos || line.find("cannot place template") != std::string::npos) {
      continue;
    }
    causes.push_back(line);
  }
  std::string shown;
  size_t lines = 0;
  for (; lines < causes.size() && lines < kMaxLines; ++lines) shown += causes[lines] + "\n";
  if (lines < total) shown += "(" + std::to_string(total - lines) + " more lines on standard error)";
  text_->SetText(shown);
  root_->SetActive(true);
}

void ReloadErrorsOverlay::Hide() {
  if (root_) root_->SetActive(false);
}

bool ReloadErrorsOverlay::Shown() const { return root_ && root_->ActiveSelf(); }

DesignerDataWatch::DesignerDataWatch(engine::World& world, const std::filesystem::path& assets, bool window)
    : overlay_(window ? std::make_unique<ReloadErrorsOverlay>(world) : nullptr),
      reload_(world, assets, [this](const std::string& text, bool refused) {
        std::fprintf(stderr, "scraprush: %s%s", text.c_str(), text.empty() || text.back() != '\n' ? "\n" : "");
        if (!overlay_) return;
        if (refused) {
          overlay_->Show(text);
        } else {
          overlay_->Hide();
        }
      }) {}

}  // namespace app
