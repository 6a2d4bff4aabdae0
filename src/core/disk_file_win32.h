#pragma once
// The one way the system opens, reads, writes and inspects a file: a Win32 file handle with access
// and sharing chosen from a compact open-mode word, brief retries while another program holds the
// file, the small FileError set with fixed English texts, the text of the last failure, and an
// optional memory image of the whole file that is stored back on close.
#include <windows.h>

#include <cstdint>

#include "core/byte_reader.h"
#include "core/byte_sink.h"
#include "core/containers.h"
#include "core/string.h"
#include "core/unique_handle_win32.h"

namespace qelu {

struct DateTime;

enum FileError : int32_t {
  FileOk = 0,
  FileUnknownError = 1,
  FileInvalidName = 2,
  FileNotFound = 3,
  FileDirectoryMissing = 4,
  FileLocked = 5,
  FileReadFailed = 6,
  FileTooManyOpen = 7,
  FileInvalidParameter = 8,
  FileAlreadyExists = 9,
  FileTooManyIndexed = 10,
  FileAccessDenied = 11,
  FileReadOnly = 12,
  FileCorrupted = 13,
  FileDeleteFailed = 14,
};

// The fixed English text of a code; any code outside the set reads as the unknown error.
const char* FileErrorText(int32_t code);

// The code for a system error of CreateFileA. A writer refused with ERROR_ACCESS_DENIED is told
// about the read-only attribute when name has it.
FileError FileErrorFromSystem(DWORD error, bool write_requested, const String& name);

// The open-mode word.
enum OpenMode : uint32_t {
  OpenAlways = 0,
  OpenExisting = 1,
  CreateNew = 2,
  CreateAlways = 3,
  kDispositionMask = 0x3,
  NoRead = 0x8,
  NoWrite = 0x10,
  FatalIfFails = 0x20,    // OpenRequired only: a failure ends the process
  RetryOnce = 0x40,       // after the first failure of any kind, 150 ms and one more try
  LoadIntoMemory = 0x80,  // hold the whole file in memory from the start
  ShareRead = 0x100,
  ShareWrite = 0x200,
  SeekToEnd = 0x400,
  ProbeOnly = 0x800,  // close again at once
  NoSharingRetry = 0x1000,
  // The top three bits choose how the name is found.
  TempInTempDir = 0x20000000,   // the name is ignored: a new file in the temporary directory
  TempInGivenDir = 0x40000000,  // the name is a directory: a new file in it
  TempBesideFile = 0x80000000,  // a new file in the directory part of the name
  InTempDir = 0xC0000000,       // the name is relative to the temporary directory
  kNameModeMask = 0xE0000000,
};

// Open modes the system uses.
inline constexpr uint32_t kOpenForReading = OpenExisting | NoWrite | ShareRead;      // 0x111
inline constexpr uint32_t kOpenForReplacing = CreateAlways;                          // 0x3
inline constexpr uint32_t kOpenForUpdating = OpenExisting | ShareRead | ShareWrite;  // 0x301
inline constexpr uint32_t kOpenToProbe =
    OpenExisting | NoRead | NoWrite | ShareRead | ShareWrite | ProbeOnly;  // 0xB19
inline constexpr uint32_t kOpenNewTemporary = TempInTempDir;               // 0x20000000

// Restore position with nothing saved.
inline constexpr int kNothingSaved = -2147483647 - 1;

class DiskFile : public ByteReader, public ByteSink {
 public:
  DiskFile() = default;
  ~DiskFile() override;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // Closes any open file first. The attributes go to CreateFileA unchanged. A failure's text
  // becomes the last error.
  [[nodiscard]] FileError Open(const String& name, uint32_t mode,
                               DWORD attributes = FILE_ATTRIBUTE_NORMAL);
  // As Open; with FatalIfFails a failure ends the process naming the file and the reason.
  [[nodiscard]] FileError OpenRequired(const String& name, uint32_t mode,
                                       DWORD attributes = FILE_ATTRIBUTE_NORMAL);
  // Stores a changed memory image, closes the handle and forgets the saved positions and flags.
  void Close();

  bool IsOpen() const { return static_cast<bool>(handle_); }
  // The name actually opened, after a temporary name was made up or the temporary directory
  // added; kept after Close.
  const String& Name() const { return name_; }
  // Null when closed.
  HANDLE Handle() const { return handle_ ? handle_.Get() : nullptr; }
  const String& LastError() const { return last_error_; }
  bool InMemory() const { return in_memory_; }
  void SetFlushAfterWrite(bool on) { flush_after_write_ = on; }

