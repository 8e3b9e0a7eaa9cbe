// The feature rule pass: its two rule tables, their built-in actions and the
// pairing of sense selectors.
//
// Words are named by their place in a match: F the word at the start j, L
// the word at the end e, P the word at e - 1, F+1 the word at j + 1.  "Tag X
// c" sets X's `type`; the tag string follows at the next rebuild.
#include "parser/featrules.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/codepage.h"
#include "foundation/util.h"
#include "lexicon/word.h"
#include "parser/parser.h"

// The loaded forms the build wrote of the tables (tools/tableimage.cpp).
extern const PatternTableImage k_feat1_RulesImage;
extern const PatternTableImage k_feat2_RulesImage;

namespace {

// ---------------------------------------------------------------------------
// Tables.

typedef EmbeddedTableSet<PatternTable, 2> FeatureTables;

const FeatureTables& Tables() {
  static const FeatureTables tables({&k_feat1_RulesImage, &k_feat2_RulesImage});
  return tables;
}

// ---------------------------------------------------------------------------
// Tests and edits of single words.  A missing word (an index past the end of
// the array, or no successor) fails every test and takes no change.

bool E(const in_word* w, int g, int b) { return w != nullptr && GramBit(w->egram, g, b); }
void SetE(in_word* w, int g, int b) {
  if (w != nullptr) GramSet(w->egram, g, b);
}
void ClearE(in_word* w, int g, int b) {
  if (w != nullptr) GramClear(w->egram, g, b);
}
// Bit b of the semantic mask.
bool S(const in_word* w, int b) { return w != nullptr && ((w->sem >> b) & 1u) != 0; }
// Bits 15 to 22 of E9 and bits 2 to 6 of E10.
unsigned E9Code(const in_word* w) { return w != nullptr ? GramField(w->egram, 9, 15, 22) : 0; }
unsigned E10Value(const in_word* w) { return w != nullptr ? GramField(w->egram, 10, 2, 6) : 0; }

bool Tagged(const in_word* w, unsigned char c) { return w != nullptr && w->type == c; }
// Every tag an action changes in place goes through here, so that the
// pass's start matrix reads those words again (g_retagLog).
void Tag(in_word* w, unsigned char c) { RetagLogged(w, c); }

const char* TranText(const in_word* w) {
  return w != nullptr && w->tran != nullptr ? w->tran : "";
}
void EmptyTran(in_word* w) {
  if (w != nullptr && w->tran != nullptr) w->tran[0] = '\0';
}

// Puts a word ("no ", "nor ") in front of the word's pretext.
void PutBefore(in_word* w, const char* text) {
  if (w != nullptr) insfst(w->pretext, kWordPretextSize, text);
}

// The main word of a segment head; null when it has none.
in_word* MainWord(const in_word* w) { return w != nullptr ? w->mainword : nullptr; }

constexpr unsigned char kSenseA8 = 0xA8;
constexpr unsigned char kSenseA9 = 0xA9;

// ---------------------------------------------------------------------------
// One match of a rule and what the action decides about the scan.

struct Step {
  CChunkParser& p;
  const PatternRule& rule;
  short j;
  short e;
  short next;          // where the scan of the rule resumes
  bool ended = false;  // the rule ends
  int appliedFrom = -1;  // the entries the result was applied over, if it was
  int appliedTo = -1;
  bool fresh = false;     // the array was as a rebuild would make it when the action began
  bool freshOut = false;  // the action ended with a rebuild
  in_word* F;
  in_word* L;
  in_word* P;
  in_word* F1;

  Step(CChunkParser& parser, const PatternRule& r, short start, short end)
      : p(parser), rule(r), j(start), e(end), next(static_cast<short>(end + 1)),
        F(At(start)), L(At(end)), P(At(end - 1)), F1(At(start + 1)) {}

