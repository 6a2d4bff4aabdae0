/*
 * Wraps the Win32 registry functions in RegistryKey, whose current key and its textual path are
 * replaced by each successful open and restored by Close, which pops the saved pair. Every open
 * goes through OpenOrCreate or OpenExisting and then Push, which builds the new path from a root
 * name or from the current path. Reads query into a small stack buffer first, retry with a buffer
 * sized by that query when the data is longer, and convert the bytes with ValueFromData. Writes go
 * through SetValue, deletes through DeleteValue or the recursive DeleteKey, and ShowRegistryError
 * optionally shows failures of opens and key deletes in a message box.
 */
#include "core/registry_win32.h"

#include "core/run_win32.h"
#include "core/text_fill.h"
#include "core/user_interface_win32.h"

namespace qelu {
namespace {

// RegEnumKeyA writes each name into a buffer of this many characters.
constexpr DWORD kSubkeyNameBuffer = 199;
// The first query of a value goes into a buffer of this size; longer values are queried again.
constexpr DWORD kFirstQuerySize = 32;

// These are the two types whose data ValueFromData cuts at the first NUL.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Turns the data of one query into value. A string value ends at its first NUL within the reported
// size, so neither the terminator nor anything after it reaches the text.
bool ValueFromData(DWORD type, const char* data, DWORD size, Value& value) {
  // length starts at the reported size and for text shrinks to the index of the first NUL:
  // "abc\0def" with size 8 gives 3, while "xyz" stored with size 3 and no terminator keeps all 3.
  int length = static_cast<int>(size);
  if (IsTextType(type)) {
    for (int i = 0; i < length; ++i) {
      if (data[i] == '\0') {
        length = i;
        break;
      }
    }
    value.SetText(data, length);
    return true;
  }
  // The whole reported size is kept as text, so the inner NULs and terminators of a REG_MULTI_SZ
  // survive just like binary bytes.
  if (type == REG_BINARY || type == REG_MULTI_SZ) {
    value.SetText(data, length);
    return true;
  }
  // Only exactly four bytes convert; a 2-byte REG_DWORD or any other type falls through to false
  // and value is not touched. memcpy reads the number whatever the alignment of the char buffer.
  if (type == REG_DWORD && size == 4) {
    DWORD number;
    memcpy(&number, data, 4);
    value.SetInteger(number);
    return true;
  }
  return false;
}

// Splits at the last backslash: "A\B\C" returns "A\B" with tail "C"; text without a backslash
// returns an empty path and puts the whole text in tail.
String CutAtLastBackslash(const String& text, String& tail) {
  const int slash = text.FindCharBackward('\\');
  if (slash < 0) {
    tail = text;
    return String();
  }
  tail = text.Middle(slash + 1);
  return text.Middle(0, slash);
}

// Relative to the root that ProductRoot picks, so "X" becomes "Software\X".
String ProductKeyPath(const char* name) {
  String path("Software\\");
  path += name;
  return path;
}

HKEY ProductRoot(bool per_user) { return per_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

}  // namespace

// Push treats a non-empty result as the sign that parent is a root, so the new path starts with
// this name.
const char* RegistryRootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT\\";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER\\";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE\\";
  if (root == HKEY_USERS) return "HKEY_USERS\\";
  if (root == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG\\";
  return "";
}

void ShowRegistryError(LONG error, unsigned flags) {
  // The registry calls return their error instead of setting the thread's last error; it is set
  // here so that the box and any later reader see the failure that really happened.
  SetLastError(static_cast<DWORD>(error));
  if (!(flags & RegShowErrors)) return;
  const String text = LastErrorText();
  if (!text.IsEmpty()) {
    Ui().ShowMessageBox(nullptr, text.c_str(), "Registry Error", MB_ICONERROR);
  }
  // Showing the box may run calls that change the last error, so it is set to error once more
  // before returning.
  SetLastError(static_cast<DWORD>(error));
}

// The new path is the root name plus subkey when parent is a root, the current path plus a
// backslash plus subkey when parent is the current key, and subkey alone for any other handle. For
// example, path_ "HKEY_CURRENT_USER\Software\X" and subkey "A" give
// "HKEY_CURRENT_USER\Software\X\A".
void RegistryKey::Push(HKEY parent, UniqueRegistryKey key, const char* subkey) {
  String path;
  if (*RegistryRootName(parent)) {
    path = RegistryRootName(parent);
  } else if (parent == key_.Get() && !path_.IsEmpty()) {
    path = path_;
    if (!path.LastIs('\\')) path += '\\';
  }
  path += subkey;
  // path_ must be read before this move empties it; the old key and path go to saved_keys_ so
  // Close can restore them.
  saved_keys_.push_back({std::move(key_), std::move(path_)});
  key_ = std::move(key);
  path_ = std::move(path);
}

RegistryOpenResult RegistryKey::OpenExisting(HKEY parent, const char* subkey, REGSAM access,
                                             unsigned flags) {
  UniqueRegistryKey key;
  // On failure nothing is pushed, so the current key stays exactly as it was.
  const LONG result = RegOpenKeyExA(parent, subkey, 0, access, key.Put());
  if (result != ERROR_SUCCESS) {
    ShowRegistryError(result, flags);
    return RegistryOpenResult::kFailed;
  }
  Push(parent, std::move(key), subkey);
  return RegistryOpenResult::kOpened;
}

RegistryOpenResult RegistryKey::OpenOrCreate(HKEY parent, const char* subkey, unsigned flags) {
  // A null parent fails without any registry call or error box; a null subkey becomes "", which
  // opens parent itself as a new current key.
  if (!parent) return RegistryOpenResult::kFailed;
  if (!subkey) subkey = "";
  if (flags & RegOpenOnly) return OpenExisting(parent, subkey, KEY_ALL_ACCESS, flags);
  UniqueRegistryKey key;
  DWORD disposition = 0;
  // The class parameter takes a non-const char pointer, hence a writable one-character buffer.
  char no_class[1] = "";
  const LONG result = RegCreateKeyExA(parent, subkey, 0, no_class, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, key.Put(), &disposition);
  if (result != ERROR_SUCCESS) {
    ShowRegistryError(result, flags);
    return RegistryOpenResult::kFailed;
  }
  Push(parent, std::move(key), subkey);
  // disposition alone separates kCreated from kOpened; an existing key opened here reports
  // kOpened.
  return disposition == REG_CREATED_NEW_KEY ? RegistryOpenResult::kCreated
                                            : RegistryOpenResult::kOpened;
}

RegistryOpenResult RegistryKey::OpenSubkey(const char* subkey, unsigned flags) {
  // Passing the current handle as parent makes Push extend path_ rather than start a new one.
  if (!key_) return RegistryOpenResult::kFailed;
  return OpenOrCreate(key_.Get(), subkey, flags);
}

RegistryOpenResult RegistryKey::OpenProductKey(const char* name, bool per_user, unsigned flags) {
  return OpenOrCreate(ProductRoot(per_user), ProductKeyPath(name).c_str(), flags);
}

bool RegistryKey::ProductKeyExists(const char* name, bool per_user) {
  return KeyExists(ProductRoot(per_user), ProductKeyPath(name).c_str());
}

bool RegistryKey::KeyExists(HKEY root, const char* subkey) {
  // An empty or null subkey counts as absent instead of asking about root itself. The open asks
  // for full access, so a key that exists but refuses that access also gives false.
  if (!subkey || !*subkey) return false;
  UniqueRegistryKey key;
  return RegOpenKeyExA(root, subkey, 0, KEY_ALL_ACCESS, key.Put()) == ERROR_SUCCESS;
}

// With nothing saved, no key is left open afterwards.
void RegistryKey::Close() {
  key_.Reset();
  path_.Clear();
  if (!saved_keys_.empty()) {
    key_ = std::move(saved_keys_.back().Key);
    path_ = std::move(saved_keys_.back().Path);
    saved_keys_.pop_back();
  }
}

void RegistryKey::CloseAll() {
  while (key_ || !saved_keys_.empty()) Close();
}

// Either pointer may be null to skip that count; false when no key is open or the query fails.
bool RegistryKey::QueryInfo(DWORD* subkeys, DWORD* values) const {
  if (!key_) return false;
  return RegQueryInfoKeyA(key_.Get(), nullptr, nullptr, nullptr, subkeys, nullptr, nullptr, values,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int RegistryKey::SubkeyCount() const {
  DWORD subkeys = 0;
  if (!QueryInfo(&subkeys, nullptr)) return -1;
  return static_cast<int>(subkeys);
}

// A failed count is -1, which is not above 0, so failure reads as having no subkeys.
bool RegistryKey::HasSubkeys() const { return SubkeyCount() > 0; }

bool RegistryKey::IsEmpty() const {
  DWORD subkeys = 0, values = 0;
  // A failed query gives false, so an unreadable key never counts as empty.
  return QueryInfo(&subkeys, &values) && subkeys == 0 && values == 0;
}

// Names are appended after any already in names. A name longer than the 199-character buffer makes
// RegEnumKeyA fail, which ends the loop and stays as the last error.
int RegistryKey::EnumerateSubkeys(std::vector<String>& names) const {
  int count = 0;
  LONG result = ERROR_INVALID_HANDLE;
  if (key_) {
    char name[kSubkeyNameBuffer];
    while ((result = RegEnumKeyA(key_.Get(), count, name, kSubkeyNameBuffer)) == ERROR_SUCCESS) {
      names.emplace_back(name);
      ++count;
    }
  }
  // ERROR_NO_MORE_ITEMS is the normal end and becomes success; with no key open the last error is
  // ERROR_INVALID_HANDLE.
  SetLastError(result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : static_cast<DWORD>(result));
  return count;
}

bool RegistryKey::ValueExists(const char* name) const {
  return key_ &&
         RegQueryValueExA(key_.Get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool RegistryKey::Read(const char* name, Value& value, unsigned flags) const {
  char buffer[kFirstQuerySize];
  DWORD type = 0;
  // size goes in as the buffer size and comes back as the data size, or as the size needed on
  // ERROR_MORE_DATA, e.g. 101 for a 100-character REG_SZ with its terminator.
  DWORD size = sizeof(buffer);
  LONG result = key_ ? RegQueryValueExA(key_.Get(), name, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer), &size)
                     : ERROR_BADKEY;
  if (result == ERROR_SUCCESS) return ValueFromData(type, buffer, size, value);
  if (result == ERROR_MORE_DATA) {
    String data;
    // If the buffer cannot be allocated the read just fails.
    if (!data.SetLength(static_cast<int>(size))) return false;
    result = RegQueryValueExA(key_.Get(), name, nullptr, &type,
                              reinterpret_cast<BYTE*>(data.Buffer()), &size);
    // Only data that fits the buffer sized by the first query is converted; a value that grew in
    // between or any other failure gives false.
    if (result != ERROR_SUCCESS || size > static_cast<DWORD>(data.Length())) return false;
    return ValueFromData(type, data.c_str(), size, value);
  }
  // Only a missing value or having no open key is fatal, and only under RegRequired; every other
  // failure just returns false. path_ and name are printed back to back in the message.
  if ((result == ERROR_FILE_NOT_FOUND || result == ERROR_BADKEY) && (flags & RegRequired)) {
    FatalWithText(
        FillText("The following registry key is required by %s, but is invalid or does not "
                 "exist:\n\n%s%s\n\nIf you have tried moving this program to a different "
                 "computer by copying files, this will not work.  This program must be "
                 "reinstalled.",
                 {ApplicationName(), path_, name})
            .c_str());
  }
  return false;
}

// Any failure to read, including an unconvertible type, gives default_value; a stored 0xFFFFFFFE
// comes back as -2.
int32_t RegistryKey::ReadInteger(const char* name, int32_t default_value, unsigned flags) const {
  Value value;
  return Read(name, value, flags) ? value.ToInt() : default_value;
}

bool RegistryKey::ReadBool(const char* name, bool default_value, unsigned flags) const {
  Value value;
  return Read(name, value, flags) ? value.ToBool() : default_value;
}

String RegistryKey::ReadText(const char* name, const char* default_value, unsigned flags) const {
  Value value;
  return Read(name, value, flags) ? value.ToText() : String(default_value);
}

String RegistryKey::ReadByPath(HKEY root, const String& path_and_name, const char* default_value,
                               unsigned flags) {
  String name;
  // For "Software\X\Value" the key "Software\X" is opened for reading and "Value" read.
  const String path = CutAtLastBackslash(path_and_name, name);
  RegistryKey key;
  if (key.OpenExisting(root, path.c_str(), KEY_READ, flags) == RegistryOpenResult::kFailed) {
    return String(default_value);
  }
  return key.ReadText(name.c_str(), default_value, flags);
}

bool RegistryKey::SetValue(const char* name, DWORD type, const void* data, DWORD size) {
  // With no key open this fails without changing the last error.
  if (!key_) return false;
  const LONG result =
      RegSetValueExA(key_.Get(), name, 0, type, static_cast<const BYTE*>(data), size);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return false;
  }
  return true;
}

bool RegistryKey::WriteInteger(const char* name, uint32_t value, unsigned flags) {
  if ((flags & RegDeleteIfEmpty) && value == 0) {
    // The value is to be absent, and a value that is not there already is.
    (void)DeleteValue(name);
    return true;
  }
  const DWORD number = value;
  return SetValue(name, REG_DWORD, &number, sizeof(number));
}

bool RegistryKey::WriteText(const char* name, const String& text, unsigned flags) {
  if ((flags & RegDeleteIfEmpty) && text.IsEmpty()) {
    // Unlike WriteInteger, a failed delete here, such as of a value that is absent, returns false.
    return DeleteValue(name) == RegistryDeleteResult::kDeleted;
  }
  if (flags & RegBinary) {
    // Exactly Length bytes with no terminator, so embedded NULs such as in "a\0b" survive.
    return SetValue(name, REG_BINARY, text.c_str(), static_cast<DWORD>(text.Length()));
  }
  // The terminating NUL is part of a string value's data; an empty text stores no bytes at all.
  const DWORD type = (flags & RegExpandString) ? REG_EXPAND_SZ : REG_SZ;
  // For example "hello" stores 6 bytes.
  const DWORD size = text.IsEmpty() ? 0 : static_cast<DWORD>(text.Length()) + 1;
  return SetValue(name, type, text.c_str(), size);
}

bool RegistryKey::WriteText(const char* name, const char* text, unsigned flags) {
  return WriteText(name, String(text), flags);
}

bool RegistryKey::WriteBytes(const char* name, const void* bytes, int size, unsigned flags) {
  // Without RegBinary these bytes are stored as a REG_SZ.
  return WriteText(name, String(static_cast<const char*>(bytes), size), flags);
}

bool RegistryKey::WriteValue(const char* name, const Value& value, unsigned flags) {
  // kValueNone always deletes; other kinds delete only under RegDeleteIfEmpty when IsEmpty holds,
  // which the tests expect for a real 0.
  if (value.Kind == kValueNone || ((flags & RegDeleteIfEmpty) && value.IsEmpty())) {
    return DeleteValue(name) == RegistryDeleteResult::kDeleted;
  }
  if (value.Kind == kValueInteger) {
    // The cast keeps the low 32 bits: -1 is stored as 0xFFFFFFFF and reads back as -1. Reals and
    // text go through ToText, so 2.5 is stored as "2.5".
    return WriteInteger(name, static_cast<uint32_t>(value.Integer), flags);
  }
  return WriteText(name, value.ToText(), flags);
}

RegistryDeleteResult RegistryKey::DeleteValue(const char* name) {
  // A missing value gives kFailed with the registry code as the last error.
  if (!key_) return RegistryDeleteResult::kNoKey;
  const LONG result = RegDeleteValueA(key_.Get(), name);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return RegistryDeleteResult::kFailed;
  }
  return RegistryDeleteResult::kDeleted;
}

RegistryDeleteResult RegistryKey::DeleteKey(const char* subkey, unsigned flags) {
  if (!key_ || !subkey || !*subkey) return RegistryDeleteResult::kNoKey;
  if (flags & RegOnlyIfEmpty) {
    // A key that cannot be opened counts as empty; RegDeleteKeyA then reports what is wrong.
    RegistryKey probe;
    // The probe passes flags 0, so no error box appears while checking.
    if (probe.OpenExisting(key_.Get(), subkey, KEY_READ, 0) != RegistryOpenResult::kFailed &&
        !probe.IsEmpty()) {
      return RegistryDeleteResult::kNotEmpty;
    }
  }
  // Windows NT deletes only keys without subkeys, so the tree goes first, depth first.
  if (OpenOrCreate(key_.Get(), subkey, flags | RegOpenOnly) != RegistryOpenResult::kFailed) {
    std::vector<String> children;
    EnumerateSubkeys(children);
    // A child that stays keeps its parent too, and the deletion of the parent reports that.
    for (const String& child : children) (void)DeleteKey(child.c_str(), flags);
    Close();
  }
  const LONG result = RegDeleteKeyA(key_.Get(), subkey);
  if (result != ERROR_SUCCESS) {
    ShowRegistryError(result, flags);
    return RegistryDeleteResult::kFailed;
  }
  return RegistryDeleteResult::kDeleted;
}

RegistryDeleteResult RegistryKey::DeleteKeyByPath(HKEY root, const String& path, unsigned flags) {
  String subkey;
  const String parent = CutAtLastBackslash(path, subkey);
  RegistryKey key;
  // The parent is only opened, never created; a missing parent gives kNoKey.
  if (key.OpenOrCreate(root, parent.c_str(), flags | RegOpenOnly) == RegistryOpenResult::kFailed) {
    return RegistryDeleteResult::kNoKey;
  }
  return key.DeleteKey(subkey.c_str(), flags);
}

RegistryDeleteResult RegistryKey::DeleteProductKey(const char* name, bool per_user,
                                                   unsigned flags) {
  return DeleteKeyByPath(ProductRoot(per_user), ProductKeyPath(name), flags);
}

}  // namespace qelu
