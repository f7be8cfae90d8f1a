/*
 * Checks that a path written in a module resolves to somewhere inside the module's folder or is
 * refused with a reason. Both tests build a real folder tree under the system's temporary
 * directory, because symbolic links can be judged only against actual files. One runs a table kept
 * here, the other a table read from a JSON file, and both remove their tree at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/json.h"
#include "engine/data/json_document.h"
#include "engine/data/module_path.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;

TEST(ModulePath, PathsStayInsideTheModuleFolder) {
  fs::path root = fs::temp_directory_path() / "exhibit-module-path";
  // Clears what an interrupted run may have left, since creating a link that already exists
  // throws.
  fs::remove_all(root);
  fs::create_directories(root / "module" / "lang");
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "module" / "lang" / "en.json") << "{}";
  std::ofstream(root / "elsewhere" / "secret.txt") << "x";
  fs::create_directory_symlink(root / "elsewhere", root / "module" / "out");
  // This link's target lies inside the module, so it is allowed; the links on either side of it
  // lead out and are refused.
  fs::create_directory_symlink(root / "module" / "lang", root / "module" / "alias");
  fs::create_symlink(root / "elsewhere" / "secret.txt", root / "module" / "leak.txt");

  // For a refused path, why is a fragment the reported reason must contain; for an allowed one it
  // is not looked at.
  struct Case {
    std::string path;
    bool allowed;
    const char* why;
  };
  // The case with an embedded NUL passes its length, 12 characters plus the NUL and the x, because
  // a plain literal would end at the NUL and become the allowed lang/en.json.
  const std::vector<Case> cases = {
      {"lang/en.json", true, ""},
      {"lang/../lang/en.json", true, ""},
      {"./lang/missing.json", true, ""},  // missing files are the reader's error
      {"alias/en.json", true, ""},
      {"", false, "empty"},
      {"/etc/hostname", false, "absolute"},
      {"../elsewhere/secret.txt", false, "leaves the module folder"},
      {"lang/../../elsewhere/secret.txt", false, "leaves the module folder"},
      {"out/secret.txt", false, "symbolic link"},
      {"leak.txt", false, "symbolic link"},
      {"lang/en.json\n", false, "control character"},
      {std::string("lang/en.json\0x", 14), false, "control character"},
      {"lang\\en.json", false, "separated by '/'"},
      {"C:/lang/en.json", false, "absolute"},
      {"c:en.json", false, "absolute"},
      {"//server/share/x", false, "absolute"},
      {"lang/./en.json", true, ""},
      {"ü/ß.json", true, ""},  // any other character is a name's own
  };
  for (const Case& c : cases) {
    std::string why;
    auto resolved = resolveModulePath(root / "module", c.path, why);
    EXPECT_EQ(resolved.has_value(), c.allowed) << c.path << ": " << why;
    if (!c.allowed) {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
  }
  fs::remove_all(root);
}

// The table of tricks the web player's module paths are tested with too.
TEST(ModulePath, TheSharedTableOfTricks) {
  fs::path root = fs::temp_directory_path() / "exhibit-module-path-table";
  fs::create_directories(root / "module" / "lang");
  std::string text;
  ASSERT_TRUE(readFileText(std::string(EXHIBIT_SOURCE_DIR) + "/tests/data/module_path_tricks.json", text));
  const Json table = Json::parse(text);
  // Keeps a table that was emptied or cut short from passing without testing much.
  ASSERT_GT(table["cases"].size(), 20u);
  for (const Json& c : table["cases"]) {
    const std::string path = c["path"].get<std::string>();
    std::string why;
    auto resolved = resolveModulePath(root / "module", path, why);
    EXPECT_EQ(resolved.has_value(), c["allowed"].get<bool>()) << path << ": " << why;
    if (resolved) {
      // rfind from position 0 is a starts-with test. The root is made canonical first because the
      // temporary directory may itself be reached through a link, which would make the prefixes
      // differ.
      EXPECT_EQ(resolved->string().rfind(fs::weakly_canonical(root / "module").string(), 0), 0u) << path;
    } else {
      EXPECT_NE(why.find(c["why"].get<std::string>()), std::string::npos) << path << ": " << why;
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace exhibit
