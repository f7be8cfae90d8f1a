/*
 * Checks the fixed two-decimal text of vectors, both as returned strings and as written into a
 * caller's buffer.
 */
#include "engine/core/vector_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace exhibit {
namespace {

TEST(VectorText, TwoDecimalsEachInParentheses) {
  struct Case {
    glm::vec3 v;
    const char* text;
  };
  // Values that round to zero lose their minus sign. 1.005f is stored slightly below 1.005 and
  // gives 1.00; 0.125 is an exact tie and gives 0.12.
  const Case cases[] = {
      {{0.0f, 1.5f, -2.25f}, "(0.00, 1.50, -2.25)"},
      {{-0.001f, 0.004f, -0.0f}, "(0.00, 0.00, 0.00)"},
      {{1.005f, -3.14159f, 1234.5f}, "(1.00, -3.14, 1234.50)"},
      {{-0.006f, 99.999f, 0.125f}, "(-0.01, 100.00, 0.12)"},
  };
  for (const Case& c : cases) EXPECT_EQ(vectorText(c.v), c.text);
  EXPECT_EQ(vectorText(glm::vec2(1, 2)), "(1.00, 2.00)");
  EXPECT_EQ(vectorText(glm::vec4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(VectorText, ABufferThatIsTooSmallIsCutNotOverrun) {
  const float v[3] = {std::numeric_limits<float>::max(), 1.0f, 2.0f};
  char small[8];
  // Eight bytes hold seven characters and the terminator; the result counts the characters
  // written.
  EXPECT_EQ(vectorText(v, 3, small, sizeof small), 7);
  EXPECT_STREQ(small, "(340282");
  EXPECT_EQ(vectorText(v, 3, small, 0), 0);
}

}  // namespace
}  // namespace exhibit
