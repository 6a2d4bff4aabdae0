/*
 * DiskFile wraps a Win32 file handle that can carry an in-memory copy of the file. Open resolves
 * the name (temporary names, names under the temporary directory) and Attempt calls CreateFileA
 * with retries. Open then loads the file into memory, seeks to the end or closes a probe, as mode
 * asks. Reads, writes, seeks and sizes go to the handle or to memory_ at memory_position_, chosen
 * by in_memory_. Writes to the copy set memory_dirty_, and Close stores a dirty copy back over the
 * file. Failures return false and leave a text in last_error_. A stack of saved positions lets
 * helpers move away and come back. The free functions at the end each open a local DiskFile for
 * one whole-file job.
 */
#include "core/disk_file_win32.h"

#include <algorithm>
#include <cstring>

#include "core/date_time_win32.h"
#include "core/file_system_win32.h"
#include "core/retry_pause_win32.h"
#include "core/text_fill.h"

namespace qelu {
namespace {

// FileErrorText indexes this by FileError value, so the entries must keep the enumerators' order,
// with the success text at 0.
constexpr const char* kFileErrorTexts[] = {
    "The file was successfully opened.",
    "An unknown error occurred.",
    "The filename is invalid.",
    "The file was not found.",
    "The directory does not exist.",
    "The file is locked by another application.",
    "Failed to read the file into memory.",
    "Too many files are already open.",
    "An invalid parameter was used.",
    "The file already exists.",
    "Too many indexed files exist.",
    "Access denied.",
    "The file's Read-Only attribute is set.",
    "The file's contents are corrupted.",
    "Deletion failed.",
};

// WriteFile never gets more than this at once.
constexpr int kWriteChunk = 1048576;
// Files are compared with memory in blocks of this size.
constexpr int kCompareBlock = 4096;

// The pause before the second try of a RetryOnce open; kSharingRetryDelay is the pause before each
// retry caused by a sharing violation.
constexpr unsigned kRetryOnceDelay = 150;
constexpr unsigned kSharingRetryDelay = 100;
// Failed attempts that a sharing violation may cost before the open gives up.
constexpr int kSharingRetries = 5;
// AppendTextToFile opens and writes at most this many times, pausing kAppendRetryDelay between
// tries.
constexpr int kAppendAttempts = 10;
constexpr unsigned kAppendRetryDelay = 100;

// The masked disposition field of mode selects from the table: 0 OPEN_ALWAYS, 1 OPEN_EXISTING, 2
// CREATE_NEW, 3 CREATE_ALWAYS. The field must therefore stay below 4.
DWORD CreationDisposition(uint32_t mode) {
  static constexpr DWORD kDispositions[] = {OPEN_ALWAYS, OPEN_EXISTING, CREATE_NEW, CREATE_ALWAYS};
  return kDispositions[mode & kDispositionMask];
}

// kToEnd stands for the length of a NUL-terminated text.
int ByteCount(const void* bytes, int length) {
  // Any other value, negative ones included, is returned unchanged; a null text with kToEnd counts
  // as zero bytes.
  if (length != kToEnd) return length;
  return bytes ? static_cast<int>(strlen(static_cast<const char*>(bytes))) : 0;
}

}  // namespace

const char* FileErrorText(int32_t code) {
  const int32_t count = sizeof(kFileErrorTexts) / sizeof(kFileErrorTexts[0]);
  // Negative or too-large codes fall back to the unknown-error text rather than indexing out of
  // the table.
  return kFileErrorTexts[code >= 0 && code < count ? code : FileUnknownError];
}

FileError FileErrorFromSystem(DWORD error, bool write_requested, const String& name) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return FileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return FileDirectoryMissing;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FileTooManyOpen;
    case ERROR_ACCESS_DENIED:
      // Access denied on a write request is reported as FileReadOnly when the file has the
      // read-only attribute, otherwise as plain access denied.
      return write_requested && IsReadOnly(name) ? FileReadOnly : FileAccessDenied;
    case ERROR_SHARING_VIOLATION:
      return FileLocked;
    case ERROR_FILE_EXISTS:
      return FileAlreadyExists;
    case ERROR_INVALID_PARAMETER:
      return FileInvalidParameter;
    case ERROR_INVALID_NAME:
      return FileInvalidName;
    default:
      return FileUnknownError;
  }
}

