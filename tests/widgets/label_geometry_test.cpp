/*
 * Checks the pure 2D arithmetic behind label placing, with no scene or screen involved. The first
 * test runs segments, leader lines and rects against one fixed pixel box; the second checks
 * estimated text widths, in em, and the line counts they lead to. Touching without entering counts
 * as no crossing and no overlap.
 */
#include "engine/widgets/label_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace exhibit {
namespace {

TEST(LabelGeometry, SegmentsAndRects) {
  const ScreenRect box{{10, 10}, {20, 20}};
  struct Case {
    glm::vec2 a, b;
    bool crosses;
    const char* what;
  } cases[] = {
      {{0, 15}, {30, 15}, true, "straight through"},
      {{0, 0}, {30, 30}, true, "through a corner's inside"},
      {{15, 15}, {40, 40}, true, "from inside out"},
      {{0, 15}, {10, 15}, false, "ends on the left edge"},
      {{0, 10}, {30, 10}, false, "along the bottom edge"},
      {{0, 0}, {5, 30}, false, "passes beside"},
      {{0, 25}, {25, 0}, true, "cuts the lower left inside"},
      {{0, 21}, {21, 0}, false, "grazes the corner within half a pixel"},
      {{15, 15}, {15, 15}, true, "a point inside"},
  };
  // The grazing case lies on x + y = 21: it cuts the box from (10, 11) to (11, 10), but only
  // touches the corner (10.5, 10.5) of a box half a pixel smaller on each side.
  for (const Case& c : cases) EXPECT_EQ(segmentCrossesRect(c.a, c.b, box), c.crosses) << c.what;

  EXPECT_TRUE(segmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}));
  EXPECT_FALSE(segmentsCross({0, 0}, {10, 10}, {10, 10}, {20, 0})) << "a shared end";
  EXPECT_FALSE(segmentsCross({0, 0}, {10, 0}, {0, 1}, {10, 1})) << "parallel";
  EXPECT_FALSE(segmentsCross({0, 0}, {10, 0}, {5, 0}, {5, 5})) << "one ends on the other";
  EXPECT_FALSE(segmentsCross({0, 0}, {4, 4}, {6, 6}, {10, 0})) << "apart";

  // Only the part within the box counts: x from 10 to 20 here, y from 15 to 20 for the segment
  // that starts inside.
  EXPECT_FLOAT_EQ(lengthInside({0, 15}, {30, 15}, box), 10.0f);
  EXPECT_FLOAT_EQ(lengthInside({15, 15}, {15, 40}, box), 5.0f);
  EXPECT_FLOAT_EQ(lengthInside({0, 0}, {5, 30}, box), 0.0f);
  EXPECT_NEAR(lengthInside({0, 0}, {30, 30}, box), std::sqrt(200.0f), 1e-4f);

  EXPECT_EQ(leaderStart(box, {30, 15}), glm::vec2(20, 15));
  EXPECT_EQ(leaderStart(box, {0, 0}), glm::vec2(10, 10));
  // The gap between box and anchor decides: 0 px inside, 1 px at x = 21, 5 px at x = 25.
  EXPECT_FALSE(hasLeader(box, {15, 15}));
  EXPECT_FALSE(hasLeader(box, {21, 15})) << "closer than 2 px";
  EXPECT_TRUE(hasLeader(box, {25, 15}));
  EXPECT_TRUE(rectsOverlap(box, {{19, 19}, {30, 30}}));
  EXPECT_FALSE(rectsOverlap(box, {{20, 10}, {30, 20}})) << "a shared edge";
}

TEST(LabelGeometry, TextWidthsWrapAtSpaces) {
  const TextExtent one = measureText("Smooth endoplasmic reticulum", INFINITY);
  EXPECT_EQ(one.lines, 1);
  const float two = narrowestWrap("Smooth endoplasmic reticulum", 2);
  // Breaking before "reticulum" leaves 18 of the 28 characters on the longer line, about 0.64 of
  // the whole. The longest word sets the lower bound.
  EXPECT_LT(two, one.widthEm * 0.75f);
  EXPECT_GE(two, measureText("endoplasmic", INFINITY).widthEm);
  // The width must survive being passed back: if rounding made it slightly too small, a third line
  // would appear.
  EXPECT_EQ(measureText("Smooth endoplasmic reticulum", two).lines, 2);
  // A single word cannot wrap; more lines than words change nothing.
  EXPECT_FLOAT_EQ(narrowestWrap("Chloroplast", 3), measureText("Chloroplast", INFINITY).widthEm);
  EXPECT_EQ(measureText("Chloroplast", 1.0f).lines, 1);
  // A line break only widens the estimate; the empty text is one empty line.
  EXPECT_GT(measureText("Cell\nwall", INFINITY).widthEm, measureText("Cellwall", INFINITY).widthEm);
  EXPECT_EQ(measureText("", INFINITY).lines, 1);
  EXPECT_FLOAT_EQ(measureText("", INFINITY).widthEm, 0.0f);
  // Arabic vowel marks take no room; a broken byte counts as a character.
  EXPECT_FLOAT_EQ(measureText("\xD8\xA7\xD9\x84\xD9\x86\xD9\x91\xD9\x8F\xD9\x88\xD9\x8E\xD9\x8A\xD9\x91\xD8\xA9", INFINITY).widthEm,
                  measureText("\xD8\xA7\xD9\x84\xD9\x86\xD9\x88\xD9\x8A\xD8\xA9", INFINITY).widthEm);
  // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the string's end cuts
  // short.
  EXPECT_GT(measureText("\xFF\xC3", INFINITY).widthEm, 0.0f);
  // Wider letters take more room.
  EXPECT_GT(measureText("WWW", INFINITY).widthEm, measureText("iii", INFINITY).widthEm);
}

}  // namespace
}  // namespace exhibit
