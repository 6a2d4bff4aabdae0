#pragma once
// The 31 directory variables (%BootDrive%, %InstallDir%, %DesktopDir%, ...): where each one's value
// comes from, in what order the sources are tried, and how the tokens are replaced in a text. The
// registry, the shell and the run are reached through DirectorySources, so that the rules hold the
// same over a real system and over a table of values.
#include "core/string.h"

namespace qelu {

// Folder numbers of the shell (the system's CSIDL values).
inline constexpr int kFolderPrograms = 2;
inline constexpr int kFolderPersonal = 5;
inline constexpr int kFolderFavorites = 6;
inline constexpr int kFolderStartup = 7;
inline constexpr int kFolderStartMenu = 11;
inline constexpr int kFolderDesktopDirectory = 16;
inline constexpr int kFolderFonts = 20;
inline constexpr int kFolderCommonStartMenu = 22;
inline constexpr int kFolderCommonPrograms = 23;
inline constexpr int kFolderCommonStartup = 24;
inline constexpr int kFolderCommonDesktopDirectory = 25;
inline constexpr int kFolderAppData = 26;
inline constexpr int kFolderCommonFavorites = 31;
inline constexpr int kFolderProgramFiles = 38;
inline constexpr int kFolderProgramFilesCommon = 43;
inline constexpr int kFolderCommonDocuments = 46;

enum class RegistryRoot { kCurrentUser, kLocalMachine };

// What the variables are made of. Every answer is read afresh; a missing value is empty.
class DirectorySources {
 public:
  virtual ~DirectorySources() = default;
  // A string value, named by its key's path, a backslash and the value's name.
  virtual String RegistryText(RegistryRoot root, const String& key_and_value) = 0;
  // The shell's folder of that number; empty when the shell cannot tell.
  virtual String SpecialFolder(int folder) = 0;
  virtual String SystemDir() = 0;
  virtual String WindowsDir() = 0;
  virtual String TempDir() = 0;
  // The installer's own full path.
  virtual String InstallerPath() = 0;
  // The run's directories; empty until the run has them.
  virtual String InstallDir() = 0;
  virtual String UninstallDir() = 0;
  virtual String SharedDir() = 0;
  // The process's environment variables expanded in text; false when that failed.
  virtual bool ExpandEnvironment(const String& text, String& expanded) = 0;
};

// A registry folder value as the variables use it: one trailing backslash dropped from a value of
// four characters or more, so that a root such as "C:\" keeps its own.
void TrimFolderValue(String& value);
// The path cut after its last backslash (or its drive's colon), then one trailing backslash
// dropped.
String OneLevelAbove(const String& path);

class DirectoryVariables {
 public:
  explicit DirectoryVariables(DirectorySources& sources) : sources_(sources) {}

  // Every token replaced, letter case ignored, in the fixed order of the table; a value put in by
  // one step is seen by the later steps only.
  void ReplaceTokens(String& text);
  // ReplaceTokens, then the environment step; false when that failed, and the text then keeps
  // the replaced tokens.
  bool Expand(String& text);

  // The lookups, one per variable, each reading its sources afresh.
  char BootDriveLetter();
  String BootDrive();  // the letter and a colon
  String CommonDir();
  String InstallDir();
  String InstallDrive();  // the letter and a colon, or empty
  String UninstallDir();
  String ProgramsDir();
  String SharedDir();
  String SystemDir();
  String InstallerDir();
  String InstallerDrive();  // the letter alone, or empty
  String InstallerFilename();
  String InstallerFilepath();
  String DeviceDir();
  String MediaDir();
  String FavoritesDir();
  String FavoritesAllDir();
  String FontDir();
  String DesktopDir();
  String DesktopAllDir();
  String DocumentDir();
  String DocumentAllDir();
  String StartMenuDir();
  String StartMenuAllDir();
  String SMProgramsDir();
  String SMProgramsAllDir();
  String StartupDir();
  String StartupAllDir();
  String Inetpub();
  String AppDataDir();
  String Temp();
  String WinDir();

 private:
  String ShellFolder(RegistryRoot root, const char* name);
  String CurrentVersionValue(const char* name);
  // The Shell Folders value, else the shell's folder.
  String Folder(RegistryRoot root, const char* name, int folder);

  DirectorySources& sources_;
};

}  // namespace qelu
