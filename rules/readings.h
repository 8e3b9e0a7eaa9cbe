// The reading of a word that its neighbours settle when its concepts are
// chosen: a word still noun-or-verb after a modal, after a subject pronoun
// or after a noun subject before an object, or at the start of a sentence
// or a clause before its object (an imperative); a word with a noun
// reading that the rules read as a verb right after an article or a
// possessive, or at the end of a noun phrase before its verb; and an -ing
// form or a past participle whose entry is a noun, read as its verb with
// the codes of the verb's entry; and a verb joined with "in", "on" or "at"
// whose particle begins a phrase of its own (a phrase of time, a noun
// without a determiner after a verb of motion, or a noun phrase after a
// passive participle), read as the verb alone.
#ifndef CONCEPT_RULES_READINGS_H_
#define CONCEPT_RULES_READINGS_H_

#include <cstdint>
#include <string>

#include "lexicon/word.h"
#include "rules/actions.h"

// Retags the word m.A (at position m.i of the word array) when its
// neighbours settle its reading; true when it did.
bool SettleReading(SentenceMatch& m);

// The noun reading that the entry line of an -s form, a plural and a verb,
// names after its source ("watches*z[]NwatchesVwatch\\watch\\[K]watch\\"): its
// codes, read as a noun's, and its singular; false when the line has none.
bool NounReadingOf(const char* line, GramBlock* codes, std::uint32_t* sem, std::string* singular);

// Gives the word m.A, read as a plural noun, the codes and singular of the
// noun reading its entry names beside its source (an -s form that is also
// a verb); true when it did.
bool TakeNounReading(SentenceMatch& m);

#endif  // CONCEPT_RULES_READINGS_H_
