#include "foundation/language.h"

#include <climits>
#include <cstring>

#include "foundation/codepage.h"

namespace {

constexpr unsigned char U(int c) { return static_cast<unsigned char>(c); }

// The shared language code strings; zr_locl_language hands out pointers into
// this table.
const char* const kLanguageCodes[] = {"R", "E", "RU", "EN", "ENRU", "RUEN", "DE", "DEEN", "ENDE"};
constexpr int kCodeRU = 2;
constexpr int kCodeEN = 3;
constexpr int kCodeDE = 6;

// s begins with the two letters of code, ignoring case.
bool BeginsWith(const char* s, const char* code) {
  return s != nullptr && toupper_(U(s[0])) == U(code[0]) && s[0] != '\0' &&
         toupper_(U(s[1])) == U(code[1]);
}

bool EqualIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (toupper_(U(*a)) != toupper_(U(*b))) return false;
    if (*a == '\0') return true;
  }
}

// A language beginning with "R" (either case) compares Russian text.
bool IsR(const char* language) { return language != nullptr && toupper_(U(language[0])) == 'R'; }

short ClampShort(int n) { return static_cast<short>(n > SHRT_MAX ? SHRT_MAX : n); }

const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }

// The walk of the case- and accent-ignoring comparisons: equal bytes go on;
// at a difference between two letters of the class their folded forms
// decide, and equal forms go on; any other difference stops the walk, which
// returns the difference of the current bytes.
template <class IsLetter, class Fold>
int WalkCompare(const char* a, const char* b, IsLetter is_letter, Fold fold) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    unsigned char x = U(*a), y = U(*b);
    if (x == y) continue;
    if (!is_letter(x) || !is_letter(y)) break;
    int fx = fold(x), fy = fold(y);
    if (fx != fy) return fx - fy;
  }
  return U(*a) - U(*b);
}

// At most n characters, each folded: stops at the end of a or at the first
// difference.
template <class Fold>
int WalkCompareN(const char* a, const char* b, std::size_t n, Fold fold) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (std::size_t i = 0; i < n; ++i) {
    int x = fold(U(a[i])), y = fold(U(b[i]));
    if (x == 0 || x != y) return x - y;
  }
  return 0;
}

// The byte maps of the base-letter folds of one kind of language, built
// once from zr_codr_base_member: the base letter, and its OEM capital.
struct BaseMaps {
  unsigned char base[256];
  unsigned char baseUpper[256];
  explicit BaseMaps(const char* language) {
    for (int c = 0; c < 256; ++c) {
      base[c] = U(zr_codr_base_member(c, language));
      baseUpper[c] = U(tooemupper(base[c]));
    }
  }
};

// The letter test and the capital of the DOS page, as tables the compare
// walks inline (the page's own functions are calls into another module).
struct OemFolds {
  bool alpha[256];
  unsigned char upper[256];
  OemFolds() {
    for (int c = 0; c < 256; ++c) {
      alpha[c] = isoemalpha(c) != 0;
      upper[c] = U(tooemupper(c));
    }
  }
};

const OemFolds kOemFolds;


// The maps for a language: German and Russian fold letters of their own,
// every other language (and none) keeps each byte.
const BaseMaps& MapsFor(const char* language) {
  static const BaseMaps kOther(nullptr), kGerman("DE"), kRussian("RU");
  if (zr_locl_is_de_language(language)) return kGerman;
  if (zr_locl_is_ru_language(language)) return kRussian;
  return kOther;
}

// Copy with one byte written as two; cut before a step that does not fit.
short ReplaceWithPair(const char* src, char* dst, std::size_t cap, unsigned char from,
                      const char* pair) {
  if (dst == nullptr || cap == 0) return 0;
  src = OrEmpty(src);
  std::size_t o = 0;
  int replaced = 0;
  for (; *src != '\0'; ++src) {
    if (U(*src) == from) {
      if (o + 2 >= cap) break;
      dst[o++] = pair[0];
      dst[o++] = pair[1];
      ++replaced;
    } else {
      if (o + 1 >= cap) break;
      dst[o++] = *src;
    }
  }
  dst[o] = '\0';
  return ClampShort(replaced);
}

