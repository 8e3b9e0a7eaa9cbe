// Pass-2 and pass-3 edits.
//
// As in pass 1, each action tests its conditions in order on the words as
// the earlier steps left them.  A, B, P: the first and last word of the
// match and the one before B; w1 is the array entry after A, Ap the word
// after A in the chain (in pass 3 the next group head), Bp the one after B.
#include "rules/edits23.h"

#include <cstring>

#include "rules/editkit.h"

using namespace editkit;

namespace {

// Tag value that pass-2 action 55 gives to A when A, P and B all begin with a capital; here it is
// only stored, never compared.
constexpr unsigned char kUnfound = 0x89;

// The sentence ended at a line end or at a blank.
bool EndsAtLineOrBlank(const SentenceMatch& m) {
  // Reads the end character the parser recorded for the sentence; any other end character makes
  // the test false.
  return m.parser->endch == '\n' || m.parser->endch == ' ';
}

// The word gets the first of 'A' and 'N' that occurs in its dictionary
// information as its tag; false (and no change) when neither does.
bool TagByInfo(in_word* w) {
  // A zero from FirstOf means neither letter was found; the word is then left untouched, so each
  // caller picks its own fallback, as pass-2 action 46 and pass-3 action 13 do.
  const unsigned char t = FirstOf(w, "AN");
  if (t == 0) return false;
  Retag(w, t);
  return true;
}

// Pass-3 actions 24, 54 and 55 use this test, while action 59 checks for a saved 'T' alone.
bool SavedTO(const in_word* w) { return w->savedtag == 'T' || w->savedtag == 'O'; }

// The steps of pass-3 action 73 on a match that ends at r.
void ShortSentenceFrame(SentenceMatch& m) {
  // Without the line-end or blank ending, nothing is retagged and the array is not rebuilt.
  if (!EndsAtLineOrBlank(m)) return;
  // The walk starts at entry 1, not at A. A null entry or one of type '*' stops it, so words past
  // a frame record keep their tags.
  for (int j = 1; j <= m.r; ++j) {
    in_word* w = At(m, j);
    if (w == nullptr || w->type == '*') break;
    if (Is(w, 'G')) {
      Retag(w, 'N');
      // The ClearBit is applied only when the 'G' is the first array entry.
      if (j == 1) ClearBit(w, 8, 8);
    }
    // Each test runs after the retag above it, so it sees the word's new tag.
    if (Is(w, 'Z')) Retag(w, 'N');
    if (Is(w, 'E')) Retag(w, 'e');
  }
  // There is one rebuild after the whole walk, so the array takes in every retag at once.
  Rebuild(m);
}

}  // namespace

// ---------------------------------------------------------------------------
// Pass 2

