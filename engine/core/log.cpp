/*
 * Counts each line by level, stamps it with the clock last set, and hands it to the kept list, the
 * echo callback or both.
 */
#include "engine/core/log.h"

#include <cstddef>

namespace exhibit {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "info";
  }
}

void Log::write(LogLevel level, std::string text) {
  ++counts_[static_cast<int>(level)];
  // An unkept line exists only during the echo call.
  if (!keep_) {
    if (echo_) echo_(LogLine{frame_, time_, level, std::move(text)}, echoContext_);
    return;
  }
  lines_.push_back({frame_, time_, level, std::move(text)});
  if (echo_) echo_(lines_.back(), echoContext_);
}

void Log::forgetOldest(size_t count) {
  // A count beyond what is kept simply empties the list.
  if (count >= lines_.size()) lines_.clear();
  else lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace exhibit
