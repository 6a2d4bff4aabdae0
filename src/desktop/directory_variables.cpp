/*
 * Computes the directory variables and replaces their %Name% tokens in text. Each lookup asks
 * DirectorySources for a registry value, a shell folder or a run value, trying them in a fixed
 * order and falling back to a path built from another lookup or to a fixed default. ReplaceTokens
 * walks kVariables in order and calls a lookup only for a token the text holds; Expand then lets
 * the sources expand environment variables. No values are cached, so every call reflects the
 * sources at that moment.
 */
#include "desktop/directory_variables.h"

#include "core/path.h"

namespace qelu {
namespace {

// Ends in a backslash so a value name can be appended directly.
constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
// Key path and value name together, as RegistryText expects.
constexpr char kBootDirValue[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\BootDir";
constexpr char kWwwRootValue[] = "SOFTWARE\\Microsoft\\INetStp\\PathWWWRoot";
constexpr char kDefaultWwwRoot[] = "c:\\Inetpub\\wwwroot";

using Lookup = String (DirectoryVariables::*)();
// A token and the member function that computes its value, called through the pointer.
struct Variable {
  const char* Token;
  Lookup Value;
};

// The order of replacement: a value put in early that holds a later token is expanded again.
constexpr Variable kVariables[] = {
    {"%BootDrive%", &DirectoryVariables::BootDrive},
    {"%CommonDir%", &DirectoryVariables::CommonDir},
    {"%InstallDir%", &DirectoryVariables::InstallDir},
    {"%InstallDrive%", &DirectoryVariables::InstallDrive},
    {"%UninstallDir%", &DirectoryVariables::UninstallDir},
    {"%ProgramsDir%", &DirectoryVariables::ProgramsDir},
    {"%SharedDir%", &DirectoryVariables::SharedDir},
    {"%SystemDir%", &DirectoryVariables::SystemDir},
    {"%InstallerDir%", &DirectoryVariables::InstallerDir},
    {"%InstallerDrive%", &DirectoryVariables::InstallerDrive},
    {"%InstallerFilename%", &DirectoryVariables::InstallerFilename},
    {"%InstallerFilepath%", &DirectoryVariables::InstallerFilepath},
    {"%DeviceDir%", &DirectoryVariables::DeviceDir},
    {"%MediaDir%", &DirectoryVariables::MediaDir},
    {"%FavoritesDir%", &DirectoryVariables::FavoritesDir},
    {"%FavoritesAllDir%", &DirectoryVariables::FavoritesAllDir},
    {"%FontDir%", &DirectoryVariables::FontDir},
    {"%DesktopDir%", &DirectoryVariables::DesktopDir},
    {"%DesktopAllDir%", &DirectoryVariables::DesktopAllDir},
    {"%DocumentDir%", &DirectoryVariables::DocumentDir},
    {"%DocumentAllDir%", &DirectoryVariables::DocumentAllDir},
    {"%StartMenuDir%", &DirectoryVariables::StartMenuDir},
    {"%StartMenuAllDir%", &DirectoryVariables::StartMenuAllDir},
    {"%SMProgramsDir%", &DirectoryVariables::SMProgramsDir},
    {"%SMProgramsAllDir%", &DirectoryVariables::SMProgramsAllDir},
    {"%StartupDir%", &DirectoryVariables::StartupDir},
    {"%StartupAllDir%", &DirectoryVariables::StartupAllDir},
    {"%Inetpub%", &DirectoryVariables::Inetpub},
    {"%AppDataDir%", &DirectoryVariables::AppDataDir},
    {"%Temp%", &DirectoryVariables::Temp},
    {"%WinDir%", &DirectoryVariables::WinDir},
};

// "X:" for a drive letter, empty for none.
String DriveWithColon(char letter) {
  // A zero letter yields an empty string, not a lone colon.
  String drive;
  if (letter != 0) {
    drive += letter;
    drive += ':';
  }
  return drive;
}

}  // namespace

void TrimFolderValue(String& value) {
  // "C:\" (length 3) keeps its backslash; "C:\Fonts\" (length 9) becomes "C:\Fonts".
  if (value.Length() >= 4) value.DropLastIf('\\');
}

String OneLevelAbove(const String& path) {
  // For "C:\Windows\Start Menu" the cut keeps "C:\Windows\", then the backslash is dropped, giving
  // "C:\Windows".
  String above = path.Middle(0, FileNameStart(path));
  above.DropLastIf('\\');
  return above;
}

void DirectoryVariables::ReplaceTokens(String& text) {
  for (const Variable& variable : kVariables) {
    // The lookups read the registry and the shell; a token the text does not hold needs none.
    if (text.Find(variable.Token, 0, kFindIgnoreCase) < 0) continue;
    const String value = (this->*variable.Value)();
    // Every occurrence is replaced, whatever its case; if the value holds a later token it is
    // expanded in a later step, an earlier one never.
    text.Replace(variable.Token, value.c_str(), kFindIgnoreCase);
  }
}

bool DirectoryVariables::Expand(String& text) {
  ReplaceTokens(text);
  String expanded;
  // On failure text keeps its tokens replaced but its environment variables unexpanded.
  if (!sources_.ExpandEnvironment(text, expanded)) return false;
  text = expanded;
  return true;
}

String DirectoryVariables::ShellFolder(RegistryRoot root, const char* name) {
  String value = sources_.RegistryText(root, String(kShellFoldersKey) + name);
  TrimFolderValue(value);
  return value;
}

String DirectoryVariables::CurrentVersionValue(const char* name) {
  String value =
      sources_.RegistryText(RegistryRoot::kLocalMachine, String(kCurrentVersionKey) + name);
  TrimFolderValue(value);
  return value;
}

String DirectoryVariables::Folder(RegistryRoot root, const char* name, int folder) {
  String value = ShellFolder(root, name);
  // A registry value that is present but empty also falls through to the shell.
  if (value.IsEmpty()) value = sources_.SpecialFolder(folder);
  return value;
}

char DirectoryVariables::BootDriveLetter() {
  const String boot = sources_.RegistryText(RegistryRoot::kLocalMachine, kBootDirValue);
  // A network path names no drive to boot from.
  const char letter = DriveLetter(boot);
  // With no letter in BootDir, missing or a network path, the boot drive is taken as C.
  return letter != 0 ? letter : 'C';
}

String DirectoryVariables::BootDrive() { return DriveWithColon(BootDriveLetter()); }

String DirectoryVariables::CommonDir() {
  String dir = CurrentVersionValue("CommonFilesDir");
  if (dir.IsEmpty()) dir = sources_.SpecialFolder(kFolderProgramFilesCommon);
  // ProgramsDir has fallbacks of its own, so this last step always has a base.
  if (dir.IsEmpty()) dir = JoinPath(ProgramsDir(), "Common Files");
  return dir;
}

String DirectoryVariables::InstallDir() { return sources_.InstallDir(); }
// The letter with a colon, or empty when InstallDir starts with no drive letter.
String DirectoryVariables::InstallDrive() { return DriveWithColon(DriveLetter(InstallDir())); }
String DirectoryVariables::UninstallDir() { return sources_.UninstallDir(); }

String DirectoryVariables::ProgramsDir() {
  String dir = CurrentVersionValue("ProgramFilesDir");
  if (dir.IsEmpty()) dir = sources_.SpecialFolder(kFolderProgramFiles);
  if (dir.IsEmpty()) dir = "c:\\Program Files";
  return dir;
}

String DirectoryVariables::SharedDir() { return sources_.SharedDir(); }
String DirectoryVariables::SystemDir() { return sources_.SystemDir(); }
String DirectoryVariables::InstallerDir() { return DirectoryPart(sources_.InstallerPath()); }

String DirectoryVariables::InstallerDrive() {
  const char letter = DriveLetter(sources_.InstallerPath());
  // Unlike InstallDrive and BootDrive, the letter alone without a colon.
  return letter != 0 ? String(letter) : String();
}

String DirectoryVariables::InstallerFilename() { return FileNamePart(sources_.InstallerPath()); }
String DirectoryVariables::InstallerFilepath() { return sources_.InstallerPath(); }

String DirectoryVariables::DeviceDir() {
  String dir = CurrentVersionValue("DevicePath");
  // No DevicePath value: the INF folder under the Windows directory.
  if (dir.IsEmpty()) return JoinPath(WinDir(), "INF");
  if (dir.Find("%SystemRoot%", 0, kFindIgnoreCase) >= 0) {
    String root;
    // Only the first %SystemRoot% is replaced, and only when expansion succeeds with a non-empty
    // result; otherwise the value keeps the token as read.
    if (sources_.ExpandEnvironment("%SystemRoot%", root) && !root.IsEmpty()) {
      dir.Replace("%SystemRoot%", root.c_str(), kFindIgnoreCase | kReplaceFirstOnly);
    }
  }
  return dir;
}

String DirectoryVariables::MediaDir() {
  String dir = CurrentVersionValue("MediaPath");
  return dir.IsEmpty() ? JoinPath(WinDir(), "Media") : dir;
}

String DirectoryVariables::FavoritesDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Favorites", kFolderFavorites);
  return dir.IsEmpty() ? JoinPath(WinDir(), "Favorites") : dir;
}

String DirectoryVariables::FavoritesAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Favorites", kFolderCommonFavorites);
  // The all-users folders fall back to the current user's folder when neither source has one.
  return dir.IsEmpty() ? FavoritesDir() : dir;
}

