// Grammar codes: the decoder and the derivations of the word attributes.
#include "lexicon/gramcode.h"

#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "foundation/language.h"
#include "foundation/util.h"

namespace {

// A bit w.b of a block as one number; two special cells.
constexpr short B(int w, int b) { return static_cast<short>(w * 32 + b); }
// Every negative value is skipped by SetBit, so kNoBit and the two special cells, which ApplyCode
// checks first, never set a bit of their own; B(6, 10) for instance is 202, which SetBit turns
// back into word 6 (202 / 32) and bit 10 (202 % 32).
constexpr short kNoBit = -1;
constexpr short kCodeNumber = -2;    // adjective '#': the code number
constexpr short kGovernedCase = -3;  // verb 'C': the governed case

// One generated row per code character: code is the character, and each of the four group columns
// names at most two bit numbers made by B.
struct CodeRow {
  unsigned char code;
  short cells[4][2];  // nouns, adjectives, verbs, others: up to two bits
};

// The code table: the bits each code character sets in each group.  The
// negative forms after '-' (noun 'P', verb and other 'f', other 'T') are
// handled by the decoder.  Generated from tools/gramcode/code_table.txt by
// tools/gramcode/generate.py --write; edit the table, not these rows.
const CodeRow kCodeRows[] = {
    {0x21, {{B(6, 10)}, {}, {B(6, 10)}, {}}},
    {0x23, {{B(3, 26)}, {kCodeNumber}, {B(3, 26)}, {}}},
    {0x28, {{B(4, 26)}, {}, {}, {}}},
    {0x29, {{B(1, 26)}, {B(1, 26)}, {}, {}}},
    {0x2B, {{B(2, 11)}, {}, {B(2, 11)}, {}}},
    {0x2C, {{B(1, 31)}, {}, {}, {}}},
    {0x30, {{B(1, 19)}, {}, {B(1, 19)}, {}}},
    {0x31, {{B(2, 22)}, {B(2, 22)}, {B(2, 22)}, {}}},
    {0x32, {{B(2, 24)}, {B(2, 24)}, {}, {}}},
    {0x34, {{B(4, 21)}, {}, {B(4, 21)}, {}}},
    {0x36, {{B(1, 14)}, {B(1, 14)}, {B(1, 14)}, {}}},
    {0x37, {{B(1, 18)}, {B(1, 18)}, {B(1, 18)}, {}}},
    {0x38, {{B(5, 28)}, {}, {B(5, 28)}, {}}},
    {0x3A, {{B(1, 15)}, {B(1, 15)}, {B(1, 15)}, {}}},
    {0x3B, {{B(1, 23)}, {}, {B(1, 23)}, {}}},
    {0x3E, {{B(6, 12)}, {}, {B(6, 12)}, {}}},
    {0x3F, {{}, {}, {}, {B(8, 0)}}},
    {0x40, {{B(3, 23)}, {}, {}, {}}},
    {0x41, {{B(3, 11)}, {B(3, 11)}, {B(3, 11)}, {B(8, 8)}}},
    {0x42, {{B(4, 11)}, {B(4, 11)}, {B(4, 11)}, {}}},
    {0x43, {{B(4, 25)}, {}, {kGovernedCase}, {}}},
    {0x44, {{B(4, 24)}, {B(4, 24)}, {B(4, 24)}, {}}},
    {0x45, {{B(2, 29)}, {B(2, 29)}, {B(2, 29)}, {}}},
    {0x46, {{B(1, 1)}, {B(1, 1)}, {}, {B(1, 1)}}},
    {0x47, {{B(5, 10)}, {}, {}, {}}},
    {0x48, {{B(1, 10)}, {B(1, 10)}, {}, {B(1, 10)}}},
    {0x49, {{B(3, 24)}, {}, {}, {B(7, 7)}}},
    {0x4A, {{B(2, 3)}, {B(2, 3)}, {B(2, 3)}, {}}},
    {0x4B, {{B(5, 9)}, {B(6, 29)}, {}, {B(6, 29)}}},
    {0x4C, {{B(5, 12)}, {}, {}, {}}},
    {0x4D, {{B(1, 0)}, {B(1, 0)}, {}, {B(1, 0)}}},
    {0x4E, {{B(4, 10)}, {}, {}, {B(7, 20)}}},
    {0x4F, {{B(2, 20)}, {}, {B(2, 20)}, {}}},
    {0x50, {{B(9, 0), B(1, 7)}, {B(1, 7)}, {B(1, 7)}, {B(1, 7)}}},
    {0x52, {{B(4, 15)}, {B(4, 15)}, {}, {B(6, 20)}}},
    {0x53, {{B(8, 31), B(1, 6)}, {B(1, 6)}, {B(1, 6)}, {B(1, 6)}}},
    {0x54, {{B(3, 28)}, {B(3, 28)}, {}, {B(6, 22)}}},
    {0x56, {{B(1, 4)}, {B(1, 4)}, {B(1, 4)}, {}}},
    {0x57, {{B(4, 28)}, {B(4, 28)}, {B(4, 28)}, {}}},
    {0x58, {{B(1, 2)}, {}, {}, {}}},
    {0x59, {{B(3, 22)}, {}, {}, {}}},
    {0x5A, {{B(4, 7)}, {B(4, 7)}, {}, {}}},
    {0x5E, {{B(2, 10)}, {B(2, 10)}, {B(2, 10)}, {}}},
    {0x5F, {{B(1, 28)}, {}, {B(1, 28)}, {}}},
    {0x60, {{B(5, 16)}, {}, {}, {}}},
    {0x61, {{B(3, 2)}, {B(3, 2)}, {B(3, 2)}, {}}},
    {0x62, {{B(5, 24)}, {}, {}, {}}},
    {0x63, {{B(4, 2)}, {B(4, 2)}, {}, {}}},
    {0x64, {{B(4, 6)}, {B(4, 6)}, {}, {}}},
    {0x65, {{B(2, 5)}, {B(2, 5)}, {B(2, 5)}, {}}},
    {0x66, {{B(4, 1)}, {B(4, 1)}, {B(9, 2)}, {B(9, 2)}}},
    {0x67, {{B(2, 7)}, {B(2, 7)}, {B(2, 7)}, {}}},
    {0x68, {{B(4, 23)}, {B(4, 23)}, {B(4, 23)}, {}}},
    {0x69, {{B(1, 16)}, {}, {B(1, 16)}, {B(8, 22)}}},
    {0x6A, {{B(6, 0)}, {B(6, 0)}, {}, {}}},
    {0x6B, {{B(5, 30)}, {B(5, 30)}, {B(5, 30)}, {}}},
    {0x6C, {{}, {}, {B(1, 17)}, {}}},
    {0x6D, {{B(4, 31)}, {B(9, 25)}, {}, {}}},
    {0x6E, {{B(2, 0)}, {B(2, 0)}, {B(2, 0)}, {}}},
    {0x6F, {{B(4, 4)}, {B(4, 4)}, {B(4, 4)}, {}}},
    {0x70, {{B(4, 12)}, {}, {B(4, 12)}, {}}},
    {0x71, {{B(5, 27)}, {B(5, 27)}, {B(5, 27)}, {}}},
    {0x72, {{B(5, 18)}, {B(5, 18)}, {B(5, 18)}, {}}},
    {0x73, {{B(5, 11)}, {}, {B(5, 11)}, {}}},
    {0x74, {{B(1, 11)}, {B(1, 11)}, {B(1, 11)}, {}}},
    {0x75, {{B(2, 12)}, {}, {}, {}}},
    {0x76, {{B(5, 25)}, {}, {B(5, 25)}, {}}},
    {0x77, {{B(4, 29)}, {B(4, 29)}, {B(4, 29)}, {}}},
    {0x78, {{B(4, 30)}, {}, {B(4, 30)}, {B(7, 16)}}},
    {0x79, {{B(4, 0)}, {B(4, 0)}, {B(4, 0)}, {B(7, 17)}}},
    {0x7A, {{B(4, 5)}, {B(4, 5)}, {B(4, 5)}, {B(7, 18)}}},
    {0x7B, {{B(2, 28)}, {}, {B(2, 28)}, {}}},
    {0x7D, {{B(2, 27)}, {}, {B(2, 27)}, {}}},
    {0x7E, {{B(3, 25)}, {}, {B(3, 25)}, {}}},
    {0x80, {{B(2, 26)}, {B(2, 26)}, {B(2, 26)}, {}}},
    {0x81, {{B(3, 31)}, {}, {B(3, 31)}, {}}},
    {0x82, {{B(4, 14)}, {B(6, 17)}, {B(6, 17)}, {B(6, 17)}}},
    {0x83, {{B(1, 24)}, {}, {B(1, 24)}, {}}},
    {0x84, {{B(5, 7)}, {}, {B(5, 7)}, {}}},
    {0x85, {{B(6, 2)}, {}, {}, {}}},
    {0x87, {{B(2, 18)}, {}, {}, {}}},
    {0x88, {{B(4, 8)}, {B(4, 8)}, {}, {}}},
    {0x89, {{B(5, 15)}, {}, {}, {}}},
    {0x8A, {{B(5, 14)}, {}, {B(5, 14)}, {}}},
    {0x8B, {{B(3, 0)}, {B(3, 0)}, {B(3, 0)}, {}}},
    {0x8C, {{B(4, 9)}, {B(4, 9)}, {B(4, 9)}, {}}},
    {0x8D, {{B(3, 14)}, {}, {}, {}}},
    {0x8E, {{B(5, 31)}, {}, {}, {}}},
    {0x8F, {{B(5, 19)}, {B(5, 19)}, {B(5, 19)}, {}}},
    {0x90, {{B(1, 20)}, {B(6, 15)}, {B(1, 20)}, {B(6, 15)}}},
    {0x91, {{B(2, 19)}, {B(2, 19)}, {B(2, 19)}, {}}},
    {0x92, {{B(3, 20)}, {B(6, 18)}, {B(3, 20)}, {B(6, 18)}}},
    {0x93, {{B(3, 17)}, {B(3, 17)}, {B(3, 17)}, {}}},
    {0x94, {{B(3, 3)}, {}, {}, {}}},
    {0x95, {{B(2, 6)}, {B(2, 6)}, {}, {}}},
    {0x96, {{B(3, 27)}, {}, {}, {}}},
    {0x97, {{B(3, 6)}, {}, {}, {}}},
    {0x98, {{B(3, 13)}, {}, {B(3, 13)}, {}}},
    {0x99, {{B(6, 3)}, {}, {}, {}}},
    {0x9A, {{B(3, 5)}, {B(3, 5)}, {B(3, 5)}, {}}},
    {0x9B, {{B(5, 17)}, {}, {B(5, 17)}, {}}},
    {0x9C, {{B(2, 13)}, {}, {B(2, 13)}, {}}},
    {0x9D, {{B(5, 20)}, {}, {B(5, 20)}, {}}},
    {0x9E, {{B(1, 30)}, {}, {B(1, 30)}, {}}},
    {0x9F, {{B(2, 21)}, {}, {B(2, 21)}, {}}},
    {0xA0, {{B(4, 16)}, {}, {}, {}}},
    {0xA1, {{B(2, 8)}, {B(2, 8)}, {B(2, 8)}, {}}},
    {0xA2, {{B(3, 18)}, {B(3, 18)}, {B(3, 18)}, {}}},
    {0xA3, {{B(5, 5)}, {}, {}, {}}},
    {0xA4, {{B(2, 31)}, {B(2, 31)}, {B(2, 31)}, {}}},
    {0xA5, {{B(2, 23)}, {B(2, 23)}, {B(2, 23)}, {}}},
    {0xA6, {{B(1, 27)}, {}, {B(1, 27)}, {}}},
    {0xA7, {{B(2, 15)}, {}, {B(2, 15)}, {}}},
    {0xA8, {{B(1, 13)}, {B(1, 13)}, {B(1, 13)}, {}}},
    {0xAA, {{B(2, 16)}, {}, {B(2, 16)}, {}}},
    {0xAB, {{B(2, 1)}, {}, {}, {}}},
    {0xAD, {{B(5, 6)}, {}, {B(5, 6)}, {}}},
    {0xAE, {{B(3, 1)}, {B(3, 1)}, {B(3, 1)}, {}}},
    {0xAF, {{B(1, 21)}, {}, {B(1, 21)}, {}}},
    {0xB5, {{B(4, 19)}, {}, {}, {}}},
    {0xB7, {{B(3, 7)}, {}, {}, {}}},
    {0xB8, {{B(5, 3)}, {B(5, 3)}, {B(5, 3)}, {}}},
    {0xBD, {{B(3, 30)}, {}, {B(3, 30)}, {}}},
    {0xBE, {{B(1, 22)}, {B(1, 22)}, {B(1, 22)}, {}}},
    {0xC6, {{B(4, 20)}, {}, {}, {}}},
    {0xC7, {{B(4, 17)}, {}, {}, {}}},
    {0xCF, {{B(6, 1)}, {}, {}, {}}},
    {0xD0, {{B(2, 2)}, {B(2, 2)}, {B(2, 2)}, {}}},
    {0xD1, {{B(1, 12)}, {}, {B(1, 12)}, {}}},
    {0xD3, {{B(5, 1)}, {}, {}, {}}},
    {0xD4, {{B(4, 18)}, {}, {}, {}}},
    {0xD6, {{B(5, 21)}, {B(5, 21)}, {B(5, 21)}, {}}},
    {0xD7, {{B(5, 0)}, {B(5, 0)}, {B(5, 0)}, {}}},
    {0xDD, {{B(5, 13)}, {}, {}, {}}},
    {0xDE, {{B(1, 29)}, {B(1, 29)}, {}, {}}},
    {0xE0, {{B(3, 19)}, {}, {}, {}}},
    {0xE1, {{B(3, 10)}, {}, {B(3, 10)}, {}}},
    {0xE2, {{B(3, 12)}, {}, {B(3, 12)}, {}}},
    {0xE3, {{B(5, 29)}, {}, {}, {}}},
    {0xE4, {{B(3, 9)}, {}, {}, {}}},
    {0xE5, {{B(3, 8)}, {}, {}, {}}},
    {0xE6, {{B(2, 14)}, {}, {}, {}}},
    {0xE8, {{B(2, 25)}, {B(2, 25)}, {B(2, 25)}, {}}},
    {0xE9, {{B(2, 9)}, {B(2, 9)}, {B(2, 9)}, {}}},
    {0xEA, {{B(5, 4)}, {}, {}, {}}},
    {0xEB, {{B(5, 22)}, {}, {}, {}}},
    {0xEC, {{B(2, 30)}, {B(2, 30)}, {B(2, 30)}, {}}},
    {0xEE, {{B(4, 13)}, {}, {}, {}}},
    {0xEF, {{B(3, 21)}, {B(3, 21)}, {B(3, 21)}, {}}},
    {0xF1, {{B(3, 4)}, {B(3, 4)}, {B(3, 4)}, {}}},
    {0xF3, {{B(3, 29)}, {B(3, 29)}, {B(3, 29)}, {}}},
    {0xF4, {{B(3, 15)}, {}, {}, {}}},
    {0xF5, {{B(5, 2)}, {B(5, 2)}, {B(5, 2)}, {}}},
    {0xF8, {{B(5, 8)}, {}, {}, {}}},
    {0xF9, {{B(3, 16)}, {}, {}, {}}},
    {0xFB, {{}, {}, {B(2, 17)}, {}}},
    {0xFC, {{B(1, 25)}, {}, {}, {}}},
    {0xFD, {{B(2, 4)}, {B(2, 4)}, {B(2, 4)}, {}}},
};

// The cells by character, with empty cells as kNoBit.
struct CodeTable {
  // Indexed by the character, then the group column (0 nouns, 1 adjectives, 2 verbs, 3 others)
  // that ApplyCode picks, then the slot; 256 rows cover every unsigned char, so any code byte is a
  // valid index.
  short cells[256][4][2];
  // Every cell starts as kNoBit, so characters absent from kCodeRows and unused slots reach SetBit
  // calls in ApplyCode that do nothing.
  CodeTable() {
    for (auto& c : cells)
      for (auto& g : c) g[0] = g[1] = kNoBit;
    // A character that appeared in more than one row would have the nonzero cells of its later row
    // overwrite those of the earlier one.
    for (const CodeRow& r : kCodeRows) {
      for (int g = 0; g < 4; ++g) {
        // An empty initializer leaves zeros: {} means no bit, and bit 0.0
        // never appears in the table.
        for (int k = 0; k < 2; ++k) {
          const short v = r.cells[g][k];
          if (v != 0) cells[r.code][g][k] = v;
        }
      }
    }
  }
};

// Built once on first use as a function-local static, whose initialization C++ runs exactly once
// even with concurrent callers.
const CodeTable& Codes() {
  static const CodeTable table;
  return table;
}

// Bit numbers are B-packed: the word is bit / 32 and the position bit % 32; negative numbers are
// ignored.
inline void SetBit(GramBlock* g, short bit) {
  if (bit >= 0) g->w[bit / 32] |= 1u << (bit % 32);
}

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsLatin(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A character that ends the code (or this side of it).
inline bool EndsCode(unsigned char c) { return c == 0 || c == ']' || c == '\\' || c == '|'; }

// The capitals of a governed case; 0 for a capital that names none.
unsigned GovernedCase(unsigned char c) {
  // Only these three capitals yield a case value; the other bytes that InCaseRange accepts are
  // consumed by ReadGovernedCase without setting anything.
  switch (c) {
    case 0x82: return kCaseAccusative;
    case 0x90: return kCaseGenitive;
    case 0x92: return kCaseInstrumental;
    default: return 0;
  }
}
// Marks where a run of case capitals ends; it spans the three values GovernedCase knows and every
// byte between them.
inline bool InCaseRange(unsigned char c) { return c >= 0x82 && c <= 0x92; }

// Reads the governed cases after a verb 'C'; p points after the 'C'.
const unsigned char* ReadGovernedCase(const unsigned char* p, GramBlock* g) {
  // With no capital right after 'C', nothing is consumed and the pointer comes back unmoved.
  if (!InCaseRange(*p)) return p;
  // The first run of capitals writes into field 7.0–5, which VerbAttributes reads as the governed
  // case when called with governed set.
  for (; InCaseRange(*p); ++p) {
    if (unsigned v = GovernedCase(*p)) GramSetField(*g, 7, 0, 5, v);
  }
  // A ':' starts a second run stored in field 7.24–29, which RSide reads for feat_c2 when
  // second_governed is set; a ':' with no first run is never reached because of the early return.
  if (*p == ':') {
    ++p;
    for (; InCaseRange(*p); ++p) {
      if (unsigned v = GovernedCase(*p)) GramSetField(*g, 7, 24, 29, v);
    }
  }
  return p;
}

// Reads what follows '&'; p points after the '&'.
const unsigned char* ReadAmpersand(const unsigned char* p, GramBlock* g, char* selector) {
  // Three forms follow '&': a Latin letter as sense selector, or else an optional lowercase
  // letter, optional capital and optional digits, read in that order.
  if (IsLatin(*p)) {
    // A sense selector: the letter and a digit after it.
    if (selector != nullptr) {
      selector[0] = static_cast<char>(*p);
      // Example: "&b2" stores 'b' and '2'; "&bx" stores 'b' and NUL, yet the 'x' is still skipped
      // below.
      selector[1] = IsDigit(p[1]) ? static_cast<char>(p[1]) : '\0';
    }
    ++p;
    // The character after the letter goes with it, unless it ends the code.
    if (!EndsCode(*p)) ++p;
    return p;
  }
  // The byte itself is stored in field 9.15–22, eight bits wide, so any byte value fits.
  if (*p != 0 && isruoemlower(*p)) {
    GramSetField(*g, 9, 15, 22, *p);
    ++p;
  }
  // Only three capitals set a bit; any other capital accepted by isruoemupper is consumed with no
  // effect.
  if (*p != 0 && isruoemupper(*p)) {
    if (*p == 0x90) GramSet(*g, 9, 29);
    else if (*p == 0x82) GramSet(*g, 9, 31);
    else if (*p == 0x92) GramSet(*g, 10, 0);
    ++p;
  }
  if (IsDigit(*p)) {
    unsigned n = 0;
    // The value is kept modulo 32 at each step to fit the five-bit field 10.2–6; "&37" gives (3 ×
    // 10 + 7) % 32 = 5.
    for (; IsDigit(*p); ++p) n = (n * 10 + (*p - '0')) % 32;
    GramSetField(*g, 10, 2, 6, n);
  }
  return p;
}

// One code character of type letter group `group`; p points after it and
// may be moved past the digits or capitals it takes.
const unsigned char* ApplyCode(unsigned char c, GramGroup group, const unsigned char* p,
                               GramBlock* g, bool* negative) {
  // Characters under a type letter with no group are consumed without effect; any digits or
  // capitals after them are left for Decode to read as code characters.
  if (group == kGramNone) return p;
  if (group == kGramI) {
    if (c == 'P') {
      GramSet(*g, 1, 7);
    } else if (c == 'S') {
      GramSet(*g, 6, 13);
    } else if (unsigned v = GovernedCase(c)) {
      GramSetField(*g, 6, 14, 19, v);  // this case alone
    }
    return p;
  }
  // Maps the group onto the table column; every group other than noun, adjective and verb lands in
  // column 3, since kGramNone and kGramI returned above.
  const int col = group == kGramNoun ? 0 : group == kGramAdjective ? 1 : group == kGramVerb ? 2 : 3;
  const short* cell = Codes().cells[c][col];
  // Only the adjective column of '#' holds kCodeNumber: with no digits after it the code number is
  // 126, otherwise the digits are taken modulo 128 to fit the seven-bit field 7.8–14, so "#130"
  // runs 1, 13, 130 % 128 = 2.
  if (cell[0] == kCodeNumber) {
    unsigned n = 126;
    if (IsDigit(*p)) {
      n = 0;
      for (; IsDigit(*p); ++p) n = (n * 10 + (*p - '0')) % 128;
    }
    GramSetField(*g, 7, 8, 14, n);
    return p;
  }
  // Only the verb column of 'C' holds kGovernedCase; the capitals after it are read by
  // ReadGovernedCase.
  if (cell[0] == kGovernedCase) return ReadGovernedCase(p, g);
  // A pending '-' is consumed only by one of the three negative forms; for any other character the
  // flag stays set and the character is applied normally, so the '-' still waits for a later 'P',
  // 'f' or 'T'.
  if (*negative) {
    // The negative noun 'P' sets the noun column's two bits, which RSide reads as plural, and the
    // singular pair 8.31 and 1.6 as well.
    if (group == kGramNoun && c == 'P') {
      SetBit(g, cell[0]);
      SetBit(g, cell[1]);
      GramSet(*g, 8, 31);
      GramSet(*g, 1, 6);
      *negative = false;
      return p;
    }
    if ((group == kGramVerb || group == kGramOther) && c == 'f') {
      GramSet(*g, 9, 3);
      *negative = false;
      return p;
    }
    if (group == kGramOther && c == 'T') {
      GramSet(*g, 6, 23);
      *negative = false;
      return p;
    }
  }
  // Up to two table bits; kNoBit cells are ignored by SetBit.
  SetBit(g, cell[0]);
  SetBit(g, cell[1]);
  return p;
}

// The decoder; *in_force receives the type letter in force at the end.
const unsigned char* Decode(const unsigned char* p, unsigned char* type_result, GramBlock* g,
                            std::uint32_t* sem, int type, char* selector,
                            unsigned char* in_force) {
  // t is the type letter in force; '=' replaces it for the characters that follow, and
  // GramGroupOf(t) picks the table column.
  unsigned char t = static_cast<unsigned char>(type);
  bool negative = false;
  for (;;) {
    const unsigned char c = *p;
    // NUL and '|' stop the loop without being consumed, so callers can test for '|' and go on to
    // the other side of the code; ']' and a backslash are consumed.
    if (c == 0 || c == '|') break;
    if (c == ']' || c == '\\') {
      ++p;
      break;
    }
    ++p;
    switch (c) {
      case '$': GramSet(*g, 0, 0); break;
      case '.': GramSet(*g, 0, 3); break;
      case '-': negative = true; break;
      case '=':
        // The letter after '=' becomes the type; an '=' right before an ending character changes
        // nothing.
        if (!EndsCode(*p)) t = *p++;
        break;
      case '%':
        // get_semantics reads up to ']', a backslash or NUL and stops on it, so everything after
        // '%' in this part, any '|' included, is taken as semantic letters; the loop then consumes
        // the ending character.
        p = reinterpret_cast<const unsigned char*>(
            get_semantics(reinterpret_cast<const char*>(p), sem));
        break;
      case '&': p = ReadAmpersand(p, g, selector); break;
      default:
        // type_result records the type in force at the latest code character applied; with no code
        // characters it is left unchanged.
        if (type_result != nullptr) *type_result = t;
        p = ApplyCode(c, GramGroupOf(t), p, g, &negative);
        break;
    }
  }
  if (in_force != nullptr) *in_force = t;
  return p;
}

// Past the rest of a code: after ']' or a backslash, or at the NUL.
const unsigned char* SkipCode(const unsigned char* p) {
  while (*p != 0 && *p != ']' && *p != '\\') ++p;
  // Only ']' and a backslash end the skip, so a '|' is passed over; the ending character is
  // consumed but a NUL is not.
  return *p != 0 ? p + 1 : p;
}

// The ending test on the record's text, with the length kept inside it
// (isflex, inline: the endings are literals).
inline short Ends(const in_word* w, const char* ending) {
  // The stored length is used only when it lies within the text actually held; otherwise the held
  // length is. Example: text "news" with len 4 makes Ends(w, "s") compare the last byte and return
  // 1, while Ends(w, "is") returns 0.
  short n = w->len;
  const short stored = static_cast<short>(strnlen(w->text, kWordTextSize - 1));
  if (n < 0 || n > stored) n = stored;
  const std::size_t elen = std::strlen(ending);
  // An empty ending, an empty word or an ending longer than the word all count as no match.
  if (n <= 0 || elen == 0 || elen > static_cast<std::size_t>(n)) return 0;
  return std::memcmp(w->text + (static_cast<std::size_t>(n) - elen), ending, elen) == 0 ? static_cast<short>(elen) : 0;
}

inline unsigned CaseSet(const GramBlock& g) { return GramField(g, 6, 14, 19); }
inline unsigned char CodeNo(const GramBlock& g) {
  return static_cast<unsigned char>(GramField(g, 7, 8, 14));
}

// number := 0 when 1.6, then 1 when 1.7.
void NumberFromBits(in_word* w, const GramBlock& g) {
  // When both bits are set, 1.7 is tested last and the number comes out 1; with neither set the
  // number is left as it was.
  if (GramBit(g, 1, 6)) w->number = 0;
  if (GramBit(g, 1, 7)) w->number = 1;
}

// governed fills feat_c and feat_c2 from the governed case in field 7.0–5, each only if still zero
// after the case set.
void VerbAttributes(in_word* w, const GramBlock& g, bool governed) {
  if (GramBit(g, 6, 11)) w->feat_h = 1;
  // Unlike NumberFromBits, the plural bit is tested first here, with the same outcome when both
  // are set.
  if (GramBit(g, 1, 7))
    w->number = 1;
  else if (GramBit(g, 1, 6))
    w->number = 0;
  w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
  // A person already set on the record is kept; the code's person is used only when there is none.
  if (w->person == 0 && GramField(g, 1, 8, 9) != 0)
    w->person = static_cast<unsigned char>(GramField(g, 1, 8, 9));
  w->feat_c = static_cast<unsigned char>(CaseSet(g));
  if (governed) {
    if (w->feat_c == 0) w->feat_c = static_cast<unsigned char>(GramField(g, 7, 0, 5));
    if (w->feat_c2 == 0) w->feat_c2 = static_cast<unsigned char>(GramField(g, 7, 0, 5));
  }
  if (GramBit(g, 6, 7)) w->feat_tf = 1;
  if (GramBit(g, 6, 9)) w->feat_v = 1;
  if (GramBit(g, 6, 20)) w->feat_m |= 1;
  if (GramBit(g, 6, 10)) w->feat_m |= 4;
  // Bit 6.12 is applied last, so it gives tense 2 even over a tense already set; 6.8 gives 1 only
  // to a record with no tense.
  if (GramBit(g, 6, 8) && w->tense == 0) w->tense = 1;
  if (GramBit(g, 6, 12)) w->tense = 2;
}

// The rows 'M', 'Q', 'R', 'q', 'r', 't' (and 0xAC on the E side).
void OtherAttributes(in_word* w, const GramBlock& g) {
  NumberFromBits(w, g);
  w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
  // Unlike VerbAttributes, the person is overwritten here even when the code gives 0.
  w->person = static_cast<unsigned char>(GramField(g, 1, 8, 9));
  w->feat_c = static_cast<unsigned char>(CaseSet(g));
  w->feat_r = static_cast<unsigned char>(GramBit(g, 1, 10));
}

// The rows 'O' and 'S'.
void PronounAttributes(in_word* w, const GramBlock& g) {
  NumberFromBits(w, g);
  w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
  w->feat_c = static_cast<unsigned char>(CaseSet(g));
  if (GramBit(g, 6, 29)) w->feat_tf = 1;
  const unsigned person = GramField(g, 1, 8, 9);
  // With no person in the code, 3 is used.
  w->person = static_cast<unsigned char>(person != 0 ? person : 3);
}

// The E-side rows that both directions derive alike: 'A', 'I', 'J', 'O',
// 'S', 'U', 'v', 'X', 'x', 'Y', 'a' and 'M', 'Q', 'R', 'q', 'r', 't'.  Any
// other type takes no change here.
void SharedEAttributes(in_word* w, const GramBlock& g, unsigned char t) {
  // er_set_egram and re_set_egram both send their default cases here, so a change affects both
  // directions.
  switch (t) {
    case 'A':
      w->code_no = CodeNo(g);
      break;
    case 'I':
      if (GramBit(g, 1, 7)) w->number = 1;
      break;
    case 'X': case 'Y': case 'x':
      VerbAttributes(w, g, false);
      // For 'Y' the case is forced to 8 whatever VerbAttributes set; for 'U' and 'v' below, 8 only
      // fills an empty case.
      if (t == 'Y') w->feat_c = 8;
      break;
    case 'U': case 'v':
      VerbAttributes(w, g, false);
      w->person = 3;
      if (w->feat_c == 0) w->feat_c = 8;
      break;
    case 'M': case 'Q': case 'R': case 'q': case 'r': case 't':
      OtherAttributes(w, g);
      break;
    case 'O': case 'S':
      PronounAttributes(w, g);
      break;
    case 'J':
      VerbAttributes(w, g, false);
      if (GramBit(g, 6, 29)) w->feat_tf = 1;
      break;
    case 'a':
      w->mark = 'a';
      break;
    default:
      break;
  }
}

// The end of the verb rows on the E side: 'h' becomes 'V', 'F' becomes 'E'
// with the sense 'n' (each keeping the new tag as the previous one too), and
// the code number is set.
void VerbTagAndCode(in_word* w, const GramBlock& g, unsigned char t) {
  // prevtag and type are both overwritten, so later code that checks prevtag sees the new tag.
  if (t == 'h') {
    w->prevtag = 'V';
    w->type = 'V';
  } else if (t == 'F') {
    w->sense = 'n';
    w->prevtag = 'E';
    w->type = 'E';
  }
  w->code_no = CodeNo(g);
}

// The R-side derivation shared by both directions; second_governed chooses
// the governed case that feat_c2 takes.
void RSide(in_word* w, int type, bool second_governed) {
  // Reads the R-side block that Decode filled in er_get_wgram or re_get_wgram.
  const GramBlock& g = w->rgram;
  switch (GramGroupOf(type)) {
    case kGramNoun:
      // Plural bits are tested first, so a code with both plural and singular bits counts as
      // plural.
      if (GramBit(g, 1, 7) || GramBit(g, 9, 0))
        w->number = 1;
      else if (GramBit(g, 1, 6) || GramBit(g, 8, 31))
        w->number = 0;
      w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
      w->person = 3;
      w->code_no = CodeNo(g);
      break;
    case kGramAdjective:
      w->code_no = CodeNo(g);
      break;
    case kGramVerb: {
      // Both branches read the first governed case through VerbAttributes with governed set; the
      // second case in 7.24–29 fills feat_c2 only when the first left it zero.
      if (second_governed) {
        re_set_vgram(w, &g);
        if (w->feat_c2 == 0) w->feat_c2 = static_cast<unsigned char>(GramField(g, 7, 24, 29));
      } else {
        VerbAttributes(w, g, true);
      }
      w->code_no = CodeNo(g);
      break;
    }
    case kGramI:
      if (GramBit(g, 1, 7)) w->number = 1;
      break;
    case kGramOther:
      NumberFromBits(w, g);
      w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
      w->feat_c = static_cast<unsigned char>(CaseSet(g));
      break;
    case kGramNone:
      break;
  }
}

}  // namespace

// Only the low byte of type is used, so a type passed as a sign-extended char still maps.
GramGroup GramGroupOf(int type) {
  switch (type & 0xFF) {
    case '#': case 'N': case 'Z': case 'n': case 'z': case 0x89: case 0x94:
      return kGramNoun;
    case 'A': case 'D': case 'a': case 'd': case 'i': case 0xAD:
      return kGramAdjective;
    case 'B': case 'E': case 'F': case 'G': case 'J': case 'P': case 'U': case 'V': case 'X':
    case 'Y': case 'e': case 'f': case 'g': case 'h': case 'p': case 'u': case 'v': case 'x':
    case 'y':
      return kGramVerb;
    case 'I':
      return kGramI;
    case 'L': case 'M': case 'O': case 'Q': case 'R': case 'S': case 'T': case 'm': case 'q':
    case 'r': case 't': case 0x92: case 0xAC:
      return kGramOther;
    default:
      return kGramNone;
  }
}

// Scans up to ']', a backslash or NUL and returns a pointer to that character, not past it; each
// listed letter ORs one bit into *sem and other bytes are passed over. A null sem still moves the
// pointer.
char* get_semantics(const char* text, std::uint32_t* sem) {
  if (text == nullptr) return nullptr;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (; *p != 0 && *p != ']' && *p != '\\'; ++p) {
    int bit = -1;
    switch (*p) {
      case 'H': bit = 4; break;
      case 'T': bit = 8; break;
      case 'V': bit = 3; break;
      case 'X': bit = 1; break;
      case 'p': bit = 21; break;
      case 0xA6: bit = 2; break;
      case 0xEF: bit = 22; break;
      default: break;
    }
    if (bit >= 0 && sem != nullptr) *sem |= 1u << bit;
  }
  return const_cast<char*>(reinterpret_cast<const char*>(p));
}

char* get_rgramc(const char* code, unsigned char* type_result, GramBlock* block,
                 std::uint32_t* sem, int type, char* selector) {
  // A null block returns the code unread; otherwise the result points past ']' or a backslash, or
  // at '|' or NUL.
  if (code == nullptr) return nullptr;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(code);
  if (block == nullptr) return const_cast<char*>(code);
  p = Decode(p, type_result, block, sem, type, selector, nullptr);
  return const_cast<char*>(reinterpret_cast<const char*>(p));
}

char* er_get_wgram(short kind, const char* info, in_word* word, int type) {
  if (info == nullptr || word == nullptr) return const_cast<char*>(info);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(info);
  // Kinds other than 0, 1 and 3 leave the word alone and return the text unmoved.
  if (kind != 0 && kind != 1 && kind != 3) return const_cast<char*>(info);
  // An opening '[' is skipped so that Decode starts at the first code character.
  if (*p == '[') ++p;
  // in_force starts as the caller's type and becomes the type in force at the end of the first
  // part, which picks the case in er_set_rgram or er_set_egram.
  unsigned char in_force = static_cast<unsigned char>(type);
  // Kind 0 reads only the R side and skips any part after '|'; kinds 1 and 3 read the E side
  // first, and kind 3 also reads an R side after '|'.
  if (kind == 0) {
    p = Decode(p, &word->rtype, &word->rgram, &word->sem, type, word->selector, &in_force);
    if (*p == '|') p = SkipCode(p + 1);
    er_set_rgram(word, in_force);
  } else {
    p = Decode(p, &word->etype, &word->egram, &word->sem, type, word->selector, &in_force);
    if (*p == '|') {
      if (kind == 3) {
        // The R side starts again from the caller's type, not from a type set by '=' on the E
        // side.
        p = Decode(p + 1, &word->rtype, &word->rgram, &word->sem, type, word->selector, nullptr);
        if (*p == '|') p = SkipCode(p + 1);
      } else {
        p = SkipCode(p + 1);
      }
    }
    er_set_egram(word, in_force);
  }
  return const_cast<char*>(reinterpret_cast<const char*>(p));
}

char* re_get_wgram(short kind, const char* text, in_word* word, int type) {
  if (text == nullptr || word == nullptr) return const_cast<char*>(text);
  // Kind 1 reads only the E side; kinds 0 and 2 read the R side, then an E side after '|'.
  if (kind != 0 && kind != 1 && kind != 2) return const_cast<char*>(text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (*p == '[') ++p;
  unsigned char in_force = static_cast<unsigned char>(type);
  if (kind == 1) {
    p = Decode(p, &word->etype, &word->egram, &word->sem, type, word->selector, &in_force);
    if (*p == '|') p = SkipCode(p + 1);
    // p now points at the text after the code, which re_set_egram may append to the translation.
    re_set_egram(word, in_force, reinterpret_cast<const char*>(p));
  } else {
    p = Decode(p, &word->rtype, &word->rgram, &word->sem, type, word->selector, &in_force);
    if (*p == '|') {
      p = Decode(p + 1, &word->etype, &word->egram, &word->sem, type, word->selector, nullptr);
      if (*p == '|') p = SkipCode(p + 1);
    }
    // Only the R side is derived here; the E-side block read after '|' gets no derivation.
    re_set_rgram(word, in_force);
  }
  return const_cast<char*>(reinterpret_cast<const char*>(p));
}

// The E-to-R verb derivation without governed cases; re_set_vgram below passes governed.
void er_set_vgram(in_word* word, const GramBlock* block) {
  if (word == nullptr || block == nullptr) return;
  VerbAttributes(word, *block, false);
}

void re_set_vgram(in_word* word, const GramBlock* block) {
  if (word == nullptr || block == nullptr) return;
  VerbAttributes(word, *block, true);
}

void er_set_egram(in_word* w, int type) {
  if (w == nullptr) return;
  const GramBlock& g = w->egram;
  const unsigned char t = static_cast<unsigned char>(type);
  switch (t) {
    case '#': case 'N': case 'n': {
      const bool proper = GramBit(g, 4, 10);
      SetTextFirstCase(w, proper);
      // A noun the dictionary codes as singular ("news") is not read as a
      // plural for its final "s".
      const bool singular = GramBit(g, 1, 6) || GramBit(g, 8, 31);
      // The order of tests decides: a proper noun (bit 4.10) is singular whatever its ending;
      // "bus" ends in "us" and is singular before the "s" test; "cats" is plural unless the code
      // marks it singular; other words become plural, with type 'n', only through a plural bit or
      // type 'n'.
      if (proper) {
        w->number = 0;
      } else if (Ends(w, "is") || Ends(w, "us") || Ends(w, "ss")) {
        w->number = 0;
      } else if (Ends(w, "s") && !singular) {
        w->number = 1;
      } else if (t == 'n' || GramBit(g, 1, 7) || GramBit(g, 9, 0)) {
        w->type = 'n';
        w->number = 1;
      } else if (singular) {
        w->number = 0;
      }
      w->feat_g = static_cast<unsigned char>(GramField(g, 1, 0, 1));
      w->feat_c = static_cast<unsigned char>(CaseSet(g));
      w->person = 3;
      w->code_no = CodeNo(g);
      break;
    }
    case 0x89:
      w->person = 3;
      w->feat_g = 1;
      break;
    // For these types the tense is bit 6.8 itself, 0 or 1, and the person is overwritten from
    // field 1.8–9.
    case 0x81: case 0x83: case 0xA2:
      if (GramBit(g, 1, 7)) w->number = 1;
      w->tense = static_cast<unsigned char>(GramBit(g, 6, 8));
      w->person = static_cast<unsigned char>(GramField(g, 1, 8, 9));
      break;
    case 'z':
      VerbAttributes(w, g, false);
      w->number = 1;
      w->person = 3;
      if (w->feat_c == 0) w->feat_c = 8;
      break;
    case 'B': case 'P': case 'b': case 'f': case 'p':
      // For 'P' without bit 8.11, the text "of" as compared by stroemicmp, or bit 8.23, sets
      // feat_tf.
      if (t == 'P' && !GramBit(g, 8, 11)) {
        if (stroemicmp(w->text, "of") == 0 || GramBit(g, 8, 23)) w->feat_tf = 1;
      }
      if (GramBit(g, 6, 12)) w->tense = 2;
      w->feat_c = static_cast<unsigned char>(CaseSet(g));
      break;
    case 0xAC:
      OtherAttributes(w, g);
      break;
    case 'E': case 'F': case 'G': case 'V': case 'Z': case 'h':
      // The -s of the third person; a verb that ends in "ss" or "us" as it
      // stands ("press", "discuss", "focus") is its base form, whose third
      // person adds "es".
      if (Ends(w, "s") && !Ends(w, "ss") && !Ends(w, "us")) w->person = 3;
      if (GramBit(g, 1, 7)) w->number = 1;
      if (w->feat_c == 0) w->feat_c = 8;
      // Tests the record's type, not t, so a word typed 'G' gets no tense, tag or code number
      // here.
      if (w->type == 'G') break;
      // prevtag 'E' gives tense 1 only in this direction; re_set_egram has no such test.
      if (GramBit(g, 6, 8) || t == 'E' || t == 'F' || t == 'h' || w->prevtag == 'E') w->tense = 1;
      if (t == 'V') {
        if (w->person == 0 && GramField(g, 1, 8, 9) != 0)
          w->person = static_cast<unsigned char>(GramField(g, 1, 8, 9));
        if (GramBit(g, 1, 7)) w->number = 1;
        // A preceding 'z' forces the singular after the person and plural bits are read.
        if (w->prevtag == 'z') w->number = 0;
      }
      VerbTagAndCode(w, g, t);
      break;
    default:
      SharedEAttributes(w, g, t);
      break;
  }
}

void re_set_egram(in_word* w, int type, const char* rest) {
  if (w == nullptr) return;
  const GramBlock& g = w->egram;
  const unsigned char t = static_cast<unsigned char>(type);
  switch (t) {
    case 'N': {
      // Both number bits together give number 2; this direction has no ending tests, unlike
      // er_set_egram.
      if (GramBit(g, 1, 6) && GramBit(g, 1, 7)) {
        w->number = 2;
      } else if (GramBit(g, 1, 7) || GramBit(g, 9, 0)) {
        w->type = 'n';
        w->number = 1;
      } else if (GramBit(g, 1, 6) || GramBit(g, 8, 31)) {
        w->number = 0;
      }
      const unsigned gender = GramField(g, 1, 0, 1);
      // Gender value 3 is stored as 0.
      w->feat_g = static_cast<unsigned char>(gender == 3 ? 0 : gender);
      w->feat_c = static_cast<unsigned char>(CaseSet(g));
      w->person = 3;
      w->code_no = CodeNo(g);
      break;
    }
    case 'B': case 'P': case 'b': case 'f': case 'p':
      if (GramBit(g, 6, 12)) w->tense = 2;
      w->feat_c = static_cast<unsigned char>(CaseSet(g));
      break;
    case 'E': case 'F': case 'G': case 'V': case 'h':
      if (w->feat_c == 0) w->feat_c = 8;
      if (w->type == 'G') break;
      // The tense is set before VerbAttributes, which can still raise it to 2 from bit 6.12; the
      // -s person test of er_set_egram is absent here.
      if (GramBit(g, 6, 8) || t == 'E' || t == 'F' || t == 'h') w->tense = 1;
      VerbAttributes(w, g, false);
      VerbTagAndCode(w, g, t);
      break;
    default:
      SharedEAttributes(w, g, t);
      break;
  }
  // Appending happens only for status 5 or more: translation "abc" with rest "def" gives
  // "abc1def", rest "2x" gives "abc2x", and an empty rest leaves "abc".
  if (w->status >= 5 && rest != nullptr) {
    // Appends the text after the code to the translation, behind a "1"
    // unless it is empty or begins with a digit.  Built apart first: the
    // text may lie inside the translation itself.
    std::string joined = w->tran != nullptr ? w->tran : "";
    if (rest[0] != '\0' && !IsDigit(static_cast<unsigned char>(rest[0]))) joined += '1';
    joined += rest;
    // The translation lives in the record's own buffer afterwards.
    WordFieldCopy(w->tranbuf, joined.c_str());
    w->tran = w->tranbuf;
  }
}

// second_governed false: only the first governed case, field 7.0–5, reaches feat_c and feat_c2.
void er_set_rgram(in_word* word, int type) {
  if (word == nullptr) return;
  RSide(word, type, false);
}

// second_governed true: feat_c2 may come from the case after ':' when the first case left it
// empty.
void re_set_rgram(in_word* word, int type) {
  if (word == nullptr) return;
  RSide(word, type, true);
}
