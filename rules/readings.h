// The reading of a word that its neighbours settle when its concepts are
// chosen: a word still noun-or-verb after a modal (adverbs between, also
// joined by "and" or a comma), after a subject pronoun or after a noun
// subject before an object, or at the start of a sentence or a clause
// before its object (an imperative; a demonstrative "that" may begin it;
// at the sentence's start a noun without a determiner that a bracket
// follows may be the object where no verb follows); a noun-or-verb -s
// form right after a verb, after adjectives that follow a determiner, or
// ending the object of "make", "let", "help" or "have", or right after
// "to" (an -s form is no infinitive: "left to weeds") is the plural noun;
// a noun-or-verb after a numeral that follows a preposition or a
// determiner is the noun it counts ("in one place");
// a word with a noun reading (or a noun entry) that the rules read as a
// verb right after an article, a possessive or "no", or at the end of a
// noun phrase before its verb;
// and an -ing form or a past participle whose entry is a noun, read as its
// verb with the codes of the verb's entry (an -ing form after "be" before
// an object or where the clause goes on without one: "is opening."; after
// "by", "for", "before", "after", "without" or "on" before an object, a
// particle, a noun or the clause's end: "by signing up"); and a
// verb joined with "in", "on" or "at"
// whose particle begins a phrase of its own (a phrase of time, a numeral
// above one for its determiner and adjectives before its noun included, a noun
// without a determiner after a verb of motion, or a noun phrase after a
// passive participle), read as the verb alone.  An adjective whose entry
// names a noun written as it, at the end of a noun phrase after its
// determiner ("his first flat."), and a past whose entry names such a noun,
// after an article or a possessive before a verb ("the thought scared
// him"), and a simple past with such a noun before a noun where no subject
// precedes it ("more rose blossoms"), are that noun, with the codes the
// entry of its plural carries; and
// "left" or "right" after a verb of motion or of turning ("turn left") is
// the adverb of direction.  A pronoun that is a noun too ("mine", "nobody")
// is the noun after a determiner ("the mine"); an -ing noun whose entry has
// no codes and names no verb ("jamming") is the -ing form of its verb where
// a verb is due ("is jamming", "keeps jamming").  A word the rules read
// as a verb that is settled as the noun of its entry keeps only the codes
// that entry gives ("trimmed his beard and": not the movement of the verb
// "beard").  A comma that closes a clause opening the sentence with "if",
// "when", ... begins a clause ("If it rains, cover the plants").
#ifndef CONCEPT_RULES_READINGS_H_
#define CONCEPT_RULES_READINGS_H_

#include <cstdint>
#include <string>

#include "lexicon/word.h"
#include "rules/actions.h"
#include "rules/editkit.h"

// Retags the word m.A (at position m.i of the word array) when its
// neighbours settle its reading; true when it did.  Only a pronoun, a noun,
// a verb, an adjective or an adverb is settled: other words are told apart
// here, without a call.
bool SettleWordReading(SentenceMatch& m);
inline bool SettleReading(SentenceMatch& m) { return editkit::IsIn(m.A, "RNZVEeAD") && SettleWordReading(m); }

// A noun whose "'s" is split off as "is" ("the result's the same") keeps
// the number and form of its possessive reading, which the lists of
// singular nouns do not take.  While its concepts are chosen it is read
// as the singular noun (its text without the "'s"), when an article
// follows the "'s", which no possessive governs.
class ContractedIsScope {
 public:
  // The form of a singular noun with "'s": number 1, form 2 (most words
  // are told apart here, without a call).
  explicit ContractedIsScope(const SentenceMatch& m) {
    if (m.A != nullptr && m.A->type == 'N' && m.A->tense == 2 && m.A->number == 1) Read(m);
  }
  ~ContractedIsScope() {
    if (w_ != nullptr) PutBack();
  }
  ContractedIsScope(const ContractedIsScope&) = delete;
  ContractedIsScope& operator=(const ContractedIsScope&) = delete;

 private:
  void Read(const SentenceMatch& m);
  void PutBack();
  in_word* w_ = nullptr;  // the word while it carries the reading, else null
  unsigned char number_ = 0;
  unsigned char tense_ = 0;
  short len_ = 0;
};

