/*
 * Checks DecideOverwrite on its own, without a disk. Each table case is turned into
 * OverwriteFacts, and the decision's write flag, log line and kept-file listing are compared with
 * the expected values. Two further tests pin which kinds set ExistedBefore and which kinds ask the
 * disk for a version or a date.
 */
#include "actions/extract_overwrite.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/file_record.h"

namespace qelu {
namespace {

// kEarlier is one second before kPacked and kLater is the next day, so each case can make the
// existing file older, equal or newer.
constexpr DateTime kPacked{2024, 5, 17, 13, 45, 10};
constexpr DateTime kEarlier{2024, 5, 17, 13, 45, 9};
constexpr DateTime kLater{2024, 5, 18, 0, 0, 0};
// The two incomplete packed times, with hour -1 or month 0. For kinds 1 and 4, DecideOverwrite
// then skips the date check and replaces the file.
constexpr DateTime kNoTime{2024, 5, 17, -1, 0, 0};
constexpr DateTime kNoDate{0, 0, 0, 13, 45, 10};

// The existing file as the disk showed it: no file, or its version and its time (null: the time
// could not be read).
struct Existing {
  // Time is null when the existing file's time could not be read, which becomes ExistingTimeKnown
  // false.
  bool Exists;
  const char* Version;
  const DateTime* Time;
};
constexpr Existing kMissing{false, "", nullptr};
// Keeps the address of time, so time must outlive the result; every call passes one of the
// constants above.
Existing File(const char* version, const DateTime& time) { return {true, version, &time}; }
Existing Untimed(const char* version) { return {true, version, nullptr}; }

// What the decision should give: write or keep, the log line, and whether a kept file is listed.
struct Expected {
  bool Write;
  const char* Log;
  bool ListKept;
};
// Write and log line together name each outcome. The Listed variants keep the file but still put
// it on the uninstall list, as a kind 9 file that is not permanent gets.
constexpr Expected kWriteSilently{true, nullptr, false};
constexpr Expected kReplace{true, kOutOfDateLine, false};
constexpr Expected kSkip{false, nullptr, false};
constexpr Expected kUpToDate{false, kUpToDateLine, false};
constexpr Expected kOlderVersion{false, kVersionNotNewerLine, false};
constexpr Expected kOlderVersionListed{false, kVersionNotNewerLine, true};
constexpr Expected kOlderDate{false, kDateNotNewerLine, false};
constexpr Expected kOlderDateListed{false, kDateNotNewerLine, true};
constexpr Expected kSkipListed{false, nullptr, true};

// One table row: the kind and flags, the packed version and time, the target as found on disk, and
// the outcome.
struct Case {
  const char* What;
  int32_t Kind;
  uint32_t Flags;
  const char* PackedVersion;
  DateTime PackedTime;
  Existing Target;
  Expected Result;
};

// Compares log lines by content and gives null a printable name, so a mismatch shows which line
// was produced.
std::string Text(const char* line) { return line ? line : "(none)"; }

TEST(DecideOverwrite, Matrix) {
  // Rows are grouped by kind and then by install condition; the What text labels each failure.
  const Case cases[] = {
      // Kinds 0 and 5 overwrite whatever is there, without a line.
      {"kind 0 over an existing file", 0, 0, "", kPacked, File("", kLater), kWriteSilently},
      {"kind 5 over an existing file", 5, 0, "9.0", kPacked, File("1.0", kLater), kWriteSilently},
      {"kind 0, nothing there", 0, 0, "", kPacked, kMissing, kWriteSilently},

      // Kinds 1 and 4: by date only; equal is up to date.
      {"kind 1, existing older", 1, 0, "", kPacked, File("", kEarlier), kReplace},
      {"kind 1, existing equal", 1, 0, "", kPacked, File("", kPacked), kUpToDate},
      {"kind 1, existing newer", 1, 0, "", kPacked, File("", kLater), kUpToDate},
      {"kind 1 ignores versions", 1, 0, "9.0", kPacked, File("1.0", kLater), kUpToDate},
      {"kind 1, packed time without a time", 1, 0, "", kNoTime, File("", kLater), kReplace},
      {"kind 1, packed time without a date", 1, 0, "", kNoDate, File("", kLater), kReplace},
      {"kind 1, existing time unreadable", 1, 0, "", kPacked, Untimed(""), kReplace},
      {"kind 1, nothing there", 1, 0, "", kPacked, kMissing, kWriteSilently},
      {"kind 4, existing older", 4, 0, "Face", kPacked, File("", kEarlier), kReplace},
      {"kind 4, existing equal", 4, 0, "Face", kPacked, File("", kPacked), kUpToDate},
      {"kind 4, existing newer", 4, 0, "Face", kPacked, File("", kLater), kUpToDate},
      {"kind 4, packed time without a time", 4, 0, "Face", kNoTime, File("", kPacked), kReplace},

      // Kinds 6 to 9: the version first, then the date.
      {"kind 6, newer version, older file", 6, 0, "2.0", kPacked, File("1.0", kEarlier), kReplace},
      {"kind 6, equal version", 6, 0, "1.0", kPacked, File("1.0", kEarlier), kOlderVersion},
      {"kind 6, older version", 6, 0, "1.0", kPacked, File("2.0", kEarlier), kOlderVersion},
      {"kind 6, newer version but equal date", 6, 0, "2.0", kPacked, File("1.0", kPacked),
       kOlderDate},
      {"kind 6, newer version but newer file", 6, 0, "2.0", kPacked, File("1.0", kLater),
       kOlderDate},
      {"kind 7, newer version, older file", 7, 0, "2.0", kPacked, File("1.0", kEarlier), kReplace},
      {"kind 7, older version", 7, 0, "1.0", kPacked, File("2.0", kEarlier), kOlderVersion},
      {"kind 7, equal date", 7, 0, "2.0", kPacked, File("1.0", kPacked), kOlderDate},
      {"kind 8, newer version, older file", 8, 0, "2.0", kPacked, File("1.0", kEarlier), kReplace},
      {"kind 8, equal version", 8, 0, "2.0", kPacked, File("2.0", kEarlier), kOlderVersion},
      {"kind 8, newer file", 8, 0, "2.0", kPacked, File("1.0", kLater), kOlderDate},
      {"kind 9, newer version, older file", 9, 0, "2.0", kPacked, File("1.0", kEarlier), kReplace},
      {"kind 9, older version is listed", 9, 0, "1.0", kPacked, File("2.0", kEarlier),
       kOlderVersionListed},
      {"kind 9, newer version but newer file is listed", 9, 0, "2.0", kPacked, File("1.0", kLater),
       kOlderDateListed},
      {"kind 9 permanent, older version", 9, kFilePermanent, "1.0", kPacked, File("2.0", kEarlier),
       kOlderVersion},
      {"kind 9 permanent, equal date", 9, kFilePermanent, "2.0", kPacked, File("1.0", kPacked),
       kOlderDate},
      // The existing file's version is padded for comparison; the numbers count.
      {"kind 6, padded existing version below", 6, 0, "10.0", kPacked,
       File("0000000009.0000000000", kEarlier), kReplace},
      {"kind 6, padded existing version above", 6, 0, "9.5", kPacked,
       File("0000000010.0000000000", kEarlier), kOlderVersion},
      // Without a version on either side only the date counts.
      {"kind 7, no packed version, older file", 7, 0, " ", kPacked, File("9.0", kEarlier),
       kReplace},
      {"kind 7, no packed version, equal file", 7, 0, "", kPacked, File("9.0", kPacked),
       kOlderDate},
      {"kind 8, existing without version, older", 8, 0, "1.0", kPacked, File("", kEarlier),
       kReplace},
      {"kind 9, existing without version, newer", 9, 0, "1.0", kPacked, File("", kLater),
       kOlderDateListed},
      {"kind 6, existing time unreadable", 6, 0, "2.0", kPacked, Untimed("1.0"), kReplace},
      {"kind 6, packed time without a date", 6, 0, "2.0", kNoDate, File("1.0", kLater), kReplace},
      {"kind 9, nothing there", 9, 0, "1.0", kPacked, kMissing, kWriteSilently},

      // Conditions: 4 never, 8 only over an existing file, 0xC only where there is none.
      {"never, nothing there", 0, kFileConditionNever, "", kPacked, kMissing, kSkip},
      {"never, existing", 9, kFileConditionNever, "2.0", kPacked, File("1.0", kEarlier), kSkip},
      {"if exists, nothing there", 0, kFileConditionIfExists, "", kPacked, kMissing, kSkip},
      {"if exists, existing kind 0", 0, kFileConditionIfExists, "", kPacked, File("", kLater),
       kWriteSilently},
      {"if exists, existing kind 1 older", 1, kFileConditionIfExists, "", kPacked,
       File("", kEarlier), kReplace},
      {"if exists, existing kind 9 newer", 9, kFileConditionIfExists, "1.0", kPacked,
       File("2.0", kEarlier), kOlderVersionListed},
      {"if missing, nothing there", 6, kFileConditionIfMissing, "1.0", kPacked, kMissing,
       kWriteSilently},
      {"if missing, existing kind 0 is listed", 0, kFileConditionIfMissing, "", kPacked,
       File("", kEarlier), kSkipListed},
      {"if missing, existing kind 5 is listed", 5, kFileConditionIfMissing, "", kPacked,
       File("", kEarlier), kSkipListed},
      {"if missing, existing kind 9 is listed", 9, kFileConditionIfMissing, "2.0", kPacked,
       File("1.0", kEarlier), kSkipListed},
      {"if missing, existing permanent kind 0", 0, kFileConditionIfMissing | kFilePermanent, "",
       kPacked, File("", kEarlier), kSkip},
      {"if missing, existing kind 1", 1, kFileConditionIfMissing, "", kPacked, File("", kEarlier),
       kSkip},
      {"if missing, existing kind 6", 6, kFileConditionIfMissing, "2.0", kPacked,
       File("1.0", kEarlier), kSkip},
  };
  for (const Case& c : cases) {
    OverwriteFacts facts;
    facts.Kind = c.Kind;
    facts.FileFlags = c.Flags;
    facts.TargetExists = c.Target.Exists;
    facts.PackedVersion = c.PackedVersion;
    facts.ExistingVersion = c.Target.Version;
    facts.PackedTime = c.PackedTime;
    // ExistingTime is left at its default when unknown, since the decision looks at it only when
    // ExistingTimeKnown is true.
    facts.ExistingTimeKnown = c.Target.Time != nullptr;
    if (c.Target.Time) facts.ExistingTime = *c.Target.Time;

    const OverwriteDecision d = DecideOverwrite(facts);
    EXPECT_EQ(d.Write, c.Result.Write) << c.What;
    EXPECT_EQ(Text(d.LogLine), Text(c.Result.Log)) << c.What;
    EXPECT_EQ(d.ListKeptFile, c.Result.ListKept) << c.What;
    // ExistedBefore is checked only for missing targets, where it must be false. For existing
    // targets it depends on the kind, which the next test covers.
    if (!c.Target.Exists) EXPECT_FALSE(d.ExistedBefore) << c.What;
  }
}

// Only a file that was compared counts as there before, which alone lets a file in use be replaced
// at the next start; a file of kind 0 or 5 in use is reported as not installed instead.
TEST(DecideOverwrite, OnlyComparedKindsMarkAnExistingTargetAsThereBefore) {
  // For each kind, the packed file is newer in both version and date, so it is always written;
  // only kinds compared by date (1, 4 and 6 to 9) are marked as there before.
  const struct {
    int32_t Kind;
    bool ExistedBefore;
  } kinds[] = {{0, false}, {1, true}, {4, true}, {5, false},
               {6, true},  {7, true}, {8, true}, {9, true}};
  for (const auto& k : kinds) {
    // Both "no condition" and kFileConditionIfExists let an existing target reach the comparison,
    // so the result must be the same under either.
    for (const uint32_t condition : {0u, kFileConditionIfExists}) {
      OverwriteFacts facts;
      facts.Kind = k.Kind;
      facts.FileFlags = condition;
      facts.TargetExists = true;
      facts.PackedVersion = "2.0";
      facts.ExistingVersion = "1.0";
      facts.PackedTime = kPacked;
      facts.ExistingTimeKnown = true;
      facts.ExistingTime = kEarlier;

      const OverwriteDecision d = DecideOverwrite(facts);
      ASSERT_TRUE(d.Write) << k.Kind << " " << condition;
      EXPECT_EQ(d.ExistedBefore, k.ExistedBefore) << k.Kind << " " << condition;
    }
  }
}

// ComparesVersion holds for kinds 6 to 9 only, and ComparesDate for 1, 4 and 6 to 9; kinds 0 and 5
// need nothing from the disk.
TEST(DecideOverwrite, AsksTheDiskOnlyForWhatTheKindCompares) {
  const struct {
    int32_t Kind;
    bool Version;
    bool Date;
  } kinds[] = {{0, false, false}, {1, false, true}, {4, false, true}, {5, false, false},
               {6, true, true},   {7, true, true},  {8, true, true},  {9, true, true}};
  for (const auto& k : kinds) {
    EXPECT_EQ(ComparesVersion(k.Kind), k.Version) << k.Kind;
    EXPECT_EQ(ComparesDate(k.Kind), k.Date) << k.Kind;
  }
}

}  // namespace
}  // namespace qelu
