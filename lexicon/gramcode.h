// Grammar codes and grammar blocks.
//
// The information of a dictionary entry carries the entry's grammar as a
// code in square brackets: letters and signs, each setting feature bits of a
// GramBlock (word.h).  What a letter sets depends on the group of the type
// letter in force.  Decoding ORs into the block; the derivation functions
// condense a block into the small attributes of the word record (number,
// person, tense, case code, ...).
//
// Bits that mean the same in every group: 0.0 '$', 0.3 '.', 1.0-1 ('M' 1.0,
// 'F' 1.1), 1.6 and 1.7 (number 0 and 1), 1.8-9 person, 6.14-19 the case set
// (nominative, genitive, dative, accusative, instrumental, prepositional),
// 7.0-5 governed case, 7.8-14 code number, 7.24-29 second governed case,
// 9.15-22 the small letter after '&', 9.29, 9.31 and 10.0 the capital after
// '&', 10.2-6 the number after '&'.
#ifndef CONCEPT_LEXICON_GRAMCODE_H_
#define CONCEPT_LEXICON_GRAMCODE_H_

#include <cstdint>

#include "lexicon/word.h"

// Groups of type letters; each chooses a column of the code table.
enum GramGroup : short {
  kGramNone = 0,  // code letters ignored, signs still act
  kGramNoun = 1,
  kGramAdjective = 2,
  kGramVerb = 3,
  kGramI = 4,
  kGramOther = 5,
};
GramGroup GramGroupOf(int type);

// Values of the case set (6.14-19, feat_c) and of a governed case.
constexpr unsigned kCaseNominative = 1;
constexpr unsigned kCaseGenitive = 2;
constexpr unsigned kCaseDative = 4;
constexpr unsigned kCaseAccusative = 8;
constexpr unsigned kCaseInstrumental = 16;
constexpr unsigned kCasePrepositional = 32;

// Decodes a grammar code until NUL, ']' or a backslash (the result points
// after the ']' or the backslash, or at the NUL), or until '|' (the result
// points at the '|').  type is the type letter to begin with; *type_result
// receives the type letter in force at each code letter.  sem and selector
// (char[2]) may be null.
char* get_rgramc(const char* code, unsigned char* type_result, GramBlock* block,
                 std::uint32_t* sem, int type, char* selector);

// Decodes an entry code (a leading '[' is skipped) into a record:
// kind 0 the R side; kinds 1 and 3 the E side, kind 3 also the R side after
// a '|'; then derives the record's attributes.  The result is the text after
// the code; other kinds do nothing and give the text.
char* er_get_wgram(short kind, const char* info, in_word* word, int type);
// The generator's counterpart: kinds 0 and 2 the R side, then the E side
// after a '|'; kind 1 the E side with re_set_egram.
char* re_get_wgram(short kind, const char* text, in_word* word, int type);

// Derivations of the record's attributes from its blocks.
void er_set_egram(in_word* word, int type);
void re_set_egram(in_word* word, int type, const char* rest);
void er_set_rgram(in_word* word, int type);
void re_set_rgram(in_word* word, int type);
void er_set_vgram(in_word* word, const GramBlock* block);
void re_set_vgram(in_word* word, const GramBlock* block);

// Reads semantic letters into *sem until NUL, ']' or a backslash; the result
// points at the character where it stopped.  sem may be null.
char* get_semantics(const char* text, std::uint32_t* sem);

#endif  // CONCEPT_LEXICON_GRAMCODE_H_
