// The tag rule pass and the question pass.
//
// Words of a match: F at the match start j, L at the match end e, P at
// e - 1.  "Tag X c" sets X's `type` only; the tag string follows at the next
// rebuild (or at once where an action says so).  Actions that rebuild do so
// when they are done with the records of the match, so a record that a
// rebuild frees (one tagged blank) is never touched afterwards.
#include "parser/tagrules.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/codepage.h"
#include "foundation/language.h"
#include "lexicon/word.h"

// The loaded forms the build wrote of the tables (tools/tableimage.cpp).
extern const PatternTableImage k_tag1_RulesImage;
extern const PatternTableImage k_tag2_RulesImage;
extern const PatternTableImage k_tag3_RulesImage;
extern const PatternTableImage k_question_RulesImage;

namespace {

// ---------------------------------------------------------------------------
// Tables.

// Tag tables 1 to 3, then the question table.
typedef EmbeddedTableSet<PatternTable, 4> TagTables;

const TagTables& Tables() {
  static const TagTables tables(
      {&k_tag1_RulesImage, &k_tag2_RulesImage, &k_tag3_RulesImage, &k_question_RulesImage});
  return tables;
}

// ---------------------------------------------------------------------------
// Words and their features.

// One match as the actions see it.
struct Match {
  CParser* p;
  const PatternRule* rule;
  int j;             // match start
  int e;             // match end
  in_word* F;        // the word at j
  in_word* L;        // the word at e
  in_word* P;        // the word at e - 1
  int next;          // where the scan of the rule goes on
  bool ends;         // the scan of the rule ends
  bool rebuild;      // rebuild when the action is done
  int appliedFrom = -1;  // the entries the result was applied over, if it was
  int appliedTo = -1;
  // The action changed nothing a rebuild reads but tags through Tag, texts
  // through Capitalize and previous tags through SetPrevTag (all logged),
  // and fields no rebuild looks at.
  bool retagsOnly = false;

  // The index of the first word tagged c from index `from` up to e - 1, or e
  // (the word L) when there is none.
  int FirstFrom(int from, unsigned char c) const;
  // The rule's result over the match.
  void Apply();
  // Moves n words from index `from` to just before the word at index `to`.
  void Move(int to, int from, int n);
  // Exchanges the words at the indices a and b.
  void Exchange(int a, int b);

