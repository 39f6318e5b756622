#pragma once
// A temporary folder for one test: a data directory, or a copy of a fixture assets folder that
// the test may change file by file. Removed with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace app_test {

class ScratchFolder {
 public:
  ScratchFolder() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("scraprush-app-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // A copy of `assets`, with `project` written as its project.json unless it is empty.
  ScratchFolder(const std::filesystem::path& assets, const std::string& project) : ScratchFolder() {
    std::filesystem::copy(assets, path_, std::filesystem::copy_options::recursive);
    if (!project.empty()) Write("project.json", project);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Path() const { return path_.string(); }

  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << text;
  }
  // Reads a JSON file of the folder, lets `change` edit it, and writes it back.
  void Edit(const std::string& relative, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json j;
    std::ifstream(path_ / relative) >> j;
    change(j);
    Write(relative, j.dump(1));
  }

 private:
  std::filesystem::path path_;
};

// The project settings the shipped game uses; the flow fixtures have none of their own.
inline const std::string kProjectJson =
    R"({"layers": ["Default", "Racer", "Picked"], "collisionMatrix": {"ignore": [["Picked", "Racer"]]}})";

}  // namespace app_test