// An -ing form of a verb while its concepts are chosen.  The word lists of
// the concept table hold a verb's -ing forms in a part that fires on the
// form a rule pass has settled as the progressive of a singular third
// person ("he is threatening"), or on one it has left without that mark and
// given a number or person of its own.  A gerund or a participle that
// nothing settles ("threatening people is", "the hills surrounding the
// town", "referring to") and the progressive of another person ("they are
// threatening") met neither, so that the verb's line was never printed.
// Such a form is read as the -ing form the lists name: a marked
// progressive as the one of the third person, any other as the unsettled
// form.  The reading is put on when the scope begins and taken off when it
// ends, so that the rest of the analysis and the generated text see the
// word as it was.
class IngFormScope {
 public:
  // Only a word tagged as an -ing form is read (most words are told
  // apart here, without a call).
  explicit IngFormScope(in_word* w) {
    if (w != nullptr && (w->type == 'g' || w->type == 'G')) Read(w);
  }
  ~IngFormScope() {
    if (w_ != nullptr) PutBack();
  }
  IngFormScope(const IngFormScope&) = delete;
  IngFormScope& operator=(const IngFormScope&) = delete;

 private:
  void Read(in_word* w);
  void PutBack();
  in_word* w_ = nullptr;  // the word while it carries the reading, else null
  unsigned char number_ = 0;
  unsigned char person_ = 0;
};

// A word read under another tag while its concepts are chosen: the tag
// it had comes back when the scope ends.  The scopes below that read a
// word so choose when.
class TypeScope {
 public:
  TypeScope(const TypeScope&) = delete;
  TypeScope& operator=(const TypeScope&) = delete;

 protected:
  TypeScope() = default;
  ~TypeScope() {
    if (w_ != nullptr) w_->type = type_;
  }
  // Reads w under the tag `type` until the scope ends.
  void Retype(in_word* w, unsigned char type) {
    w_ = w;
    type_ = w->type;
    w->type = type;
  }

 private:
  in_word* w_ = nullptr;  // the word while it carries the reading, else null
  unsigned char type_ = 0;
};

// An adjective whose entry is a verb written as an adjective as well
// ("open*e", "clean*e") carries the verb's codes, which the concept table's
// noun section reads as a noun's ("an open door" => entrance, "a clean
// record" => cleaning).  Where the entry writes the word as an adjective
// and as no noun, while its concepts are chosen the word is read as
// the entry's own verb-or-adjective, which only the verb section takes; the
// rest of the analysis sees the adjective.
class AdjectiveReadingScope : private TypeScope {
 public:
  explicit AdjectiveReadingScope(in_word* w) {
    if (w != nullptr && w->type == 'A' && w->etype == 'e') Read(w);
  }

 private:
  void Read(in_word* w);
};

// The noun reading that the entry line of an -s form, a plural and a verb,
// names after its source ("watches*z[]NwatchesVwatch\\watch\\[K]watch\\"): its
// codes, read as a noun's, and its singular; false when the line has none.
bool NounReadingOf(const char* line, GramBlock* codes, std::uint32_t* sem, std::string* singular);

// Gives the word m.A, read as a plural noun, the codes and singular of the
// noun reading its entry names beside its source (an -s form that is also
// a verb); true when it did.
// Only a noun, or a modifier or an adjective before a noun, is read so:
// other words are told apart here, without a call.
bool TakeNounReadingOf(SentenceMatch& m);
inline bool TakeNounReading(SentenceMatch& m) { return editkit::IsIn(m.A, "NnMA") && TakeNounReadingOf(m); }

// The word m.A is an earlier part of a hyphenated word that the dictionary
// lacks, which the finder split at its hyphens ("copy-boys", "drawing-room"),
// and modifies its last part, a noun: it prints no concept of its own.  An
// adjective, a part before a particle or "like" ("break-up",
// "gentleman-like"), a part before an adjective or a participle
// ("brain-damaged") and a name before a name ("Rolls-Royce") keep theirs.
// Where the dictionary holds the word written as one ("bed-room",
// "re-established") or as a noun with a class written with spaces
// ("card-table"), every part but the last prints none whatever its
// reading, the last carrying that entry's codes (JoinedHyphenScope); a
// particle or "like" as the last part is left out of that.
// Most words are followed by no hyphen, in the analysis or after them:
// they are told apart here, without a call.
bool HyphenPartModifiesHead(const SentenceMatch& m);
inline bool ModifiesHyphenHead(const SentenceMatch& m) {
  const in_word* d = editkit::At(m, m.i + 1);
  return m.A != nullptr && d != nullptr && (d->text[0] == '-' || m.A->punctafter[0] != '\0') &&
         HyphenPartModifiesHead(m);
}

