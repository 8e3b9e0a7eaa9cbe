// Phrasal verbs: three built-in actions of pass 1 that recognise a verb form
// with its particle or object (pull down, back up, change hands), or a
// particle after a verb that stands before the first word of the match
// (action 215).  For each verb of their lists they set and clear grammar
// bits of the verb, so that concept attribution sees the phrase's meaning,
// mark some words, replace a few dictionary texts, and mostly delete the
// particle (tag blank, dropped at the rebuild that ends the action).
//
// Actions 6 and 209 hold two versions of one list for two rules that differ
// in the gap they allow between verb and particle.  The lists are data
// (rules/tables/phrasal.txt, read by ActionLists of rules/wordlists.h).
#ifndef CONCEPT_RULES_PHRASAL_H_
#define CONCEPT_RULES_PHRASAL_H_

#include "rules/actions.h"
#include "rules/wordlists.h"

// The phrasal-verb lists, compiled into the program in their loaded form
// (the build stops on a line that does not parse).
const ActionLists& PhrasalTable();

// Pass-1 action <value>.  Action 6 and 215 resume after the match, 209 at
// i + 1; all three end with a rebuild.
SentenceActionEnd Pass1Phrasal6(SentenceMatch& m);
SentenceActionEnd Pass1Phrasal209(SentenceMatch& m);
SentenceActionEnd Pass1Phrasal215(SentenceMatch& m);

#endif  // CONCEPT_RULES_PHRASAL_H_
