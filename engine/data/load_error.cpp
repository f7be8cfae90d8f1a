#include "engine/data/load_error.h"

namespace exhibit {

std::string LoadError::text() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": " + message;
  if (!path.empty()) out += " (at " + path + ")";
  return out;
}

std::string formatErrors(const std::vector<LoadError>& errors) {
  std::string out;
  for (const LoadError& e : errors) out += e.text() + "\n";
  return out;
}

}  // namespace exhibit
