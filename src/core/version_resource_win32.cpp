/*
 * Reads a file's version resource into a String buffer and looks values up in it with
 * VerQueryValueA. VersionStringValue chains the steps: it reads the block and takes the first
 * translation, or the default when the table is missing or shorter than one entry. It then builds
 * "\StringFileInfo\<language><code page>\<name>", queries that path and drops trailing NULs.
 * FileVersionText cleans the resulting "FileVersion" text with CleanVersionText.
 */
#include "core/version_resource_win32.h"

#include <windows.h>

#include "core/version_text.h"

namespace qelu {

bool ReadVersionBlock(const String& file, String& block) {
  block.Clear();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  // A size of zero means no resource or an unreadable file; the int cast also turns a size above
  // INT_MAX negative, which is rejected.
  if (static_cast<int>(size) <= 0) return false;
  if (!block.SetLengthWithoutMemoryHandler(static_cast<int>(size))) return false;
  // handle goes back exactly as GetFileVersionInfoSizeA set it; on failure the block keeps its
  // allocated length, so callers must go by the return value.
  return GetFileVersionInfoA(file.c_str(), handle, size, block.Buffer()) != 0;
}

bool QueryVersionValue(String& block, const char* sub_block, String& value) {
  void* data = nullptr;
  UINT length = 0;
  if (block.IsEmpty() || !VerQueryValueA(block.Buffer(), sub_block, &data, &length)) return false;
  // The length is whatever VerQueryValueA reports and may include NULs at the end of a string
  // value; VersionStringValue removes them.
  value.Assign(static_cast<const char*>(data), static_cast<int>(length));
  return true;
}

bool VersionTranslations(String& block, String& translations) {
  if (QueryVersionValue(block, "\\VarFileInfo\\Translation", translations) &&
      translations.Length() >= 4) {
    return true;
  }
  translations = DefaultVersionTranslation();
  return false;
}

bool VersionStringValue(const String& file, const char* name, String& value) {
  value.Clear();
  String block;
  if (!ReadVersionBlock(file, block)) return false;
  String translations;
  // The result is ignored on purpose: on false translations already holds the default, and the
  // lookup goes on with it.
  VersionTranslations(block, translations);
  String path("\\StringFileInfo\\");
  path += VersionTranslationText(translations, 0);
  path += '\\';
  path += name;
  if (!QueryVersionValue(block, path.c_str(), value)) return false;
  RemoveTrailingNuls(value);
  return true;
}

String FileVersionText(const String& file, bool normalise) {
  String value;
  if (!VersionStringValue(file, "FileVersion", value)) return String();
  return CleanVersionText(value, normalise);
}

}  // namespace qelu
