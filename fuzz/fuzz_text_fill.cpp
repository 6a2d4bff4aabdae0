// Filling outside texts with values. The first byte chooses four values of the four conversions;
// the rest is the text and, after its first NUL, the text value. The result is compared with a
// plain model of the rule, and a text with its percent signs doubled must fill back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/string.h"
#include "core/text_fill.h"

namespace {

struct Model {
  char Conversion;
  std::string Text;
};

std::string ModelFill(const std::string& text, const std::vector<Model>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (next < values.size() && text[i + 1] == values[next].Conversion) {
        out += values[next++].Text;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Std(const qelu::String& s) { return std::string(s.c_str(), s.Length()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kinds = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t nul = rest.find('\0');
  const std::string text = rest.substr(0, nul);
  const std::string value_text = nul == std::string::npos ? "" : rest.substr(nul + 1);
  const qelu::String text_value(value_text.c_str(), static_cast<int>(value_text.size()));
  const int number = -static_cast<int>(size) * 7919;
  const unsigned count = 4294967295u - static_cast<unsigned>(size);
  const char letter = text.empty() ? '%' : text.back();

  const qelu::FillValue all[] = {text_value, number, count, letter};
  const Model models[] = {{'s', value_text},
                          {'d', std::to_string(number)},
                          {'u', std::to_string(count)},
                          {'c', std::string(1, letter)}};
  const int a = kinds & 3, b = (kinds >> 2) & 3, c = (kinds >> 4) & 3, d = (kinds >> 6) & 3;
  const std::vector<Model> chosen = {models[a], models[b], models[c], models[d]};

  const qelu::String source(text.c_str(), static_cast<int>(text.size()));
  const qelu::String filled = qelu::FillText(source, {all[a], all[b], all[c], all[d]});
  if (Std(filled) != ModelFill(text, chosen)) __builtin_trap();

  const qelu::String doubled = qelu::PercentSignsDoubled(source);
  if (Std(qelu::FillText(doubled, {all[a], all[b], all[c], all[d]})) != text) __builtin_trap();
  return 0;
}
