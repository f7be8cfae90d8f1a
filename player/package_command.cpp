// `exhibit package MODULE --scorm12 OUT.zip | --cmi5 OUT.zip`: the web player
// and the module in one zip that a learning platform takes as it is.
#include <zip.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/commands.h"
#include "player/package_command.h"

namespace exhibit {

namespace fs = std::filesystem;

namespace {

// Works character by character in one pass, so the ampersands it adds are not escaped again:
// "a<b&c" becomes "a&lt;b&amp;c".
std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A name of letters, digits, '-' and '_' for identifiers and IRIs.
std::string slug(const std::string& text) {
  std::string out;
  // "Cell Biology_1" becomes "cell-biology_1". The characters are read as unsigned because isalnum
  // and tolower are undefined for negative values other than EOF.
  for (unsigned char c : text) out += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(std::tolower(c)) : '-';
  return out.empty() ? "module" : out;
}

// Every "file" named under the scene's assets, as the web player fetches
// them: relative, inside the module folder.
void filesNamed(const Json& v, std::set<std::string>& out) {
  // Walks arrays and objects to any depth. The set holds a file once, however many assets name it.
  if (v.is_array()) {
    for (const Json& x : v) filesNamed(x, out);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Keys that begin with '_' are skipped with everything below them, so a "file" inside such a
      // note is not packaged. A "file" whose value is not a string is searched like other values.
      if (it.key() == "file" && it.value().is_string()) out.insert(it.value().get<std::string>());
      else if (it.key().empty() || it.key()[0] != '_') filesNamed(it.value(), out);
    }
  }
}

bool insideFolder(const std::string& path) {
  // Refusing ':' rules out both URLs and drive letters, and refusing '\' leaves '/' as the only
  // separator the loop below has to split on.
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    return false;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") return false;
  return true;
}

// Either source or text supplies the content. writeZip hands text to libzip without a copy, so the
// entries must live unchanged until the zip is closed.
struct Entry {
  std::string name;    // in the zip
  fs::path source;     // a file on disk, or empty for `text`
  std::string text;
};

// Builds the manifest from the entries collected so far, so the caller must have added the player
// and module files before calling this.
std::string scormManifest(const std::string& id, const std::string& title, const LearningSettings& learning,
                          const std::vector<Entry>& entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest identifier=\"" + xmlEscape(id) + "\" version=\"1.0\"\n"
      "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
      "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
      "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
      "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
      "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
      "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n  </metadata>\n"
      "  <organizations default=\"organization\">\n"
      "    <organization identifier=\"organization\">\n"
      "      <title>" + xmlEscape(title) + "</title>\n"
      "      <item identifier=\"lesson\" identifierref=\"player\" isvisible=\"true\">\n"
      "        <title>" + xmlEscape(title) + "</title>\n";
  if (learning.masteryScore) {
    char score[16];
    // The setting is a fraction and SCORM 1.2 wants a score out of 100: 0.8 is written as 80.
    // Rounding removes the float error of the multiplication.
    std::snprintf(score, sizeof score, "%g", std::round(*learning.masteryScore * 100.0f));
    out += "        <adlcp:masteryscore>" + std::string(score) + "</adlcp:masteryscore>\n";
  }
  out += "      </item>\n    </organization>\n  </organizations>\n"
         "  <resources>\n"
         "    <resource identifier=\"player\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"index.html\">\n";
  for (const Entry& e : entries)
    if (e.name != "imsmanifest.xml") out += "      <file href=\"" + xmlEscape(e.name) + "\"/>\n";
  out += "    </resource>\n  </resources>\n</manifest>\n";
  return out;
}

// The lesson's id is the course id with "/lesson" added. A mastery score also decides moveOn: with
// one the learner must complete and pass, without one completing is enough.
std::string cmi5Structure(const std::string& id, const std::string& title, const LearningSettings& learning) {
  const std::string text = "<langstring lang=\"en-US\">" + xmlEscape(title) + "</langstring>";
  std::string au = "  <au id=\"" + xmlEscape(id) + "/lesson\" launchMethod=\"AnyWindow\" moveOn=\"";
  if (learning.masteryScore) {
    char score[24];
    // cmi5 takes the fraction itself, unlike the SCORM manifest. The six digits of %g hide the
    // float's error, so 0.8f is written as 0.8.
    std::snprintf(score, sizeof score, "%g", static_cast<double>(*learning.masteryScore));
    au += "CompletedAndPassed\" masteryScore=\"" + std::string(score) + "\">\n";
  } else {
    au += "Completed\">\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<courseStructure xmlns=\"https://w3id.org/xapi/profiles/cmi5/v1/CourseStructure.xsd\">\n"
         "  <course id=\"" + xmlEscape(id) + "\">\n"
         "    <title>" + text + "</title>\n    <description>" + text + "</description>\n  </course>\n" +
         au + "    <title>" + text + "</title>\n    <description>" + text + "</description>\n" +
         "    <url>index.html</url>\n  </au>\n</courseStructure>\n";
}

bool writeZip(const fs::path& out, const std::vector<Entry>& entries, std::string& why) {
  // The zip is built under a temporary name beside the target and renamed at the end, so a failed
  // run leaves an earlier package at the target as it was.
  const fs::path partial = out.string() + ".partial";
  std::error_code ec;
  // Clears what an interrupted run may have left. The result is ignored because usually there is
  // nothing to remove.
  fs::remove(partial, ec);
  int error = 0;
  zip_t* zip = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    // There is no archive to ask for a message when opening fails, so the bare code is turned into
    // text through a zip_error_t.
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    why = std::string("cannot create ") + partial.string() + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const Entry& e : entries) {
    // The last argument 0 tells libzip not to free the buffer, which stays owned by the entry. For
    // a file, -1 means up to its end.
    zip_source_t* source = e.source.empty()
                               ? zip_source_buffer(zip, e.text.data(), e.text.size(), 0)
                               : zip_source_file(zip, e.source.c_str(), 0, -1);
    if (!source || zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // The message belongs to the archive, so it is copied before zip_discard frees it.
      why = e.name + ": " + zip_strerror(zip);
      // libzip takes over a source only when adding it succeeds; after a failure it is still ours
      // to free.
      if (source) zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  // Files are read here: a file that went missing fails the whole zip.
  if (zip_close(zip) < 0) {
    why = std::string("cannot write ") + out.string() + ": " + zip_strerror(zip);
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(zip);
    fs::remove(partial, ec);
    return false;
  }
  fs::rename(partial, out, ec);
  if (ec) {
    why = "cannot write " + out.string() + ": " + ec.message();
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace

// CLI11 keeps references to the fields of options and fills them while parsing, so options must
// outlive the parse.
CLI::App* addPackageCommand(CLI::App& app, PackageOptions& options) {
  CLI::App* package =
      app.add_subcommand("package", "Package a module with the web player for a learning platform (SCORM 1.2 or cmi5)");
  package->add_option("MODULE", options.module, "a module folder holding scene.json, or a scene file")->required();
  auto* scorm = package->add_option("--scorm12", options.out, "write a SCORM 1.2 package (with imsmanifest.xml) to this zip");
  auto* cmi5 = package->add_option("--cmi5", options.cmi5Out, "write a cmi5 package (with cmi5.xml) to this zip");
  // Giving both formats is a command line error. Giving neither gets past the parser and is caught
  // in packageCommand.
  scorm->excludes(cmi5);
  package->add_option("--player", options.player, "the built web player's folder (default build-web/dist)");
  package->add_option("--id", options.id, "the course's IRI (default urn:exhibit:module:NAME)");
  package->footer(
      "The zip holds the web player at its top (index.html launches it), the module under module/ (scene.json and "
      "every file its assets name), and the manifest. See docs/lms.md.\n"
      "Exit codes: 0 written; 2 the module does not load, the player is missing, the zip cannot be written, or the "
      "command line is wrong.");
  return package;
}

int packageCommand(PackageOptions options) {
  // Folds the two output options into one: from here on options.out is the target and options.cmi5
  // the format.
  if (!options.cmi5Out.empty()) {
    options.cmi5 = true;
    options.out = options.cmi5Out;
  }
  if (options.out.empty()) {
    std::cerr << "exhibit package: name the package to write with --scorm12 OUT.zip or --cmi5 OUT.zip\n";
    return kExitUnusable;
  }
  const char* what = options.cmi5 ? "exhibit package --cmi5" : "exhibit package --scorm12";
  // The module must load: a package that cannot start is no package.
  LoadOptions load;
  load.log = std::make_shared<Log>();
  LoadResult loaded = loadScene(options.module, load);
  if (!loaded.ok()) {
    sortByPlace(loaded.errors);
    for (const LoadError& e : loaded.errors) std::cerr << e.text() << "\n";
    std::cerr << what << ": " << options.module << " does not load, so it is not packaged\n";
    return kExitUnusable;
  }
  const fs::path sceneFile = sceneFileOf(options.module);
  // A bare "scene.json" has an empty parent path, which stands for the current folder.
  const fs::path moduleFolder = sceneFile.parent_path().empty() ? fs::path(".") : sceneFile.parent_path();
  // Copied out because the scene is released on the next line; it was loaded only to prove that it
  // loads and to read these settings.
  const LearningSettings learning = loaded.scene->settings().learning;
  loaded.scene.reset();

  const fs::path player = options.player;
  if (!fs::is_regular_file(player / "index.html")) {
    std::cerr << what << ": no web player in " << player.string()
              << " (no index.html): build it with 'make web', or name its folder with --player DIR\n";
    return kExitUnusable;
  }

  std::vector<Entry> entries;
  std::set<std::string> names;
  std::vector<fs::path> playerFiles;
  for (auto it = fs::recursive_directory_iterator(player); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) playerFiles.push_back(it->path());
  // Directory iteration has no fixed order. Sorting gives the same file order in the zip and the
  // manifest on each run.
  std::sort(playerFiles.begin(), playerFiles.end());
  for (const fs::path& p : playerFiles) {
    // Zip names are relative to the player's folder with '/' on all platforms, which the prefix
    // test below depends on.
    const std::string name = fs::relative(p, player).generic_string();
    // The player's own sample module is replaced by this one.
    if (name.rfind("module/", 0) == 0 || name == "imsmanifest.xml" || name == "cmi5.xml") continue;
    // Copies compressed for a web server are left out: platforms serve the files as they are.
    const std::string ext = p.extension().string();
    // stem() removes only the last extension: "app.js.br" is left out when "app.js" lies beside
    // it, while a "data.gz" with no "data" next to it is packaged.
    if ((ext == ".br" || ext == ".gz") && fs::is_regular_file(p.parent_path() / p.stem())) continue;
    entries.push_back({name, p, ""});
    names.insert(name);
  }
  std::set<std::string> moduleFiles;
  {
    std::ifstream in(sceneFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json scene = Json::parse(text.str(), nullptr, false);
    // The names come from the scene file's own JSON, not from the loaded scene. Text that does not
    // parse here yields no names.
    if (scene.is_object() && scene.contains("assets")) filesNamed(scene["assets"], moduleFiles);
  }
  // The scene is stored as module/scene.json whatever its file is called on disk.
  entries.push_back({"module/scene.json", sceneFile, ""});
  for (const std::string& f : moduleFiles) {
    // Names that insideFolder refuses are passed over without a message, whereas an accepted name
    // with no file behind it ends the command before a zip is begun.
    if (!insideFolder(f)) continue;
    const fs::path source = moduleFolder / f;
    if (!fs::is_regular_file(source)) {
      std::cerr << what << ": " << source.string() << ": the scene names this file and it is missing\n";
      return kExitUnusable;
    }
    // Normalising turns "./img/a.png" into "module/img/a.png".
    entries.push_back({"module/" + fs::path(f).lexically_normal().generic_string(), source, ""});
  }

  // A module given as "." has no usable name of its own, so the path is made absolute first: in
  // /work/cells it gives "cells", the fallback for the title and the base of the identifiers.
  fs::path absolute = fs::weakly_canonical(fs::absolute(moduleFolder));
  const std::string folderName = absolute.filename().string();
  const std::string title = learning.title.empty() ? folderName : learning.title;
  const std::string id = options.id.empty() ? "urn:exhibit:module:" + slug(folderName) : options.id;
  // The manifest text is built before push_back adds its entry, so scormManifest sees only the
  // player and module files. It gets the slug as its identifier, and the IRI goes to cmi5 alone.
  if (options.cmi5) entries.push_back({"cmi5.xml", {}, cmi5Structure(id, title, learning)});
  else entries.push_back({"imsmanifest.xml", {}, scormManifest(slug(folderName), title, learning, entries)});

  std::string why;
  if (!writeZip(options.out, entries, why)) {
    std::cerr << what << ": " << why << "\n";
    return kExitUnusable;
  }
  // The count includes the manifest.
  std::cout << "packaged " << options.module << " as " << (options.cmi5 ? "cmi5" : "SCORM 1.2") << ": "
            << options.out << " (" << entries.size() << " files)\n";
  return kExitOk;
}

}  // namespace exhibit
