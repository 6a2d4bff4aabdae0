#pragma once
// For tests: texts by id, as a string table would hand them to the run.
#include <map>
#include <utility>

#include "core/string.h"
#include "core/text_source.h"

namespace qelu {

// The texts a test sets by id. Any other id reads as its number put into numbered, a pattern with
// one %d ("<%d>" shows which text was used where), or as an empty text when there is no pattern.
class FakeTexts : public TextSource {
 public:
  explicit FakeTexts(const char* numbered = nullptr, std::map<int, String> texts = {})
      : Texts(std::move(texts)), numbered_(numbered) {}

  String Text(int id) override {
    const auto found = Texts.find(id);
    if (found != Texts.end()) return found->second;
    return numbered_ != nullptr ? String::Formatted(numbered_, id) : String();
  }

  std::map<int, String> Texts;

 private:
  const char* numbered_;
};

}  // namespace qelu
