/*
 * Classifies, case-maps and converts single bytes of DOS code pages 850 and 866, Windows 1252 and
 * 1251, KOI8-R and ISO 8859-5, and applies those mappings to NUL-terminated strings. Latin
 * conversions between 1252 and 850 go through two row-aligned pair tables, and the 850 classes and
 * case maps are built from the 850 table at compile time. The Russian KOI8-R and ISO 8859-5 byte
 * maps are built on first use from an embedded text table, parsed once into a function-local
 * static. Each string function applies one per-byte mapping through a copying helper or an
 * in-place helper. The dictionary functions choose the Latin or the Russian path from a direction
 * string, and the mixed path decides character by character from letter counts in the current
 * word.
 */
#include "foundation/codepage.h"

#include "foundation/language.h"

#include <cstring>

// The Russian letter table, embedded from foundation/tables/russian.tab: one
// row per letter, four hex bytes (866, 1251, KOI8-R, ISO 8859-5).
extern const unsigned char cp_russian_tab[];
// Byte length of cp_russian_tab; Parse stops there, so the table needs no terminating NUL.
extern const std::size_t cp_russian_tab_size;

namespace {

// Narrows any int to a byte so that a negative char can index a 256-entry table; a char holding
// -124 becomes 0x84.
constexpr unsigned char U(int c) { return static_cast<unsigned char>(c); }

// The internal code; nothing in the system changes it.
const short g_internal_code = 0;

// Index i of kAnsiPairs and index i of kOemPairs must describe the same pair, because ansitooem_
// and oemtoansi_ convert by reusing the row number found in one table to read the other.
struct LatinPair {
  unsigned char small;
  unsigned char capital;
};

// Latin letter pairs of Windows-1252 and code page 850, row for row; 850 has
// no oe ligature, so its table is one row shorter.
constexpr LatinPair kAnsiPairs[] = {
    {0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC}, {0xE0, 0xC0}, {0xE2, 0xC2}, {0xE7, 0xC7},
    {0xE8, 0xC8}, {0xE9, 0xC9}, {0xEA, 0xCA}, {0xEB, 0xCB}, {0xEE, 0xCE}, {0xEF, 0xCF},
    {0xF4, 0xD4}, {0xF9, 0xD9}, {0xFB, 0xDB}, {0xDF, 0xDF}, {0x9C, 0x8C},
};
// Inserting or reordering a row here without the matching change in kAnsiPairs shifts every later
// Latin conversion.
constexpr LatinPair kOemPairs[] = {
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x85, 0xB7}, {0x83, 0xB6}, {0x87, 0x80},
    {0x8A, 0xD4}, {0x82, 0x90}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8C, 0xD7}, {0x8B, 0xD8},
    {0x93, 0xE2}, {0x97, 0xEB}, {0x96, 0xEA}, {0xE1, 0xE1},
};
constexpr int kAnsiPairCount = sizeof(kAnsiPairs) / sizeof(kAnsiPairs[0]);
constexpr int kOemPairCount = sizeof(kOemPairs) / sizeof(kOemPairs[0]);
// Fixes both counts, so a row added to either table stops the build until these numbers and the
// other table are updated.
static_assert(kAnsiPairCount == 17 && kOemPairCount == 16);

// Letter order of the dictionary index (code page 850).  It is part of the
// dictionary file format: position 27 holds 9C.
constexpr unsigned char kLatinOrder[] = {
    'a', 0x85, 0x83, 0x84, 'b', 'c', 0x87, 'd', 'e', 0x8A, 0x82, 0x88, 0x89, 'f', 'g',
    'h', 'i',  0x8C, 0x8B, 'j', 'k', 'l',  'm', 'n', 'o',  0x93, 0x94, 0x9C, 'p', 'q',
    'r', 's',  0xE1, 't',  'u', 0x97, 0x96, 0x81, 'v', 'w', 'x', 'y', 'z',
};
constexpr short kLatinOrderSize = sizeof(kLatinOrder);
// The size also serves as lat_oem_abc_index's result for a byte that is not in the order.
static_assert(kLatinOrderSize == 43);

