/*
 * Reads and writes small development files in three layers, each calling the one beneath. The
 * configuration functions turn a pair of strings into a JSON object, the JSON layer turns that
 * into text and a name into a path ending in .json, and the bottom layer checks the path and
 * touches the disk. Nothing is cached: a read opens the file again and a write replaces it whole,
 * so the file is the state the calls share.
 */
#include "game/core/data_stores.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "game/core/global_consts.h"

namespace Utilities {
namespace fs = std::filesystem;

// Judges the name by its parts alone, without asking the disk. Whole parts are compared, so
// "a..b/c" passes, while "a/../b" is refused even though it would resolve inside the folder.
bool ResourceDataStore::IsSafe(const std::string& filePath) {
  const fs::path p(filePath);
  if (p.is_absolute()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::string ResourceDataStore::GetFilePath(const std::string& filePath) {
  return (fs::path(DataDirectory) / filePath).string();
}

std::string ResourceDataStore::GetDataDirectory(const std::string& filePath) {
  return fs::path(GetFilePath(filePath)).parent_path().string();
}

bool ResourceDataStore::Exists(const std::string& file) {
  std::error_code unreadable;
  return IsSafe(file) && fs::is_regular_file(GetFilePath(file), unreadable);
}

bool ResourceDataStore::StoreData(const std::string& filePath, const std::string& data) {
  if (!IsSafe(filePath)) {
    engine::Log::Error("refused to write outside the data folder: " + filePath);
    return false;
  }
  // Errors from making the folders are dropped, because a folder that could not be made shows up
  // below as a stream that fails to open, and the result is then false.
  std::error_code ec;
  fs::create_directories(DataDirectory, ec);
  fs::create_directories(GetDataDirectory(filePath), ec);
  std::ofstream out(GetFilePath(filePath), std::ios::binary | std::ios::trunc);
  out << data;
  return static_cast<bool>(out);
}

std::optional<std::string> ResourceDataStore::GetData(const std::string& filePath) {
  if (!Exists(filePath)) return std::nullopt;
  std::ifstream in(GetFilePath(filePath), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file counts as no data, so a caller cannot tell it from a missing one.
  if (text.str().empty()) return std::nullopt;
  return text.str();
}

// The result is still relative to the resource store's folder, which the calls there add: "a"
// becomes "JsonData/a.json". Pass a plain name, since a second pass would add the folder again. An
// absolute name replaces the folder when joined, so it stays absolute and is still refused.
std::string JsonDataStore::GetFilePath(const std::string& fileName) {
  std::string path = (fs::path(DataDirectory) / fileName).string();
  if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) path += ".json";
  return path;
}

std::string JsonDataStore::GetDataDirectory(const std::string& fileName) {
  return ResourceDataStore::GetDataDirectory(GetFilePath(fileName));
}

bool JsonDataStore::Exists(const std::string& file) { return ResourceDataStore::Exists(GetFilePath(file)); }

bool JsonDataStore::StoreData(const std::string& fileName, const engine::Json& data) {
  return ResourceDataStore::StoreData(GetFilePath(fileName), data.dump(2));
}

std::optional<engine::Json> JsonDataStore::GetData(const std::string& fileName) {
  auto text = ResourceDataStore::GetData(GetFilePath(fileName));
  if (!text) return std::nullopt;
  engine::Json j;
  try {
    // With exceptions turned off, a syntax error comes back as a discarded value, the same mark
    // the catch sets, so one test below handles both.
    j = engine::Json::parse(*text, nullptr, false);
  } catch (const engine::Json::exception&) {
    j = engine::Json::value_t::discarded;  // e.g. a number too large for a double
  }
  if (j.is_discarded()) {
    engine::Log::Error("not valid JSON: " + ResourceDataStore::GetFilePath(GetFilePath(fileName)));
    return std::nullopt;
  }
  return j;
}

std::optional<EditorConfigData> EditorConfigManager::GetConfig() {
  auto j = JsonDataStore::GetData(GlobalConsts::TemplateCustomData::EditorConfigFilePath);
  if (!j || !j->is_object()) return std::nullopt;
  EditorConfigData data;
  // The type is tested first because converting a non-string would throw; such a field just stays
  // empty.
  if (j->contains("testSceneName") && (*j)["testSceneName"].is_string()) data.testSceneName = (*j)["testSceneName"];
  if (j->contains("testScenePath") && (*j)["testScenePath"].is_string()) data.testScenePath = (*j)["testScenePath"];
  return data;
}

void EditorConfigManager::SetConfig(const EditorConfigData& data) {
  engine::Json j = {{"testSceneName", data.testSceneName}, {"testScenePath", data.testScenePath}};
  JsonDataStore::StoreData(GlobalConsts::TemplateCustomData::EditorConfigFilePath, j);
}

void EditorConfigManager::SetTestScene(const std::string& sceneName, const std::string& scenePath) {
  engine::Log::Info("Setting test scene to " + sceneName);
  EditorConfigData data = GetConfig().value_or(EditorConfigData{});
  data.testSceneName = sceneName;
  data.testScenePath = scenePath;
  SetConfig(data);
}

std::pair<std::string, std::string> EditorConfigManager::GetTestScene() {
  auto data = GetConfig();
  if (!data) return {};
  return {data->testSceneName, data->testScenePath};
}

// Keeps the file and stores two empty strings, so GetTestScene then gives the same empty pair as
// when there is no file.
void EditorConfigManager::ClearTestScene() {
  EditorConfigData data = GetConfig().value_or(EditorConfigData{});
  data.testSceneName.clear();
  data.testScenePath.clear();
  SetConfig(data);
}

}  // namespace Utilities