  // The built-in actions of tag tables 1 to 3 on this match; false for a
  // value that is no action of the table.
  bool Table1Action(unsigned char action);
  bool Table2Action(unsigned char action);
  bool Table3Action(unsigned char action);
  // The preposition choice of the third table.
  void ChoosePreposition();
};

// Entry k of the word array, or null outside it.
in_word* At(const CParser* p, int k) {
  return k >= 0 && k < p->nwords ? p->words[k] : nullptr;
}

// The record after w in the sentence chain.
in_word* After(const in_word* w) { return w != nullptr ? NextWord(w) : nullptr; }

// Eg.b set (has) or clear (lacks); a missing word fails both tests.
bool Has(const in_word* w, int g, int b) { return w != nullptr && GramBit(w->egram, g, b); }
bool Lacks(const in_word* w, int g, int b) { return w != nullptr && !GramBit(w->egram, g, b); }
void SetE(in_word* w, int g, int b) {
  if (w != nullptr) GramSet(w->egram, g, b);
}

// S.b: bit b of the semantic mask.
bool HasS(const in_word* w, int b) { return w != nullptr && ((w->sem >> b) & 1u) != 0; }
void SetS(in_word* w, int b) {
  if (w != nullptr) w->sem |= 1u << b;
}

// The E9 code (bits 15 to 22 of word 9) and the E10 value (bits 2 to 6 of
// word 10).
unsigned E9Code(const in_word* w) { return w != nullptr ? GramField(w->egram, 9, 15, 22) : 0; }
unsigned E10Value(const in_word* w) { return w != nullptr ? GramField(w->egram, 10, 2, 6) : 0; }

bool Tagged(const in_word* w, unsigned char c) { return w != nullptr && w->type == c; }
bool TaggedIn(const in_word* w, const char* set) {
  return w != nullptr && w->type != 0 && std::strchr(set, w->type) != nullptr;
}

// Every tag and text an action changes in place goes through these two, so
// that the pass's start matrix reads those words again (g_retagLog).
void Tag(in_word* w, unsigned char c) { RetagLogged(w, c); }
// A previous tag is read by the rebuild's per-record hook: the word is
// noted as a retagged one, so that a retag-only rebuild brings it up to date.
void SetPrevTag(in_word* w, unsigned char c) {
  w->prevtag = c;
  g_retagLog.Note(w);
}
void Capitalize(in_word* w) {
  SetTextFirstCase(w, true);
  g_retagLog.Note(w);
}

// The word's text, ignoring case.
bool TextIs(const in_word* w, const char* s) { return w != nullptr && stroemicmp(w->text, s) == 0; }

// The word's text ends in "'s" (a possessive), or the "'s" split off it
// stands as a word of its own after it (its translation: the split leaves
// that word no text).
bool EndsWithPossessive(const in_word* w) {
  if (w == nullptr) return false;
  const std::size_t n = strnlen(w->text, kWordTextSize);
  if (n >= 2 && w->text[n - 2] == '\'' && (w->text[n - 1] == 's' || w->text[n - 1] == 'S')) return true;
  const in_word* next = NextWord(w);
  return next != nullptr && next->tran != nullptr && std::strcmp(next->tran, "'s") == 0;
}

// The word's translation text holds the character c.
bool TranHolds(const in_word* w, char c) {
  return w != nullptr && w->tran != nullptr && std::strchr(w->tran, c) != nullptr;
}

void EmptyTran(in_word* w) {
  if (w != nullptr && w->tran != nullptr) w->tran[0] = '\0';
}

int Match::FirstFrom(int from, unsigned char c) const {
  for (int k = from; k < e; ++k) {
    const in_word* w = At(p, k);
    if (w == nullptr) break;
    if (w->type == c) return k;
  }
  return e;
}

void Match::Apply() {
  if (j < 0 || j >= p->nwords) return;
  // An action may have left a shorter array: apply to entries still there.
  const int end = e < p->nwords ? e : p->nwords - 1;
  p->ApplyResult(p->words, p->tags, static_cast<short>(j), static_cast<short>(end),
                 rule->pattern, rule->result);
  appliedFrom = appliedFrom < 0 || j < appliedFrom ? j : appliedFrom;
  appliedTo = end > appliedTo ? end : appliedTo;
}

void Match::Move(int to, int from, int n) {
  p->nwords = move_seg(p->que, p->words, p->tags, static_cast<short>(to),
                       static_cast<short>(from), static_cast<short>(n));
}

void Match::Exchange(int a, int b) {
  change_wrd(p->words, p->tags, static_cast<short>(a), static_cast<short>(b));
}

// ---------------------------------------------------------------------------
// Actions of the first table (over the words).

bool Match::Table1Action(unsigned char action) {
  switch (action) {
    case 1: {
      in_word* s = After(F);
      if (Has(s, 4, 10) && (Has(s, 4, 25) || Has(s, 3, 19) || Has(s, 1, 20) || Has(s, 4, 6))) {
        F->dlm = '=';
        P->dlm = '=';
      }
      return true;
    }
    case 2: {
      in_word* k = At(p, FirstFrom(j, 'G'));
      if (k != nullptr) {
        if (Has(k, 8, 8) && !Tagged(After(k), '*'))
          Tag(k, 'A');
        else if (!Has(k, 7, 30))
          Tag(k, 'N');
      }
      rebuild = true;
      return true;
    }
    case 3:
      if (!(Tagged(F, 'V') && (Has(F, 8, 2) || Has(F, 8, 12)))) Apply();
      return true;
    case 4:
      L->dlm = '=';
      if (in_word* s = After(F)) s->dlm = '=';
      return true;
    case 5:
      if (L->prevtag != 's') Apply();
      return true;
    case 6:
      // "a" before a plural becomes "the".  Only a plural (number 1) that
      // is no possessive counts: this mends "the sheep" for "a sheep" (a
      // noun whose singular and plural are one word) and "the moment's
      // pause" for "a moment's pause".
      if (TextIs(F, "a") && L->number == 1 && !EndsWithPossessive(L)) SetTranslationText(F, "the");
      rebuild = true;
      retagsOnly = true;
      return true;
    case 7:
      if (F->tense == 1) Tag(F, 'E');
      rebuild = true;
      return true;
    case 8:
      if (L->number == 0) {
        Tag(L, 'V');
      } else {
        Tag(L, 'N');
        Tag(F, 'P');
      }
      rebuild = true;
      return true;
    case 9:
      Tag(F, 'U');
      Tag(L, kTagDeleted);
      rebuild = true;
      return true;
    case 10:
      if (Tagged(F, 'P') || F->prevtag == 'P') SetPrevTag(L, 'K');
      rebuild = true;
      retagsOnly = true;
      return true;
    case 13: {
      const in_word* s = After(F);
      if (s != nullptr && s->number == 0 && L->number != 0) Apply();
      return true;
    }
    case 15: {
      in_word* f1 = At(p, j + 1);
      if (Has(f1, 8, 15)) {
        Tag(f1, 'l');
        Tag(P, 's');
        rebuild = true;
      }
      return true;
    }
    case 16:
      if (HasS(F, 6)) SetS(L, 6);
      return true;
    case 18: {
      in_word* w = At(p, e - 2);
      if (Has(w, 8, 15) && Has(w, 8, 12)) {
        Tag(w, 'D');
        L->tense = 2;
        L->feat_tf = 1;
        L->person = F->person != 0 ? F->person : 3;
        L->number = F->number;
        rebuild = true;
      }
      return true;
    }
    case 20:
      return true;
    case 23:
      if (Has(F, 1, 7)) SetPrevTag(L, 'V');
      rebuild = true;
      retagsOnly = true;
      next = j + 1;
      return true;
    case 24:
      L->person = 1;
      L->number = 0;
      rebuild = true;
      retagsOnly = true;
      next = j + 1;
      return true;
    case 25:
      L->person = 3;
      L->number = 0;
      rebuild = true;
      next = j + 1;
      return true;
    case 26: {
      const in_word* f1 = At(p, j + 1);
      if (f1 != nullptr && f1->person == 0) {
        L->tense = 0;
        Tag(L, 'V');
        L->prevtag = 'E';
        SetE(L, 6, 10);
        Exchange(j + 2, e);
        rebuild = true;
      }
      return true;
    }
    case 28:
      Tag(F, 'r');
      Tag(P, 'x');
      rebuild = true;
      return true;
    case 30:
      L->person = 1;
      L->number = 1;
      rebuild = true;
      retagsOnly = true;
      next = j + 1;
      return true;
    case 32:
      if (F->prevtag == 'e' || F->sense == 'n' || Has(F, 6, 9)) {
        Tag(F, 'e');
        rebuild = true;
      }
      return true;
    case 33: {
      if (Tagged(F, 'p')) F->feat_h = 1;
      in_word* k = At(p, FirstFrom(j + 1, 'E'));
      if (k != nullptr) {
        if (!Has(k, 8, 1)) {
          k->feat_tf = 1;
          k->feat_v = 1;
          k->feat_h = 1;
          Tag(k, 'e');
        } else {
          Tag(k, 'V');
          k->tense = 0;
          k->feat_m = 1;
          k->person = 3;
        }
      }
      rebuild = true;
      return true;
    }
    case 34:
      P->feat_h = 1;
      return true;
    case 35:
      Tag(At(p, FirstFrom(j, 'E')), 'e');
      rebuild = true;
      return true;
    case 37:
      if (Has(F, 6, 13)) L->feat_m |= 2;
      Apply();
      return true;
    case 39:
      if (Has(F, 8, 2)) {
        Tag(L, 'g');
        rebuild = true;
      }
      return true;
    case 42:
      // A person or a name is a noun with a capital (the text keeps the
      // case the source wrote for the output).
      if (Has(F, 8, 24) || Has(F, 1, 10)) {
        Capitalize(F);
        Tag(F, 'N');
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    case 43:
      if ((Has(P, 8, 25) && Has(P, 7, 22)) || Has(P, 8, 9)) {
        Tag(L, 'g');
        rebuild = true;
      }
      return true;
    case 44:
    case 54:
      if (F->number == 1) L->number = 1;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 45:
      if (in_word* f1 = At(p, j + 1)) f1->feat_v = 1;
      Apply();
      return true;
    case 47: {
      in_word* f1 = At(p, j + 1);
      if (f1 == nullptr) return true;
      if (!HasS(f1, 6)) {
        Tag(f1, 'U');
        SetTranslationText(f1, "have");
        if (Has(F, 6, 13)) f1->feat_m |= 2;
      } else {
        f1->tense = 2;
      }
      rebuild = true;
      return true;
    }
    case 48:
      L->number = 0;
      L->person = 1;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 49:
      L->number = 0;
      L->person = 3;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 50:
      L->number = 1;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 51:
      Tag(F, kTagDeleted);
      rebuild = true;
      return true;
    case 53:
      if (!TextIs(P, "did") && !TextIs(P, "do") && !TextIs(P, "does") && !TextIs(P, "done") &&
          Has(L, 1, 17)) {
        L->prevtag = 'F';
        rebuild = true;
      }
      return true;
    case 55:
      if (TextIs(L, "are") && F->number == 0 && !TextIs(F, "you")) SetTranslationText(L, "is");
      rebuild = true;
      retagsOnly = true;
      return true;
    case 57:
      if (TranHolds(F, 'A')) Tag(F, 'A');
      rebuild = true;
      retagsOnly = true;
      return true;
    case 58:
      // The verb takes the subject's person across an adverb; a plural
      // subject makes it plural too, else its person alone would make a
      // third singular of "soldiers never die".
      if (F->person == 1 || F->person == 3) {
        L->person = F->person;
        if (F->number == 1) L->number = 1;
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    case 59:
      if (TextIs(F, "more") || (TextIs(F, "most") && Has(L, 5, 23))) Tag(F, kTagDeleted);
      rebuild = true;
      retagsOnly = true;
      return true;
    case 60:
      if (F->number == 0) L->number = 0;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 61:
      if (L->number == 1) F->number = 1;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 62:
      if (!TextIs(F, "i")) {
        if (TextIs(L, "have") && F->number == 0)
          SetTranslationText(L, "has");
        else if (TextIs(L, "has") && F->number == 1)
          SetTranslationText(L, "have");
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    case 64:
      if (F->number == 1) L->number = 0;
      rebuild = true;
      retagsOnly = true;
      return true;
    case 65:
      if (F->number == 1 && TextIs(L, "is")) SetTranslationText(L, "are");
      rebuild = true;
      retagsOnly = true;
      return true;
    case 66:
      // "you" takes "are" also when it means one person ("you are right").
      if (F->number == 0 && TextIs(L, "are") && !TextIs(F, "you")) SetTranslationText(L, "is");
      rebuild = true;
      retagsOnly = true;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Actions of the second table (over the phrase heads; a head's main word
// stands for the phrase, and a head without one fails every test on it).

bool Match::Table2Action(unsigned char action) {
  switch (action) {
    case 1: {
      in_word* f1 = At(p, j + 1);
      if (Has(f1, 8, 19) || Has(f1, 8, 18)) {
        SetE(f1, 8, 2);
        Tag(f1, 'F');
      }
      rebuild = true;
      return true;
    }
    case 2:
      if ((Has(F, 8, 12) || Has(F, 8, 13)) && L->number == 0) {
        if (Tagged(L, 'Z')) {
          Tag(L, 'V');
          rebuild = true;
        }
        F->sense = 0xA1;
      }
      if (Has(F, 8, 13) && L->number == 0) {
        if (F->tense == 1) F->feat_tf = 1;
        if (Tagged(P, 'R')) {
          Tag(P, 'M');
          rebuild = true;
        }
        L->feat_m = 8;
      }
      return true;
    case 4:
      if (Has(F, 8, 19) || Has(F, 8, 18)) {
        Tag(F, 'V');
        Tag(L, 'J');
        SetE(F, 6, 6);
        F->feat_v = 0;
        rebuild = true;
      }
      return true;
    case 5:
      if (!Has(F, 8, 19) && !Has(F, 8, 18) && !Has(F, 8, 5) && L->savedtag != 'T') {
        Tag(At(p, j + 1), 'O');
        if (Tagged(L, 'Z')) Tag(L, 'N');
        rebuild = true;
      }
      return true;
    case 6:
      if (Tagged(L, 'X') && Tagged(After(L), 'E')) return true;
      if (Tagged(L, 'Z')) Tag(L, 'V');
      if (Has(F, 8, 12)) {
        for (int k = e - 1; k >= j; --k) {
          in_word* w = At(p, k);
          if (Tagged(w, 'B')) {
            Tag(w, 'b');
            break;
          }
        }
        F->sense = 0xA1;
      }
      rebuild = true;
      retagsOnly = true;
      next = e;
      return true;
    case 7:
      if (Has(F, 8, 12)) Apply();
      return true;
    case 8:
      if (Tagged(L, 'Z')) Tag(L, 'V');
      F->sense = 0xA1;
      if (Has(F, 8, 12)) {
        Apply();
      } else {
        rebuild = true;
        retagsOnly = true;
      }
      return true;
    case 9: {
      in_word* k = At(p, FirstFrom(j + 1, 's'));
      if (!Has(F, 8, 19) && !Has(F, 8, 18) && !Has(F, 6, 9)) {
        Tag(k, 'L');
        SetE(L, 6, 6);
      } else {
        Tag(k, 'J');
        SetE(F, 6, 6);
      }
      rebuild = true;
      return true;
    }
    case 10:
      if (HasS(F, 19) && Has(F, 8, 20)) return true;
      if (Has(F, 8, 7)) {
        L->person = F->person;
        Tag(F, 'l');
        rebuild = true;
      } else if (Has(F, 8, 5) && Has(F, 8, 19)) {
        Tag(P, 's');
        L->tense = 2;
        L->feat_tf = 1;
        rebuild = true;
      }
      return true;
    case 11:
      if (Has(F, 8, 19) || Has(F, 8, 18)) {
        SetE(F, 6, 6);
        if (Has(P, 6, 13)) {
          Tag(At(p, FirstFrom(j + 1, 's')), 'J');
          L->tense = 2;
          L->feat_tf = 1;
          rebuild = true;
        }
      }
      return true;
    case 12:
      if (!Has(F, 8, 19) && !Has(F, 8, 18)) Apply();
      return true;
    case 13: {
      in_word* mw = F->mainword;
      if (Has(mw, 8, 19) || Has(mw, 8, 18)) {
        mw->sense = 0xA9;
        in_word* f1 = At(p, j + 1);
        Tag(f1, 'J');
        if (Has(mw, 8, 18)) {
          SetTranslationText(f1, ", that");
          L->tense = 1;
        }
        rebuild = true;
      }
      return true;
    }
    case 14:
      if (L->prevtag != 'G' && !Tagged(P, 'b') &&
          ((F->feat_m & 2) != 0 || Has(F, 8, 5) || Has(F, 8, 12)))
        L->feat_tf = 1;
      L->tense = 0;
      return true;
    case 15:
      L->tense = F->tense;
      L->person = 3;
      Tag(L, 'V');
      rebuild = true;
      return true;
    case 16:
      SetE(F, 6, 9);
      Apply();
      return true;
    case 17:
      if (!Has(F, 8, 22) || F->person == 0 || Has(F, 6, 23) || Tagged(After(F), 'P')) {
        Tag(F, 'V');
      } else {
        Tag(F, 'v');
        F->feat_tf = 1;
        F->number = 1;
        F->feat_v = 0;
        if (F->alttag != 0) {
          F->alttag = 0;
          F->feat_tf = 0;
          F->feat_h = 0;
        }
        F->feat_m = 0;
      }
      if (Has(F, 8, 3)) {
        GramClear(F->egram, 6, 9);
        F->alttag = 0;
        F->feat_tf = 0;
        F->feat_h = 0;
        F->feat_v = 0;
        F->feat_m = 0;
      }
      SetE(F, 6, 9);
      rebuild = true;
      return true;
    case 18:
      if (Has(F, 8, 22)) {
        Tag(F, 'v');
        F->feat_tf = 1;
        F->number = 1;
        F->person = 3;
        F->feat_v = 0;
        F->feat_m = 0;
        rebuild = true;
      }
      return true;
    case 19: {
      in_word* s = After(F);
      if (Has(s, 8, 15)) Tag(s, 'U');
      Move(j + 1, j + 2, e - j - 2);
      return true;
    }
    case 23:
      L->person = F->person;
      L->number = F->number;
      Apply();
      return true;
    case 24:
      if (F->feat_c != 0 && F->feat_h == 0 && e - j > 1) {
        if (Has(F, 3, 28) && Has(L, 3, 28)) F->sense = 0x92;
        Apply();
      }
      return true;
    case 25:
      if (F->feat_h == 0) {
        in_word* k = At(p, FirstFrom(j, 'E'));
        Tag(F, 'J');
        if (k != nullptr) {
          Tag(k, 'V');
          k->feat_g = 0;
          k->feat_m = 1;
          k->person = 3;
        }
        rebuild = true;
      }
      return true;
    case 26:
      if (Has(F, 8, 13)) {
        Tag(At(p, j + 1), 'M');
        rebuild = true;
      }
      return true;
    case 27:
      if (Has(F, 8, 19)) {
        if (Tagged(L, 'X')) EmptyTran(L);
        Tag(P, 's');
        in_word* f1 = At(p, j + 1);
        if (Tagged(f1, 'M') || Tagged(f1, 0xAC))
          Tag(f1, 'R');
        else if (Tagged(f1, 'O'))
          Tag(f1, 'S');
        Move(j + 1, e - 1, 1);
      }
      return true;
    case 30:
      if (F->mainword != nullptr && F->mainword->prevtag == 'G') {
        Tag(L, 'M');
      } else {
        Tag(L, F->savedtag == 'T' ? 0x99 : 'O');
        Exchange(j, e);
        rebuild = true;
      }
      return true;
    case 31:
      for (int k = e; k >= j; --k) {
        in_word* w = At(p, k);
        if (Tagged(w, 'G')) {
          if (w != F) {
            Tag(w, 'N');
            rebuild = true;
          }
          break;
        }
      }
      return true;
    case 32:
      Apply();
      next = e - 1;
      return true;
    case 33:
      if (F->prevtag == 'e') F->prevtag = 'E';
      if (L->type == F->prevtag && !Tagged(After(L), 'B') &&
          !(F->feat_m == 1 && !Tagged(L, 'E'))) {
        Tag(L, 'V');
        L->feat_v = 0;
        rebuild = true;
        next = j + 1;
      }
      return true;
    case 34:
      if (F->person == L->person || F->mark == 'p') {
        if (F->prevtag != 'E' && F->prevtag != 'G') {
          Tag(L, 'V');
          rebuild = true;
        }
        next = j + 1;
      }
      return true;
    case 35: {
      in_word* k = At(p, FirstFrom(j + 1, 'E'));
      if (k != nullptr) {
        Tag(k, 'V');
        k->feat_v = 0;
      }
      rebuild = true;
      return true;
    }
    case 36:
      L->tense = 2;
      Apply();
      return true;
    case 37:
      Tag(P, Lacks(P, 8, 11) ? 'A' : 'P');
      rebuild = true;
      return true;
    case 38:
      Tag(At(p, FirstFrom(j, 'Z')), 'N');
      rebuild = true;
      ends = true;
      return true;
    case 39:
      if (Lacks(L->mainword, 3, 28) && (L->savedtag == 'T' || L->savedtag == 'O')) {
        Tag(P, 'V');
        rebuild = true;
      }
      return true;
    case 40: {
      in_word* k = At(p, FirstFrom(j, 'Z'));
      const in_word* f1 = At(p, j + 1);
      if (k != nullptr) {
        const bool same = f1 != nullptr && f1->mainword != nullptr && f1->mainword->number == k->number;
        Tag(k, same ? 'N' : 'V');
      }
      rebuild = true;
      ends = true;
      return true;
    }
    case 41:
      Tag(L, L->number == 0 ? 'V' : 'N');
      rebuild = true;
      ends = true;
      return true;
    case 42: {
      in_word* k = At(p, FirstFrom(j, 'Z'));
      if (k != nullptr && k->number == 0) {
        Tag(k, 'V');
        rebuild = true;
      }
      ends = true;
      return true;
    }
    case 43:
      if (TranHolds(F, 'N')) {
        Tag(F, 'N');
        SetE(F, 8, 12);
      } else if (TranHolds(F, 'D')) {
        Tag(F, 'D');
      }
      rebuild = true;
      return true;
    case 44: {
      const int kz = FirstFrom(j + 1, 'Z');
      in_word* k = At(p, kz);
      const in_word* n = k;
      for (int i = j + 1; i < kz; ++i) {
        const in_word* w = At(p, i);
        if (w == nullptr) break;
        if (w->type == 'N') {
          n = w;
          break;
        }
      }
      if (k != nullptr) {
        const bool same = n != nullptr && n->mainword != nullptr && n->mainword->number == k->number;
        Tag(k, same ? 'N' : 'V');
      }
      rebuild = true;
      next = j + 1;
      return true;
    }
    case 45:
      Tag(L, TranHolds(L, 'N') || TranHolds(L, 'n') ? 'N' : 'A');
      rebuild = true;
      retagsOnly = true;
      next = j + 1;
      return true;
    case 46:
      Tag(P, 'P');
      Exchange(j, e - 1);
      rebuild = true;
      return true;
    case 47: {
      in_word* k = At(p, FirstFrom(j, 'Z'));
      if (k != nullptr && k->number != 0) Tag(k, 'V');
      rebuild = true;
      ends = true;
      return true;
    }
    case 48:
      Tag(P, Lacks(F, 6, 9) ? 'N' : 'g');
      rebuild = true;
      ends = true;
      return true;
    case 49:
      if (Tagged(F->mainword, 'N') && HasS(F->mainword, 6)) SetS(At(p, FirstFrom(j, 'X')), 6);
      return true;
    case 50:
      SetE(F, 6, 6);
      P->dlm = '=';
      if (in_word* s = After(F)) s->dlm = '=';
      if (Tagged(F, 'X') && F->person != 0 && F->tense == 0) {
        Tag(F, 'V');
        GramSetField(F->egram, 7, 24, 29, 16);
        rebuild = true;
      }
      return true;
    case 51: {
      int kc = e;
      for (int i = j + 1; i < e; ++i) {
        const in_word* w = At(p, i);
        if (w == nullptr) break;
        if (w->type == ',' || w->type == 'C') {
          kc = i;
          break;
        }
      }
      in_word* k = At(p, kc);
      if (k != nullptr) {
        Tag(k, ';');
        in_word* a = After(k);
        if (Tagged(a, 'C')) Tag(a, ';');
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    }
    case 52:
      for (int i = j + 1; i <= e; ++i) {
        in_word* w = At(p, i);
        if (w == nullptr) break;
        if (w->type == ',') w->dlm = '=';
      }
      return true;
    case 53: {
      const int k = FirstFrom(j + 1, 'V');
      const in_word* w = At(p, k);
      if (Has(w, 6, 6) && !Has(w, 6, 9)) Move(k, k + 1, e - k);
      return true;
    }
    case 54:
      if (P->savedtag != 'T') Apply();
      return true;
    case 55:
      if (Has(L, 6, 8)) F->tense = 1;
      return true;
    case 56:
      if (HasS(F, 19) && Has(F, 8, 20)) {
        EmptyTran(L);
        SetE(L, 7, 16);
        rebuild = true;
      }
      return true;
    case 57:
      if (Has(L, 8, 22)) {
        Tag(F, 'v');
        GramSetField(F->egram, 7, 0, 5, 2);
        SetE(F, 8, 22);
        F->number = 1;
        Tag(L, 'V');
        L->tense = 0;
        L->feat_v = 0;
        if (L->alttag != 0) {
          L->alttag = 0;
          L->feat_tf = 0;
          L->feat_h = 0;
        }
        L->feat_m = 8;
        rebuild = true;
      }
      return true;
    case 58: {
      const in_word* s = After(L);
      Tag(F, 'V');
      Tag(L, s == nullptr || s->type == 'C' || s->type == ',' ? 0x87 : 'V');
      SetE(F, 6, 9);
      SetE(L, 6, 9);
      L->number = F->number;
      L->tense = F->tense;
      rebuild = true;
      next = j + 2;
      return true;
    }
    case 60:
      for (int k = j; k <= e - 2; ++k) {
        in_word* w = At(p, k);
        if (w == nullptr || w->type == '*') break;
        if ((w->type == ',' || w->type == 'C') && w->dlm != '=' && !Tagged(At(p, k - 1), 'V'))
          Tag(w, '&');
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    case 61:
      for (int k = TaggedIn(F, "NP") ? j + 1 : j + 2; k <= e - 2; ++k) {
        in_word* w = At(p, k);
        if (w == nullptr || w->type == '*') break;
        if (w->type != ',' && w->type != 'C') continue;
        if (w->dlm == '=') continue;
        const in_word* s1 = After(w);
        if (TaggedIn(s1, "EGFgPpSJ") || Tagged(After(s1), 'E')) continue;
        if (TaggedIn(At(p, k - 1), "EFVM")) continue;
        Tag(w, '&');
      }
      rebuild = true;
      retagsOnly = true;
      next = e;
      return true;
    case 63: {
      in_word* k = At(p, FirstFrom(j, 'E'));
      if (k != nullptr) {
        Tag(k, 'e');
        if (k->prevtag == 'e') k->sense = 'n';
      }
      rebuild = true;
      retagsOnly = true;
      return true;
    }
    case 64:
      if (F->feat_c == 0) {
        Tag(F, 'J');
        rebuild = true;
      }
      return true;
    case 65:
      Tag(L, 'V');
      L->tense = 1;
      L->feat_v = 0;
      L->feat_tf = 1;
      Move(j + 1, e, 1);
      return true;
    case 66: {
      const in_word* f1 = At(p, j + 1);
      if (Tagged(f1, 'N') && Lacks(f1->mainword, 8, 24) && Lacks(f1->mainword, 7, 31)) return true;
      if (Tagged(F, 'Y')) Tag(F, 'V');
      if (Tagged(P, 'B')) Tag(P, 'b');
      F->sense = 0xE5;
      if (F->tense != 0) F->feat_tf = 1;
      rebuild = true;
      return true;
    }
    case 67: {
      const in_word* f2 = At(p, j + 2);
      if (f2 != nullptr && f2->savedtag != 'T') Apply();
      return true;
    }
    case 69: {
      in_word* mw = F->mainword;
      if (Has(mw, 8, 19) || Has(mw, 8, 18)) {
        Tag(P, 'J');
        mw->sense = 0xA9;
      } else {
        Tag(P, 'L');
      }
      rebuild = true;
      return true;
    }
    case 70:
      if (L->savedtag != 'T') Apply();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Actions of the third table (over the words again).

// The preposition texts by the E10 value (1 to 5) of the preposition's
// object word, for each of the five bits that choose them; null: no text.
struct PrepositionChoice {
  int group;
  int bit;
  unsigned char sense;
  unsigned char featc;
  const char* texts[5];
};

const PrepositionChoice kPrepositionChoices[] = {
    {9, 29, 0x90, 2, {"for", "from", "from", "at", "with the help of"}},
    {9, 30, 0x84, 4, {"to", "along", nullptr, nullptr, nullptr}},
    {9, 31, 0x82, 8, {"on", "in", "hinten", nullptr, nullptr}},
    {10, 0, 0x92, 16, {"with", "before", nullptr, nullptr, nullptr}},
    {10, 1, 0x8F, 32, {"over", nullptr, "in", "aut", nullptr}},
};

void Match::ChoosePreposition() {
  if (L->mark == 'w') return;
  const unsigned f9 = E9Code(F);
  if ((L->prevtag == 'B' && f9 == 0xA0) || (E9Code(L) == f9 && f9 > 0xA0 && f9 < 0xAA)) {
    if (Tagged(F, 'd')) {
      Tag(F, 'A');
      if (j < p->nwords) p->tags[j] = 'A';
    }
    for (const PrepositionChoice& c : kPrepositionChoices) {
      if (!Has(F, c.group, c.bit)) continue;
      F->sense = c.sense;
      L->feat_c = c.featc;
      L->mark = 'P';
      const unsigned v = E10Value(F);
      const char* text = v >= 1 && v <= 5 ? c.texts[v - 1] : nullptr;
      if (text != nullptr)
        SetTranslationText(L, text);
      else
        EmptyTran(L);
      break;
    }
  }
  if (Tagged(F, 'N') && L->mark == 'P') L->feat_tf = 1;
}

bool Match::Table3Action(unsigned char action) {
  switch (action) {
    case 1:
      L->feat_tf = 1;
      return true;
    case 2:
      if (Has(F, 8, 12)) {
        Tag(L, 'b');
        F->sense = 0xA1;
        rebuild = true;
      }
      return true;
    case 3:
      if (Has(F, 7, 31) && Has(L, 6, 23) && Has(L, 8, 24) && HasS(L, 20)) {
        Tag(P, 'w');
        Tag(L, 'w');
        F->sense = '1';
        rebuild = true;
      }
      next = j + 2;
      return true;
    case 4:
    case 5:
      return true;
    case 7:
      SetE(L, 8, 2);
      L->feat_v = 1;
      L->tense = 0;
      Apply();
      return true;
    case 9: {
      in_word* f1 = At(p, j + 1);
      if (f1 != nullptr && f1->mark != 'w') f1->sense = 0x8D;
      return true;
    }
    case 12:
      SetE(L, 8, 18);
      L->sense = 0xA3;
      rebuild = true;
      return true;
    case 13:
      if (P->mark != 'w') {
        P->feat_tf = 1;
        P->tense = 1;
        P->feat_h = 1;
        P->feat_v = 1;
        Apply();
      }
      return true;
    case 14:
      if (Has(F, 5, 26) && Has(L, 5, 26)) L->sense = 0x80;
      return true;
    case 17:
      if (F->feat_c != 0) Apply();
      return true;
    case 18:
      if (Lacks(P, 7, 30)) Apply();
      return true;
    case 21:
      if (Has(P, 9, 11)) {
        Tag(P, 'D');
        rebuild = true;
      }
      return true;
    case 24:
      ChoosePreposition();
      return true;
    case 26:
      if (Has(P, 6, 22)) {
        Tag(P, 'A');
        rebuild = true;
      }
      return true;
    case 27:
      L->mark = 'K';
      return true;
    case 28:
      Tag(P, 'F');
      P->feat_tf = 0;
      P->tense = 0;
      P->feat_v = 1;
      rebuild = true;
      return true;
    case 29:
      // A word without a previous tag keeps its own: a NUL tag would cut the
      // tag string short.
      if (F->prevtag != 0) Tag(F, F->prevtag);
      rebuild = true;
      return true;
    case 30: {
      in_word* k = At(p, FirstFrom(j + 1, 'P'));
      if (Tagged(k, 'P')) {
        Tag(k, 'p');
        k->feat_tf = 1;
        rebuild = true;
      }
      return true;
    }
    case 31:
      if (Has(F, 8, 9))
        Tag(F, 'N');
      else if (Has(F, 9, 12))
        Tag(F, 'A');
      rebuild = true;
      retagsOnly = true;
      return true;
    case 32:
      if (Has(F, 9, 2) && Has(P, 8, 10)) {
        Tag(P, 'D');
        rebuild = true;
      }
      return true;
    case 33:
      if (Has(P, 8, 10)) {
        Tag(P, 'D');
        rebuild = true;
      }
      return true;
    case 35:
      if (L->mark != 'w') Move(j + 1, e - 3, 3);
      return true;
    case 37:
      L->mark = '%';
      Move(j, e, 1);
      return true;
    case 40:
      if (E9Code(F) == 0xA8 || E9Code(F) == 0xE4) {
        F->sense = 0x8C;
        SetE(F, 6, 6);
      }
      return true;
    case 43:
      F->sense = 0x92;
      return true;
    case 44:
      if (HasS(L, 8) && HasS(L, 27)) F->feat_c = 8;
      return true;
    case 45: {
      const unsigned f9 = E9Code(F);
      if (Has(L, 3, 28) && Has(F, 3, 28) && F->mark != 'w') {
        F->sense = 0x92;
        F->tense = 1;
      } else if (HasS(F, 12) && HasS(L, 12)) {
        F->sense = '1';
      } else if (((f9 == 0xA8 || f9 == 0xA3) && (HasS(L, 18) || (L->genflags & 1u) != 0)) ||
                 (f9 == 0xA7 && Has(L, 3, 29))) {
        F->sense = 0x8C;
      }
      return true;
    }
    case 46:
      if (Has(L, 3, 28) || L->prevtag == 'I') {
        SetE(F, 3, 28);
        F->mark = '%';
      }
      return true;
    case 47:
      if ((L->prevtag == 'I' || Has(L, 3, 28)) && F->mark != 'w') F->sense = 0x92;
      return true;
    case 48:
      if (Has(L, 3, 28) || L->prevtag == 'I') EmptyTran(F);
      return true;
    case 50:
      if (HasS(F, 11) && HasS(L, 31)) {
        F->sense = 0x9F;
      } else if (F->prevtag == 'B' && HasS(L, 31)) {
        F->feat_c = 8;
        F->mark = 'l';
        F->feat_tf = 1;
      }
      return true;
    case 52:
    case 53: {
      in_word* k = At(p, FirstFrom(j, 'N'));
      if (k != nullptr && k->number == 0 && (k->rulemark != 0 || k->type == 'A') &&
          (action == 52 || k->prevtag != 'G')) {
        Tag(k, 'A');
        rebuild = true;
      }
      if (action == 52) next = j + 1;
      return true;
    }
    case 54:
      if (P->prevtag != 'N') Apply();
      return true;
    case 55:
      if ((F->genflags & 1u) != 0 && L->number != 0) {
        Tag(F, 'i');
        rebuild = true;
      }
      return true;
    case 57:
      if (Has(F, 8, 24) && HasS(F, 8)) Move(j, e - 2, 3);
      return true;
    case 58:
      if (Has(F, 8, 24) && HasS(F, 8)) Exchange(j, e - 1);
      return true;
    case 60:
      if (Has(L, 8, 24) && HasS(L, 8)) {
        Tag(F, 'T');
        EmptyTran(F);
        rebuild = true;
      }
      return true;
    case 61:
      if (Has(L, 6, 22)) Apply();
      return true;
    case 62:
      if (L->number != 0) {
        for (int k = j; k <= e - 1; ++k) {
          in_word* w = At(p, k);
          if (w == nullptr || w->type == '*') break;
          if (w->type == 'A') SetE(w, 1, 6);
        }
      }
      return true;
    case 64:
      SetE(L, 6, 6);
      return true;
    case 65:
      if (Has(F, 9, 3)) F->mark = 0;
      return true;
    case 66:
      if (L->number == 0) Apply();
      return true;
    default:
      return false;
  }
}

bool RunAction(int pass, Match& m) {
  switch (pass) {
    case 1: return m.Table1Action(m.rule->action);
    case 2: return m.Table2Action(m.rule->action);
    case 3: return m.Table3Action(m.rule->action);
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

const PatternTable& TagRuleTable(int n) { return Tables().Numbered(n, 3); }

const PatternTable& QuestionRuleTable() { return Tables().table[3]; }

int TagRuleStatus() { return Tables().status; }

void RunTagTable(CParser* parser, int pass, const PatternRule* table, bool fresh) {
  if (parser == nullptr || table == nullptr) return;
  // The start matrix follows every change of the array (the words a result
  // changed, everything after an action or a rebuild).  The last entry is
  // never a start.
  ActionWatch watch;
  // `fresh`: the array is as a rebuild of the sentence would make it; true
  // after a rebuild, false after any other change.
  RunRuleTable(*parser, table, 1, true, &fresh, [&](RuleTries& tries, const PatternRule* rule, int& j, short e) {
    StartMatrix& starts = tries.starts;
    tries.tags.Forget();
    Match m{parser, rule, j, e, parser->words[j], parser->words[e], parser->words[e - 1], e + 1, false, false};
    if (rule->action == 0) {
      // No action: the result alone, which changes the tags of its words.
      m.Apply();
      fresh = false;
      starts.ResultApplied(rule->result, j, e);
      j = e + 1;
      return MatchFlow::kGoOn;
    }
    watch.Begin(parser->nwords);
    if (!RunAction(pass, m)) m.Apply();
    // On a fresh array, an action that only retagged words brings those
    // words up to date; any other change rebuilds the whole array.
    if (m.rebuild && fresh && m.retagsOnly && m.appliedFrom < 0) {
      parser->RebuildRetagged(g_retagLog);
    } else if (m.rebuild) {
      parser->RebuildTags();
    }
    fresh = m.rebuild;
    // When the array holds the same entries, the words the action retagged
    // and those the result was applied over are all that changed.
    if (watch.OnlyRetagged(parser->nwords)) {
      starts.Retagged(g_retagLog);
      if (m.appliedFrom >= 0) starts.ResultApplied(rule->result, m.appliedFrom, m.appliedTo);
    } else {
      starts.Changed();
    }
    if (m.ends) return MatchFlow::kNextRule;
    // The scan never steps back to its start: it would find the same match
    // for ever.
    j = m.next > j ? m.next : j + 1;
    return MatchFlow::kGoOn;
  });
}

short RunTagPasses(CParser* parser, const PatternRule* const tables[3]) {
  if (parser == nullptr || parser->que == nullptr || parser->tags == nullptr) return 1;
  const PatternRule* const none[3] = {nullptr, nullptr, nullptr};
  if (tables == nullptr) tables = none;

  parser->RebuildForPass();
  RunTagTable(parser, 1, tables[0], true);
  if (parser->modified != 0) parser->RebuildTags();

  // The second table works on the phrase heads.
  parser->nwords = parser->GroupWords1(parser->que, parser->words, parser->tags);
  if (parser->endch == '?') {
    parser->modified = parser->RunQuestionRules();
    if (parser->modified != 0) parser->RebuildTags();
  }
  RunTagTable(parser, 2, tables[1]);
  if (parser->modified != 0) parser->RebuildTags();
  parser->Ungroup();
  parser->RebuildTags();

  RunTagTable(parser, 3, tables[2], true);
  if (parser->modified != 0) parser->RebuildTags();
  return 1;
}

// The question table has no rule, so its built-in actions never run; every
// rule of it would apply its result.
short RunQuestionPass(CParser* parser, const PatternRule* table) {
  if (parser == nullptr) return 0;
  parser->modified = 0;
  RunTagTable(parser, 0, table);
  return parser->modified;
}

short CEnglishParser::RunQuestionRules() {
  return RunQuestionPass(this, QuestionRuleTable().Rules());
}

short CEnglishParser::RunTagRules() {
  const PatternRule* const tables[3] = {TagRules(1), TagRules(2), TagRules(3)};
  return RunTagPasses(this, tables);
}
