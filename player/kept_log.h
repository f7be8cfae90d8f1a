#pragma once
#include <cstddef>
#include <deque>

#include "engine/core/log.h"

namespace exhibit {

// The lines of the engine log that a scenario may still read. The log itself
// keeps none (it streams every line here), so a long scenario's memory stays
// flat: an info line is kept only while a later step may look at it (a log
// expectation's window, the lines shown around a failed one), a warning or
// an error until the runner has settled whether it was expected. Lines are
// numbered from 0 in the order written, kept or not.
//
// A log expectation's window is bounded: at most kMaxWindowLines info lines
// are kept (the newest); warnings and errors are kept until settled.
class KeptLog {
 public:
  static constexpr size_t kMaxWindowLines = 100000;

  struct Line {
    size_t index;
    LogLine line;
    bool claimed = false;  // a log expectation or a refused call named it
    bool settled = false;  // reported (or found expected) already
  };

  // Streams `log` here (it keeps no line itself); `echo` prints each line
  // as -v does.
  void attach(Log& log, bool echo);
  // Whether an info line written from now on is kept: while a later step
  // reads the log, or while its number is below `until`.
  void keepInfo(bool always, size_t until) {
    keepAllInfo_ = always;
    keepInfoUntil_ = until;
  }

  size_t written() const { return written_; }
  bool empty() const { return written_ == 0; }
  // The kept lines, by number.
  std::deque<Line>& lines() { return lines_; }
  const std::deque<Line>& lines() const { return lines_; }
  // The first kept line numbered `index` or after (lines().size() if none).
  size_t position(size_t index) const;
  // Forgets the settled lines and the info lines numbered below `index`.
  void dropBefore(size_t index);
  // The most lines kept at any one time.
  size_t peak() const { return peak_; }
  // The number of the newest info line dropped for the bound (or none):
  // a window that began at or before it lost its oldest lines.
  bool droppedSince(size_t index) const { return overflowed_ && lastDropped_ >= index; }

 private:
  static void take(const LogLine& line, void* self);
  void dropOldestInfo();
  std::deque<Line> lines_;
  size_t infoLines_ = 0;
  bool overflowed_ = false;
  size_t lastDropped_ = 0;
  size_t written_ = 0;
  size_t peak_ = 0;
  bool keepAllInfo_ = true;
  size_t keepInfoUntil_ = 0;
  bool echo_ = false;
};

}  // namespace exhibit
