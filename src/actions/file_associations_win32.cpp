#include "actions/file_associations_win32.h"

#include "actions/file_association_text.h"
#include "core/registry_win32.h"
#include "core/run_win32.h"
#include "desktop/directory_variables_win32.h"
#include "desktop/shell_library_win32.h"

namespace qelu {
namespace {

// Bit of AssociationOptions: the verb becomes the type's default action.
constexpr uint32_t kDefaultVerb = 0x1;

// The default value as text; a value of another type reads as its text, a missing one as empty.
String DefaultText(const RegistryKey& key) { return key.ReadText("", "", 0); }

// Writes text as the key's default value, first keeping what it replaces in the backup value (an
// earlier backup of the same product gives way). True when the new text was written.
bool SaveAndSet(RegistryKey& key, const String& text, const String& backup_name) {
  const String old_text = DefaultText(key);
  if (NeedsBackup(old_text, text)) (void)key.WriteText(backup_name.c_str(), old_text, 0);
  return key.WriteText("", text, 0);
}

// One subkey of the current key, opened or created, with its default value saved and set.
bool SaveAndSetSubkey(RegistryKey& key, const char* subkey, const String& text,
                      const String& backup_name) {
  if (key.OpenSubkey(subkey, 0) == RegistryOpenResult::kFailed) return false;
  const bool written = SaveAndSet(key, text, backup_name);
  key.Close();
  return written;
}

String Expanded(const String& text) {
  String expanded = text;
  (void)ExpandDirectoryVariables(expanded);
  return expanded;
}

// How the extension's key settled the file type.
enum class TypeSettlement {
  kFailed,    // no type to use; the failure report has its paragraph
  kExisting,  // the type the extension already had, which the association leaves undescribed
  kOwn,       // the entry's own type, now the extension's
};

// The file type's name as the association will use it, settled at the extension's key.
TypeSettlement SettleTypeName(const String& extension, String& type_name, const String& backup_name,
                              RunRecords& records) {
  // Empty, or "!name": the type the extension already has comes first.
  bool use_existing = type_name.IsEmpty() || type_name.FirstIs('!');
  RegistryKey key;
  // Without any name of its own the entry only ever reads an extension key that is there.
  const unsigned flags = type_name.IsEmpty() ? unsigned{RegOpenOnly} : 0u;
  if (key.OpenOrCreate(HKEY_CLASSES_ROOT, extension.c_str(), flags) ==
      RegistryOpenResult::kFailed) {
    if (!use_existing) return TypeSettlement::kOwn;
    ReportFailure(records, "Association failed/key inaccessible:  \"%s\".\r\n\r\n", {extension});
    return TypeSettlement::kFailed;
  }
  if (use_existing) {
    const String current = DefaultText(key);
    if (!current.IsEmpty()) {
      type_name = current;
    } else if (type_name.FirstIs('!') && type_name.Length() > 1) {
      type_name.DropFirst(1);
      use_existing = false;
    } else {
      // A lone "!" names nothing either: its empty name would be the root of all classes.
      ReportFailure(records, "Association failed/no label:  \"%s\".\r\n\r\n", {extension});
      return TypeSettlement::kFailed;
    }
  }
  if (use_existing) return TypeSettlement::kExisting;
  (void)SaveAndSet(key, type_name, backup_name);
  return TypeSettlement::kOwn;
}

// The verb of the type key that is current in key, with its text and command. True when the
// command was written.
bool RegisterVerb(RegistryKey& key, const FileAssociation& association, const String& backup_name) {
  // An empty verb would put its text and command on the "shell" key itself, where nothing keeps or
  // undoes them.
  if (association.Verb.IsEmpty()) return false;
  if (key.OpenSubkey("shell", 0) == RegistryOpenResult::kFailed) return false;
  if (association.AssociationOptions & kDefaultVerb) {
    (void)SaveAndSet(key, association.Verb, backup_name);
  }
  bool command_written = false;
  if (key.OpenSubkey(association.Verb.c_str(), 0) != RegistryOpenResult::kFailed) {
    (void)key.WriteText("", association.VerbText, 0);
    command_written = SaveAndSetSubkey(key, "command", Expanded(association.Command), backup_name);
    key.Close();
  }
  key.Close();
  return command_written;
}

// The type key with its description, icon and verb. True when the command was written.
bool RegisterType(const String& type_name, bool describe, const FileAssociation& association,
                  const String& backup_name) {
  RegistryKey key;
  if (key.OpenOrCreate(HKEY_CLASSES_ROOT, type_name.c_str(), 0) == RegistryOpenResult::kFailed) {
    return false;
  }
  if (describe && !association.TypeDescription.IsBlank()) {
    (void)SaveAndSet(key, association.TypeDescription, backup_name);
  }
  if (!association.IconPath.IsBlank()) {
    (void)SaveAndSetSubkey(key, "DefaultIcon", Expanded(association.IconPath), backup_name);
  }
  return RegisterVerb(key, association, backup_name);
}

}  // namespace

String MakeFileAssociations(Run& run, const ArchiveSettings& settings) {
  String list;
  const String backup_name = AssociationBackupName(run.ProductName);
  const String language = ChosenLanguageName(settings.Strings);
  for (const FileAssociation& association : settings.FileAssociations) {
    if (!AssociationApplies(association, language)) continue;
    const String extension = DottedExtension(association.Extension);
    String type_name = association.TypeName;
    const TypeSettlement settlement = SettleTypeName(extension, type_name, backup_name, run);
    if (settlement == TypeSettlement::kFailed) continue;
    const bool command_written =
        RegisterType(type_name, settlement == TypeSettlement::kOwn, association, backup_name);
    AppendAssociationLine(list, extension, type_name, association.Verb);
    if (!command_written) {
      ReportFailure(run, "Failed to associate file type:  \"%s\".\r\n\r\n", {extension});
    }
  }
  return list;
}

String RegisterFileAssociations(Run& run, const ArchiveSettings& settings) {
  if (settings.FileAssociations.Count() == 0) return String();
  String list = MakeFileAssociations(run, settings);
  (void)NotifyAssociationsChanged();
  return list;
}

}  // namespace qelu