// Row of c in one column of a pair table, first match first; -1 when absent.
constexpr int PairRow(const LatinPair* table, int count, unsigned char c, bool small) {
  // Constexpr so that OemTables can call it at compile time; a row whose two columns hold the same
  // byte is found from either side, so that byte counts as both small and capital.
  for (int i = 0; i < count; ++i) {
    if ((small ? table[i].small : table[i].capital) == c) return i;
  }
  return -1;
}

bool InPairs(const LatinPair* table, int count, unsigned char c) {
  // True when c sits in either column of the table.
  return PairRow(table, count, c, true) >= 0 || PairRow(table, count, c, false) >= 0;
}

// The classes and case maps of code page 850, one entry per byte, laid
// out from the ASCII letters and the pair table (first matching row first).
struct OemTables {
  // The class arrays hold 0 or 1; the case arrays hold the mapped byte. The zero initializers give
  // every member a value, which a constexpr constructor needs.
  unsigned char upper[256] = {}, lower[256] = {}, alpha[256] = {};
  unsigned char toUpper[256] = {}, toLower[256] = {};
  constexpr OemTables() {
    for (int b = 0; b < 256; ++b) {
      const unsigned char c = U(b);
      const bool asciiUpper = c >= 'A' && c <= 'Z', asciiLower = c >= 'a' && c <= 'z';
      const int smallRow = PairRow(kOemPairs, kOemPairCount, c, true);
      const int capitalRow = PairRow(kOemPairs, kOemPairCount, c, false);
      upper[b] = asciiUpper || capitalRow >= 0;
      lower[b] = asciiLower || smallRow >= 0;
      alpha[b] = asciiUpper || asciiLower || smallRow >= 0 || capitalRow >= 0;
      // A small letter found in the pair table maps to the capital of its row, so toUpper[0x84] is
      // 0x8E and toUpper['a'] is 'A'; any other byte maps to itself.
      toUpper[b] = asciiLower ? U(c - 0x20) : smallRow >= 0 ? kOemPairs[smallRow].capital : c;
      toLower[b] = asciiUpper ? U(c + 0x20) : capitalRow >= 0 ? kOemPairs[capitalRow].small : c;
    }
  }
};
// Evaluated at compile time, so the isoem and tooem functions are plain array reads with no
// start-up order to worry about.
constexpr OemTables kOem;

// Typographic folding of the Windows pages: quotes, dashes and the low comma
// become their ASCII forms.
unsigned char TypoFold(unsigned char c) {
  // Fallback for every conversion out of a Windows page, so non-letter Windows punctuation arrives
  // as ASCII; for example 0x93 becomes '"'.
  switch (c) {
    case 0x82: return 0x2C;
    case 0x84: case 0x93: case 0x94: case 0xAB: case 0xBB: return 0x22;
    case 0x91: return 0x60;
    case 0x92: case 0xB4: return 0x27;
    case 0x96: case 0x97: case 0xAD: return 0x2D;
    default: return c;
  }
}

// Box-drawing folding of the DOS pages: frames become '+', ':', '-' or '='.
unsigned char BoxFold(unsigned char c) {
  // Fallback for conversions into a Windows page: 0xBA becomes ':', and 0xC9, which lies in C5 to
  // CC, becomes '+'.
  if (c == 0xB3 || c == 0xBA) return 0x3A;
  if (c == 0xC4) return 0x2D;
  if (c == 0xCD) return 0x3D;
  if ((c >= 0xB0 && c <= 0xB2) || (c >= 0xB4 && c <= 0xB9) || (c >= 0xBB && c <= 0xC3) ||
      (c >= 0xC5 && c <= 0xCC) || (c >= 0xCE && c <= 0xDF))
    return 0x2B;
  return c;
}

