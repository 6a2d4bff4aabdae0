// The reader of Uninstall.DAT over any text, and its stability: what it read, written again and
// read back, gives the same removal lines, saved texts and association records. The saved texts
// are looked up and filled as the uninstaller shows them.
#include <cstddef>
#include <cstdint>

#include "ui/localized_text.h"
#include "uninstall/uninstall_data.h"

namespace {

// The texts one reading found, for the writer.
class ReadTexts : public qelu::TextSource {
 public:
  explicit ReadTexts(qelu::StringTable& table) : table_(table) {}
  qelu::String Text(int id) override {
    const qelu::String* text = table_.Entry(id, 0);
    return text ? *text : qelu::String();
  }

 private:
  qelu::StringTable& table_;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const qelu::String text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  qelu::UninstallDataContents first;
  qelu::ReadUninstallDataText(text, first);
  for (const qelu::String& line : first.Removals) Check(!line.IsEmpty());
  for (const qelu::AssociationRecord& record : first.Associations) {
    Check(!record.Extension.IsBlank() && !record.TypeName.IsBlank() && !record.Verb.IsBlank());
  }

  // A copy: a lookup replaces the placeholders in the table it reads.
  qelu::StringTable shown_table = first.Texts;
  qelu::StringTableTexts shown(shown_table, nullptr, nullptr);
  for (int id : qelu::UninstallStringIds()) {
    (void)shown.Text(id);
    (void)shown.FilledText(id, {first.Removals.IsEmpty() ? qelu::String() : first.Removals[0], id});
  }

  qelu::String removals;
  for (const qelu::String& line : first.Removals) {
    removals += line;
    removals += "\r\n";
  }
  // The header's own line end takes one of the lines the reader reads.
  const int records = first.Associations.Count() < qelu::kMaxUninstallDataLines
                          ? first.Associations.Count()
                          : qelu::kMaxUninstallDataLines - 1;
  qelu::String associations;
  for (int i = 0; i < records; ++i) {
    const qelu::AssociationRecord& record = first.Associations[i];
    associations += record.Extension + "~!~" + record.TypeName + "~!~" + record.Verb + "\r\n";
  }
  ReadTexts texts(first.Texts);
  qelu::UninstallDataContents second;
  qelu::ReadUninstallDataText(qelu::UninstallDataText(removals, texts, associations), second);

  Check(second.Removals.Count() == first.Removals.Count());
  for (int i = 0; i < first.Removals.Count(); ++i) Check(second.Removals[i] == first.Removals[i]);
  for (int id : qelu::UninstallStringIds())
    Check(*second.Texts.Entry(id, 0) == *first.Texts.Entry(id, 0));
  Check(second.Associations.Count() == records);
  for (int i = 0; i < records; ++i) {
    Check(second.Associations[i].Extension == first.Associations[i].Extension);
    Check(second.Associations[i].TypeName == first.Associations[i].TypeName);
    Check(second.Associations[i].Verb == first.Associations[i].Verb);
  }
  return 0;
}
