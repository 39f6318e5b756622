#pragma once
// String constants shared across the game.
namespace Utilities {

struct GlobalConsts {
  static constexpr const char* MainSceneName = "Main";
  static constexpr const char* Currency = "Currency";
  static constexpr const char* LevelKey = "Level";
  struct TemplateCustomData {
    static constexpr const char* EditorConfigFilePath = "TemplateCustomData/EditorConfig.json";
  };
};

}  // namespace Utilities
