// The tag rule pass (CEnglishParser::RunTagRules) and the question pass
// (CEnglishParser::RunQuestionRules).
//
// The tag pass corrects part-of-speech tags, agreement features, sense
// letters and some translation texts by three ordered tables of pattern
// rules: the first over the word array, the second over the heads of the
// phrase groups (grouping of the first variant), the third over the word
// array again after ungrouping.  A rule whose action value names one of its
// table's built-in actions runs that action on the match; every other rule
// applies its result.  The tables are kept as data files
// (parser/tables/tag1.rules to tag3.rules, question.rules) in the text form
// of parser/pattern.h and decoded on first use.
#ifndef CONCEPT_PARSER_TAGRULES_H_
#define CONCEPT_PARSER_TAGRULES_H_

#include "parser/parser.h"
#include "parser/pattern.h"

// The loaded tag table 1, 2 or 3; for any other number an empty table.
const PatternTable& TagRuleTable(int n);
// Its rules, ended by a record with a null pattern.
inline const PatternRule* TagRules(int n) { return TagRuleTable(n).Rules(); }

// The question table (it holds no rule).
const PatternTable& QuestionRuleTable();

// 0 when every table loaded, else the number of the first table that did not
// (1 to 3 the tag tables, 4 the question table); that table is then empty.
int TagRuleStatus();

// Runs one table with the rule loop of the passes and the built-in actions of
// tag table `pass` (1 to 3; any other value: no actions, every rule applies
// its result).  The parser's word array must be built; `fresh`: nothing has
// changed the sentence since that build.
void RunTagTable(CParser* parser, int pass, const PatternRule* table, bool fresh = false);

// The body of CEnglishParser::RunTagRules over the given three tables (each
// ended by a null pattern; a null table is empty): table 1 over the words,
// then grouping, the question rules for a sentence that ended with '?',
// table 2 over the heads, ungrouping, table 3 over the words.  Returns 1.
short RunTagPasses(CParser* parser, const PatternRule* const tables[3]);

// The body of CEnglishParser::RunQuestionRules over the given table: the rule
// loop over the word array as it stands.  Returns `modified` at its end.
short RunQuestionPass(CParser* parser, const PatternRule* table);

#endif  // CONCEPT_PARSER_TAGRULES_H_
