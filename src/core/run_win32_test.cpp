/*
 * Tests the run helpers against a run installed with ScopedRun and a ScriptedUi that records boxes
 * instead of showing them. Windows are either fake handles that are only compared, or real
 * top-level windows whose procedure prints their destruction on stderr. Queue tests drain the
 * queue first, post thread messages, then use QueueHolds to see whether the helper took them.
 * Death tests run ShutdownAndExit and AskCancel in a child process and match its exit code and
 * stderr.
 */
#include "core/run_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/death_test_support_win32.h"
#include "core/scripted_ui_test_support_win32.h"
#include "core/text_source_test_support.h"

namespace qelu {
namespace {

// Only compared with BoxOwner and with the owners the scripted UI records; no window call ever
// receives it.
HWND FakeWindow(uintptr_t value) { return reinterpret_cast<HWND>(value); }

// A top-level window that reports its own destruction on stderr, for the shutdown tests.
LRESULT CALLBACK ReportingWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) {
    char name[64] = "";
    GetWindowTextA(window, name, sizeof name);
    // The '|' after each report lets the death test match both destructions, in order, with one
    // pattern.
    fprintf(stderr, "destroyed %s (minimized=%d)|", name, IsIconic(window) ? 1 : 0);
    fflush(stderr);
  }
  return DefWindowProcA(window, message, w, l);
}

