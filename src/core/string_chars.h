#pragma once
// Character classes shared by the String implementation files. Texts are 8-bit ANSI; only ASCII
// letters have a case and only space, TAB, CR and LF are whitespace.

namespace qelu::chars {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline bool Same(char a, char b, bool ignore_case) {
  return a == b || (ignore_case && Lower(a) == Lower(b));
}
inline bool IsWordChar(char c, bool high_bytes) {
  return IsLetter(c) || IsDigit(c) || c == '_' ||
         (high_bytes && static_cast<unsigned char>(c) >= 128);
}

// Membership in a NUL-terminated set (a NUL byte is never a member); a null set is empty.
inline bool InSet(const char* set, char c, bool ignore_case = false) {
  if (!set || c == 0) return false;
  for (; *set; ++set) {
    if (Same(*set, c, ignore_case)) return true;
  }
  return false;
}

// Index of the double quote that closes the one at open, or -1 when the text ends first.
inline int ClosingQuote(const char* text, int length, int open) {
  for (int i = open + 1; i < length; ++i) {
    if (text[i] == '"') return i;
  }
  return -1;
}

// Index of the double quote that opens the one at close, searching toward the start, or -1.
inline int OpeningQuote(const char* text, int close) {
  for (int i = close - 1; i >= 0; --i) {
    if (text[i] == '"') return i;
  }
  return -1;
}

}  // namespace qelu::chars
