// Debug formatters: grammar blocks rendered back into code letters, and one
// line describing every word record of a sentence queue.
//
// The sentence rules format the queue and a "Parts-of-Speech" line with
// these; the text goes into scratch memory and is discarded, so nothing
// reaches any output.  The letters are those of the grammar-code decoder
// (lexicon/gramcode.h): set_crgram lists, for each set bit of a block, the
// code character that sets it in the group of the type letter.
//
// Every function that writes text takes the buffer's capacity (bytes, the
// NUL included) and never writes past it; what does not fit is left out a
// whole step (a letter, a number with its sign) at a time.
#ifndef CONCEPT_LEXICON_GRAMDUMP_H_
#define CONCEPT_LEXICON_GRAMDUMP_H_

#include <cstddef>
#include <cstdint>

#include "foundation/queue.h"
#include "lexicon/word.h"

// Formats the text as printf does and discards it; returns its length.
int wnprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats the debug line of every word record of q (delimiter records are
// passed over) and discards it.  Returns the number of lines formatted.
int wrque(QueHead* q);
// Walks the members queue of every record of q; no effect.
void wrsegs(QueHead* q);

// The debug line of one word record into out (cap bytes); returns the length
// the whole line has (as snprintf does).  Used by wrque.
int FormatWordLine(const in_word* w, char* out, std::size_t cap);

// Writes the code string of block g under type letter `type` into out:
// '$' (0.0), '.' (0.3), "&n" (10.2-6), the letters of the set bits of the
// type letter's group (a noun's 8.31 as "-P"), the person digit, the case
// letters, a verb's governed cases ("C", ':'), "#n" (the code number, unless
// 127) for nouns, adjectives and verbs, and with a mask the semantic letters.
// Type 'I': 'P' for 1.7, 'S' for 6.13, then the case letters.  Returns the
// end of the text (its NUL); out unchanged for a null block.
char* set_crgram(int type, const GramBlock* g, const std::uint32_t* sem, char* out,
                 std::size_t cap);

// Appends to the text in out the semantic letters of the mask: '%' and then
// 'S' (bit 6), 'O' (7), 'T' (8), 'H' (4), 0xEF (22), 'X' (1), 'V' (3), 'L'
// (31), in this order; nothing at all for a null or zero mask.  Returns the
// end of the text.
char* set_semantics(char* out, std::size_t cap, const std::uint32_t* sem);

// Appends to the text in out one case letter per bit of the case set (bit 0
// nominative 0x88, genitive 0x90, dative 0x84, accusative 0x82, instrumental
// 0x92, bit 5 prepositional 0x8F).  Returns the end of the text.
char* c_case(unsigned cases, char* out, std::size_t cap);

// The number of the first case of the set among genitive 1, dative 2,
// accusative 3, instrumental 4, prepositional 5; 0 otherwise.
short x_case(unsigned cases);

#endif  // CONCEPT_LEXICON_GRAMDUMP_H_
