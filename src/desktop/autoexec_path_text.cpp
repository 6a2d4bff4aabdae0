/*
 * Edits autoexec.bat text in memory. FindWholeLine scans line by line, with CR, LF or CR LF ending
 * a line, and matches only a line of exactly the PATH line's length with case ignored. Adding
 * appends the line when no match exists; removing splices out the first match together with its
 * line end.
 */
#include "desktop/autoexec_path_text.h"

namespace qelu {
namespace {

// Where a found line lies in the content.
struct LineSpan {
  int Start;
  int Length;  // without the line end
  int End;     // after the line end
};

// The first line of content equal to line (case ignored), or Start -1.
LineSpan FindWholeLine(const String& content, const String& line) {
  int start = 0;
  while (start < content.Length()) {
    int length = 0;
    while (start + length < content.Length() && content[start + length] != '\r' &&
           content[start + length] != '\n') {
      ++length;
    }
    int end = start + length;
    // A LF followed by a CR ends this line at the LF and leaves an empty line before the next.
    if (end < content.Length() && content[end] == '\r') ++end;
    if (end < content.Length() && content[end] == '\n') ++end;
    // Checking the length first keeps a longer line with the same beginning, such as one ending in
    // APP2, from matching.
    if (length == line.Length() &&
        content.Middle(start, length).Compare(line, Case::kIgnore) == 0) {
      return {start, length, end};
    }
    start = end;
  }
  return {-1, 0, 0};
}

}  // namespace

String AutoexecPathLine(const String& short_directory) {
  String line("PATH=%PATH%;");
  line.Append(short_directory);
  return line;
}

bool AddAutoexecPathLine(String& content, const String& short_directory) {
  const String line = AutoexecPathLine(short_directory);
  if (FindWholeLine(content, line).Start >= 0) return false;
  // Content ending without a line feed, such as "@ECHO OFF", gets CR LF first so that the PATH
  // line starts a line of its own.
  if (!content.IsEmpty() && !content.LastIs('\n')) content.Append("\r\n");
  content.Append(line);
  content.Append("\r\n");
  return true;
}

bool RemoveAutoexecPathLine(String& content, const String& short_directory) {
  const LineSpan span = FindWholeLine(content, AutoexecPathLine(short_directory));
  if (span.Start < 0) return false;
  // Removing up to End takes the line end as well, so no blank line is left behind.
  content.Splice(span.Start, span.End - span.Start, nullptr, 0);
  return true;
}

}  // namespace qelu
