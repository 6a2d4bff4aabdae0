/*
 * Table tests of the install decisions; each failure prints the case's inputs so the failing row
 * can be found.
 */
#include "driver/install_decisions.h"

#include <gtest/gtest.h>

namespace qelu {
namespace {

TEST(PreviousInstallationTextId, VersionWordsOnlyWhenComparedAndKnown) {
  struct Case {
    bool Compare;
    const char* Previous;
    const char* Display;
    int Id;
  };
  // Whitespace counts as blank, and versions compare by number, not text: "1.10" is newer than
  // "1.9", and "1.0" is older than "1.0a".
  const Case cases[] = {
      {false, "1.0", "1.0", 3}, {true, "1.0", "1.0", 4},  {true, "1.0", "1.4", 5},
      {true, "2.0", "1.4", 6},  {true, "", "1.4", 3},     {true, " \t", "1.4", 3},
      {true, "1.0", "", 3},     {true, "1.0", "1.0a", 5}, {true, "1.10", "1.9", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousInstallationTextId(c.Compare, c.Previous, c.Display), c.Id)
        << c.Compare << " " << c.Previous << " " << c.Display;
  }
}

TEST(IsBelowMinimumUpgrade, OnlyForAKnownInstalledVersion) {
  struct Case {
    const char* Previous;
    const char* Minimum;
    bool Warns;
  };
  // Any known version warns when the minimum is blank or only spaces; a blank installed version
  // never warns, even without a minimum.
  const Case cases[] = {
      {"0.9", "1.0", true}, {"1.0", "1.0", false}, {"1.2", "1.0", false},
      {"1.2", "", true},    {"1.2", "  ", true},   {"", "1.0", false},
      {" ", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBelowMinimumUpgrade(c.Previous, c.Minimum), c.Warns)
        << "'" << c.Previous << "' '" << c.Minimum << "'";
  }
}

TEST(BatchText, TheCommandLinesCommandsOnTheirOwnLine) {
  struct Case {
    const char* Batch;
    const char* Extra;
    const char* Text;
  };
  // A lone "\r" or "\n" already counts as an ending, so nothing is added before the extra text; an
  // empty batch still gains "\r\n" first.
  const Case cases[] = {
      {"copy a b", "del c", "copy a b\r\ndel c"},
      {"copy a b\r\n", "del c", "copy a b\r\ndel c"},
      {"copy a b\n", "", "copy a b\n"},
      {"copy a b\r", "x", "copy a b\rx"},
      {"", "del c", "\r\ndel c"},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchText(c.Batch, c.Extra), c.Text) << c.Batch;
}

TEST(DecideRestart, AutomaticModeAsksOnlyWhenTold) {
  using R = RestartChoice;
  // Without a required restart, neither mode flag changes the answer.
  EXPECT_EQ(DecideRestart(false, false, false), R::kNone);
  EXPECT_EQ(DecideRestart(false, true, true), R::kNone);
  EXPECT_EQ(DecideRestart(true, false, false), R::kAsk);
  EXPECT_EQ(DecideRestart(true, false, true), R::kAsk);
  // This is the one combination that restarts without a question.
  EXPECT_EQ(DecideRestart(true, true, false), R::kWithoutQuestion);
  EXPECT_EQ(DecideRestart(true, true, true), R::kAsk);
}

}  // namespace
}  // namespace qelu
