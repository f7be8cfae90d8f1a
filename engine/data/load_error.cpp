#include "engine/data/load_error.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace exhibit {

std::string LoadError::text() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": " + message;
  if (showPath && !path.empty()) out += " (at " + path + ")";
  return out;
}

std::string formatErrors(const std::vector<LoadError>& errors) {
  std::string out;
  for (const LoadError& e : errors) out += e.text() + "\n";
  return out;
}

void sortByPlace(std::vector<LoadError>& errors) {
  std::unordered_map<std::string, size_t> rank;
  for (const LoadError& e : errors) rank.emplace(e.file, rank.size());
  std::stable_sort(errors.begin(), errors.end(), [&](const LoadError& a, const LoadError& b) {
    return std::tuple(rank[a.file], a.line, a.column) < std::tuple(rank[b.file], b.line, b.column);
  });
}

}  // namespace exhibit
