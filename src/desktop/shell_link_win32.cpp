#include "desktop/shell_link_win32.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shlobj.h>

#include "core/file_system_win32.h"
#include "core/path.h"
#include "core/unique_handle_win32.h"
#include "desktop/shortcut_text.h"

namespace qelu {
namespace {

// The wide path that IPersistFile::Save takes, its terminator included.
constexpr int kWidePathCharacters = MAX_PATH;

// Leaves the reason of a failed call of the link object where the failure report reads it.
bool Failed(HRESULT result) {
  SetLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                          : static_cast<DWORD>(result));
  return false;
}

}  // namespace

bool CreateShellLink(String& link_path, const LinkTarget& link) {
  UniqueCom<IShellLinkA> shell_link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(shell_link.Put()));
  if (FAILED(result) || !shell_link) return Failed(FAILED(result) ? result : E_NOINTERFACE);
  IShellLinkA& object = *shell_link.Get();
  // The link object answers each of these for itself; a value it refuses leaves the link without
  // it, and only the save decides.
  (void)object.SetPath(link.Target.c_str());
  (void)object.SetIconLocation((link.Icon.IsEmpty() ? link.Target : link.Icon).c_str(), 0);
  if (!link.Arguments.IsEmpty()) (void)object.SetArguments(link.Arguments.c_str());
  if (!link.WorkingDir.IsEmpty()) (void)object.SetWorkingDirectory(link.WorkingDir.c_str());

  UniqueCom<IPersistFile> file;
  result = object.QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()));
  if (FAILED(result) || !file) return Failed(FAILED(result) ? result : E_NOINTERFACE);

  AddLinkSuffix(link_path);
  const String directory = DirectoryPart(link_path);
  if (!directory.IsEmpty() && !CreateDirectoryChain(directory)) return false;
  // One character is kept for the terminator: a longer path fails here (the last error says the
  // buffer is too small) instead of reaching the link object unterminated.
  WCHAR wide[kWidePathCharacters] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, link_path.c_str(), link_path.Length(), wide,
                           kWidePathCharacters - 1)) {
    return false;
  }
  result = file.Get()->Save(wide, TRUE);
  if (result != S_OK) return Failed(FAILED(result) ? result : E_FAIL);
  return true;
}

}  // namespace qelu