HWND MakeWindow(const char* name) {
  // Registered once per process by the static lambda, since registering the same class name a
  // second time fails.
  static ATOM atom = [] {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = ReportingWindowProc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "QeluRunTestWindow";
    return RegisterClassA(&window_class);
  }();
  // A zero atom means registration failed, and CreateWindowA below would then return null.
  EXPECT_NE(atom, 0);
  return CreateWindowA("QeluRunTestWindow", name, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                       nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Dispatched, not just removed: an undispatched WM_PAINT stays due and would come back forever.
void DrainQueue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

bool QueueHolds(UINT message_id) {
  MSG message;
  // PM_NOREMOVE only looks, so a later DrainQueue still finds the message.
  return PeekMessageA(&message, nullptr, message_id, message_id, PM_NOREMOVE) != 0;
}

TEST(BoxOwner, ProgressDialogThenMainWindowThenNone) {
  // Checked with no run at all, then the previous run is put back before the scoped one goes in.
  qelu::Run* previous = SetCurrentRun(nullptr);
  EXPECT_EQ(BoxOwner(), nullptr);
  SetCurrentRun(previous);

  qelu::Run run;
  ScopedRun scope(run);
  // A run with neither window still gives no owner.
  EXPECT_EQ(BoxOwner(), nullptr);
  run.MainWindow = FakeWindow(0x100);
  EXPECT_EQ(BoxOwner(), FakeWindow(0x100));
  run.ProgressDialogWindow = FakeWindow(0x200);
  EXPECT_EQ(BoxOwner(), FakeWindow(0x200));
}

TEST(ShowError, ShowsTheFormattedTextWithTheErrorCaption) {
  qelu::Run run;
  run.MainWindow = FakeWindow(0x100);
  ScopedRun scope(run);
  ScopedScriptedUi ui;
  // The value carries %s, which must come through literally because values are never read as
  // formats.
  ShowError("Cannot open %s (%d)", {"C:\\a b\\%s.txt", 5});
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Ui.Boxes[0].Text, "Cannot open C:\\a b\\%s.txt (5)");
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "Error");  // no string table: the fixed caption
  EXPECT_EQ(ui.Ui.Boxes[0].Flags, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(ui.Ui.Boxes[0].Owner, FakeWindow(0x100));
}

TEST(ShowError, WhenNothingIsShown) {
  // Each case calls both ShowError and ShowErrorText, so a shown case records two boxes; the
  // ~kFlagErrorsInAutomaticMode case sets every other flag, and still nothing is shown.
  struct Case {
    bool Automatic;
    uint64_t ProductFlags;
    const char* Text;
    bool Shown;
  } cases[] = {
      {false, 0, "failed", true},
      {true, 0, "failed", false},
      {true, kFlagErrorsInAutomaticMode, "failed", true},
      {true, ~kFlagErrorsInAutomaticMode, "failed", false},
      {false, 0, "", false},
      {false, 0, " \t\r\n ", false},
      {false, 0, " x ", true},
  };
  for (const Case& c : cases) {
    qelu::Run run;
    run.AutomaticMode = c.Automatic;
    run.ProductFlags = c.ProductFlags;
    ScopedRun scope(run);
    ScopedScriptedUi ui;
    ShowError("%s", {c.Text});
    ShowErrorText(String(c.Text));
    EXPECT_EQ(ui.Ui.Boxes.size(), c.Shown ? 2u : 0u) << c.Automatic << " '" << c.Text << "'";
  }
}

TEST(LocalizedText, FilledOnlyAtTheConversionsTheCallerDeclares) {
  EXPECT_EQ(LocalizedText(12, {"Master"}), "");  // no texts handed to the run
  qelu::Run run;
  FakeTexts texts;
  texts.Texts[12] = "%n%x 100% sicher: %s fehlt (%d)";
  texts.Texts[16] = "Laufwerk %c: ist nicht bereit, %%s";
  run.Texts = &texts;
  ScopedRun scope(run);
  // The one value fills the first %s only; %n, %x, the bare % and the unfilled %d stay as they
  // are, and the value's own %s%n is not read again.
  EXPECT_EQ(LocalizedText(12, {"50% %s%n"}), "%n%x 100% sicher: 50% %s%n fehlt (%d)");
  // With values, %c takes the character and %% becomes %; without values the next call gets the
  // text unchanged, %c and %% included.
  EXPECT_EQ(LocalizedText(16, {'Q'}), "Laufwerk Q: ist nicht bereit, %s");
  EXPECT_EQ(LocalizedText(16), "Laufwerk %c: ist nicht bereit, %%s");
  // An id the texts lack gives empty even when values are given.
  EXPECT_EQ(LocalizedText(99, {1}), "");
}

TEST(ShowError, ALocalizedTextThatIsNoFormat) {
  qelu::Run run;
  FakeTexts texts;
  texts.Texts[21] = "Fehler %s";
  texts.Texts[61] = "<product> 100% sure: %s%n is not supported %d";
  run.Texts = &texts;
  ScopedRun scope(run);
  ScopedScriptedUi ui;
  ShowErrorText(LocalizedText(61, {"Windows 98"}));
  // Text 61 fetched without values keeps its %s, and as a value of ShowError it is not read again.
  ShowError("%s\r\n%s", {LocalizedText(61), "C:\\%d%s"});
  ASSERT_EQ(ui.Ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Ui.Boxes[0].Text, "<product> 100% sure: Windows 98%n is not supported %d");
  // The caption's %s stays: the caption is used as it stands, never filled.
  EXPECT_EQ(ui.Ui.Boxes[0].Caption, "Fehler %s");
  EXPECT_EQ(ui.Ui.Boxes[1].Text, "<product> 100% sure: %s%n is not supported %d\r\nC:\\%d%s");
}

TEST(AskCancel, NoReturnsToTheCaller) {
  qelu::Run run;
  run.ProgressDialogWindow = FakeWindow(0x200);
  ScopedRun scope(run);
  ScopedScriptedUi ui;
  // Without this scripted No, a yes/no box would default to IDYES and end the process.
  ui.Ui.Answers.push_back(IDNO);
  AskCancel();
  ASSERT_EQ(ui.Ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Ui.Boxes[0].Flags, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
  EXPECT_EQ(ui.Ui.Boxes[0].Owner, FakeWindow(0x200));
}

TEST(AskCancelDeathTest, YesEndsTheProcessWithCode1) {
  // Reaching the fprintf and _Exit(7) would mean AskCancel returned; the expected exit code 1
  // rules that out.
  EXPECT_EXIT(
      {
        ScopedScriptedUi ui;
        ui.Ui.Answers.push_back(IDYES);
        AskCancel();
        fprintf(stderr, "returned");
        std::_Exit(7);
      },
      testing::ExitedWithCode(1), "");
}

TEST(LastErrorText, SystemTextOrEmpty) {
  // Error 0 has no system text, so the result is empty.
  SetLastError(0);
  EXPECT_TRUE(LastErrorText().IsEmpty());
  SetLastError(ERROR_FILE_NOT_FOUND);
  String text = LastErrorText();
  EXPECT_FALSE(text.IsBlank());
  SetLastError(ERROR_ACCESS_DENIED);
  // Two different errors give different texts, so the code really is looked up.
  EXPECT_NE(LastErrorText(), text);
}

TEST(AppendFailureReport, AddsOneParagraphWithTheLastError) {
  SetLastError(ERROR_PATH_NOT_FOUND);
  String error = LastErrorText();
  ASSERT_FALSE(error.IsBlank());
  String report = "earlier\r\n";
  // Set again because the LastErrorText call above may itself have changed the thread's last
  // error.
  SetLastError(ERROR_PATH_NOT_FOUND);
  AppendFailureReport(report, "C:\\Dir\\%s.dll");
  // The localized lead-in is empty until a string table is loaded.
  String expected = "earlier\r\n C:\\Dir\\%s.dll\r\n";
  expected += error;
  expected += "\r\n";
  EXPECT_EQ(report, expected);
}

TEST(AppendFailureReport, LeadInAndPathAreNeverFormats) {
  qelu::Run run;
  FakeTexts texts;
  texts.Texts[31] = "Fehler 100%: %s%n";
  run.Texts = &texts;
  ScopedRun scope(run);
  // A path far longer than any working buffer of a formatter.
  const std::string deep = "C:\\" + std::string(70000, 'd') + "\\%s.dll";
  String report;
  // Error 0 gives an empty error text, so the paragraph ends with two line breaks.
  SetLastError(0);
  AppendFailureReport(report, deep.c_str());
  EXPECT_EQ(std::string(report.c_str()), "Fehler 100%: %s%n " + deep + "\r\n\r\n");
}

TEST(PumpMessages, TrueOnlyForCloseDestroyOrQuit) {
  // Starts from an empty queue so that only the posted messages are seen.
  DrainQueue();
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
  EXPECT_FALSE(PumpMessages());
  // The ordinary message was dispatched and removed, yet PumpMessages gave false.
  EXPECT_FALSE(QueueHolds(WM_USER + 1));

  HWND window = MakeWindow("pumped");
  DrainQueue();
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0);
  // The WM_CLOSE reaches DefWindowProcA, which destroys the window; the WM_DESTROY report this
  // prints is captured and thrown away.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PumpMessages());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(QueueHolds(WM_USER + 2));  // returned at once, the rest stays queued
  DrainQueue();

  // WM_QUIT ends the pump with true as well.
  PostQuitMessage(0);
  EXPECT_TRUE(PumpMessages());
}

TEST(PaceStep, AutomaticModeNeitherWaitsNorPumps) {
  qelu::Run run;
  run.AutomaticMode = true;
  ScopedRun scope(run);
  SetPaceMark();
  DrainQueue();
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  // Would wait a minute if it ran; the message still queued shows that it did not pump either.
  PaceStep(60000);
  EXPECT_TRUE(QueueHolds(WM_USER + 3));
  DrainQueue();
}

// A lower bound only: a slow machine may wait longer, never shorter.
TEST(PaceStep, WaitsUntilThePhaseLastedTheRequestedTime) {
  // With 0 the whole 300 ms is waited, with 200 only the remaining 100 ms or so.
  for (DWORD already_passed : {0u, 200u}) {
    qelu::Run run;
    ScopedRun scope(run);
    DrainQueue();
    run.PaceMark = GetTickCount() - already_passed;
    PaceStep(300);
    EXPECT_GE(GetTickCount() - run.PaceMark, 300u) << already_passed;
  }
}

TEST(PaceStep, PumpsAndStopsOnceThePhaseLastedLongEnough) {
  qelu::Run run;
  ScopedRun scope(run);
  // The phase already lasted 5000 ms, more than the 1000 asked for, yet the first round pumps
  // before it checks, so the posted message is gone.
  run.PaceMark = GetTickCount() - 5000;
  DrainQueue();
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 4, 0, 0);
  PaceStep(1000);
  EXPECT_FALSE(QueueHolds(WM_USER + 4));
}