char* ReplaceInPlace(char* text, unsigned char from, unsigned char to) {
  if (text == nullptr || *text == '\0') return nullptr;
  char* p = text;
  for (; *p != '\0'; ++p) {
    if (U(*p) == from) *p = static_cast<char>(to);
  }
  return p;
}

}  // namespace

// ---------------------------------------------------------------- codes

char* InvertLanguages(char* direction) {
  if (direction == nullptr) return direction;
  std::size_t n = std::strlen(direction);
  if (n < 3) return direction;
  if (n == 3) {
    // A three-letter string has no whole second half: only its third
    // character is kept.
    direction[0] = direction[2];
    direction[1] = '\0';
    return direction;
  }
  char first = direction[0], second = direction[1];
  std::memmove(direction, direction + 2, n - 2);
  direction[n - 2] = first;
  direction[n - 1] = second;
  return direction;
}

short zr_locl_is_ru_language(const char* language) { return BeginsWith(language, "RU"); }
short zr_locl_is_en_language(const char* language) { return BeginsWith(language, "EN"); }
short zr_locl_is_de_language(const char* language) { return BeginsWith(language, "DE"); }

const char* zr_locl_language(const char* text) {
  if (zr_locl_is_ru_language(text)) return kLanguageCodes[kCodeRU];
  if (zr_locl_is_en_language(text)) return kLanguageCodes[kCodeEN];
  if (zr_locl_is_de_language(text)) return kLanguageCodes[kCodeDE];
  return nullptr;
}

short zr_codr_is_language(const char* a, const char* b) {
  if (a == nullptr || b == nullptr || *a == '\0' || *b == '\0') return 0;
  if (EqualIgnoringCase(a, b) || (zr_locl_is_en_language(a) && zr_locl_is_en_language(b)) ||
      (zr_locl_is_de_language(a) && zr_locl_is_de_language(b)) ||
      (zr_locl_is_ru_language(a) && zr_locl_is_ru_language(b)))
    return U(a[0]);
  return 0;
}

// ---------------------------------------------------------------- special characters

int zr_codr_is_spec_char(int c, const char* language) {
  unsigned char ch = U(c);
  if (ch == 0 || language == nullptr) return 0;
  if (zr_locl_is_de_language(language)) {
    switch (ch) {
      case 0x84: case 0x8E: case 0x94: case 0x99: case 0x81: case 0x9A: case 0xE1: return ch;
      default: return 0;
    }
  }
  if (zr_locl_is_ru_language(language)) return ch == 0xF1 ? ch : 0;
  return 0;
}

int zr_codr_base_member(int c, const char* language) {
  unsigned char ch = U(c);
  if (ch == 0 || language == nullptr || zr_codr_get_internal_code() != 0) return ch;
  if (zr_locl_is_de_language(language)) {
    switch (ch) {
      case 's': case 'S': case 0xE1: return 's';
      case 'a': case 'A': case 0x84: case 0x8E: return 'a';
      case 'o': case 'O': case 0x94: case 0x99: return 'o';
      case 'u': case 'U': case 0x81: case 0x9A: return 'u';
      default: return ch;
    }
  }
  if (zr_locl_is_ru_language(language) && ch == 0xF1) return 0xA5;
  return ch;
}

char* zr_codr_create_spec_chars(char* dst, std::size_t cap, const char* src, const char* language) {
  if (dst == nullptr || src == nullptr || language == nullptr || cap == 0 ||
      !zr_locl_is_de_language(language))
    return nullptr;
  std::size_t o = 0;
  std::size_t i = 0;
  while (src[i] != '\0' && o + 1 < cap) {
    unsigned char c = U(src[i]);
    unsigned char next = U(src[i + 1]);
    unsigned char out = c;
    std::size_t step = 1;
    if (next == '"') {
      switch (c) {
        case 'a': out = 0x84; break;
        case 'A': out = 0x8E; break;
        case 'o': out = 0x94; break;
        case 'O': out = 0x99; break;
        case 'u': out = 0x81; break;
        case 'U': out = 0x9A; break;
        default: break;
      }
      if (out != c) step = 2;
    } else if (c == 'S' && next == 's') {
      out = 0xE1;
      step = 2;
    }
    dst[o++] = static_cast<char>(out);
    i += step;
  }
  dst[o] = '\0';
  return dst + o;
}

