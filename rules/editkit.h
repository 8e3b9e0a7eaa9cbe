// Small helpers for the built-in actions that edit the words of a match:
// the tests and changes their items are written in (tags, grammar bits,
// texts, neighbours), and the ways an action tells the rule loop where to
// go on.
//
// A word that is not there (a neighbour past either end of the word array
// or of the chain) has no tag, no text, no bits and no features: every test
// on it fails except the negated tag test (X:~V), and every change to it is
// dropped.  Word comparisons ignore the case of A-Z; ending tests are exact
// and count from the word's stored length `len`.
#ifndef CONCEPT_RULES_EDITKIT_H_
#define CONCEPT_RULES_EDITKIT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "foundation/codepage.h"
#include "foundation/util.h"
#include "lexicon/word.h"
#include "parser/pattern.h"
#include "platform/strings.h"
#include "rules/actions.h"

namespace editkit {

// ---- Neighbours ------------------------------------------------------------

// The word after w in the chain (A+, A++, B+).
inline in_word* Next(const in_word* w) { return w != nullptr ? NextWord(w) : nullptr; }

// Entry j of the word array, or null when j is outside it.
inline in_word* At(const SentenceMatch& m, int j) {
  const CEnglishParser* p = m.parser;
  if (j < 0 || j >= p->nwords) return nullptr;
  return p->words[j];
}

// The first position from `from` up to `to` - 1 whose word has the tag, or
// `to` when there is none.
inline int FirstTagged(const SentenceMatch& m, int from, int to, unsigned char tag) {
  for (int j = from < 0 ? 0 : from; j < to; ++j) {
    const in_word* w = At(m, j);
    if (w != nullptr && w->type == tag) return j;
  }
  return to;
}

// ---- Tags --------------------------------------------------------------------

inline bool Is(const in_word* w, unsigned char tag) { return w != nullptr && w->type == tag; }
inline bool IsNot(const in_word* w, unsigned char tag) { return !Is(w, tag); }
// The tag is one of the bytes of set (a byte of 0x80 and above included),
// a text written where it is called: its bytes are compared one by one
// without a branch, in place of a library search through the text.
template <std::size_t N>
inline bool IsIn(const in_word* w, const char (&set)[N]) {
  if (w == nullptr) return false;
  const char c = static_cast<char>(w->type);
  bool in = false;
  for (std::size_t i = 0; i + 1 < N && set[i] != '\0'; ++i) in |= set[i] == c;
  return in && c != '\0';
}
// X -> tag: writes the record's type; the tag string follows at the next
// rebuild.  A blank marks the word for deletion.
inline void Retag(in_word* w, unsigned char tag) { RetagLogged(w, tag); }

// ---- Grammar bits and semantic bits --------------------------------------

inline bool Bit(const in_word* w, int word, int bit) {
  return w != nullptr && GramBit(w->egram, word, bit);
}
inline void SetBit(in_word* w, int word, int bit) {
  if (w != nullptr) GramSet(w->egram, word, bit);
}
inline void ClearBit(in_word* w, int word, int bit) {
  if (w != nullptr) GramClear(w->egram, word, bit);
}
// The bits lo to hi of a grammar word read as a number.
inline std::uint32_t Bits(const in_word* w, int word, int lo, int hi) {
  return w != nullptr ? GramField(w->egram, word, lo, hi) : 0;
}
inline void SetBits(in_word* w, int word, int lo, int hi, std::uint32_t v) {
  if (w != nullptr) GramSetField(w->egram, word, lo, hi, v);
}
inline bool Sem(const in_word* w, int bit) { return w != nullptr && ((w->sem >> bit) & 1u) != 0; }

// ---- Features ---------------------------------------------------------------

inline unsigned Number(const in_word* w) { return w != nullptr ? w->number : 0; }
inline unsigned Tense(const in_word* w) { return w != nullptr ? w->tense : 0; }
inline unsigned Person(const in_word* w) { return w != nullptr ? w->person : 0; }

// ---- Texts ------------------------------------------------------------------

// The word's text equals the literal, ignoring the case of A-Z.
inline bool Eq(const in_word* w, const char* literal) {
  return w != nullptr && plat::StrICmp(w->text, literal) == 0;
}
inline bool EqAny(const in_word* w, std::initializer_list<const char*> literals) {
  for (const char* s : literals)
    if (Eq(w, s)) return true;
  return false;
}
// The word's text ends with the ending (exact, at the stored length), as
// isflex tells, the ending a literal compared here without a call: a text
// that ends before its stored length never matches.
template <std::size_t N>
inline bool Ends(const in_word* w, const char (&ending)[N]) {
  constexpr std::size_t elen = N - 1;
  if (w == nullptr || elen == 0 || w->len <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(w->len);
  if (n < elen || n >= sizeof w->text) return false;
  if (std::memcmp(w->text + (n - elen), ending, elen) != 0) return false;
  return std::memchr(w->text, '\0', n - elen) == nullptr;
}
// Character k (0 or 1) of the text is a capital, a small letter (A-Z, a-z).
// The second character of an empty text is neither.
inline bool Capital(const in_word* w, int k) {
  if (w == nullptr || (k > 0 && w->text[0] == '\0')) return false;
  return isupper_(static_cast<unsigned char>(w->text[k])) != 0;
}
inline bool Small(const in_word* w, int k) {
  if (w == nullptr || (k > 0 && w->text[0] == '\0')) return false;
  return islower_(static_cast<unsigned char>(w->text[k])) != 0;
}

// tran(X) has c: the character occurs in the dictionary information.
inline bool Has(const in_word* w, char c) {
  return w != nullptr && w->tran != nullptr && c != '\0' && std::strchr(w->tran, c) != nullptr;
}
// The dictionary information holds the text.
inline bool Holds(const in_word* w, const char* s) {
  return w != nullptr && w->tran != nullptr && std::strstr(w->tran, s) != nullptr;
}
// The first of the letters that occurs in the dictionary information, read
// from its start; 0 when none does.
inline unsigned char FirstOf(const in_word* w, const char* letters) {
  if (w == nullptr || w->tran == nullptr) return 0;
  const char* p = std::strpbrk(w->tran, letters);
  return p != nullptr ? static_cast<unsigned char>(*p) : 0;
}

// Room left for a text written where `tran` points: the rest of the record's
// own buffer when it points into it, else 0.
inline std::size_t TranRoom(const in_word* w) {
  const auto buf = reinterpret_cast<std::uintptr_t>(w->tranbuf);
  const auto cur = reinterpret_cast<std::uintptr_t>(w->tran);
  if (w->tran == nullptr || cur < buf || cur >= buf + kWordTranSize) return 0;
  return kWordTranSize - static_cast<std::size_t>(cur - buf);
}
// tran(X) := text.  The text goes where `tran` points when that is inside
// the record's own buffer (bounded by what is left of it), otherwise into
// the buffer itself, which `tran` then points to.
inline void SetTran(in_word* w, const char* text) { SetTranslationText(w, text); }
// tran(X) := text, for a replacement text that needs its room: when it does
// not fit where `tran` points, `tran` is set to the start of the record's
// own buffer first (the text replaces the old one whole).
inline void ReplaceTran(in_word* w, const char* text) {
  if (w == nullptr) return;
  if (text != nullptr && std::strlen(text) >= TranRoom(w)) w->tran = w->tranbuf;
  SetTranslationText(w, text);
}
// empty tran(X).
inline void EmptyTran(in_word* w) {
  if (w != nullptr && w->tran != nullptr) w->tran[0] = '\0';
}

// Puts the text in front of the word's pretext; what does not fit in the
// field is cut from its end.
inline void PutPretext(in_word* w, const char* text) {
  if (w != nullptr) insfst(w->pretext, sizeof(w->pretext), text);
}

// ---- Sense choices that more than one action makes ---------------------------

// A "jam(s)" before a taste word (or a B with one of the taste bits) clears
// A 2.21 and marks A as a kind; a "club(s)" before "trump(s)" clears A 2.21,
// 2.20, 5.10 and 3.22 and marks it; a "club(s)" before a B with 5.29 or 4.25
// clears A 2.21 and 3.22 and sets A 4.11; a sour or bitter B after an A with
// 1.4-5 = 1 or 4.1 gets its taste mark.
inline void JamClubAndTaste(in_word* A, in_word* B) {
  // The tests only read: the two texts of A first, the five of B last.
  if (EqAny(A, {"jams", "jam"}) &&
      (Bit(B, 3, 31) || Bit(B, 4, 1) || Bits(B, 1, 2, 3) == 1 || Bit(B, 2, 17) || Bit(B, 5, 17) ||
       EqAny(B, {"sweet", "tasty", "moldy", "mouldy", "musty"}))) {
    ClearBit(A, 2, 21);
    A->kindmark = 1;
  }
  if (EqAny(B, {"trump", "trumps"}) && EqAny(A, {"clubs", "club"})) {
    ClearBit(A, 2, 21);
    ClearBit(A, 2, 20);
    ClearBit(A, 5, 10);
    ClearBit(A, 3, 22);
    A->kindmark = 1;
  }
  if (EqAny(A, {"club", "clubs"}) && (Bit(B, 5, 29) || Bit(B, 4, 25))) {
    ClearBit(A, 2, 21);
    ClearBit(A, 3, 22);
    SetBit(A, 4, 11);
  }
  if ((Bits(A, 1, 4, 5) == 1 || Bit(A, 4, 1)) && (Eq(B, "sour") || Ends(B, "itter"))) B->tastemark = 1;
}

// A "stream(s)" or "pass(es)" B after a word X with 4.6: X is tagged 'A', B
// 'N'; B loses 5.6 and gets 1.20 (stream) or 5.16 (pass).
inline void StreamOrPassAfter(in_word* X, in_word* B) {
  if (Bit(X, 4, 6) && EqAny(B, {"stream", "streams"})) {
    Retag(X, 'A');
    Retag(B, 'N');
    ClearBit(B, 5, 6);
    SetBit(B, 1, 20);
  }
  if (Bit(X, 4, 6) && EqAny(B, {"pass", "passes"})) {
    Retag(X, 'A');
    Retag(B, 'N');
    ClearBit(B, 5, 6);
    SetBit(B, 5, 16);
  }
}

// ---- The rule loop ----------------------------------------------------------

// The rebuild of an action.  An action that changes tags only by Retag,
// called on a sentence as its last rebuild left it, brings up to date only
// the words it retagged.
inline void Rebuild(SentenceMatch& m) {
  if (m.freshIn && m.retagsOnly) {
    m.parser->RebuildRetagged(g_retagLog);
  } else {
    m.parser->RebuildTags();
  }
}

// The rebuild as the action's last change: the sentence is then as the
// rebuild left it, which the next action may take as its start.
inline void RebuildLast(SentenceMatch& m) {
  Rebuild(m);
  m.freshOut = true;
}

// Matching resumes after the match (i := r).
inline SentenceActionEnd AfterMatch(SentenceMatch& m) {
  m.i = m.r;
  return kActionResume;
}
// Rebuild, then matching resumes after the match.
inline SentenceActionEnd RebuildAfter(SentenceMatch& m) {
  Rebuild(m);
  m.freshOut = true;
  return AfterMatch(m);
}
// RebuildAfter for an action that changed nothing: the rebuild is left out
// when the sentence is as its last rebuild left it.
inline SentenceActionEnd RebuildAfterUnchanged(SentenceMatch& m) {
  if (!m.freshIn) Rebuild(m);
  m.unchanged = m.freshIn;  // no rebuild: nothing changed at all
  m.freshOut = true;
  return AfterMatch(m);
}
// Matching resumes at i + 1.
inline SentenceActionEnd AtNext(SentenceMatch&) { return kActionResume; }
// Matching resumes at i + 2.
inline SentenceActionEnd SkipOne(SentenceMatch& m) {
  ++m.i;
  return kActionResume;
}
// The rule is not tried again in this sentence: the start position becomes
// the word count.
inline SentenceActionEnd Once(SentenceMatch& m) {
  m.i = m.parser->nwords;
  return kActionResume;
}
// The rule's result is applied generically, then matching resumes after the
// match.
inline SentenceActionEnd ApplyRule(SentenceMatch&) { return kActionApplyResult; }

}  // namespace editkit

#endif  // CONCEPT_RULES_EDITKIT_H_
