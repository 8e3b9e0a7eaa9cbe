// The rule tables of the three sentence-rule passes, kept as data files
// (rules/tables/sentence1.rules to sentence3.rules) in the text form of
// parser/pattern.h and decoded on first use.  Rules are numbered from 1 in
// each table; the actions of a pass refer to rules by these numbers.
#ifndef CONCEPT_RULES_RULETABLES_H_
#define CONCEPT_RULES_RULETABLES_H_

#include "parser/pattern.h"

// The loaded table of pass 1, 2 or 3; for any other pass an empty table.
const PatternTable& SentenceRuleTable(int pass);

// The rules of pass 1, 2 or 3, ended by a record with a null pattern (for any
// other pass the end record alone).
inline const PatternRule* SentenceRules(int pass) { return SentenceRuleTable(pass).Rules(); }

// 0 when the three tables loaded, else the pass whose table did not load
// (its table is then empty).
int SentenceRuleStatus();

#endif  // CONCEPT_RULES_RULETABLES_H_
