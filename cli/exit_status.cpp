#include "cli/exit_status.h"

namespace articlecheck {
namespace {

// A file that could not be read weighs more than any verdict: the run's
// answer is incomplete, and 2 already means an input the user has to fix.
int Weight(int status) {
  switch (status) {
    case kExitFound:
      return 0;
    case kExitNotFound:
      return 1;
    case kExitInconclusive:
      return 2;
    case kExitUsage:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

int ExitStatusFor(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return kExitFound;
    case CheckVerdict::kNotFound:
    case CheckVerdict::kNoSentences:
      return kExitNotFound;
    case CheckVerdict::kInconclusive:
      return kExitInconclusive;
    case CheckVerdict::kStopped:
      return kExitInterrupted;
  }
  return kExitInconclusive;
}

int WorseExitStatus(int first, int second) {
  return Weight(second) > Weight(first) ? second : first;
}

}  // namespace articlecheck
