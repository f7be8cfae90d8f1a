/*
 * Receives each engine log line through a callback, numbers it and decides at once whether to keep
 * it. The number is given before that decision, so kept lines may have gaps between their numbers
 * but stay in rising order, which the binary search in position() relies on. Each path that adds
 * or removes an info line also adjusts infoLines_.
 */
#include "player/kept_log.h"

#include <algorithm>
#include <cstdio>

#include "player/scenario_runner.h"

namespace exhibit {

void KeptLog::attach(Log& log, bool echo) {
  echo_ = echo;
  log.setKeep(false);
  // The log gets a bare pointer to this object, which must therefore stay in place while the log
  // writes.
  log.setEcho(&KeptLog::take, this);
}

void KeptLog::take(const LogLine& line, void* self) {
  auto& kept = *static_cast<KeptLog*>(self);
  if (kept.echo_) std::printf("    %s\n", logLineText(line).c_str());
  const size_t index = kept.written_++;
  if (line.level == LogLevel::Info && !kept.keepAllInfo_ && index >= kept.keepInfoUntil_) return;
  kept.lines_.push_back({index, line});
  if (line.level == LogLevel::Info && ++kept.infoLines_ > kMaxWindowLines) kept.dropOldestInfo();
  kept.peak_ = std::max(kept.peak_, kept.lines_.size());
}

size_t KeptLog::position(size_t index) const {
  auto it = std::lower_bound(lines_.begin(), lines_.end(), index, [](const Line& l, size_t i) { return l.index < i; });
  return static_cast<size_t>(it - lines_.begin());
}

void KeptLog::dropBefore(size_t index) {
  // A warning or error not yet settled stays, and so does everything after it.
  while (!lines_.empty() && lines_.front().index < index &&
         (lines_.front().line.level == LogLevel::Info || lines_.front().settled)) {
    infoLines_ -= lines_.front().line.level == LogLevel::Info;
    lines_.pop_front();
  }
}

void KeptLog::dropOldestInfo() {
  // Usually the front; behind an unsettled warning, the first info line after it.
  auto it = std::find_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.line.level == LogLevel::Info; });
  if (it == lines_.end()) return;
  overflowed_ = true;
  lastDropped_ = it->index;
  lines_.erase(it);
  --infoLines_;
}

}  // namespace exhibit
