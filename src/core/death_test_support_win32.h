#pragma once
// For death tests, whose boxes and fatal texts happen in a child process: they are written to
// stderr on one line (CR and LF shown as <CR> and <LF>), where the parent's regular expression can
// find them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/user_interface_win32.h"

namespace qelu {

inline std::string OneLine(const char* text) {
  std::string line;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r') {
      line += "<CR>";
    } else if (*p == '\n') {
      line += "<LF>";
    } else {
      line += *p;
    }
  }
  return line;
}

class StderrUi : public UserInterface {
 public:
  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags) override {
    fprintf(stderr, "box owner=%lX caption=%s flags=0x%X text=%s|",
            static_cast<unsigned long>(reinterpret_cast<uintptr_t>(owner)),
            OneLine(caption).c_str(), flags, OneLine(text).c_str());
    fflush(stderr);
    return IDOK;
  }
  INT_PTR RunDialog(HINSTANCE, const char*, HWND, DLGPROC, LPARAM) override { return IDCANCEL; }
  LPITEMIDLIST BrowseForFolder(BROWSEINFOA*) override { return nullptr; }
};

// A fatal sink that prints the text and exits with 1, as the stub's sink does after its box.
[[noreturn]] inline void PrintFatalTextAndExit(const char* text) {
  fprintf(stderr, "fatal text=%s|", OneLine(text).c_str());
  fflush(stderr);
  std::_Exit(1);
}

}  // namespace qelu
