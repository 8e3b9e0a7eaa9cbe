// Word combinations: dictionary keys of several words.
//
// A key of two or more words separated by single blanks is a word
// combination (a fixed phrase, a compound, a phrasal verb); a key word '~'
// stands for one optional word of the sentence, the gap word ("take ~ off"
// matches "take off" and "take it off").  The information after the '*'
// begins with:
//   '$'        a model: never applied by the finder, kept on the word as a
//              ModelEntry (pattern: the key words not yet compared; result:
//              the information after the '$') for the parser's lexical rules;
//   'W' or 'w' word by word: a sequence of parts, one for each word of the
//              match, each with an optional code letter and its translation;
//              with 'w' the first word keeps its own analysis.  A part ends
//              at a blank (the next part has the code 'w'), an upper-case
//              letter (the next part's code), '#' (a literal word up to the
//              next '#'), '~' (the gap word is placed here), or at '/', ';'
//              or a backslash, which end the parts: ';' adds an alternative
//              to the last word's translation, '/' a variant to the first
//              word's, a backslash gives the combination's source form;
//   any other code letter: the words become one record with that code and
//              the rest of the information as its translation.
//
// While CFinder::FindWord looks a word up it walks the entries that begin
// with the word (FindWordComb), matches their key words against the
// following words of the sentence (FindWc) and applies the longest match
// (HandleWc; CDeFinder's applier is in combine.cpp).  Entries that begin
// with the word but do not match are kept on the record where the mismatch
// was found: '$' entries as models, the others in the word's ModelNode
// blocks, which the second pass (FindWordsw) tries again with a looser
// comparison (accents and case ignored, a word's lemma accepted).
//
// Words marked 'w' were made or merged by an applied combination; a gap
// word taken out of the sentence is marked 'W'.  A merged record's `len`
// never exceeds its text.
#ifndef CONCEPT_LEXICON_COMBINE_H_
#define CONCEPT_LEXICON_COMBINE_H_

#include <cstddef>

#include "lexicon/definder.h"
#include "lexicon/finder.h"

// The longest kept entry the second pass applies (longer ones are cut).
constexpr std::size_t kMaxCombinationEntry = 255;

#endif  // CONCEPT_LEXICON_COMBINE_H_
