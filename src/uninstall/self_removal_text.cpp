#include "uninstall/self_removal_text.h"

#include "core/path.h"
#include "desktop/batch_text.h"

namespace qelu {
namespace {

// A path in double quotes, which keep its spaces and "&" and the like; a '%' is the one character
// that the interpreter reads inside them.
String QuotedPath(const String& path) { return String("\"") + PercentsDoubled(path) + "\""; }

}  // namespace

String SelfRemovalBatchText(const String& executable, const String& install_dir,
                            const String& uninstall_subdir, const Vector<String>& parents) {
  String text;
  if (!executable.IsEmpty()) {
    const String quoted = QuotedPath(executable);
    text += ":Repeat\r\ndel ";
    text += quoted;
    text += "\r\nif exist ";
    text += quoted;
    text += " goto Repeat\r\n";
  }
  // rd without options removes a directory only when it is empty.
  auto remove_directory = [&text](const String& directory) {
    text += "rd ";
    text += QuotedPath(directory);
    text += "\r\n";
  };
  if (!uninstall_subdir.IsEmpty()) remove_directory(JoinPath(install_dir, uninstall_subdir));
  remove_directory(install_dir);
  for (const String& parent : parents) remove_directory(parent);
  text += "del ";
  text += QuotedPath(kSelfRemovalBatchPath);
  text += "\r\n";
  return text;
}

}  // namespace qelu
