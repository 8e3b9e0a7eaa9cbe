// Phrase grouping (the two variants of CChunkParser) and ungrouping.
//
// Both variants take the records off the sentence queue left to right and
// decide for each one whether it joins the current head (it goes to the
// head's `members`) or opens a new head.  V is the last record that a
// nominal case (or the comma case) looked at; C is the current head.
#include "parser/grouping.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lexicon/word.h"
#include "parser/parser.h"

namespace {

// A set of tags, one entry for each byte.
struct TagChars {
  bool on[256] = {};
  constexpr explicit TagChars(const char* set) {
    for (const char* s = set; *s != '\0'; ++s) on[static_cast<unsigned char>(*s)] = true;
  }
  constexpr bool Has(unsigned char c) const { return on[c]; }
};

// The text of a set of tags as a template argument.
template <std::size_t N>
struct TagText {
  char s[N];
  consteval TagText(const char (&text)[N]) {  // NOLINT(google-explicit-constructor): written as a literal
    for (std::size_t i = 0; i < N; ++i) s[i] = text[i];
  }
};

// The set of each text, made when the program is compiled: a test of a
// record reads one entry instead of searching the text.
template <TagText T>
inline constexpr TagChars kTagsOf{T.s};

// Whether tag c (never the NUL) is in the set written T.
template <TagText T>
bool In(unsigned char c) {
  return kTagsOf<T>.Has(c);
}

unsigned char TagOf(const in_word* w) { return w != nullptr ? w->type : 0; }

// Tags that join or open noun-like phrases.
constexpr char kNominal1[] = {'T', 'N', 'A', 'O', 'I', 'H', '#', '?', 'S', 'R', 'r', 'P',
                          'i', '$', '\x89', '-', '/', '&', '%', 'Q', 'a', 't', 'h', '\0'};
constexpr char kNominal3[] = {'T', 'N', 'A', 'O', 'I', 'H', '#', '?', 'S', 'R', 'r', 'P',
                          'i', '$', '\x89', '-', '/', '&', '%', 'Q', 'a', 't', 'h', '{', '\0'};

// One variant of the grouping: the first or (kThird) the third.
template <bool kThird>
class Grouper {
 public:
  Grouper(CChunkParser& parser, QueHead* q, in_word** a, char* t) : parser_(parser), q_(q), a_(a), t_(t) {}

  short Run() {
    parser_.nsegs = 0;
    k_ = 0;
    if (q_ == nullptr) return 0;
    in_word* h = static_cast<in_word*>(q_->head);
    if (h == nullptr || h->next == nullptr) return 0;
    const in_word* first = NextWord(h);
    if (first->type == '*' && first->dlm == '*') return 0;  // nothing between the frames

    in_word* r = static_cast<in_word*>(h->next);
    initque(&heads_);
    enque(&heads_, h);
    if (a_ != nullptr) {
      ++g_wordArrayEdits;
      a_[0] = h;
    }
    if (t_ != nullptr) t_[0] = '*';
    h->savedtag = h->type;
    h->segtag = '*';
    initque(&h->members);
    c_ = h;
    v_ = h;

    // The records are taken in turn; each goes to a head or opens one.
    while (r != nullptr) {
      in_word* next = static_cast<in_word*>(r->next);
      Decide(r, next);
      r = next;
    }

    // The arrays hold the first 512 heads; the rest stay in the chain.
    const int count = k_ + 1 < kMaxSentenceWords ? k_ + 1 : kMaxSentenceWords;
    parser_.nsegs = static_cast<short>(count);
    if (a_ != nullptr) a_[count] = nullptr;
    if (t_ != nullptr) t_[count] = '\0';
    // Every record now hangs off the heads; the queue of heads is the
    // sentence from here on.
    q_->head = heads_.head;
    q_->tail = heads_.tail;
    return static_cast<short>(count);
  }

 private:
  // The running head index.  It is kept at full width: a long sentence may
  // open more heads than a 16-bit count holds, and only the first
  // kMaxSentenceWords of them enter the arrays.
  int K() const { return k_; }

  // Sets the tag of the current head's entry in the tag string.
  void SetHeadTag(unsigned char c) {
    c_->type = c;
    if (t_ != nullptr && K() < kMaxSentenceWords) t_[K()] = static_cast<char>(c);
  }

  void Join(in_word* r) { enque(&c_->members, r); }

  void Open(in_word* r, unsigned char c, unsigned char segtag) {
    ++k_;
    enque(&heads_, r);
    c_ = r;
    if (K() < kMaxSentenceWords) {
      if (a_ != nullptr) a_[K()] = r;
      if (t_ != nullptr) t_[K()] = static_cast<char>(c);
    }
    r->savedtag = r->type;
    r->segtag = segtag;
    if (third_) {
      conj_ = 0;
      preps_ = 0;
    }
  }