int HexDigit(unsigned char c) {
  // Returns -1 for any other byte, which makes Parse reject the line.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Capacity of rows; Parse stops after this many valid lines, so any later rows are ignored and
// count can be smaller.
constexpr std::size_t kRuRows = 66;

// The Russian table and the byte maps built from it.  Each map starts as the
// identity (or the folding of its direction) and the letter rows are laid over
// it from the last to the first, so that the first matching row wins.
struct RussianTables {
  // Filled by Parse in file order; only the first count entries hold data.
  RuLetterRow rows[kRuRows];
  std::size_t count = 0;
  // Each map is indexed by the source byte and gives the target byte.
  unsigned char ansi_koi8[256], ansi_iso[256], koi8_ansi[256], iso_ansi[256];
  unsigned char oem_koi8[256], oem_iso[256], koi8_oem[256], iso_oem[256];

  RussianTables() {
    // Must run before the overlay loop, which reads rows and count.
    Parse();
    for (int b = 0; b < 256; ++b) {
      unsigned char c = U(b);
      // Maps out of 1251 start from TypoFold, maps into 1251 start from BoxFold, and the maps
      // between 866 and KOI8-R or ISO 8859-5 start as the identity.
      ansi_koi8[b] = ansi_iso[b] = TypoFold(c);
      koi8_ansi[b] = iso_ansi[b] = BoxFold(c);
      oem_koi8[b] = oem_iso[b] = koi8_oem[b] = iso_oem[b] = c;
    }
    // Visits count-1 down to 0, so row 0 is written last and wins any byte that two rows share;
    // with count 0 the loop does nothing and the maps keep their starting values.
    for (std::size_t i = count; i-- > 0;) {
      const RuLetterRow& r = rows[i];
      ansi_koi8[r.ansi] = r.koi8;
      ansi_iso[r.ansi] = r.iso;
      koi8_ansi[r.koi8] = r.ansi;
      iso_ansi[r.iso] = r.ansi;
      oem_koi8[r.oem] = r.koi8;
      oem_iso[r.oem] = r.iso;
      koi8_oem[r.koi8] = r.oem;
      iso_oem[r.iso] = r.oem;
    }
  }

  // Rows are "XX XX XX XX" with LF or CR LF ends; a malformed line is skipped
  // (the table's self-check counts the rows).
  void Parse() {
    // Walks the table line by line between p and end.
    const unsigned char* p = cp_russian_tab;
    const unsigned char* end = cp_russian_tab + cp_russian_tab_size;
    while (p < end && count < kRuRows) {
      const unsigned char* eol = p;
      while (eol < end && *eol != '\n') ++eol;
      const unsigned char* stop = eol;
      if (stop > p && stop[-1] == '\r') --stop;
      unsigned char v[4];
      // Four hex pairs plus three separating spaces make exactly 11 bytes; blank lines, comments
      // and longer lines fail this and are skipped.
      bool ok = (stop - p) == 11;
      for (int k = 0; ok && k < 4; ++k) {
        int hi = HexDigit(p[k * 3]), lo = HexDigit(p[k * 3 + 1]);
        // Pair k starts at offset k*3 and is followed by a space, except after the fourth pair,
        // where the line must end.
        if (hi < 0 || lo < 0 || (k < 3 && p[k * 3 + 2] != ' ')) ok = false;
        else v[k] = U(hi * 16 + lo);
      }
      if (ok) rows[count++] = RuLetterRow{v[0], v[1], v[2], v[3]};
      // A last line with no newline is still parsed, and the loop then ends.
      p = eol < end ? eol + 1 : end;
    }
  }
};

const RussianTables& Russian() {
  // Built once, on the first call from any conversion; C++ guarantees that a function-local static
  // is initialised only once, even across threads.
  static const RussianTables tables;
  return tables;
}

// Applies one character conversion to every byte of src; src may equal dst.
char* ConvertString(const char* src, char* dst, int (*conv)(int)) {
  // dst must hold strlen(src)+1 bytes; a null src writes an empty string, and the result points at
  // the written NUL so calls can be chained. src may equal dst because each byte is read before
  // its own position is written.
  if (dst == nullptr) return nullptr;
  if (src == nullptr) src = "";
  std::size_t i = 0;
  for (; src[i] != '\0'; ++i) dst[i] = static_cast<char>(conv(U(src[i])));
  dst[i] = '\0';
  return dst + i;
}

char* MapInPlace(char* s, int (*map)(int)) {
  // Unlike ConvertString, returns the start of the string; a null string passes through as null.
  if (s == nullptr) return nullptr;
  for (char* p = s; *p != '\0'; ++p) *p = static_cast<char>(map(U(*p)));
  return s;
}

// The two Russian directions, compared case-sensitively.
bool IsRussianDirection(const char* direction) {
  return direction != nullptr &&
         (std::strcmp(direction, "ENRU") == 0 || std::strcmp(direction, "RUEN") == 0);
}

}  // namespace

