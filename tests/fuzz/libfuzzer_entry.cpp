// libFuzzer's entry point for one target: EXHIBIT_FUZZ_TARGET names the
// function of targets.h (set per executable in CMakeLists.txt).
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return exhibit::fuzz::EXHIBIT_FUZZ_TARGET(data, size);
}