String DirectoryVariables::FontDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Fonts", kFolderFonts);
  return dir.IsEmpty() ? JoinPath(WinDir(), "Fonts") : dir;
}

String DirectoryVariables::DesktopDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Desktop", kFolderDesktopDirectory);
  return dir.IsEmpty() ? JoinPath(WinDir(), "Desktop") : dir;
}

String DirectoryVariables::DesktopAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Desktop", kFolderCommonDesktopDirectory);
  return dir.IsEmpty() ? DesktopDir() : dir;
}

String DirectoryVariables::DocumentDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Personal", kFolderPersonal);
  return dir.IsEmpty() ? String("c:\\My Documents") : dir;
}

String DirectoryVariables::DocumentAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Documents", kFolderCommonDocuments);
  return dir.IsEmpty() ? DocumentDir() : dir;
}

String DirectoryVariables::StartMenuDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Start Menu", kFolderStartMenu);
  return dir.IsEmpty() ? JoinPath(WinDir(), "Start Menu") : dir;
}

String DirectoryVariables::StartMenuAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Start Menu", kFolderCommonStartMenu);
  if (!dir.IsEmpty()) return dir;
  // Systems that name only the common startup folder keep it at Start Menu\Programs\StartUp.
  const String startup = ShellFolder(RegistryRoot::kLocalMachine, "Common Startup");
  // "C:\Windows\All Users\Start Menu\Programs\StartUp" goes up two levels to "C:\Windows\All
  // Users\Start Menu".
  if (!startup.IsEmpty()) return OneLevelAbove(OneLevelAbove(startup));
  return StartMenuDir();
}

