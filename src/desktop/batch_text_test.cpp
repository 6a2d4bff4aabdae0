/*
 * Tests the batch text functions against literal expected output: the whole batch with its SET
 * lines and PAUSE filter, single SET lines for each interpreter, the log line for a variable that
 * COMMAND.COM cannot take, the command line for local and network directories, and the drive
 * helper. Each test builds its input, calls one function and compares the result byte for byte
 * through Text.
 */
#include "desktop/batch_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {
namespace {

using I = BatchInterpreter;

// Copies Length() bytes into a std::string, so the comparison covers the whole String and a
// failing check prints both sides readably.
std::string Text(const String& s) { return std::string(s.c_str(), s.Length()); }

TEST(BatchTextTest, SetLinesThenCommandsWithCrLf) {
  std::vector<BatchVariable> variables = {{"InstallDir", String("d:\\App")},
                                          {"InstallDrive", TwoCharacterDrive(String("d:\\App"))}};
  String log;
  // Both "\n" and a lone "\r" come out as CR LF; the last command gets no line break of its own
  // because the input had none, and without drop_pause the "pause" line stays.
  EXPECT_EQ(Text(BatchText(variables, String("echo a\necho b\rpause"), false, I::kCmd, log)),
            "@echo off\r\nSET InstallDir=d:\\App\r\nSET InstallDrive=D:\r\necho a\r\necho "
            "b\r\npause");
  // With drop_pause, " @PAUSE " (blanks and one "@") and "Pause" are removed, while "pause >nul"
  // stays because it is more than PAUSE; the line break before the removed last line is kept,
  // hence the trailing CR LF.
  EXPECT_EQ(Text(BatchText({}, String("echo a\n @PAUSE \npause >nul\nPause"), true, I::kCmd, log)),
            "@echo off\r\necho a\r\npause >nul\r\n");
  // Nothing is logged, since cmd can be given every value in these batches.
  EXPECT_EQ(Text(log), "");
}

// Each interpreter reads its line back as exactly the value; an empty line for COMMAND.COM is a
// value it cannot be given.
TEST(BatchTextTest, SetLineValuesNeverBecomeCommands) {
  // One value and the exact line each interpreter must produce from it; an empty CommandCom means
  // that variable is left out.
  struct Case {
    const char* Value;
    const char* Cmd;
    const char* CommandCom;
  };
  // The "\r\n" and 0x1A cases show those characters dropped for both interpreters; the 0x1A
  // literal is split in two so the hex escape stops after "1a" instead of also taking the hex
  // letters at the start of "calc".
  const Case cases[] = {
      {"C:\\Program Files\\App", "SET X=C:\\Program Files\\App\r\n",
       "SET X=C:\\Program Files\\App\r\n"},
      {"C:\\A&calc", "SET X=C:\\A^&calc\r\n", "SET X=C:\\A&calc\r\n"},
      {"C:\\A^B(1)", "SET X=C:\\A^^B(1)\r\n", "SET X=C:\\A^B(1)\r\n"},
      {"C:\\\"A\"", "SET X=C:\\^\"A^\"\r\n", "SET X=C:\\\"A\"\r\n"},
      {"C:\\A|B<C>D^E", "SET X=C:\\A^|B^<C^>D^^E\r\n", ""},
      {"C:\\A|calc", "SET X=C:\\A^|calc\r\n", ""},
      {"C:\\A>B", "SET X=C:\\A^>B\r\n", ""},
      {"C:\\A<B", "SET X=C:\\A^<B\r\n", ""},
      {"C:\\100%\\%PATH%", "SET X=C:\\100%%\\%%PATH%%\r\n", "SET X=C:\\100%%\\%%PATH%%\r\n"},
      {"C:\\\"&calc", "SET X=C:\\^\"^&calc\r\n", "SET X=C:\\\"&calc\r\n"},
      {"C:\\A\r\ncalc", "SET X=C:\\Acalc\r\n", "SET X=C:\\Acalc\r\n"},
      {"C:\\A\x1a"
       "calc",
       "SET X=C:\\Acalc\r\n", "SET X=C:\\Acalc\r\n"},
  };
  for (const Case& c : cases) {
    // Labels each failure with its value, since every case runs inside this one test.
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(Text(BatchSetLine("X", String(c.Value), I::kCmd)), c.Cmd);
    EXPECT_EQ(Text(BatchSetLine("X", String(c.Value), I::kCommandCom)), c.CommandCom);
  }
}

TEST(BatchTextTest, ValueCommandComCannotBeGivenIsLeftOutAndLogged) {
  const std::vector<BatchVariable> variables = {{"InstallDir", String("C:\\App")},
                                                {"SharedDir", String("C:\\A|B\r\n")},
                                                {"FontDir", String("C:\\Fonts")}};
  // The log starts with a line so the test shows that BatchText appends to it rather than
  // replacing it.
  String log("Deleted file: C:\\old.txt\r\n");
  // The line break in SharedDir's value is dropped before the pipe is found, so the log quotes
  // 'C:\A|B'; the variables on either side keep their order.
  EXPECT_EQ(Text(BatchText(variables, String("echo"), false, I::kCommandCom, log)),
            "@echo off\r\nSET InstallDir=C:\\App\r\nSET FontDir=C:\\Fonts\r\necho");
  EXPECT_EQ(
      Text(log),
      "Deleted file: C:\\old.txt\r\n"
      "Batch variable SharedDir not set: COMMAND.COM cannot be given the value 'C:\\A|B'\r\n");
}

TEST(BatchTextTest, CommandLineNamesTheBatchWhereTheInterpreterFindsIt) {
  struct Case {
    const char* Directory;
    I Interpreter;
    const char* CommandLine;
  };
  // Local directories, even holding "&" and "%", and the empty one give the relative name. Only a
  // network directory changes the line: cmd gets the variable reference in nested quotes,
  // COMMAND.COM the full path. The interpreter path is a plain string here for both kinds.
  const Case cases[] = {
      {"C:\\A&B %OS%", I::kCmd, "C:\\cmd.exe /e:10000 /c \"QELUBAT.BAT\""},
      {"C:\\A&B %OS%", I::kCommandCom, "C:\\cmd.exe /e:10000 /c \"QELUBAT.BAT\""},
      {"", I::kCmd, "C:\\cmd.exe /e:10000 /c \"QELUBAT.BAT\""},
      {"\\\\server\\share\\A&B %OS%", I::kCmd, "C:\\cmd.exe /e:10000 /c \"\"%QELUBAT%\"\""},
      {"\\\\server\\share", I::kCmd, "C:\\cmd.exe /e:10000 /c \"\"%QELUBAT%\"\""},
      {"\\\\server\\share\\App", I::kCommandCom,
       "C:\\cmd.exe /e:10000 /c \"\\\\server\\share\\App\\QELUBAT.BAT\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Directory);
    EXPECT_EQ(Text(BatchCommandLine(String("C:\\cmd.exe"), String(c.Directory), c.Interpreter)),
              c.CommandLine);
  }
}

// A lower-case letter comes back upper-cased; a network path or a digit before the colon gives
// empty.
TEST(BatchTextTest, TwoCharacterDrive) {
  EXPECT_EQ(Text(TwoCharacterDrive(String("e:\\x"))), "E:");
  EXPECT_EQ(Text(TwoCharacterDrive(String("\\\\server\\share"))), "");
  EXPECT_EQ(Text(TwoCharacterDrive(String("1:\\x"))), "");
}

}  // namespace
}  // namespace qelu
