#pragma once
// A system of fixed folders for the targets whose texts the installer runs through the directory
// variables before reading them: every variable has a value, so each replacement is made.
#include "desktop/directory_variables.h"

namespace qelu::fuzz {

class FixedSystem : public DirectorySources {
 public:
  String RegistryText(RegistryRoot root, const String& key_and_value) override {
    return root == RegistryRoot::kCurrentUser ? "C:\\Users\\Me\\Folder\\" : "C:\\All\\Folder";
  }
  String SpecialFolder(int folder) override { return "C:\\Shell\\Folder"; }
  String SystemDir() override { return "C:\\WINDOWS\\SYSTEM"; }
  String WindowsDir() override { return "C:\\WINDOWS"; }
  String TempDir() override { return "C:\\TEMP"; }
  String InstallerPath() override { return "D:\\Setup\\setup.exe"; }
  String InstallDir() override { return "C:\\Program Files\\Product"; }
  String UninstallDir() override { return "C:\\WINDOWS\\Product"; }
  String SharedDir() override { return "C:\\Program Files\\Common Files"; }
  // The environment step is left out: the host's variables are not the installer's.
  bool ExpandEnvironment(const String& text, String& expanded) override {
    expanded = text;
    return true;
  }

  // The text as the installer hands it on: every directory variable replaced.
  String Expanded(const String& text) {
    String expanded = text;
    DirectoryVariables(*this).ReplaceTokens(expanded);
    return expanded;
  }
};

}  // namespace qelu::fuzz
