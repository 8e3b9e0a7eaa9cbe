// Grammar rendering and the word-queue dump.
#include "lexicon/gramdump.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lexicon/gramcode.h"

namespace {

// A text being appended to in a buffer of cap bytes.  A piece that does not
// fit is left out, and so is everything after it.
class Out {
 public:
  Out(char* buf, std::size_t cap, bool append) : buf_(buf), cap_(buf != nullptr ? cap : 0) {
    if (cap_ == 0) return;
    len_ = append ? strnlen(buf_, cap_ - 1) : 0;
    buf_[len_] = '\0';
  }
  void Put(const char* piece, std::size_t n) {
    if (cap_ == 0 || full_) return;
    if (len_ + n + 1 > cap_) {
      full_ = true;
      return;
    }
    std::memcpy(buf_ + len_, piece, n);
    len_ += n;
    buf_[len_] = '\0';
  }
  void Put(const char* piece) { Put(piece, std::strlen(piece)); }
  void Put(char c) { Put(&c, 1); }
  void Number(const char* sign, unsigned v) {
    char piece[16];
    const int n = std::snprintf(piece, sizeof piece, "%s%u", sign, v);
    if (n > 0) Put(piece, static_cast<std::size_t>(n));
  }
  char* End() const { return cap_ != 0 ? buf_ + len_ : buf_; }

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t len_ = 0;
  bool full_ = false;
};

// The case letters, in the order of the bits of a case set.
const unsigned char kCaseLetters[6] = {0x88, 0x90, 0x84, 0x82, 0x92, 0x8F};

void PutCases(Out& out, unsigned cases) {
  for (int b = 0; b < 6; ++b) {
    if ((cases >> b) & 1u) out.Put(static_cast<char>(kCaseLetters[b]));
  }
}

// The semantic letters and their bits, in the order they are written.
struct SemLetter {
  unsigned char letter;
  int bit;
};
const SemLetter kSemLetters[] = {{'S', 6}, {'O', 7}, {'T', 8},  {'H', 4},
                                 {0xEF, 22}, {'X', 1}, {'V', 3}, {'L', 31}};

void PutSemantics(Out& out, const std::uint32_t* sem) {
  if (sem == nullptr || *sem == 0) return;
  out.Put('%');
  for (const SemLetter& s : kSemLetters) {
    if ((*sem >> s.bit) & 1u) out.Put(static_cast<char>(s.letter));
  }
}

// The letters of one group: for each code character the bits it sets,
// learnt from the decoder itself so that the legend is the decoder's.  Bits
// written by their own steps (person, case set, governed cases, code number)
// are left out.
struct LetterRow {
  unsigned char code;
  GramBlock bits;
};

enum Column { kNouns, kAdjectives, kVerbs, kOthers, kColumns };

GramBlock RenderedBits() {
  GramBlock keep;
  for (auto& w : keep.w) w = 0xFFFFFFFFu;
  GramSetField(keep, 1, 8, 9, 0);
  GramSetField(keep, 6, 14, 19, 0);
  GramSetField(keep, 7, 0, 5, 0);
  GramSetField(keep, 7, 8, 14, 0);
  GramSetField(keep, 7, 24, 29, 0);
  return keep;
}

bool IsSign(unsigned char c) {
  return c == '$' || c == '.' || c == '-' || c == '=' || c == '%' || c == '&' || c == '|' ||
         c == ']' || c == '\\';
}

struct LetterTables {
  std::vector<LetterRow> rows[kColumns];
  LetterTables() {
    const int typeOf[kColumns] = {'N', 'A', 'V', 'M'};
    const GramBlock keep = RenderedBits();
    for (int col = 0; col < kColumns; ++col) {
      for (int c = 1; c < 256; ++c) {
        if (IsSign(static_cast<unsigned char>(c))) continue;
        const char code[2] = {static_cast<char>(c), '\0'};
        GramBlock g{};
        unsigned char inForce = 0;
        get_rgramc(code, &inForce, &g, nullptr, typeOf[col], nullptr);
        bool any = false;
        for (int w = 0; w < 11; ++w) {
          g.w[w] &= keep.w[w];
          any = any || g.w[w] != 0;
        }
        if (any) rows[col].push_back(LetterRow{static_cast<unsigned char>(c), g});
      }
    }
  }
};

const LetterTables& Letters() {
  static const LetterTables tables;
  return tables;
}

// Writes the letter of every set bit of g once: a letter whose bits are all
// written already (by an earlier letter) is not repeated.
void PutLetters(Out& out, const GramBlock& g, int col, GramBlock* done) {
  for (const LetterRow& row : Letters().rows[col]) {
    bool fresh = false;
    for (int w = 0; w < 11; ++w) {
      if ((g.w[w] & row.bits.w[w] & ~done->w[w]) != 0) fresh = true;
    }
    if (!fresh) continue;
    out.Put(static_cast<char>(row.code));
    for (int w = 0; w < 11; ++w) done->w[w] |= row.bits.w[w] & g.w[w];
  }
}

// The group of a type letter for rendering: that of the decoder, and a few
// more letters that stand for nouns, adjectives and verbs.
GramGroup RenderGroup(int type) {
  switch (type & 0xFF) {
    case 0x84: return kGramNoun;
    case 0x8F: return kGramAdjective;
    case 0x81: case 0x97: case 0x9D: case 0x9E: case 0xA2: case 0xA4: case 0xAF:
      return kGramVerb;
    default: return GramGroupOf(type);
  }
}

// The length of a text held in a field of size n, or of a text anywhere.
std::size_t FieldLength(const char* s, std::size_t n) { return strnlen(s, n); }

std::size_t TranLength(const in_word* w) {
  if (w->tran == nullptr) return 0;
  const auto buf = reinterpret_cast<std::uintptr_t>(w->tranbuf);
  const auto cur = reinterpret_cast<std::uintptr_t>(w->tran);
  if (cur >= buf && cur < buf + kWordTranSize)
    return strnlen(w->tran, kWordTranSize - static_cast<std::size_t>(cur - buf));
  return std::strlen(w->tran);
}

char OrZero(unsigned char c) { return c != 0 ? static_cast<char>(c) : '0'; }

}  // namespace

