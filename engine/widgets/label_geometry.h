#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/ui/ui_rect.h"

namespace exhibit {

// Screen geometry of placed labels and their leader lines, shared by the
// label placer and its tests. Rects overlap only when their insides do:
// labels that share an edge are apart.
inline bool rectsOverlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
// Whether the segment a-b meets the inside of the rect (touching its edge
// from outside does not count).
// (The clipping, out of line: most segments tried miss the rect's bounds.)
bool segmentClipsRect(glm::vec2 a, glm::vec2 b, glm::vec2 lo, glm::vec2 hi);
inline bool segmentCrossesRect(glm::vec2 a, glm::vec2 b, const ScreenRect& r) {
  // Against the rect shrunk by half a pixel: a line along an edge or ending
  // on it stays outside.
  constexpr float kInset = 0.5f;
  const glm::vec2 lo = r.min + kInset, hi = r.max - kInset;
  if (!(lo.x < hi.x && lo.y < hi.y)) return false;
  if (std::max(a.x, b.x) <= lo.x || std::min(a.x, b.x) >= hi.x || std::max(a.y, b.y) <= lo.y || std::min(a.y, b.y) >= hi.y)
    return false;
  return segmentClipsRect(a, b, lo, hi);
}
// How much of the segment a-b lies inside the rect.
float lengthInside(glm::vec2 a, glm::vec2 b, const ScreenRect& r);
// Whether two segments cross; segments that only share an end do not.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
// Where a leader line from a label's rect to `anchor` starts: the rect's
// point nearest the anchor (the anchor itself when inside).
inline glm::vec2 leaderStart(const ScreenRect& r, glm::vec2 anchor) { return glm::clamp(anchor, r.min, r.max); }
// Whether a leader is drawn: its anchor is at least 2 pixels (city-block)
// outside the rect, as the web player draws it.
inline bool hasLeader(const ScreenRect& r, glm::vec2 anchor) {
  const glm::vec2 s = leaderStart(r, anchor);
  return std::abs(s.x - anchor.x) + std::abs(s.y - anchor.y) >= 2.0f;
}

// The width of a text, in ems of its font, as no text of its characters in a
// common sans-serif face exceeds: an estimate made without the font, so that
// a headless run and a browser lay labels out alike. Wrapped at spaces into
// lines no wider than `wrapEm` (a word wider than that stands alone), it
// reports the widest line and the count of lines.
struct TextExtent {
  float widthEm = 0.0f;
  int lines = 0;
};
TextExtent measureText(std::string_view utf8, float wrapEm);
// The least width (ems) that fits the text on at most `lines` lines.
float narrowestWrap(std::string_view utf8, int lines);

}  // namespace exhibit
