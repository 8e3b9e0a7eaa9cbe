// The sentence rules: three ordered passes of pattern rules over the word
// array of every sentence (CEnglishParser::RunSentenceRules).
//
// Pass 1 and pass 2 run over the words, pass 3 over the phrase groups.  A
// rule whose action value names a built-in action of its pass runs that
// action (rules/actions.h) on the match; every other rule applies its result
// string.  A rule is tried at every start position from left to right, and
// after a match the scan goes on after it, so matches of one rule never
// overlap.  At its end the method reads one key from the console.
#ifndef CONCEPT_RULES_DRIVER_H_
#define CONCEPT_RULES_DRIVER_H_

#include "parser/parser.h"
#include "parser/pattern.h"
#include "rules/actions.h"

// Finds the built-in action of a pass for an action value (null: none).
typedef SentenceAction (*SentenceActionLookup)(int pass, int value);

// The body of CEnglishParser::RunSentenceRules over the given tables of
// passes 1 to 3 (each ended by a null pattern; a null table is empty) with
// the actions that lookup finds (null: none).  Returns 1 when the passes ran
// to their end and the key was read, 0 when an action ended them early (or
// the parser is not open).
short RunSentencePasses(CEnglishParser* parser, const PatternRule* const tables[3],
                        SentenceActionLookup lookup);

#endif  // CONCEPT_RULES_DRIVER_H_
