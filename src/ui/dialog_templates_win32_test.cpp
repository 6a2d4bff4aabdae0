// The six dialog templates as the executable carries them: read from the compiled resources, so
// that whatever the resource compiler adds or drops shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace qelu {
namespace {

// The style every template must have; DS_SETFONT is what makes LoadTemplate read a point size and
// a font after the caption.
constexpr DWORD kDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
// The readme and license page: a bordered edit that scrolls, has several lines and cannot be
// edited.
constexpr DWORD kTextPage = kEdit | WS_VSCROLL | ES_MULTILINE | ES_READONLY;

// One item as read back from the resource. The defaulted == compares every field, so one wrong
// coordinate, style bit or text fails the whole list comparison in the test.
struct Control {
  int Id;
  std::string Class;
  int X, Y, Width, Height;
  DWORD Style;
  std::string Text;
  bool operator==(const Control&) const = default;
};

struct DialogTemplate {
  DWORD Style = 0;
  DWORD ExtendedStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::string Caption;
  int PointSize = 0;
  std::string Font;
  std::vector<Control> Controls;
};

// gtest finds this by argument lookup and uses it to print Controls in failure messages; the style
// is printed in hex so its bits can be read.
void PrintTo(const Control& c, std::ostream* out) {
  *out << "{" << c.Id << ", " << c.Class << ", " << c.X << ", " << c.Y << ", " << c.Width << "x"
       << c.Height << ", 0x" << std::hex << c.Style << std::dec << ", \"" << c.Text << "\"}";
}

// Reads the compiled form of a DIALOG statement: words, with texts in UTF-16 and the items
// aligned to four bytes.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* start) : start_(start), at_(start) {}

  // Copies the two bytes instead of casting, because at_ need not be aligned for a WORD; every
  // reader below is built on this, so at_ always moves by whole words.
  WORD Word() {
    WORD w;
    memcpy(&w, at_, 2);
    at_ += 2;
    return w;
  }
  // Low word first: the words 0x0001 then 0x0002 give 0x00020001.
  DWORD Dword() {
    DWORD d = Word();
    return d | (static_cast<DWORD>(Word()) << 16);
  }
  // Coordinates in a template are signed.
  short Short() { return static_cast<short>(Word()); }
  std::string Text() {
    std::string text;
    // Reads up to and including the zero word and keeps only the low byte of each UTF-16 unit, so
    // only ASCII texts come back as written.
    for (WORD w = Word(); w != 0; w = Word()) text += static_cast<char>(w);
    return text;
  }
  // A name or an ordinal; the predefined control classes as their names.
  std::string NameOrOrdinal() {
    // A peek that does not advance, so a real name is then read whole by Text; an empty name is a
    // single zero word, which gives "".
    WORD first;
    memcpy(&first, at_, 2);
    if (first != 0xFFFF) return Text();
    // Skips the 0xFFFF marker; the next word is the ordinal. 0x80 to 0x83 become the class names
    // that a name would give, and anything else becomes "#n".
    Word();
    switch (WORD ordinal = Word()) {
      case 0x80:
        return "BUTTON";
      case 0x81:
        return "EDIT";
      case 0x82:
        return "STATIC";
      case 0x83:
        return "LISTBOX";
      default:
        return "#" + std::to_string(ordinal);
    }
  }
  // Measured from start_, the start of the resource, not from the absolute address.
  void AlignToDword() {
    while ((at_ - start_) % 4 != 0) ++at_;
  }

 private:
  const BYTE* start_;
  const BYTE* at_;
};

// Class names stored as text may be in any case; uppercasing lets them match the names that
// ordinals give.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// Looks the template up in this executable's own resources; false only when it is not found or
// cannot be locked. The header is read in its fixed order, ending with the font only under
// DS_SETFONT.
bool LoadTemplate(const char* name, DialogTemplate* out) {
  HRSRC resource = FindResourceA(nullptr, name, RT_DIALOG);
  if (!resource) return false;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  if (!data) return false;
  TemplateReader r(data);
  out->Style = r.Dword();
  out->ExtendedStyle = r.Dword();
  // The item count comes before the coordinates and sets how many items the loop reads.
  const int count = r.Word();
  out->X = r.Short();
  out->Y = r.Short();
  out->Width = r.Short();
  out->Height = r.Short();
  EXPECT_EQ(r.NameOrOrdinal(), "") << "menu";
  EXPECT_EQ(r.NameOrOrdinal(), "") << "class";
  out->Caption = r.Text();
  if (out->Style & DS_SETFONT) {
    out->PointSize = r.Word();
    out->Font = r.Text();
  }
  for (int i = 0; i < count; ++i) {
    r.AlignToDword();
    Control c;
    c.Style = r.Dword();
    EXPECT_EQ(r.Dword(), 0u) << name << " control " << i << ": no extended style";
    c.X = r.Short();
    c.Y = r.Short();
    c.Width = r.Short();
    c.Height = r.Short();
    c.Id = r.Word();
    c.Class = Upper(r.NameOrOrdinal());
    c.Text = r.NameOrOrdinal();
    // The size of the creation data; expecting 0 means there is nothing to skip before the next
    // item.
    EXPECT_EQ(r.Word(), 0) << name << " control " << i << ": no creation data";
    out->Controls.push_back(c);
  }
  return true;
}