  // Records that join the opening frame while no phrase has begun.
  bool JoinsFrame(const in_word* r, const in_word* next) const {
    const unsigned char c = r->type;
    if (c == 'D') return third_ || !GramBit(r->egram, 9, 23);
    if (In<",C)/">(c)) return true;
    if (c == '{') return !third_;
    if (c == 'H') return In<".)">(TagOf(next));
    if (c == '#') return third_ ? In<"/)">(TagOf(next)) : In<"/)}">(TagOf(next));
    return false;
  }

  // The segment tag of a head opened by a quote, adverb or particle.
  static unsigned char QuoteSegTag(const in_word* next) {
    return In<"N#?AOT">(TagOf(next)) ? 'W' : 'D';
  }

  bool NominalJoins(const in_word* r, const in_word* next) const {
    const unsigned char c = r->type;
    const unsigned char ct = c_->type;
    const unsigned char vt = v_->type;
    if (!In<"WwKk">(c_->segtag)) return false;
    if (c == 'P') {
      if (r->feat_tf == 0 || ct == 'A') return false;
      if (third_ && TagOf(next) == 'M') return false;
    }
    if (c == 'T' && !(In<"PI&">(vt) || v_->prevtag == 'G')) return false;
    if (c == 'H' && vt == 'N') return false;
    if (c == 'Q' && vt != 'P') return false;
    if (c == 'R' && vt != '&') return false;
    if (c == 'S') {
      if (third_ ? !(In<"TP&">(vt) || In<"TO">(ct)) : vt != 'P') return false;
    }
    if (c == 'O' && vt == 'N' && v_->prevtag != 'G' && r->mark != '%') return false;
    if (third_) {
      if (c == 'a' && vt == 'N' && v_->prevtag != 'G') return false;
      if (c == 'A' && vt == 'N' && TagOf(next) == 'N') return false;
    } else {
      if (vt == 'R' && c != '&') return false;
      if (c == 'A' && vt == 'N' && ct == 'P' && K() <= 2) return false;
    }
    return true;
  }

  void JoinNominal(in_word* r, const in_word* next) {
    const unsigned char c = r->type;
    const unsigned char ct = c_->type;
    if (third_) {
      in_word* m = c_->mainword;
      if (c == 'A' && !In<"NW">(ct) && (m == nullptr || !In<"AN">(m->type))) c_->mainword = r;
      if (c == 'N' && ct != 'W' && (m == nullptr || m->type != 'N')) c_->mainword = r;
    }
    if (In<"Ph&">(c) || In<"PNtW">(ct) || In<"Kw">(c_->segtag)) {
      if (c == 'P') {
        if (third_) ++preps_;
        if (c_->segtag != 'k' && ct != 'O') c_->segtag = 'w';
      }
      if (c == '&') {
        if (!third_) {
          if (ct == 'N') SetHeadTag('W');
        } else if (In<"NR">(ct)) {
          ++conj_;
          if (c_->segtag == 'W') c_->feat_m = 1;
          if (c_->feat_m != 0) SetHeadTag('W');
        } else if (ct == 'P' && v_->type != 'A' && TagOf(next) != 'C' && c_->feat_m == 0) {
          c_->feat_m = 1;
        }
      }
    } else {
      SetHeadTag(c);
    }
    if (third_) {
      if (c == 'R') c_->segtag = 'R';
      if (c_->type == 'N' && conj_ != 0 && preps_ > 1) SetHeadTag('W');
    }
    Join(r);
  }

  void Nominal(in_word* r, in_word* next) {
    const unsigned char c = r->type;
    if (third_ && c == 'N' && TagOf(next) == 'P' && next->feat_tf != 0) r->sense = 'p';
    if (NominalJoins(r, next)) {
      JoinNominal(r, next);
    } else if (third_) {
      Open(r, c, c == 'S' ? 'S' : 'W');
      if (c == 'A' || c == 'N') r->mainword = r;
    } else {
      Open(r, c, (c == '&' && v_->type != 'R') ? '&' : 'W');
    }
    v_ = r;
    if (third_) {
      if (In<"IiH">(c)) c_->segtag = 'K';
      if (In<"ORS">(c) && GramBit(r->egram, 6, 29)) c_->segtag = 'k';
    } else {
      if (c == 'I' || c == 'H') c_->segtag = 'K';
      if (c == 'O' && r->feat_tf != 0) c_->segtag = 'k';
      if (c == 'N' && c_->segtag != 'w') c_->mainword = r;
    }
  }