// Always 0, so the IsSource functions below take the non-Windows branch of every test.
short zr_codr_get_internal_code() { return g_internal_code; }

const RuLetterRow* zr_codr_ru_table(std::size_t* count) {
  const RussianTables& t = Russian();
  // count may be below kRuRows when the table has fewer valid lines; a null count pointer is
  // allowed.
  if (count != nullptr) *count = t.count;
  return t.rows;
}

// ---------------------------------------------------------------- alphabets

short lat_oem_abc_index(int c) {
  unsigned char ch = U(c);
  // Linear search over the 43 listed bytes: 'b' gives 4, after 'a' and the three bytes that follow
  // it. Capitals are not listed, so 'A' gives 43.
  for (short i = 0; i < kLatinOrderSize; ++i) {
    if (kLatinOrder[i] == ch) return i;
  }
  return kLatinOrderSize;
}

int lat_oem_index_abc(short index) {
  // Out-of-range indexes give 0; for positions 0 to 42 this inverts lat_oem_abc_index.
  if (index < 0 || index >= kLatinOrderSize) return 0;
  return kLatinOrder[index];
}

// The index alphabet has no yo; it sorts with ye (index 5) so that the
// dictionary index never sees a value above 32.
short ru_oem_abc_index(int c) {
  unsigned char ch = U(c);
  // Small letters A0 to AF give 0 to 15 and E0 to EF give 16 to 31, so 0xE3 gives 19; capitals and
  // every other byte give 32.
  if (ch >= 0xA0 && ch <= 0xAF) return static_cast<short>(ch - 0xA0);
  if (ch >= 0xE0 && ch <= 0xEF) return static_cast<short>(ch - 0xE0 + 16);
  if (ch == 0xF1) return 5;
  return 32;
}

int ru_oem_index_abc(short index) {
  // Inverse of ru_oem_abc_index, except that index 5 returns 0xA5 and never 0xF1.
  if (index >= 0 && index <= 15) return 0xA0 + index;
  if (index >= 16 && index <= 31) return 0xE0 + index - 16;
  return 0;
}

// ---------------------------------------------------------------- ASCII classes

