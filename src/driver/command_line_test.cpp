/*
 * Table-driven tests for the command-line reader: the atom splitter, single atoms, the bounded
 * atom loop, the installer path and the exact usage text. Interpret gives each atom fresh values,
 * so every case starts from defaults. The ReadCommandLineAtoms tests reuse one values object
 * across calls to show which fields a call changes.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelu {
namespace {

// Splits the whole text the way ReadCommandLineAtoms would, but without the atom limit.
std::vector<std::string> Atoms(const char* text) {
  String rest = text;
  std::vector<std::string> atoms;
  for (String atom = NextCommandLineAtom(rest); !atom.IsEmpty(); atom = NextCommandLineAtom(rest)) {
    atoms.emplace_back(atom.c_str(), atom.Length());
  }
  // When the empty atom ends the loop, rest must be empty, because the splitter trims blanks
  // before giving up.
  EXPECT_TRUE(rest.IsEmpty()) << rest.c_str();
  return atoms;
}

// Rows cover blank input, every whitespace as a separator, a quoted run kept whole with its
// quotes, doubled quotes collapsed, an unclosed run swallowing the rest, and quoted runs glued to
// plain text.
TEST(NextCommandLineAtom, SplitsAtWhitespaceAndKeepsQuotedRuns) {
  struct Case {
    const char* Text;
    std::vector<std::string> Atoms;
  } cases[] = {
      {"", {}},
      {" \t\r\n ", {}},
      {"/a", {"/a"}},
      {"  /a\t-b\r\n/c  ", {"/a", "-b", "/c"}},
      {"/d:\"C:\\Some Dir\" /a", {"/d:\"C:\\Some Dir\"", "/a"}},
      // A doubled quote inside a quoted run stands for one quote.
      {"/n:\"The \"\"Best\"\" Tool\"", {"/n:\"The \"Best\" Tool\""}},
      // A run without its closing quote extends to the end, whitespace included.
      {"/d:\"C:\\Open Dir /a", {"/d:\"C:\\Open Dir /a\""}},
      // Quoted runs and plain text join into one atom.
      {"a\"b c\"d e", {"a\"b c\"d", "e"}},
      {"\"\"", {"\"\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Atoms(c.Text), c.Atoms) << c.Text;
}

TEST(NextCommandLineAtom, ConsumesOneWhitespaceAfterTheAtom) {
  String rest = "/a  /b";
  // Only the space right after /a is consumed; the second one stays in rest for the next TrimLeft.
  EXPECT_STREQ(NextCommandLineAtom(rest).c_str(), "/a");
  EXPECT_STREQ(rest.c_str(), " /b");
}

// One interpretation's outcome: the return value, the usage message as a std::string, and the
// values it filled.
struct Interpreted {
  bool Ok;
  std::string Message;
  CommandLineValues Values;
};

// Fresh default values on each call, so a flag set by one case never carries into the next.
Interpreted Interpret(const char* atom_text) {
  Interpreted r;
  String message;
  r.Ok = InterpretCommandLineAtom(String(atom_text), r.Values, message);
  r.Message = message.c_str();
  return r;
}

// Both letters, in both cases and with both switch characters; each sets only its own flag.
TEST(InterpretCommandLineAtom, AutomaticModeAndOutcomeExitCodeInAnyCase) {
  for (const char* atom : {"/a", "/A", "-a", "-A"}) {
    Interpreted r = Interpret(atom);
    EXPECT_TRUE(r.Ok) << atom;
    EXPECT_TRUE(r.Values.AutomaticMode) << atom;
    EXPECT_FALSE(r.Values.OutcomeExitCode) << atom;
  }
  for (const char* atom : {"/e", "/E", "-e", "-E"}) {
    Interpreted r = Interpret(atom);
    EXPECT_TRUE(r.Ok) << atom;
    EXPECT_TRUE(r.Values.OutcomeExitCode) << atom;
    EXPECT_FALSE(r.Values.AutomaticMode) << atom;
  }
}

// Each row fails at a different branch: no switch character, a quoted switch, extra text after A
// or E, D without a colon, R and B1 without the opening quote, B4, and percent signs kept as
// typed. The message shows the option without its switch character, except for the unexpected
// parameter, which shows the whole atom.
TEST(InterpretCommandLineAtom, UsageMessages) {
  struct Case {
    const char* Atom;
    const char* Message;
  } cases[] = {
      {"foo", "Unexpected command line parameter:\nfoo"},
      {"\"/a\"", "Unexpected command line parameter:\n\"/a\""},
      {"/ax", "Illegal command line atom:\nax"},
      {"/ex", "Illegal command line atom:\nex"},
      {"-x", "Illegal command line atom:\nx"},
      {"/d", "Illegal command line atom:\nd"},
      {"/r:notepad", "Illegal command line atom:\nr:notepad"},
      {"/b1:echo", "Illegal command line atom:\nb1:echo"},
      {"/b4:\"x\"", "Illegal command line atom:\nb4:\"x\""},
      {"/%s%n", "Illegal command line atom:\n%s%n"},
  };
  for (const Case& c : cases) {
    Interpreted r = Interpret(c.Atom);
    EXPECT_FALSE(r.Ok) << c.Atom;
    EXPECT_EQ(r.Message, c.Message) << c.Atom;
  }
}

// A lone switch character leaves an empty option, which is accepted and sets nothing.
TEST(InterpretCommandLineAtom, BareSwitchCharacterIsIgnored) {
  for (const char* atom : {"/", "-"}) {
    Interpreted r = Interpret(atom);
    EXPECT_TRUE(r.Ok) << atom;
    EXPECT_FALSE(r.Values.AutomaticMode || r.Values.UninstallMode) << atom;
  }
}

// Values may be bare or quoted, and an empty value after the colon stays empty. Only a pair of
// outer quotes is removed, so inner quotes survive.
TEST(InterpretCommandLineAtom, DirectoryAndProductName) {
  struct Case {
    const char* Atom;
    const char* InstallDir;
    const char* ProductName;
  } cases[] = {
      {"/d:\"C:\\Some Dir\"", "C:\\Some Dir", ""},
      {"/D:C:\\Dir", "C:\\Dir", ""},
      {"/d:\"C:\\Dir\"", "C:\\Dir", ""},
      {"/d:", "", ""},
      {"/n:\"The \"Best\" Tool\"", "", "The \"Best\" Tool"},
      {"-N:Tool", "", "Tool"},
      {"/n:\"Tool", "", "\"Tool"},  // only a pair of surrounding quotes goes
  };
  for (const Case& c : cases) {
    Interpreted r = Interpret(c.Atom);
    EXPECT_TRUE(r.Ok) << c.Atom;
    EXPECT_STREQ(r.Values.InstallDir.c_str(), c.InstallDir) << c.Atom;
    EXPECT_STREQ(r.Values.ProductName.c_str(), c.ProductName) << c.Atom;
  }
}

// Every row turns on uninstall mode; the target is empty unless a name follows the colon.
TEST(InterpretCommandLineAtom, Uninstall) {
  struct Case {
    const char* Atom;
    const char* Target;
  } cases[] = {
      {"/u", ""},  // no name: the caller asks for one
      {"/U:\"My Product\"", "My Product"},
      {"/u:name", "name"},
      {"/uninstall", ""},  // any atom beginning with U, a colon only brings a name
      {"-u:", ""},
  };
  for (const Case& c : cases) {
    Interpreted r = Interpret(c.Atom);
    EXPECT_TRUE(r.Ok) << c.Atom;
    EXPECT_TRUE(r.Values.UninstallMode) << c.Atom;
    EXPECT_STREQ(r.Values.UninstallTarget.c_str(), c.Target) << c.Atom;
  }
}

TEST(InterpretCommandLineAtom, ProgramAndBatchCommands) {
  // Backquotes become double quotes, and the closing quote is dropped.
  Interpreted r = Interpret("/R:\"C:\\app.exe `arg one`\"");
  EXPECT_TRUE(r.Ok);
  EXPECT_STREQ(r.Values.RunOnExit.c_str(), "C:\\app.exe \"arg one\"");

  r = Interpret("/r:\"notepad");  // the closing quote is optional
  EXPECT_STREQ(r.Values.RunOnExit.c_str(), "notepad");

  // In batch commands ~~ also becomes CRLF, including at the end: "c~~del d~~" gives two
  // CRLF-ended lines.
  r = Interpret("/b1:\"copy `a b` c~~del d~~\"");
  EXPECT_TRUE(r.Ok);
  EXPECT_STREQ(r.Values.PreInstallBatchExtra.c_str(), "copy \"a b\" c\r\ndel d\r\n");

  r = Interpret("/b2:\"echo two\"");
  EXPECT_STREQ(r.Values.PostInstallBatchExtra.c_str(), "echo two");
  r = Interpret("-B3:\"echo three\"");
  EXPECT_STREQ(r.Values.ExitBatchExtra.c_str(), "echo three");
  // r was replaced by a fresh Interpret result, so B3 set only its own field.
  EXPECT_TRUE(r.Values.PreInstallBatchExtra.IsEmpty());
}

TEST(ReadCommandLineAtoms, ReadsEveryAtomBeforeReporting) {
  CommandLineValues values;
  String message;
  // The quoted space keeps "My Product" inside one atom, so /a is still seen as the second atom.
  ASSERT_TRUE(ReadCommandLineAtoms("/u:\"My Product\" /a", values, message));
  EXPECT_TRUE(values.UninstallMode);
  EXPECT_TRUE(values.AutomaticMode);
  EXPECT_STREQ(values.UninstallTarget.c_str(), "My Product");
  // An atom given twice replaces the earlier value.
  ASSERT_TRUE(ReadCommandLineAtoms("/b1:\"one\" /b1:\"two\"", values, message));
  EXPECT_STREQ(values.PreInstallBatchExtra.c_str(), "two");
}

// The atom before the bad one is already applied, so AutomaticMode is set even though the call
// fails; /x after foo is never looked at.
TEST(ReadCommandLineAtoms, StopsAtTheFirstBadAtom) {
  CommandLineValues values;
  String message;
  EXPECT_FALSE(ReadCommandLineAtoms("/a foo /x", values, message));
  EXPECT_STREQ(message.c_str(), "Unexpected command line parameter:\nfoo");
  EXPECT_TRUE(values.AutomaticMode);
}

TEST(ReadCommandLineAtoms, LooksAtNineteenAtomsOnly) {
  std::string nineteen;
  // Each "/a " is three characters, which substr(3) below relies on to make eighteen.
  for (int i = 0; i < kMaxCommandLineAtoms; ++i) nineteen += "/a ";
  CommandLineValues values;
  String message;
  // The 20th and later atoms are ignored, illegal ones included.
  EXPECT_TRUE(ReadCommandLineAtoms((nineteen + "/x foo /y /z /w /v").c_str(), values, message));
  EXPECT_TRUE(ReadCommandLineAtoms((nineteen + "/d:\"C:\\Late\"").c_str(), values, message));
  // values also came through the earlier call, which set no directory, so an empty InstallDir
  // shows that the late /d: was never taken.
  EXPECT_TRUE(values.InstallDir.IsEmpty());
  // The 19th is still read.
  std::string eighteen = nineteen.substr(3);
  // Eighteen /a atoms and then /x: the 19th atom is still interpreted and fails.
  EXPECT_FALSE(ReadCommandLineAtoms((eighteen + "/x").c_str(), values, message));
  EXPECT_STREQ(message.c_str(), "Illegal command line atom:\nx");
}

TEST(ReadCommandLineAtoms, EmptyOrBlankLineSetsNothing) {
  // The first atom is empty, so the loop ends at once and the defaults stay.
  for (const char* text : {"", "   ", "\t\r\n"}) {
    CommandLineValues values;
    String message;
    EXPECT_TRUE(ReadCommandLineAtoms(text, values, message));
    EXPECT_FALSE(values.AutomaticMode || values.UninstallMode);
  }
}

// Rows cover a quoted path with spaces kept whole and leading blanks trimmed. An unquoted path is
// cut at the first space, and C:\My then gains .EXE because it has no dot. A dot in a directory
// does not count, doubled quotes collapse, an unclosed quote runs to the end, and a tab stays.
// Empty or blank-quoted names stay empty without .EXE.
TEST(InstallerPathFromCommandLine, Table) {
  struct Case {
    const char* CommandLine;
    const char* Path;
  } cases[] = {
      {"\"C:\\My Files\\setup.exe\" /a", "C:\\My Files\\setup.exe"},
      {"  \"C:\\My Files\\setup\" /a", "C:\\My Files\\setup.EXE"},
      {"C:\\My Files\\setup.exe /a", "C:\\My.EXE"},  // unquoted: cut at the first space
      {"C:\\dir.d\\setup", "C:\\dir.d\\setup.EXE"},
      {"setup.exe", "setup.exe"},
      {"\"C:\\a\"\"b\\setup.exe\"", "C:\\a\"b\\setup.exe"},
      {"\"C:\\unclosed\\setup.exe /a", "C:\\unclosed\\setup.exe /a"},
      {"C:\\tool\tx", "C:\\tool\tx.EXE"},  // only a space ends an unquoted name
      {"", ""},
      {"\"\" /a", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(InstallerPathFromCommandLine(c.CommandLine).c_str(), c.Path) << c.CommandLine;
  }
}

TEST(UsageText, ExactTextWithMessageAndProgramAsArguments) {
  // The message and program name carry %s, %n and %d, and the expected text holds them verbatim.
  String text = UsageText("Illegal command line atom:\n%s%n", "setup %d.exe");
  EXPECT_STREQ(
      text.c_str(),
      "Illegal command line atom:\n%s%n\r\n\r\nUsage:\r\nsetup %d.exe [/a] [/b1:\"commands\"] "
      "[/b2:\"commands\"] [/b3:\"commands\"] [/d:\"dir\"] [/n:\"name\"] [/u:\"name\"] "
      "[/r:\"program\"]\r\n\r\n"
      "/a"
      "                  "
      "\tAutomatic mode.\r\n"
      "/d:\"dir\""
      "        "
      "\tOverride installation directory.\r\n"
      "/b1:\"commands\"\tAdd commands to the end of the Pre-Installation Batch.\r\n"
      "/b2:\"commands\"\tAdd commands to the end of the Post-Installation Batch.\r\n"
      "/b3:\"commands\"\tAdd commands to the end of the Installation-Exit Batch.\r\n"
      "/n:\"name\"\tOverride product name.\r\n"
      "/u:\"name\"\tUninstall product by name.\r\n"
      "/r:\"program\"\tRun the specified program after a successful installation.");
}

}  // namespace
}  // namespace qelu
