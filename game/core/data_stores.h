#pragma once
// Development file stores. ResourceDataStore keeps whole text files under
// "Assets/Resources/Data/" (relative to the working directory); JsonDataStore keeps JSON files
// under its "JsonData/" folder there; EditorConfigManager keeps the development configuration
// (the test scene's name and path) in one such JSON file.
//
// Store names are meant to be the game's own constants; a name that would leave the data folder
// (an absolute path, or one with "..") is refused: reads yield none and writes do nothing.
#include <optional>
#include <string>
#include <utility>

#include "core/fields.h"

namespace Utilities {

struct ResourceDataStore {
  static constexpr const char* DataDirectory = "Assets/Resources/Data/";
  static std::string GetFilePath(const std::string& filePath);
  static std::string GetDataDirectory(const std::string& filePath);
  static bool Exists(const std::string& file);
  static bool StoreData(const std::string& filePath, const std::string& data);
  static std::optional<std::string> GetData(const std::string& filePath);
  static bool IsSafe(const std::string& filePath);
};

struct JsonDataStore {
  static constexpr const char* DataDirectory = "JsonData/";
  static std::string GetFilePath(const std::string& fileName);
  static std::string GetDataDirectory(const std::string& fileName);
  static bool Exists(const std::string& file);
  static bool StoreData(const std::string& fileName, const engine::Json& data);
  static std::optional<engine::Json> GetData(const std::string& fileName);
};

struct EditorConfigData {
  std::string testSceneName;
  std::string testScenePath;
};

struct EditorConfigManager {
  static std::optional<EditorConfigData> GetConfig();
  static void SetConfig(const EditorConfigData& data);
  static void SetTestScene(const std::string& sceneName, const std::string& scenePath);
  // (name, path); both empty when nothing is configured.
  static std::pair<std::string, std::string> GetTestScene();
  static void ClearTestScene();
};

}  // namespace Utilities
