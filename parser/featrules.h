// The feature rule pass: the last pass of CParser::Parse, after the tag and
// lexical passes.  It settles what the generator reads when it chooses
// translations and forms: tense and aspect marks (`tense`, `feat_tf`,
// `feat_m`), person and number, sense letters, texts put before a word
// (`pretext`), and a few tags and word orders.
//
// Two tables of pattern rules, kept as data (parser/tables/feat1.rules and
// feat2.rules) in the text form of parser/pattern.h: the first runs over the
// plain word array, the second over the phrase heads of the third grouping
// variant.  A rule whose action value is not 0 runs a built-in action of its
// table.  At the end the sense selectors of the sentence are paired.
#ifndef CONCEPT_PARSER_FEATRULES_H_
#define CONCEPT_PARSER_FEATRULES_H_

#include "parser/pattern.h"

class CChunkParser;
struct in_word;

// The loaded table 1 or 2; for any other number an empty table.
const PatternTable& FeatureRuleTable(int table);
// 0 when both tables loaded, else the number of the first that did not (it
// is then empty).
int FeatureRuleStatus();

// The body of CEnglishParser::RunFeatureRules over the parser's sentence
// queue and arrays; returns the final value of `modified`.  Nothing happens
// (0) for a parser without a tag string.
short RunFeaturePass(CChunkParser* p);

// The rule loop of one table over the parser's current arrays (the plain
// words for table 1, the phrase heads for table 2): the rules (ended by a
// null pattern) run in order with the built-in actions of that table.
// Table 1 rebuilds after a rule that deleted a word; table 2 does not.
// `fresh`: nothing has changed the sentence since the arrays were built by
// a rebuild.
void RunFeatureRuleLoop(CChunkParser* p, int table, const PatternRule* rules, bool fresh = false);

#endif  // CONCEPT_PARSER_FEATRULES_H_
