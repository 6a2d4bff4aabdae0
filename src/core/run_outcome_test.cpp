/*
 * Checks each RunOutcome against its exit code when the outcome is asked for, and that without
 * asking every outcome ends with 1.
 */
#include "core/run_outcome.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

TEST(ExitCode, TellsTheOutcomeOnlyWhenAsked) {
  struct Case {
    RunOutcome Outcome;
    int Asked;
  } cases[] = {
      {RunOutcome::kDone, 0},
      {RunOutcome::kDoneRestartNeeded, 3010},
      {RunOutcome::kCancelled, 1602},
      {RunOutcome::kFailed, 1603},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExitCode(true, c.Outcome), c.Asked);
    EXPECT_EQ(ExitCode(false, c.Outcome), 1);
  }
}

}  // namespace
}  // namespace qelu
