// Files the engine is asked to read are checked before reading: a device, a
// pipe or a file over the size limit is refused with its reason, costing
// neither memory nor a wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;

class FileLimits : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("exhibit_file_limits_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FileLimits, OnlyRegularFilesUpToTheLimitAreRead) {
  // Sparse: the size is there, the disk blocks are not.
  const fs::path huge = dir / "huge.json";
  std::ofstream(huge).put('{');
  fs::resize_file(huge, kMaxFileBytes + 1);
  const fs::path pipe = dir / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path atLimit = dir / "limit.json";
  std::ofstream(atLimit).put(' ');
  fs::resize_file(atLimit, 1024);
  const struct {
    std::string file;
    bool read;
    const char* why;
  } cases[] = {
      {"/dev/zero", false, "it is not a regular file"},
      {pipe.string(), false, "it is not a regular file"},
      {huge.string(), false, "bytes, more than the limit of 256 MB"},
      {dir.string(), false, "it is a folder"},
      {(dir / "missing").string(), false, "does not exist"},
      {atLimit.string(), true, ""},
  };
  for (const auto& c : cases) {
    std::string text, why;
    EXPECT_EQ(readFileText(c.file, text, &why), c.read) << c.file;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
    if (!c.read) {
      EXPECT_TRUE(text.empty()) << c.file;
    }
  }
}

// `exhibit check` and a scenario's scene go through the scene loader.
TEST_F(FileLimits, ASceneThatIsADeviceOrTooLargeIsAnErrorNamingTheFile) {
  const fs::path huge = dir / "scene.json";
  std::ofstream(huge).put('{');
  fs::resize_file(huge, 5ull << 30);
  for (const std::string& file : {std::string("/dev/zero"), huge.string(), dir.string()}) {
    LoadResult r = loadScene(file);
    EXPECT_FALSE(r.ok()) << file;
    ASSERT_FALSE(r.errors.empty()) << file;
    EXPECT_NE(r.errors[0].text().find("cannot read the file ("), std::string::npos) << r.errors[0].text();
  }
}

}  // namespace
}  // namespace exhibit
