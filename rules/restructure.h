// Restructuring actions of the sentence rules: built-in actions of the three
// passes that change the shape of the sentence rather than its tags alone.
// They split contractions into two words (pass-1 action 114), swap two
// words, and put text in front of a word's `pretext`, which the output
// writes before the word ("like ", "half", "free", a hyphen, a neighbour's
// text, a moved translation).  A pretext keeps at most 59 characters; text
// put in front of a full one pushes its end out.
//
// The contractions are data (rules/tables/contractions.txt), one row per
// contraction in the order they are tried:
//   | "can't" | 3 | — | "not" | `K` |
// the contraction, how many characters of the word's dictionary text stay,
// what that text becomes ("—": it stays as cut), the inserted word and its
// tag.  Texts are quoted with \xNN escapes, a tag of 0x80 and above is
// written `\xNN`.
#ifndef CONCEPT_RULES_RESTRUCTURE_H_
#define CONCEPT_RULES_RESTRUCTURE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/actions.h"

// One contraction that pass-1 action 114 splits.
struct Contraction {
  std::string text;         // the contraction, compared ignoring case
  int cut = 0;              // characters of the dictionary text that stay
  bool replace = false;     // the dictionary text then becomes `replacement`
  std::string replacement;
  std::string inserted;     // the word inserted after it
  unsigned char tag = 0;    // the inserted word's tag
};

class ContractionTable {
 public:
  // Replaces the table by the one in text: a header row, a separator row,
  // then the contractions.  Returns 0, or the 1-based number of the first
  // line that is not well-formed; the table is then empty.
  int Load(const char* data, std::size_t size);
  // The table in its notation, every line ended by "\n".
  std::string Print() const;

  const std::vector<Contraction>& Entries() const { return entries_; }
  // The entry whose contraction equals text ignoring case, or null.
  const Contraction* Find(const char* text) const;

 private:
  std::vector<std::string> header_;
  std::vector<Contraction> entries_;
  std::vector<std::size_t> lengths_;  // of the entries' texts: only one of the text's length can equal it
  // The entries by the folded last byte of their texts: most words end in
  // a byte no contraction ends in, or have no entry of their length.
  std::vector<std::uint32_t> byLast_[256];
  // A byte other than a letter that every contraction holds (the
  // apostrophe), 0 when there is none: a word without it is no contraction.
  char every_ = 0;
};

// The program's contractions, loaded from the embedded data on first use.
const ContractionTable& Contractions();
// 0 when the embedded table loaded, else the number of its first bad line.
int ContractionTableStatus();

// Pass 1.
SentenceActionEnd Pass1Restructure17(SentenceMatch& m);
SentenceActionEnd Pass1Restructure18(SentenceMatch& m);
SentenceActionEnd Pass1Restructure22(SentenceMatch& m);
SentenceActionEnd Pass1Restructure23(SentenceMatch& m);
SentenceActionEnd Pass1Restructure24(SentenceMatch& m);
SentenceActionEnd Pass1Restructure33(SentenceMatch& m);
SentenceActionEnd Pass1Restructure42(SentenceMatch& m);
SentenceActionEnd Pass1Restructure45(SentenceMatch& m);
SentenceActionEnd Pass1Restructure46(SentenceMatch& m);
SentenceActionEnd Pass1Restructure54(SentenceMatch& m);
SentenceActionEnd Pass1Restructure110(SentenceMatch& m);
// Splits a number, a possessive or a contraction into two words.
SentenceActionEnd Pass1Restructure114(SentenceMatch& m);

// Pass 2.
SentenceActionEnd Pass2Restructure42(SentenceMatch& m);
SentenceActionEnd Pass2Restructure58(SentenceMatch& m);
SentenceActionEnd Pass2Restructure62(SentenceMatch& m);
SentenceActionEnd Pass2Restructure63(SentenceMatch& m);
SentenceActionEnd Pass2Restructure69(SentenceMatch& m);
SentenceActionEnd Pass2Restructure94(SentenceMatch& m);

// Pass 3.  Actions 1, 2, 3 and 48 change nothing.
SentenceActionEnd Pass3Restructure1(SentenceMatch& m);
SentenceActionEnd Pass3Restructure2(SentenceMatch& m);
SentenceActionEnd Pass3Restructure3(SentenceMatch& m);
SentenceActionEnd Pass3Restructure33(SentenceMatch& m);
SentenceActionEnd Pass3Restructure48(SentenceMatch& m);
SentenceActionEnd Pass3Restructure74(SentenceMatch& m);

#endif  // CONCEPT_RULES_RESTRUCTURE_H_
