#include "archive/pe_section.h"

#include <cstring>

#include "archive/archive_codes.h"
#include "archive/pe_checksum.h"
#include "core/little_endian.h"

namespace qelu {
namespace {

bool ReadU16At(ByteSource& file, int64_t offset, uint32_t* value) {
  uint8_t bytes[2];
  if (!file.ReadAt(offset, bytes, 2)) return false;
  *value = LoadU16(bytes);
  return true;
}

bool IsArchiveSectionName(const uint8_t name[8]) {
  // The name is compared as a NUL-terminated text: ".qelu" and then its terminator.
  return std::memcmp(name, kArchiveSectionName, sizeof kArchiveSectionName) == 0;
}

// The image is a String whose length stays below kMaxArchiveBlock; these writes are skipped when
// they would not fit, as the header of a malformed file may lie anywhere.
bool Fits(const String& image, int64_t offset, int64_t n) {
  return offset >= 0 && offset + n <= image.Length();
}

uint8_t* Bytes(String& image) { return reinterpret_cast<uint8_t*>(image.Buffer()); }

bool Resize(String& image, int64_t length) {
  if (length >= kMaxArchiveBlock) return false;
  WithoutMemoryHandler from_file;
  return image.SetLengthWithoutMemoryHandler(static_cast<int>(length));
}

void RemoveSectionHeader(String& image, const ArchiveSection& section) {
  uint8_t* bytes = Bytes(image);
  const int64_t data_end = int64_t{section.PointerToRawData} + int64_t{section.SizeOfRawData};
  // Slot i receives slot i + 1 for every slot from the archive's up to the last header; the last
  // one thus receives whatever followed the table.
  for (int i = section.SectionIndex; i < section.NumberOfSections; ++i) {
    const int64_t to =
        section.SectionHeaderOffset + int64_t{i - section.SectionIndex} * kSectionHeaderSize;
    const int64_t from = to + kSectionHeaderSize;
    if (!Fits(image, from, kSectionHeaderSize)) return;
    std::memmove(bytes + to, bytes + from, kSectionHeaderSize);
    if (i + 1 == section.NumberOfSections) break;
    // Only raw data that lay behind the archive section in the file has moved up.
    uint8_t* pointer = bytes + to + 20;
    const uint32_t raw = LoadU32(pointer);
    if (raw != 0 && int64_t{raw} >= data_end) StoreU32(pointer, raw - section.SizeOfRawData);
  }
}

struct ByteRange {
  int64_t Offset = 0;
  int64_t Length = 0;
};

// At most two ranges: before and after the certificate table.
struct TailPieces {
  ByteRange Pieces[2];
  int Count = 0;
  void Add(int64_t from, int64_t to) {
    if (to > from) Pieces[Count++] = {from, to - from};
  }
};

// The installer's bytes after the archive section, less the certificate table that signing
// appends there (the bytes the security directory entry points at). Anything the entry does not
// describe within those bytes is kept as it is.
TailPieces TailWithoutCertificates(const String& stub, const ArchiveSection& section,
                                   int64_t tail_offset) {
  const int64_t end = section.InstallerFileSize;
  TailPieces tail;
  const int64_t entry = int64_t{section.PeOffset} + kSecurityDirectoryField;
  if (Fits(stub, entry, kSecurityDirectorySize)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(stub.c_str());
    const int64_t table = LoadU32(bytes + entry);
    const int64_t table_end = table + LoadU32(bytes + entry + 4);
    if (table < table_end && table >= tail_offset && table_end <= end) {
      tail.Add(tail_offset, table);
      tail.Add(table_end, end);
      return tail;
    }
  }
  tail.Add(tail_offset, end);
  return tail;
}

}  // namespace

ArchiveCode LocateArchiveSection(ByteSource& file, ArchiveSection* section) {
  *section = ArchiveSection();
  section->InstallerFileSize = file.Size();

  uint32_t pe = 0;
  if (!ReadU16At(file, kPeOffsetField, &pe) || pe < kMinPeOffset || pe > kMaxPeOffset) {
    return ArchiveCode::kCorruptPeOffset;
  }
  section->PeOffset = pe;

  uint32_t count = 0;
  if (!ReadU16At(file, int64_t{pe} + kNumberOfSectionsField, &count) ||
      count < static_cast<uint32_t>(kMinSections) || count > static_cast<uint32_t>(kMaxSections)) {
    return ArchiveCode::kCorruptSectionCount;
  }
  section->NumberOfSections = static_cast<int>(count);

  // The whole section table must lie in the file, wherever SizeOfOptionalHeader puts it.
  uint32_t optional_size = 0;
  if (!ReadU16At(file, int64_t{pe} + kSizeOfOptionalHeaderField, &optional_size)) {
    return ArchiveCode::kCorruptSectionCount;
  }
  const int64_t table = int64_t{pe} + kOptionalHeaderStart + optional_size;
  if (section->InstallerFileSize < 0 ||
      table + int64_t{count} * kSectionHeaderSize > section->InstallerFileSize) {
    return ArchiveCode::kCorruptSectionCount;
  }

  int64_t header = table;
  int index = 0;
  for (;; ++index, header += kSectionHeaderSize) {
    if (index == section->NumberOfSections) return ArchiveCode::kNoArchiveSection;
    uint8_t name[8];
    if (!file.ReadAt(header, name, sizeof name)) return ArchiveCode::kCorruptSectionCount;
    if (IsArchiveSectionName(name)) break;
  }
  section->SectionIndex = index;
  section->SectionHeaderOffset = header;

  uint8_t fields[16];
  if (!file.ReadAt(header + 8, fields, sizeof fields)) return ArchiveCode::kCorruptSectionCount;
  section->VirtualSize = LoadU32(fields);
  section->VirtualAddress = LoadU32(fields + 4);
  section->SizeOfRawData = LoadU32(fields + 8);
  section->PointerToRawData = LoadU32(fields + 12);

  if (section->PointerToRawData == 0) return ArchiveCode::kCorruptSectionPointer;
  // A file position is a signed 32-bit value: a larger pointer cannot be sought.
  if (section->PointerToRawData > 0x7FFFFFFFu) return ArchiveCode::kCorruptSectionSeek;
  return ArchiveCode::kOk;
}

ArchiveCode BuildUninstallerImage(ByteSource& file, const ArchiveSection& section,
                                  const UninstallerImageInput& input, String* image) {
  image->Clear();
  const int64_t stub_size = section.PointerToRawData;
  if (!Resize(*image, stub_size) || !file.ReadAt(0, image->Buffer(), stub_size)) {
    image->Clear();
    return ArchiveCode::kCorruptStubRead;
  }
  if (input.TestStubChecksum && StubChecksum(Bytes(*image), stub_size) != input.StubChecksum) {
    return ArchiveCode::kCorruptStubChecksum;
  }

  const int64_t pe = section.PeOffset;
  const int64_t tail_offset = stub_size + int64_t{section.SizeOfRawData};
  const TailPieces tail = TailWithoutCertificates(*image, section, tail_offset);
  for (int i = 0; i < tail.Count; ++i) {
    const ByteRange& piece = tail.Pieces[i];
    const int64_t at = image->Length();
    if (!Resize(*image, at + piece.Length) ||
        !file.ReadAt(piece.Offset, image->Buffer() + at, piece.Length)) {
      return ArchiveCode::kCorruptTrailingRead;
    }
  }

  uint8_t* bytes = Bytes(*image);
  if (Fits(*image, pe + kNumberOfSectionsField, 2)) {
    StoreU16(bytes + pe + kNumberOfSectionsField,
             static_cast<uint16_t>(section.NumberOfSections - 1));
  }
  for (uint32_t field : {kSizeOfInitializedDataField, kSizeOfImageField}) {
    if (Fits(*image, pe + field, 4)) {
      StoreU32(bytes + pe + field, LoadU32(bytes + pe + field) - section.SizeOfRawData);
    }
  }
  // A signature covers the installer, never this image: the entry goes with the table.
  if (Fits(*image, pe + kSecurityDirectoryField, kSecurityDirectorySize)) {
    std::memset(bytes + pe + kSecurityDirectoryField, 0, kSecurityDirectorySize);
  }
  RemoveSectionHeader(*image, section);

  if (input.PatchOffset > 0 && input.Patch != nullptr &&
      Fits(*image, input.PatchOffset, input.Patch->Length())) {
    std::memcpy(bytes + input.PatchOffset, input.Patch->c_str(),
                static_cast<size_t>(input.Patch->Length()));
  }
  if (Fits(*image, pe + kPeChecksumField, 4)) {
    StoreU32(bytes + pe + kPeChecksumField,
             PeImageChecksum(bytes, image->Length(), section.PeOffset));
  }
  return ArchiveCode::kOk;
}

}  // namespace qelu
