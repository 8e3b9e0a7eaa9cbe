// Word-list decisions, and the action lists they are kept in.
//
// A few built-in actions of pass 1 hold long lists of words with a decision
// for each: every entry tests the words of the match (their tags, texts,
// endings, grammar bits, marks and dictionary information) and, when its
// test holds, sets and clears grammar bits, retags or deletes words, writes
// marks, replaces a dictionary text or prints a concept line.  The lists
// are data (rules/tables/*.txt) in the notation of the rule documentation,
// one action per block:
//
//   - **Action 193** (rule 597 "[VEeuXxYU]<KkDdA>[ANP]"):
//     - If tran(B) has A: B.rulemark := 1, B -> `A`.
//     ...
//     - rebuild. Resumes after the match.
//
// ActionLists parses such a text once and runs an action's entries on a
// match: each entry is tested in turn on the words as the entries before it
// left them, so several can hold for one match.  Words are A, B, P and the
// words after A and B in the sentence chain (A+, A++, B+).  Text
// comparisons ignore the case of A-Z; ending tests are exact and count from
// the word's stored length.  A word that is not there fails every test
// (but the negated ones) and takes no change.
#ifndef CONCEPT_RULES_WORDLISTS_H_
#define CONCEPT_RULES_WORDLISTS_H_

#include <cstddef>
#include <memory>
#include <string>

#include "rules/actions.h"

namespace actionimage {
struct Table;
}

class ActionLists {
 public:
  ActionLists();
  // The lists whose loaded form is image (rules/actionimage.h): searched in
  // place, it must outlive the lists.
  explicit ActionLists(const actionimage::Table& image);
  ~ActionLists();
  ActionLists(const ActionLists&) = delete;
  ActionLists& operator=(const ActionLists&) = delete;

  // Parses the text (LF or CR LF line ends; empty lines are skipped).
  // Returns 0, or the number (from 1) of the first line that does not
  // parse; the lists are then empty and error() says what is wrong.
  int Load(const char* text, std::size_t size);
  // The lists in their notation, one line per header and entry, LF ends.
  std::string Print() const;
  const std::string& error() const;
  // The loaded form (valid while the lists live and are not loaded again).
  const actionimage::Table& Image() const;

  // Actions held, and for one action (0 or -1 when it is not held): its
  // entries (the closing line counted), its rule number, its pattern as
  // written between the quotes.
  int Count() const;
  int Entries(int action) const;
  int Rule(int action) const;
  std::string Pattern(int action) const;

  // Runs the entries of the action on the match and ends as its list says
  // (rebuild or not; after the match or at i + 1).  An action that is not
  // held changes nothing and resumes after the match.
  SentenceActionEnd Run(int action, SentenceMatch& m) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The word lists of pass 1 (rules/tables/wordlists.txt), compiled into the
// program in their loaded form (the build stops on a line that does not
// parse).
const ActionLists& WordListTable();

// Pass-1 action <value>: a word's semantic bits by its tag and text (76);
// verbs of cooking, gain, dating and celebration (175); adjectives after
// verbs and "lie" with a preposition (193); verb-object pairs (206) and
// modifier-noun pairs (207).
SentenceActionEnd Pass1WordList76(SentenceMatch& m);
SentenceActionEnd Pass1WordList175(SentenceMatch& m);
SentenceActionEnd Pass1WordList193(SentenceMatch& m);
SentenceActionEnd Pass1WordList206(SentenceMatch& m);
SentenceActionEnd Pass1WordList207(SentenceMatch& m);

#endif  // CONCEPT_RULES_WORDLISTS_H_
