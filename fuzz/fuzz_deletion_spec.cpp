// A deletion list entry from outside bytes: the pattern text and the condition value that an
// archive carries. The text is read as the installer reads it, after the directory variables. The
// first byte is the condition, the next eight the file's size; the rest is the file pattern, a NUL,
// and the condition value. Every pattern must come out absolute and on one line, and the verdicts
// must agree with each other: a file is equal to a limit exactly when it is both at least and at
// most that limit, and whether the value holds a date does not depend on the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "actions/deletion_spec.h"
#include "core/path.h"
#include "fixed_system.h"

namespace {

using qelu::DeletionVerdict;

DeletionVerdict Judge(qelu::FileDeletion& entry, int8_t condition, const qelu::DateTime& time,
                      uint64_t size) {
  entry.Condition = condition;
  return qelu::JudgeDeletion(entry, time, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const int8_t condition = static_cast<int8_t>(data[0]);
  uint64_t file_size;
  memcpy(&file_size, data + 1, sizeof(file_size));
  const std::string rest(reinterpret_cast<const char*>(data + 9), size - 9);
  const size_t nul = rest.find('\0');
  const std::string specification = rest.substr(0, nul);
  const std::string value = nul == std::string::npos ? "" : rest.substr(nul + 1);

  qelu::FileDeletion entry;
  entry.Specification = qelu::String(specification.c_str(), static_cast<int>(specification.size()));
  entry.ConditionValue = qelu::String(value.c_str(), static_cast<int>(value.size()));

  qelu::fuzz::FixedSystem system;
  for (const qelu::DeletionPattern& pattern : qelu::ParseFileSpecification(
           system.Expanded(entry.Specification), "C:\\Program Files\\Product")) {
    if (!qelu::IsAbsolutePath(pattern.Pattern)) __builtin_trap();
    if (pattern.Pattern.FindFirstOf("\r\n") >= 0) __builtin_trap();
  }

  // The file's time from the same bytes as its size.
  const qelu::DateTime time{1990 + static_cast<int32_t>(file_size % 60),
                            1 + static_cast<int32_t>((file_size >> 8) % 12),
                            1 + static_cast<int32_t>((file_size >> 16) % 28),
                            static_cast<int32_t>((file_size >> 24) % 24),
                            static_cast<int32_t>((file_size >> 32) % 60),
                            static_cast<int32_t>((file_size >> 40) % 60)};
  const DeletionVerdict verdict = Judge(entry, condition, time, file_size);
  if ((condition < 1 || condition > 6) && verdict != DeletionVerdict::kDelete) __builtin_trap();
  if (condition > 3 && verdict == DeletionVerdict::kInvalidDate) __builtin_trap();

  for (const int8_t first : {1, 4}) {
    const DeletionVerdict equal = Judge(entry, first, time, file_size);
    const DeletionVerdict from = Judge(entry, first + 1, time, file_size);
    const DeletionVerdict until = Judge(entry, first + 2, time, file_size);
    if (equal == DeletionVerdict::kInvalidDate) {
      if (from != equal || until != equal) __builtin_trap();
      const qelu::DateTime other{2030, 2, 3, 4, 5, 6};
      if (Judge(entry, first, other, 0) != equal) __builtin_trap();
      continue;
    }
    const bool is_from = from == DeletionVerdict::kDelete;
    const bool is_until = until == DeletionVerdict::kDelete;
    if (!is_from && !is_until) __builtin_trap();
    if ((equal == DeletionVerdict::kDelete) != (is_from && is_until)) __builtin_trap();
  }
  return 0;
}
