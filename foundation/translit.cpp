// Latin <-> Cyrillic conversions.  All Cyrillic bytes are code page 866 and
// are written as byte values: the rule outputs as named constants, the
// conversion tables as byte arrays.
#include "foundation/translit.h"

#include "foundation/codepage.h"
#include "foundation/language.h"

namespace {

// Small Cyrillic letters that the English rules write (code page 866).
constexpr unsigned char kRuA = 0xA0;       // а
constexpr unsigned char kRuB = 0xA1;       // б
constexpr unsigned char kRuV = 0xA2;       // в
constexpr unsigned char kRuG = 0xA3;       // г
constexpr unsigned char kRuD = 0xA4;       // д
constexpr unsigned char kRuE = 0xA5;       // е
constexpr unsigned char kRuZ = 0xA7;       // з
constexpr unsigned char kRuI = 0xA8;       // и
constexpr unsigned char kRuShortI = 0xA9;  // й
constexpr unsigned char kRuK = 0xAA;       // к
constexpr unsigned char kRuL = 0xAB;       // л
constexpr unsigned char kRuM = 0xAC;       // м
constexpr unsigned char kRuN = 0xAD;       // н
constexpr unsigned char kRuO = 0xAE;       // о
constexpr unsigned char kRuP = 0xAF;       // п
constexpr unsigned char kRuR = 0xE0;       // р
constexpr unsigned char kRuS = 0xE1;       // с
constexpr unsigned char kRuT = 0xE2;       // т
constexpr unsigned char kRuU = 0xE3;       // у
constexpr unsigned char kRuF = 0xE4;       // ф
constexpr unsigned char kRuH = 0xE5;       // х
constexpr unsigned char kRuCh = 0xE7;      // ч
constexpr unsigned char kRuY = 0xEB;       // ы
constexpr unsigned char kRuSoft = 0xEC;    // ь
constexpr unsigned char kRuYu = 0xEE;      // ю

// English letters with one fixed Cyrillic letter; 0 marks a rule letter.
constexpr unsigned char kFixedLetter[26] = {
    0,    kRuB, 0, 0,    0, kRuF, 0, kRuH, 0,    0, 0, kRuL, kRuM,  // a-m
    kRuN, 0,    0, kRuK, 0, 0,    0, 0,    kRuV, 0, 0, 0,    kRuZ,  // n-z
};

// Russian vowels matched by position with "aeiouy" (rule y).
constexpr unsigned char kRuVowel[6] = {kRuA, kRuE, kRuI, kRuO, kRuU, kRuY};

bool IsAsciiCapital(int c) { return isupper_(c) != 0; }
bool IsAsciiLetter(int c) { return isalpha_(c) != 0; }
int AsciiSmall(int c) { return tolower_(c); }
// White space: blank, tab, line feed, vertical tab, form feed, return.
bool IsNulOrWhite(int c) { return c == 0 || isspace_(c) != 0; }
bool IsEorY(int c) { return c == 'e' || c == 'E' || c == 'y' || c == 'Y'; }
// NUL is never a vowel, whatever the vowel test makes of it.
bool IsVowel(int c) { return c != 0 && isvowel(c) != 0; }

// The English text with its length; positions beyond the end read as NUL so
// that no rule looks past the terminating NUL.
class Text {
 public:
  Text(const unsigned char* s, std::size_t len) : s_(s), len_(len) {}
  int at(std::size_t k) const { return k < len_ ? s_[k] : 0; }
  // The text from position pos on begins with lit (small ASCII), ignoring case.
  bool begins(std::size_t pos, const char* lit) const {
    for (; *lit != '\0'; ++lit, ++pos) {
      if (AsciiSmall(at(pos)) != *lit) return false;
    }
    return true;
  }

 private:
  const unsigned char* s_;
  std::size_t len_;
};

// The output of one rule step and the number of text characters it consumes.
struct Step {
  unsigned char out[8] = {};
  std::size_t len = 0;
  std::size_t n = 1;

