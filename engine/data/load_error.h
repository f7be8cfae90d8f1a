#pragma once
#include <string>
#include <vector>

namespace exhibit {

// A problem found while reading a scene or scenario file: where it is (file,
// line and column counted from 1, JSON pointer) and what was expected there.
// A line of 0 means the problem has no place inside the file (it is missing).
struct LoadError {
  std::string file;
  int line = 0;
  int column = 0;
  std::string path;
  std::string message;
  // A component's own check reports its message as it wrote it; the line and
  // column already place it, and the path is kept for code that wants it.
  bool showPath = true;
  // Worth saying, but the file is usable: "FILE:LINE:COLUMN: warning: message".
  bool warning = false;

  // "FILE:LINE:COLUMN: message (at /json/path)"
  std::string text() const;
};

std::string formatErrors(const std::vector<LoadError>& errors);
// In the order they appear: by file (first mention first), line, column;
// in each file, an unknown top-level key or asset table first, since the
// errors that follow from it (references into what it held) come after it.
void sortByPlace(std::vector<LoadError>& errors);

}  // namespace exhibit