// The last part of a hyphenated word that the finder split, where the
// dictionary holds the word written as one ("bed-room": bedroom,
// "re-established": reestablished) or as a noun with a class written with
// spaces ("fruit-trees": fruit trees): while its concepts are chosen the part
// carries the codes of that entry in place of its own.
class JoinedHyphenScope {
 public:
  // Most words follow no hyphen, in the analysis or after the word before:
  // they are told apart here, without a call.
  explicit JoinedHyphenScope(const SentenceMatch& m) {
    const in_word* d = editkit::At(m, m.i - 1);
    if (m.A != nullptr && d != nullptr && (d->text[0] == '-' || d->punctafter[0] != '\0')) Join(m);
  }
  ~JoinedHyphenScope() {
    if (w_ != nullptr) PutBack();
  }
  JoinedHyphenScope(const JoinedHyphenScope&) = delete;
  JoinedHyphenScope& operator=(const JoinedHyphenScope&) = delete;

 private:
  void Join(const SentenceMatch& m);
  void PutBack();
  in_word* w_ = nullptr;  // the word while it carries the codes, else null
  GramBlock egram_{};
  std::uint32_t sem_ = 0;
};

// The word m.A is "going" of the future "be going to" before a verb's base
// form ("it's going to rain", "are you going to tell him"): no motion is
// meant, and it prints no concept of its own.  "going to London", "going to
// the shop" keep theirs.  Most words are told apart by their first letter
// here, without a call.
bool GoingBeforeVerb(const SentenceMatch& m);
inline bool IsGoingToFuture(const SentenceMatch& m) {
  return m.A != nullptr && (m.A->text[0] == 'g' || m.A->text[0] == 'G') && GoingBeforeVerb(m);
}

// A word the dictionary lacks whose ending gave it a tag ("spirtual": an
// adjective by "-al", "blorfed": a past by "-ed"): no stem of it was found,
// so it has no information.  While its concepts are chosen it is read as
// the unknown word it is, as one with no ending that the lookup knows
// ("leetle"); the rest of the analysis keeps the tag of its ending.  A
// word with a clitic ("gentlemen's", "who'd") and a part of a hyphenated
// word ("good-hearted") are left as they are.
class UnknownWordScope : private TypeScope {
 public:
  // The lookup leaves a word whose stem it did not find at status 1.
  explicit UnknownWordScope(const SentenceMatch& m) {
    if (m.A != nullptr && m.A->status == 1) Read(m);
  }

 private:
  void Read(const SentenceMatch& m);
};

// A word whose entry is a noun and no verb ("driver*N[Hv]driver": no verb
// reading in its information) that a rule has read as a verb ("The lorry
// driver slept in his cab": the second noun of "noun noun verb
// preposition" becomes the verb).  The verb section would read the noun's
// codes as a verb's (driver => drive by its vehicle bit); while its
// concepts are chosen the word is read as the noun it only can be.  The
// rest of the analysis keeps the rules' tag.
class NounEntryScope : private TypeScope {
 public:
  explicit NounEntryScope(in_word* w) {
    if (w != nullptr && w->type == 'V' && (w->etype == 'N' || w->etype == 'n')) Read(w);
  }

 private:
  void Read(in_word* w);
};

// A verb with its subject after it: right after a quotation, its closing
// mark and a comma ('"I think not," said Elinor.', also "?", "!" or a
// dash), or beginning a clause after a comma that a person's name or a
// subject pronoun ends ("..., said Elinor.").  The person is no object of
// the verb: while its concepts are chosen the verb is read as ending its
// clause, with no next word, as where the subject stands before it
// ('"I think not," Elinor said.').
class InvertedSubjectScope {
 public:
  // Only a verb right after a mark: a quotation's or a comma's (most words
  // are told apart here, without a call).
  explicit InvertedSubjectScope(const SentenceMatch& m) {
    const in_word* before = editkit::At(m, m.i - 1);
    if (before != nullptr && before->kind == 'D' && editkit::IsIn(m.A, "VvEF") && m.A->kind == 'W') Read(m);
  }
  ~InvertedSubjectScope() {
    if (w_ != nullptr) w_->next = next_;
  }
  InvertedSubjectScope(const InvertedSubjectScope&) = delete;
  InvertedSubjectScope& operator=(const InvertedSubjectScope&) = delete;

 private:
  void Read(const SentenceMatch& m);
  in_word* w_ = nullptr;  // the verb while it is so read, else null
  QUE* next_ = nullptr;  // its next word in the chain
};

// The word m.A is the auxiliary "do", "does" or "did" of a question, first
// in it or after its question word, with a person as its subject after it
// and the verb's base form after that ("Did Elinor think so?", "what does
// Emma know?"): it means no doing, and prints no concept of its own, as
// before a pronoun ("Did he think so?").  Only a question's words are
// looked at further.
bool AuxiliaryBeforeSubject(const SentenceMatch& m);
inline bool IsQuestionAuxiliary(const SentenceMatch& m) {
  return m.parser->endch == '?' && AuxiliaryBeforeSubject(m);
}

#endif  // CONCEPT_RULES_READINGS_H_
