#pragma once
// Errors found in designer data. Each names where it is: the file, the entity path inside it,
// the component and the field (with nested record and array positions, "pieces[2].colour").
#include <string>
#include <vector>

namespace engine {

struct LoadError {
  std::string file;
  std::string entity;     // "Root/Child", empty for file-level errors
  std::string component;  // type name, empty when not inside a component
  std::string field;      // "speed", "colours[1].r"
  std::string message;

  std::string Format() const;
};

class LoadErrors {
 public:
  void Add(LoadError error) { errors_.push_back(std::move(error)); }
  bool Empty() const { return errors_.empty(); }
  size_t Count() const { return errors_.size(); }
  const std::vector<LoadError>& All() const { return errors_; }
  void Append(const LoadErrors& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
  }
  // Every error on its own line.
  std::string Format() const;
  void Clear() { errors_.clear(); }

 private:
  std::vector<LoadError> errors_;
};

}  // namespace engine
