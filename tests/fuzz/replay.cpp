// fuzz_replay TARGET PATH...: runs one fuzz target over files and folders of
// files (the committed corpus, a finding) without libFuzzer, so that the
// ordinary GCC and sanitizer builds keep every case a test. A crash or a
// sanitizer report fails the run; so does a missing path.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_replay scene|scenario|timeline|state_machine|language|web_input|localized PATH...\n");
    return 2;
  }
  exhibit::fuzz::Target target = exhibit::fuzz::targetNamed(argv[1]);
  if (!target) {
    std::fprintf(stderr, "fuzz_replay: no target is named '%s'\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (fs::is_regular_file(argv[i], ec)) {
      files.push_back(argv[i]);
    } else {
      std::fprintf(stderr, "fuzz_replay: %s: no such file or folder\n", argv[i]);
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("fuzz_replay %s: %zu inputs ran\n", argv[1], files.size());
  return files.empty() ? 1 : 0;
}
