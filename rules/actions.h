// Built-in actions of the sentence rules: what an action sees of a match,
// how it tells the rule loop where to go on, and the one table that finds
// the action of a pass for a rule's action value.
#ifndef CONCEPT_RULES_ACTIONS_H_
#define CONCEPT_RULES_ACTIONS_H_

#include "parser/parser.h"
#include "parser/pattern.h"

// One match of a rule, handed to its built-in action.
struct SentenceMatch {
  CEnglishParser* parser;   // words, tags, nwords, endch, RebuildTags ...
  const PatternRule* rule;  // the rule that matched (its result string)
  int pass;                 // 1, 2 or 3
  in_word* A;               // words[i], the first matched word
  in_word* B;               // words[r], the last matched word
  in_word* P;               // words[r - 1], the word before B (before A for a one-word match)
  int i;                    // start position; the loop goes on at i + 1
  short r;                  // position of the last matched word
  short* k;                 // the shared index of the sentence (starts at 0)
  // On the way in: nothing has changed the sentence since its last rebuild,
  // so a rebuild now would change nothing.
  bool freshIn = false;
  // Set by an action that knows it: on return nothing has changed the
  // sentence since its last rebuild.
  bool freshOut = false;
  // Set by an action that knows it: it changed nothing that the pattern
  // matcher, the word positions or a rebuild read (the chain, the arrays,
  // the words' tags, texts, lemmas and dictionary texts).
  bool unchanged = false;
  // Set by an action that knows it: it wrote no word's text, lemma or main
  // word, made or merged no record, and changed tags only by
  // editkit::Retag.  Its pass then reads again only the words it retagged,
  // when the word array is as it was.  Nor did it write what the rebuild's
  // per-record hook reads besides the tag (CChunkParser::NormalizeTag: a
  // `savedtag`, a `prevtag` of Z, z, V or u, the grammar bits 6.6, 6.27,
  // 8.5, 8.12 and 8.18), so that its rebuild, on a sentence as the last
  // rebuild left it, brings up to date only the words it retagged.
  bool retagsOnly = false;
};

// How an action ends.  With kActionResume the loop goes on at i + 1 with i
// as the action left it: most actions set i := r, some leave i unchanged.
enum SentenceActionEnd {
  kActionResume,       // go on at i + 1
  kActionApplyResult,  // apply the rule's result generically (i := r), then go on
  kActionEndRules,     // end the sentence rules at once, without the key read
};

typedef SentenceActionEnd (*SentenceAction)(SentenceMatch& m);

// 1 when the pass (1 to 3) has a built-in action for the value, else 0 (the
// rule then applies its result).
int HasSentenceAction(int pass, int value);

// The built-in action of the pass for the value, or null when there is none.
// An action that is not built yet resumes after the match (i := r) and
// changes nothing.
SentenceAction FindSentenceAction(int pass, int value);

// The entry of the action values whose action changes nothing: i := r.
SentenceActionEnd SentenceActionWithoutEffect(SentenceMatch& m);

#endif  // CONCEPT_RULES_ACTIONS_H_