struct Expected {
  const char* Name;
  int Width, Height;
  const char* Caption;
  std::vector<Control> Controls;
};

// All six templates share style, position 6,15 and 10-point Arial; only size, caption and controls
// differ.
TEST(DialogTemplates, AreTheInstallersOwnLayouts) {
  const Expected templates[] = {
      {"LANGUAGEDLG",
       180,
       125,
       "Choose Your Language",
       {{1017, "LISTBOX", 3, 3, 174, 104,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, ""},
        {1001, "BUTTON", 3, 110, 85, 12, kDefaultButton, ""},
        {1003, "BUTTON", 92, 110, 85, 12, kButton, ""}}},
      {"READMEDLG",
       239,
       148,
       "",
       {{1001, "BUTTON", 3, 133, 115, 12, kDefaultButton, ""},
        {1003, "BUTTON", 121, 133, 115, 12, kButton, ""},
        {1009, "STATIC", 3, 2, 233, 20, kLabel, ""},
        {1005, "EDIT", 3, 21, 233, 107, kTextPage, ""}}},
      {"LICENSEDLG",
       284,
       178,
       "",
       {{1001, "BUTTON", 3, 145, 277, 14, kDefaultButton, ""},
        {1003, "BUTTON", 3, 161, 277, 14, kButton, ""},
        {1009, "STATIC", 3, 2, 277, 20, kLabel, ""},
        {1005, "EDIT", 3, 20, 277, 120, kTextPage, ""}}},
      {"ENTERPASSWORD",
       269,
       47,
       "",
       {{1009, "STATIC", 3, 2, 263, 10, kLabel, ""},
        {1019, "EDIT", 3, 15, 263, 12, kEdit | ES_PASSWORD | ES_AUTOHSCROLL, ""},
        {1001, "BUTTON", 3, 32, 130, 12, kDefaultButton, "OK"},
        {1003, "BUTTON", 136, 32, 130, 12, kButton, "Cancel"}}},
      {"CHOOSEDIRDLG",
       239,
       57,
       "",
       {{1009, "STATIC", 3, 2, 233, 20, kLabel, ""},
        {1015, "EDIT", 3, 25, 168, 12, kEdit | ES_AUTOHSCROLL, ""},
        {1013, "BUTTON", 174, 25, 62, 12, kButton, ""},
        {1001, "BUTTON", 3, 42, 115, 12, kDefaultButton, ""},
        {1003, "BUTTON", 121, 42, 115, 12, kButton, ""}}},
      {"PROGRESSDLG",
       195,
       60,
       "",
       {{1009, "STATIC", 5, 2, 185, 8, kLabel, ""},
        {1007, "STATIC", 5, 12, 185, 9, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, ""},
        {1011, "STATIC", 5, 24, 185, 16, kLabel, ""},
        {1003, "BUTTON", 60, 43, 75, 12, kButton, ""}}},
  };
  for (const Expected& e : templates) {
    SCOPED_TRACE(e.Name);
    DialogTemplate t;
    // ASSERT ends the whole test, so a missing template stops the checks of the ones after it.
    ASSERT_TRUE(LoadTemplate(e.Name, &t));
    EXPECT_EQ(t.Style, kDialogStyle);
    EXPECT_EQ(t.ExtendedStyle, 0u);
    EXPECT_EQ(t.X, 6);
    EXPECT_EQ(t.Y, 15);
    EXPECT_EQ(t.Width, e.Width);
    EXPECT_EQ(t.Height, e.Height);
    EXPECT_EQ(t.Caption, e.Caption);
    EXPECT_EQ(t.PointSize, 10);
    EXPECT_EQ(t.Font, "Arial");
    // Compared in order, so the order of the items in a template matters as much as their fields.
    EXPECT_EQ(t.Controls, e.Controls);
  }
}

}  // namespace
}  // namespace qelu
