#include <gtest/gtest.h>

#include "behaviour/behaviour_types.h"

int main(int argc, char** argv) {
  exhibit::registerAllTypes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
