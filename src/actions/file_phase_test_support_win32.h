#pragma once
// For the Win32 tests of the file phase: a run with numbered texts whose restart-time moves reach
// the pending renames of the NT family, whatever version Wine plays, in a scratch directory, with
// the pending renames and the retry pauses of the file layer kept out of the way.
#include <windows.h>

#include <string>

#include "actions/pending_renames_test_support_win32.h"
#include "actions/reboot_operations_win32.h"
#include "core/date_time_win32.h"
#include "core/file_test_support_win32.h"
#include "core/run_win32.h"
#include "core/seams.h"
#include "core/text_source_test_support.h"
#include "core/unique_handle_win32.h"

namespace qelu {

class FilePhaseTestBase {
 protected:
  FilePhaseTestBase()
      : move_file_ex_(reinterpret_cast<MoveFileExFunction>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExA")))),
        nt_family_{true, move_file_ex_},
        in_force_(Seams{.DelayedOperations = &nt_family_}),
        run_in_force_(run_) {
    run_.Texts = &texts_;
  }

  // The local time that the file's last write carries.
  static DateTime LastWriteOf(const String& path) {
    const UniqueFileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME creation{}, access{}, write{};
    if (!file || !GetFileTime(file.Get(), &creation, &access, &write)) return DateTime();
    return DateTimeFromFileTime(write);
  }

  static bool SetLastWrite(const String& path, const DateTime& local) {
    FILETIME local_time, utc;
    const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    return file && LocalFileTimeFromDateTime(local, &local_time) &&
           LocalFileTimeToFileTime(&local_time, &utc) &&
           SetFileTime(file.Get(), nullptr, nullptr, &utc);
  }

  static std::string Text(const String& text) { return Std(text); }

  // The temporary file that a registered replacement in log names (empty for none); it is deleted
  // when the test ends.
  String RegisteredTemporaryFile(const String& log) {
    const std::string text = Std(log);
    const std::string lead = "Temporary file is \"";
    const size_t start = text.find(lead);
    if (start == std::string::npos) return String();
    const size_t from = start + lead.size();
    temporary_ = text.substr(from, text.find('"', from) - from).c_str();
    return temporary_;
  }
  ~FilePhaseTestBase() {
    if (!temporary_.IsEmpty()) DeleteFileA(temporary_.c_str());
  }

  ScratchDirectory scratch_;
  RecordedPauses pauses_;
  SavedPendingRenames saved_renames_;
  // "<id>" for every id, so that a test sees which text was used where.
  FakeTexts texts_{"<%d>"};
  MoveFileExFunction move_file_ex_;
  DelayedOperationSupport nt_family_;
  ScopedSeams in_force_;
  Run run_;
  ScopedRun run_in_force_;
  String temporary_;
};

}  // namespace qelu
