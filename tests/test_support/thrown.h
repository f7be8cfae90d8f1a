#pragma once
#include <stdexcept>
#include <string>

namespace exhibit::testing_support {

// The message of the std::logic_error `f` throws, or "" when it throws none:
// registration refuses bad declarations that way.
inline std::string thrown(auto&& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace exhibit::testing_support
