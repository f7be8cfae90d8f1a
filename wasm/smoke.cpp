// Built only for WebAssembly. The engine and behaviour libraries are linked in
// whole (see CMakeLists.txt), so an unresolved symbol fails the build; running
// it under node shows that C++ exceptions are caught in this configuration.
#include "engine/core/scene.h"

#include <stdexcept>

int main() {
  try {
    throw std::runtime_error("exceptions are on");
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}