int wnprintf(const char* format, ...) {
  if (format == nullptr) return 0;
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  return n;
}

char* set_semantics(char* out, std::size_t cap, const std::uint32_t* sem) {
  Out o(out, cap, true);
  PutSemantics(o, sem);
  return o.End();
}

char* c_case(unsigned cases, char* out, std::size_t cap) {
  Out o(out, cap, true);
  PutCases(o, cases);
  return o.End();
}

short x_case(unsigned cases) {
  for (int b = 1; b <= 5; ++b) {
    if ((cases >> b) & 1u) return static_cast<short>(b);
  }
  return 0;
}

char* set_crgram(int type, const GramBlock* g, const std::uint32_t* sem, char* out,
                 std::size_t cap) {
  if (g == nullptr) return out;
  Out o(out, cap, false);
  if (GramBit(*g, 0, 0)) o.Put('$');
  if (GramBit(*g, 0, 3)) o.Put('.');
  const unsigned amp = GramField(*g, 10, 2, 6);
  if (amp != 0) o.Number("&", amp);

  const GramGroup group = RenderGroup(type);
  const unsigned cases = GramField(*g, 6, 14, 19);
  const unsigned person = GramField(*g, 1, 8, 9);
  GramBlock done{};
  int col = -1;
  switch (group) {
    case kGramNoun: col = kNouns; break;
    case kGramAdjective: col = kAdjectives; break;
    case kGramVerb: col = kVerbs; break;
    case kGramOther: col = kOthers; break;
    default: break;
  }
  if (group == kGramI) {
    if (GramBit(*g, 1, 7)) o.Put('P');
    if (GramBit(*g, 6, 13)) o.Put('S');
    PutCases(o, cases);
  } else if (col >= 0) {
    if (group == kGramNoun && GramBit(*g, 8, 31)) {
      o.Put("-P");
      GramSet(done, 8, 31);
    }
    PutLetters(o, *g, col, &done);
    if (person != 0) o.Put(static_cast<char>('0' + person));
    if (!(group == kGramNoun && cases == kCaseNominative)) PutCases(o, cases);
    if (group == kGramVerb) {
      const unsigned first = GramField(*g, 7, 0, 5);
      const unsigned second = GramField(*g, 7, 24, 29);
      if (first != 0) {
        o.Put('C');
        PutCases(o, first);
      }
      if (second != 0) {
        if (first == 0) o.Put('C');
        o.Put(':');
        PutCases(o, second);
      }
    }
    const unsigned codeNo = GramField(*g, 7, 8, 14);
    if (group != kGramOther && codeNo != 127) o.Number("#", codeNo);
  }
  PutSemantics(o, sem);
  return o.End();
}

int FormatWordLine(const in_word* w, char* out, std::size_t cap) {
  if (w == nullptr) return 0;
  char rcode[256] = "";
  char ecode[256] = "";
  if (w->rtype != 0) set_crgram(w->rtype, &w->rgram, &w->sem, rcode, sizeof rcode);
  if (w->etype != 0) set_crgram(w->etype, &w->egram, nullptr, ecode, sizeof ecode);
  const int textLen = static_cast<int>(FieldLength(w->text, sizeof w->text));
  const int synLen = static_cast<int>(FieldLength(w->syncode, sizeof w->syncode));
  const int tranLen = static_cast<int>(TranLength(w));
  const char* lemma = w->lemma != nullptr ? w->lemma : "";
  // The text is shown in a column of 12; the fixed fields are bounded by
  // their sizes.
  char text[13];
  std::snprintf(text, sizeof text, "%.*s", textLen, w->text);
  return std::snprintf(
      out, out != nullptr ? cap : 0,
      "\n%-12.12s %cS=%.*s|%c St%d C=%c|%c Tf%d G%d P%d N%d T%d M%02X C%02X V%d H%d #=%d\n"
      "\"%.*s\" \"%s\" R=%c[%s] E=%c[%s]",
      text, static_cast<char>(w->kind), synLen, w->syncode, static_cast<char>(w->prevtag),
      w->status, OrZero(w->mark), OrZero(w->sense), w->feat_tf, w->feat_g, w->person, w->number,
      w->tense, w->feat_m, w->feat_c, w->feat_v, w->feat_h, w->code_no, tranLen,
      w->tran != nullptr ? w->tran : "", lemma, OrZero(w->rtype), rcode, OrZero(w->etype), ecode);
}

int wrque(QueHead* q) {
  if (q == nullptr) return 0;
  int lines = 0;
  char line[1024];
  for (QUE* e = q->head; e != nullptr; e = e->next) {
    const in_word* w = static_cast<const in_word*>(e);
    if (w->kind != 'W') continue;
    FormatWordLine(w, line, sizeof line);
    ++lines;
  }
  return lines;
}

void wrsegs(QueHead* q) {
  if (q == nullptr) return;
  for (QUE* e = q->head; e != nullptr; e = e->next) {
    const in_word* w = static_cast<const in_word*>(e);
    for (const QUE* m = w->members.head; m != nullptr; m = m->next) {
    }
  }
}