  void put(unsigned char c) {
    if (len < sizeof out) out[len++] = c;
  }
  void put(unsigned char a, unsigned char b) {
    put(a);
    put(b);
  }
  void latin(const char* s) {
    for (; *s != '\0'; ++s) put(static_cast<unsigned char>(*s));
  }
};

// One rule step at position i of the text (the character there is not NUL).
Step RuleStep(const Text& t, std::size_t i) {
  Step st;
  const int c = t.at(i);
  const int small = AsciiSmall(c);
  if (small < 'a' || small > 'z') {
    st.put(static_cast<unsigned char>(c));
    return st;
  }
  if (kFixedLetter[small - 'a'] != 0) {
    st.put(kFixedLetter[small - 'a']);
    return st;
  }

  const int next = t.at(i + 1);
  const int n1 = AsciiSmall(next);
  const int n2 = t.at(i + 2);
  const int prev = i > 0 ? t.at(i - 1) : 0;
  const bool n2_small_r = AsciiSmall(n2) == 'r';

  switch (small) {
    case 'a':
      if (n1 == 'u' || n1 == 'w') {
        st.put(kRuO);
        st.n = 2;
      } else if (n1 == 'i') {
        st.put(kRuE, n2_small_r ? kRuA : kRuShortI);
        st.n = 2;
      } else if (n1 == 'l' && !IsVowel(n2)) {
        if (n2 == 'k' || n2 == 'K') {
          st.put(kRuO, kRuK);
          st.n = 2;
        } else if (n2 == 'l' || n2 == 'L') {
          st.put(kRuO, kRuL);
          st.n = 2;
        } else {
          st.put(kRuA);
        }
      } else if (n1 == 'y') {
        st.put(kRuE, kRuShortI);
        st.n = 2;
      } else if (!IsVowel(n1) && IsEorY(n2)) {
        st.put(kRuE, kRuShortI);
      } else if (t.begins(i + 1, "ble")) {
        st.put(kRuE, kRuShortI);
        st.put(kRuB);
        st.n = 2;
      } else {
        st.put(kRuA);
      }
      break;

    case 'c':
      // The Latin endings below all begin with i, which the soft c before
      // e, i, y takes first.
      if (n1 == 'h') {
        st.put(kRuCh);
        st.n = 2;
      } else if (n1 == 'e' || n1 == 'i' || n1 == 'y') {
        st.put(kRuS);
      } else if (t.begins(i + 1, "ion")) {
        st.latin("ion");
        st.n = 4;
      } else if (t.begins(i + 1, "ial")) {
        st.latin("ial");
        st.n = 4;
      } else if (i >= 1 && t.begins(i + 1, "ian")) {
        st.latin("ian");
        st.n = 4;
      } else if (t.begins(i + 1, "ious")) {
        st.latin("ious");
        st.n = 5;
      } else {
        st.put(kRuK);
        st.n = n1 == 'k' ? 2 : 1;
      }
      break;

    case 'd':
      if (t.begins(i + 1, "ge")) {
        st.latin("ge");
        st.n = 3;
      } else {
        st.put(kRuD);
      }
      break;

    case 'e':
      if (n1 == 'u' || n1 == 'w') {
        if (i > 0) st.put(kRuSoft);
        st.put(kRuYu);
        st.n = 2;
      } else if (n1 == 'a' || n1 == 'e') {
        st.put(kRuI);
        if (n2_small_r) st.put(kRuA);
        st.n = 2;
      } else if (n1 == 'i') {
        st.put(kRuE, n2_small_r ? kRuA : kRuShortI);
        st.n = 2;
      } else if (n1 == 'y') {
        st.put(kRuE, kRuShortI);
        st.n = 2;
      } else if (!IsVowel(n1) && IsEorY(n2)) {
        st.put(kRuI);
      } else if (i >= 3 && !IsVowel(prev) && IsNulOrWhite(next)) {
        // silent final e
      } else if (i >= 3 && (next == 's' || next == 'S') && IsNulOrWhite(n2)) {
        st.put(kRuZ);
        st.n = 2;
      } else {
        st.put(kRuE);
      }
      break;

    case 'g':
      if (n1 == 'e' || n1 == 'i' || n1 == 'y') {
        st.latin("ge");
        st.n = 2;
      } else if (n1 == 'h') {
        // silent g of gh
      } else {
        st.put(kRuG);
      }
      break;

    case 'i':
      if (!IsVowel(n1) && IsEorY(n2)) {
        st.put(kRuA, kRuShortI);
      } else if (t.begins(i + 1, "ld") || t.begins(i + 1, "nd")) {
        st.put(kRuA, kRuShortI);
      } else {
        st.put(kRuI);
      }
      break;

    case 'j':
      st.latin("ge");
      break;

    case 'k':
      if (n1 == 'n') {
        st.put(kRuN);
        st.n = 2;
      } else {
        st.put(kRuK);
      }
      break;

    case 'o':
      if (n1 == 'o') {
        st.put(kRuU);
        if (n2_small_r) st.put(kRuA);
        st.n = 2;
      } else if (n1 == 'a') {
        st.put('o');
        if (!n2_small_r) st.put(kRuU);
        st.n = 2;
      } else if (n1 == 'e' || t.begins(i + 2, "ld")) {
        st.put(kRuO, kRuU);
        st.n = 2;
      } else if (n1 == 'u') {
        if (t.begins(i + 2, "ght")) {
          st.put('o');
        } else {
          st.put(kRuA, n2_small_r ? kRuA : kRuU);
          st.n = 2;
        }
      } else if (!IsVowel(n1) && IsEorY(n2)) {
        st.put(kRuO, kRuU);
      } else {
        st.put(kRuO);
      }
      break;

    case 'p':
      if (n1 == 'h') {
        st.put(kRuF);
        st.n = 2;
      } else {
        st.put(kRuP);
      }
      break;

    case 'r':
      if (t.begins(i + 1, "ui")) {
        st.put(kRuR, 'u');
        st.n = 3;
      } else {
        st.put(kRuR);
      }
      break;

    case 's':
      if (n1 == 'h') {
        st.put('h');
        st.n = 2;
      } else if (t.begins(i + 1, "tion")) {
        st.latin("tion");
        st.n = 5;
      } else if (t.begins(i + 1, "sion")) {
        st.latin("sion");
        st.n = 5;
      } else if (t.begins(i + 1, "ion")) {
        st.put(i >= 1 && IsVowel(prev) ? 'j' : 'h', kRuN);
        st.n = 4;
      } else {
        st.put(kRuS);
      }
      break;

    case 't':
      if (n1 == 'h') {
        const int third = t.at(2);
        if (i == 0 && (third == 'e' || third == 'E') && IsNulOrWhite(t.at(3))) {
          st.n = 3;  // the word "the" at the start is left out
        } else if (IsNulOrWhite(n2)) {
          st.put(kRuT);
          st.n = 2;
        } else if (i >= 1 && IsVowel(prev) && (n2 == 'e' || n2 == 'E')) {
          st.put(kRuZ, kRuE);
          st.n = 3;
        } else {
          st.put(kRuT);
          st.n = 2;
        }
      } else if (t.begins(i + 1, "ch")) {
        st.put('c');
        st.n = 3;
      } else if (t.begins(i + 1, "ion")) {
        st.latin("ion");
        st.n = 4;
      } else {
        st.put(kRuT);
      }
      break;

    case 'u':
      if (!IsVowel(n1) && IsEorY(n2)) {
        st.put(kRuSoft, kRuU);
      } else {
        st.put(kRuU);
      }
      break;

    case 'w':
      if (n1 == 'r') {
        st.put(kRuR);
        st.n = 2;
      } else if (n1 == 'a') {
        st.put(kRuU, kRuO);
        st.n = 2;
      } else if (n1 == 'h') {
        st.put(AsciiSmall(n2) == 'o' ? kRuH : kRuU);
        st.n = 2;
      } else {
        st.put(kRuU);
      }
      break;

    case 'x':
      if (t.begins(i + 1, "ion")) {
        st.latin("ion");
        st.n = 4;
      } else if (t.begins(i + 1, "ious")) {
        st.latin("ious");
        st.n = 5;
      } else {
        st.latin("ks");
      }
      break;

    case 'y':
      if (IsVowel(n1)) {
        // n1 is small, so its place in the vowel set is 1-6.
        const int pos = isvowel(n1);
        st.put(kRuShortI, kRuVowel[(pos - 1) % 6]);
        st.n = 2;
      } else if (next != 0 && IsEorY(n2)) {
        st.put(kRuE, kRuShortI);
      } else {
        st.put(kRuI);
      }
      break;

    default:
      break;
  }
  return st;
}

// Cyrillic capitals А-Я (0x80-0x9F, in order) in Latin letters.
const char* const kLatinOfCapital[32] = {
    "A", "B", "V", "G", "D", "E", "J", "Z",  "I",  "J",  "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "H", "C", "CH", "SH", "SC", "J", "Y", "J", "E", "IU", "YA",
};

// The other characters that strlatx writes.
struct LatinPunct {
  unsigned char from;
  const char* to;
};
const LatinPunct kLatinPunct[] = {
    {';', ","}, {'{', "{"},  {'}', "}"}, {'<', "("}, {'[', "("},   {'>', ")"},
    {']', ")"}, {'@', "::"}, {' ', " "}, {',', ","}, {'.', "."},   {'(', "("},
    {')', ")"}, {'+', "+"},  {'-', "-"}, {':', ":"}, {'\n', "\n"},
};

// The Latin form of a non-letter character, null when it is left out.
const char* LatinOf(int c) {
  if (c >= 0x80 && c <= 0x9F) return kLatinOfCapital[c - 0x80];
  static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  for (const LatinPunct& p : kLatinPunct) {
    if (p.from == c) return p.to;
  }
  return nullptr;
}

// Keyboard layouts, paired by position: the Russian keys (small letters,
// then the same as capitals) and the US keys under them.
constexpr unsigned char kRussianKeys[66] = {
    0xA9, 0xE6, 0xE3, 0xAA, 0xA5, 0xAD, 0xA3, 0xE8, 0xE9, 0xA7, 0xE5,  // й ц у к е н г ш щ з х
    0xEA, 0xE4, 0xEB, 0xA2, 0xA0, 0xAF, 0xE0, 0xAE, 0xAB, 0xA4, 0xA6,  // ъ ф ы в а п р о л д ж
    0xED, 0xEF, 0xE7, 0xE1, 0xAC, 0xA8, 0xE2, 0xEC, 0xA1, 0xEE, 0xF1,  // э я ч с м и т ь б ю ё
    0x89, 0x96, 0x93, 0x8A, 0x85, 0x8D, 0x83, 0x98, 0x99, 0x87, 0x95,  // Й Ц У К Е Н Г Ш Щ З Х
    0x9A, 0x94, 0x9B, 0x82, 0x80, 0x8F, 0x90, 0x8E, 0x8B, 0x84, 0x86,  // Ъ Ф Ы В А П Р О Л Д Ж
    0x9D, 0x9F, 0x97, 0x91, 0x8C, 0x88, 0x92, 0x9C, 0x81, 0x9E, 0xF0,  // Э Я Ч С М И Т Ь Б Ю Ё
};
constexpr char kLatinKeys[] =
    "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"
    "QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~";
static_assert(sizeof kLatinKeys - 1 == sizeof kRussianKeys);

// Letters that look alike, paired by position: small а в е и к м о п р с у х,
// then capital А В Е И К М Н О Р С У Х.
constexpr unsigned char kCyrillicLookalikes[24] = {
    0xA0, 0xA2, 0xA5, 0xA8, 0xAA, 0xAC, 0xAE, 0xAF, 0xE0, 0xE1, 0xE3, 0xE5,
    0x80, 0x82, 0x85, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x90, 0x91, 0x93, 0x95,
};
constexpr char kLatinLookalikes[] =
    "abeukmonpcyx"
    "ABEUKMHOPCYX";
static_assert(sizeof kLatinLookalikes - 1 == sizeof kCyrillicLookalikes);

// Replaces, in place, every character found in from[] by the character at
// the same position of to[], up to the stop character (0: none) or the end.
// Returns the position where it stopped.
char* SwapTable(char* text, const unsigned char* from, const unsigned char* to, std::size_t count,
                int stop) {
  if (text == nullptr) return nullptr;
  const int stop_byte = stop & 0xFF;
  unsigned char* p = reinterpret_cast<unsigned char*>(text);
  for (; *p != 0 && *p != stop_byte; ++p) {
    for (std::size_t k = 0; k < count; ++k) {
      if (from[k] == *p) {
        *p = to[k];
        break;
      }
    }
  }
  return reinterpret_cast<char*>(p);
}

const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

char* xliterate(char* dest, std::size_t cap, const char* text, short flag) {
  if (dest == nullptr || text == nullptr || *text == '\0' || cap == 0) return dest;
  std::size_t len = 0;
  while (text[len] != '\0') ++len;
  const Text t(Bytes(text), len);

  std::size_t w = 0;
  for (std::size_t i = 0; i < len;) {
    Step st = RuleStep(t, i);
    if (flag != 0 && IsAsciiCapital(t.at(i)) && st.len > 0) {
      // A capital gives a capital; the rest of the step follows the next letter.
      st.out[0] = static_cast<unsigned char>(toruoemupper(st.out[0]));
      if (IsAsciiCapital(t.at(i + 1))) {
        for (std::size_t k = 1; k < st.len; ++k) {
          st.out[k] = static_cast<unsigned char>(toruoemupper(st.out[k]));
        }
      }
    }
    if (st.len >= cap - w) break;  // the step and the NUL would not fit
    for (std::size_t k = 0; k < st.len; ++k) dest[w++] = static_cast<char>(st.out[k]);
    i += st.n;
  }
  dest[w] = '\0';
  return dest + w;
}

char* strlatx(const char* text, char* dest, std::size_t cap) {
  if (dest == nullptr || cap == 0) return dest;
  std::size_t w = 0;
  if (text != nullptr) {
    for (const unsigned char* p = Bytes(text); *p != 0; ++p) {
      char letter[2] = {static_cast<char>(*p), '\0'};
      const char* out = IsAsciiLetter(*p) ? letter : LatinOf(toruoemupper(*p) & 0xFF);
      if (out == nullptr) continue;
      std::size_t n = 0;
      while (out[n] != '\0') ++n;
      if (n >= cap - w) break;  // the step and the NUL would not fit
      for (std::size_t k = 0; k < n; ++k) dest[w++] = out[k];
    }
  }
  dest[w] = '\0';
  return dest + w;
}

char* strlatcase(char* text) {
  return SwapTable(text, kRussianKeys, Bytes(kLatinKeys), sizeof kRussianKeys, 0);
}

char* strruscase(char* text) {
  return SwapTable(text, Bytes(kLatinKeys), kRussianKeys, sizeof kRussianKeys, 0);
}

char* strlat(char* text, int stop) {
  return SwapTable(text, kCyrillicLookalikes, Bytes(kLatinLookalikes), sizeof kCyrillicLookalikes,
                   stop);
}

char* strrus(char* text, int stop) {
  return SwapTable(text, Bytes(kLatinLookalikes), kCyrillicLookalikes, sizeof kCyrillicLookalikes,
                   stop);
}
