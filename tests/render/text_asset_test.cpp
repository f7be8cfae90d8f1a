#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/render/font.h"
#include "engine/render/sdf_font.h"
#include "engine/render/text_asset.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;

// Language files are read byte for byte: scripts other than Latin, a leading
// byte-order mark and line ends reach the component that parses them as they
// are, and an empty file is an empty text.
TEST(TextAssets, FilesAreReadByteForByte) {
  const fs::path folder = fs::temp_directory_path() / "exhibit-text-assets";
  fs::create_directories(folder / "lang");
  const std::string hindi = "{\"title\": \"\xE0\xA4\xB9\xE0\xA5\x83\xE0\xA4\xA6\xE0\xA4\xAF\"}\r\n";
  const std::string bom = "\xEF\xBB\xBF{\"a\": \"b\"}";
  std::ofstream(folder / "lang" / "strings_30.json", std::ios::binary) << hindi;
  std::ofstream(folder / "lang" / "bom_01.json", std::ios::binary) << bom;
  std::ofstream(folder / "lang" / "empty.json", std::ios::binary);
  LoadResult r = loadSceneText((folder / "scene.json").string(), R"({"format": "exhibit-scene/1", "assets": {
      "texts": {"strings_30": {"file": "lang/strings_30.json"}, "bom_01": {"file": "lang/bom_01.json"},
                "empty": {"file": "lang/empty.json"}},
      "fonts": {"Naskh": {}}, "sdfFonts": {"NaskhSDF": {}}}, "objects": []})");
  fs::remove_all(folder);
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  const AssetStore& assets = r.scene->assets();
  ASSERT_NE(assets.find<TextAsset>("strings_30"), nullptr);
  EXPECT_EQ(assets.find<TextAsset>("strings_30")->text, hindi);
  EXPECT_EQ(assets.find<TextAsset>("strings_30")->name, "strings_30") << "the name a language code is matched in";
  EXPECT_EQ(assets.find<TextAsset>("bom_01")->text, bom);
  EXPECT_EQ(assets.find<TextAsset>("empty")->text, "");
  EXPECT_EQ(assets.find<Font>("Naskh")->name, "Naskh");
  EXPECT_EQ(assets.find<SdfFont>("NaskhSDF")->name, "NaskhSDF");
  EXPECT_EQ(assets.find<Font>("NaskhSDF"), nullptr) << "fonts and distance-field fonts are separate tables";
}

}  // namespace
}  // namespace exhibit
