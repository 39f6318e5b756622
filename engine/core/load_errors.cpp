/*
 * Turns collected errors into text, adding just the location parts that are filled in, for example
 * "a.json: entity 'Root/Child', component 'Mover', field 'speed': message".
 */
#include "core/load_errors.h"

namespace engine {

std::string LoadError::Format() const {
  std::string out = file.empty() ? std::string("<data>") : file;
  if (!entity.empty()) out += ": entity '" + entity + "'";
  if (!component.empty()) out += ", component '" + component + "'";
  if (!field.empty()) out += ", field '" + field + "'";
  out += ": " + message;
  return out;
}

std::string LoadErrors::Format() const {
  std::string out;
  for (const LoadError& e : errors_) {
    out += e.Format();
    out += '\n';
  }
  return out;
}

}  // namespace engine
