/*
 * Tests ExtractFiles against real folders under a scratch directory. Each test packs records with
 * test::RecordBytes into one byte buffer through Add, then calls Extract once. Extract builds the
 * header's file sizes and a cursor over that buffer and runs the phase. The test then checks what
 * reached the disk, the timestamps, the filled FilePhaseLists, run_.Removals, the install log and
 * the failure report. Font steps go to a recorder instead of the system, and ReadRaw reports a
 * file that was not written as "<missing>".
 */
#include "actions/extract_files_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "actions/file_phase_test_support_win32.h"
#include "actions/write_installed_file_win32.h"
#include "archive/archive_settings.h"
#include "archive/test_archive_writer.h"
#include "core/file_system_win32.h"
#include "core/version_resource_win32.h"

namespace qelu {
namespace {

using test::Bytes;

// Every record made by Record carries this time; kEarlier is two seconds before it and kLater
// months after, so an installed file can be set older than, equal to or newer than the packed one.
constexpr DateTime kPackedTime{2022, 6, 7, 8, 9, 10};
constexpr DateTime kEarlier{2022, 6, 7, 8, 9, 8};
constexpr DateTime kLater{2023, 1, 1, 0, 0, 0};

// The kind is the destination kind number and flags are the file flags. Attributes are
// kKeepAttributes and the time is kPackedTime unless a test changes them afterwards.
FileRecord Record(const char* name, int32_t kind, uint32_t flags = 0) {
  FileRecord r;
  r.FileName = name;
  r.DestinationKind = kind;
  r.FileFlags = flags;
  r.FileAttributes = kKeepAttributes;
  r.FileTime = kPackedTime;
  return r;
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Records the font steps that the fonts code would take.
class RecordedFontSteps : public FontSteps {
 public:
  // Each entry is "face=file" in call order, so a test can check both which fonts were installed
  // and their order.
  void InstallFont(const String& face_name, const String& file_name) override {
    Installed.push_back(Std(face_name) + "=" + Std(file_name));
  }
  // The tests expect one broadcast after an extraction that installed fonts, and none otherwise.
  void BroadcastFontChange() override { ++Broadcasts; }
  std::vector<std::string> Installed;
  int Broadcasts = 0;
};

class ExtractFilesTest : public FilePhaseTestBase, public ::testing::Test {
 protected:
  // SharedDir is not created here: ExtractFiles makes it for the first test's shared files, and
  // DateDecidesForKinds1And4 makes it itself before placing installed copies there.
  ExtractFilesTest() {
    directories_.InstallDir = scratch_ / "app";
    directories_.SharedDir = scratch_ / "shared";
    directories_.FontDir = scratch_ / "fonts";
    directories_.SystemDir = scratch_ / "system";
    directories_.UninstallDir = scratch_ / "app\\uninst";
    // InstallDir comes before UninstallDir because CreateDirectoryA makes only the last folder of
    // a path, and uninst lives inside app.
    for (const String* d : {&directories_.InstallDir, &directories_.SystemDir,
                            &directories_.FontDir, &directories_.UninstallDir}) {
      CreateDirectoryA(d->c_str(), nullptr);
    }
    run_.InstallDir = directories_.InstallDir;
    run_.UninstallDir = directories_.UninstallDir;
  }

  // Appends the record's bytes to data_ and the content length to sizes_, so each record's size
  // stays at the same index as its bytes. The checksum is handed unchanged to test::RecordBytes;
  // the damaged-record test passes 12345 to get a mismatch.
  void Add(const FileRecord& record, const Bytes& content, int64_t checksum = -1) {
    const Bytes bytes = test::RecordBytes(record, content, checksum);
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    sizes_.push_back(static_cast<uint32_t>(content.size()));
  }
  void Add(const FileRecord& record, const std::string& content) { Add(record, BytesOf(content)); }

  // All Add calls must come before this one, because the header's count and sizes are copied from
  // sizes_ here. Because they are rebuilt on every call, a test can clear data_ and sizes_ and
  // extract again; run_ and lists_ keep what earlier calls added.
  ArchiveCode Extract() {
    header_.FileCount = static_cast<int32_t>(sizes_.size());
    header_.FileSizes.SetSize(header_.FileCount);
    for (int i = 0; i < header_.FileCount; ++i) header_.FileSizes[i] = sizes_[i];
    FilePhaseInput input;
    input.Header = &header_;
    // The cursor starts at offset 0 and spans the whole buffer, so records are read in the order
    // they were added.
    input.Records = FileRecordCursor{data_.data(), static_cast<int64_t>(data_.size()), 0};
    input.Directories = directories_;
    input.Fonts = &fonts_;
    return ExtractFiles(run_, input, lists_);
  }

  String In(const String& directory, const char* name) const { return JoinPath(directory, name); }
  String App(const char* name) const { return In(directories_.InstallDir, name); }
  String System(const char* name) const { return In(directories_.SystemDir, name); }

  // Turns the list into standard strings, so gtest can compare it with a vector literal and print
  // both sides when they differ.
  static std::vector<std::string> Texts(const Vector<String>& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(Std(list[i]));
    return texts;
  }

  // The output lists and the font recorder live as long as the fixture, so they can be inspected
  // after Extract returns.
  FilePhaseDirectories directories_;
  ArchiveHeader header_;
  Bytes data_;
  std::vector<uint32_t> sizes_;
  FilePhaseLists lists_;
  RecordedFontSteps fonts_;
};

TEST_F(ExtractFilesTest, EveryKindLandsAndFillsItsLists) {
  // With this flag every file that lands adds a "name -> path" line to the install log, which the
  // end of the test rebuilds.
  run_.ProductFlags = kFlagLogEveryFile;
  // Kind 0 with both shortcut flags gives one shortcut entry. It is named by VersionText, and the
  // icon, arguments and working folder are passed through as written.
  FileRecord program = Record("bin\\notes.exe", 0, kFileDesktopShortcut | kFileStartMenuShortcut);
  program.VersionText = "Notes";
  program.ShortcutIcon = "notes.ico";
  program.ShortcutArguments = "-new";
  program.ShortcutWorkingDir = "%InstallDir%\\bin";
  // 0x21 is FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, which the check after extraction
  // expects to find on the written file.
  program.FileAttributes = 0x21;
  Add(program, "MZ notes");
  // Kind 5 gives a startup shortcut, and kFilePermanent sets KeepOnUninstall and keeps the file
  // out of Removals.
  FileRecord startup = Record("tray.exe", 5, kFilePermanent);
  startup.VersionText = "Notes tray";
  Add(startup, "MZ tray");
  Add(Record("common.dll", 1), "common");
  Add(Record("keep.dll", 1, kFilePermanent), "keep");
  Add(Record("sys6.dll", 6), "six");
  Add(Record("server.ocx", 7), "seven");
  Add(Record("types.tlb", 8, kFilePermanent), "eight");
  Add(Record("versioned.dll", 9), "nine");
  FileRecord font = Record("notes.ttf", 4);
  font.VersionText = "Notes Sans";
  Add(font, "font");
  FileRecord shared_font = Record("mono.ttf", 4, kFilePermanent);
  shared_font.VersionText = "Mono";
  Add(shared_font, "mono");
  // kFileToUninstallDir sends a kind 0 file into the uninstall folder instead of the install
  // folder.
  Add(Record("license.txt", 0, kFileToUninstallDir), "license");
  FileRecord renamed = Record("build-17.txt", 0);
  // The override replaces the whole file name, so build-17.txt lands as notes.txt.
  renamed.DestinationOverride = "notes.txt";
  Add(renamed, "renamed");
  FileRecord moved = Record("src\\moved.txt", 9);
  // An override ending in a backslash names only a folder. The record's own folder src is dropped,
  // its name moved.txt is kept, and the kind 9 file lands in app\docs\deep.
  moved.DestinationOverride = "docs\\deep\\";
  Add(moved, "moved");

  ASSERT_EQ(Extract(), ArchiveCode::kOk);

  const struct {
    String Path;
    const char* Content;
  } landed[] = {
      {App("bin\\notes.exe"), "MZ notes"},
      {App("tray.exe"), "MZ tray"},
      {In(directories_.SharedDir, "common.dll"), "common"},
      {In(directories_.SharedDir, "keep.dll"), "keep"},
      {System("sys6.dll"), "six"},
      {System("server.ocx"), "seven"},
      {System("types.tlb"), "eight"},
      {App("versioned.dll"), "nine"},
      {In(directories_.FontDir, "notes.ttf"), "font"},
      {In(directories_.FontDir, "mono.ttf"), "mono"},
      {In(directories_.UninstallDir, "license.txt"), "license"},
      {App("notes.txt"), "renamed"},
      {App("docs\\deep\\moved.txt"), "moved"},
  };
  for (const auto& l : landed) {
    EXPECT_EQ(ReadRaw(l.Path), l.Content) << l.Path.c_str();
    EXPECT_EQ(CompareDateTimes(LastWriteOf(l.Path), kPackedTime), 0) << l.Path.c_str();
  }
  // The attribute check comes before clearing read-only, which is done so the written file does
  // not stay read-only in the scratch folder.
  EXPECT_EQ(GetFileAttributesA(App("bin\\notes.exe").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  SetFileAttributesA(App("bin\\notes.exe").c_str(), FILE_ATTRIBUTE_NORMAL);

  const std::string shared = Std(directories_.SharedDir);
  const std::string system = Std(directories_.SystemDir);
  // Only kinds 1, 6, 7 and 8 reach this list, in record order. Each path carries a suffix: none
  // for common.dll, a space for the permanent keep.dll and for sys6.dll and types.tlb, and a caret
  // for the kind 7 server.ocx.
  EXPECT_EQ(Texts(lists_.SharedFileList),
            (std::vector<std::string>{shared + "\\common.dll", shared + "\\keep.dll ",
                                      system + "\\sys6.dll ", system + "\\server.ocx^",
                                      system + "\\types.tlb "}));
  EXPECT_EQ(Texts(lists_.ComServerList), (std::vector<std::string>{system + "\\server.ocx"}));
  EXPECT_EQ(Texts(lists_.TypeLibraryList), (std::vector<std::string>{system + "\\types.tlb"}));

  // Entry 0 comes from notes.exe and entry 1 from tray.exe, following record order.
  ASSERT_EQ(lists_.Shortcuts.Count(), 2);
  const ShortcutSpec& desktop = lists_.Shortcuts[0];
  EXPECT_TRUE(desktop.OnDesktop && desktop.InStartMenu);
  EXPECT_FALSE(desktop.InStartup || desktop.KeepOnUninstall || desktop.ExpandTarget);
  EXPECT_EQ(desktop.Target, App("bin\\notes.exe"));
  EXPECT_EQ(desktop.Name, "Notes");
  EXPECT_EQ(desktop.Icon, "notes.ico");
  EXPECT_EQ(desktop.Arguments, "-new");
  EXPECT_EQ(desktop.WorkingDir, "%InstallDir%\\bin");
  const ShortcutSpec& tray = lists_.Shortcuts[1];
  EXPECT_TRUE(tray.InStartup && tray.KeepOnUninstall);
  EXPECT_FALSE(tray.OnDesktop || tray.InStartMenu);
  EXPECT_EQ(tray.Target, App("tray.exe"));
  EXPECT_EQ(tray.Name, "Notes tray");

  // Both fonts are installed, yet ProductFonts holds only the non-permanent one, as a quoted face
  // and a quoted file name followed by a space.
  EXPECT_EQ(fonts_.Installed, (std::vector<std::string>{"Notes Sans=notes.ttf", "Mono=mono.ttf"}));
  EXPECT_EQ(fonts_.Broadcasts, 1);
  EXPECT_EQ(Std(lists_.ProductFonts), "\"Notes Sans\" \"notes.ttf\" ");
  EXPECT_TRUE(lists_.FontsChanged);

  // The product's own files and the folders made for them; shared, system, font and permanent
  // files stay. The uninstall folder is the installation's own and is not listed.
  const std::string app = Std(directories_.InstallDir);
  // Only kinds 0, 5 and 9 without kFilePermanent are listed, so tray.exe is absent. A "~" line
  // names a folder made for a file and comes before that file. docs\deep, made for one file, gets
  // a single "~" line.
  EXPECT_EQ(Std(run_.Removals.Text()),
            "~" + app + "\\bin\r\n" + app + "\\bin\\notes.exe\r\n" + app + "\\versioned.dll\r\n" +
                app + "\\uninst\\license.txt\r\n" + app + "\\notes.txt\r\n~" + app +
                "\\docs\\deep\r\n" + app + "\\docs\\deep\\moved.txt\r\n");

  // The left side of each log line is the record's name. For renamed it is the override name
  // notes.txt, so the loop takes the last path part and restores the two names that kept a folder.
  std::string expected_log;
  for (const auto& l : landed) {
    const std::string path = Std(l.Path);
    std::string name = path.substr(path.rfind('\\') + 1);
    if (name == "notes.exe") name = "bin\\notes.exe";
    if (name == "moved.txt") name = "src\\moved.txt";
    expected_log += name + " -> " + path + "\r\n";
  }
  EXPECT_EQ(Std(run_.InstallLog), expected_log);
  EXPECT_EQ(Std(run_.FailureReport), "");
}

TEST_F(ExtractFilesTest, WithoutTheLogFlagNoLinesAndWithTheWholeFolderRemovedNoEntries) {
  // With the whole install folder removed on uninstall, no per-file Removals entries are written,
  // and without kFlagLogEveryFile no log lines appear either.
  run_.ProductFlags = kFlagUninstallWholeInstallDir;
  Add(Record("sub\\a.txt", 0), "a");
  Add(Record("b.dll", 9), "b");
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  EXPECT_EQ(ReadRaw(App("sub\\a.txt")), "a");
  EXPECT_EQ(ReadRaw(App("b.dll")), "b");
  EXPECT_EQ(Std(run_.Removals.Text()), "");
  EXPECT_EQ(Std(run_.InstallLog), "");
  EXPECT_EQ(fonts_.Broadcasts, 0);
  EXPECT_FALSE(lists_.FontsChanged);
}

TEST_F(ExtractFilesTest, InstallConditions) {
  const struct {
    const char* Name;
    uint32_t Condition;
    bool Existing;
    const char* After;
    bool Listed;
  } cases[] = {
      {"always-new.txt", 0, false, "packed", true},
      {"always-old.txt", 0, true, "packed", true},
      {"never-new.txt", kFileConditionNever, false, "<missing>", false},
      {"never-old.txt", kFileConditionNever, true, "existing", false},
      {"ifexists-new.txt", kFileConditionIfExists, false, "<missing>", false},
      {"ifexists-old.txt", kFileConditionIfExists, true, "packed", true},
      {"ifmissing-new.txt", kFileConditionIfMissing, false, "packed", true},
      {"ifmissing-old.txt", kFileConditionIfMissing, true, "existing", true},
  };
  for (const auto& c : cases) {
    if (c.Existing) {
      ASSERT_TRUE(WriteRaw(App(c.Name), "existing"));
    }
    // Existing copies are written first, then every record is added, so one Extract call decides
    // all eight cases.
    Add(Record(c.Name, 0, c.Condition), "packed");
  }
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  const std::string removals = Std(run_.Removals.Text());
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRaw(App(c.Name)), c.After) << c.Name;
    // "<missing>" means the file was not written. ifmissing-old stays as it was yet is still
    // listed, because an existing kind 0 file that is not permanent counts as the product's.
    // never-old is neither written nor listed.
    EXPECT_EQ(removals.find(Std(App(c.Name)) + "\r\n") != std::string::npos, c.Listed)
        << c.Name << "\n"
        << removals;
  }
}

// Real libraries with version resources: the installed one is 5.0.2195.1, the packed one 5.1.
class ExtractVersionedTest : public ExtractFilesTest {
 protected:
  // Reads a DLL from the program's directory as raw bytes, so real version resources are on disk
  // for FileVersionText to read back.
  static Bytes Library(const char* name) {
    const std::string bytes = ReadRaw(PathInProgramDirectory(name));
    return Bytes(bytes.begin(), bytes.end());
  }
};

// Every target starts as the 5.0.2195.1 library. The comparison uses the record's VersionText, not
// the packed bytes. For example, k6-equal claims 5.0.2195.1, which is not newer, while
// k8-noversion has a blank version and falls to the date check, where kEarlier loses. Kinds 6 to 8
// go to the system folder and kind 9 to the install folder.
TEST_F(ExtractVersionedTest, VersionThenDateDecideForKinds6To9) {
  const Bytes installed = Library("version_translated.dll");
  const Bytes packed = Library("version_5_1.dll");
  ASSERT_GT(installed.size(), 100u);
  ASSERT_GT(packed.size(), 100u);
  constexpr char kReplaced[] = " is out of date and will be replaced.\r\n";
  constexpr char kVersion[] = " was not installed because its version is not newer.\r\n";
  constexpr char kDate[] = " was not installed because its date is not newer.\r\n";
  const struct {
    const char* Name;
    int32_t Kind;
    const char* PackedVersion;
    DateTime InstalledTime;
    const char* Line;
    bool Listed;
  } cases[] = {
      {"k6-newer.dll", 6, "5.1.0.0", kEarlier, kReplaced, false},
      {"k6-equal.dll", 6, "5.0.2195.1", kEarlier, kVersion, false},
      {"k6-older.dll", 6, "5.0.2000", kEarlier, kVersion, false},
      {"k6-samedate.dll", 6, "5.1.0.0", kPackedTime, kDate, false},
      {"k7-newer.dll", 7, "5.1", kEarlier, kReplaced, false},
      {"k7-later.dll", 7, "5.1", kLater, kDate, false},
      {"k8-older.dll", 8, "4.0", kLater, kVersion, false},
      {"k8-noversion.dll", 8, "", kEarlier, kReplaced, false},
      {"k9-newer.dll", 9, "5.1.0.0", kEarlier, kReplaced, false},
      {"k9-older.dll", 9, "5.0", kEarlier, kVersion, true},
      {"k9-later.dll", 9, "5.1.0.0", kLater, kDate, true},
  };
  for (const auto& c : cases) {
    const String target = c.Kind == 9 ? App(c.Name) : System(c.Name);
    ASSERT_TRUE(WriteRaw(target, std::string(installed.begin(), installed.end())));
    ASSERT_TRUE(SetLastWrite(target, c.InstalledTime)) << c.Name;
    FileRecord record = Record(c.Name, c.Kind);
    record.VersionText = c.PackedVersion;
    Add(record, packed);
  }
  ASSERT_EQ(Extract(), ArchiveCode::kOk);

  std::string expected_log;
  for (const auto& c : cases) {
    const String target = c.Kind == 9 ? App(c.Name) : System(c.Name);
    expected_log += Std(target) + c.Line;
    // A replaced target now holds the packed 5.1 library, and its last-write time becomes
    // kPackedTime. A kept one still shows 5.0.2195.1 and the time set above.
    const bool replaced = c.Line == kReplaced;
    EXPECT_EQ(Std(FileVersionText(target, false)), replaced ? "5.1.0.0" : "5.0.2195.1") << c.Name;
    EXPECT_EQ(CompareDateTimes(LastWriteOf(target), replaced ? kPackedTime : c.InstalledTime), 0)
        << c.Name;
    const bool listed = Std(run_.Removals.Text()).find(Std(target)) != std::string::npos;
    // Only kind 9 is ever listed. It is listed when it is written, or when it is kept and not
    // permanent; system kinds never appear in Removals.
    EXPECT_EQ(listed, c.Listed || (replaced && c.Kind == 9)) << c.Name;
  }
  EXPECT_EQ(Std(run_.InstallLog), expected_log);
  // Kept or not, a system file is counted and registered.
  EXPECT_EQ(lists_.SharedFileList.Count(), 8);
  // The eight shared entries are the four kind 6, two kind 7 and two kind 8 cases. Each of the two
  // other lists gets its kind's two files.
  EXPECT_EQ(lists_.ComServerList.Count(), 2);
  EXPECT_EQ(lists_.TypeLibraryList.Count(), 2);
}

TEST_F(ExtractFilesTest, DateDecidesForKinds1And4) {
  const struct {
    const char* Name;
    int32_t Kind;
    DateTime Installed;
    DateTime Packed;
    bool Replaced;
  } cases[] = {
      {"older.dll", 1, kEarlier, kPackedTime, true},
      {"equal.dll", 1, kPackedTime, kPackedTime, false},
      {"later.dll", 1, kLater, kPackedTime, false},
      {"untimed.dll", 1, kLater, DateTime{2022, 6, 7, -1, 0, 0}, true},
      {"older.ttf", 4, kEarlier, kPackedTime, true},
      {"equal.ttf", 4, kPackedTime, kPackedTime, false},
  };
  // The fixture leaves SharedDir uncreated, and the installed copies must be written there before
  // extraction.
  CreateDirectoryA(directories_.SharedDir.c_str(), nullptr);
  for (const auto& c : cases) {
    const String& directory = c.Kind == 1 ? directories_.SharedDir : directories_.FontDir;
    ASSERT_TRUE(WriteRaw(In(directory, c.Name), "installed"));
    ASSERT_TRUE(SetLastWrite(In(directory, c.Name), c.Installed));
    FileRecord record = Record(c.Name, c.Kind);
    record.FileTime = c.Packed;
    // For a font, VersionText is the face name, so only the replaced older.ttf reaches
    // InstallFont, as "Face=older.ttf".
    record.VersionText = "Face";
    Add(record, "packed");
  }
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  std::string expected_log;
  for (const auto& c : cases) {
    const String path = In(c.Kind == 1 ? directories_.SharedDir : directories_.FontDir, c.Name);
    EXPECT_EQ(ReadRaw(path), c.Replaced ? "packed" : "installed") << c.Name;
    expected_log += Std(path) + (c.Replaced ? " is out of date and will be replaced.\r\n"
                                            : " is up to date.\r\n");
  }
  EXPECT_EQ(Std(run_.InstallLog), expected_log);
  // untimed.dll is replaced despite its installed copy being later, because a packed time with
  // hour -1 is incomplete and the date check is skipped.
  EXPECT_EQ(fonts_.Installed, (std::vector<std::string>{"Face=older.ttf"}));
}

// A file of the product that another program holds open without sharing, as a running program
// holds its own file; it was last written at time.
class ExtractLockedFilesTest : public ExtractFilesTest {
 protected:
  // The file is written and dated, then opened with share mode 0, so no later open of it can
  // succeed while the handle sits in locks_. An ASSERT here ends only this helper, not the test.
  void Lock(const char* name, const DateTime& time = kEarlier) {
    const String path = App(name);
    ASSERT_TRUE(WriteRaw(path, "running"));
    ASSERT_TRUE(SetLastWrite(path, time));
    locks_.emplace_back(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(locks_.back());
  }
  void Unlock() { locks_.clear(); }

  // The file went to the next start: registered in the install log and not counted as installed.
  void ExpectReplacedAtTheNextStart(const char* name, const std::string& content) {
    const String target = App(name);
    const std::string log = Std(run_.InstallLog);
    const std::string registered =
        "\"" + Std(target) + "\" has been successfully registered for replacement.\r\n";
    ASSERT_NE(log.find(registered), std::string::npos) << log;
    EXPECT_EQ(log.find(std::string(name) + " -> "), std::string::npos) << log;
    // after.txt follows the locked file in every test that uses this check, so its log line shows
    // that extraction went on past the lock.
    EXPECT_NE(log.find("after.txt -> " + Std(App("after.txt"))), std::string::npos) << log;
    EXPECT_TRUE(Has(run_.ProductFlags, kFlagRestartRequired));
    EXPECT_EQ(Std(run_.FailureReport), "");
    // The new content goes to a temporary file named in the install log, and that temporary path
    // must appear among the pending renames.
    const String temporary = RegisteredTemporaryFile(run_.InstallLog);
    EXPECT_EQ(ReadRaw(temporary), content);
    EXPECT_NE(PendingRenames().find(Std(temporary) + "|!"), std::string::npos) << PendingRenames();
    // Listed before the write: the uninstaller removes it once it is there.
    EXPECT_NE(Std(run_.Removals.Text()).find(Std(target) + "\r\n"), std::string::npos);
  }

  std::vector<UniqueFileHandle> locks_;
};

TEST_F(ExtractLockedFilesTest, ALockedProgramThatWasComparedIsReplacedAtTheNextStart) {
  run_.ProductFlags = kFlagLogEveryFile;
  // The lock is dated kEarlier and the record has no version, so kind 9 compares dates, finds the
  // file out of date and tries to write it. The file was there before, so the failed write turns
  // into a replacement at the next start.
  Lock("notes.exe");
  Add(Record("notes.exe", 9), "new build");
  Add(Record("after.txt", 0), "after");
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  ExpectReplacedAtTheNextStart("notes.exe", "new build");
}

TEST_F(ExtractLockedFilesTest, ALockedFileOfKind0IsReplacedAtTheNextStartWhenTheProductAsks) {
  // Kind 0 is never compared, so only kFlagReplaceMissingAtRestart sends its locked file to the
  // next start.
  run_.ProductFlags = kFlagLogEveryFile | kFlagReplaceMissingAtRestart;
  Lock("notes.exe");
  Add(Record("notes.exe", 0), "new build");
  Add(Record("after.txt", 0), "after");
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  ExpectReplacedAtTheNextStart("notes.exe", "new build");
}

// Kinds 0 and 5 compare nothing, so an existing file of theirs does not count as there before: in
// use, it is reported as not installed rather than making the machine restart unasked.
TEST_F(ExtractLockedFilesTest, ALockedFileOfKind0Or5IsReportedAndNoRestartIsScheduled) {
  run_.ProductFlags = kFlagLogEveryFile;
  Lock("notes.exe");
  Lock("tray.exe");
  Add(Record("notes.exe", 0), "new build");
  Add(Record("tray.exe", 5), "new tray");
  Add(Record("after.txt", 0), "after");
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  // The locks are released before reading, since files held open without sharing could not be
  // read.
  Unlock();

  // The expected error text is whatever the system gives for a sharing violation, so the test does
  // not depend on the wording of its message.
  SetLastError(ERROR_SHARING_VIOLATION);
  const std::string error = Std(LastErrorText());
  std::string report;
  for (const char* name : {"notes.exe", "tray.exe"}) {
    // For each locked file, in record order: a blank line, "<31> " with the path, then the error
    // text.
    report += "\r\n<31> " + Std(App(name)) + "\r\n" + error + "\r\n";
    EXPECT_EQ(ReadRaw(App(name)), "running") << name;
    EXPECT_EQ(PendingRenames().find(Std(App(name))), std::string::npos) << PendingRenames();
  }
  EXPECT_EQ(Std(run_.FailureReport), report);
  EXPECT_FALSE(Has(run_.ProductFlags, kFlagRestartRequired));
  // Neither locked file is logged as installed; only after.txt is.
  EXPECT_EQ(Std(run_.InstallLog), "after.txt -> " + Std(App("after.txt")) + "\r\n");
  EXPECT_EQ(ReadRaw(App("after.txt")), "after");
}

TEST_F(ExtractFilesTest, AFolderThatCannotBeMadeSkipsOnlyItsFile) {
  // A plain file named blocker stands where a folder is needed, so the folder blocker\sub cannot
  // be made.
  ASSERT_TRUE(WriteRaw(App("blocker"), "a file where a folder should be"));
  Add(Record("blocker\\sub\\x.txt", 0), "x");
  Add(Record("y.txt", 0), "y");
  ASSERT_EQ(Extract(), ArchiveCode::kOk);

  const String directory = App("blocker\\sub");
  const std::string report = Std(run_.FailureReport);
  const std::string lead = "<25> " + Std(directory) + "\r\n";
  // The report begins with "<25> " and the folder, and ends with "Not installed: " and the file's
  // path plus a blank line. The checks below fix only these two ends.
  ASSERT_EQ(report.find(lead), 0u) << report;
  const std::string tail = "\r\nNot installed: " + Std(App("blocker\\sub\\x.txt")) + "\r\n\r\n";
  ASSERT_GT(report.size(), lead.size() + tail.size()) << report;
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << report;
  // The error text between them is the system's, one line or more.
  EXPECT_FALSE(report.substr(lead.size(), report.size() - lead.size() - tail.size()).empty());
  EXPECT_EQ(ReadRaw(App("y.txt")), "y");
  // y.txt is still installed and is the only Removals entry, with no "~" line, because no folder
  // was made.
  EXPECT_EQ(Std(run_.Removals.Text()), Std(App("y.txt")) + "\r\n");
}

TEST_F(ExtractFilesTest, DamagedRecordsStopBeforeTheirFileIsWritten) {
  const struct {
    const char* What;
    int32_t Kind;
    int64_t Checksum;
    ArchiveCode Code;
  } cases[] = {
      {"a kind without a directory", 2, -1, ArchiveCode::kCorruptDestinationKind},
      {"an undefined kind", 11, -1, ArchiveCode::kCorruptDestinationKind},
      {"a wrong content checksum", 0, 12345, ArchiveCode::kCorruptFileChecksum},
  };
  for (const auto& c : cases) {
    // Each case builds a fresh three-record archive. Files from earlier cases stay on disk, which
    // matches what the checks expect.
    data_.clear();
    sizes_.clear();
    Add(Record("first.txt", 0), BytesOf("first"));
    Add(Record("damaged.txt", c.Kind), BytesOf("damaged"), c.Checksum);
    Add(Record("never.txt", 0), BytesOf("never"));
    EXPECT_EQ(Extract(), c.Code) << c.What;
    // first.txt is written before the damaged record is read, while the damaged record and
    // everything after it never reach the disk. Extract returns the error code instead of kOk.
    EXPECT_EQ(ReadRaw(App("first.txt")), "first") << c.What;
    EXPECT_EQ(ReadRaw(App("damaged.txt")), "<missing>") << c.What;
    EXPECT_EQ(ReadRaw(App("never.txt")), "<missing>") << c.What;
  }
}

TEST_F(ExtractFilesTest, TheDirectoriesAreThoseOfTheVariables) {
  const String shared = scratch_ / "shared";
  // run_.SharedDir points at this local, so it is valid only within this test.
  run_.SharedDir = &shared;
  const FilePhaseDirectories d = DirectoriesFromVariables();
  EXPECT_EQ(d.InstallDir, directories_.InstallDir);
  EXPECT_EQ(d.UninstallDir, directories_.UninstallDir);
  EXPECT_EQ(d.SharedDir, shared);
  // The system and font folders come from Windows, so they are compared with IsSameDirectory
  // rather than by string equality.
  EXPECT_TRUE(IsSameDirectory(d.SystemDir, SystemDirectory())) << d.SystemDir.c_str();
  EXPECT_TRUE(IsSameDirectory(d.FontDir, JoinPath(WindowsDirectory(), "Fonts")))
      << d.FontDir.c_str();
}

TEST_F(ExtractFilesTest, NoFilesOnlyMovesTheProgress) {
  // With no records, the file count is zero and the buffer is empty, so nothing is logged, listed
  // or broadcast.
  ASSERT_EQ(Extract(), ArchiveCode::kOk);
  EXPECT_EQ(Std(run_.InstallLog), "");
  EXPECT_EQ(Std(run_.Removals.Text()), "");
  EXPECT_EQ(fonts_.Broadcasts, 0);
}

}  // namespace
}  // namespace qelu
