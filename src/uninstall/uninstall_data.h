#pragma once
// Uninstall.DAT, the text the installation leaves next to the uninstaller: the removal list, the
// localized texts the uninstaller shows (it has no string table of its own) and the file
// associations to undo. Building and reading the text need no file; the file is written and read
// in uninstall_data_file_win32.h.
#include "archive/string_table.h"
#include "core/containers.h"
#include "core/string.h"
#include "core/text_source.h"
#include "ui/uninstall_string_ids.h"

namespace qelu {

// Ids the reader takes; others are ignored.
inline constexpr int kMaxSavedTextId = 1000;
// Lines read from the strings part and from the association list; a damaged file cannot make the
// uninstaller read without end.
inline constexpr int kMaxUninstallDataLines = 500;

inline constexpr char kStringsHeader[] = "[Strings]";
inline constexpr char kAssociationsHeader[] = "[Associations]";

// One association to undo: "extension~!~type name~!~verb".
struct AssociationRecord {
  String Extension;
  String TypeName;
  String Verb;
};
QELU_TYPE_NAME(AssociationRecord);

// The whole text: removal list as given, "\r\n\r\n[Strings]\r\n" with "~id\r\ntext\r\n" for each
// saved id, then "\r\n\r\n[Associations]\r\n" and the association lines when there are any.
String UninstallDataText(const String& removal_list, TextSource& texts,
                         const String& association_list);

struct UninstallDataContents {
  // The removal list's lines in order, without the empty ones.
  Vector<String> Removals;
  // One language; the text of every id from 1 to kMaxSavedTextId the file holds, the rest empty.
  StringTable Texts;
  Vector<AssociationRecord> Associations;
  // The association lines after the first kMaxUninstallDataLines, as the file has them: what a
  // rewrite of the file keeps for a later run.
  String UnreadAssociations;
};

// Reads the text of the file (empty for a missing one). The headers are found without regard to
// letter case and only at the start of a line, so a path that holds a header's text stays whole.
void ReadUninstallDataText(const String& text, UninstallDataContents& contents);

}  // namespace qelu
