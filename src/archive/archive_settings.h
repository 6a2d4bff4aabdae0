#pragma once
// Every option, text and list of an archive's settings block, and its reader.
#include <cstdint>

#include "archive/archive_header.h"
#include "archive/string_table.h"
#include "core/containers.h"
#include "core/date_time.h"
#include "core/product_flags.h"
#include "core/string.h"

namespace qelu {

inline constexpr uint32_t kSettingsEndMarker = 0xD3E82B97;
inline constexpr char kDeletionListEnd[] = "~~THE END~~";
inline constexpr uint16_t kMaxStepDelay = 9999;
inline constexpr uint32_t kMaxBitmapSize = 100;
inline constexpr uint32_t kMaxTextPages = 20;  // LicenseTexts, ReadmeTexts
inline constexpr int kMaxDeletionSpecs = 1001;
inline constexpr uint32_t kMaxListEntries = 10000;  // associations, shortcuts, uninstall values
inline constexpr int kUnusedSettingsBytes = 20;     // field 37

struct FileDeletion {
  String Specification;
  int8_t Condition = 0;
  String ConditionValue;
  uint32_t DeletionOptions = 0;
};

struct FileAssociation {
  uint32_t AssociationOptions = 0;
  String Extension;
  String TypeName;
  String TypeDescription;
  String Verb;
  String VerbText;
  String Command;
  String AssociationLanguage;
  String IconPath;
};

struct ShortcutSpec {
  bool OnDesktop = false;
  bool InStartMenu = false;
  bool InStartup = false;
  bool KeepOnUninstall = false;
  bool ExpandTarget = false;
  String Target;
  String Name;
  String Icon;
  String Arguments;
  String WorkingDir;
};

// An extra value of the product's Uninstall key.
struct UninstallData {
  String ValueName;
  uint8_t ValueType = 0;  // 2: expandable string, 4: number, else string
  String ValueData;
};

// The element names that a checked access shows when it fails.
template <>
struct TypeNameOf<FileDeletion> {
  static const char* Get() { return "FileDeletion"; }
};
template <>
struct TypeNameOf<FileAssociation> {
  static const char* Get() { return "FileAssociation"; }
};
template <>
struct TypeNameOf<ShortcutSpec> {
  static const char* Get() { return "ShortcutSpec"; }
};
template <>
struct TypeNameOf<UninstallData> {
  static const char* Get() { return "UninstallData"; }
};

// Fields in the order of the settings block. Derived values (see ReadArchiveSettings) replace
// ProductStartMenu, DefaultInstallDir, UninstallKeyName and MasterProductName in place.
struct ArchiveSettings {
  uint64_t ProductFlags = 0;
  String TaskbarText;
  uint32_t ProgressPosition = 0;
  uint16_t StepDelay = 0;
  uint8_t ShortcutMode = 0;
  DateTime UninstallerFileTime;
  String Publisher;
  String ProductName;  // field 8; derived: the command line's name when it gave one
  String SharedDirName;
  String ProductStartMenu;
  String DefaultInstallDir;
  String DisplayVersion;
  String ProductRegistry;
  uint32_t BitmapSize = 0;
  uint32_t StretchMode = 0;
  Vector<String> LicenseTexts;
  Vector<String> ReadmeTexts;
  String UninstallSubdir;
  String VolumeBaseName;
  String UninstallerFileName;
  String UninstallKeyName;
  uint32_t TitleColor = 0;
  uint8_t TitleShadow = 0;
  uint8_t TitlePosition = 0;
  String TitleFont;
  uint32_t TopColor = 0;
  uint32_t BottomColor = 0;
  String BackgroundBitmap;   // the bytes of a bitmap file; empty: none
  String MasterProductName;  // only with kFlagMasterProduct
  String DesktopFolderName;
  String DesktopFolderIcon;  // icon file bytes
  String PreInstallBatch;
  String PostInstallBatch;
  String ExitBatch;
  String UninstallBatch1;
  String UninstallBatch2;
  uint8_t UnusedBytes[kUnusedSettingsBytes] = {};
  uint32_t ExcludedSystems = 0;
  uint8_t ReadDataFromFile = 0;
  uint32_t VolumeId = 0;
  String MinimumUpgradeVersion;
  String Password;
  // Only with kFlagUninstall; an offset of 0 carries no patch.
  uint32_t UninstallerPatchOffset = 0;
  uint32_t UninstallerPatchLength = 0;
  String UninstallerPatch;
  Vector<FileDeletion> DeletionSpecs;
  Vector<FileAssociation> FileAssociations;
  Vector<ShortcutSpec> ShortcutSpecs;
  Vector<UninstallData> UninstallKeyValues;
  StringTable Strings;
  uint32_t SettingsEndMarker = 0;

  // Derived values.
  String SharedDir;  // %SharedDir%: empty without kFlagUninstall
  bool MonoColor = false;
};

// What the installer's environment lends to the derived values. The default answers leave texts as
// they are and create nothing.
class SettingsHooks {
 public:
  virtual ~SettingsHooks() = default;
  // ProductFlags, TaskbarText and ProgressPosition have been read; the settings checksum is not
  // tested yet. The installer sets automatic mode and raises its background window here.
  virtual void EarlySettingsRead(const ArchiveSettings& settings) {}
  // The string table has been read (the end marker is not tested yet), with ProductName settled:
  // from here on a damaged archive is reported in the archive's own language.
  virtual void StringTableRead(ArchiveSettings& settings) {}
  virtual String WindowsDirectory() { return String(); }
  virtual String CommonFilesDirectory() { return String(); }
  virtual String ProgramFilesDirectory() { return String(); }
  virtual void ExpandDirectoryVariables(String& text) {}
  // The path made absolute against base (a path that is already absolute stays).
  virtual void MakeAbsolute(String& path, const String& base) {}
  virtual void CreateDirectoryChain(const String& path) {}
};

struct SettingsContext {
  int64_t InstallerFileSize = 0;
  // The name given on the command line; empty: the archive's.
  String CommandLineProductName;
  // Null: the settings are read as stored, without derived values (the authoring tool's view).
  SettingsHooks* Hooks = nullptr;
};

// Reads the decompressed settings block (block, length) into *settings, in the block's order, with
// the range tests, the settings checksum against header.SettingsChecksum and the derived values.
// Returns kOk or a corrupt-archive code.
ArchiveCode ReadArchiveSettings(const uint8_t* block, int64_t length, const ArchiveHeader& header,
                                const SettingsContext& context, ArchiveSettings* settings);

}  // namespace qelu