// Closing here means a dirty in-memory copy is written back when the object goes away.
DiskFile::~DiskFile() { Close(); }

// ---- Opening and closing

FileError DiskFile::Open(const String& name, uint32_t mode, DWORD attributes) {
  // Closing first lets a reused object store any earlier dirty copy and start with cleared state.
  Close();
  name_ = name;
  const uint32_t name_mode = mode & kNameModeMask;
  // Only TempInTempDir may have an empty name, because it makes up both directory and name.
  if (name.IsEmpty() && name_mode != TempInTempDir) {
    last_error_ = FileErrorText(FileInvalidName);
    return FileInvalidName;
  }
  if (name_mode == TempInTempDir || name_mode == TempInGivenDir || name_mode == TempBesideFile) {
    String directory = name_mode == TempInTempDir    ? TemporaryDirectory()
                       : name_mode == TempInGivenDir ? name
                                                     : DirectoryPart(name);
    // A name without a directory part makes the temporary file in the current directory.
    if (directory.IsEmpty()) directory = ".";
    name_ = TemporaryFileName(directory);
    if (name_.IsEmpty()) {
      // The system error is read right after TemporaryFileName fails and is mapped against the
      // directory, not a file name.
      const FileError error = FileErrorFromSystem(GetLastError(), false, directory);
      last_error_ = FileErrorText(error);
      return error;
    }
    // A temporary name is always opened with CreateAlways, whatever disposition mode asked for.
    mode = (mode & ~kDispositionMask) | CreateAlways;
  } else if (name_mode == InTempDir) {
    name_ = JoinPath(TemporaryDirectory(), name);
  }

  const FileError result = Attempt(mode, attributes);
  if (result != FileOk) {
    last_error_ = FileErrorText(result);
    return result;
  }
  // The access flags are set only after a successful open, from the same NoRead and NoWrite bits
  // that Attempt used.
  readable_ = !(mode & NoRead);
  writable_ = !(mode & NoWrite);
  if ((mode & LoadIntoMemory) && !ReadIntoMemory()) {
    Close();
    last_error_ = FileErrorText(FileReadFailed);
    return FileReadFailed;
  }
  // Appending from anywhere but the end would overwrite what the file holds.
  if ((mode & SeekToEnd) && !SeekFromEnd(0)) {
    Close();
    last_error_ = FileErrorText(FileUnknownError);
    return FileUnknownError;
  }
  // A probe reports FileOk and keeps name_, but leaves no open handle.
  if (mode & ProbeOnly) Close();
  return FileOk;
}

FileError DiskFile::Attempt(uint32_t mode, DWORD attributes) {
  const bool read = !(mode & NoRead);
  const bool write = !(mode & NoWrite);
  uint32_t sharing = mode & (ShareRead | ShareWrite);
  // A one-way opener that shares its own direction shares the other one too.
  if (write && !read && (sharing & ShareWrite)) sharing |= ShareRead;
  if (read && !write && (sharing & ShareRead)) sharing |= ShareWrite;
  const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
  const DWORD share = ((sharing & ShareRead) ? FILE_SHARE_READ : 0) |
                      ((sharing & ShareWrite) ? FILE_SHARE_WRITE : 0);

  // RetryOnce spends a retry on every failure, so with it a locked file is tried four times
  // instead of six.
  int retries = 0;
  // Without RetryOnce a locked file is tried six times: retries counts 0 through 4 on retried
  // failures, and the sixth failure gives up. With RetryOnce, the first failure is retried
  // whatever the error was.
  for (int attempt = 1;; ++attempt) {
    handle_.Reset(CreateFileA(name_.c_str(), access, share, nullptr, CreationDisposition(mode),
                              attributes, nullptr));
    if (handle_) return FileOk;
    const DWORD error = GetLastError();
    if (mode & RetryOnce) {
      ++retries;
      if (attempt == 1) {
        PauseBeforeRetry(kRetryOnceDelay);
        continue;
      }
    }
    if (error == ERROR_SHARING_VIOLATION && !(mode & NoSharingRetry) && retries < kSharingRetries) {
      ++retries;
      PauseBeforeRetry(kSharingRetryDelay);
      continue;
    }
    // Passing write lets an access failure on a write open be named FileReadOnly.
    return FileErrorFromSystem(error, write, name_);
  }
}

