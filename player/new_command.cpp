/*
 * Lists the built-in templates, or copies one into a new or empty folder together with the schema.
 * The templates are one flat list of files, each tagged with its template's name, so names,
 * descriptions and contents all come from scanning that list. The checks run before the first
 * write, so a refused command leaves the disk as it was.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>

#include "engine/core/json.h"
#include "engine/core/registry.h"
#include "player/commands.h"
#include "player/templates.h"

namespace exhibit {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> templateNames() {
  // A template has one entry per file; the set folds the repeats into one name and sorts them for
  // the listing.
  std::set<std::string> names;
  for (const TemplateFile& f : templateFiles()) names.insert(f.templateName);
  return {names.begin(), names.end()};
}

// What a template makes, from the "_about" of its scene.
std::string aboutOf(const std::string& name) {
  for (const TemplateFile& f : templateFiles())
    if (name == f.templateName && std::string(f.path) == "scene.json") {
      // With exceptions turned off, text that does not parse gives a discarded value, which is not
      // an object, so the description is just empty.
      const Json scene = Json::parse(f.text, nullptr, false);
      if (scene.is_object() && scene.contains("_about") && scene["_about"].is_string()) return scene["_about"].get<std::string>();
    }
  return {};
}

bool writeFile(const fs::path& file, const char* text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const std::string_view content(text);
  const bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  // fclose comes first so the file is closed even after a short write. Its result counts too,
  // because buffered bytes may reach the disk only here.
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int newCommand(const std::string& folder, const std::string& templateName, bool list) {
  const std::vector<std::string> names = templateNames();
  if (list) {
    for (const std::string& n : names) std::cout << n << (n == kDefaultTemplate ? " (the default)" : "") << "\n  " << aboutOf(n) << "\n";
    return kExitOk;
  }
  if (std::find(names.begin(), names.end(), templateName) == names.end()) {
    const std::string near = nearestName(templateName, names);
    std::cerr << "error: no template is named '" << templateName << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
              << "\nRun 'exhibit new --list' for the templates.\n";
    return kExitUnusable;
  }
  if (folder.empty()) {
    std::cerr << "error: exhibit new needs the FOLDER to make the module in\n";
    return kExitUnusable;
  }
  std::error_code ec;
  const fs::path root(folder);
  // A path that does not exist yet passes, and so does an empty folder; a plain file or a folder
  // with anything in it is refused.
  if (fs::exists(root, ec) && (!fs::is_directory(root, ec) || !fs::is_empty(root, ec))) {
    std::cerr << "error: " << folder << " is not an empty folder: exhibit new writes a module into a new or empty folder only, "
              << "so that nothing is overwritten\n";
    return kExitUnusable;
  }
  int written = 0;
  for (const TemplateFile& f : templateFiles()) {
    if (templateName != f.templateName) continue;
    const fs::path file = root / f.path;
    // Makes the root as well as any subfolder in the template's path. If this fails, ec is set and
    // the write below is not tried.
    fs::create_directories(file.parent_path(), ec);
    if (ec || !writeFile(file, f.text)) {
      std::cerr << "error: " << file.string() << ": cannot write the file" << (ec ? ": " + ec.message() : std::string()) << "\n";
      return kExitUnusable;
    }
    ++written;
  }
  // The schema the files name in "$schema", for editors' completion.
  const std::string schema = schemaText();
  if (!writeFile(root / "exhibit.schema.json", schema.c_str())) {
    std::cerr << "error: " << (root / "exhibit.schema.json").string() << ": cannot write the file\n";
    return kExitUnusable;
  }
  ++written;
  std::cout << "made " << folder << " from the template '" << templateName << "' (" << written << " files)\n"
            << "next:\n"
            << "  exhibit check " << folder << "            # the scene, its language files and scenarios\n"
            << "  exhibit test --strict " << folder << "    # its three scenarios pass\n"
            << "  make serve MODULE=" << folder << "        # in the browser\n"
            << "docs/authoring.md starts from this module.\n";
  return kExitOk;
}

}  // namespace exhibit
