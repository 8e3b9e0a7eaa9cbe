// The reading of a word that its neighbours settle when its concepts are
// chosen: a word still noun-or-verb after a modal, after a subject pronoun
// or after a noun subject before an object, and a word with a noun
// reading that the rules read as a verb right after an article or a
// possessive.
#ifndef CONCEPT_RULES_READINGS_H_
#define CONCEPT_RULES_READINGS_H_

#include "rules/actions.h"

// Retags the word m.A (at position m.i of the word array) when its
// neighbours settle its reading; true when it did.
bool SettleReading(SentenceMatch& m);

#endif  // CONCEPT_RULES_READINGS_H_