  // next: the record after r in the sentence, or null.
  void Decide(in_word* r, in_word* next) {
    const unsigned char c = r->type;

    if (K() == 0 && JoinsFrame(r, next)) {
      Join(r);
      return;
    }

    if (third_ ? In<kNominal3>(c) : In<kNominal1>(c)) {
      if (third_ && c == 'P' && r->mark == 'w' && TagOf(next) == 's') {
        // A preposition that belongs to a dictionary word combination
        // leaves the sentence.
        ReleaseRecord(r);
        return;
      }
      Nominal(r, next);
      return;
    }

    if (c == '"' || c == '\'') {
      if (In<"KWw">(c_->segtag) && (third_ || c_->type != 'S')) {
        Join(r);
      } else {
        Open(r, c, QuoteSegTag(next));
      }
      return;
    }

    if (c == 'D' || c == 'K') {
      if (third_) {
        if (v_->type == 'N' || c_->type == 'R') {
          Open(r, c, c);
        } else {
          Join(r);
        }
      } else if (In<"KWw">(c_->segtag) && c_->type != 'R' && !GramBit(r->egram, 9, 23) &&
                 !GramBit(r->egram, 8, 14) && (r->sem & (1u << 11)) == 0 &&
                 (r->sem & (1u << 9)) == 0 && TagOf(next) != 'V') {
        Join(r);
      } else {
        Open(r, c, QuoteSegTag(next));
      }
      return;
    }

    if (!third_ && (c == 'C' || c == ',') && K() == 1) {
      v_ = r;
      if (In<"NWI?#A">(c_->type) && !In<"EeFGJDSQTsLgP">(TagOf(next)) && r->mark != '=') {
        // A nominal first phrase and a comma or conjunction that does not
        // lead into a verb: the phrase becomes a coordination.
        if (next != nullptr && next->type == 'Z') next->type = 'N';
        r->type = '&';
        SetHeadTag('W');
        Join(r);
      } else if (c_->type == 'P' && c == 'C') {
        r->type = '&';
        Join(r);
      } else {
        Open(r, c, c);
      }
      return;
    }

    if (third_) {
      if (In<"wc}">(c)) {
        Join(r);
        return;
      }
      if (c == 'M' && v_->type == '&' && c_->segtag != 'V') {
        c_->segtag = 'M';
        Join(r);
        return;
      }
    } else if (In<"wc}">(c) || (c == '{' && c_->type != 'G') || (c == 'M' && v_->type == '&')) {
      Join(r);
      return;
    }

    if (c == '*' && r->dlm == '*') {
      if (third_ && In<"SO">(v_->type)) c_->segtag = 'O';
      Open(r, c, '*');
      return;
    }

    unsigned char segtag = c;
    if (third_) {
      if (In<"SO">(v_->type) && c_->segtag != 'k') c_->segtag = 'O';
      if (c == 'M' && GramBit(r->egram, 6, 29)) {
        segtag = 'k';
      } else if (c == 'M' && TagOf(next) == '&') {
        segtag = 'W';
      }
    }
    Open(r, c, segtag);
    if (c == 'Z') r->mainword = r;
  }

  static constexpr bool third_ = kThird;
  CChunkParser& parser_;
  QueHead* q_;
  in_word** a_;
  char* t_;
  QueHead heads_{};
  in_word* c_ = nullptr;  // current head
  in_word* v_ = nullptr;  // previous record
  int k_ = 0;             // index of the current head
  int conj_ = 0;          // conjunctions of the current head (third variant)
  int preps_ = 0;         // prepositions of the current head (third variant)
};

}  // namespace

short CChunkParser::GroupWords1(QueHead* q, in_word** a, char* t) {
  return Grouper<false>(*this, q, a, t).Run();
}

short CChunkParser::GroupWords3(QueHead* q, in_word** a, char* t) {
  return Grouper<true>(*this, q, a, t).Run();
}

void UngroupWords(QueHead* q) {
  if (q == nullptr) return;
  QUE* e = q->head;
  while (e != nullptr) {
    in_word* r = static_cast<in_word*>(e);
    r->segtag = 0;
    r->mainword = nullptr;
    if (r->members.head != nullptr) {
      if (r->savedtag != 0) r->type = r->savedtag;
      QUE* first = r->members.head;
      QUE* last = r->members.tail;
      last->next = r->next;
      r->next = first;
      if (q->tail == e) q->tail = last;
      r->savedtag = 0;
      initque(&r->members);
      e = last->next;
    } else {
      e = r->next;
    }
  }
}
