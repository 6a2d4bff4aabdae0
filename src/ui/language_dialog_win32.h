#pragma once
// The choice of the language at start-up: a list of the archive's languages, preselected from the
// user's locale, whose choice takes effect on every text at once.
#include "archive/string_table.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Where the chosen language's product title (kProductTitle) goes: the background window's title.
using TitleSink = void (*)(const String& title);

// Lets the user choose the language of table unless it has one language or the run is automatic,
// then hands the title of the chosen language to title (which may be null) and repaints the
// background window. Cancelling the dialog, or failing to show it, ends the run; true otherwise.
bool ChooseLanguage(const Run& run, StringTable& table, TitleSink title);

// The dialog itself, preselecting the first language that begins with user_language (letter case
// ignored), else the first that begins with "English", else the first. True when it ended with OK;
// the table's language is then the chosen one.
bool RunLanguageDialog(StringTable& table, const String& user_language, TitleSink title);

// The bare language word of a locale's language name: cut at its first "(" and then at its first
// blank ("English (United States)" gives "English").
String LanguageWord(const char* locale_language);

}  // namespace qelu
