// Translation parts and information-string helpers.
//
// A translation is cut into parts: a part ends at a blank, at '#' or at an
// upper-case letter (Latin or code page 866), groups in braces and square
// brackets being passed over whole.  A part of type '#' runs up to the next
// '#', which is dropped.  The character that ends a part gives the type
// letter of the next one: a blank 'w', an upper-case letter or '#' itself.
// A part may begin with its own grammar code in square brackets.
#ifndef CONCEPT_LEXICON_TRANPARTS_H_
#define CONCEPT_LEXICON_TRANPARTS_H_

#include "lexicon/word.h"

// Splits the first variant (up to a '/') of the word's translation into one
// record per part: the first part stays in the word, each further part gets
// a new record linked into the chain after the previous one.  Returns the
// word's type letter, or 0 (and the word's status 255) when a record could
// not be allocated.  The first argument is not read.
short get_tran_wcr(in_word* unused, in_word* word);
// The same with the R-side grammar of each part; records left after the
// word by an earlier split are reused.  The first argument is not read.
short get_tran_wc(in_word* unused, in_word* word);

// Where the part that begins at text ends: its terminating character or the
// NUL.
char* GetNextPart(char* text);

// The part of the translation that fits the key: one character after the
// key's first occurrence; else the first character equal to the key's first
// or upper-case, groups passed over; null when none.
char* get_equ(char* tran, const char* key);

// Copies the extended synonym code at the start of info into the word's
// syncode (after its type letter); returns the text after it (and after one
// blank).  A code of 7 or more characters is refused: info is returned.
char* GetExtSyn(char* info, in_word* word);

// Keeps the grammar information at text as the word's owned graminfo;
// returns where it stopped, or null at the end of the text.
char* GetInf(char* text, in_word* word);

// Decodes a part's grammar code ('[' at its start) into the word, E side
// (re_get_egram_gt) or R side (er_get_rgram_gt); returns the text after the
// code.
char* re_get_egram_gt(char* text, in_word* word);
char* er_get_rgram_gt(char* text, in_word* word);

// Where the text of a variant of an information text that begins at p
// ends: at the next code letter (an ASCII capital or '#') or backslash, or
// at the NUL.  Groups in braces and square brackets and a 'W' part up to its
// '/' are passed over; a 'W' right before a code letter begins the next
// (word-by-word) variant.  The generator splits variants with it, and the
// sentence rules that move a word's translation cut it with it.
char* VariantTextEnd(char* p);

// 'V' for the verb code letters 'E', 'G', 'V', 'Z', 'e', 'g', 'v'; any
// other character unchanged.
int xv_syn(int c);

#endif  // CONCEPT_LEXICON_TRANPARTS_H_
