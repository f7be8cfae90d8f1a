/*
 * Turns a path written relative to a module folder into a full path, or returns nothing and puts
 * the reason in why. Checks on the text come first, then lexical normalisation, and only then is
 * the file system asked to resolve links. The target need not exist.
 */
#include "engine/data/module_path.h"

#include <cctype>

#include "engine/core/printable.h"

namespace exhibit {

namespace fs = std::filesystem;

namespace {
// Compares whole components, so /mods/ab is not within /mods/a although the text starts the same.
// A folder is within itself.
bool within(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty() && std::next(o) == outer.end()) break;  // trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}
}  // namespace

std::optional<fs::path> resolveModulePath(const fs::path& folder, const std::string& relative, std::string& why) {
  if (relative.empty()) {
    why = "expected a path relative to the module folder, found an empty text";
    return std::nullopt;
  }
  for (char c : relative) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and be taken for
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      why = "the path '" + printable(relative) + "' contains a control character";
      return std::nullopt;
    }
    if (c == '\\') {
      why = "the path '" + relative + "' contains '\\'; folders in module paths are separated by '/'";
      return std::nullopt;
    }
  }
  // "C:x" and "C:/x" name a drive on Windows: absolute there, so refused everywhere.
  const bool drive = relative.size() >= 2 && relative[1] == ':' && std::isalpha(static_cast<unsigned char>(relative[0]));
  fs::path rel(relative);
  if (drive || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    why = "the path '" + relative + "' is absolute; paths are relative to the module folder";
    return std::nullopt;
  }
  // Folding leaves '..' only at the front: a/../b becomes b and passes, a/../../b becomes ../b and
  // is refused.
  fs::path normal = rel.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") {
    why = "the path '" + relative + "' leaves the module folder";
    return std::nullopt;
  }
  std::error_code ec;
  // The base is resolved too, so that a module folder itself reached through a link still matches
  // the start of the resolved full path.
  fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) base = fs::absolute(folder).lexically_normal();
  fs::path full = fs::weakly_canonical(base / normal, ec);
  if (ec) full = (base / normal).lexically_normal();
  // A symbolic link inside the folder may still lead outside it.
  if (!within(full, base)) {
    why = "the path '" + relative + "' leads outside the module folder (through a symbolic link)";
    return std::nullopt;
  }
  return full;
}

}  // namespace exhibit