FileError DiskFile::OpenRequired(const String& name, uint32_t mode, DWORD attributes) {
  const FileError result = Open(name, mode, attributes);
  if (result != FileOk && (mode & FatalIfFails)) {
    // The text uses name_, the resolved name (a temporary or joined name), not the argument.
    FatalWithText(
        FillText("Failed to open required file:\r\n%s\r\n\r\n%s", {name_, FileErrorText(result)})
            .c_str());
  }
  return result;
}

void DiskFile::Close() {
  // The copy is stored before the handle is released, because StoreMemoryImage writes through that
  // handle. name_ and last_error_ survive Close.
  if (in_memory_ && memory_dirty_) StoreMemoryImage();
  handle_.Reset();
  saved_positions_.Clear();
  memory_.Clear();
  memory_position_ = 0;
  in_memory_ = false;
  memory_dirty_ = false;
  flush_after_write_ = false;
  readable_ = false;
  writable_ = false;
}

// Returns false so that callers can write "return Fail(...)".
bool DiskFile::Fail(const char* text) {
  last_error_ = text;
  return false;
}

bool DiskFile::FailWithSystemError() {
  last_error_ = SystemErrorText(GetLastError());
  return false;
}

// ---- Reading

bool DiskFile::Read(void* buffer, int n) {
  if (!handle_) return Fail("File not open");
  if (!readable_) return Fail("Read access denied");
  if (n < 0) return Fail("Illegal block size");
  if (n == 0) return true;
  if (!in_memory_) return ReadFromHandle(buffer, n);
  // The clamp covers a position past the end after a seek. With length 10, position 8 and n 5, two
  // bytes are copied and three are zeroed.
  const int available = std::clamp(memory_.Length() - memory_position_, 0, n);
  if (available > 0) memcpy(buffer, memory_.c_str() + memory_position_, available);
  if (available < n) {
    memset(static_cast<char*>(buffer) + available, 0, n - available);
    // A short read leaves the position at the end and fails, as the handle path does.
    memory_position_ = memory_.Length();
    return Fail("Read past end of file");
  }
  memory_position_ += n;
  return true;
}

bool DiskFile::ReadFromHandle(void* buffer, int n) {
  DWORD got = 0;
  if (!ReadFile(handle_.Get(), buffer, static_cast<DWORD>(n), &got, nullptr)) {
    return FailWithSystemError();
  }
  // A short read from the handle fails, but the bytes it got stay in buffer and the file pointer
  // has moved past them.
  if (got < static_cast<DWORD>(n)) return Fail("Read past end of file");
  return true;
}

bool DiskFile::ReadBlock(void* buffer, int n) {
  if (n < 0) {
    last_error_.Format("Illegal block size %d", n);
    return false;
  }
  if (!buffer) return Fail("NULL block pointer");
  if (n == 0) return true;
  return Read(buffer, n);
}

bool DiskFile::ReadAt(int offset, void* buffer, int n) {
  // RestorePosition runs even when the seek failed, because SavePosition pushed before seeking,
  // and each push needs its pop.
  const bool ok = SavePosition(offset) && Read(buffer, n);
  RestorePosition();
  return ok;
}

bool DiskFile::ReadAll(String& out) { return ReadRange(0, Size(), out); }

bool DiskFile::ReadRange(int offset, int length, String& out) {
  out.Clear();
  const int size = Size();
  if (size < 0) return Fail("File not open");
  // Writing the test as offset > size - length avoids overflow in offset + length.
  if (offset < 0 || length < 0 || offset > size - length) return Fail("Read past end of file");
  if (length == 0) return true;
  if (!out.SetLengthWithoutMemoryHandler(length)) {
    return Fail(FileErrorText(FileReadFailed));
  }
  if (!ReadAt(offset, out.Buffer(), length)) {
    out.Clear();
    return false;
  }
  return true;
}

