#pragma once
#include <string_view>
#include <vector>

namespace exhibit {

// Readers for the plain one-line-per-record texts the engine saves for a
// learner (the learning record's state, the quiz resume line): no JSON
// reader is needed for them, so the web player stays small.

// The parts of `text` between the separators, empty parts kept.
inline std::vector<std::string_view> splitText(std::string_view text, char by) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == by) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// A whole number of 1 to `maxDigits` decimal digits (no sign, no spaces).
inline bool readWhole(std::string_view text, int& out, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace exhibit
