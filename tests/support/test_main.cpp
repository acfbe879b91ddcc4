#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  tuvexa::test::InitTestEnvironment(argc, argv);
  // A child process started by RunChild runs its one function instead of the tests.
  if (int status = 0; tuvexa::test::RunAsChild(argc, argv, &status)) return status;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
