#pragma once
// Tests of what the run shows: a one-language string table holding the given texts, handed to a
// run of the test's own.
#include <initializer_list>
#include <utility>

#include "archive/string_table.h"
#include "core/run_win32.h"
#include "ui/localized_text.h"

namespace qelu::test {

class RunWithTexts {
 public:
  RunWithTexts(std::initializer_list<std::pair<int, const char*>> texts) {
    int count = 0;
    for (const auto& text : texts) count = std::max(count, text.first + 1);
    table_.LanguageNames.SetSize(1);
    table_.LanguageNames[0] = "English";
    table_.StringCount = count;
    table_.Texts.SetSize(count);
    for (const auto& text : texts) table_.Texts[text.first] = text.second;
    TestRun.ProductName = "Test Product";
    TestRun.Texts = &texts_;
  }

  Run TestRun;

 private:
  StringTable table_;
  StringTableTexts texts_{table_, &TestRun.ProductName, nullptr};
  ScopedRun in_force_{TestRun};
};

}  // namespace qelu::test