String DirectoryVariables::SMProgramsDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Programs", kFolderPrograms);
  return dir.IsEmpty() ? JoinPath(StartMenuDir(), "Programs") : dir;
}

String DirectoryVariables::SMProgramsAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Programs", kFolderCommonPrograms);
  if (!dir.IsEmpty()) return dir;
  const String startup = ShellFolder(RegistryRoot::kLocalMachine, "Common Startup");
  // One level up from the common startup folder is the common Programs folder.
  if (!startup.IsEmpty()) return OneLevelAbove(startup);
  return SMProgramsDir();
}

String DirectoryVariables::StartupDir() {
  String dir = Folder(RegistryRoot::kCurrentUser, "Startup", kFolderStartup);
  return dir.IsEmpty() ? JoinPath(SMProgramsDir(), "StartUp") : dir;
}

String DirectoryVariables::StartupAllDir() {
  String dir = Folder(RegistryRoot::kLocalMachine, "Common Startup", kFolderCommonStartup);
  return dir.IsEmpty() ? StartupDir() : dir;
}

String DirectoryVariables::Inetpub() {
  String root = sources_.RegistryText(RegistryRoot::kLocalMachine, kWwwRootValue);
  if (root.IsEmpty()) root = kDefaultWwwRoot;
  // The trailing backslash is dropped first so OneLevelAbove cuts the last folder name:
  // "c:\Inetpub\wwwroot" or "c:\Inetpub\wwwroot\" both give "c:\Inetpub".
  root.DropLastIf('\\');
  return OneLevelAbove(root);
}

String DirectoryVariables::AppDataDir() {
  // No fallback: empty when neither the registry nor the shell has the folder.
  return Folder(RegistryRoot::kCurrentUser, "AppData", kFolderAppData);
}

String DirectoryVariables::Temp() { return sources_.TempDir(); }
String DirectoryVariables::WinDir() { return sources_.WindowsDir(); }

}  // namespace qelu
