// Conversions between Latin and Cyrillic text (Cyrillic in code page 866):
// English words written in Cyrillic letters by phonetic rules, Cyrillic text
// written in Latin letters, the swap of the Russian and the US keyboard
// layouts, and the swap of letters that look alike in both alphabets.
//
// Characters are handled as unsigned bytes; none of these functions keeps
// state.
#ifndef CONCEPT_FOUNDATION_TRANSLIT_H_
#define CONCEPT_FOUNDATION_TRANSLIT_H_

#include <cstddef>

// Writes the English text in Cyrillic letters into dest (capacity cap bytes,
// NUL included) and returns the terminating NUL.  With a non-zero flag a
// capital letter of the text gives a capital first output character, and
// the rest of its output is capital too when the next letter is a capital.
// An output step that would not fit is not written and ends the text there.
// Nothing is written for a null or empty text, a null dest or a zero cap;
// dest is returned.  Two bytes per text character and a NUL always suffice.
char* xliterate(char* dest, std::size_t cap, const char* text, short flag);

// Writes the Cyrillic text in Latin letters into dest (capacity cap bytes,
// NUL included); ASCII letters are copied, characters the table does not
// know are left out.  Cut at a whole step like xliterate; returns the NUL.
// A null text writes an empty string; a null dest or zero cap writes nothing.
char* strlatx(const char* text, char* dest, std::size_t cap);

// In place: Russian keyboard layout to the US one (strlatcase) and back
// (strruscase); return the end of the text (null for null).
char* strlatcase(char* text);
char* strruscase(char* text);

// In place: Cyrillic letters that look like Latin ones to those (strlat) and
// back (strrus), up to the stop character (exclusive; 0 for none) or the end.
// Return the position where they stopped (null for null).
char* strlat(char* text, int stop);
char* strrus(char* text, int stop);

#endif  // CONCEPT_FOUNDATION_TRANSLIT_H_