bool DiskFile::ReadLast(int n, String& out) {
  const int size = Size();
  // n is clamped to 0..size; with size 100 and n 30 the range is 70..100. A closed file (size -1)
  // gives count 0, so ReadRange reports "File not open".
  const int count = std::clamp(n, 0, std::max(size, 0));
  return ReadRange(size - count, count, out);
}

// ---- Writing

bool DiskFile::Write(const void* buffer, int n) {
  // A zero-length write succeeds even on a closed file.
  if (n == 0) return true;
  if (n < 0) return Fail("Illegal block size");
  if (!handle_) return Fail("File not open");
  if (!writable_) return Fail("Write access denied");
  if (!in_memory_) return WriteToHandle(buffer, n);
  // Subtracting instead of adding keeps memory_position_ + n from overflowing.
  if (n > kMaxStringBlock - memory_position_) return Fail("Illegal block size");
  const int end = memory_position_ + n;
  const int old_length = memory_.Length();
  if (end > old_length) {
    memory_.SetLength(end);
    // Writing past the end after a seek leaves a gap, which a file would read as zeros.
    if (memory_position_ > old_length) {
      memset(memory_.Buffer() + old_length, 0, memory_position_ - old_length);
    }
  }
  memcpy(memory_.Buffer() + memory_position_, buffer, n);
  memory_position_ = end;
  memory_dirty_ = true;
  return true;
}

bool DiskFile::WriteToHandle(const void* buffer, int n) {
  const char* bytes = static_cast<const char*>(buffer);
  for (int done = 0; done < n;) {
    // Each WriteFile call gets at most kWriteChunk bytes; a 2.5 MiB write takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min(n - done, kWriteChunk));
    DWORD written = 0;
    if (!WriteFile(handle_.Get(), bytes + done, chunk, &written, nullptr)) {
      return FailWithSystemError();
    }
    if (written < chunk) {
      // A write that stops short has met a full disk, and leaves no error of its own to say so.
      SetLastError(ERROR_DISK_FULL);
      return Fail("Not all data could be written");
    }
    done += static_cast<int>(chunk);
  }
  if (flush_after_write_) FlushFileBuffers(handle_.Get());
  return true;
}

bool DiskFile::WriteText(const char* text) {
  // A null text writes nothing and succeeds.
  if (!text) return true;
  return Write(text, static_cast<int>(strlen(text)));
}

bool DiskFile::AppendText(const char* text) {
  // The position is restored whether or not the append worked.
  const bool ok = SavePositionAndSeekEnd() && WriteText(text);
  RestorePosition();
  return ok;
}

bool DiskFile::EndsWithLineBreak() {
  const int size = Size();
  // An empty file counts as ending with a break, so EnsureLineBreakAtEnd adds nothing to it; a
  // closed file (size -1) gives false.
  if (size == 0) return true;
  char last = 0;
  return size > 0 && ReadAt(size - 1, &last, 1) && (last == '\r' || last == '\n');
}

bool DiskFile::EnsureLineBreakAtEnd() { return EndsWithLineBreak() || AppendText("\r\n"); }

bool DiskFile::StoreMemoryImage() {
  // Clearing the flags first drops the copy even when storing fails. Afterwards the handle's
  // pointer is at the end of the written data, not at memory_position_.
  in_memory_ = false;
  memory_dirty_ = false;
  const bool ok = SeekHandle(0, FILE_BEGIN) && WriteToHandle(memory_.c_str(), memory_.Length()) &&
                  SetEndOfFile(handle_.Get());
  memory_.Clear();
  return ok;
}

bool DiskFile::ReadIntoMemory() {
  if (in_memory_) return true;
  if (!handle_) return Fail("File not open");
  if (!readable_) return Fail("Read access denied");
  // The handle's position carries over into memory_position_, so loading does not move the reader.
  const int position = Position();
  const int size = Size();
  if (size < 0 || position < 0) return FailWithSystemError();
  memory_.Clear();
  if (size > 0) {
    if (!memory_.SetLengthWithoutMemoryHandler(size)) return Fail(FileErrorText(FileReadFailed));
    if (!SeekHandle(0, FILE_BEGIN) || !ReadFromHandle(memory_.Buffer(), size)) {
      memory_.Clear();
      // On failure the handle pointer is put back where it was.
      SeekHandle(position, FILE_BEGIN);
      return false;
    }
  }
  // An empty file still switches to memory mode, with an empty copy.
  in_memory_ = true;
  memory_dirty_ = false;
  memory_position_ = position;
  return true;
}

