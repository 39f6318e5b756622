// assets/project.json held to its rules, each error naming its field.
#include <gtest/gtest.h>

#include "project_settings_check.h"
#include "scratch_folder.h"

namespace {

using app_test::ScratchFolder;

// Runs the checker once on the folder and turns its errors into formatted lines, in the order
// errors.All() gives them. The tests compare the whole vector, so an extra, missing or reordered
// error fails a case just as a changed wording does.
std::vector<std::string> Check(const ScratchFolder& assets, bool required = true) {
  engine::LoadErrors errors;
  app::CheckProjectSettings(assets.path(), required, errors);
  std::vector<std::string> lines;
  for (const engine::LoadError& e : errors.All()) lines.push_back(e.Format());
  return lines;
}

TEST(ProjectSettingsCheck, EachBrokenRuleIsNamed) {
  // Builds 64 distinct names, L0 to L63, none of them "Default". The expected message counts 65
  // because layer 0, "Default", is added when the list leaves it out: 64 + 1 is one over the limit
  // of 64.
  std::string manyLayers = R"({"layers": [)";
  for (int i = 0; i < 64; ++i) manyLayers += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  manyLayers += "]}";
  // Pairs a settings text with its complete list of errors; an empty list means the text is
  // accepted, as {} is.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {app_test::kProjectJson, {}},
      {R"({})", {}},
      {R"([1, 2])", {"project.json: expected a JSON object at the top level, got an array of 2"}},
      {R"({"layers": "Racer"})", {"project.json, field 'layers': expected an array of layer names, got the string \"Racer\""}},
      {R"({"layers": ["Racer", 3]})", {"project.json, field 'layers[1]': expected a layer name, got the number 3"}},
      {R"({"layers": ["Default", ""]})", {"project.json, field 'layers[1]': a layer needs a name"}},
      {R"({"layers": ["Racer", "Default"]})",
       {"project.json, field 'layers[1]': \"Default\" is layer 0: list it first or leave it out"}},
      {manyLayers, {"project.json, field 'layers': at most 64 layers are supported, found 65"}},
      {R"({"layers": ["Racer"], "collisionMatrix": []})",
       {"project.json, field 'collisionMatrix': expected an object, got an array of 0"}},
      {R"({"layers": ["Racer"], "collisionMatrix": {"ignore": [["Racer"]], "keep": []}})",
       {"project.json, field 'collisionMatrix.keep': unknown key (expected \"ignore\")",
        "project.json, field 'collisionMatrix.ignore[0]': expected a pair of layer names [\"A\", \"B\"]"}},
      {R"({"layers": ["Racer"],)", {"project.json: malformed JSON at line 1, column 22: syntax error while parsing "
                                    "object key - unexpected end of input; expected string literal"}},
  };
  for (const auto& [text, expected] : cases) {
    // A new folder for each case, so no settings carry over from the case before.
    ScratchFolder assets;
    assets.Write("project.json", text);
    EXPECT_EQ(Check(assets), expected) << text;
  }
}

TEST(ProjectSettingsCheck, TheFileIsRequiredOnlyWhenAsked) {
  ScratchFolder none;
  EXPECT_EQ(Check(none), std::vector<std::string>{"project.json: the project settings (layers, collision matrix) are missing"});
  EXPECT_EQ(Check(none, /*required=*/false), std::vector<std::string>{});
  ScratchFolder folder;
  // A folder under the file's name exists but cannot be read as settings. It is an error even with
  // required false, which excuses only an absent file.
  std::filesystem::create_directory(folder.path() / "project.json");
  EXPECT_EQ(Check(folder, false), std::vector<std::string>{"project.json: is not a file"});
}

}  // namespace
