#pragma once
#include <string>
#include <vector>

namespace exhibit {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error": how commands show a line's level.
const char* logLevelName(LogLevel level);

struct LogLine {
  long frame = 0;
  double time = 0.0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The engine log. Lines are kept for lines() and may be echoed as they are
// written. A long run that only streams its lines keeps none (setKeep(false)),
// so its memory stays flat however much it logs: `exhibit run` prints each
// line, and the scenario runner keeps only the lines a later step can still
// read (player/kept_log.h). The counts per level are kept either way.
class Log {
 public:
  void info(std::string text) { write(LogLevel::Info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }
  void write(LogLevel level, std::string text);
  const std::vector<LogLine>& lines() const { return lines_; }
  // Whether lines are kept for lines(); on by default.
  void setKeep(bool keep) { keep_ = keep; }
  bool keeps() const { return keep_; }
  // Lines written at each level since the log was made, kept or not.
  long count(LogLevel level) const { return counts_[static_cast<int>(level)]; }
  long written() const { return counts_[0] + counts_[1] + counts_[2]; }
  void setClock(long frame, double time) { frame_ = frame; time_ = time; }
  // Drops the oldest `count` kept lines, once a host has passed them on (the
  // web player after each snapshot), so a long session keeps only new lines.
  void forgetOldest(size_t count);
  // Called for every line as it is written.
  void setEcho(void (*echo)(const LogLine&, void*), void* context) { echo_ = echo; echoContext_ = context; }

 private:
  std::vector<LogLine> lines_;
  bool keep_ = true;
  long counts_[3] = {0, 0, 0};
  long frame_ = 0;
  double time_ = 0.0;
  void (*echo_)(const LogLine&, void*) = nullptr;
  void* echoContext_ = nullptr;
};

}  // namespace exhibit