// ---- Positions

bool DiskFile::SeekHandle(LONG offset, DWORD method) {
  if (SetFilePointer(handle_.Get(), offset, nullptr, method) == INVALID_SET_FILE_POINTER) {
    return FailWithSystemError();
  }
  return true;
}

int DiskFile::Position() const {
  if (!handle_) return -1;
  if (in_memory_) return memory_position_;
  const DWORD position = SetFilePointer(handle_.Get(), 0, nullptr, FILE_CURRENT);
  // Position and Size return -1 for a closed file or a failed query.
  return position == INVALID_SET_FILE_POINTER ? -1 : static_cast<int>(position);
}

bool DiskFile::Seek(int offset) {
  if (!handle_) return Fail("File not open");
  if (offset < 0) return Fail("Illegal block size");
  if (!in_memory_) return SeekHandle(offset, FILE_BEGIN);
  // In memory the position may pass the end: reads there fail and writes fill the gap with zeros.
  memory_position_ = offset;
  return true;
}

bool DiskFile::SeekFromEnd(int offset) {
  if (!handle_) return Fail("File not open");
  if (!in_memory_) return SeekHandle(offset, FILE_END);
  // Offsets before the start are refused in memory, while positive offsets may go past the end.
  if (offset < -memory_.Length()) return Fail("Illegal block size");
  memory_position_ = memory_.Length() + offset;
  return true;
}

int DiskFile::Size() const {
  if (!handle_) return -1;
  if (in_memory_) return memory_.Length();
  const DWORD size = GetFileSize(handle_.Get(), nullptr);
  return size == INVALID_FILE_SIZE ? -1 : static_cast<int>(size);
}

// A closed file counts as at the end, and BeforeEnd is then false.
bool DiskFile::AtEnd() const { return !handle_ || Position() >= Size(); }

bool DiskFile::BeforeEnd() const { return handle_ && Position() < Size(); }

// Even a -1 position is pushed; RestorePosition pops it without seeking.
void DiskFile::SavePosition() { saved_positions_.Push(Position()); }

bool DiskFile::SavePosition(int new_position) {
  // The push comes before the seek, so the caller must call RestorePosition even when the seek
  // fails.
  SavePosition();
  return Seek(new_position);
}

bool DiskFile::SavePositionAndSeekEnd() {
  SavePosition();
  return SeekFromEnd(0);
}

int DiskFile::RestorePosition() {
  if (saved_positions_.IsEmpty()) return kNothingSaved;
  const int position = saved_positions_.Pop();
  // The position popped is the answer; a seek back that fails leaves its text as the last error.
  if (position >= 0) (void)Seek(position);
  return position;
}

bool DiskFile::SetEnd() {
  if (!handle_) return Fail("File not open");
  if (!writable_) return Fail("Write access denied");
  // On the handle, the file ends at the current pointer.
  if (!in_memory_) return SetEndOfFile(handle_.Get()) || FailWithSystemError();
  if (memory_position_ != memory_.Length()) {
    const int old_length = memory_.Length();
    // In memory, the copy is cut or zero-extended to memory_position_ and marked dirty, so Close
    // writes the new length.
    memory_.SetLength(memory_position_);
    if (memory_position_ > old_length) {
      memset(memory_.Buffer() + old_length, 0, memory_position_ - old_length);
    }
    memory_dirty_ = true;
  }
  return true;
}

bool DiskFile::Flush() {
  if (!handle_) return Fail("File not open");
  return FlushFileBuffers(handle_.Get()) || FailWithSystemError();
}

// ---- Times

bool DiskFile::SetCreationTime(const FILETIME& local_time) {
  FILETIME time;
  if (!handle_) return Fail("File not open");
  // The local time is converted to UTC before only the creation time is set.
  if (!LocalFileTimeToFileTime(&local_time, &time) ||
      !SetFileTime(handle_.Get(), &time, nullptr, nullptr)) {
    return FailWithSystemError();
  }
  return true;
}