short isupper_(int c) { return U(c) >= 'A' && U(c) <= 'Z'; }
// These ASCII tests read byte values only, so they do not depend on the C locale and no byte above
// 0x7F ever matches.
short islower_(int c) { return U(c) >= 'a' && U(c) <= 'z'; }
short isalpha_(int c) { return isupper_(c) || islower_(c); }
short isdigit_(int c) { return U(c) >= '0' && U(c) <= '9'; }
short isalnum_(int c) { return isalpha_(c) || isdigit_(c); }
short isxdigit_(int c) {
  unsigned char ch = U(c);
  return isdigit_(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
// Tab, line feed, vertical tab, form feed and carriage return (09 to 0D), plus space.
short isspace_(int c) { return (U(c) >= 0x09 && U(c) <= 0x0D) || U(c) == ' '; }
short iscntrl_(int c) { return U(c) < 0x20 || U(c) == 0x7F; }

// ---------------------------------------------------------------- 1252 / 850

short isansiupper(int c) {
  // Bytes outside ASCII count only when they appear in the 1252 pair table.
  return isupper_(c) || PairRow(kAnsiPairs, kAnsiPairCount, U(c), false) >= 0;
}
short isansilower(int c) {
  return islower_(c) || PairRow(kAnsiPairs, kAnsiPairCount, U(c), true) >= 0;
}
short isansialpha(int c) { return isalpha_(c) || InPairs(kAnsiPairs, kAnsiPairCount, U(c)); }
short isansialnum(int c) { return isansialpha(c) || isdigit_(c); }

// Reads of the tables built in kOem.
short isoemupper(int c) { return kOem.upper[U(c)]; }
short isoemlower(int c) { return kOem.lower[U(c)]; }
short isoemalpha(int c) { return kOem.alpha[U(c)]; }
short isoemalnum(int c) { return isoemalpha(c) || isdigit_(c); }

// ---------------------------------------------------------------- 866 / 1251

short isruoemupper(int c) { return (U(c) >= 0x80 && U(c) <= 0x9F) || U(c) == 0xF0; }
// Small letters of 866 are A0 to AF, E0 to EF and F1; isruoemupper's capitals are 80 to 9F and F0.
short isruoemlower(int c) {
  unsigned char ch = U(c);
  return (ch >= 0xA0 && ch <= 0xAF) || (ch >= 0xE0 && ch <= 0xEF) || ch == 0xF1;
}
short isruoemalpha(int c) {
  unsigned char ch = U(c);
  // The alphabetic range takes in F0 and F1 together with both case ranges.
  return (ch >= 0x80 && ch <= 0xAF) || (ch >= 0xE0 && ch <= 0xF1);
}
short isruoemalnum(int c) { return isruoemalpha(c) || isdigit_(c); }

short isruansiupper(int c) { return (U(c) >= 0xC0 && U(c) <= 0xDF) || U(c) == 0xA8; }
// In 1251, every byte from E0 to FF is a small letter, with B8 as well; the capitals are C0 to DF
// and A8.
short isruansilower(int c) { return U(c) >= 0xE0 || U(c) == 0xB8; }
short isruansialpha(int c) { return U(c) >= 0xC0 || U(c) == 0xA8 || U(c) == 0xB8; }
short isruansialnum(int c) { return isruansialpha(c) || isdigit_(c); }

// ---------------------------------------------------------------- by language

short ischalpha(int c, const char* language, short code) {
  // Code 0 selects the DOS pages, code 1 the Windows pages, and any other code ASCII only; the
  // language picks the Russian or the Latin page.
  bool ru = zr_locl_is_ru_language(language) != 0;
  if (code == 0) return ru ? isruoemalpha(c) : isoemalpha(c);
  if (code == 1) return ru ? isruansialpha(c) : isansialpha(c);
  return isalpha_(c);
}

short ischupper(int c, const char* language, short code) {
  bool ru = zr_locl_is_ru_language(language) != 0;
  if (code == 0) return ru ? isruoemupper(c) : isoemupper(c);
  if (code == 1) return ru ? isruansiupper(c) : isansiupper(c);
  return isupper_(c);
}

short ischlower(int c, const char* language, short code) {
  bool ru = zr_locl_is_ru_language(language) != 0;
  if (code == 0) return ru ? isruoemlower(c) : isoemlower(c);
  if (code == 1) return ru ? isruansilower(c) : isansilower(c);
  return islower_(c);
}

short IsUCharAlpha(int c, const char* language, short code) {
  // Same result as ischalpha for every input.
  return ischalpha(c, language, code);
}

// ---------------------------------------------------------------- punctuation

short ischpunct(int c, short code) {
  // Anything that is not ASCII alphanumeric and not a Cyrillic letter of the chosen page counts,
  // including space and control bytes; 0x84 is a letter under code 0 (80 to AF) but punctuation
  // under code 1.
  if (isalnum_(c)) return 0;
  return code == 1 ? !isruansialpha(c) : !isruoemalpha(c);
}

short iscomma(int c, short code) {
  unsigned char ch = U(c);
  // The extra byte matches the one that TypoFold turns into a comma; isdash, isapostrophe and
  // isqmark likewise accept the bytes that TypoFold folds to '-', the apostrophe or '`', and '"',
  // so the two lists must change together.
  return ch == 0x2C || (code == 1 && ch == 0x82);
}

short isdash(int c, short code) {
  unsigned char ch = U(c);
  return ch == 0x2D || (code == 1 && (ch == 0x96 || ch == 0x97 || ch == 0xAD));
}

short isapostrophe(int c, short code) {
  unsigned char ch = U(c);
  return ch == 0x27 || ch == 0x60 || (code == 1 && (ch == 0x91 || ch == 0x92 || ch == 0xB4));
}

short isqmark(int c, short code) {
  unsigned char ch = U(c);
  return ch == 0x22 ||
         (code == 1 && (ch == 0x84 || ch == 0x93 || ch == 0x94 || ch == 0xAB || ch == 0xBB));
}

// With internal code 0, only the ASCII forms of comma, dash, apostrophe and quotation mark match.
short IsSourcePunct(int c) { return ischpunct(c, zr_codr_get_internal_code()); }
short IsSourceComma(int c) { return iscomma(c, zr_codr_get_internal_code()); }
short IsSourceDash(int c) { return isdash(c, zr_codr_get_internal_code()); }
short IsSourceApostrophe(int c) { return isapostrophe(c, zr_codr_get_internal_code()); }
short IsSourceQmark(int c) { return isqmark(c, zr_codr_get_internal_code()); }

// ---------------------------------------------------------------- case mappings

int toupper_(int c) { return islower_(c) ? U(c) - 0x20 : U(c); }
// Bytes outside ASCII are returned unchanged.
int tolower_(int c) { return isupper_(c) ? U(c) + 0x20 : U(c); }

// Reads of the tables built in kOem.
int tooemupper(int c) { return kOem.toUpper[U(c)]; }
int tooemlower(int c) { return kOem.toLower[U(c)]; }

int toansiupper(int c) {
  unsigned char ch = U(c);
  // In 1252 the small letters E0 to F6 and F8 to FE lie 0x20 above their capitals, so 0xE9 gives
  // 0xC9; F7 is left out, and FF, 9A and 9C have separate targets.
  if (islower_(ch) || (ch >= 0xE0 && ch <= 0xF6) || (ch >= 0xF8 && ch <= 0xFE)) return ch - 0x20;
  if (ch == 0x9A) return 0x8A;
  if (ch == 0x9C) return 0x8C;
  if (ch == 0xFF) return 0x9F;
  return ch;
}

int toansilower(int c) {
  unsigned char ch = U(c);
  if (isupper_(ch) || (ch >= 0xC0 && ch <= 0xD6) || (ch >= 0xD8 && ch <= 0xDE)) return ch + 0x20;
  if (ch == 0x8A) return 0x9A;
  if (ch == 0x8C) return 0x9C;
  if (ch == 0x9F) return 0xFF;
  return ch;
}

int toruansiupper(int c) {
  unsigned char ch = U(c);
  // Every byte from E0 to FF drops by 0x20 to a capital from C0 to DF.
  if (islower_(ch) || ch >= 0xE0) return ch - 0x20;
  if (ch == 0xB8) return 0xA8;
  return ch;
}

int toruansilower(int c) {
  unsigned char ch = U(c);
  if (isupper_(ch) || (ch >= 0xC0 && ch <= 0xDF)) return ch + 0x20;
  if (ch == 0xA8) return 0xB8;
  return ch;
}

int toruoemupper(int c) {
  unsigned char ch = U(c);
  // A0 to AF go to 80 to 8F, and E0 to EF go to 90 to 9F by subtracting 0x50, so 0xE5 gives 0x95.
  if (ch >= 0xA0 && ch <= 0xAF) return ch - 0x20;
  if (ch >= 0xE0 && ch <= 0xEF) return ch - 0x50;
  if (ch == 0xF1) return 0xF0;
  return ch;
}

int toruoemlower(int c) {
  unsigned char ch = U(c);
  // Inverse of toruoemupper: 90 to 9F gain 0x50 to land on E0 to EF.
  if (ch >= 0x80 && ch <= 0x8F) return ch + 0x20;
  if (ch >= 0x90 && ch <= 0x9F) return ch + 0x50;
  if (ch == 0xF0) return 0xF1;
  return ch;
}

// Each of these rewrites s in place and returns it; a null s returns null.
char* strlwr_(char* s) { return MapInPlace(s, tolower_); }
char* strupr_(char* s) { return MapInPlace(s, toupper_); }
char* stroemlwr(char* s) { return MapInPlace(s, tooemlower); }
char* stroemupr(char* s) { return MapInPlace(s, tooemupper); }
char* stransilwr(char* s) { return MapInPlace(s, toansilower); }
char* stransiupr(char* s) { return MapInPlace(s, toansiupper); }
char* strruansilwr(char* s) { return MapInPlace(s, toruansilower); }
char* strruansiupr(char* s) { return MapInPlace(s, toruansiupper); }
char* strruoemlwr(char* s) { return MapInPlace(s, toruoemlower); }
char* strruoemupr(char* s) { return MapInPlace(s, toruoemupper); }

// ---------------------------------------------------------------- conversions

int ruansitooem_(int c) {
  unsigned char ch = U(c);
  // C0 to EF land on 80 to AF, F0 to FE on E0 to EE, and FF on EF; for example 0xF0 gives 0xE0.
  // Bytes other than letters go through TypoFold.
  if (ch >= 0xC0 && ch <= 0xEF) return ch - 0x40;
  if (ch >= 0xF0 && ch <= 0xFE) return ch - 0x10;
  if (ch == 0xA8) return 0xF0;
  if (ch == 0xB8) return 0xF1;
  if (ch == 0xFF) return 0xEF;
  return TypoFold(ch);
}

int ruoemtoansi_(int c) {
  unsigned char ch = U(c);
  // Inverse of ruansitooem_ for the letters; all other bytes go through BoxFold.
  if (ch >= 0x80 && ch <= 0xAF) return ch + 0x40;
  if (ch >= 0xE0 && ch <= 0xEE) return ch + 0x10;
  if (ch == 0xEF) return 0xFF;
  if (ch == 0xF0) return 0xA8;
  if (ch == 0xF1) return 0xB8;
  return BoxFold(ch);
}

int ansitooem_(int c) {
  unsigned char ch = U(c);
  // The oe row has no 850 counterpart: 9C and 8C pass unchanged.
  int row = PairRow(kAnsiPairs, kOemPairCount, ch, true);
  // The row found in the 1252 table indexes the 850 table: 0xE4 is in row 0, so it becomes 0x84.
  if (row >= 0) return kOemPairs[row].small;
  row = PairRow(kAnsiPairs, kOemPairCount, ch, false);
  if (row >= 0) return kOemPairs[row].capital;
  return TypoFold(ch);
}

int oemtoansi_(int c) {
  unsigned char ch = U(c);
  // 0x8E is in the capital column of row 0, so it becomes kAnsiPairs[0].capital, 0xC4.
  int row = PairRow(kOemPairs, kOemPairCount, ch, true);
  if (row >= 0) return kAnsiPairs[row].small;
  row = PairRow(kOemPairs, kOemPairCount, ch, false);
  if (row >= 0) return kAnsiPairs[row].capital;
  return BoxFold(ch);
}

// The first call to any of these builds the Russian tables.
int ansitokoi8_(int c) { return Russian().ansi_koi8[U(c)]; }
int ansitoiso_(int c) { return Russian().ansi_iso[U(c)]; }
int koi8toansi_(int c) { return Russian().koi8_ansi[U(c)]; }
int isotoansi_(int c) { return Russian().iso_ansi[U(c)]; }
int oemtokoi8_(int c) { return Russian().oem_koi8[U(c)]; }
int oemtoiso_(int c) { return Russian().oem_iso[U(c)]; }
int koi8tooem_(int c) { return Russian().koi8_oem[U(c)]; }
int isotooem_(int c) { return Russian().iso_oem[U(c)]; }

int mactooem_(int c) {
  unsigned char ch = U(c);
  // E0 to EF map to A0 to AF, and F0 to FE to E0 to EE.
  if (ch >= 0xE0 && ch <= 0xEF) return ch - 0x40;
  if (ch >= 0xF0 && ch <= 0xFE) return ch - 0x10;
  if (ch == 0xDD) return 0xF0;
  if (ch == 0xDE) return 0xF1;
  if (ch == 0xDF) return 0xEF;
  return ch;  // 80-9F, the capitals, are the same in both pages
}

int oemtomac_(int c) {
  unsigned char ch = U(c);
  // Inverse of mactooem_ for the small letters, F0 and F1.
  if (ch >= 0xA0 && ch <= 0xAF) return ch + 0x40;
  if (ch >= 0xE0 && ch <= 0xEE) return ch + 0x10;
  if (ch == 0xEF) return 0xDF;
  if (ch == 0xF0) return 0xDD;
  if (ch == 0xF1) return 0xDE;
  return ch;
}

// All of these forward to ConvertString, so dst needs room for the whole source plus its NUL; the
// two Mac pairs share one mapping each.
char* strruansitooem(const char* src, char* dst) { return ConvertString(src, dst, ruansitooem_); }
char* strruoemtoansi(const char* src, char* dst) { return ConvertString(src, dst, ruoemtoansi_); }
char* stransitooem(const char* src, char* dst) { return ConvertString(src, dst, ansitooem_); }
char* stroemtoansi(const char* src, char* dst) { return ConvertString(src, dst, oemtoansi_); }
char* stransitokoi8(const char* src, char* dst) { return ConvertString(src, dst, ansitokoi8_); }
char* strkoi8toansi(const char* src, char* dst) { return ConvertString(src, dst, koi8toansi_); }
char* stroemtokoi8(const char* src, char* dst) { return ConvertString(src, dst, oemtokoi8_); }
char* strkoi8tooem(const char* src, char* dst) { return ConvertString(src, dst, koi8tooem_); }
char* stransitoiso(const char* src, char* dst) { return ConvertString(src, dst, ansitoiso_); }
char* strisotoansi(const char* src, char* dst) { return ConvertString(src, dst, isotoansi_); }
char* stroemtoiso(const char* src, char* dst) { return ConvertString(src, dst, oemtoiso_); }
char* strisotooem(const char* src, char* dst) { return ConvertString(src, dst, isotooem_); }
char* strmactooem(const char* src, char* dst) { return ConvertString(src, dst, mactooem_); }
char* strrumactooem(const char* src, char* dst) { return ConvertString(src, dst, mactooem_); }
char* stroemtomac(const char* src, char* dst) { return ConvertString(src, dst, oemtomac_); }
char* strruoemtomac(const char* src, char* dst) { return ConvertString(src, dst, oemtomac_); }

// ---------------------------------------------------------------- dictionary text

char* strdicansitooem(const char* src, char* dst, const char* direction) {
  // A null or non-Russian direction takes the 1252 to 850 path.
  if (IsRussianDirection(direction)) return strruansitooem(src, dst);
  return stransitooem(src, dst);
}

// Mixed text: Cyrillic and other characters go through the 866 conversion;
// a special character of the target language goes through the 850 one when
// the Latin letters of the current word outnumber the Cyrillic ones (on a tie,
// when a Latin letter follows it).  Characters other than letters, digits,
// '.', '-', '/' and '&' end the word.
char* strdicoemtoansi(const char* src, char* dst, const char* direction) {
  if (IsRussianDirection(direction)) return strruoemtoansi(src, dst);
  if (dst == nullptr) return nullptr;
  if (src == nullptr) src = "";
  const char* language = direction;
  // The language is the direction from its third character onward, so "ENFR" gives "FR"; a null
  // direction or one shorter than three characters is passed unchanged.
  if (direction != nullptr && direction[0] != '\0' && direction[1] != '\0' &&
      direction[2] != '\0')
    language = direction + 2;
  int latin = 0;
  int cyrillic = 0;
  std::size_t i = 0;
  while (src[i] != '\0') {
    unsigned char c = U(src[i]);
    // latin and cyrillic count the letters already seen in the current word.
    if (zr_codr_is_spec_char(c, language) != 0) {
      if (latin > cyrillic) {
        dst[i] = static_cast<char>(oemtoansi_(c));
        ++latin;
      } else if (latin < cyrillic) {
        dst[i] = static_cast<char>(ruoemtoansi_(c));
        ++cyrillic;
      } else if (isalpha_(U(src[i + 1]))) {
        dst[i] = static_cast<char>(oemtoansi_(c));
        dst[i + 1] = src[i + 1];
        latin += 2;
        ++i;
      } else {
        dst[i] = static_cast<char>(ruoemtoansi_(c));
        ++cyrillic;
      }
    } else if (isalnum_(c)) {
      // Digits are copied and kept in the word, but only ASCII letters add to latin.
      dst[i] = static_cast<char>(c);
      if (isalpha_(c)) ++latin;
    } else if (isruoemalpha(c)) {
      // Bytes that are 866 letters are converted and counted as Cyrillic.
      dst[i] = static_cast<char>(ruoemtoansi_(c));
      ++cyrillic;
    } else {
      dst[i] = static_cast<char>(ruoemtoansi_(c));
      // The four kept separators let a hyphenated or dotted word keep its running counts; every
      // other byte starts a new word with both counts at zero.
      if (c != 0x2E && c != 0x2D && c != 0x2F && c != 0x26) latin = cyrillic = 0;
    }
    ++i;
  }
  dst[i] = '\0';
  // Points at the written NUL, as ConvertString's result does.
  return dst + i;
}
