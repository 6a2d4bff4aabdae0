#include "ui/modal_dialog_win32.h"

#include "core/run_win32.h"
#include "core/user_interface_win32.h"

namespace qelu {

INT_PTR RunModalDialog(const char* template_name, DLGPROC procedure, LPARAM parameter) {
  // A null instance finds the templates in the executable's own module, as in tests.
  Run* run = CurrentRun();
  return Ui().RunDialog(run ? run->Instance : nullptr, template_name,
                        run ? run->MainWindow : nullptr, procedure, parameter);
}

void SetDialogTexts(HWND dialog, std::initializer_list<DialogText> texts) {
  for (const DialogText& text : texts) {
    String value = LocalizedText(text.StringId);
    if (text.Control == kDialogCaption) {
      SetWindowTextA(dialog, value.c_str());
    } else {
      SetDlgItemTextA(dialog, text.Control, value.c_str());
    }
  }
}

String DialogItemText(HWND dialog, int control) {
  HWND item = GetDlgItem(dialog, control);
  String text;
  const int length = GetWindowTextLengthA(item);
  if (length <= 0 || !text.SetLength(length)) return text;
  GetWindowTextA(item, text.Buffer(), length + 1);
  // The length asked for first may be more than the text holds (it is an upper bound).
  text.RecomputeLength();
  return text;
}

}  // namespace qelu
