// Code pages and character classes.
//
// Text inside the system is held in the DOS code pages: Cyrillic letters in
// code page 866, German and accented Latin letters in code page 850 (both
// share ASCII in 0x00-0x7F).  This module gives the character classes and case
// mappings of those pages and of the Windows pages 1251 and 1252, the alphabet
// order of the dictionary index, and the conversions between the internal
// pages and the external ones (Windows-1251, Windows-1252, KOI8-R,
// ISO 8859-5, Mac Cyrillic).
//
// Characters are passed as int and only their low 8 bits are used.  Tests
// return 1 or 0, mappings and conversions return the resulting character.
// String case functions work in place, return their argument and do nothing
// for a null string.  String converters write the converted text and a NUL
// into the destination and return a pointer to that NUL; every conversion is
// one byte to one byte, so source and destination may be the same buffer.
#ifndef CONCEPT_FOUNDATION_CODEPAGE_H_
#define CONCEPT_FOUNDATION_CODEPAGE_H_

#include <cstddef>

// Internal code: 0 = OEM (the DOS pages), 1 = ANSI (the Windows pages), any
// other value = plain ASCII.  It is 0 and nothing changes it.
short zr_codr_get_internal_code();

// Alphabet order of the dictionary index.
short lat_oem_abc_index(int c);     // 0-42 in the Latin order, 43 when absent
int lat_oem_index_abc(short index); // the letter at 0-42, NUL otherwise
short ru_oem_abc_index(int c);      // 0-31 for the 866 small letters, 32 else
int ru_oem_index_abc(short index);  // A0-AF for 0-15, E0-EF for 16-31, NUL else

// ASCII classes.
short isupper_(int c);
short islower_(int c);
short isalpha_(int c);
short isalnum_(int c);
short isdigit_(int c);
short isxdigit_(int c);
short isspace_(int c);
short iscntrl_(int c);

// Windows-1252 classes (ASCII letters and the Latin pair table).
short isansiupper(int c);
short isansilower(int c);
short isansialpha(int c);
short isansialnum(int c);

// Code page 850 classes (ASCII letters and the Latin pair table).
short isoemupper(int c);
short isoemlower(int c);
short isoemalpha(int c);
short isoemalnum(int c);

// Code page 866 Cyrillic classes (no ASCII letters).
short isruoemupper(int c);
short isruoemlower(int c);
short isruoemalpha(int c);
short isruoemalnum(int c);

// Windows-1251 Cyrillic classes (no ASCII letters).
short isruansiupper(int c);
short isruansilower(int c);
short isruansialpha(int c);
short isruansialnum(int c);

// Tests by language and code: code 0 the DOS page (866 for a Russian
// language, else 850), code 1 the Windows page (1251 or 1252), other codes
// ASCII.
short ischalpha(int c, const char* language, short code);
short ischupper(int c, const char* language, short code);
short ischlower(int c, const char* language, short code);
short IsUCharAlpha(int c, const char* language, short code);

// Punctuation tests; code 1 also accepts the Windows typographic forms.
short ischpunct(int c, short code);
short iscomma(int c, short code);
short isdash(int c, short code);
short isapostrophe(int c, short code);
short isqmark(int c, short code);

// The punctuation tests with the internal code.
short IsSourcePunct(int c);
short IsSourceComma(int c);
short IsSourceDash(int c);
short IsSourceApostrophe(int c);
short IsSourceQmark(int c);

// Case mappings; characters outside a mapping's sets come back unchanged.
int toupper_(int c);
int tolower_(int c);
int tooemupper(int c);
int tooemlower(int c);
int toansiupper(int c);
int toansilower(int c);
int toruansiupper(int c);
int toruansilower(int c);
int toruoemupper(int c);
int toruoemlower(int c);

// String case functions, in place.
char* strlwr_(char* s);
char* strupr_(char* s);
char* stroemlwr(char* s);
char* stroemupr(char* s);
char* stransilwr(char* s);
char* stransiupr(char* s);
char* strruansilwr(char* s);
char* strruansiupr(char* s);
char* strruoemlwr(char* s);
char* strruoemupr(char* s);

// Character conversions.
int ruansitooem_(int c);  // 1251 -> 866
int ruoemtoansi_(int c);  // 866 -> 1251
int ansitooem_(int c);    // 1252 -> 850
int oemtoansi_(int c);    // 850 -> 1252
int ansitokoi8_(int c);   // 1251 -> KOI8-R
int ansitoiso_(int c);    // 1251 -> ISO 8859-5
int koi8toansi_(int c);   // KOI8-R -> 1251
int isotoansi_(int c);    // ISO 8859-5 -> 1251
int oemtokoi8_(int c);    // 866 -> KOI8-R
int oemtoiso_(int c);     // 866 -> ISO 8859-5
int koi8tooem_(int c);    // KOI8-R -> 866
int isotooem_(int c);     // ISO 8859-5 -> 866
int mactooem_(int c);     // Mac Cyrillic -> 866
int oemtomac_(int c);     // 866 -> Mac Cyrillic

// String converters (source, destination): return the destination's NUL.
// A null source is taken as an empty text; a null destination gives null.
char* strruansitooem(const char* src, char* dst);
char* strruoemtoansi(const char* src, char* dst);
char* stransitooem(const char* src, char* dst);
char* stroemtoansi(const char* src, char* dst);
char* stransitokoi8(const char* src, char* dst);
char* strkoi8toansi(const char* src, char* dst);
char* stroemtokoi8(const char* src, char* dst);
char* strkoi8tooem(const char* src, char* dst);
char* stransitoiso(const char* src, char* dst);
char* strisotoansi(const char* src, char* dst);
char* stroemtoiso(const char* src, char* dst);
char* strisotooem(const char* src, char* dst);
char* strmactooem(const char* src, char* dst);
char* strrumactooem(const char* src, char* dst);
char* stroemtomac(const char* src, char* dst);
char* strruoemtomac(const char* src, char* dst);

// Dictionary-text converters; direction is "ENRU", "RUEN", another
// direction or null.
char* strdicansitooem(const char* src, char* dst, const char* direction);
char* strdicoemtoansi(const char* src, char* dst, const char* direction);

// The Russian letter table (66 rows: the capitals, the small letters, then
// Yo and yo, in the order of their 866 codes), as parsed from its data file.
struct RuLetterRow {
  unsigned char oem;   // code page 866
  unsigned char ansi;  // Windows-1251
  unsigned char koi8;  // KOI8-R
  unsigned char iso;   // ISO 8859-5
};
const RuLetterRow* zr_codr_ru_table(std::size_t* count);

#endif  // CONCEPT_FOUNDATION_CODEPAGE_H_
