// An observer of the rules that fire, for the developers' trace tool
// (tools/trace.cpp).  The program sets none: each place where a rule fires
// tests one pointer and goes on, so the program's work and output stay as
// they are.
#ifndef CONCEPT_PARSER_RULETRACE_H_
#define CONCEPT_PARSER_RULETRACE_H_

struct in_word;
struct PatternRule;

class RuleObserver {
 public:
  virtual ~RuleObserver() = default;
  // A pattern rule of a table matched the entries start..end (inclusive) of
  // array a: a sentence, tag, feature, segment or list-marker rule.  The
  // rule is the table's own record, or (segment and list-marker rules) a
  // record made for the try that shares the table's pattern text.
  virtual void PatternRuleFired(const PatternRule& rule, in_word* const* a, short start,
                                short end) = 0;
  // A lexical rule that word w carries (its model m) fired on w.
  virtual void LexicalRuleFired(const in_word* w, int m) = 0;
  // Rule n of the concept table fired for word w.
  virtual void ConceptRuleFired(const in_word* w, int n) = 0;
};

// The observer in force; null in the program.
extern RuleObserver* g_ruleObserver;

#endif  // CONCEPT_PARSER_RULETRACE_H_
