/*
 * Turns archive settings and installation facts into an ordered list of registry value writes for
 * the product's Uninstall key. WriteList appends each write to the caller's vector through a held
 * reference, so that vector must outlive the list. UninstallKeyWrites adds the fixed values, the
 * version numbers and then the archive's extra values through AddExtraValue. It ends with the
 * install location and the current time.
 */
#include "uninstall/uninstall_key_values.h"

namespace qelu {
namespace {

// UninstallData value types that are not plain text.
constexpr uint8_t kExpandableText = 2;
constexpr uint8_t kNumber = 4;

class WriteList {
 public:
  explicit WriteList(Vector<UninstallKeyWrite>& writes) : writes_(writes) {}

  void Text(const char* name, const String& text, unsigned flags = 0) {
    Value value;
    value.SetText(text);
    Add(name, value, flags);
  }
  void Number(const char* name, uint32_t number, unsigned flags = 0) {
    Value value;
    value.SetInteger(number);
    Add(name, value, flags);
  }
  // A value of no kind: whatever an earlier installation left under the name goes.
  void Removal(const char* name) { Add(name, Value(), 0); }
  void Add(const String& name, const Value& value, unsigned flags) {
    UninstallKeyWrite& write = writes_.Add(UninstallKeyWrite());
    write.Name = name;
    write.Data = value;
    write.Flags = flags;
  }

 private:
  Vector<UninstallKeyWrite>& writes_;
};

// "2.10" gives 2 and 10; only a version with a point has them. The minor number is the signed
// decimal right after the first point, 0 when none is there.
void AddVersionNumbers(WriteList& list, const String& version) {
  int point = version.FindChar('.');
  if (point < 0) return;
  // The major number reads the whole version with grouping ignored. So "1,234.56 beta" gives 1234,
  // "v7.-2" gives 7 and ".9" gives 0.
  list.Number("VersionMajor", static_cast<uint32_t>(version.ToIntIgnoringGrouping()));
  int pos = point + 1;
  const int minor = version.ToIntegerAt(&pos);
  // A missing minor, as in "4." or "5.x1", becomes 0. A negative minor wraps in the cast, so -2 is
  // written as 4294967294.
  list.Number("VersionMinor", static_cast<uint32_t>(minor == kNoInteger ? 0 : minor));
}

void AddExtraValue(WriteList& list, const UninstallData& extra, bool (*expand_variables)(String&)) {
  // Variables are replaced before the type is applied, so a numeric or expandable value sees the
  // replaced text. The expander's result is not checked.
  String text = extra.ValueData;
  if (expand_variables) expand_variables(text);
  Value value;
  value.SetText(text);
  // Every extra value carries RegDeleteIfEmpty. Type kNumber parses the text, so "1234" becomes
  // the number 1234. Type kExpandableText keeps the text and adds RegExpandString, and any other
  // type stays plain text.
  unsigned flags = RegDeleteIfEmpty;
  if (extra.ValueType == kNumber) {
    value.SetInteger(static_cast<uint32_t>(value.ToInt()));
  } else if (extra.ValueType == kExpandableText) {
    flags |= RegExpandString;
  }
  list.Add(extra.ValueName, value, flags);
}

}  // namespace

String UninstallKeyPath(const String& key_name) {
  String path(kUninstallKeyParent);
  path += '\\';
  path += key_name;
  return path;
}

Vector<UninstallKeyWrite> UninstallKeyWrites(const ArchiveSettings& settings,
                                             const UninstallKeyFacts& facts) {
  Vector<UninstallKeyWrite> writes;
  WriteList list(writes);
  const String arguments = UninstallCommandArguments(settings.UninstallKeyName);
  // Quoted: the list of installed programs starts this command line, and an unquoted path with
  // blanks would make it try "C:\Program.exe" and the like first.
  const String program = String("\"") + facts.UninstallerPath + String("\"");
  list.Text("UninstallString", program + String(" ") + arguments);
  list.Text("QuietUninstallString", program + String(" /a ") + arguments);
  list.Text("DisplayName", facts.ProductName);
  list.Text("InstallSource", facts.InstallerPath);
  list.Text("DisplayVersion", settings.DisplayVersion, RegDeleteIfEmpty);
  list.Text("Publisher", settings.Publisher, RegDeleteIfEmpty);
  AddVersionNumbers(list, settings.DisplayVersion);
  list.Text("ProductRegistry", settings.ProductRegistry, RegDeleteIfEmpty);
  list.Text("ProductStartMenu", settings.ProductStartMenu, RegDeleteIfEmpty);
  list.Text("SharedPath", settings.SharedDir, RegDeleteIfEmpty);
  list.Text("ProductFonts", facts.ProductFonts, RegDeleteIfEmpty);
  // Written as text and through a signed 64-bit cast, so a flag word with its top bit set appears
  // negative.
  list.Text("ProductFlags", String::FromInteger(static_cast<int64_t>(facts.ProductFlags)));
  list.Text("UninstallBatch1", settings.UninstallBatch1, RegDeleteIfEmpty);
  list.Text("UninstallBatch2", settings.UninstallBatch2, RegDeleteIfEmpty);
  list.Text("SharedFiles", facts.SharedFiles, RegDeleteIfEmpty);
  list.Text("UninstallSubdir", settings.UninstallSubdir, RegDeleteIfEmpty);
  list.Number("ShortcutMode", settings.ShortcutMode, RegDeleteIfEmpty);
  list.Text("DisplayTitle", facts.DisplayTitle);
  list.Number("TitleColor", settings.TitleColor);
  list.Number("TopColor", settings.TopColor);
  // With MonoColor set, a BottomColor left by an earlier installation is deleted instead of
  // overwritten.
  if (settings.MonoColor) {
    list.Removal("BottomColor");
  } else {
    list.Number("BottomColor", settings.BottomColor);
  }
  list.Number("MonoColor", settings.MonoColor ? 1 : 0);
  list.Number("TitleShadow", settings.TitleShadow);
  list.Number("TitlePosition", settings.TitlePosition);
  list.Text("TitleFont", settings.TitleFont);
  list.Text("TaskbarText", settings.TaskbarText);
  // BitmapSize and StretchMode are written only when the product flags hold kFlagBackgroundBitmap;
  // otherwise no write touches them.
  if (Has(facts.ProductFlags, kFlagBackgroundBitmap)) {
    list.Number("BitmapSize", settings.BitmapSize);
    list.Number("StretchMode", settings.StretchMode);
  }
  // Extra values follow in the archive's order, after every fixed value and before InstallLocation
  // and InstallDate.
  for (const UninstallData& extra : settings.UninstallKeyValues) {
    AddExtraValue(list, extra, facts.ExpandVariables);
  }
  list.Text("InstallLocation", facts.InstallDir);
  list.Text("InstallDate", FormatNow());
  return writes;
}

}  // namespace qelu
