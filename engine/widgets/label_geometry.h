#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "engine/ui/ui_rect.h"

namespace exhibit {

// Screen geometry of placed labels and their leader lines, shared by the
// label placer and its tests. Rects overlap only when their insides do:
// labels that share an edge are apart.
bool rectsOverlap(const ScreenRect& a, const ScreenRect& b);
// Whether the segment a-b meets the inside of the rect (touching its edge
// from outside does not count).
bool segmentCrossesRect(glm::vec2 a, glm::vec2 b, const ScreenRect& r);
// Whether two segments cross; segments that only share an end do not.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
// Where a leader line from a label's rect to `anchor` starts: the rect's
// point nearest the anchor (the anchor itself when inside).
glm::vec2 leaderStart(const ScreenRect& r, glm::vec2 anchor);
// Whether a leader is drawn: its anchor is at least 2 pixels (city-block)
// outside the rect, as the web player draws it.
bool hasLeader(const ScreenRect& r, glm::vec2 anchor);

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
