/*
 * Shows the shell's folder browser rooted at the computer's drives and turns the chosen item list
 * into a file-system path. BrowseForFolder passes the start folder's text through the browser's
 * lParam to BrowserCallback, which centers the browser and selects that folder once it is
 * initialized. Both item lists, the chosen one and the root, are then freed through the shell's
 * allocator.
 */
#include "ui/folder_browser_win32.h"

#include <shlobj.h>

#include "core/run_win32.h"
#include "core/string_ids.h"
#include "core/user_interface_win32.h"
#include "ui/placement_win32.h"

namespace qelu {
namespace {

// Item lists from the shell are freed through the shell's allocator.
void FreeItemList(LPITEMIDLIST list) {
  if (!list) return;
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(list);
    allocator->Release();
  }
}

// start is the lParam set in BrowseForFolder, the start folder's text; TRUE tells
// BFFM_SETSELECTIONA that it is a path rather than an item list. Every message returns 0.
int CALLBACK BrowserCallback(HWND browser, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED) {
    CenterOnScreen(browser);
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, start);
  }
  return 0;
}

}  // namespace

bool BrowseForFolder(HWND owner, const String& start, String& folder) {
  LPITEMIDLIST drives = nullptr;
  // Without the drives' folder as root, nothing is shown and folder is left as it was.
  if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &drives)) || !drives) return false;
  String title = LocalizedText(kDirectoryPrompt);
  char display_name[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pidlRoot = drives;
  info.pszDisplayName = display_name;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowserCallback;
  // The text is read during the browser's initialization, so start must outlive the browse call,
  // which it does as the caller's argument.
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = Ui().BrowseForFolder(&info);
  bool found = false;
  if (chosen) {
    char path[MAX_PATH] = "";
    // An item with no file-system path, or an empty one, leaves folder unchanged and the result
    // false.
    if (SHGetPathFromIDListA(chosen, path) && path[0] != 0) {
      folder = path;
      found = true;
    }
  }
  // FreeItemList ignores null, so a null chosen needs no check here.
  FreeItemList(chosen);
  FreeItemList(drives);
  return found;
}

}  // namespace qelu