  in_word* At(int k) const { return k >= 0 && k < p.nwords ? p.words[k] : nullptr; }
  void Rebuild() { p.RebuildTags(); }
  // The rebuild as the last step of an action that changed nothing a
  // rebuild reads but tags through Tag: on a fresh array only the words it
  // retagged are brought up to date.
  void RebuildRetags() {
    if (fresh && appliedFrom < 0) {
      p.RebuildRetagged(g_retagLog);
    } else {
      p.RebuildTags();
    }
    freshOut = true;
  }
  // Moves n words from index from to just before the word at index to.
  void Move(int to, int from, int n) {
    p.nwords = move_seg(p.que, p.words, p.tags, static_cast<short>(to), static_cast<short>(from),
                        static_cast<short>(n));
  }
  // The rule's result over the match.
  void Apply() {
    p.ApplyResult(p.words, p.tags, j, e, rule.pattern, rule.result);
    appliedFrom = appliedFrom < 0 || j < appliedFrom ? j : appliedFrom;
    appliedTo = e > appliedTo ? e : appliedTo;
  }
  // The second table's apply: a non-null result, a rebuild when it deleted a
  // word, and the scan resumes one word after F.
  void Apply2() {
    if (rule.result != nullptr) {
      Apply();
      if (p.modified != 0) Rebuild();
    }
    next = static_cast<short>(j + 1);
  }
  // The first word tagged c at an index from `from` up to e - 1, or L (at e)
  // when there is none.
  int FirstFrom(unsigned char c, int from) const {
    for (int k = from; k < e; ++k) {
      if (Tagged(At(k), c)) return k;
    }
    return e;
  }
};

// ---------------------------------------------------------------------------
// First-table actions.  Every action resumes the scan after L.

bool FirstAction(Step& s) {
  in_word* F = s.F;
  in_word* L = s.L;
  in_word* P = s.P;
  in_word* F1 = s.F1;
  switch (s.rule.action) {
    case 3:
      if (F->prevtag == 'Z' || (Tagged(F, 'Z') && std::strchr(TranText(F), 'N') != nullptr))
        Tag(F, 'N');
      s.RebuildRetags();
      return true;
    case 4:
      if (P->number == 0 && !E(P, 3, 28)) {
        Tag(F, 'A');
        s.Rebuild();
      }
      return true;
    case 5:
      if (E(F, 5, 12) && E(L, 5, 12)) {
        Tag(F, 'a');
        s.Rebuild();
      }
      return true;
    case 6:
      if ((F->person != 0 || F->number != 0) && !E(F1, 8, 18) && !E(F1, 8, 19) &&
          TranText(F)[0] != '\0')
        s.Apply();
      return true;
    case 7:
      if (S(F, 6)) {
        Tag(L, 'b');
        SetTranslationText(L, "that");
        s.Rebuild();
      }
      return true;
    // Actions 8 and 9 give a word its previous tag back.  A record without
    // one (a comma the tokenizer made has prevtag 0) keeps its own: a NUL
    // tag would cut the tag string short.
    case 8:
      if (F->prevtag != 0) Tag(F, F->prevtag);
      s.RebuildRetags();
      return true;
    case 9: {
      in_word* succ = NextWord(F);
      if (succ != nullptr && succ->prevtag != 0) Tag(succ, succ->prevtag);
      s.RebuildRetags();
      return true;
    }
    case 10:
      if (F->type == F->prevtag) {
        Tag(F, 'C');
        s.Rebuild();
      }
      return true;
    case 11:
      if (E(F, 9, 23) || E(F, 6, 21)) {
        L->feat_m |= 16;
        if (E(F, 6, 21)) EmptyTran(F);
        s.Rebuild();
      }
      return true;
    case 12:
      if (E(F, 8, 15) && !E(F, 8, 12)) {
        Tag(F, 'J');
        Tag(P, 'b');
        L->feat_m |= 16;
        s.Rebuild();
      }
      return true;
    case 13:
      if (E(L, 8, 1)) {
        Tag(L, 'F');
        L->tense = 0;
        L->feat_v = 0;
        L->feat_h = 0;
        s.Rebuild();
      }
      return true;
    case 14:
      if (F->prevtag == 'B') {
        if (L->prevtag == 'Z')
          Tag(L, 'N');
        else
          SetTranslationText(F, ", that");
        Tag(F, F->prevtag);
        s.Rebuild();
      }
      return true;
    case 15:
      L->feat_tf = 1;
      return true;
    case 16:
      // "one" after an adjective or a form of be ("a large one", "no one")
      // keeps its text: English writes the word, and emptying it dropped
      // it from the generated text.
      return true;
    case 17:
      L->feat_h = 1;
      s.Rebuild();
      return true;
    case 18:
      s.RebuildRetags();
      return true;
    case 20:
      if (F->prevtag == 'G') s.Apply();
      return true;
    case 21:
      if (E(F, 8, 15) && E(F, 8, 7)) {
        Tag(F, 'U');
        s.Rebuild();
      }
      return true;
    case 24:
      if (E(F, 8, 18)) L->sense = kSenseA9;
      return true;
    case 25:
      if (E(L, 6, 29) && E(F, 6, 22)) {
        Tag(F, 'f');
        F->feat_c = 2;
        s.Rebuild();
      }
      return true;
    case 26:
      if (E(L, 6, 29)) PutBefore(F, "no ");
      return true;
    case 27:
      if (Tagged(F1, 'x') && !E(F1, 6, 13)) {
        P->tense = 2;
        P->person = 3;
      }
      Tag(F, 'r');
      Tag(P, P->tense == 0 ? 'y' : 'x');
      s.Rebuild();
      return true;
    case 28:
      if (E(P, 6, 29) || P->prevtag == 'K') Tag(L, 'f');
      s.Rebuild();
      return true;
    case 29:
      if (E(P, 6, 29) || P->prevtag == 'K') SetE(L, 7, 7);
      return true;
    case 30:
      if (P->number != 0) {
        P->mark = '%';
        s.Move(s.j + 1, s.e - 1, 1);
      }
      return true;
    case 31:
      F1->mark = '%';
      s.Move(s.j + 1, s.e - 2, 2);
      return true;
    case 32:
      s.Move(s.j + 1, s.e - 2, 3);
      return true;
    case 34:
      Tag(L, 'V');
      L->number = F->number;
      L->tense = F->tense;
      L->person = F->person;
      ClearE(L, 8, 20);
      s.Rebuild();
      return true;
    case 36:
      L->mark = '%';
      if (Tagged(F, 'A')) s.Move(s.j, s.e, 1);
      return true;
    case 38:
      if (E(L, 9, 4))
        F->feat_tf = 1;
      else if (E(L, 8, 1))
        F->feat_tf = 0;
      return true;
    case 39:
      if (E(F, 9, 4)) {
        L->feat_tf = 1;
      } else if (E(F, 8, 1)) {
        L->feat_tf = 0;
        SetE(L, 8, 1);
      }
      return true;
    case 41:
      if (S(F, 25)) {
        F1->feat_c = 4;
        L->feat_c = 2;
        F1->feat_h = 1;
        L->feat_h = 1;
      }
      return true;
    case 45:
      if (E(F, 8, 15) && !E(F, 8, 7) && Tagged(F1, 'K')) {
        Tag(F, 'V');
        F->tense = 1;
        ClearE(F, 8, 15);
        ClearE(F, 6, 13);
      } else {
        if (!E(F, 8, 15)) {
          L->person = 3;
          const in_word* after = s.At(s.e + 1);
          if (L->alttag == 0 && L->prevtag != 'E' && !Tagged(after, 'C') && !Tagged(after, ',')) {
            L->tense = 2;
            L->feat_tf = 1;
          } else {
            L->alttag = 'F';
            L->feat_m |= 8;
          }
        }
        if (E(F, 8, 15)) Tag(F, 'U');
      }
      s.Rebuild();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Second-table actions, over phrase heads.

// The texts of the preposition choice by F's first set bit (rows) and F's
// E10 value 1 to 7 (columns); null: no text.
struct PrepositionRow {
  int g, b;              // the bit of F
  unsigned char sense;   // F's new sense
  unsigned char featc;   // L's new feat_c
  const char* text[7];
};
const PrepositionRow kPrepositionRows[] = {
    {9, 29, 0x90, 2, {"for", "from", "from", "on", "with the help of", "if available ", "with"}},
    {9, 30, 0x84, 4, {"to", "along", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {9, 31, 0x82, 8, {"on", "in", "beyond", nullptr, nullptr, nullptr, nullptr}},
    {10, 0, 0x92, 16, {"with", "before", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {10, 1, 0x8F, 32, {"over", nullptr, "in", "from", nullptr, nullptr, nullptr}},
};

// Action 4: the preposition choice.
void ChoosePreposition(Step& s) {
  in_word* F = s.F;
  in_word* L = s.L;
  in_word* P = s.P;
  if (Tagged(P, 'P') && P->mark == 'P') return;
  const unsigned fcode = E9Code(F);
  if (L->mark != 'w' && L->sense == 0 &&
      ((L->prevtag == 'B' && fcode == 0xA0) ||
       (E9Code(L) == fcode && fcode > 0xA0 && fcode < 0xAA))) {
    for (const PrepositionRow& row : kPrepositionRows) {
      if (!E(F, row.g, row.b)) continue;
      F->sense = row.sense;
      L->feat_c = row.featc;
      L->mark = 'P';
      const unsigned v = E10Value(F);
      const char* text = v >= 1 && v <= 7 ? row.text[v - 1] : nullptr;
      if (text != nullptr)
        SetTranslationText(L, text);
      else
        EmptyTran(L);
      break;
    }
  }
  if (E(L, 6, 6)) SetE(F, 6, 6);
  if (F->mark != 'w' && !E(F, 6, 9) && !E(F, 6, 6) && !E(F, 8, 2) && F->feat_h == 0 &&
      !Tagged(F, 'e') && !Tagged(F, 'E') && !Tagged(P, 'M') && !Tagged(P, 'N')) {
    if (L->mark == 'P' && !E(F, 9, 2))
      F->mark = kSenseA8;
    else if (!E(F, 9, 2))
      F->sense = kSenseA8;
  }
  in_word* after = s.At(s.e + 1);
  if (L->mark == 'P' && Tagged(after, 'M') && E(after, 9, 3)) EmptyTran(L);
}

// Action 87: negation and tense.
void NegationAndTense(Step& s) {
  in_word* F = s.F;
  in_word* L = s.L;
  if (E(F, 6, 6) && s.j >= 6) {
    F->sense = '1';
    return;
  }
  if (F->prevtag == 's') {
    Tag(F, 's');
    s.Rebuild();
  } else if (E(F, 3, 28) && E(F, 6, 8)) {
    if (L->tense == 0) {
      L->tense = 2;
      L->feat_tf = 1;
    }
  } else if (E(F, 8, 18) && E(F, 6, 8) && (Tagged(L, 'V') || Tagged(L, 'x'))) {
    if (Tagged(L, 'V')) {
      L->tense = 1;
    } else {
      Tag(L, 'X');
      L->tense = 1;
      s.Rebuild();
    }
  } else if (L->tense == 1) {
    L->feat_m &= static_cast<unsigned char>(~2u);
  } else {
    if (E(F, 6, 29)) {
      PutBefore(L, "no ");
    } else if (E(F, 7, 31) && F->tense != 2) {
      PutBefore(L, "nor ");
      L->tense = 1;
      L->feat_tf = 1;
    } else if (E(F, 6, 21) && !Tagged(L, 'X')) {
      L->feat_m |= 16;
      EmptyTran(F);
    }
    if (F->tense == 2) {
      L->tense = 2;
      if (Tagged(L, 'y')) {
        Tag(L, 'x');
        s.Rebuild();
      }
      L->feat_tf = 1;
      L->alttag = 'F';
    }
  }
}

bool SecondAction(Step& s) {
  CChunkParser& p = s.p;
  in_word* F = s.F;
  in_word* L = s.L;
  in_word* P = s.P;
  in_word* F1 = s.F1;
  switch (s.rule.action) {
    case 1:
      Tag(L, 'b');
      s.Rebuild();
      return true;
    case 2:
      if (F->savedtag != 'Q' || E(F, 8, 12)) {
        Tag(L, 'b');
        s.Rebuild();
      }
      return true;
    case 3:
      L->feat_tf = 1;
      L->tense = 1;
      s.Apply2();
      s.ended = true;
      return true;
    case 4:
      ChoosePreposition(s);
      return true;
    case 5:
      L->feat_m |= 8;
      L->feat_tf = F1->feat_tf;
      s.ended = true;
      return true;
    case 6: {
      const in_word* m = MainWord(F1);
      if (Tagged(m, 'N') && E(m, 8, 12)) {
        Tag(P, 'b');
        s.Rebuild();
      } else {
        s.Apply2();
        s.ended = true;
      }
      return true;
    }
    case 7: {
      const in_word* K = s.At(s.FirstFrom('V', s.j));
      if ((K->feat_m & 4) != 0) {
        L->feat_m = K->feat_m;
      } else if (K->tense == 2) {
        if ((K->feat_m & 8) != 0) L->feat_m |= 8;
      } else if (E(K, 6, 9) && L->prevtag == 'E') {
        SetE(L, 6, 9);
        L->feat_tf = 1;
        L->feat_v = K->feat_v;
        L->feat_h = K->feat_h;
      }
      L->tense = K->tense;
      s.next = static_cast<short>(s.j + 1);
      return true;
    }
    case 9:
      if (L->person != 0) {
        Tag(NextWord(F), 'N');
        s.Rebuild();
      }
      return true;
    case 10:
      if (F->sense == 'n' || S(F, 19)) {
        Tag(F, 'e');
        s.Rebuild();
      }
      if (E(F, 6, 8)) {
        Tag(F, 'V');
        s.Rebuild();
      }
      s.next = static_cast<short>(s.j + 2);
      return true;
    case 11:
      if (E(F, 8, 15)) {
        Tag(F, 'U');
        s.Rebuild();
      }
      return true;
    case 12: {
      const int k = s.FirstFrom('l', s.j);
      if (Tagged(s.At(k), 'l')) s.Move(s.j, k, s.e - k + 1);
      return true;
    }
    case 13:
      if (!E(F, 8, 2) && !E(F, 6, 6) && F->feat_v == 0) F->sense = kSenseA8;
      return true;
    case 14:
      if ((E(F, 8, 1) || E(F, 7, 30)) && F->mark != 'w' && F->feat_v == 0 && F->feat_h == 0)
        F->sense = kSenseA8;
      return true;
    case 15:
      if (E(F, 8, 12)) {
        Tag(L, 'V');
        L->tense = 0;
        s.Rebuild();
      }
      s.ended = true;
      return true;
    case 17:
      if (E(L, 8, 15)) Tag(L, 'U');
      s.Rebuild();
      return true;
    case 19:
      if (Tagged(F, 'E') || Tagged(F, 'e'))
        s.Apply2();
      else
        s.ended = true;
      return true;
    case 20: {
      in_word* succ = NextWord(F);
      if (succ != nullptr && succ->tense == 0) {
        Tag(succ, 'V');
        GramSetField(succ->rgram, 7, 0, 5, 16);
        GramSet(succ->rgram, 7, 16);
        s.Rebuild();
      }
      return true;
    }
    case 21: {
      in_word* K = s.At(s.FirstFrom('E', s.j + 1));
      Tag(K, 'V');
      K->savedtag = 'V';
      K->feat_v = 0;
      K->tense = 1;
      s.Rebuild();
      return true;
    }
    case 22:
      s.ended = true;
      return true;
    case 23:
      if (E(F, 8, 20)) SetE(F, 6, 6);
      s.ended = true;
      return true;
    case 24:
      if (E(L, 8, 10) || E(L, 8, 19) || E(L, 8, 18)) {
        EmptyTran(F);
        F->feat_g = 0;
        Tag(L, 'D');
        in_word* after = s.At(s.e + 1);
        if (Tagged(after, 'B')) Tag(after, 'b');
        s.Rebuild();
      }
      return true;
    case 25:
      if ((E(F, 8, 1) || E(F, 7, 30)) && F->feat_v == 0 && F->feat_h == 0) F->sense = kSenseA8;
      return true;
    case 26:
      if (E(F1, 8, 13) && E(F1, 6, 10) && F1->person == 0) {
        L->feat_tf = 1;
        L->person = 1;
        L->number = 1;
        L->tense = 2;
        s.Apply2();
      }
      return true;
    case 27:
      if (L->prevtag == 'V' && !E(L, 8, 1) && !E(F, 8, 1) && L->sense != kSenseA8) L->feat_tf = 1;
      return true;
    case 28:
      if (F->prevtag == 'E' && F->feat_v == 0) {
        Tag(L, 'V');
        L->savedtag = 'V';
        L->feat_v = 0;
        s.Rebuild();
      }
      return true;
    case 29: {
      const unsigned person = GramField(L->egram, 1, 8, 9);
      if (L->person == 0 && person != 0) {
        L->person = static_cast<unsigned char>(person);
      } else if ((L->prevtag != 'E' && L->person == 0 && person == 0) || E(L, 6, 10)) {
        if (!(Tagged(P, 'K') || E(L, 8, 1) || E(L, 6, 25))) L->feat_tf = 1;
        L->feat_m |= 4;
      }
      return true;
    }
    case 30:
      if (E(F, 6, 10)) {
        if (!(E(L, 8, 1) || E(L, 6, 25))) L->feat_tf = 1;
        L->feat_m |= 4;
      }
      return true;
    case 31:
      if (E(L, 8, 22)) F->feat_c = static_cast<unsigned char>(GramField(L->egram, 7, 0, 5));
      s.Apply2();
      s.ended = true;
      return true;
    case 32:
      if (E(F, 9, 27)) L->feat_tf = 1;
      s.Apply2();
      s.ended = true;
      return true;
    case 35:
      if (F->sense == kSenseA9) L->tense = 1;
      return true;
    case 36:
      L->segtag = 'R';
      s.ended = true;
      return true;
    case 37:
      if (L->feat_tf != 0) s.Move(s.j, s.e, 1);
      s.ended = true;
      return true;
    case 38:
    case 43:
    case 66:
    case 75:
      s.ended = true;
      return true;
    case 39:
    case 41:
      if (L->segtag == 'R' || p.endch == '?' || F1->savedtag == 'Q')
        s.Apply2();
      else
        s.ended = true;
      return true;
    case 40: {
      L->person = 3;
      in_word* m = MainWord(F);
      if (Tagged(m, 'N') && m->number == 2 && L->number == 0) {
        m->number = 1;
        L->number = 1;
      }
      return true;
    }
    case 42:
      if (F1->savedtag == 'Q') SetE(L, 6, 6);
      s.ended = true;
      return true;
    case 44:
      F->sense = kSenseA9;
      if (E(F, 8, 18)) {
        SetTranslationText(F1, ", that");
        L->tense = 1;
      }
      if (E(F, 8, 21)) {
        SetTranslationText(F1, "as");
        L->tense = 1;
      }
      if (E(F, 8, 5) && E(F, 8, 19) && !E(F, 8, 21) && !Tagged(L, 'X') && L->tense == 0) {
        L->tense = 2;
        L->feat_tf = 1;
      }
      s.ended = true;
      return true;
    case 45:
      if (E(F, 6, 6)) SetE(L, 6, 6);
      if (E(F, 6, 22)) L->feat_tf = 1;
      L->person = 0;
      return true;
    case 46:
      if (p.endch == '?' || p.endch == ':') {
        for (int k = s.e; k >= s.j; --k) {
          if (Tagged(s.At(k), 'V')) {
            SetE(s.At(k), 6, 6);
            break;
          }
        }
      }
      return true;
    case 47:
    case 63:
    case 79:
      s.Apply2();
      return true;
    case 49:
      if (!(Tagged(F, 'L') && s.j > 1 && Tagged(s.At(s.j - 1), 'p'))) SetE(L, 6, 6);
      return true;
    case 50:
      if (!E(F, 6, 6) && !E(F, 6, 9) && !E(L, 8, 15) && !E(L, 9, 23) && !E(L, 6, 6) &&
          !E(F, 8, 2) && (!E(F, 8, 20) || E(F, 8, 11)) &&
          (F->feat_m == 0 || (F->feat_m & 0x0E) != 0) && F->mark != 'w')
        F->sense = kSenseA8;
      return true;
    case 51:
      if ((F->feat_m & 1) == 0 && F->feat_v == 0 && !E(F, 6, 27) && !E(F, 8, 20) &&
          !E(F, 6, 6) && !E(F, 8, 2) && !E(F, 8, 6) && (L->feat_v != 0 || L->sense == kSenseA8))
        F->sense = kSenseA8;
      return true;
    case 53:
      PutBefore(L, "no ");
      if (L->tense == 1) L->feat_tf = 0;
      return true;
    case 54:
      PutBefore(F, "no ");
      if (F->tense == 1) F->feat_tf = 0;
      return true;
    case 55:
      if (E(L, 9, 12)) {
        Tag(L, 'A');
        s.Rebuild();
      }
      return true;
    case 56:
      if (Tagged(F, 'b') && F->feat_c != 0 && F->prevtag != 'p') EmptyTran(F);
      L->person = 0;
      L->number = 0;
      L->tense = 0;
      return true;
    case 58:
      if (F->prevtag == 'd') SetE(L, 6, 6);
      return true;
    case 59:
      if (E(F, 9, 23)) {
        Tag(F, 'J');
        L->feat_m |= 16;
        if (Tagged(F1, 'B')) Tag(F1, 'b');
        s.Rebuild();
      }
      return true;
    case 61:
      SetE(F, 6, 13);
      F->feat_m = 2;
      L->number = 0;
      L->person = 0;
      return true;
    case 64:
      if (S(F, 23) && S(F, 29)) {
        Tag(F, 'A');
        s.Rebuild();
        s.next = 4;
        return true;
      }
      if (Tagged(NextWord(F), 'N') || Tagged(NextWord(F), 'W')) {
        F->feat_tf = 0;
        F->feat_v = 0;
        ClearE(F, 6, 11);
        ClearE(F, 6, 7);
        F->prevtag = 'F';
        Tag(F, 'F');
        F->savedtag = 'F';
      } else {
        F->feat_v = 1;
        F->feat_tf = 1;
      }
      if (Tagged(F, 'e')) {
        F->prevtag = 'E';
        Tag(F, 'E');
        F->savedtag = 'E';
        s.Rebuild();
      }
      s.next = static_cast<short>(s.j + 2);
      return true;
    case 65:
      Tag(P, 'D');
      s.Rebuild();
      return true;
    case 67:
      if (F->prevtag == 'E' && F->feat_v == 0 && F->feat_m == 0) {
        if (E(L, 8, 1))
          F->feat_tf = 0;
        else if (E(L, 9, 4))
          F->feat_tf = 1;
      }
      return true;
    case 68:
    case 71:
    case 72:
      return true;
    case 69:
      SetE(F, 8, 1);
      return true;
    case 70: {
      int k = s.j;
      while (k < s.e - 1 && !Tagged(s.At(k), '*')) ++k;
      in_word* K = s.At(k);
      if ((Tagged(K, ',') || Tagged(K, 'C')) && K->dlm != '=') Tag(K, '&');
      s.Rebuild();
      return true;
    }
    case 73:
      for (int k = s.j + 1; k < s.e; ++k) {
        in_word* w = s.At(k);
        if (w == nullptr || w->type == 0xA3) break;
        if (w->type == 'E') Tag(w, 'e');
      }
      s.Rebuild();
      return true;
    case 74: {
      // From the first change on, the array is rebuilt after every word.
      bool changed = false;
      for (int k = s.j + 2; k <= s.e - 1; ++k) {
        in_word* w = s.At(k);
        if (w == nullptr) break;
        if (w->type == 'E') {
          Tag(w, 'e');
          changed = true;
        }
        if (changed) s.Rebuild();
      }
      return true;
    }
    case 77:
      if (L->prevtag == 'e') L->tense = F1->tense;
      return true;
    case 78:
      if (F->mark == 0 && F->sense == 0 && L->mark == 0 && L->sense == 0 && E9Code(F) == 0xA4 &&
          E9Code(L) == 0xA0) {
        F->feat_c = 2;
        L->feat_c = 2;
        F->mark = 'P';
        L->mark = 'P';
        SetTranslationText(F, "from");
        SetTranslationText(L, "to");
      }
      return true;
    case 80:
      if (L->tense == 1) F1->tense = 1;
      SetTranslationText(F1, "be");
      return true;
    case 81:
      if (F1->tense != 0 && L->tense == 0) {
        L->tense = F1->tense;
        L->feat_tf = F1->feat_tf;
      }
      return true;
    case 82:
      if (E(F, 6, 8) && L->tense == 1) L->feat_tf = 1;
      return true;
    case 87:
      NegationAndTense(s);
      return true;
    case 88:
      if (E(F, 6, 29)) PutBefore(L, "no ");
      return true;
    case 90:
      if (S(F, 11) && S(L, 11))
        L->sense = 0xA4;
      else if (E(F, 5, 26) && E(L, 5, 26))
        L->sense = 0x80;
      else if (S(F, 27) && S(L, 27))
        L->sense = '1';
      else if (S(F, 28) && S(L, 28))
        L->sense = '2';
      if (Tagged(L, 'd')) {
        Tag(L, 'D');
        s.Rebuild();
      }
      return true;
    case 91:
      if (E(L, 4, 25) || E(L, 3, 19) || E(L, 5, 29)) L->sense = 0xAD;
      return true;
    case 95:
      Tag(F, 'M');
      Tag(L, 'P');
      s.Move(s.j, s.e, 1);
      s.ended = true;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Sense selectors.

bool HasSelector(const in_word* w, int c) {
  return w != nullptr && static_cast<unsigned char>(w->selector[0]) == c;
}

// A word whose selector letter is a capital is paired with words whose
// selector letter is that letter in lower case: each gets G.1 (a sense
// selector is pending), and the capital's word takes the digit of its pair.
// The search goes outward from the word, then on past the side where it
// stopped; a partner found there pairs the word just as one found outward
// does (so a first word and a later partner both get G.1).
void PairSelectors(CChunkParser& p) {
  for (int w = 1; w < p.nwords - 1; ++w) {
    in_word* W = p.words[w];
    if (W == nullptr) break;
    const int letter = static_cast<unsigned char>(W->selector[0]);
    if (letter == 0 || isupper_(letter) == 0) continue;
    const int c = tolower_(letter);
    const auto take = [W](in_word* found) {
      W->genflags |= 2u;
      found->genflags |= 2u;
      W->selector[1] = found->selector[1];
    };
    // Outward from W, downward and upward at the same time.
    int i = w - 1;
    int k = w + 1;
    while (i >= 1 && k < p.nwords) {
      if (HasSelector(p.words[i], c) || HasSelector(p.words[k], c)) {
        take(HasSelector(p.words[i], c) ? p.words[i] : p.words[k]);
        break;
      }
      --i;
      ++k;
    }
    if (i < 1) {
      for (int m = k; m <= p.nwords - 1; ++m) {
        if (HasSelector(p.words[m], c)) {
          take(p.words[m]);
          break;
        }
      }
    } else {
      for (int m = i; m >= 1; --m) {
        if (HasSelector(p.words[m], c)) {
          take(p.words[m]);
          break;
        }
      }
    }
  }
}

}  // namespace

const PatternTable& FeatureRuleTable(int table) { return Tables().Numbered(table); }

int FeatureRuleStatus() { return Tables().status; }

void RunFeatureRuleLoop(CChunkParser* parser, int table, const PatternRule* rules, bool fresh) {
  if (parser == nullptr || parser->tags == nullptr || rules == nullptr) return;
  CChunkParser& p = *parser;
  // The start matrix follows every change of the array (the words a result
  // changed, everything after an action or a rebuild).  The last entry is
  // never a start.  In the first table a word waiting to be deleted is
  // deleted after the rule.
  ActionWatch watch;
  // `fresh`: the array is as a rebuild of the sentence would make it; true
  // after a rebuild that ended an action or a rule, false after any other
  // change.
  RunRuleTable(p, rules, 1, table == 1, &fresh, [&](RuleTries& tries, const PatternRule* r, int& j, short e) {
    StartMatrix& starts = tries.starts;
    tries.tags.Forget();
    Step s(p, *r, static_cast<short>(j), e);
    s.fresh = fresh;
    fresh = false;
    if (r->action == 0 && table == 1) {
      // No action: the result alone, which changes the tags of its words.
      s.Apply();
      starts.ResultApplied(r->result, j, e);
      j = s.next;
      return MatchFlow::kGoOn;
    }
    watch.Begin(p.nwords);
    if (table == 1) {
      if (!FirstAction(s)) s.Apply();
    } else if (r->action == 0 || !SecondAction(s)) {
      s.Apply2();
    }
    fresh = s.freshOut;
    // When the array holds the same entries, the words the action retagged
    // and those the result was applied over are all that changed.
    if (watch.OnlyRetagged(p.nwords)) {
      starts.Retagged(g_retagLog);
      if (s.appliedFrom >= 0) starts.ResultApplied(r->result, s.appliedFrom, s.appliedTo);
    } else {
      starts.Changed();
    }
    if (s.ended) return MatchFlow::kNextRule;
    j = s.next;
    return MatchFlow::kGoOn;
  });
}

short RunFeaturePass(CChunkParser* parser) {
  if (parser == nullptr || parser->tags == nullptr) return 0;
  CChunkParser& p = *parser;
  p.RebuildForPass();
  RunFeatureRuleLoop(&p, 1, FeatureRuleTable(1).Rules(), true);

  // The second table runs over the phrase heads of the third grouping.
  if (p.modified != 0) p.RebuildTags();
  p.nwords = p.GroupWords3(p.que, p.words, p.tags);
  RunFeatureRuleLoop(&p, 2, FeatureRuleTable(2).Rules());
  p.UngroupQueue(p.que);
  p.RebuildTags();

  // On the array just rebuilt, the words turned from 'g' to 'G' are all a
  // second rebuild would bring up to date.
  for (int k = 1; k < p.nwords; ++k) {
    in_word* w = p.words[k];
    if (w == nullptr || w->type != 'g') continue;
    w->type = 'G';
    p.tags[k] = 'G';
    p.NormalizeTag(w);
  }

  PairSelectors(p);
  return p.modified;
}

short CEnglishParser::RunFeatureRules() { return RunFeaturePass(this); }
