/*
 * Checks the exact text of the progress and summary lines: before any bytes, midway, with minutes
 * left, and a summary with and without the payload ratio.
 */
#include "tools/pack/build_report.h"

#include <gtest/gtest.h>

namespace qelu::pack {
namespace {

TEST(BuildReport, LinesSayWhatIsDoneAndWhatIsLeft) {
  struct Case {
    std::string Line;
    const char* Expected;
  };
  // Third case: 700 MB in 100 s is 7 MB/s, so the other 700 MB take 100 s, shown 1:40.
  const Case cases[] = {
      {ProgressLine(0, 5000, 0, 64000000, 0.0), "  0/5000 files     0.0/64.0 MB   -- MB/s   --:-- left"},
      {ProgressLine(1234, 5000, 16000000, 64000000, 4.0),
       "  1234/5000 files    16.0/64.0 MB    4.0 MB/s   0:12 left"},
      {ProgressLine(10, 10, 700000000, 1400000000, 100.0),
       "  10/10 files   700.0/1400.0 MB    7.0 MB/s   1:40 left"},
      {SummaryLine(5000, 64000000, 24000000, 12.34),
       "5000 files, payload 64000000 bytes, installer 24000000 bytes (0.375 of the payload), "
       "12.3 s"},
      {SummaryLine(0, 0, 70000, 0.31), "0 files, payload 0 bytes, installer 70000 bytes, 0.3 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Line, c.Expected);
}

}  // namespace
}  // namespace qelu::pack