SentenceActionEnd Pass2Edit1(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // c() is evaluated anew before each of the three steps. If the first block changes what the Bit
  // tests on w1 read, the B retag and the rebuild are skipped.
  auto c = [&] { return m.A->tense != 0 && Bit(w1, 9, 13) && Bit(w1, 9, 12); };
  if (c()) {
    Retag(w1, 'v');
    SetBit(w1, 8, 22);
    SetBits(w1, 7, 0, 5, 4);
  }
  if (c() && Is(m.B, 'Z')) Retag(m.B, 'V');
  if (c()) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit2(SentenceMatch& m) {
  in_word* A = m.A;
  // The same Bit test guards all three steps. Setting it again right after the retag ties the B
  // retag and the rebuild to the state the first step left.
  if (Bit(A, 8, 22)) {
    Retag(A, 'v');
    SetBit(A, 8, 22);
    SetBits(A, 7, 0, 5, 4);
  }
  if (Bit(A, 8, 22) && Is(m.B, 'Z')) Retag(m.B, 'V');
  if (Bit(A, 8, 22)) {
    SetBit(m.B, 6, 6);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit3(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* w1 = At(m, m.i + 1);
  // c() needs one of the two Bit tests to hold on w1 and one to hold on A.
  auto c = [&] { return (Bit(w1, 8, 18) || Bit(w1, 8, 19)) && (Bit(A, 8, 19) || Bit(A, 8, 18)); };
  if (c()) {
    // Besides the tag, prevtag becomes 's'; pass-2 actions 30 and 114 later test prevtag 's' on
    // their A.
    w1->prevtag = 's';
    Retag(w1, 's');
    Retag(m.P, 'R');
  }
  if (Is(B, 0xE9) && c()) Retag(B, 'Y');
  if (IsNot(B, 0xE9) && c()) Retag(B, 'V');
  if (c()) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit4(SentenceMatch& m) {
  // retagsOnly is set before any test, so it holds even when c() fails and nothing else changes.
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // The blocks below set B->mark to 'P', never 'w', so the mark part of c() stays true for the
  // later steps.
  auto c = [&] { return Bits(A, 9, 15, 22) == 0xA5 && B->mark != 'w' && !Bit(A, 3, 28); };
  if (c()) {
    B->feat_tf = 0;
    SetBit(B, 8, 11);
  }
  // The Bit(A, 9, 29) test splits the action. When it is set, sense becomes 0x90 and B may get
  // "from". When it is clear and Bit(A, 10, 1) holds, sense becomes 0x8F and B may get "about".
  if (c() && Bit(A, 9, 29)) {
    A->sense = 0x90;
    B->mark = 'P';
  }
  // The translation also needs Bits(A, 10, 2, 6) to be 3 for "from" or 1 for "about"; any other
  // value leaves B's translation as it was.
  if (c() && Bit(A, 9, 29) && Bits(A, 10, 2, 6) == 3) SetTran(B, "from");
  if (c() && !Bit(A, 9, 29) && Bit(A, 10, 1)) {
    A->sense = 0x8F;
    B->feat_c = 0x20;
    B->mark = 'P';
  }
  if (c() && !Bit(A, 9, 29) && Bit(A, 10, 1) && Bits(A, 10, 2, 6) == 1) SetTran(B, "about");
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit6(SentenceMatch& m) {
  // A takes B's feat_g only when both Bit tests on A hold; otherwise the action changes nothing.
  if (Bit(m.A, 1, 0) && Bit(m.A, 1, 1)) m.A->feat_g = m.B->feat_g;
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit7(SentenceMatch& m) {
  // A B with number 0 skips the rule through AfterMatch; any nonzero number goes on to ApplyRule.
  if (m.B->number == 0) return AfterMatch(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit8(SentenceMatch& m) {
  m.retagsOnly = true;
  // A is retagged and the array rebuilt only when A has no number and Has(A, 'A') holds.
  if (m.A->number == 0 && Has(m.A, 'A')) {
    Retag(m.A, 'A');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit9(SentenceMatch& m) {
  if (m.P->number == 0 && Has(m.P, 'A')) {
    Retag(m.P, 'A');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit10(SentenceMatch& m) {
  in_word* B = m.B;
  // Bit 0 is or-ed in, so the other bits of feat_m are kept; tense, person and mark are
  // overwritten.
  B->feat_m |= 1u << 0;
  B->tense = 0;
  B->person = 3;
  B->mark = 'J';
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit11(SentenceMatch& m) {
  m.retagsOnly = true;
  // Both conditions must hold, but RebuildAfter runs even when B keeps its tag.
  if (Has(m.B, 'N') && Ends(m.B, "s")) Retag(m.B, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit12(SentenceMatch& m) {
  m.B->tense = 0;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit13(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  if (Bit(w1, 8, 14)) {
    Retag(w1, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit15(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // w1 is checked for null before its feat_g is compared with B's.
  if (w1 != nullptr && w1->feat_g == m.B->feat_g) {
    Retag(w1, 'P');
    w1->feat_tf = 1;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit18(SentenceMatch& m) {
  // j starts one entry before A, and keeps that value when no word in the match is tagged 'e' or
  // 'u'.
  int j = m.i - 1;
  // The search runs backward, so the last such word wins. With i = 3, r = 6 and entries 4 and 5
  // tagged 'e' and 'u', j = 5; with none, j = 2 and the word before A is changed.
  for (int k = m.r; k >= m.i; --k) {
    if (IsIn(At(m, k), "eu")) {
      j = k;
      break;
    }
  }
  in_word* w = At(m, j);
  Retag(w, 'V');
  if (w != nullptr) w->tense = 0;
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit20(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* w1 = At(m, m.i + 1);
  if (w1 != nullptr && w1->mark == '\'') {
    Retag(w1, 'Y');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit21(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // This is the early exit: A becomes 'U' and none of B's changes below are made.
  if (Bit(A, 8, 15) && Is(At(m, m.i - 1), 'N') && IsNot(B, 'G')) {
    Retag(A, 'U');
    return RebuildAfter(m);
  }
  // Otherwise Bit(B, 8, 1) picks one of two feature sets: tense 0 with bits 0 and 3 of feat_m, or
  // feat_tf, feat_h and feat_v all set to 1.
  B->alttag = 'F';
  B->person = 3;
  if (Bit(B, 8, 1)) {
    B->tense = 0;
    B->feat_m |= (1u << 0) | (1u << 3);
  } else {
    B->feat_tf = 1;
    B->feat_h = 1;
    B->feat_v = 1;
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit22(SentenceMatch& m) {
  in_word* P = m.P;
  // P's changes depend only on a Bit test on A; ApplyRule runs either way.
  if (Bit(m.A, 6, 13)) {
    P->sense = 0xE5;
    P->tense = 1;
    P->feat_m |= 1u << 1;
    SetBit(P, 8, 12);
    SetBit(P, 8, 5);
    SetBit(P, 8, 18);
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit23(SentenceMatch& m) {
  if (m.B->feat_v == 0) {
    Retag(m.B, 'V');
    m.B->tense = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit24(SentenceMatch& m) {
  in_word* B = m.B;
  B->alttag = 'X';
  B->feat_tf = 1;
  B->feat_h = 1;
  B->feat_v = 1;
  B->feat_m |= 1u << 1;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit25(SentenceMatch& m) {
  m.B->tense = 1;
  SetBit(m.B, 8, 1);
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit26(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // This branch leaves through AtNext without ApplyRule, after giving B fixed tense, number and
  // person.
  if (Bit(B, 8, 22) && IsNot(Next(B), 'P')) {
    Retag(B, 'v');
    B->feat_tf = 1;
    B->tense = 1;
    B->number = 1;
    B->person = 3;
    Rebuild(m);
    return AtNext(m);
  }
  // Both branches give B A's person. Only the second sets feat_h, feat_v and the two Bits of entry
  // 6, and it sets alttag 'X' only when A has a tense.
  if (Bit(B, 8, 3)) {
    B->feat_tf = 1;
    B->tense = 1;
    B->person = A->person;
  } else {
    if (A->tense != 0) B->alttag = 'X';
    B->feat_tf = 1;
    B->feat_h = 1;
    B->feat_v = 1;
    B->person = A->person;
    SetBit(B, 6, 9);
    SetBit(B, 6, 7);
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit27(SentenceMatch& m) {
  // Actions 27 and 28 copy the same two fields; 27 ends with ApplyRule, 28 with RebuildAfter.
  m.B->tense = m.A->tense;
  m.B->person = m.A->person;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit28(SentenceMatch& m) {
  m.B->tense = m.A->tense;
  m.B->person = m.A->person;
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit29(SentenceMatch& m) {
  m.B->feat_m |= (1u << 0) | (1u << 2);
  m.B->tense = 0;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit30(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* w1 = At(m, m.i + 1);
  // The A side of c() accepts prevtag 's' (set by action 3) or Bit(A, 7, 7) (set by action 41 on
  // its P).
  auto c = [&] {
    return (Bit(B, 8, 10) || Bit(B, 8, 19) || Bit(B, 8, 18)) && (A->prevtag == 's' || Bit(A, 7, 7));
  };
  if (c()) {
    EmptyTran(A);
    A->feat_g = 0;
    Retag(B, 'D');
    SetBit(w1, 8, 12);
  }
  // w1's translation is emptied only when w1 exists and has tense 0.
  if (w1 != nullptr && w1->tense == 0 && c()) EmptyTran(w1);
  // after is the entry just past the end of the match.
  in_word* after = At(m, m.r + 1);
  if (Is(after, 'B') && c()) Retag(after, 'b');
  if (c()) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit31(SentenceMatch& m) {
  m.B->feat_tf = 1;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit32(SentenceMatch& m) {
  // prevtag 'e' is what pass-3 action 24 later looks for on its P. The action ends with
  // RebuildLast and SkipOne rather than Rebuild and AfterMatch.
  Retag(m.A, 'E');
  m.A->prevtag = 'e';
  m.A->tense = 1;
  RebuildLast(m);
  return SkipOne(m);
}

SentenceActionEnd Pass2Edit33(SentenceMatch& m) {
  if (Bit(m.A, 7, 30)) return AfterMatch(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit34(SentenceMatch& m) {
  // retagsOnly is set even when w1 fails the test, and the action ends through SkipOne either way.
  m.retagsOnly = true;
  in_word* w1 = At(m, m.i + 1);
  if (Bit(w1, 8, 8)) {
    Retag(w1, 'A');
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass2Edit35(SentenceMatch& m) {
  m.retagsOnly = true;
  m.A->person = 3;
  m.B->feat_tf = 1;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit37(SentenceMatch& m) {
  m.B->feat_c = 8;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit38(SentenceMatch& m) {
  // In the else case, a B with neither 'A' nor 'N' in its information keeps its tag, but
  // RebuildAfter still runs.
  if (Bit(m.B, 8, 10))
    Retag(m.B, 'd');
  else
    TagByInfo(m.B);
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit39(SentenceMatch& m) {
  // Only the first 'G' from A to the end of the match is looked at. The rebuild runs only when
  // TagByInfo changed it.
  if (TagByInfo(At(m, FirstTagged(m, m.i, m.r, 'G')))) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit40(SentenceMatch& m) {
  // The search starts after A, so A itself is never picked.
  in_word* w = At(m, FirstTagged(m, m.i + 1, m.r, 'Z'));
  // RebuildLast and Once run even when no 'Z' was found.
  if (w != nullptr) Retag(w, w->number != 0 ? 'V' : Bit(w, 8, 8) ? 'A' : 'N');
  RebuildLast(m);
  return Once(m);
}

SentenceActionEnd Pass2Edit41(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* P = m.P;
  // c() looks only at P; the SetBit(P, 7, 7) below does not touch what it reads.
  auto c = [&] { return Bit(P, 8, 19) || Bit(P, 8, 18); };
  if (c()) {
    A->feat_g = 0;
    EmptyTran(A);
    SetBit(P, 7, 7);
  }
  if (Bit(P, 8, 7) && c()) Retag(P, 'l');
  if (!Bit(P, 8, 7) && c()) Retag(P, 'V');
  if (c()) {
    P->person = 3;
    P->number = 1;
    P->tense = 0;
    P->feat_tf = 0;
    P->feat_g = 1;
    Retag(m.B, 'J');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit43(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'e'));
  if (Bit(w, 8, 9)) Retag(w, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit44(SentenceMatch& m) {
  // feat_tf is set only when B's mark is 'w', and nothing is rebuilt.
  if (m.B->mark == 'w') m.B->feat_tf = 1;
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit45(SentenceMatch& m) {
  if (Bit(m.A, 8, 12) && m.B->feat_v == 0) {
    Retag(m.B, 'V');
    m.B->tense = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit46(SentenceMatch& m) {
  // P ends as 'A' or 'N': TagByInfo's choice when its information has either letter, and 'A'
  // otherwise.
  if (!TagByInfo(m.P)) Retag(m.P, 'A');
  if (Is(m.B, 'Z') && m.B->number == 0) Retag(m.B, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit47(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // w1 becomes 'N' if either test holds, and 'A' in every other case.
  Retag(w1, Has(w1, 'N') || Holds(w1, "n.") ? 'N' : 'A');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit48(SentenceMatch& m) {
  in_word* B = m.B;
  // The two blocks test the same Bit of B, clear then set, and each reads it after the block
  // before.
  if (!Bit(B, 6, 27)) {
    B->feat_m |= 1u << 0;
    B->tense = 0;
  }
  if (Bit(B, 6, 27)) {
    B->feat_tf = 1;
    B->feat_v = 1;
    B->feat_h = 1;
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit49(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'O'));
  // Action 50 makes the same change but also needs Bit(A, 8, 20).
  if (Bit(w, 5, 26) && Bit(w, 1, 1)) {
    Retag(w, 'M');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit50(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'O'));
  if (Bit(m.A, 8, 20) && Bit(w, 5, 26) && Bit(w, 1, 1)) {
    Retag(w, 'M');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit51(SentenceMatch& m) {
  in_word* A = m.A;
  // None of the steps below writes feat_v or feat_m, both of which c() requires to be 0.
  auto c = [&] { return A->feat_v == 0 && A->feat_m == 0 && Bit(A, 7, 21); };
  if (c() && Is(A, 'Z')) Retag(A, 'V');
  if (c() && Is(m.P, 'O')) Retag(m.P, 'M');
  if (c() && Is(m.P, 'B')) Retag(m.P, 'b');
  if (c() && Bit(A, 8, 22)) {
    Retag(A, 'v');
    A->person = 3;
  }
  if (c()) A->sense = 0xA3;
  // feat_tf is set only for tense 1. B becomes 'V' whenever c() still holds at the end.
  if (c() && A->tense == 1) A->feat_tf = 1;
  if (c()) {
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit52(SentenceMatch& m) {
  if (Bit(m.A, 8, 19) || Bit(m.A, 8, 18)) {
    Retag(m.A, 'V');
    Retag(At(m, m.i + 1), 'J');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit55(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* P = m.P;
  // All three words must begin with a capital, A's second letter must be small, and P must have no
  // number. At least one of the three must also pass Bit(w, 4, 10).
  if (Capital(A, 0) && Capital(P, 0) && Capital(B, 0) && Small(A, 1) && P->number == 0 &&
      (Bit(B, 4, 10) || Bit(P, 4, 10) || Bit(A, 4, 10))) {
    Retag(A, kUnfound);
    A->person = 3;
    Rebuild(m);
  }
  // It returns AtNext whether or not A was retagged.
  return AtNext(m);
}

SentenceActionEnd Pass2Edit57(SentenceMatch& m) {
  in_word* A = m.A;
  // n counts at most kWordTextSize characters of A's text; the length goes back through k when the
  // caller gave one.
  const std::size_t n = strnlen(A->text, kWordTextSize);
  if (m.k != nullptr) *m.k = static_cast<short>(n);
  // For example, "1984" (n = 4, starts with "19") and "12:30" become 'h', while "2001" and "19845"
  // do not.
  if (std::strpbrk(A->text, ":-/") != nullptr || (n == 4 && std::strncmp(A->text, "19", 2) == 0)) {
    Retag(A, 'h');
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass2Edit61(SentenceMatch& m) {
  // sense gets the character '1', not the number 1.
  m.A->sense = '1';
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit66(SentenceMatch& m) {
  if (Number(At(m, m.i + 1)) != 0 && m.P->number == 0) {
    Retag(m.P, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit68(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // B becomes 'N' only when neither test holds, as read after the first block.
  if (Bit(A, 7, 21) || Bit(B, 8, 19)) {
    Retag(A, 'J');
    Retag(B, 'V');
    B->feat_tf = 1;
    SetBit(B, 6, 6);
  }
  if (!Bit(A, 7, 21) && !Bit(B, 8, 19)) Retag(B, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit71(SentenceMatch& m) {
  // The Bit test is on the entry two before the end of the match.
  if (!Bit(At(m, m.r - 2), 8, 7)) return AfterMatch(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit72(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* w1 = At(m, m.i + 1);
  // A word with no tense, person or number ends the action at once.
  if (A->tense == 0 && A->person == 0 && A->number == 0) return AfterMatch(m);
  if (Bit(w1, 8, 7)) {
    if (A->tense == 1) {
      if (in_word* w = At(m, m.r - 2)) w->sense = 0xAF;
    }
    // If Bit(w1, 8, 18) also holds, B's tense 2 is replaced by 1 and P gets ", that".
    B->tense = 2;
    B->feat_tf = 1;
    B->person = A->person;
    B->number = A->number;
    if (Bit(w1, 8, 18)) {
      SetTran(m.P, ", that");
      B->tense = 1;
    }
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit73(SentenceMatch& m) {
  // The second test is the negation of the first, but it reads P after the first retag.
  if (m.P->number == 0 && m.B->feat_tf == 1) Retag(m.P, 'V');
  if (m.P->number != 0 || m.B->feat_tf != 1) Retag(m.P, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit76(SentenceMatch& m) {
  // The entry two after A is retagged, not w1.
  in_word* w = At(m, m.i + 2);
  Retag(w, Number(w) != 0 ? 'V' : 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit77(SentenceMatch& m) {
  m.B->tense = m.A->tense;
  m.B->person = 3;
  Retag(m.B, 'V');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit78(SentenceMatch& m) {
  Retag(m.A, Bit(m.B, 6, 20) ? 'm' : 'r');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit79(SentenceMatch& m) {
  if (!EndsAtLineOrBlank(m)) return AfterMatch(m);
  if (IsNot(m.P, 'V')) Retag(m.P, 'N');
  // Ap, the word after A in the chain, is checked for null before it is changed.
  if (in_word* Ap = Next(m.A)) {
    Retag(Ap, '#');
    Ap->status = 0;
    Ap->person = 3;
  }
  Rebuild(m);
  // kActionEndRules stops the sentence rules right after this rebuild.
  return kActionEndRules;
}

SentenceActionEnd Pass2Edit80(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // Sem(A, 27) is tested anew for each step; feat_tf is set only when A also has a person.
  if (Sem(A, 27)) Retag(A, 'L');
  if (Sem(A, 27) && A->person != 0) A->feat_tf = 1;
  if (Sem(A, 27)) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit82(SentenceMatch& m) {
  Retag(m.P, 'C');
  SetTran(m.P, "-");
  RebuildLast(m);
  return SkipOne(m);
}

SentenceActionEnd Pass2Edit84(SentenceMatch& m) {
  // Action 85 makes the same word 'g', without the sense.
  in_word* w = At(m, FirstTagged(m, m.i + 1, m.r, 'E'));
  if (w != nullptr) {
    Retag(w, 'e');
    w->feat_tf = 1;
    w->feat_v = 1;
    w->sense = '"';
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit85(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i + 1, m.r, 'E'));
  if (w != nullptr) {
    Retag(w, 'g');
    w->feat_tf = 1;
    w->feat_v = 1;
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit86(SentenceMatch& m) {
  in_word* A = m.A;
  // A is retagged only if it is a 'Z'; B is retagged whenever both Bit tests hold.
  if (Bit(A, 8, 19) && Bit(A, 8, 14) && Is(A, 'Z')) Retag(A, 'V');
  if (Bit(A, 8, 19) && Bit(A, 8, 14)) {
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit87(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'V'));
  if (w != nullptr) {
    Retag(w, '#');
    w->status = 0;
    w->mark = '=';
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit90(SentenceMatch& m) {
  Retag(m.A, Bit(m.A, 8, 9) ? 'N' : 'V');
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit91(SentenceMatch& m) {
  // The walk stops at a frame record, also at one that opens the match.
  for (int j = m.i; j <= m.r; ++j) {
    in_word* w = At(m, j);
    // Every 'G' met before the stop becomes 'N', not just the first.
    if (w == nullptr || w->type == '*') break;
    if (Is(w, 'G')) Retag(w, 'N');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit95(SentenceMatch& m) {
  in_word* B = m.B;
  // B's tense and several features are cleared but feat_v is set to 1, and the array is not
  // rebuilt here.
  Retag(B, 'A');
  B->prevtag = 'G';
  B->tense = 0;
  B->feat_tf = 0;
  B->feat_h = 0;
  ClearBit(B, 6, 7);
  ClearBit(B, 6, 11);
  B->feat_v = 1;
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit96(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // A 'B' before A leaves everything, even B's number and person, unchanged.
  if (Is(At(m, m.i - 1), 'B')) return AfterMatch(m);
  B->number = A->number;
  B->person = A->person;
  const bool bare = A->tense == 0 && A->person == 0 && A->number == 0;
  // The entry after the match counts when it is tagged ';', ')', 'B', 'J', 's' or 'P'.
  if (!Bit(B, 6, 27) && !Bit(B, 6, 11) && !Bit(B, 6, 7) &&
      (Bit(B, 6, 26) || Bit(B, 8, 1) || Bit(B, 8, 10) || IsIn(At(m, m.r + 1), ";)BJsP"))) {
    B->feat_m |= 1u << 0;
    B->tense = A->tense;
    B->feat_tf = 0;
    B->feat_v = 0;
  } else {
    B->feat_tf = 1;
    B->feat_v = 1;
    B->feat_h = 1;
    // 'X' is withheld only when A has tense 0 with a person or a number. For example, A with tense
    // 0 and person 3 is not bare and gets no 'X'.
    if (A->tense != 0 || bare) B->alttag = 'X';
    if (bare) B->feat_m |= 1u << 3;
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Edit97(SentenceMatch& m) {
  if (Is(m.B, 'j')) return AfterMatch(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit98(SentenceMatch& m) {
  EmptyTran(m.B);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit99(SentenceMatch& m) {
  EmptyTran(m.A);
  // mark gets the value 1, not the character '1'.
  m.B->mark = 1;
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit108(SentenceMatch& m) {
  if (m.A->prevtag == 'E') {
    m.B->alttag = 0;
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit109(SentenceMatch& m) {
  m.retagsOnly = true;
  // B's translation is emptied only when A's prevtag is 'E'; nothing is rebuilt.
  if (m.A->prevtag == 'E') EmptyTran(m.B);
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit110(SentenceMatch& m) {
  if (m.B->person != 0) {
    Retag(At(m, m.i + 2), 'N');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit111(SentenceMatch& m) {
  // A becomes 'N' unless Bit(A, 8, 13) holds and B has no person.
  if (!Bit(m.A, 8, 13) || m.B->person != 0) {
    Retag(m.A, 'N');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit114(SentenceMatch& m) {
  // A must have a number and a prevtag other than 's'.
  if (m.A->prevtag != 's' && m.A->number != 0) {
    Retag(m.A, 'O');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit120(SentenceMatch& m) {
  if (Bit(m.A, 9, 11)) {
    Retag(m.A, 'D');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Edit121(SentenceMatch& m) {
  m.P->sense = 0xA8;
  return ApplyRule(m);
}

SentenceActionEnd Pass2Edit122(SentenceMatch& m) {
  if (Bit(m.P, 8, 10)) {
    Retag(m.P, 'D');
    Rebuild(m);
  }
  return AfterMatch(m);
}

// ---------------------------------------------------------------------------
// Pass 3

SentenceActionEnd Pass3Edit7(SentenceMatch& m) {
  // In pass 3 w1 is the next head in the array.
  in_word* w1 = At(m, m.i + 1);
  Retag(w1, Has(w1, 'A') ? 'A' : 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass3Edit8(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'G'));
  // The retag and rebuild depend on Is confirming a 'G' at the index FirstTagged returned. Action
  // 9 rebuilds on the same test without retagging.
  if (Is(w, 'G')) {
    Retag(w, 'g');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit9(SentenceMatch& m) {
  if (Is(At(m, FirstTagged(m, m.i, m.r, 'G')), 'G')) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit10(SentenceMatch& m) {
  if (m.P->number != 0) {
    Retag(m.P, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit11(SentenceMatch& m) {
  // B becomes 'V' only when it has no number and A passes one of the two Bit tests; every other
  // case gives 'N'.
  Retag(m.B, m.B->number == 0 && (Bit(m.A, 8, 12) || Bit(m.A, 8, 13)) ? 'V' : 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass3Edit13(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'Z'));
  // A word with a number goes straight to 'N'. One without keeps TagByInfo's 'A' or 'N', or falls
  // back to 'N' when its information has neither.
  if (w != nullptr && !(w->number == 0 && TagByInfo(w))) Retag(w, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass3Edit14(SentenceMatch& m) {
  Retag(At(m, FirstTagged(m, m.i, m.r, 'Z')), 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass3Edit16(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'G'));
  if (Is(w, 'G') && Bit(w, 8, 9)) {
    Retag(w, 'N');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit19(SentenceMatch& m) {
  // Equal numbers, including both 0, make B 'V'.
  if (m.A->number == m.B->number) {
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit22(SentenceMatch& m) {
  const unsigned n1 = Number(At(m, m.i + 1));
  const unsigned nb = m.B->number;
  // Exactly one of the two numbers must be 0: n1 = 0 with nb = 2 retags B, but n1 = 1 with nb = 2
  // does not, nor do both 0.
  if ((n1 == 0 && nb != 0) || (n1 != 0 && nb == 0)) {
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit23(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'Z'));
  Retag(w, Number(w) == 0 ? 'N' : 'V');
  RebuildLast(m);
  return Once(m);
}

SentenceActionEnd Pass3Edit24(SentenceMatch& m) {
  in_word* B = m.B;
  in_word* P = m.P;
  if (SavedTO(B)) Retag(P, 'V');
  // This step further needs prevtag 'e', which pass-2 action 32 sets.
  if (P->prevtag == 'e' && SavedTO(B)) P->feat_tf = 1;
  if (SavedTO(B)) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit26(SentenceMatch& m) {
  if (Bit(m.A, 0, 3)) {
    m.A->sense = 0xAE;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit28(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // w1 may be absent; ApplyRule runs either way.
  if (w1 != nullptr) {
    if (w1->tense == 0) EmptyTran(w1);
    w1->number = 0;
    SetBit(w1, 8, 22);
    SetBits(w1, 7, 0, 5, 4);
    w1->feat_c = 4;
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass3Edit29(SentenceMatch& m) {
  in_word* P = m.P;
  if (!Bit(m.A, 8, 18) && !Bit(m.A, 8, 19) &&
      (Bit(P, 7, 7) || (P->number != 0 && P->person == 2))) {
    Retag(P, 'M');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit30(SentenceMatch& m) {
  // Ap is the head after A; P's translation is emptied only when Ap becomes 'D'.
  in_word* Ap = Next(m.A);
  if (Bit(Ap, 8, 10)) {
    Retag(Ap, 'D');
    EmptyTran(m.P);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit31(SentenceMatch& m) {
  if (Bit(m.A, 8, 10)) {
    Retag(m.A, 'D');
    m.A->person = 3;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit34(SentenceMatch& m) {
  in_word* A = m.A;
  if (Bit(A, 8, 20) && Bit(A, 8, 13)) {
    A->sense = 0xA1;
    A->feat_tf = 1;
  }
  // A's sense and feat_tf change without a rebuild; the rebuild waits for w2, two heads after A,
  // to be a 'Z'.
  in_word* w2 = At(m, m.i + 2);
  if (Bit(A, 8, 20) && Bit(A, 8, 13) && Is(w2, 'Z')) {
    Retag(w2, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit35(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i + 1, m.r, 'E'));
  if (Bit(w, 8, 12)) {
    Retag(w, 'V');
    w->feat_v = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit36(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  if (Bit(A, 8, 11) && Has(B, 'N')) {
    Retag(A, 'P');
    Retag(B, 'N');
  }
  // Has(B, 'N') splits the case: A becomes 'P' and B 'N', or else B becomes 'g'.
  if (Bit(A, 8, 11) && !Has(B, 'N')) Retag(B, 'g');
  if (Bit(A, 8, 11)) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit40(SentenceMatch& m) {
  if (m.A->mark != 'w' && Bit(m.A, 7, 7)) {
    Retag(m.A, 'M');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit50(SentenceMatch& m) {
  m.P->dlm = '=';
  m.A->dlm = '=';
  return ApplyRule(m);
}

// Action 51 ends the match with no change.
SentenceActionEnd Pass3Edit51(SentenceMatch& m) { return AfterMatch(m); }

SentenceActionEnd Pass3Edit54(SentenceMatch& m) {
  if (SavedTO(m.B)) {
    Retag(m.P, ';');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit55(SentenceMatch& m) {
  if (SavedTO(m.P)) {
    // The entry two before the end of the match is retagged.
    Retag(At(m, m.r - 2), ';');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit56(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, ','));
  if (Is(w, ',')) {
    Retag(w, ';');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit59(SentenceMatch& m) {
  // Only a saved 'T' skips the rule; a saved 'O' still reaches ApplyRule.
  if (m.B->savedtag == 'T') return AfterMatch(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass3Edit71(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* P = m.P;
  in_word* w1 = At(m, m.i + 1);
  in_word* Ap = Next(A);
  // P becomes 'N' before the branch, so both outcomes keep that retag.
  Retag(P, 'N');
  if (Has(w1, 'A') && Number(w1) == 0 && !Bit(P, 8, 21)) {
    Retag(Ap, 'A');
    Rebuild(m);
    m.parser->Ungroup();
    // The rules end here; the array is built again from the ungrouped
    // sentence, as at the normal end, so that it does not keep the heads.
    Rebuild(m);
    return kActionEndRules;
  }
  // Otherwise Ap is set by Bit(Ap, 6, 6) before the words are ungrouped.
  Retag(Ap, Bit(Ap, 6, 6) ? 'V' : 'N');
  Rebuild(m);
  m.parser->Ungroup();
  // The words are ungrouped while the array still holds the group heads;
  // the frame of a short sentence is settled as in action 73, and the pass
  // goes on.
  ShortSentenceFrame(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit73(SentenceMatch& m) {
  ShortSentenceFrame(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit75(SentenceMatch& m) {
  // Actions 75 to 77 search from entry 1, not from A.
  in_word* w = At(m, FirstTagged(m, 1, m.r, 'Z'));
  if (Number(w) != 0) {
    Retag(w, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit76(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, 1, m.r, 'Z'));
  if (w != nullptr && w->number == 0) {
    Retag(w, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Edit77(SentenceMatch& m) {
  const int j = FirstTagged(m, 1, m.r, 'Z');
  in_word* w = At(m, j);
  // w2 is two entries after the found 'Z'; both must exist and have no number before either is
  // retagged.
  in_word* w2 = At(m, j + 2);
  if (w != nullptr && w2 != nullptr && w->number == 0 && w2->number == 0) {
    Retag(w, 'V');
    Retag(w2, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}
