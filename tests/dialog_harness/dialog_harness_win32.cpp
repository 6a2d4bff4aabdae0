// Shows one of the installer's dialogs over a string table whose text of each id in each language
// is "<language> <id>", and tells by its exit code how the user left it:
//
//   dialog_harness.exe language NAME...   the language choice: 10 + the chosen language's index
//   dialog_harness.exe password PASSWORD  20 when the password was given, 21 when refused
//   dialog_harness.exe license TEXT...    the license series: 30 once every text was accepted
//   dialog_harness.exe readme TEXT...     the readme series: 30 once every text was accepted
//
// Every end of the run itself (a cancelled language choice, a declined text) exits with 1.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "archive/string_table.h"
#include "core/run_win32.h"
#include "ui/language_dialog_win32.h"
#include "ui/localized_text.h"
#include "ui/password_dialog_win32.h"
#include "ui/text_series_dialog_win32.h"

namespace qelu {
namespace {

constexpr int kStringCount = 80;
constexpr int kUnknownRequest = 2;

void FillTable(StringTable& table, int count, char** names) {
  table.LanguageNames.SetSize(count);
  for (int i = 0; i < count; ++i) table.LanguageNames[i] = names[i];
  table.StringCount = kStringCount;
  table.Texts.SetSize(kStringCount * count);
  for (int id = 0; id < kStringCount; ++id) {
    for (int j = 0; j < count; ++j) {
      // The series show only the texts given, not the leading ones of ids 63 and 64.
      if (id != 63 && id != 64) table.Entry(id, j)->Format("%s %d", names[j], id);
    }
  }
}

Vector<String> TextsOf(int count, char** texts) {
  Vector<String> out;
  for (int i = 0; i < count; ++i) out.Add(String(texts[i]));
  return out;
}

int Main(HINSTANCE instance, int argc, char** argv) {
  Run run;
  run.Instance = instance;
  run.ProductName = "Widget";
  SetCurrentRun(&run);
  OleInitialize(nullptr);
  if (argc < 2) return kUnknownRequest;
  const char* request = argv[1];
  StringTable table;
  if (strcmp(request, "language") == 0) {
    FillTable(table, argc - 2, argv + 2);
  } else {
    char* english = const_cast<char*>("English");
    FillTable(table, 1, &english);
  }
  StringTableTexts texts(table, &run.ProductName, nullptr);
  run.Texts = &texts;
  if (strcmp(request, "language") == 0 && argc > 2) {
    ChooseLanguage(run, table, nullptr);
    return 10 + table.CurrentLanguage;
  }
  if (strcmp(request, "password") == 0 && argc == 3) {
    return RunPasswordDialog(String(argv[2])) ? 20 : 21;
  }
  if (strcmp(request, "license") == 0)
    return RunLicenseSeries(run, TextsOf(argc - 2, argv + 2)) ? 30 : 31;
  if (strcmp(request, "readme") == 0)
    return RunReadmeSeries(run, TextsOf(argc - 2, argv + 2)) ? 30 : 31;
  return kUnknownRequest;
}

}  // namespace
}  // namespace qelu

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ExitProcess(static_cast<UINT>(qelu::Main(instance, __argc, __argv)));
}
