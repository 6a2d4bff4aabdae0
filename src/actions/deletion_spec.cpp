#include "actions/deletion_spec.h"

#include <vector>

#include "core/path.h"

namespace qelu {
namespace {

enum Condition : int8_t {
  kDateEquals = 1,
  kDateFrom = 2,
  kDateUntil = 3,
  kSizeEquals = 4,
  kSizeFrom = 5,
  kSizeUntil = 6,
};

// A whole line written with " /s" makes every file pattern on it recursive; a single
// file pattern may carry the suffix in any letter case.
constexpr char kRecursiveSuffix[] = " /s";

void AddLinePatterns(String& line, const String& default_directory,
                     Vector<DeletionPattern>& patterns) {
  const bool line_recursive = line.RemoveSuffix(kRecursiveSuffix);
  String directory = SpecificationLineDirectoryPart(line);
  if (directory.IsEmpty()) {
    directory = default_directory;
  } else {
    (void)MakeAbsolute(directory, default_directory);
  }
  std::vector<String> specifications;
  line.Tokenise(";", kTokenKeepEmpty | kTokenTrim, specifications);
  for (size_t i = 0; i < specifications.size(); ++i) {
    String& specification = specifications[i];
    const bool recursive = specification.RemoveSuffixIgnoreCase(kRecursiveSuffix) || line_recursive;
    specification.Trim();
    if (specification.IsEmpty()) continue;
    // The first file pattern is where the line's directory came from: resolved against that
    // directory, a relative one would name its own folder twice ("sub\*.tmp" as
    // InstallDir\sub\sub\*.tmp).
    (void)MakeAbsolute(specification, i == 0 ? default_directory : directory);
    if (!IsAbsolutePath(specification)) continue;
    DeletionPattern& pattern = patterns.AddNew();
    pattern.Pattern = std::move(specification);
    pattern.Recursive = recursive;
  }
}

// The date and, where it holds a valid one, the time of a date condition; false without a date.
// A time that does not parse leaves the date standing, and the dates alone are then compared.
bool ParseConditionDate(const String& text, CalendarDateTime& value) {
  if (ParseDateTime(text.c_str(), value) && !value.Date.IsEmpty()) return true;
  value = CalendarDateTime();
  const char* cursor = text.c_str();
  return ParseDate(&cursor, value.Date);
}

// size against a signed value: a negative value lies below every size.
int CompareSize(uint64_t size, int64_t value) {
  if (value < 0) return 1;
  const uint64_t limit = static_cast<uint64_t>(value);
  return size < limit ? -1 : size > limit ? 1 : 0;
}

bool Holds(int8_t condition, int order) {
  switch (condition) {
    case kDateEquals:
    case kSizeEquals:
      return order == 0;
    case kDateFrom:
    case kSizeFrom:
      return order >= 0;
    default:
      return order <= 0;
  }
}

}  // namespace

Vector<DeletionPattern> ParseFileSpecification(const String& text,
                                               const String& default_directory) {
  Vector<DeletionPattern> patterns;
  std::vector<String> lines;
  text.Tokenise("", kTokenLineEnds | kTokenTrim, lines);
  for (String& line : lines) AddLinePatterns(line, default_directory, patterns);
  return patterns;
}

DeletionVerdict JudgeDeletion(const FileDeletion& entry, const DateTime& last_write,
                              uint64_t size) {
  const int8_t condition = entry.Condition;
  if (condition < kDateEquals || condition > kSizeUntil) return DeletionVerdict::kDelete;
  int order;
  if (condition <= kDateUntil) {
    CalendarDateTime limit;
    if (!ParseConditionDate(entry.ConditionValue, limit)) return DeletionVerdict::kInvalidDate;
    const CalendarDateTime file_time = CalendarDateTime::FromDateTime(last_write);
    order = limit.Time.IsValid() ? CompareDateTimes(file_time, limit)
                                 : CompareDates(file_time.Date, limit.Date);
  } else {
    // The value is a signed 32-bit number; sizes are 64-bit.
    order = CompareSize(size, entry.ConditionValue.ToIntIgnoringGrouping());
  }
  return Holds(condition, order) ? DeletionVerdict::kDelete : DeletionVerdict::kKeep;
}

bool IsDirectoryToDescend(uint32_t attributes) {
  return (attributes & kAttributeDirectory) && !(attributes & kAttributeReparsePoint);
}

}  // namespace qelu
