/*
 * Drives ReadVolumes with volumes held in memory. ScriptedVolumes serves files by path, records
 * every open, question and progress value, and answers each question from a script that may place
 * a file first. ReadFrom reads the part's missing bytes into a buffer of dots, so that bytes never
 * read show, and the tests check the data, the result, the questions and the bar, next to
 * VolumePath and VolumeProgressPercent.
 */
#include "driver/volumes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qelu {
namespace {

using Bytes = std::vector<uint8_t>;

// Identity first in little-endian byte order, then the data; Volume(700, "def") is 7 bytes long.
Bytes Volume(uint32_t identity, const std::string& data) {
  Bytes bytes = {static_cast<uint8_t>(identity), static_cast<uint8_t>(identity >> 8),
                 static_cast<uint8_t>(identity >> 16), static_cast<uint8_t>(identity >> 24)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Serves a byte vector it owns; the base is built empty, and only its ReadAt is reused over bytes_
// at each read.
class OwnedMemorySource : public MemoryByteSource {
 public:
  explicit OwnedMemorySource(Bytes bytes, bool readable_data)
      : MemoryByteSource(nullptr, 0), bytes_(std::move(bytes)), readable_data_(readable_data) {}
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  bool ReadAt(int64_t offset, void* dst, int64_t n) override {
    // With readable_data_ false the identity read at offset 0 succeeds, but any read at or past
    // offset 4 fails, which makes TakeVolume report the data unreadable.
    if (!readable_data_ && offset >= kVolumeIdentitySize) return false;
    return MemoryByteSource(bytes_.data(), Size()).ReadAt(offset, dst, n);
  }

 private:
  Bytes bytes_;
  bool readable_data_;
};

// Volumes by path; each question is answered by the next step of the user's script, which may put
// a file in place (or take one away) before the answer.
class ScriptedVolumes : public VolumeAccess {
 public:
  struct Step {
    std::string Path;  // empty: nothing changes
    Bytes Content;
    // False makes AskForVolume report that the user gave up.
    bool GoOn = true;
  };
  std::map<std::string, Bytes> Files;
  std::vector<Step> Script;
  std::vector<std::string> Questions;  // "number drive" with "again " in front after a miss
  std::vector<int> Percents;
  std::vector<std::string> Opened;
  std::string Unreadable;  // a path whose data cannot be read after the identity

  // Each attempt is recorded before the lookup, so Opened shows retries too; a path not in Files
  // opens as null.
  std::unique_ptr<ByteSource> Open(const String& path) override {
    Opened.push_back(path.c_str());
    auto found = Files.find(path.c_str());
    if (found == Files.end()) return nullptr;
    // Only the path equal to Unreadable opens with its data unreadable.
    return std::make_unique<OwnedMemorySource>(found->second, Unreadable != path.c_str());
  }
  bool AskForVolume(const VolumeRequest& request) override {
    Questions.push_back(std::string(request.AfterMiss ? "again " : "") +
                        std::to_string(request.Number) + " " +
                        (request.Drive ? std::string(1, request.Drive) : "-"));
    // Past the end of the script the user gives up, so a volume the script never supplies ends the
    // read instead of being asked for again.
    if (Questions.size() > Script.size()) return false;
    const Step& step = Script[Questions.size() - 1];
    // The file changes before the answer, so the open that follows finds the new content.
    if (!step.Path.empty()) Files[step.Path] = step.Content;
    return step.GoOn;
  }
  void ShowProgress(int percent) override { Percents.push_back(percent); }
};

struct Read {
  VolumeReadResult Result;
  std::string Data;
};

// Reads data_size - have bytes, as if the installer held the first have bytes itself; identities
// start at 700 and the base name is "disk".
Read ReadFrom(ScriptedVolumes& volumes, int64_t data_size, int64_t have,
              const String& directory = "C:\\setup") {
  VolumeSet set;
  set.Directory = directory;
  set.BaseName = "disk";
  set.FirstIdentity = 700;
  set.DataSize = data_size;
  std::string buffer(static_cast<size_t>(data_size - have), '.');
  Read read;
  read.Result = ReadVolumes(set, volumes, reinterpret_cast<uint8_t*>(buffer.data()),
                            data_size - have);
  read.Data = buffer;
  return read;
}

TEST(VolumePath, NumberedNextToTheInstaller) {
  EXPECT_EQ(VolumePath("C:\\setup", "disk", 2), "C:\\setup\\disk2.QEL");
  EXPECT_EQ(VolumePath("C:\\setup", "disk", 3), "C:\\setup\\disk3.QEL");
  EXPECT_EQ(VolumePath("A:\\", "vol", 12), "A:\\vol12.QEL");
}

// 5 + 30 * read / total with integer division: 100 with 1 remaining gives 5 + 2970 / 100 = 34.
TEST(VolumeProgressPercent, FiveToThirtyFive) {
  EXPECT_EQ(VolumeProgressPercent(100, 100), 5);
  EXPECT_EQ(VolumeProgressPercent(100, 50), 20);
  EXPECT_EQ(VolumeProgressPercent(100, 1), 34);
  EXPECT_EQ(VolumeProgressPercent(100, 0), 35);
  // 30 times a size near 2^31 does not overflow.
  EXPECT_EQ(VolumeProgressPercent(2000000000, 1000000000), 20);
}

TEST(ReadVolumes, PresentVolumesAreReadInOrderWithoutAQuestion) {
  ScriptedVolumes volumes;
  volumes.Files["C:\\setup\\disk2.QEL"] = Volume(700, "defg");
  volumes.Files["C:\\setup\\disk3.QEL"] = Volume(701, "hij");
  const Read read = ReadFrom(volumes, 10, 3);
  EXPECT_EQ(read.Result.Code, ArchiveCode::kOk);
  EXPECT_FALSE(read.Result.GivenUp);
  EXPECT_EQ(read.Data, "defghij");
  EXPECT_TRUE(volumes.Questions.empty());
  // One value before each volume: 7 of 10 remaining gives 5 + 30 * 3 / 10 = 14, then 3 remaining
  // gives 5 + 30 * 7 / 10 = 26.
  EXPECT_EQ(volumes.Percents, (std::vector<int>{14, 26}));
  EXPECT_EQ(volumes.Opened, (std::vector<std::string>{"C:\\setup\\disk2.QEL",
                                                       "C:\\setup\\disk3.QEL"}));
}

TEST(ReadVolumes, QuestionsUntilTheRightVolumeIsThere) {
  struct Case {
    const char* What;
    std::map<std::string, Bytes> Files;
    std::vector<ScriptedVolumes::Step> Script;
    std::vector<std::string> Questions;
    std::string Directory;
  };
  const std::string disk2 = "C:\\setup\\disk2.QEL";
  // A wrong identity, an identity with no data and a file shorter than four bytes all count as the
  // wrong volume, so their only question already says "again"; in "missing twice" the empty step
  // changes nothing, so the second open fails too.
  const Case cases[] = {
      {"missing once", {}, {{disk2, Volume(700, "defghij")}}, {"2 C"}, "C:\\setup"},
      {"missing twice: the second question says so",
       {},
       {{}, {disk2, Volume(700, "defghij")}},
       {"2 C", "again 2 C"},
       "C:\\setup"},
      {"another volume's identity",
       {{disk2, Volume(701, "defghij")}},
       {{disk2, Volume(700, "defghij")}},
       {"again 2 C"},
       "C:\\setup"},
      {"identity only, no data", {{disk2, Volume(700, "")}}, {{disk2, Volume(700, "defghij")}},
       {"again 2 C"}, "C:\\setup"},
      {"shorter than an identity", {{disk2, Bytes{0xBC, 2}}},
       {{disk2, Volume(700, "defghij")}}, {"again 2 C"}, "C:\\setup"},
      {"a path without a drive letter", {},
       {{"\\\\server\\setup\\disk2.QEL", Volume(700, "defghij")}}, {"2 -"}, "\\\\server\\setup"},
  };
  for (const Case& c : cases) {
    ScriptedVolumes volumes;
    volumes.Files = c.Files;
    volumes.Script = c.Script;
    // Each case reads 7 bytes, and volume 2 holds all of them, so no third volume is looked for.
    const Read read = ReadFrom(volumes, 10, 3, c.Directory.c_str());
    EXPECT_EQ(read.Result.Code, ArchiveCode::kOk) << c.What;
    EXPECT_EQ(read.Data, "defghij") << c.What;
    EXPECT_EQ(volumes.Questions, c.Questions) << c.What;
  }
}

// Volume 2 holds 3 of the 7 bytes; volume 3 is missing, its question is answered with GoOn false,
// and the last 4 bytes stay dots.
TEST(ReadVolumes, GivingUpReadsNothingMore) {
  ScriptedVolumes volumes;
  volumes.Files["C:\\setup\\disk2.QEL"] = Volume(700, "def");
  volumes.Script = {{"", {}, false}};
  const Read read = ReadFrom(volumes, 10, 3);
  EXPECT_TRUE(read.Result.GivenUp);
  EXPECT_EQ(read.Data, "def....");
  EXPECT_EQ(volumes.Questions, (std::vector<std::string>{"3 C"}));
}

// Neither damage asks a question: both codes end the read at volume 2.
TEST(ReadVolumes, DamagedVolumesAreRefusedWithTheirCode) {
  struct Case {
    const char* What;
    Bytes Second;
    bool Readable;
    ArchiveCode Code;
  };
  const Case cases[] = {
      {"more than remains", Volume(700, "defghijk"), true, ArchiveCode::kCorruptDataOverflow},
      {"data unreadable after the identity", Volume(700, "def"), false,
       ArchiveCode::kCorruptVolumeRead},
  };
  for (const Case& c : cases) {
    ScriptedVolumes volumes;
    volumes.Files["C:\\setup\\disk2.QEL"] = c.Second;
    if (!c.Readable) volumes.Unreadable = "C:\\setup\\disk2.QEL";
    const Read read = ReadFrom(volumes, 10, 3);
    EXPECT_EQ(read.Result.Code, c.Code) << c.What;
    EXPECT_FALSE(read.Result.GivenUp) << c.What;
    EXPECT_TRUE(volumes.Questions.empty()) << c.What;
  }
}

// Half the part is held: 5 + 30 * 5 / 10 = 20, and volume 2 holds the other 5 bytes, so only one
// value is shown.
TEST(ReadVolumes, ProgressBeforeTheSecondVolumeOfAHalfHeldPart) {
  ScriptedVolumes volumes;
  volumes.Files["C:\\setup\\disk2.QEL"] = Volume(700, "fghij");
  ReadFrom(volumes, 10, 5);
  EXPECT_EQ(volumes.Percents, (std::vector<int>{20}));
}

}  // namespace
}  // namespace qelu