  // ---- Reading
  [[nodiscard]] bool Read(void* buffer, int n) override;
  // Rejects a negative size and a null buffer with their own texts; n = 0 succeeds at once.
  [[nodiscard]] bool ReadBlock(void* buffer, int n);
  // Reads at offset and leaves the position where it was.
  [[nodiscard]] bool ReadAt(int offset, void* buffer, int n);
  [[nodiscard]] bool ReadAll(String& out);
  // Fails when the range passes the end.
  [[nodiscard]] bool ReadRange(int offset, int length, String& out);
  // The last n bytes, or the whole file when it is shorter.
  [[nodiscard]] bool ReadLast(int n, String& out);

  // ---- Writing
  [[nodiscard]] bool Write(const void* buffer, int n) override;
  // strlen bytes; a null text writes nothing and succeeds.
  [[nodiscard]] bool WriteText(const char* text);
  // Writes at the end of the file and leaves the position where it was.
  [[nodiscard]] bool AppendText(const char* text);
  // True when the file is empty or its last byte is CR or LF.
  bool EndsWithLineBreak();
  // Appends CR LF unless the file already ends with a line break.
  [[nodiscard]] bool EnsureLineBreakAtEnd();

  // ---- Positions; -1 when closed
  int Position() const;
  [[nodiscard]] bool Seek(int offset);
  // To the end plus offset (0 or negative).
  [[nodiscard]] bool SeekFromEnd(int offset);
  int Size() const;
  // True when closed.
  bool AtEnd() const;
  bool BeforeEnd() const;
  void SavePosition();
  [[nodiscard]] bool SavePosition(int new_position);
  [[nodiscard]] bool SavePositionAndSeekEnd();
  // Pops a saved position and seeks back to it; kNothingSaved when none was saved.
  int RestorePosition();
  // The end of the file at the current position; in memory the image is cut there.
  [[nodiscard]] bool SetEnd();
  [[nodiscard]] bool Flush();

  // ---- Times, given as local time
  [[nodiscard]] bool SetCreationTime(const FILETIME& local_time);
  [[nodiscard]] bool SetCreationTime(const DateTime& local_time);
  // Flushes first, so that later writes of cached data do not move the time again.
  [[nodiscard]] bool SetLastWriteTime(const FILETIME& local_time);
  [[nodiscard]] bool SetLastWriteTime(const DateTime& local_time);

  // Reads the whole file into the memory image; reads and writes then work on the image. Nothing
  // happens when the image is already held.
  [[nodiscard]] bool ReadIntoMemory();

 private:
  FileError Attempt(uint32_t mode, DWORD attributes);
  bool ReadFromHandle(void* buffer, int n);
  bool WriteToHandle(const void* buffer, int n);
  bool StoreMemoryImage();
  bool SeekHandle(LONG offset, DWORD method);
  bool Fail(const char* text);
  bool FailWithSystemError();

  UniqueFileHandle handle_;
  String name_;
  Stack<int> saved_positions_;
  String memory_;
  int memory_position_ = 0;
  String last_error_;
  bool in_memory_ = false;
  bool memory_dirty_ = false;
  bool flush_after_write_ = false;
  bool readable_ = false;
  bool writable_ = false;
};

// ---- Whole-file helpers

// FileInvalidName for an empty name, FileReadFailed (and an empty text) when reading fails.
[[nodiscard]] FileError ReadWholeFile(const String& name, String& out);
// Creates or replaces the file; length kToEnd means strlen(bytes).
[[nodiscard]] bool WriteWholeFile(const String& name, const void* bytes, int length);
[[nodiscard]] bool WriteWholeFile(const String& name, const String& bytes);
// A new file in the temporary directory; created_name receives its name.
[[nodiscard]] bool WriteTemporaryFile(const void* bytes, int length, String& created_name);

// Flag word of AppendTextToFile.
enum AppendFlags : unsigned {
  kAppendOnNewLine = 0x1,  // the text starts on a line of its own
  kAppendNoRetry = 0x2,
  kAppendMustExist = 0x4,
};
// Appends text to a log-like file. A failed write closes the file, waits 100 ms and starts over,
// ten attempts in all unless kAppendNoRetry; a failed open ends at once.
[[nodiscard]] bool AppendTextToFile(const String& name, const char* text, unsigned flags);

// Compares the file's contents with a memory block.
bool FileEqualsMemory(const String& name, const void* bytes, int length);
// True also for a file that another program holds locked.
bool FileExists(const String& name);

}  // namespace qelu
