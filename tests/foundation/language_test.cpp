/*
 * Table-driven gtest cases for the language helpers in foundation/language.h: inverting and
 * recognising direction codes, mapping and creating special characters, comparing strings while
 * ignoring case or accents, classifying vowels, and deciding whether a word or buffer is Cyrillic
 * or Latin. Every table row holds an input and its expected result, and the loops name the failing
 * row through SCOPED_TRACE or a streamed message. Null, empty and unrecognised arguments sit in
 * the same tables as ordinary ones, so these rows fix how each function behaves on them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/language.h"

namespace {

// Subtracting the two comparison results gives -1, 0 or 1; for example v = -7 gives 0 - 1 = -1.
// Tables then state only a sign where a comparison's magnitude is left open.
int Sign(int v) { return (v > 0) - (v < 0); }

// Streaming a null char pointer or building a std::string from one is undefined, so null is shown
// as text instead.
std::string Show(const char* s) { return s != nullptr ? std::string(s) : std::string("(null)"); }

// ---------------------------------------------------------------- codes

TEST(LanguageCodes, InvertLanguages) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Rows cover lengths 0, 2, 3, 4 and 6 and keep the letter case: four letters move the first pair
  // to the end, two letters stay, and "ABCDEF" becomes "CDEFAB".
  const Case cases[] = {
      {"ENRU", "RUEN"}, {"DEEN", "ENDE"}, {"deen", "ende"}, {"DE", "DE"},
      {"", ""},         {"DEN", "N"},     {"ABCDEF", "CDEFAB"},
  };
  for (const Case& c : cases) {
    // InvertLanguages works in place, so each input is copied into a writable buffer; 16 bytes
    // hold the longest input (6 characters) and its NUL.
    char buf[16];
    std::strcpy(buf, c.in);
    EXPECT_EQ(InvertLanguages(buf), buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  EXPECT_EQ(InvertLanguages(nullptr), nullptr);
}

TEST(LanguageCodes, LanguageTests) {
  struct Case {
    const char* s;
    short ru, en, de;
    const char* code;
  };
  // Only the leading pair decides and case is ignored, so "ruen" and "Ru" are Russian while "ENRU"
  // is English; a single letter, an unknown pair, empty and null give 0 and a null code.
  const Case cases[] = {
      {"RU", 1, 0, 0, "RU"},   {"ruen", 1, 0, 0, "RU"}, {"Ru", 1, 0, 0, "RU"},
      {"ENRU", 0, 1, 0, "EN"}, {"en", 0, 1, 0, "EN"},   {"dE", 0, 0, 1, "DE"},
      {"DEEN", 0, 0, 1, "DE"}, {"R", 0, 0, 0, nullptr}, {"FR", 0, 0, 0, nullptr},
      {"", 0, 0, 0, nullptr},  {nullptr, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.s));
    EXPECT_EQ(zr_locl_is_ru_language(c.s), c.ru);
    EXPECT_EQ(zr_locl_is_en_language(c.s), c.en);
    EXPECT_EQ(zr_locl_is_de_language(c.s), c.de);
    // EXPECT_STREQ treats two null pointers as equal, so the rows with no code expect
    // zr_locl_language to return null.
    EXPECT_STREQ(zr_locl_language(c.s), c.code);
  }
  // One shared table: the same pointer every time.
  EXPECT_EQ(zr_locl_language("de"), zr_locl_language("DEEN"));
}

TEST(LanguageCodes, IsLanguage) {
  struct Case {
    const char* a;
    const char* b;
    short result;
  };
  // A match returns the first character of a as written ('d' for "deen", 'E' for "ENDE" against
  // "enru"); "fr" against "frx" gives 0, and so does an empty or null argument on either side.
  const Case cases[] = {
      {"deen", "DE", 'd'}, {"EN", "RU", 0},   {"", "", 0},          {"", "DE", 0},
      {"fr", "FR", 'f'},   {"fr", "frx", 0},  {"ruen", "RU", 'r'},  {"ENDE", "enru", 'E'},
      {nullptr, "DE", 0},  {"DE", nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zr_codr_is_language(c.a, c.b), c.result) << Show(c.a) << " " << Show(c.b);
  }
}

// ---------------------------------------------------------------- special characters

TEST(SpecialCharacters, SpecialAndBaseLetters) {
  struct Case {
    int c;
    const char* language;
    int special, base;
  };
  // zr_codr_is_spec_char returns the character itself when it is special for the language,
  // otherwise 0. zr_codr_base_member lowers 'A', 'O' and 'S' under DE but leaves 'B', keeps 'S'
  // under EN, and returns any character unchanged for a language without special characters, for
  // the wrong code page, or for a null language.
  const Case cases[] = {
      {0x8E, "DEEN", 0x8E, 'a'}, {0x84, "de", 0x84, 'a'}, {'A', "DE", 0, 'a'},
      {'b', "DE", 0, 'b'},       {'B', "DE", 0, 'B'},     {0x99, "DE", 0x99, 'o'},
      {'O', "DE", 0, 'o'},       {0x9A, "DE", 0x9A, 'u'}, {0xE1, "DE", 0xE1, 's'},
      {'S', "DE", 0, 's'},       {'S', "EN", 0, 'S'},     {0x84, "EN", 0, 0x84},
      {0xF1, "ru", 0xF1, 0xA5},  {0xF1, "DE", 0, 0xF1},   {0x84, "RU", 0, 0x84},
      {0xF0, "RU", 0, 0xF0},     {0, "DE", 0, 0},         {0x84, nullptr, 0, 0x84},
  };
  for (const Case& c : cases) {
    // std::to_string prints the code in decimal, so 0x8E appears as 142 in the trace.
    SCOPED_TRACE(std::to_string(c.c) + " " + Show(c.language));
    EXPECT_EQ(zr_codr_is_spec_char(c.c, c.language), c.special);
    EXPECT_EQ(zr_codr_base_member(c.c, c.language), c.base);
  }
}

TEST(SpecialCharacters, CreateSpecChars) {
  struct Case {
    const char* src;
    const char* out;
  };
  // Rows show a letter followed by a double quote collapsing into one byte, "Ss" inside a word
  // collapsing into one byte while "SS" and "ss" are kept, and a quote after a blank or at the
  // very end copied as it is.
  const Case cases[] = {
      {"a\"b", "\x84" "b"},
      {"A\"O\"o\"U\"u\"", "\x8E\x99\x94\x9A\x81"},
      {"StraSse", "Stra\xE1" "e"},
      {"SS ss", "SS ss"},
      {"x\" \"a", "x\" \"a"},
      {"a\"", "\x84"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char dst[32];
    // The return value points at the terminating NUL, which lets callers append without calling
    // strlen.
    char* end = zr_codr_create_spec_chars(dst, sizeof dst, c.src, "DE");
    EXPECT_STREQ(dst, c.out) << c.src;
    EXPECT_EQ(end, dst + std::strlen(dst));
  }
  // In place: the output is never longer than the source.
  char buf[] = "Gr\"u\"n Sse";
  // Source and destination are the same buffer here; "deen" counts as German just as "DE" does.
  zr_codr_create_spec_chars(buf, sizeof buf, buf, "deen");
  // 'r' followed by a quote is copied as two bytes because r has no special form, while the u and
  // quote after it collapse into one.
  EXPECT_STREQ(buf, "Gr\"\x81n \xE1" "e");

  // Cut before the step that does not fit.
  char small[3] = {'x', 'x', 'x'};
  // small has room for two output bytes and the NUL, so conversion stops before 'c'; the 'x' fill
  // proves the terminator is written.
  char* end = zr_codr_create_spec_chars(small, sizeof small, "a\"bcd", "DE");
  EXPECT_STREQ(small, "\x84" "b");
  EXPECT_EQ(end, small + 2);

  // Not German, or a missing argument: null and nothing written.
  char untouched[4] = "zz";
  // Each refusal returns null before any write, which the final check of "zz" confirms.
  EXPECT_EQ(zr_codr_create_spec_chars(untouched, sizeof untouched, "a\"", "EN"), nullptr);
  EXPECT_EQ(zr_codr_create_spec_chars(untouched, sizeof untouched, "a\"", nullptr), nullptr);
  EXPECT_EQ(zr_codr_create_spec_chars(untouched, sizeof untouched, nullptr, "DE"), nullptr);
  EXPECT_EQ(zr_codr_create_spec_chars(untouched, 0, "a\"", "DE"), nullptr);
  EXPECT_EQ(zr_codr_create_spec_chars(nullptr, 4, "a\"", "DE"), nullptr);
  EXPECT_STREQ(untouched, "zz");
}

TEST(SpecialCharacters, YoBecomesYe) {
  // Every 0xF1 becomes 0xA5 in place, bytes that are already 0xA5 stay, and the result points at
  // the NUL, oem + 4.
  char oem[] = "\xF1\xA5x\xF1";
  EXPECT_EQ(zr_codr_oem_ee(oem), oem + 4);
  EXPECT_STREQ(oem, "\xA5\xA5x\xA5");
  char ansi[] = "\xB8\xF1";
  EXPECT_EQ(zr_codr_ansi_ee(ansi), ansi + 2);
  EXPECT_STREQ(ansi, "\xE5\xF1");  // F1 is not yo in 1251
  char empty[] = "";
  // An empty string returns null rather than a pointer to its NUL, and so does a null pointer.
  EXPECT_EQ(zr_codr_oem_ee(empty), nullptr);
  EXPECT_EQ(zr_codr_ansi_ee(empty), nullptr);
  EXPECT_EQ(zr_codr_oem_ee(nullptr), nullptr);
}

TEST(SpecialCharacters, TwoLetterReplacements) {
  using Fn = short (*)(const char*, char*, std::size_t);
  struct Case {
    Fn fn;
    const char* src;
    std::size_t cap;
    const char* out;
    short count;
  };
  // Each function copies src into dst, writes two letters where the source has one special byte,
  // and returns how many such expansions it made. The capacity counts the NUL: with cap 4, "Fu"
  // plus "ss" would need 5 bytes, so the pair is dropped whole and copying stops. Cap 5 fits
  // "Fuss" but not 'e', and cap 6 fits everything. oem_ss and ansi_ss each react only to the byte
  // of their own code page.
  const Case cases[] = {
      {zr_codr_oem_ss, "Fu\xE1" "e", 32, "Fusse", 1},
      {zr_codr_oem_ss, "\xE1\xE1", 32, "ssss", 2},
      {zr_codr_oem_ss, "abc", 32, "abc", 0},
      {zr_codr_oem_ss, "", 32, "", 0},
      {zr_codr_oem_ss, "\xDF", 32, "\xDF", 0},
      {zr_codr_ansi_ss, "Fu\xDF" "e", 32, "Fusse", 1},
      {zr_codr_ansi_ss, "\xE1", 32, "\xE1", 0},
      {zr_codr_ansi_oe, "\x9C" "uvre", 32, "oeuvre", 1},
      // Capacity: the replacement that does not fit is left out whole.
      {zr_codr_oem_ss, "Fu\xE1" "e", 4, "Fu", 0},
      {zr_codr_oem_ss, "Fu\xE1" "e", 5, "Fuss", 1},
      {zr_codr_oem_ss, "Fu\xE1" "e", 6, "Fusse", 1},
      {zr_codr_ansi_oe, "\x9C", 2, "", 0},
      {zr_codr_ansi_oe, "ab", 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " cap " + std::to_string(c.cap));
    char dst[32];
    // Filling with 'x' lets the check below see any byte written at dst[cap], one past the allowed
    // space.
    std::memset(dst, 'x', sizeof dst);
    EXPECT_EQ(c.fn(c.src, dst, c.cap), c.count);
    EXPECT_STREQ(dst, c.out);
    if (c.cap < sizeof dst) {
      EXPECT_EQ(dst[c.cap], 'x') << "wrote past the capacity";
    }
  }
  char dst[4] = "zz";
  // A zero capacity writes nothing, not even a NUL; a null source still writes an empty string; a
  // null destination returns 0.
  EXPECT_EQ(zr_codr_oem_ss("\xE1", dst, 0), 0);
  EXPECT_STREQ(dst, "zz");
  EXPECT_EQ(zr_codr_oem_ss(nullptr, dst, sizeof dst), 0);
  EXPECT_STREQ(dst, "");
  EXPECT_EQ(zr_codr_oem_ss("\xE1", nullptr, 4), 0);
}

// ---------------------------------------------------------------- comparisons

TEST(Comparison, CaseInsensitive) {
  // The result is the difference of the first differing characters after folding to upper case:
  // '-' - '+' is 45 - 43 = 2.
  EXPECT_EQ(stroemicmp("a-b", "a+b"), '-' - '+');
  EXPECT_EQ(stroemicmp("\x84pfel", "\x8E" "PFEL"), 0);
  EXPECT_EQ(stroemicmp("Zug", "zUG"), 0);
  EXPECT_LT(stroemicmp("abc", "ABD"), 0);
  // When one string ends, the other's next character is returned unfolded: -'c' is -99, not -'C'.
  EXPECT_EQ(stroemicmp("ab", "abc"), -'c');
  EXPECT_EQ(stroemicmp("abC", "ab"), 'C');
  EXPECT_EQ(stroemicmp("a", "\x80"), 'A' - 0x80);  // c cedilla, a letter of 850
  EXPECT_EQ(stroemicmp(nullptr, ""), 0);
  EXPECT_EQ(stroemicmp("\xE4", "\xC4"), 0xE4 - 0xC4);  // not letters of 850

  // Cyrillic bytes of code page 866 are folded in pairs such as 0xA0/0x80 and 0xF1/0xF0, while
  // Latin letters are not, so 'a' - 'A' gives 32.
  EXPECT_EQ(strruoemicmp("\xA0\xA1", "\x80\x81"), 0);
  EXPECT_EQ(strruoemicmp("\xF1", "\xF0"), 0);
  EXPECT_EQ(strruoemicmp("a", "A"), 'a' - 'A');
  // 0xA0 folds to 0x80, which is below 0x81.
  EXPECT_LT(strruoemicmp("\xA0", "\x81"), 0);

  struct NCase {
    int (*fn)(const char*, const char*, std::size_t);
    const char* a;
    const char* b;
    std::size_t n;
    int sign;
  };
  // n limits how many characters are compared, and n = 0 is always equal. A string that ends first
  // counts as smaller within n. The Russian fold makes "\xE0x" and "\x90y" equal for one
  // character.
  const NCase ncases[] = {
      {stroemnicmp, "abc", "ABD", 2, 0},     {stroemnicmp, "abc", "ABD", 3, -1},
      {stroemnicmp, "ab", "AB", 5, 0},       {stroemnicmp, "abc", "AB", 5, 1},
      {stroemnicmp, "", "x", 3, -1},         {stroemnicmp, "x", "y", 0, 0},
      {stroemnicmp, "\x94", "\x99", 1, 0},   {strruoemnicmp, "\xA0\xA1", "\x80\x81", 2, 0},
      {strruoemnicmp, "a", "A", 1, 1},       {strruoemnicmp, "\xE0x", "\x90y", 1, 0},
  };
  for (const NCase& c : ncases) {
    EXPECT_EQ(Sign(c.fn(c.a, c.b, c.n)), c.sign) << c.a << " " << c.b << " " << c.n;
  }
  // Unlike stroemicmp, the bounded form folds the leftover character, giving -'X' (-88).
  EXPECT_EQ(stroemnicmp("", "x", 3), -'X');
}

TEST(Comparison, AccentInsensitive) {
  struct Case {
    const char* a;
    const char* b;
    const char* language;
    int acmp, aicmp;  // signs
  };
  // stroemacmp compares base letters but keeps case wherever the base mapping keeps it, so "A"/"a"
  // is equal under DE but "B"/"b" is not. stroemaicmp also ignores case, except under the
  // unrecognised "R", where 'a' and 'A' stay distinct. Under EN, 0x84 is no special character and
  // compares above 'a'.
  const Case cases[] = {
      {"Strasse", "STRASSE", "EN", 1, 0},
      {"Strasse", "STRASSE", "DE", 1, 0},
      {"Stra\xE1" "e", "Strase", "DE", 0, 0},
      {"\x84", "a", "DE", 0, 0},
      {"\x84", "A", "DE", 0, 0},
      {"\x84", "a", "EN", 1, 1},
      {"A", "a", "DE", 0, 0},
      {"B", "b", "DE", -1, 0},
      {"\xA0", "\x80", "RU", 1, 0},
      {"a", "A", "R", 1, 1},
      {"a-", "a+", "DE", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.language);
    EXPECT_EQ(Sign(stroemacmp(c.a, c.b, c.language)), c.acmp);
    EXPECT_EQ(Sign(stroemaicmp(c.a, c.b, c.language)), c.aicmp);
  }

  // The n-limited form returns 0 for "Aa" against "aA" under DE because both a forms map to one
  // base; under EN it returns the raw byte difference, 0x84 - 'a'.
  EXPECT_EQ(stroemancmp("Aa", "aA", 2, "DE"), 0);
  EXPECT_NE(stroemancmp("B", "b", 1, "DE"), 0);
  EXPECT_EQ(stroemancmp("\x94" "l", "ol", 2, "DE"), 0);
  EXPECT_EQ(stroemancmp("\x84" "b", "ab", 2, "deen"), 0);  // the language in either case
  EXPECT_EQ(stroemancmp("\x84", "a", 1, "EN"), 0x84 - 'a');
  EXPECT_EQ(stroemancmp("ab", "ax", 1, "RU"), 0);
  EXPECT_LT(stroemancmp("ab", "ax", 2, "RU"), 0);
  EXPECT_GT(stroemancmp("\xA0", "\x80", 1, "RU"), 0);
  // Folds chosen once compare as the language's name does.
  const char* pairs[][2] = {{"Aa", "aA"}, {"\x94" "l", "ol"}, {"\x84" "b", "AB"}, {"\xA0", "\x80"}, {"ab", "ax"}};
  for (const char* language : {"DE", "deen", "EN", "RU", "r", ""}) {
    // FoldsFor resolves the language name once; the overloads that take the resulting
    // LanguageFolds must give the same results for recognised, lowercase, one-letter and empty
    // names.
    const LanguageFolds folds = FoldsFor(language);
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(p[0]) + " " + p[1] + " " + language);
      EXPECT_EQ(stroemancmp(p[0], p[1], 2, folds), stroemancmp(p[0], p[1], 2, language));
      EXPECT_EQ(stroemaicmp(p[0], p[1], folds), stroemaicmp(p[0], p[1], language));
    }
  }

  // stroemanicmp ignores both case and accents within n characters, so only the third character
  // separates "xyz" from "XYW".
  EXPECT_EQ(stroemanicmp("\x84" "B", "Ab", 2, "DE"), 0);
  EXPECT_EQ(stroemanicmp("xyz", "XYW", 2, "DE"), 0);
  EXPECT_GT(stroemanicmp("xyz", "XYW", 3, "DE"), 0);
  // A ends first: the negated base letter of b's character, not folded.
  EXPECT_EQ(stroemanicmp("a", "ab", 3, "DE"), -'b');
  // The base letter of 0x84 under DE is 'a', so the result is -97.
  EXPECT_EQ(stroemanicmp("a", "a\x84", 3, "DE"), -'a');
  EXPECT_EQ(stroemanicmp("\xA0", "\x80", 1, "RU"), 0);
}

TEST(Comparison, AccentedLetterOrder) {
  struct Case {
    int p, q;
    const char* language;
    int result;
  };
  // Characters are passed by pointer, and expected results use the unsigned byte values. When both
  // characters are special, the result is a difference of alphabet positions, 3 - 26 = -23, rather
  // than a byte difference.
  const Case cases[] = {
      {0x84, 0x94, "DE", 3 - 26},     // both special and in the alphabet
      {0x84, 'b', "DE", 0x84},        // only p special
      {'b', 0x84, "DE", -0x84},       // only q special
      {'a', 'b', "DE", -1},           // plain letters
      {0x8E, 0x84, "DE", 0x8E - 0x84},  // capital umlaut is not in the alphabet
      {0x84, 'a', "RU", 0x84 - 'a'},  // Russian: plain difference
      {0x84, 'a', "EN", 0x84 - 'a'},  // no special characters in English
  };
  for (const Case& c : cases) {
    char p = static_cast<char>(c.p), q = static_cast<char>(c.q);
    EXPECT_EQ(zr_codr_accompare(&p, &q, c.language), c.result) << c.p << " " << c.q;
  }

  char p = static_cast<char>(0x84), q = 'a';
  short diff = 0;
  // 0x84 and 'a' share a base letter, so the comparison returns 0 and stores the tie-break
  // difference in diff.
  EXPECT_EQ(zr_codr_taccompare(&p, &q, "DE", &diff), 0);
  EXPECT_EQ(diff, 3);  // the first alphabet difference is kept
  p = static_cast<char>(0x94);
  q = 'o';
  // diff is not reset before this call, so it still holds the 3 from the previous comparison
  // afterwards.
  EXPECT_EQ(zr_codr_taccompare(&p, &q, "DE", &diff), 0);
  EXPECT_EQ(diff, 3);
  p = 'a';
  q = 'b';
  EXPECT_EQ(zr_codr_taccompare(&p, &q, "DE", &diff), -1);
  p = static_cast<char>(0xE1);
  q = 't';
  // diff is cleared so the next comparison's difference can be recorded.
  diff = 0;
  // Under DE, 0xE1 compares as 's', giving 's' - 't' = -1; its alphabet position 32 against 33 for
  // 't' gives a diff of -1 too.
  EXPECT_EQ(zr_codr_taccompare(&p, &q, "DE", &diff), 's' - 't');
  EXPECT_EQ(diff, 32 - 33);
  p = static_cast<char>(0xF1);
  q = static_cast<char>(0xA5);
  diff = 0;
  // Russian has no special characters here, so the raw difference 0xF1 - 0xA5 is returned and diff
  // stays 0.
  EXPECT_EQ(zr_codr_taccompare(&p, &q, "RU", &diff), 0xF1 - 0xA5);
  EXPECT_EQ(diff, 0);
}

// ---------------------------------------------------------------- vowels

TEST(Vowels, EnglishAndRussian) {
  struct Case {
    int c;
    short en, ru;
  };
  // isvowel returns a 1-based position: 'a' 1, 'e' 2, 'y' 6, 'A' 7, 'Y' 12, so upper case follows
  // lower case, and non-vowels give 0. isrvowel returns only 0 or 1, for bytes of code page 866.
  const Case cases[] = {
      {'a', 1, 0},  {'e', 2, 0},  {'y', 6, 0},  {'A', 7, 0},  {'Y', 12, 0},
      {'b', 0, 0},  {0, 0, 0},    {0xA0, 0, 1}, {0x80, 0, 1}, {0xA5, 0, 1},
      {0xEB, 0, 1}, {0x9B, 0, 1}, {0xE3, 0, 1}, {0xA1, 0, 0}, {0xF1, 0, 0},
      {0xAE, 0, 1}, {0x88, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isvowel(c.c), c.en) << c.c;
    EXPECT_EQ(isrvowel(c.c), c.ru) << c.c;
  }
}

// ---------------------------------------------------------------- detection

TEST(Detection, Word) {
  struct Case {
    const char* word;
    const char* direction;
    short result;
  };
  // The result is -1 when the word has no letters, 0 when Latin letters outnumber or tie the
  // Cyrillic ones, and otherwise the Cyrillic count. "\xA0\xA1b" gives 2, and punctuation between
  // letters is skipped, so "\xA0-\xA1.\xA2" gives 3.
  const Case cases[] = {
      {"can't", nullptr, 0},
      {"\xA0\xA1\xA2", nullptr, 3},
      {"", nullptr, -1},
      {nullptr, nullptr, -1},
      {"12", nullptr, -1},
      {"-.&/*' ", nullptr, -1},
      {"\xA0\xA1" "b", nullptr, 2},
      {"ab\xA0\xA1", nullptr, 0},  // Latin wins ties
      {"\xA0-\xA1.\xA2", nullptr, 3},
      // An 850 letter in the Cyrillic range counts as Cyrillic.
      {"sch\x94n", "DEEN", 0},
      {"\x94\x84" "a", "DEEN", 2},
      // 850 letters outside it count as Latin unless the direction is Russian.
      {"\xB7", "DEEN", 0},
      {"\xB7", nullptr, -1},
      {"\xB7", "ENRU", -1},
      {"\xB7", "enru", 0},  // the direction test is case-sensitive
      {"\xF1\xA0", "RUEN", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zr_word_is_rus_language(c.word, c.direction), c.result)
        << Show(c.word) << " " << Show(c.direction);
  }
}

TEST(Detection, Buffer) {
  struct Case {
    const char* text;
    short length;
    const char* direction;
    short result;
  };
  // Only the first length bytes are counted, and counting stops early at a NUL. Unlike the word
  // form, a tie gives -1: "ab\xA0\xA1" over 4 bytes is two against two, while 3 bytes leave a
  // Latin majority and give 0. A zero or negative length and a null text also give -1.
  const Case cases[] = {
      {"ab\xA0\xA1", 4, nullptr, -1},
      {"ab\xA0\xA1", 3, nullptr, 0},
      {"\xA0\xA1\xA2x", 4, nullptr, 3},
      {"\xA0\xA1\xA2x", 100, nullptr, 3},  // stops at the NUL
      {"ab\xA0\xA1", 0, nullptr, -1},
      {"ab\xA0\xA1", -1, nullptr, -1},
      {nullptr, 4, nullptr, -1},
      {"12 !", 4, nullptr, -1},
      {"can't", 5, nullptr, 0},  // the apostrophe is simply not a letter
      {"\xB7", 1, "DEEN", 0},
      {"\xB7", 1, "RUEN", -1},
      {"sch\x94n", 5, "DEEN", 0},
      {"\x94\x84" "a", 3, "DEEN", 2},
      {"\xF1" "a", 2, "RUEN", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zr_codr_is_buf_ru_language(c.text, c.length, c.direction), c.result)
        << Show(c.text) << " " << c.length << " " << Show(c.direction);
  }
}

}  // namespace
