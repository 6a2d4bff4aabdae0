/*
 * Checks the volume question's text for a first ask, an ask after a miss and a path without a
 * drive letter, and that Cancel at the question leads to the cancel box while No there still lets
 * AskForVolume return true.
 */
#include "driver/volume_files_win32.h"

#include <gtest/gtest.h>

#include "core/scripted_ui_test_support_win32.h"
#include "driver/run_texts_test_support_win32.h"

namespace qelu {
namespace {

class VolumeQuestion : public testing::Test {
 protected:
  // Strings 20, 26, 27, 28 and 30 are in force for every test of the fixture, so the question and
  // both boxes have known texts.
  test::RunWithTexts texts_{{20, "Setup"},
                            {26, "Please insert disk %d into drive %c: and click OK."},
                            {27, "Next Disk"},
                            {28, "Cancel the installation?"},
                            {30, "Not the right disk."}};
};

TEST_F(VolumeQuestion, Texts) {
  struct Case {
    VolumeRequest Request;
    const char* Text;
  };
  // With drive 0 nothing is left between "drive " and ":", since the NUL that %c fills is removed.
  const Case cases[] = {
      {{2, 'A', false}, "Please insert disk 2 into drive A: and click OK."},
      {{3, 'C', true},
       "Not the right disk.\r\n\r\nPlease insert disk 3 into drive C: and click OK."},
      {{4, 0, false}, "Please insert disk 4 into drive : and click OK."},
  };
  for (const Case& c : cases) EXPECT_EQ(VolumeQuestionText(c.Request), c.Text);
}

TEST_F(VolumeQuestion, CancelAsksWhetherToCancelAndNoLooksAgain) {
  ScopedScriptedUi ui;
  // Cancel at the disk question brings up the second box, and No there answers it.
  ui.Ui.Answers = {IDCANCEL, IDNO};
  VolumeFiles volumes(*CurrentRun());
  EXPECT_TRUE(volumes.AskForVolume({2, 'A', false}));
  ASSERT_EQ(ui.Ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "Next Disk");
  EXPECT_EQ(ui.Ui.Boxes[0].Flags, UINT{MB_OKCANCEL | MB_ICONQUESTION});
  EXPECT_EQ(ui.Ui.Boxes[1].Text, "Cancel the installation?");
  EXPECT_EQ(ui.Ui.Boxes[1].Caption, "Setup");
}

}  // namespace
}  // namespace qelu
