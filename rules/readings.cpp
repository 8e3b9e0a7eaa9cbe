// The reading of a word that its neighbours settle when its concepts are
// chosen.  The tag tables settle noun-or-verb words only after the concepts
// are printed, so that a verb left noun-or-verb got the lines of its noun
// ("can always support two" => delivery) and a noun read as a verb those of
// its verb ("a shop assistant" => get).
#include "rules/readings.h"

#include "rules/editkit.h"

using namespace editkit;

namespace {

// An adverb or "not" between a verb and what it governs ("can always",
// "must not").
bool IsAdverb(const in_word* w) { return IsIn(w, "DdK"); }

// A modal, or an auxiliary that a base form follows ("will", "shall",
// "don't").
bool IsModal(const in_word* w) { return IsIn(w, "Ux"); }

// The subject pronouns, with the number of a present verb that agrees with
// them: 1 the -s form (he, she, it), 0 the base form (I, we, they).  "You"
// and "it" may be objects ("give you support"), so "you" counts only with
// an adverb between and "it" only before an -s form, which no object noun
// takes.
int SubjectNumber(const in_word* w) {
  if (!Is(w, 'R')) return -1;
  if (EqAny(w, {"he", "she", "it"})) return 1;
  if (EqAny(w, {"I", "we", "they", "you"})) return 0;
  return -1;
}

// A determiner that no verb follows: an article, a possessive determiner,
// "every" and "each" ("her" may be the object before a verb: "let her go").
bool IsNounDeterminer(const in_word* w) {
  return Is(w, 'T') || (Is(w, 'O') && EqAny(w, {"my", "your", "his", "its", "our", "their", "every", "each"}));
}

// A word that begins a noun phrase after a verb: an article or a
// determiner, which cannot follow a noun within one phrase.
bool BeginsObject(const in_word* w) { return IsIn(w, "TO"); }

// A determiner of a singular noun.
bool IsSingularDeterminer(const in_word* w) {
  return EqAny(w, {"a", "an", "every", "each", "this", "another"});
}

}  // namespace

bool SettleReading(SentenceMatch& m) {
  in_word* w = m.A;
  if (w == nullptr) return false;
  const in_word* before = At(m, m.i - 1);
  const in_word* after = Next(w);

  // The word before, adverbs left out.
  int j = m.i - 1;
  while (IsAdverb(At(m, j))) --j;
  const in_word* left = At(m, j);

  // After a modal or an auxiliary of the future or the negation ("will",
  // "shall", "don't"), a word read as a noun that has a verb reading is the
  // verb: "might miss", "can finally pay".  (A capital may begin a name
  // whose text holds the letter of the verb reading.)
  if (Is(w, 'N') && IsModal(left) && w->number == 0 && Tense(w) == 0 && Small(w, 0) && Has(w, 'V')) {
    Retag(w, 'V');
    return true;
  }

  if (Is(w, 'Z')) {
    const bool adverbBetween = j < m.i - 1;
    // After a modal: "can always support", "must not touch", "don't know".
    bool verb = IsModal(left) && w->number == 0;
    // After a subject pronoun, in the form that agrees with it: "we often
    // walk", "it counts".
    const int subject = SubjectNumber(left);
    if (subject >= 0 && subject == w->number && (!Eq(left, "you") || adverbBetween) &&
        (!Eq(left, "it") || subject == 1))
      verb = true;
    // The -s form after a singular noun, where an object follows or the noun
    // has a determiner of a singular: "the price rises every spring", "every
    // vote counts" (a compound of two nouns takes no object and no such
    // determiner before a plural).
    if (w->number == 1 && Is(before, 'N') && before->number == 0 && !Ends(before, "'s") &&
        (BeginsObject(after) || IsSingularDeterminer(At(m, m.i - 2))))
      verb = true;
    if (verb && Has(w, 'V')) {
      Retag(w, 'V');
      return true;
    }
    return false;
  }

  // A verb right after an article or a possessive is the noun: "a shop
  // assistant", "the decline".
  if (Is(w, 'V') && Tense(w) == 0 && IsNounDeterminer(before) && Has(w, 'N')) {
    Retag(w, 'N');
    return true;
  }
  return false;
}
