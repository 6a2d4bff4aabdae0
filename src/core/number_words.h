#pragma once
// Numbers spelled out in English words, joined by single spaces ("One Hundred Twenty Three").
#include "core/string.h"

namespace qelu {

enum NumberWordsStyle {
  kWordsDecimal = -1,  // "Three Point Two Five"
  kWordsPlain = 0,     // the integer part only
  kWordsCheque = 1,    // "Twelve and 50/100", "Twelve and No/100"
  kWordsEighths = 2,   // "Three and One Half", otherwise thousandths
  kWordsYear = 3,      // "Nineteen Ninety Nine", "Nineteen Oh Five", "Two Thousand Five"
};

String NumberToWords(double value, int style);
// First, Second, ... Twenty First, Thirtieth; "Negative " before negative values.
String OrdinalWords(int value);
// The English word of a digit 0-9 or of a number below 20.
const char* OnesWord(int value);

}  // namespace qelu
