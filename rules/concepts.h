// Concept attribution: the concept table and its evaluator.
//
// Built-in action 243 of pass 1 runs once for every attributable word of a
// sentence.  It opens "meaning.txt" and "theme.txt" (working directory,
// append mode), runs the word through the concept table and closes both
// files again.  Every rule whose condition holds fires, in table order, and
// none stops the others, so one word may print the same concept more than
// once.  A firing rule, in this order: sets the word's digging mark; writes
// its stream keywords to the result-file stream (rules/themes.h; it is
// closed while concept attribution runs, so these lines go nowhere); prints
// its concept line on standard output; appends its meaning keyword to
// "meaning.txt"; appends its theme keyword to "theme.txt".
//
// The table is data (rules/tables/concepts.txt), one line per run of rules:
//
//   # adjective group; when type≠N and {type=A, type=D, prevtag=A, prevtag=d}
//   - "calm" [s; m]: unperturbed, unflurried | lulls; when ruleform≠1
//
// A line "# name" opens a section of top-level rules; "# name; when cond"
// opens a group whose guard is tested once per word, before its rules.  An
// entry line holds a concept in quotes (or "(no console line)"), its output
// marks in brackets (m, m: "kw", s, s: "kw", t: "kw", digmark, no leading
// blank, two blanks before the concept) and, after the colon, its rules
// separated by " | ".  A rule is [ING: | ING1: | ING2: ] followed by a word
// list, " except " and a list, "; when " and conditions, in that order, each
// of them optional ("when ..." or "except ..." when nothing comes before).
// "ING:" stands for two rules, under ING1 and then under ING2.  List items:
// a word or phrase (compared ignoring the case of A-Z), -ending (exact, at
// the word's stored length), ^stem!c (the information text at the stem
// index), "or" and a condition.  Conditions: atoms joined by " and "; braces
// hold alternatives, parentheses inside them an and-joined alternative.
#ifndef CONCEPT_RULES_CONCEPTS_H_
#define CONCEPT_RULES_CONCEPTS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct in_word;
namespace conceptimage {
struct Table;
}

// How a rule shows its concept on the console.
enum ConceptLineForm : unsigned char {
  kConceptLineNone,       // no console line
  kConceptLineNormal,     // " \<text>\=> concept"
  kConceptLineNoBlank,    // "\<text>\=> concept"
  kConceptLineTwoBlanks,  // " \<text>\=>  concept"
};

// The outputs of a rule (shared by all rules of one table line).
struct ConceptOutputs {
  std::string concept_text;          // empty when the form is kConceptLineNone
  ConceptLineForm form = kConceptLineNormal;
  std::string meaning;               // keyword for "meaning.txt"; empty: none
  std::string theme;                 // keyword for "theme.txt"; empty: none
  std::vector<std::string> stream;   // keywords for the result-file stream, in order
  bool digmark = false;              // sets in_word.digmark
};

// A section of the table: top-level rules, or a guarded group.
struct ConceptSection {
  std::string name;
  bool guarded = false;
  int first = 0;  // first rule number of the section
  int last = -1;  // last rule number (first - 1 when the section is empty)
};

// A concept table parsed from its text.  Rules are numbered from 1 in table
// order.
class ConceptTable {
 public:
  ConceptTable();
  // The table whose loaded form is image (rules/conceptimage.h): it is
  // searched in place and must outlive the table.
  explicit ConceptTable(const conceptimage::Table& image);
  ~ConceptTable();
  ConceptTable(const ConceptTable&) = delete;
  ConceptTable& operator=(const ConceptTable&) = delete;

  // Replaces the table by the one in text.  Returns 0, or the 1-based number
  // of the first line that is not well-formed; the table is then empty.
  // Lines end with LF or CR LF; the last one may lack its line end.
  int Load(const char* data, std::size_t size);

  // The table in its notation, every line ended by "\n".
  std::string Print() const;
  // The loaded form (valid while the table lives and is not loaded again).
  const conceptimage::Table& Image() const;

  int RuleCount() const;
  // Outputs and section of rule n (1 to RuleCount()).
  const ConceptOutputs& Outputs(int n) const;
  int SectionOf(int n) const;
  int SectionCount() const;
  const ConceptSection& Section(int s) const;

  // The rules that fire for word A, in table order, found through the index
  // of what each rule needs (a word, ending or stem of its list or of a
  // condition, a grammar bit, a field's value).  endch is the character that ended the
  // sentence.  Stem tests read A's information text from the first letter
  // after its leading code letter.  A word met before (the same text,
  // information text, fields and grammar bits) is not searched again: only
  // the rules that read the next word or endch are tested again.
  void Match(const in_word* A, short endch, std::vector<int>* fired) const;
  // Whether rule n fires for A (its section's guard included), tested on its
  // own without the index.
  bool Holds(int n, const in_word* A, short endch) const;

  // The whole action for A: opens the two keyword files, fires the rules
  // and closes the files (while a ResultFileScope lives, keeps them open
  // for the next word; they are flushed once a sentence).  Returns the
  // number of rules that fired.
  int Attribute(in_word* A, short endch) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's concept table, compiled into the program in its loaded form
// (the build reads rules/tables/concepts.txt and stops on a bad line).
const ConceptTable& ConceptRules();

// Built-in action 243 of pass 1: concept attribution of A (the word of the
// one-word match), with CParser.endch.  The shared index of the actions
// plays no part: the stem tests find their place in the information text.
// A delimiter record is not attributed.  The rule loop then goes on with
// i := r.
void AttributeConcepts(in_word* A, short endch);

#endif  // CONCEPT_RULES_CONCEPTS_H_
