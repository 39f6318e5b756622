#pragma once
// A throw-away assets folder for tests that write designer data: files are written by their
// path under the folder, and the folder goes with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class AssetFolder {
 public:
  AssetFolder() {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("scraprush-assets-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(root_);
  }
  ~AssetFolder() { std::filesystem::remove_all(root_); }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace testsupport