char* zr_codr_oem_ee(char* text) { return ReplaceInPlace(text, 0xF1, 0xA5); }
char* zr_codr_ansi_ee(char* text) { return ReplaceInPlace(text, 0xB8, 0xE5); }

short zr_codr_oem_ss(const char* src, char* dst, std::size_t cap) {
  return ReplaceWithPair(src, dst, cap, 0xE1, "ss");
}
short zr_codr_ansi_ss(const char* src, char* dst, std::size_t cap) {
  return ReplaceWithPair(src, dst, cap, 0xDF, "ss");
}
short zr_codr_ansi_oe(const char* src, char* dst, std::size_t cap) {
  return ReplaceWithPair(src, dst, cap, 0x9C, "oe");
}

// ---------------------------------------------------------------- comparisons

int stroemicmp(const char* a, const char* b) {
  return WalkCompare(a, b, [](int c) { return kOemFolds.alpha[c]; }, [](int c) { return int{kOemFolds.upper[c]}; });
}

int stroemnicmp(const char* a, const char* b, std::size_t n) {
  return WalkCompareN(a, b, n, [](int c) { return int{kOemFolds.upper[c]}; });
}

int strruoemicmp(const char* a, const char* b) {
  return WalkCompare(a, b, isruoemalpha, toruoemupper);
}

int strruoemnicmp(const char* a, const char* b, std::size_t n) {
  return WalkCompareN(a, b, n, toruoemupper);
}

int stroemacmp(const char* a, const char* b, const char* language) {
  if (IsR(language)) {
    // Exact comparison: no byte ever counts as a letter.
    return WalkCompare(a, b, [](int) { return false; }, [](int c) { return c; });
  }
  const unsigned char* base = MapsFor(language).base;
  return WalkCompare(a, b, [](int c) { return kOemFolds.alpha[c]; }, [base](int c) { return int{base[c]}; });
}

LanguageFolds FoldsFor(const char* language) {
  const BaseMaps& maps = MapsFor(language);
  return LanguageFolds{IsR(language), maps.base, maps.baseUpper};
}

int stroemaicmp(const char* a, const char* b, const LanguageFolds& folds) {
  if (folds.russian) return strruoemicmp(a, b);
  const unsigned char* upper = folds.baseUpper;
  return WalkCompare(a, b, [](int c) { return kOemFolds.alpha[c]; }, [upper](int c) { return int{upper[c]}; });
}

int stroemaicmp(const char* a, const char* b, const char* language) {
  return stroemaicmp(a, b, FoldsFor(language));
}

int stroemancmp(const char* a, const char* b, std::size_t n, const LanguageFolds& folds) {
  if (folds.russian) return WalkCompareN(a, b, n, [](int c) { return c; });
  const unsigned char* base = folds.base;
  return WalkCompareN(a, b, n, [base](int c) { return int{base[c]}; });
}

int stroemancmp(const char* a, const char* b, std::size_t n, const char* language) {
  return stroemancmp(a, b, n, FoldsFor(language));
}

int stroemanicmp(const char* a, const char* b, std::size_t n, const char* language) {
  if (IsR(language)) return strruoemnicmp(a, b, n);
  const BaseMaps& maps = MapsFor(language);
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (std::size_t i = 0; i < n; ++i) {
    int x = maps.baseUpper[U(a[i])];
    int y = maps.baseUpper[U(b[i])];
    // When a ends first the result is the negated base letter of b's
    // character, without case folding.
    if (x == 0) return -maps.base[U(b[i])];
    if (x != y) return x - y;
  }
  return 0;
}

int zr_codr_accompare(const char* p, const char* q, const char* language) {
  int pc = p != nullptr ? U(*p) : 0;
  int qc = q != nullptr ? U(*q) : 0;
  if (IsR(language)) return pc - qc;
  short pi = lat_oem_abc_index(pc), qi = lat_oem_abc_index(qc);
  bool ps = zr_codr_is_spec_char(pc, language) != 0;
  bool qs = zr_codr_is_spec_char(qc, language) != 0;
  if (ps && qs) {
    if (pi < 43 && qi < 43) return pi - qi;
  } else if (ps) {
    return pc;
  } else if (qs) {
    return -qc;
  }
  return pc - qc;
}