TEST(PaceStep, StopsWhenTheQueueAsksToQuit) {
  qelu::Run run;
  ScopedRun scope(run);
  SetPaceMark();
  DrainQueue();
  // The first pump meets WM_QUIT, so PaceStep returns in its first round; the test passes by not
  // hanging.
  PostQuitMessage(0);
  PaceStep(600000);  // would wait ten minutes
  SUCCEED();
}

TEST(PaceStep, MarkFarFromNowEndsTheWait) {
  qelu::Run run;
  ScopedRun scope(run);
  // Half the tick range away, the elapsed time reads either as negative or as far beyond 600000,
  // so either way the first round returns.
  run.PaceMark = GetTickCount() - 0x80000000u;
  PaceStep(600000);
  SUCCEED();
}

TEST(WaitCursor, OnAndOff) {
  WaitCursorOn();
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  WaitCursorOff();
  EXPECT_EQ(GetCursor(), nullptr);
}

TEST(ShutdownAndExitDeathTest, DestroysTheDialogThenTheMinimizedMainWindowAndExitsWith1) {
  // Expects the dialog destroyed first and not minimized, then the main window minimized before
  // its destruction, and exit code 1.
  EXPECT_EXIT(
      {
        qelu::Run run;
        ScopedRun scope(run);
        run.MainWindow = MakeWindow("main");
        run.ProgressDialogWindow = MakeWindow("progress");
        ShutdownAndExit();
      },
      testing::ExitedWithCode(1),
      "destroyed progress \\(minimized=0\\)\\|destroyed main \\(minimized=1\\)\\|");
}

}  // namespace
}  // namespace qelu
