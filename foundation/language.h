// Language codes, special characters and comparison.
//
// Languages are named by two-letter codes ("RU", "EN", "DE") and translation
// directions by four letters, source then target ("DEEN", "ENRU", ...).  A
// language string counts as a language when it begins with that language's
// two letters, ignoring case.  Text is in the internal DOS code pages: 850 for
// German, 866 for Russian.
#ifndef CONCEPT_FOUNDATION_LANGUAGE_H_
#define CONCEPT_FOUNDATION_LANGUAGE_H_

#include <cstddef>

// Swaps the halves of a direction in place ("DEEN" -> "ENDE"); a null string
// or one shorter than three characters is left alone, a three-character
// string is cut to its third character.  Returns its argument.
char* InvertLanguages(char* direction);

// 1 when the text begins with RU, EN or DE ignoring case, else 0.
short zr_locl_is_ru_language(const char* language);
short zr_locl_is_en_language(const char* language);
short zr_locl_is_de_language(const char* language);

// The shared code string "RU", "EN" or "DE" for the text's first two letters
// (ignoring case), else null.
const char* zr_locl_language(const char* text);

// The first character of a when a and b name the same language (equal
// ignoring case, or both beginning with EN, DE or RU), else 0.
short zr_codr_is_language(const char* a, const char* b);

// Special characters: the German umlauts and sharp s (850), the Russian yo
// (866).  zr_codr_is_spec_char gives the character itself or 0;
// zr_codr_base_member gives the base letter (s, a, o, u; A5 for yo).
int zr_codr_is_spec_char(int c, const char* language);
int zr_codr_base_member(int c, const char* language);

// German only: copies src to dst (capacity cap bytes with the NUL), writing a
// letter a, A, o, O, u or U followed by '"' as its umlaut and "Ss" as sharp s.
// Returns the destination's NUL; null (nothing written) when an argument is
// null, cap is 0 or the language is not German.
char* zr_codr_create_spec_chars(char* dst, std::size_t cap, const char* src, const char* language);

// Small yo to small ye in place (866: F1 -> A5; 1251: B8 -> E5).  Return the
// text's NUL, null for a null or empty text.
char* zr_codr_oem_ee(char* text);
char* zr_codr_ansi_ee(char* text);

// Copy src to dst (capacity cap bytes with the NUL) writing the sharp s (850
// E1, 1252 DF) as "ss" or the 1252 oe ligature 9C as "oe".  Return the number
// of replacements written.  What does not fit is cut before the step that
// does not fit; the output stays NUL-terminated.
short zr_codr_oem_ss(const char* src, char* dst, std::size_t cap);
short zr_codr_ansi_ss(const char* src, char* dst, std::size_t cap);
short zr_codr_ansi_oe(const char* src, char* dst, std::size_t cap);

// Comparisons: negative, zero or positive, the difference of two unsigned
// bytes.  A null string counts as empty.  A language beginning with "R"
// compares Russian text: exactly, or ignoring the case of 866 letters.
int stroemicmp(const char* a, const char* b);
int stroemnicmp(const char* a, const char* b, std::size_t n);
int strruoemicmp(const char* a, const char* b);
int strruoemnicmp(const char* a, const char* b, std::size_t n);
int stroemacmp(const char* a, const char* b, const char* language);
int stroemaicmp(const char* a, const char* b, const char* language);
int stroemancmp(const char* a, const char* b, std::size_t n, const char* language);
int stroemanicmp(const char* a, const char* b, std::size_t n, const char* language);
// The folds of the accent-ignoring comparisons for one language, chosen
// once: the comparisons below then do not work the language out from its
// name every time.  FoldsFor(language) compares as the forms above with
// that language.
struct LanguageFolds {
  bool russian;
  const unsigned char* base;       // the base letter of a byte
  const unsigned char* baseUpper;  // and its OEM capital
};
LanguageFolds FoldsFor(const char* language);
int stroemaicmp(const char* a, const char* b, const LanguageFolds& folds);
int stroemancmp(const char* a, const char* b, std::size_t n, const LanguageFolds& folds);
int zr_codr_accompare(const char* p, const char* q, const char* language);
int zr_codr_taccompare(const char* p, const char* q, const char* language, short* diff);

// Vowels: isvowel gives the 1-based position in "aeiouyAEIOUY" (0 when
// absent); isrvowel is 1 for the 866 vowels a, e, i, o, u, y and capitals.
short isvowel(int c);
short isrvowel(int c);

// Guesses by counting letters: -1 undecided, 0 Latin, else the number of
// Cyrillic letters.
short zr_codr_is_buf_ru_language(const char* text, short length, const char* direction);
short zr_word_is_rus_language(const char* word, const char* direction);

#endif  // CONCEPT_FOUNDATION_LANGUAGE_H_