int zr_codr_taccompare(const char* p, const char* q, const char* language, short* diff) {
  int pc = p != nullptr ? U(*p) : 0;
  int qc = q != nullptr ? U(*q) : 0;
  if (IsR(language)) return pc - qc;
  if (zr_codr_is_spec_char(pc, language) != 0 || zr_codr_is_spec_char(qc, language) != 0) {
    if (diff != nullptr && *diff == 0)
      *diff = static_cast<short>(lat_oem_abc_index(pc) - lat_oem_abc_index(qc));
    return zr_codr_base_member(pc, language) - zr_codr_base_member(qc, language);
  }
  return pc - qc;
}

// ---------------------------------------------------------------- vowels

short isvowel(int c) {
  static const char kVowels[] = "aeiouyAEIOUY";
  unsigned char ch = U(c);
  for (short i = 0; kVowels[i] != '\0'; ++i) {
    if (U(kVowels[i]) == ch) return static_cast<short>(i + 1);
  }
  return 0;
}

short isrvowel(int c) {
  switch (toruoemupper(c)) {
    case 0x80: case 0x85: case 0x88: case 0x8E: case 0x93: case 0x9B: return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------- detection

namespace {

struct DirectionKind {
  bool given;          // a direction was passed: special characters count
  bool russian_first;  // it begins with "RU"
  bool russian;        // it is "ENRU" or "RUEN"
};

// Without a direction the text counts as not Russian-first but as a Russian
// direction.  Both tests are case-sensitive here.
DirectionKind KindOf(const char* direction) {
  if (direction == nullptr) return {false, false, true};
  return {true, std::strncmp(direction, "RU", 2) == 0,
          std::strcmp(direction, "ENRU") == 0 || std::strcmp(direction, "RUEN") == 0};
}

// Counts c as a Cyrillic or a Latin letter, or as neither.  A special
// character of a given direction counts by the direction; where the
// direction does not begin with "RU", asciiLatin counts only A-Z and a-z as
// Latin among them.
void CountLetter(unsigned char c, const char* direction, const DirectionKind& kind,
                 bool asciiLatin, int* cyrillic, int* latin) {
  if (kind.given && zr_codr_is_spec_char(c, direction) != 0) {
    if (!kind.russian_first) {
      if (isruoemalpha(c)) ++*cyrillic;
      else if (asciiLatin ? isalpha_(c) : isoemalpha(c)) ++*latin;
    } else {
      if (!kind.russian && isoemalpha(c)) ++*latin;
      else if (isalpha_(c)) ++*latin;
      else if (isruoemalpha(c)) ++*cyrillic;
    }
  } else if (isruoemalpha(c)) {
    ++*cyrillic;
  } else if (!kind.russian && isoemalpha(c)) {
    ++*latin;
  } else if (isalpha_(c)) {
    ++*latin;
  }
}

}  // namespace

short zr_codr_is_buf_ru_language(const char* text, short length, const char* direction) {
  DirectionKind kind = KindOf(direction);
  if (text == nullptr) return -1;
  int cyrillic = 0;
  int latin = 0;
  for (short i = 0; i < length && text[i] != '\0'; ++i) {
    CountLetter(U(text[i]), direction, kind, false, &cyrillic, &latin);
  }
  if (latin == cyrillic) return -1;
  if (latin > cyrillic) return 0;
  return ClampShort(cyrillic);
}

short zr_word_is_rus_language(const char* word, const char* direction) {
  DirectionKind kind = KindOf(direction);
  if (word == nullptr || *word == '\0') return -1;
  int cyrillic = 0;
  int latin = 0;
  for (const char* p = word; *p != '\0'; ++p) {
    unsigned char c = U(*p);
    if (std::strchr("' &/*-.", c) != nullptr) continue;
    CountLetter(c, direction, kind, kind.russian, &cyrillic, &latin);
  }
  if (latin != 0 && latin >= cyrillic) return 0;
  if (cyrillic != 0) return ClampShort(cyrillic);
  return -1;
}
