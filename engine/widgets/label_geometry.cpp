#include "engine/widgets/label_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace exhibit {

bool segmentClipsRect(glm::vec2 a, glm::vec2 b, glm::vec2 lo, glm::vec2 hi) {
  // Liang-Barsky.
  const glm::vec2 d = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return t0 < t1;
}

float lengthInside(glm::vec2 a, glm::vec2 b, const ScreenRect& r) {
  const glm::vec2 d = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - r.min.x, r.max.x - a.x, a.y - r.min.y, r.max.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return 0.0f;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 >= t1) return 0.0f;
  }
  return (t1 - t0) * glm::length(d);
}

namespace {
float cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
}  // namespace

bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  const float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

namespace {

// Advance widths in ems, a little above those of the common sans-serif
// faces (DejaVu Sans, Noto Sans, Liberation Sans, Noto Naskh Arabic), so
// that the estimate rarely falls short.
float advance(uint32_t c) {
  // Printable ASCII by class: 0 narrow (i l . , I J), 1 thin (f t r -), 2
  // most lower case and digits, 3 upper case, 4 wide (m w M W), 5 space.
  static constexpr char kClass[] =
      "5022222011220102222222222200222223333333300334333333333433322222"
      "2222221220020422221212242222022";
  static constexpr float kWidth[] = {0.35f, 0.45f, 0.64f, 0.75f, 0.95f, 0.33f};
  if (c >= 0x20 && c < 0x7F) return kWidth[kClass[c - 0x20] - '0'];
  if (c < 0x80) return 0.64f;
  // Arabic marks (harakat, superscript alef, Quranic marks) take no room of their own.
  if ((c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) || c == 0x200C || c == 0x200D) return 0.0f;
  return 0.7f;
}

// Decodes one UTF-8 code point at `i` (a bad byte counts as one character).
uint32_t next(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t c = extra ? b & (0x3Fu >> extra) : b;
  for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra)
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return c;
}

}  // namespace

TextExtent measureText(std::string_view s, float wrapEm) {
  TextExtent out;
  float line = 0.0f;  // the current line's width, its trailing space excluded
  float word = 0.0f;
  bool lineHasWord = false;
  const auto endWord = [&]() {
    if (word <= 0.0f) return;
    const float joined = lineHasWord ? line + advance(' ') + word : word;
    if (lineHasWord && joined > wrapEm) {
      out.widthEm = std::max(out.widthEm, line);
      ++out.lines;
      line = word;
    } else {
      line = joined;
    }
    lineHasWord = true;
    word = 0.0f;
  };
  for (size_t i = 0; i < s.size();) {
    const uint32_t c = next(s, i);
    if (c == ' ') endWord();
    else word += advance(c);  // a line break counts as a letter: the estimate only grows
  }
  endWord();
  if (lineHasWord || out.lines == 0) {
    out.widthEm = std::max(out.widthEm, line);
    ++out.lines;
  }
  return out;
}

float narrowestWrap(std::string_view s, int lines) {
  const TextExtent one = measureText(s, INFINITY);
  if (lines <= 1 || one.lines >= lines) return one.widthEm;
  // The widest word is the floor; between it and one line, halve the range.
  float lo = 0.0f, hi = one.widthEm;
  for (int i = 0; i < 16; ++i) {
    const float mid = (lo + hi) * 0.5f;
    const TextExtent e = measureText(s, mid);
    if (e.lines <= lines) hi = mid;
    else lo = mid;
  }
  return measureText(s, hi).widthEm;
}

}  // namespace exhibit
