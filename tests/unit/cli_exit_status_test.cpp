// How the statuses of the files of one run make the run's status.
#include "cli/exit_status.h"

#include <gtest/gtest.h>

#include <vector>

namespace articlecheck {
namespace {

TEST(ExitStatusTest, ARunEndsWithTheWorstStatusOfItsFiles) {
  struct Case {
    std::vector<int> statuses;  // in the order the files were checked
    int run;
  };
  const Case cases[] = {
      {{0}, 0},
      {{0, 0}, 0},
      {{0, 1, 0}, 1},
      {{1, 3, 0}, 3},
      {{3, 1}, 3},
      {{0, 2, 3}, 2},  // a file that could not be read outweighs an inconclusive
                       // one
      {{3, 2, 1}, 2},
      {{2, 130}, 130},
      {{0, 143, 130}, 143},  // of two stops, the first
  };
  for (const Case& c : cases) {
    int run = kExitFound;
    for (int status : c.statuses) run = WorseExitStatus(run, status);
    EXPECT_EQ(run, c.run) << ::testing::PrintToString(c.statuses);
  }
}

}  // namespace
}  // namespace articlecheck
