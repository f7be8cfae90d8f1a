#include "engine/data/load_error.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/core/printable.h"

namespace exhibit {

std::string LoadError::text() const {
  // Messages quote the file's keys and values: nothing in them may act on a terminal.
  std::string out = printable(file);
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": " + printable(message);
  if (showPath && !path.empty()) out += " (at " + printable(path) + ")";
  return out;
}

std::string formatErrors(const std::vector<LoadError>& errors) {
  std::string out;
  for (const LoadError& e : errors) out += e.text() + "\n";
  return out;
}

namespace {
// An unknown key at the top of a file ("asets") or an unknown asset table
// loses everything it held, so later errors (every "@name" into it, a
// missing "steps") follow from it: it is listed first in its file.
bool isCause(const LoadError& e) {
  const auto depth = std::count(e.path.begin(), e.path.end(), '/');
  return (depth == 1 && e.message.rfind("unknown key", 0) == 0) ||
         (depth == 2 && e.message.rfind("unknown asset table", 0) == 0);
}
}  // namespace

void sortByPlace(std::vector<LoadError>& errors) {
  std::unordered_map<std::string, size_t> rank;
  for (const LoadError& e : errors) rank.emplace(e.file, rank.size());
  std::stable_sort(errors.begin(), errors.end(), [&](const LoadError& a, const LoadError& b) {
    return std::tuple(rank[a.file], !isCause(a), a.line, a.column) < std::tuple(rank[b.file], !isCause(b), b.line, b.column);
  });
}

}  // namespace exhibit
