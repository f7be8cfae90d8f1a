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

// The engine log. Lines are kept (the scenario runner reads them) and may be
// echoed as they are written (the `exhibit run` command prints them).
class Log {
 public:
  void info(std::string text) { write(LogLevel::Info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }
  void write(LogLevel level, std::string text);
  const std::vector<LogLine>& lines() const { return lines_; }
  void setClock(long frame, double time) { frame_ = frame; time_ = time; }
  // Called for every line as it is written.
  void setEcho(void (*echo)(const LogLine&, void*), void* context) { echo_ = echo; echoContext_ = context; }

 private:
  std::vector<LogLine> lines_;
  long frame_ = 0;
  double time_ = 0.0;
  void (*echo_)(const LogLine&, void*) = nullptr;
  void* echoContext_ = nullptr;
};

}  // namespace exhibit
