#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "behaviour/behaviour_types.h"

int main(int argc, char** argv) {
  // Tests write their fixture files under the temporary folder by fixed
  // names. Two test runs at once (a plain and a sanitizer build, or two
  // checkouts on one machine) would share them, so each process gets a
  // temporary folder of its own.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path own = fs::temp_directory_path(ec) / ("exhibit-tests-" + std::to_string(getpid()));
  fs::create_directories(own, ec);
  if (!ec) setenv("TMPDIR", own.c_str(), 1);

  exhibit::registerAllTypes();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  fs::remove_all(own, ec);
  return result;
}
