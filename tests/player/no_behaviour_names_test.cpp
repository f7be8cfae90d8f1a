// The command reaches the behaviour layer only through what the layer
// registers (types by the names scenarios write, roles such as "language"):
// no source of player/ spells a behaviour type's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "behaviour/behaviour_types.h"
#include "engine/core/registry.h"

namespace exhibit {
namespace {

TEST(CommandBoundary, NoSourceOfTheCommandNamesABehaviourType) {
  registerAllTypes();
  const std::filesystem::path player = std::filesystem::path(EXHIBIT_SOURCE_DIR) / "player";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(player)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (const auto& type : Registry::global().types()) {
      // Engine types ("engine.Camera") are the command's own layer.
      if (type->name.empty() || type->name.rfind("engine.", 0) == 0 || type->name.rfind("test.", 0) == 0) continue;
      EXPECT_EQ(source.find("\"" + type->name + "\""), std::string::npos)
          << entry.path().string() << " names the behaviour type " << type->name
          << "; let its folder register what the command needs (a role, see Registry::setRole)";
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace exhibit
