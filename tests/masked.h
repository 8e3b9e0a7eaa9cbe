// Parts of the program's output found by their shape: those that depend on
// the clock (the date of the header line, the run time and the words per
// minute of the end report), masked, and the counts of the end report.
// Written out rather than with <regex>, whose templates took seconds of
// compile time in every file that used them.  Shared by the tests and the
// helper-process fuzz target.
#ifndef CONCEPT_TESTS_MASKED_H_
#define CONCEPT_TESTS_MASKED_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace masked {

// The length of the text at pos when it has the shape, else npos.  In a
// shape 'A' stands for a capital letter (A-Z), 'a' for a small one (a-z),
// '9' for a digit, '_' for a space or a digit, and "9+" for one digit or
// more; any other character stands for itself.
inline std::size_t ShapeAt(std::string_view text, std::size_t pos, std::string_view shape) {
  const std::size_t start = pos;
  auto fits = [](char want, char c) {
    switch (want) {
      case 'A': return c >= 'A' && c <= 'Z';
      case 'a': return c >= 'a' && c <= 'z';
      case '9': return c >= '0' && c <= '9';
      case '_': return c == ' ' || (c >= '0' && c <= '9');
      default: return c == want;
    }
  };
  for (std::size_t k = 0; k < shape.size(); ++k) {
    if (pos >= text.size() || !fits(shape[k], text[pos])) return std::string_view::npos;
    ++pos;
    if (shape[k] == '9' && k + 1 < shape.size() && shape[k + 1] == '+') {
      while (pos < text.size() && fits('9', text[pos])) ++pos;
      ++k;
    }
  }
  return pos - start;
}

// The first part of the text that has the shape, or "" when none has.
inline std::string First(std::string_view text, std::string_view shape) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::size_t n = ShapeAt(text, pos, shape);
    if (n != std::string_view::npos) return std::string(text.substr(pos, n));
  }
  return "";
}

// Every match of the shape (from the left, matches not overlapping)
// replaced by `with`; `spaces` also takes the spaces after a match.
inline std::string Replaced(std::string_view text, std::string_view shape, std::string_view with,
                            bool spaces = false) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t n = ShapeAt(text, pos, shape);
    if (n == std::string_view::npos) {
      out += text[pos++];
      continue;
    }
    if (spaces) {
      while (pos + n < text.size() && text[pos + n] == ' ') ++n;
    }
    out += with;
    pos += n;
  }
  return out;
}

// The date of the header line ("Dec 14 05:11:58 2026") as "<date>".
inline std::string Dates(std::string_view text) { return Replaced(text, "Aaa _9 99:99:99 9999", "<date>"); }

// The date as "<date>", the run time of the end report as "Time <t> ", and
// the words-per-minute line left out.
inline std::string Clock(std::string_view text) {
  std::string s = Dates(text);
  s = Replaced(s, "Time 9+:99:99 ", "Time <t> ");
  return Replaced(s, "\nWords per min: 9+", "", true);
}

}  // namespace masked

#endif  // CONCEPT_TESTS_MASKED_H_
