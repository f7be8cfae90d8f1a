// A log that only streams keeps no lines, so a long run's memory stays flat;
// counts per level are kept either way.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace exhibit {
namespace {

TEST(StreamingLog, KeepsNoLinesButCountsAndEchoesEveryOne) {
  Log log;
  log.setKeep(false);
  long echoed = 0;
  log.setEcho([](const LogLine& line, void* n) { *static_cast<long*>(n) += !line.text.empty(); }, &echoed);
  for (int i = 0; i < 100000; ++i) log.info("frame line " + std::to_string(i));
  log.warning("w");
  log.error("e");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.lines().capacity(), 0u) << "nothing was ever stored";
  EXPECT_EQ(echoed, 100002);
  EXPECT_EQ(log.count(LogLevel::Info), 100000);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_EQ(log.written(), 100002);
  log.setKeep(true);
  log.info("kept");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "kept");
}

}  // namespace
}  // namespace exhibit
