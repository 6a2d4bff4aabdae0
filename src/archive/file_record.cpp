/*
 * Reads one file record at a cursor into the data part, and advances the cursor only when the
 * whole record is good. The content size comes from the header's FileSizes table, not from the
 * record. The content stays in place, and its checksum is tested before the later fields are read.
 */
#include "archive/file_record.h"

#include "archive/archive_codes.h"
#include "archive/field_coding.h"
#include "core/checksum.h"

namespace qelu {

ArchiveCode ReadFileRecord(const ArchiveHeader& header, int index, FileRecordCursor& cursor,
                           FileRecord* record, void (*pump)()) {
  *record = FileRecord();
  if (index < 0 || index >= header.FileSizes.Count()) return ArchiveCode::kCorruptRecordBounds;
  // The records carry no bound of their own: every read is held to the data part's end, and a
  // record that passes it is refused before its content is looked at.
  FieldReader r(cursor.Data, cursor.Size);
  // A cursor position past the end makes Skip move to the end, so the name read below fails.
  r.Skip(cursor.Position);

  record->FileName = r.Str();
  if (r.Failed()) return ArchiveCode::kCorruptRecordBounds;
  if (record->FileName.IsEmpty()) return ArchiveCode::kCorruptEmptyFileName;
  record->DestinationKind = r.I32();
  record->FileFlags = r.U32();
  record->FileAttributes = r.U32();
  if (r.Failed()) return ArchiveCode::kCorruptRecordBounds;

  // Casting to int32 makes sizes of 0x80000000 and above negative, which gives code 71.
  const int32_t size = static_cast<int32_t>(header.FileSizes[index]);
  if (size < 0) return ArchiveCode::kCorruptNegativeFileSize;
  if (size >= kMaxArchiveBlock) return ArchiveCode::kCorruptFileTooLarge;
  // Taken before Skip, so it points at the content's first byte inside the data part.
  record->Content = r.Current();
  record->ContentSize = size;
  if (!r.Skip(size)) return ArchiveCode::kCorruptRecordBounds;
  record->ContentChecksum = r.U32();
  if (r.Failed()) return ArchiveCode::kCorruptRecordBounds;
  // The checksum is tested before pump runs, so a bad record never pumps.
  if (ArchiveChecksum(record->Content, size) != record->ContentChecksum) {
    return ArchiveCode::kCorruptFileChecksum;
  }
  if (pump != nullptr) pump();

  record->FileTime = r.Time();
  record->VersionText = r.Str();
  if (record->FileFlags & (kFileDesktopShortcut | kFileStartMenuShortcut)) {
    record->ShortcutIcon = r.Str();
  }
  record->ShortcutArguments = r.Str();
  record->DestinationOverride = r.Str();
  record->ShortcutWorkingDir = r.Str();
  if (r.Failed()) return ArchiveCode::kCorruptRecordBounds;
  // Every earlier return leaves cursor.Position unchanged.
  cursor.Position = r.Position();
  return ArchiveCode::kOk;
}

}  // namespace qelu
