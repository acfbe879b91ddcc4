#include <gtest/gtest.h>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tuvexa::test::InitTestEnvironment(argc, argv);
  return RUN_ALL_TESTS();
}
