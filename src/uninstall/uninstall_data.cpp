/*
 * Builds and parses the uninstall data text, which has three parts: a removal list, a [Strings]
 * part of numbered texts and an optional [Associations] part of separator-delimited lines.
 * UninstallDataText joins them in that order. ReadUninstallDataText first empties every output,
 * finds the headers only where a line starts, and hands the strings part to ReadSavedTexts and the
 * association part to ReadAssociations. The text before [Strings] becomes the removal lines. Each
 * reader stops after kMaxUninstallDataLines popped lines.
 */
#include "uninstall/uninstall_data.h"

#include <cstdint>

namespace qelu {
namespace {

constexpr char kFieldSeparator[] = "~!~";
constexpr int kFieldSeparatorLength = sizeof(kFieldSeparator) - 1;

// The position of header at or after start where it begins a line of text, or -1. A NUL ends a
// line as the line readers see it.
int FindHeaderLine(const String& text, const char* header, int start) {
  for (int pos = text.Find(header, start, kFindIgnoreCase); pos >= 0;
       pos = text.Find(header, pos + 1, kFindIgnoreCase)) {
    // Only a match at the text's start or right after CR, LF or NUL counts. A match inside a line
    // moves the search on by one character, so '[Strings]' within a path is passed over.
    if (pos == 0 || text[pos - 1] == '\r' || text[pos - 1] == '\n' || text[pos - 1] == '\0') {
      return pos;
    }
  }
  return -1;
}

// "extension~!~type~!~verb"; false when any of the three is blank.
bool ParseAssociation(const String& line, AssociationRecord& record) {
  const int first = line.Find(kFieldSeparator);
  if (first < 0) return false;
  // The second separator is searched after the first, and everything after it becomes the verb, so
  // ".f~!~F~!~go~!~on" gives the verb "go~!~on".
  const int second = line.Find(kFieldSeparator, first + kFieldSeparatorLength);
  if (second < 0) return false;
  record.Extension = line.Middle(0, first);
  record.TypeName =
      line.Middle(first + kFieldSeparatorLength, second - first - kFieldSeparatorLength);
  record.Verb = line.Middle(second + kFieldSeparatorLength);
  return !record.Extension.IsBlank() && !record.TypeName.IsBlank() && !record.Verb.IsBlank();
}

void ReadAssociations(String text, UninstallDataContents& contents) {
  // Every popped line counts toward the limit, empty or unparsable ones too. Whatever is left when
  // the limit is reached stays in UnreadAssociations with its line ends.
  for (int n = 0; n < kMaxUninstallDataLines && !text.IsEmpty(); ++n) {
    const String line = text.PopFirstLine();
    AssociationRecord record;
    if (!line.IsEmpty() && ParseAssociation(line, record)) contents.Associations.Add(record);
  }
  contents.UnreadAssociations = std::move(text);
}

// A line "~id" starts a text that runs over the following lines up to the next line that begins
// with "~".
void ReadSavedTexts(String text, StringTable& table) {
  for (int n = 0; n < kMaxUninstallDataLines && !text.IsEmpty(); ++n) {
    const String line = text.PopFirstLine();
    if (!line.FirstIs('~')) continue;
    const int64_t id = line.ToInt64();
    // Skipping ids outside 1..kMaxSavedTextId also keeps the Entry index below inside the table
    // that ResetSavedTexts sized. A later line with the same id overwrites the earlier text.
    if (id < 1 || id > kMaxSavedTextId) continue;
    String saved;
    while (!text.IsEmpty() && !text.FirstIs('~')) saved += text.PopFirstLineWithEnding();
    // The while loop popped the text's lines with their endings, and those lines do not count
    // toward the for loop's limit. TrimRight then drops the final line end and trailing blanks, so
    // an empty text written as "~58\r\n\r\n" reads back empty.
    saved.TrimRight();
    *table.Entry(static_cast<int>(id), 0) = std::move(saved);
  }
}

void ResetSavedTexts(StringTable& table) {
  // This gives one unnamed language with kMaxSavedTextId + 1 slots, so every id from 0 to
  // kMaxSavedTextId has an Entry. Sizing to 0 first leaves each slot empty rather than holding a
  // text from an earlier read.
  table.LanguageNames.SetSize(0);
  table.LanguageNames.Add(String());
  table.StringCount = kMaxSavedTextId + 1;
  table.Texts.SetSize(0);
  table.Texts.SetSize(table.StringCount);
  table.CurrentLanguage = 0;
}

}  // namespace

String UninstallDataText(const String& removal_list, TextSource& texts,
                         const String& association_list) {
  String text = removal_list;
  text += "\r\n\r\n";
  text += kStringsHeader;
  text += "\r\n";
  for (int id : UninstallStringIds()) {
    text.AppendFormat("~%d\r\n", id);
    // Appended, not formatted: a text may be longer than a formatted piece can be.
    text += texts.Text(id);
    text += "\r\n";
  }
  if (!association_list.IsEmpty()) {
    text += "\r\n\r\n";
    text += kAssociationsHeader;
    text += "\r\n";
    text += association_list;
  }
  return text;
}

void ReadUninstallDataText(const String& text, UninstallDataContents& contents) {
  contents.Removals.SetSize(0);
  contents.Associations.SetSize(0);
  contents.UnreadAssociations.Clear();
  ResetSavedTexts(contents.Texts);

  String removal_list = text;
  const int strings = FindHeaderLine(text, kStringsHeader, 0);
  if (strings >= 0) {
    const int strings_start = strings + static_cast<int>(sizeof(kStringsHeader)) - 1;
    // [Associations] is looked for only after [Strings]. Without a [Strings] header, the whole
    // text is the removal list, any association lines included.
    const int associations = FindHeaderLine(text, kAssociationsHeader, strings_start);
    const int strings_end = associations >= 0 ? associations : text.Length();
    ReadSavedTexts(text.Middle(strings_start, strings_end - strings_start), contents.Texts);
    if (associations >= 0) {
      ReadAssociations(
          text.Middle(associations + static_cast<int>(sizeof(kAssociationsHeader)) - 1), contents);
    }
    removal_list = text.Middle(0, strings);
  }
  std::vector<String> lines;
  // This splits at any line-end character or NUL. The test rows show that "\n\r" and blank lines
  // leave no empty removal.
  removal_list.Tokenise("", kTokenLineEnds | kTokenNulEnds, lines);
  for (const String& line : lines) contents.Removals.Add(line);
}

}  // namespace qelu