bool DiskFile::SetCreationTime(const DateTime& local_time) {
  FILETIME time;
  // A DateTime that cannot become a file time, such as one with a negative hour, fails with the
  // invalid-parameter text.
  return LocalFileTimeFromDateTime(local_time, &time) ? SetCreationTime(time)
                                                      : Fail(FileErrorText(FileInvalidParameter));
}

bool DiskFile::SetLastWriteTime(const FILETIME& local_time) {
  FILETIME time;
  // Flushing first also covers the closed-file check, since Flush fails without a handle.
  if (!Flush()) return false;
  if (!LocalFileTimeToFileTime(&local_time, &time) ||
      !SetFileTime(handle_.Get(), nullptr, nullptr, &time)) {
    return FailWithSystemError();
  }
  return true;
}

bool DiskFile::SetLastWriteTime(const DateTime& local_time) {
  FILETIME time;
  return LocalFileTimeFromDateTime(local_time, &time) ? SetLastWriteTime(time)
                                                      : Fail(FileErrorText(FileInvalidParameter));
}

// ---- Whole-file helpers

FileError ReadWholeFile(const String& name, String& out) {
  out.Clear();
  if (name.IsEmpty()) return FileInvalidName;
  DiskFile file;
  const FileError result = file.Open(name, kOpenForReading);
  if (result != FileOk) return result;
  // An empty file, or a size that cannot be read (-1), gives FileOk with out left empty.
  if (file.Size() <= 0) return FileOk;
  return file.ReadAll(out) ? FileOk : FileReadFailed;
}

bool WriteWholeFile(const String& name, const void* bytes, int length) {
  if (name.IsEmpty()) return false;
  DiskFile file;
  // With length kToEnd the bytes are a NUL-terminated text. The local file closes on return.
  return file.Open(name, kOpenForReplacing) == FileOk &&
         file.Write(bytes, ByteCount(bytes, length));
}

bool WriteWholeFile(const String& name, const String& bytes) {
  return WriteWholeFile(name, bytes.c_str(), bytes.Length());
}

bool WriteTemporaryFile(const void* bytes, int length, String& created_name) {
  created_name.Clear();
  DiskFile file;
  if (file.Open(String(), kOpenNewTemporary) != FileOk) return false;
  // created_name is set before writing, so the caller learns the file's name even when the write
  // fails.
  created_name = file.Name();
  return file.Write(bytes, ByteCount(bytes, length));
}

bool AppendTextToFile(const String& name, const char* text, unsigned flags) {
  const uint32_t mode = ((flags & kAppendMustExist) ? OpenExisting : OpenAlways) | SeekToEnd;
  for (int attempt = 1;; ++attempt) {
    DiskFile file;
    // A failed open ends at once without retrying; only a failed line-break check or append is
    // retried, each time with a new open.
    if (file.Open(name, mode) != FileOk) return false;
    if ((!(flags & kAppendOnNewLine) || file.EnsureLineBreakAtEnd()) && file.AppendText(text)) {
      return true;
    }
    file.Close();
    if ((flags & kAppendNoRetry) || attempt >= kAppendAttempts) return false;
    PauseBeforeRetry(kAppendRetryDelay);
  }
}

bool FileEqualsMemory(const String& name, const void* bytes, int length) {
  DiskFile file;
  length = ByteCount(bytes, length);
  // A size mismatch decides at once; a zero length against an empty file compares equal.
  if (file.Open(name, kOpenForReading) != FileOk || file.Size() != length) return false;
  const char* expected = static_cast<const char*>(bytes);
  char block[kCompareBlock];
  for (int done = 0; done < length;) {
    const int n = std::min(length - done, kCompareBlock);
    if (!file.Read(block, n) || memcmp(block, expected + done, n) != 0) return false;
    done += n;
  }
  return true;
}

bool FileExists(const String& name) {
  DiskFile file;
  const FileError result = file.Open(name, kOpenToProbe);
  // A file locked by another opener still counts as existing.
  return result == FileOk || result == FileLocked;
}

}  // namespace qelu
