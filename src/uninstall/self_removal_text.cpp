#include "uninstall/self_removal_text.h"

#include "core/path.h"

namespace qelu {

String SelfRemovalBatchText(const String& executable, const String& install_dir,
                            const String& uninstall_subdir, const Vector<String>& parents) {
  String text;
  if (!executable.IsEmpty()) {
    text += ":Repeat\r\ndel \"";
    text += executable;
    text += "\"\r\nif exist \"";
    text += executable;
    text += "\" goto Repeat\r\n";
  }
  // rd without options removes a directory only when it is empty.
  auto remove_directory = [&text](const String& directory) {
    text += "rd \"";
    text += directory;
    text += "\"\r\n";
  };
  if (!uninstall_subdir.IsEmpty()) remove_directory(JoinPath(install_dir, uninstall_subdir));
  remove_directory(install_dir);
  for (const String& parent : parents) remove_directory(parent);
  text += "del \"";
  text += kSelfRemovalBatchPath;
  text += "\"\r\n";
  return text;
}

}  // namespace qelu
