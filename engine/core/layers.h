#pragma once
// Named entity layers. "Default" is layer 0; the project's layer list comes from the "layers"
// array of assets/project.json (read when the asset folder is set), so designer data can name
// layers ("layer": "Picked") and physics can build its collision matrix over the same indices.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerNames {
 public:
  static LayerNames& Global();
  void Set(std::vector<std::string> names);  // "Default" is put first when missing
  std::optional<int> Find(std::string_view name) const;
  const std::string& Name(int layer) const;
  const std::vector<std::string>& All() const { return names_; }

 private:
  std::vector<std::string> names_{"Default"};
};

}  // namespace engine
