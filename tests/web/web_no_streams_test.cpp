// What the web player's wasm is built from reads files with C stdio: a C++
// file or string stream there brings the library's whole locale machinery
// (every facet: money, time, number parsing and printing) into the download,
// about 30 kB gzipped. These tests keep it out, and check the one file reader
// the engine shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/json_document.h"

namespace exhibit {
namespace {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WebNoStreams, NoSourceOfTheWasmIncludesAStreamHeader) {
  const std::filesystem::path root(EXHIBIT_SOURCE_DIR);
  const std::vector<std::string> headers = {"<fstream>", "<sstream>", "<iostream>", "<istream>",
                                            "<ostream>", "<iomanip>", "<locale>",  "<regex>"};
  int files = 0;
  for (const char* folder : {"engine", "behaviour", "player/web", "player/tools"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      const std::string source = slurp(entry.path());
      for (const auto& header : headers) {
        EXPECT_EQ(source.find("#include " + header), std::string::npos)
            << entry.path().string() << " includes " << header
            << "; read files with readFileText (engine/data/json_document.h) or C stdio";
      }
    }
  }
  EXPECT_GT(files, 50);
}

class ReadFileText : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("exhibit_read_file_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
};

TEST_F(ReadFileText, ReadsEveryByteOfFilesOfAnySize) {
  std::string big;
  for (int i = 0; i < 50000; ++i) big.push_back(static_cast<char>(i * 7 % 256));  // NULs and CR LF included
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"small", "{\"a\": 1}\r\n"}, {"big", big}};
  for (const auto& c : cases) {
    std::string text = "left over";
    ASSERT_TRUE(readFileText(write(c.name, c.bytes), text)) << c.name;
    EXPECT_EQ(text, c.bytes) << c.name;
  }
}

TEST_F(ReadFileText, AMissingFileOrAFolderIsNotRead) {
  std::string text = "left over";
  EXPECT_FALSE(readFileText((dir / "missing.json").string(), text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(readFileText(dir.string(), text));
}

}  // namespace
}  // namespace exhibit
