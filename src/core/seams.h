#pragma once
// The points at which tests replace what the system would do: message boxes and dialogs, the clock,
// the pause between two attempts of the file layer, the delayed file operations, the end of the
// Windows session and the opening of a document for the user. A real run never changes them; a
// test installs its own with ScopedSeams, which gives the previous ones back when it ends, so a
// failing test cannot leave one in place.
namespace qelu {

class UserInterface;             // core/user_interface_win32.h
class LocalClock;                // core/date_time.h
struct DelayedOperationSupport;  // actions/reboot_operations_win32.h

struct Seams {
  // Every message box and modal dialog; null: MessageBoxA and DialogBoxParamA.
  UserInterface* Ui = nullptr;
  // "Now" and the time-zone offset; null: the platform's clock.
  const LocalClock* Clock = nullptr;
  // The pause before a file operation is tried again; null: Sleep.
  void (*Pause)(unsigned milliseconds) = nullptr;
  // What the delayed file operations may use; null: what this system offers.
  const DelayedOperationSupport* DelayedOperations = nullptr;
  // The call that ends the session; null: ExitWindowsEx.
  int (*ExitWindows)(unsigned flags, unsigned long reason) = nullptr;
  // Opens a document for the user to read (the install log); null: its application, else Notepad.
  void (*ShowDocument)(const char* path) = nullptr;
};

// The seams in force.
const Seams& CurrentSeams();

// Puts the fields that replacement sets in force on top of the current ones for its lifetime.
class ScopedSeams {
 public:
  explicit ScopedSeams(const Seams& replacement);
  ~ScopedSeams();
  ScopedSeams(const ScopedSeams&) = delete;
  ScopedSeams& operator=(const ScopedSeams&) = delete;

 private:
  Seams previous_;
};

}  // namespace qelu
