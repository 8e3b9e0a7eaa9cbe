// Word-list decisions, and the action lists they are kept in.
#include "rules/wordlists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parser/parser.h"
#include "parser/pattern.h"
#include "rules/actionimage.h"
#include "rules/editkit.h"
#include "rules/textindex.h"

using namespace editkit;

namespace {

// ---- The notation --------------------------------------------------------

// The words an entry names.
enum Ref : unsigned char { kRefA, kRefA1, kRefA2, kRefB, kRefB1, kRefP, kRefCount };
const char* const kRefNames[kRefCount] = {"A", "A+", "A++", "B", "B+", "P"};

// One-byte fields of the word record that entries read and write.
struct FieldDef {
  const char* name;
  unsigned char in_word::*member;
};
const FieldDef kFields[] = {
    {"handsmark", &in_word::handsmark}, {"dispatchmark", &in_word::dispatchmark},
    {"gainmark", &in_word::gainmark},   {"ruleform", &in_word::ruleform},
    {"ingmark", &in_word::ingmark},     {"rulemark", &in_word::rulemark},
    {"sensemark", &in_word::sensemark}, {"placemark", &in_word::placemark},
    {"kindmark", &in_word::kindmark},   {"walkmark", &in_word::walkmark},
    {"tastemark", &in_word::tastemark}, {"digmark", &in_word::digmark},
    {"feat_tf", &in_word::feat_tf},     {"feat_c", &in_word::feat_c},
    {"feat_g", &in_word::feat_g},       {"feat_m", &in_word::feat_m},
    {"number", &in_word::number},       {"tense", &in_word::tense},
    {"person", &in_word::person},       {"prevtag", &in_word::prevtag},
    {"alttag", &in_word::alttag},       {"sense", &in_word::sense},
    {"status", &in_word::status},       {"mark", &in_word::mark},
};

// A literal between double quotes: as written, and what it stands for
// (\\, \", \n and \xNN decoded).
struct Lit {
  std::string raw;
  std::string text;
  std::string fold;  // text with A-Z folded to a-z
};

// A field value: a number or a byte between backquotes.
struct Value {
  std::string raw;
  unsigned value = 0;
};

enum class CK {
  kAny,         // a or b (kids, separated by " or " or ", or ")
  kAll,         // a and b
  kGroup,       // (a)
  kNot,         // not a
  kEq,          // X = "t"
  kNe,          // X != "t"
  kIn,          // X in {"t", ...}
  kEnds,        // X ends "t"
  kNotEnds,     // X not ends "t"
  kEndsOneOf,   // X ends one of "t", ...
  kBit,         // X w.b
  kBits,        // X w.lo-hi = n
  kTag,         // X:V
  kNotTag,      // X:~V
  kTagSet,      // X:[VN]
  kNotTagSet,   // X:~[VN]
  kHas,         // tran(X) has c
  kChar,        // X's first/second text character is a capital/small letter
  kFieldEq,     // X.f = v
  kFieldNe,     // X.f != v
};

struct Cond {
  CK kind = CK::kAll;
  Ref ref = kRefA;
  int gw = 0, lo = 0, hi = 0;  // grammar word and bits
  unsigned value = 0;          // of kBits
  std::string raw;             // a tag, a tag set or a character as written
  std::string bytes;           // and decoded
  TagSet tags;                 // kTagSet, kNotTagSet: the bytes of the set
  int charpos = 0;             // kChar: 0 first, 1 second
  bool capital = true;         // kChar: capital or small letter
  const FieldDef* field = nullptr;
  Value fv;
  std::vector<Lit> lits;
  std::vector<Cond> kids;
  std::vector<std::string> seps;
};

enum class EK { kSet, kClear, kBlank, kRetag, kBits, kField, kTran, kPrint };

struct BitRef {
  int gw, b;
};

struct Effect {
  EK kind = EK::kSet;
  Ref ref = kRefA;
  std::vector<BitRef> bits;    // kSet, kClear
  int gw = 0, lo = 0, hi = 0;  // kBits
  unsigned value = 0;          // kBits
  std::string raw;             // kRetag: the tag as written
  unsigned char tag = 0;       // kRetag
  const FieldDef* field = nullptr;
  Value fv;                    // kField
  Lit lit;                     // kTran, kPrint
  std::string before, after;   // kPrint: the line around the word's text
};

enum class Resume { kNone, kAfterMatch, kNext };
const char* const kAfterMatchText = "Resumes after the match.";
const char* const kNextText = "Resumes at i + 1.";

// A text (A-Z folded to a-z), an ending (exact, at the stored length) or a
// grammar bit that word ref must have.
struct EntryKey {
  enum Kind { kText, kEnding, kBit };
  int ref;
  Kind kind;
  std::string text;
  int gw = 0, b = 0;
};

struct Entry {
  bool closing = false;  // "rebuild. Resumes ..." line
  bool rebuild = false;  // closing line: rebuild first
  Cond cond;
  std::vector<Effect> effects;
  Resume resume = Resume::kNone;  // given on this line
  // When the condition can hold only for words with some texts, endings or
  // grammar bits (NeededKeys): those keys; keyed is false for any other
  // condition.
  bool keyed = false;
  std::vector<EntryKey> keys;
};

// What a condition needs whatever else holds: word tagRef to have the tag,
// word bitRef to have the grammar bit (a reference of -1: nothing).
struct Needs {
  signed char tagRef = -1;
  unsigned char tag = 0;
  signed char bitRef = -1;
  unsigned char gw = 0;
  unsigned char bit = 0;
};


struct Action {
  int number = 0;
  int rule = 0;
  std::string pattern;
  std::vector<Entry> entries;
  Resume resume = Resume::kNone;
  // The entries by their keys: for each word, the folded texts that keyed
  // entries need of it, each with the numbers of those entries in order,
  // and likewise the endings; and the entries without a key (closing lines
  // too), in order.
  TextIndex keys[kRefCount];
  std::vector<std::vector<int>> keyed[kRefCount];  // by the number of the key
  SuffixIndex ends[kRefCount];
  std::vector<std::vector<int>> ended[kRefCount];  // by the number of the ending
  std::vector<int> unkeyed;
  // A tag and a grammar bit that each entry's condition needs (EntryNeeds),
  // by entry number, kept small and together so that most entries that
  // cannot hold are passed over without reading their conditions.
  std::vector<Needs> needs;
};

// ---- Reading -----------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}

  bool At(std::string_view lit) const { return s_.substr(pos_, lit.size()) == lit; }
  bool Eat(std::string_view lit) {
    if (!At(lit)) return false;
    pos_ += lit.size();
    return true;
  }
  bool Done() const { return pos_ >= s_.size(); }
  char Peek(std::size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  std::size_t pos() const { return pos_; }
  char Take() { return pos_ < s_.size() ? s_[pos_++] : '\0'; }

  // A decimal number of at most 4 digits.
  bool Number(int* n) {
    int v = 0, digits = 0;
    while (Peek() >= '0' && Peek() <= '9' && digits < 5) {
      v = v * 10 + (Peek() - '0');
      ++pos_;
      ++digits;
    }
    if (digits == 0 || digits > 4) return false;
    *n = v;
    return true;
  }

  // One byte: a character, or \xNN.  stop: a byte that may not stand alone.
  bool Byte(std::string* raw, unsigned char* b, char stop) {
    if (At("\\x")) {
      const int h = HexDigit(Peek(2)), l = HexDigit(Peek(3));
      if (h < 0 || l < 0) return false;
      raw->append(s_.substr(pos_, 4));
      *b = static_cast<unsigned char>(h * 16 + l);
      pos_ += 4;
      return true;
    }
    const char c = Peek();
    if (c == '\0' || c == stop || c == '\\') return false;
    raw->push_back(c);
    *b = static_cast<unsigned char>(c);
    ++pos_;
    return true;
  }

  // "text" with \\, \", \n and \xNN.
  bool Literal(Lit* out) {
    if (!Eat("\"")) return false;
    out->raw.clear();
    out->text.clear();
    while (true) {
      const char c = Peek();
      if (c == '\0') return false;
      if (c == '"') break;
      if (c != '\\') {
        out->raw.push_back(c);
        out->text.push_back(c);
        ++pos_;
        continue;
      }
      const char e = Peek(1);
      if (e == '\\' || e == '"' || e == 'n') {
        out->raw.append(s_.substr(pos_, 2));
        out->text.push_back(e == 'n' ? '\n' : e);
        pos_ += 2;
      } else if (e == 'x') {
        const int h = HexDigit(Peek(2)), l = HexDigit(Peek(3));
        if (h < 0 || l < 0 || (h == 0 && l == 0)) return false;
        out->raw.append(s_.substr(pos_, 4));
        out->text.push_back(static_cast<char>(h * 16 + l));
        pos_ += 4;
      } else {
        return false;
      }
    }
    ++pos_;
    out->fold = out->text;
    for (char& f : out->fold) {
      if (f >= 'A' && f <= 'Z') f = static_cast<char>(f + ('a' - 'A'));
    }
    return true;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view line) : c_(line) {}
  Cursor& cur() { return c_; }

  bool ReadRef(Ref* r) {
    static const Ref order[] = {kRefA2, kRefA1, kRefA, kRefB1, kRefB, kRefP};
    for (Ref x : order) {
      if (c_.Eat(kRefNames[x])) {
        *r = x;
        return true;
      }
    }
    return false;
  }

  // w.b with w 0-10 and b 0-31.
  bool ReadBit(int* gw, int* b) {
    return c_.Number(gw) && c_.Eat(".") && c_.Number(b) && *gw <= 10 && *b <= 31;
  }

  bool ReadField(const FieldDef** f) {
    for (const FieldDef& d : kFields) {
      const std::size_t n = std::strlen(d.name);
      if (c_.At(d.name) && !IsNameChar(c_.Peek(n))) {
        c_.Eat(d.name);
        *f = &d;
        return true;
      }
    }
    return false;
  }

  bool ReadValue(Value* v) {
    v->raw.clear();
    if (c_.Eat("`")) {
      unsigned char b = 0;
      std::string raw;
      if (!c_.Byte(&raw, &b, '`') || !c_.Eat("`")) return false;
      v->raw = "`" + raw + "`";
      v->value = b;
      return true;
    }
    int n = 0;
    const std::size_t from = c_.pos();
    if (!c_.Number(&n) || n > 255) return false;
    v->raw = std::to_string(n);
    v->value = static_cast<unsigned>(n);
    return c_.pos() - from == v->raw.size();  // no leading zeros
  }

  bool ReadLits(std::vector<Lit>* lits) {
    do {
      Lit l;
      if (!c_.Literal(&l)) return false;
      lits->push_back(std::move(l));
    } while (c_.At(", \"") && c_.Eat(", "));
    return true;
  }

  // or-expression: and binds closer than or.
  bool ReadAny(Cond* out) {
    Cond first;
    if (!ReadAll(&first)) return false;
    if (!c_.At(" or ") && !c_.At(", or ")) {
      *out = std::move(first);
      return true;
    }
    out->kind = CK::kAny;
    out->kids.push_back(std::move(first));
    while (true) {
      std::string sep;
      if (c_.Eat(" or ")) {
        sep = " or ";
      } else if (c_.Eat(", or ")) {
        sep = ", or ";
      } else {
        break;
      }
      Cond k;
      if (!ReadAll(&k)) return false;
      out->seps.push_back(sep);
      out->kids.push_back(std::move(k));
    }
    return true;
  }

  bool ReadAll(Cond* out) {
    Cond first;
    if (!ReadUnary(&first)) return false;
    if (!c_.At(" and ")) {
      *out = std::move(first);
      return true;
    }
    out->kind = CK::kAll;
    out->kids.push_back(std::move(first));
    while (c_.Eat(" and ")) {
      Cond k;
      if (!ReadUnary(&k)) return false;
      out->seps.push_back(" and ");
      out->kids.push_back(std::move(k));
    }
    return true;
  }

  bool ReadUnary(Cond* out) {
    if (c_.Eat("(")) {
      out->kind = CK::kGroup;
      out->kids.emplace_back();
      return ReadAny(&out->kids.back()) && c_.Eat(")");
    }
    if (c_.Eat("not ")) {
      out->kind = CK::kNot;
      out->kids.emplace_back();
      return ReadUnary(&out->kids.back());
    }
    return ReadAtom(out);
  }

  bool ReadAtom(Cond* out) {
    if (c_.Eat("tran(")) {
      out->kind = CK::kHas;
      unsigned char b = 0;
      if (!ReadRef(&out->ref) || !c_.Eat(") has ") || !c_.Byte(&out->raw, &b, ' ') || b == 0) return false;
      out->bytes.assign(1, static_cast<char>(b));
      return true;
    }
    if (!ReadRef(&out->ref)) return false;
    if (c_.Eat("'s ")) {
      out->kind = CK::kChar;
      if (c_.Eat("first")) {
        out->charpos = 0;
      } else if (c_.Eat("second")) {
        out->charpos = 1;
      } else {
        return false;
      }
      if (!c_.Eat(" text character is a ")) return false;
      if (c_.Eat("capital")) {
        out->capital = true;
      } else if (c_.Eat("small letter")) {
        out->capital = false;
      } else {
        return false;
      }
      return true;
    }
    const bool eq = c_.Eat(" = ");
    if (eq || c_.Eat(" != ")) {
      out->kind = eq ? CK::kEq : CK::kNe;
      out->lits.emplace_back();
      return c_.Literal(&out->lits.back());
    }
    if (c_.Eat(" in {")) {
      out->kind = CK::kIn;
      return ReadLits(&out->lits) && c_.Eat("}");
    }
    if (c_.Eat(" not ends ")) {
      out->kind = CK::kNotEnds;
      out->lits.emplace_back();
      return c_.Literal(&out->lits.back());
    }
    if (c_.Eat(" ends one of ")) {
      out->kind = CK::kEndsOneOf;
      return ReadLits(&out->lits);
    }
    if (c_.Eat(" ends ")) {
      out->kind = CK::kEnds;
      out->lits.emplace_back();
      return c_.Literal(&out->lits.back());
    }
    if (c_.Eat(":")) {
      const bool negated = c_.Eat("~");
      if (c_.Eat("[")) {
        out->kind = negated ? CK::kNotTagSet : CK::kTagSet;
        while (!c_.At("]")) {
          unsigned char b = 0;
          if (!c_.Byte(&out->raw, &b, ']') || b == 0) return false;
          out->bytes.push_back(static_cast<char>(b));
          out->tags.Add(b);
        }
        c_.Eat("]");
        return !out->bytes.empty();
      }
      out->kind = negated ? CK::kNotTag : CK::kTag;
      unsigned char b = 0;
      if (!c_.Byte(&out->raw, &b, ' ') || b == 0) return false;
      out->bytes.assign(1, static_cast<char>(b));
      return true;
    }
    if (c_.Eat(".")) {
      if (!ReadField(&out->field)) return false;
      if (c_.Eat(" = ")) {
        out->kind = CK::kFieldEq;
      } else if (c_.Eat(" != ")) {
        out->kind = CK::kFieldNe;
      } else {
        return false;
      }
      return ReadValue(&out->fv);
    }
    if (c_.Eat(" ")) {
      if (!ReadBit(&out->gw, &out->lo)) return false;
      out->hi = out->lo;
      if (!c_.Eat("-")) {
        out->kind = CK::kBit;
        return true;
      }
      out->kind = CK::kBits;
      int n = 0;
      if (!c_.Number(&out->hi) || out->hi < out->lo || out->hi > 31 || !c_.Eat(" = ") ||
          !c_.Number(&n))
        return false;
      out->value = static_cast<unsigned>(n);
      // A value wider than its field could never be held.
      return (out->value >> (out->hi - out->lo + 1)) == 0 || out->hi - out->lo >= 31;
    }
    return false;
  }

  bool ReadEffect(Effect* e) {
    const bool set = c_.Eat("set ");
    if (set || c_.Eat("clear ")) {
      e->kind = set ? EK::kSet : EK::kClear;
      if (!ReadRef(&e->ref) || !c_.Eat(" ")) return false;
      do {
        BitRef b{};
        if (!ReadBit(&b.gw, &b.b)) return false;
        e->bits.push_back(b);
      } while (c_.At(",") && c_.Peek(1) >= '0' && c_.Peek(1) <= '9' && c_.Eat(","));
      return true;
    }
    if (c_.Eat("print ")) {
      e->kind = EK::kPrint;
      if (!c_.Literal(&e->lit) || !c_.Eat(" with the text of ") || !ReadRef(&e->ref)) return false;
      // The line is printed around the word's text, never through a format:
      // the literal must hold one %s and no other %.
      const std::size_t at = e->lit.text.find("%s");
      if (at == std::string::npos) return false;
      e->before = e->lit.text.substr(0, at);
      e->after = e->lit.text.substr(at + 2);
      return e->before.find('%') == std::string::npos && e->after.find('%') == std::string::npos;
    }
    if (c_.Eat("tran(")) {
      e->kind = EK::kTran;
      return ReadRef(&e->ref) && c_.Eat(") := ") && c_.Literal(&e->lit);
    }
    if (!ReadRef(&e->ref)) return false;
    if (c_.Eat(" -> blank")) {
      e->kind = EK::kBlank;
      return true;
    }
    if (c_.Eat(" -> `")) {
      e->kind = EK::kRetag;
      return c_.Byte(&e->raw, &e->tag, '`') && e->tag != 0 && c_.Eat("`");
    }
    if (c_.Eat(".")) {
      e->kind = EK::kField;
      return ReadField(&e->field) && c_.Eat(" := ") && ReadValue(&e->fv);
    }
    if (c_.Eat(" ")) {
      e->kind = EK::kBits;
      int n = 0;
      if (!ReadBit(&e->gw, &e->lo) || !c_.Eat("-") || !c_.Number(&e->hi) || e->hi < e->lo ||
          e->hi > 31 || !c_.Eat(" := ") || !c_.Number(&n))
        return false;
      e->value = static_cast<unsigned>(n);
      return (e->value >> (e->hi - e->lo + 1)) == 0 || e->hi - e->lo >= 31;
    }
    return false;
  }

  // Reads "Resumes ..." at the end of the line.
  bool ReadResume(Resume* r) {
    if (c_.Eat(kAfterMatchText)) {
      *r = Resume::kAfterMatch;
    } else if (c_.Eat(kNextText)) {
      *r = Resume::kNext;
    } else {
      return false;
    }
    return c_.Done();
  }

  // "If <condition>: <effects>." or "[rebuild. ]Resumes ...".
  bool ReadEntry(Entry* e) {
    if (!c_.Eat("If ")) {
      e->closing = true;
      e->rebuild = c_.Eat("rebuild. ");
      return ReadResume(&e->resume);
    }
    if (!ReadAny(&e->cond) || !c_.Eat(": ")) return false;
    do {
      e->effects.emplace_back();
      if (!ReadEffect(&e->effects.back())) return false;
    } while (c_.Eat(", "));
    if (!c_.Eat(".")) return false;
    if (c_.Done()) return true;
    return c_.Eat(" ") && ReadResume(&e->resume);
  }

  // "- **Action N** (rule R "pattern"):"
  bool ReadHeader(Action* a) {
    if (!c_.Eat("- **Action ") || !c_.Number(&a->number) || !c_.Eat("** (rule ") ||
        !c_.Number(&a->rule) || !c_.Eat(" \""))
      return false;
    while (!c_.Done() && c_.Peek() != '"') a->pattern.push_back(c_.Take());
    return c_.Eat("\"):") && c_.Done() && !a->pattern.empty();
  }

 private:
  static bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
  Cursor c_;
};

// ---- Printing (from the loaded form) -----------------------------------------

namespace ai = actionimage;

std::string_view Str(const ai::Table& t, TextRef r) { return std::string_view(t.pool + r.off, r.len); }

void PrintLits(const ai::Table& t, ai::Range lits, std::string* out) {
  for (std::uint32_t i = 0; i < lits.count; ++i) {
    if (i > 0) *out += ", ";
    *out += '"';
    *out += Str(t, t.lits[lits.first + i].raw);
    *out += '"';
  }
}

void PrintCond(const ai::Table& t, const ai::Cond& c, std::string* out) {
  const std::string x = kRefNames[c.ref];
  switch (static_cast<CK>(c.kind)) {
    case CK::kAny:
    case CK::kAll:
      for (std::uint32_t i = 0; i < c.kids.count; ++i) {
        if (i > 0) *out += Str(t, t.texts[c.seps.first + i - 1]);
        PrintCond(t, t.conds[c.kids.first + i], out);
      }
      return;
    case CK::kGroup:
      *out += '(';
      PrintCond(t, t.conds[c.kids.first], out);
      *out += ')';
      return;
    case CK::kNot:
      *out += "not ";
      PrintCond(t, t.conds[c.kids.first], out);
      return;
    case CK::kEq:
      *out += x + " = ";
      PrintLits(t, c.lits, out);
      return;
    case CK::kNe:
      *out += x + " != ";
      PrintLits(t, c.lits, out);
      return;
    case CK::kIn:
      *out += x + " in {";
      PrintLits(t, c.lits, out);
      *out += '}';
      return;
    case CK::kEnds:
      *out += x + " ends ";
      PrintLits(t, c.lits, out);
      return;
    case CK::kNotEnds:
      *out += x + " not ends ";
      PrintLits(t, c.lits, out);
      return;
    case CK::kEndsOneOf:
      *out += x + " ends one of ";
      PrintLits(t, c.lits, out);
      return;
    case CK::kBit:
      *out += x + ' ' + std::to_string(c.gw) + '.' + std::to_string(c.lo);
      return;
    case CK::kBits:
      *out += x + ' ' + std::to_string(c.gw) + '.' + std::to_string(c.lo) + '-' +
              std::to_string(c.hi) + " = " + std::to_string(c.value);
      return;
    case CK::kTag:
      *out += x + ':';
      *out += Str(t, c.raw);
      return;
    case CK::kNotTag:
      *out += x + ":~";
      *out += Str(t, c.raw);
      return;
    case CK::kTagSet:
      *out += x + ":[";
      *out += Str(t, c.raw);
      *out += ']';
      return;
    case CK::kNotTagSet:
      *out += x + ":~[";
      *out += Str(t, c.raw);
      *out += ']';
      return;
    case CK::kHas:
      *out += "tran(" + x + ") has ";
      *out += Str(t, c.raw);
      return;
    case CK::kChar:
      *out += x + "'s " + (c.charpos == 0 ? "first" : "second") + " text character is a " +
              (c.capital ? "capital" : "small letter");
      return;
    case CK::kFieldEq:
    case CK::kFieldNe:
      *out += x + '.' + kFields[c.field].name + (static_cast<CK>(c.kind) == CK::kFieldEq ? " = " : " != ");
      *out += Str(t, c.fv_raw);
      return;
  }
}

void PrintEffect(const ai::Table& t, const ai::Effect& e, std::string* out) {
  const std::string x = kRefNames[e.ref];
  switch (static_cast<EK>(e.kind)) {
    case EK::kSet:
    case EK::kClear:
      *out += (static_cast<EK>(e.kind) == EK::kSet ? "set " : "clear ") + x + ' ';
      for (std::uint32_t i = 0; i < e.bits.count; ++i) {
        const ai::BitRef& b = t.bitrefs[e.bits.first + i];
        if (i > 0) *out += ',';
        *out += std::to_string(b.gw) + '.' + std::to_string(b.b);
      }
      return;
    case EK::kBlank:
      *out += x + " -> blank";
      return;
    case EK::kRetag:
      *out += x + " -> `";
      *out += Str(t, e.raw);
      *out += '`';
      return;
    case EK::kBits:
      *out += x + ' ' + std::to_string(e.gw) + '.' + std::to_string(e.lo) + '-' + std::to_string(e.hi) +
              " := " + std::to_string(e.value);
      return;
    case EK::kField:
      *out += x + '.' + kFields[e.field].name + " := ";
      *out += Str(t, e.fv_raw);
      return;
    case EK::kTran:
      *out += "tran(" + x + ") := \"";
      *out += Str(t, e.lit.raw);
      *out += '"';
      return;
    case EK::kPrint:
      *out += "print \"";
      *out += Str(t, e.lit.raw);
      *out += "\" with the text of " + x;
      return;
  }
}

const char* ResumeText(Resume r) { return r == Resume::kNext ? kNextText : kAfterMatchText; }

// ---- Indexing ----------------------------------------------------------------

const Cond& Unwrapped(const Cond& c) { return c.kind == CK::kGroup ? Unwrapped(c.kids[0]) : c; }

// How many words a key lets through, roughly: a text few, a short ending
// many.
int KeyCost(const EntryKey& k) {
  if (k.kind == EntryKey::kText) return 1;
  if (k.kind == EntryKey::kBit) return 20;
  return k.text.size() >= 4 ? 2 : k.text.size() == 3 ? 4 : k.text.size() == 2 ? 10 : 30;
}

int KeysCost(const std::vector<EntryKey>& keys) {
  int cost = 0;
  for (const EntryKey& k : keys) cost += KeyCost(k);
  return cost;
}

// Whether keys are better than best: cheaper, or as cheap and on fewer
// words other than A (every match looks A up; a word other than A is looked
// up only for the actions with an entry filed under it).
bool BetterKeys(const std::vector<EntryKey>& keys, const std::vector<EntryKey>& best) {
  const int a = KeysCost(keys), b = KeysCost(best);
  if (a != b) return a < b;
  auto others = [](const std::vector<EntryKey>& v) {
    return std::count_if(v.begin(), v.end(), [](const EntryKey& k) { return k.ref != kRefA; });
  };
  return others(keys) < others(best);
}

// Adds the keys of which a word must meet one for the condition to hold:
// false when there are none.  "X = t" and "X in {...}" need their texts,
// "X ends ..." its endings (an empty ending never matches), "X w.b" its bit;
// a conjunction what its member with the cheapest keys needs; an
// alternative what all its members need together.
bool NeededKeys(const Cond& c, std::vector<EntryKey>* keys) {
  const Cond& top = Unwrapped(c);
  switch (top.kind) {
    case CK::kEq:
    case CK::kIn:
      for (const Lit& l : top.lits) keys->push_back(EntryKey{top.ref, EntryKey::kText, l.fold});
      return true;
    case CK::kEnds:
    case CK::kEndsOneOf:
      for (const Lit& l : top.lits)
        if (!l.text.empty()) keys->push_back(EntryKey{top.ref, EntryKey::kEnding, l.text});
      return true;
    case CK::kBit:
      keys->push_back(EntryKey{top.ref, EntryKey::kBit, {}, top.gw, top.lo});
      return true;
    case CK::kBits:
      // A value that is not zero needs its lowest set bit.
      if (top.value == 0 || top.hi - top.lo >= 31) return false;
      keys->push_back(EntryKey{top.ref, EntryKey::kBit, {}, top.gw, top.lo + std::countr_zero(top.value)});
      return true;
    case CK::kAll: {
      bool found = false;
      std::vector<EntryKey> best;
      for (const Cond& kid : top.kids) {
        std::vector<EntryKey> k;
        if (NeededKeys(kid, &k) && (!found || BetterKeys(k, best))) {
          best = std::move(k);
          found = true;
        }
      }
      if (found) keys->insert(keys->end(), best.begin(), best.end());
      return found;
    }
    case CK::kAny: {
      if (top.kids.empty()) return false;
      std::vector<EntryKey> all;
      for (const Cond& kid : top.kids)
        if (!NeededKeys(kid, &all)) return false;
      keys->insert(keys->end(), all.begin(), all.end());
      return true;
    }
    default:
      return false;
  }
}

// The keys an entry's condition needs (Entry::keys).
void FindEntryKey(Entry* e) {
  if (e->closing) return;
  std::vector<EntryKey> keys;
  if (!NeededKeys(e->cond, &keys)) return;
  e->keyed = true;
  e->keys = std::move(keys);
}

// The first tag test and the first grammar-bit test that the condition, or
// the conjunction it is, holds at its top.
Needs EntryNeeds(const Entry& e) {
  Needs needs;
  if (e.closing) return needs;
  const Cond& top = Unwrapped(e.cond);
  auto take = [&](const Cond& c) {
    if (c.kind == CK::kTag && needs.tagRef < 0) {
      needs.tagRef = static_cast<signed char>(c.ref);
      needs.tag = static_cast<unsigned char>(c.bytes[0]);
    } else if (c.kind == CK::kBit && needs.bitRef < 0 && c.gw >= 0 && c.gw < 256 && c.lo >= 0 && c.lo < 32) {
      needs.bitRef = static_cast<signed char>(c.ref);
      needs.gw = static_cast<unsigned char>(c.gw);
      needs.bit = static_cast<unsigned char>(c.lo);
    }
  };
  if (top.kind == CK::kAll) {
    for (const Cond& kid : top.kids) take(kid);
  } else {
    take(top);
  }
  return needs;
}

// Files the action's entries under their keys (Action::keyed, ended,
// unkeyed).
void IndexEntries(Action* a) {
  for (int n = 0; n < static_cast<int>(a->entries.size()); ++n) {
    const Entry& e = a->entries[static_cast<std::size_t>(n)];
    a->needs.push_back(EntryNeeds(e));
    if (e.closing || !e.keyed) {
      a->unkeyed.push_back(n);
      continue;
    }
    // A grammar bit may be set by an entry before: an entry with bit keys is
    // taken for every match and tested for its bits when its turn comes.
    bool bits = false;
    for (const EntryKey& key : e.keys) bits = bits || key.kind == EntryKey::kBit;
    if (bits) a->unkeyed.push_back(n);
    for (const EntryKey& key : e.keys) {
      if (key.kind == EntryKey::kBit) continue;
      // Endings are never empty: an empty one has no key.
      const bool ending = key.kind == EntryKey::kEnding;
      const int k = ending ? a->ends[key.ref].Add(key.text) : a->keys[key.ref].Add(key.text);
      std::vector<std::vector<int>>& lists = ending ? a->ended[key.ref] : a->keyed[key.ref];
      if (static_cast<std::size_t>(k) == lists.size()) lists.emplace_back();
      // A key met twice by one entry files it once.
      std::vector<int>& list = lists[static_cast<std::size_t>(k)];
      if (list.empty() || list.back() != n) list.push_back(n);
    }
  }
}

// The words of a match, and their texts with A-Z folded to a-z as far as
// they have been read.  No effect changes a word's text, so a text folded
// once serves every entry of the action.
// ---- The loaded form ---------------------------------------------------------

// The arrays of lists loaded from their text, and the view of them.
struct Store {
  TextPool pool;
  std::vector<ai::Cond> conds;
  std::vector<ai::Lit> lits;
  std::vector<TextRef> texts;
  std::vector<ai::BitRef> bitrefs;
  std::vector<ai::Effect> effects;
  std::vector<ai::Entry> entries;
  std::vector<ai::KeyBit> keybits;
  TextIndex literals;
  std::vector<std::int32_t> literal_ids;
  std::vector<ai::Range> literal_sets;
  std::vector<ai::Range> lists;
  std::vector<std::int32_t> ints;
  std::vector<ai::Needs> needs;
  std::vector<ai::Action> actions;
  // The key indexes of the actions, in the order of the actions and words.
  std::vector<TextIndex> keys;
  std::vector<SuffixIndex> ends;

  TextRef Put(std::string_view s) { return pool.Put(s); }
  ai::Lit PutLit(const Lit& l) { return ai::Lit{Put(l.raw), Put(l.text), Put(l.fold)}; }
  ai::Range PutLits(const std::vector<Lit>& v) {
    const ai::Range r{static_cast<std::uint32_t>(lits.size()), static_cast<std::uint32_t>(v.size())};
    for (const Lit& l : v) lits.push_back(PutLit(l));
    return r;
  }
  ai::Range PutInts(const std::vector<int>& v) { return ::PutInts(&ints, v); }
  static std::int32_t FieldNumber(const FieldDef* f) {
    return f != nullptr ? static_cast<std::int32_t>(f - kFields) : -1;
  }

  // The conditions side by side, their kids after them.
  ai::Range PutConds(const std::vector<Cond>& v) {
    const ai::Range r{static_cast<std::uint32_t>(conds.size()), static_cast<std::uint32_t>(v.size())};
    conds.resize(conds.size() + v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Cond& c = v[i];
      ai::Cond f{static_cast<unsigned char>(c.kind), c.ref, static_cast<unsigned char>(c.charpos), c.capital,
                 c.gw, c.lo, c.hi, c.value, Put(c.raw), Put(c.bytes), c.tags, FieldNumber(c.field),
                 Put(c.fv.raw), c.fv.value, PutLits(c.lits), {0, 0}, {0, 0}};
      f.seps = {static_cast<std::uint32_t>(texts.size()), static_cast<std::uint32_t>(c.seps.size())};
      for (const std::string& s : c.seps) texts.push_back(Put(s));
      f.kids = PutConds(c.kids);
      conds[r.first + i] = f;
    }
    return r;
  }

  void PutAction(const Action& a) {
    ai::Action f{a.number, a.rule, Put(a.pattern), {static_cast<std::uint32_t>(entries.size()), 0},
                 static_cast<unsigned char>(a.resume), {}, {}, {}, {}, {0, 0}, {0, 0}};
    for (const Entry& e : a.entries) {
      ai::Entry g{e.closing, e.rebuild, static_cast<unsigned char>(e.resume), 0, {0, 0}, {0, 0}};
      g.cond = PutConds({e.cond}).first;
      bool bits = false;
      for (const EntryKey& k : e.keys) bits = bits || k.kind == EntryKey::kBit;
      if (bits) {
        // The bits, with the texts and endings filed in the index.
        g.keybits.first = static_cast<std::uint32_t>(keybits.size());
        for (const EntryKey& k : e.keys)
          if (k.kind == EntryKey::kBit) keybits.push_back(ai::KeyBit{k.ref, k.gw, k.b});
        g.keybits.count = static_cast<std::uint32_t>(keybits.size()) - g.keybits.first;
      }
      g.effects = {static_cast<std::uint32_t>(effects.size()), static_cast<std::uint32_t>(e.effects.size())};
      for (const Effect& x : e.effects) {
        const ai::Range bits{static_cast<std::uint32_t>(bitrefs.size()), static_cast<std::uint32_t>(x.bits.size())};
        for (const BitRef& b : x.bits) bitrefs.push_back(ai::BitRef{b.gw, b.b});
        effects.push_back(ai::Effect{static_cast<unsigned char>(x.kind), x.ref, x.tag, x.gw, x.lo, x.hi, x.value,
                                     bits, Put(x.raw), FieldNumber(x.field), Put(x.fv.raw), x.fv.value,
                                     PutLit(x.lit), Put(x.before), Put(x.after)});
      }
      entries.push_back(g);
    }
    f.entries.count = static_cast<std::uint32_t>(a.entries.size());
    for (int r = 0; r < kRefCount; ++r) {
      keys.push_back(a.keys[r]);
      f.keyed[r] = {static_cast<std::uint32_t>(lists.size()), static_cast<std::uint32_t>(a.keyed[r].size())};
      for (const std::vector<int>& v : a.keyed[r]) lists.push_back(PutInts(v));
      ends.push_back(a.ends[r]);
      f.ended[r] = {static_cast<std::uint32_t>(lists.size()), static_cast<std::uint32_t>(a.ended[r].size())};
      for (const std::vector<int>& v : a.ended[r]) lists.push_back(PutInts(v));
    }
    f.unkeyed = PutInts(a.unkeyed);
    f.needs = {static_cast<std::uint32_t>(needs.size()), static_cast<std::uint32_t>(a.needs.size())};
    for (const Needs& n : a.needs)
      needs.push_back(ai::Needs{n.tagRef, n.tag, n.bitRef, n.gw, n.bit});
    actions.push_back(f);
  }

  // The literals of the text tests by number: every folded literal text
  // has an id, and every "=", "!=" and "in" test the sorted ids of its
  // literals, so that a test is one binary search for the word's id.
  void IndexLiterals() {
    literal_sets.assign(conds.size(), ai::Range{0, 0});
    for (std::size_t c = 0; c < conds.size(); ++c) {
      const ai::Cond& cond = conds[c];
      const CK kind = static_cast<CK>(cond.kind);
      if (kind != CK::kEq && kind != CK::kNe && kind != CK::kIn) continue;
      const std::size_t first = literal_ids.size();
      for (std::uint32_t i = 0; i < cond.lits.count; ++i) {
        const TextRef& f = lits[cond.lits.first + i].fold;
        literal_ids.push_back(literals.Add(std::string_view(pool.bytes.data() + f.off, f.len)));
      }
      const auto from = literal_ids.begin() + static_cast<std::ptrdiff_t>(first);
      std::sort(from, literal_ids.end());
      literal_ids.erase(std::unique(from, literal_ids.end()), literal_ids.end());
      literal_sets[c] =
          ai::Range{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(literal_ids.size() - first)};
    }
  }

  // The view; the key indexes are pointed at now (they no longer change).
  ai::Table View() {
    for (std::size_t a = 0; a < actions.size(); ++a)
      for (int r = 0; r < kRefCount; ++r) {
        actions[a].keys[r] = keys[a * kRefCount + r].View();
        actions[a].ends[r] = ends[a * kRefCount + r].View();
      }
    return ai::Table{pool.bytes.data(),     pool.bytes.size(),     conds.data(),   conds.size(),   lits.data(),
                     lits.size(),     texts.data(),    texts.size(),   bitrefs.data(), bitrefs.size(),
                     effects.data(),  effects.size(),  entries.data(), entries.size(), keybits.data(),
                     keybits.size(),  lists.data(),
                     lists.size(),    ints.data(),     ints.size(),    needs.data(),   needs.size(),
                     actions.data(), actions.size(),
                     literals.View(), literal_ids.data(), literal_ids.size(), literal_sets.data()};
  }
};

// Copies a word's text to out with A-Z folded to a-z, eight bytes at a
// time; the length of the text (up to its NUL, at most the whole field).
// Bytes after the NUL are copied too, folded or not: they are not read.
std::size_t FoldText(const char (&text)[kWordTextSize], char (&out)[kWordTextSize]) {
  static_assert(kWordTextSize % 8 == 0);
  if constexpr (std::endian::native != std::endian::little) {
    std::size_t n = 0;
    for (; n < kWordTextSize && text[n] != '\0'; ++n)
      out[n] = (text[n] >= 'A' && text[n] <= 'Z') ? static_cast<char>(text[n] + ('a' - 'A')) : text[n];
    return n;
  }
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  for (std::size_t i = 0; i < kWordTextSize; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, text + i, 8);
    // A byte below 0x80 is a capital when its value is at least 'A' and
    // not above 'Z': the high bit of each sum says which.
    const std::uint64_t low = v & ~kHigh;
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t capital = atLeastA & ~aboveZ & ~v & kHigh;
    const std::uint64_t folded = v | (capital >> 2);
    std::memcpy(out + i, &folded, 8);
    // The first NUL byte, if any: the lowest byte whose zero test is set
    // (a borrow only marks bytes after a NUL).
    const std::uint64_t zero = (v - kOnes) & ~v & kHigh;
    if (zero != 0) return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
  }
  return kWordTextSize;
}

struct Words {
  in_word* w[kRefCount];
  mutable int fold_size[kRefCount];  // -1: not folded yet
  mutable char fold[kRefCount][kWordTextSize];
  mutable std::uint64_t hash[kRefCount];  // of the folded text
  mutable int id[kRefCount];              // -2: not looked up yet
  mutable int size[kRefCount];            // -1: not measured yet

  // The length of word r's text (a word that is not there has none).
  std::size_t Size(int r) const {
    if (size[r] < 0) size[r] = static_cast<int>(strnlen(w[r]->text, kWordTextSize));
    return static_cast<std::size_t>(size[r]);
  }
  // The folded text of word r (a word that is not there has none).
  std::string_view Folded(int r) const {
    if (fold_size[r] < 0) {
      const std::size_t n = FoldText(w[r]->text, fold[r]);
      size[r] = static_cast<int>(n);
      fold_size[r] = static_cast<int>(n);
      hash[r] = TextHash64(std::string_view(fold[r], n));
    }
    return std::string_view(fold[r], static_cast<std::size_t>(fold_size[r]));
  }
  // The id of word r's folded text among the literals, or -1.
  int Id(int r, const ai::Table& t) const {
    if (id[r] == -2) {
      const std::string_view text = Folded(r);
      id[r] = t.literals.Find(text, hash[r]);
    }
    return id[r];
  }
};

// A+, A++ and B+ are the words after A and B in the chain, which the entries
// of an action do not relink.
void Resolve(const SentenceMatch& m, Words* r) {
  r->w[kRefA] = m.A;
  r->w[kRefA1] = Next(m.A);
  r->w[kRefA2] = Next(r->w[kRefA1]);
  r->w[kRefB] = m.B;
  r->w[kRefB1] = Next(m.B);
  r->w[kRefP] = m.P;
  for (int& n : r->fold_size) n = -1;
  for (int& n : r->id) n = -2;
  for (int& n : r->size) n = -1;
}

// Whether the words meet what an entry needs.
bool NeedsMet(const ai::Needs& n, const Words& ws) {
  if (n.tagRef >= 0 && !Is(ws.w[n.tagRef], n.tag)) return false;
  if (n.bitRef >= 0 && !Bit(ws.w[n.bitRef], n.gw, n.bit)) return false;
  return true;
}

// The text of word r equals one of the literals of condition c, ignoring
// the case of A-Z: their folded texts are equal.
bool AnyEq(const ai::Table& t, std::size_t c, const Words& ws, int r) {
  if (ws.w[r] == nullptr) return false;
  const int id = ws.Id(r, t);
  if (id < 0) return false;
  const ai::Range set = t.literal_sets[c];
  const std::int32_t* first = t.literal_ids + set.first;
  return std::binary_search(first, first + set.count, id);
}

// The text of the word ends with one of the literals (exact, at the stored
// length, which must lie within the text; a literal never holds a NUL).
bool AnyEnds(const ai::Table& t, const Words& ws, int r, ai::Range lits) {
  const in_word* w = ws.w[r];
  if (w == nullptr || w->len <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(w->len);
  if (ws.Size(r) < n) return false;
  for (std::uint32_t i = 0; i < lits.count; ++i) {
    const TextRef& e = t.lits[lits.first + i].text;
    if (e.len > 0 && e.len <= n && std::memcmp(w->text + (n - e.len), t.pool + e.off, e.len) == 0) return true;
  }
  return false;
}

// The word's tag is one of the set (which never holds the byte 0).
bool InTags(const in_word* w, const TagSet& tags) { return w != nullptr && tags.Has(w->type); }

bool FieldIs(const in_word* w, std::int32_t f, unsigned v) { return w != nullptr && w->*(kFields[f].member) == v; }

bool Holds(const ai::Table& t, const ai::Cond& c, const Words& ws) {
  const in_word* w = ws.w[c.ref];
  switch (static_cast<CK>(c.kind)) {
    case CK::kAny:
      for (std::uint32_t i = 0; i < c.kids.count; ++i)
        if (Holds(t, t.conds[c.kids.first + i], ws)) return true;
      return false;
    case CK::kAll:
      for (std::uint32_t i = 0; i < c.kids.count; ++i)
        if (!Holds(t, t.conds[c.kids.first + i], ws)) return false;
      return true;
    case CK::kGroup:
      return Holds(t, t.conds[c.kids.first], ws);
    case CK::kNot:
      return !Holds(t, t.conds[c.kids.first], ws);
    case CK::kEq:
    case CK::kIn:
      return AnyEq(t, static_cast<std::size_t>(&c - t.conds), ws, c.ref);
    case CK::kNe:
      return !AnyEq(t, static_cast<std::size_t>(&c - t.conds), ws, c.ref);
    case CK::kEnds:
    case CK::kEndsOneOf:
      return AnyEnds(t, ws, c.ref, c.lits);
    case CK::kNotEnds:
      return !AnyEnds(t, ws, c.ref, c.lits);
    case CK::kBit:
      return Bit(w, c.gw, c.lo);
    case CK::kBits:
      return w != nullptr && Bits(w, c.gw, c.lo, c.hi) == c.value;
    case CK::kTag:
      return Is(w, static_cast<unsigned char>(t.pool[c.bytes.off]));
    case CK::kNotTag:
      return IsNot(w, static_cast<unsigned char>(t.pool[c.bytes.off]));
    case CK::kTagSet:
      return InTags(w, c.tags);
    case CK::kNotTagSet:
      return !InTags(w, c.tags);
    case CK::kHas:
      return Has(w, t.pool[c.bytes.off]);
    case CK::kChar:
      return c.capital ? Capital(w, c.charpos) : Small(w, c.charpos);
    case CK::kFieldEq:
      return FieldIs(w, c.field, c.fv_value);
    case CK::kFieldNe:
      return !FieldIs(w, c.field, c.fv_value);
  }
  return false;
}

void Apply(const ai::Table& t, const ai::Effect& e, const Words& ws) {
  in_word* w = ws.w[e.ref];
  if (w == nullptr) return;
  switch (static_cast<EK>(e.kind)) {
    case EK::kSet:
      for (std::uint32_t i = 0; i < e.bits.count; ++i) SetBit(w, t.bitrefs[e.bits.first + i].gw, t.bitrefs[e.bits.first + i].b);
      return;
    case EK::kClear:
      for (std::uint32_t i = 0; i < e.bits.count; ++i)
        ClearBit(w, t.bitrefs[e.bits.first + i].gw, t.bitrefs[e.bits.first + i].b);
      return;
    case EK::kBlank:
      Retag(w, ' ');
      return;
    case EK::kRetag:
      Retag(w, e.tag);
      return;
    case EK::kBits:
      SetBits(w, e.gw, e.lo, e.hi, e.value);
      return;
    case EK::kField:
      w->*(kFields[e.field].member) = static_cast<unsigned char>(e.fv_value);
      return;
    case EK::kTran:
      SetTran(w, t.pool + e.lit.text.off);
      return;
    case EK::kPrint: {
      char text[kWordTextSize];  // as the source wrote it
      SourceText(w, text);
      std::fwrite(t.pool + e.before.off, 1, e.before.len, stdout);
      std::fwrite(text, 1, strnlen(text, kWordTextSize), stdout);
      std::fwrite(t.pool + e.after.off, 1, e.after.len, stdout);
      return;
    }
  }
}

// Whether the rebuild's per-record hook (CChunkParser::NormalizeTag) reads
// grammar bit word.bit of a record: the verbal features it clears.
bool HookReadsBit(int word, int bit) {
  for (const GramBitRef& b : kVerbalFeatureBits)
    if (b.word == word && b.bit == bit) return true;
  return false;
}

// Whether effect e keeps to what an action that says `retagsOnly` may
// change (SentenceMatch::retagsOnly): it retags through Retag, writes a
// translation text or a line of output, or writes bits and fields of a
// word that the rebuild's per-record hook does not read.
bool KeepsToRetags(const ai::Table& t, const ai::Effect& e) {
  switch (static_cast<EK>(e.kind)) {
    case EK::kSet:
    case EK::kClear:
      for (std::uint32_t i = 0; i < e.bits.count; ++i) {
        const ai::BitRef& b = t.bitrefs[e.bits.first + i];
        if (HookReadsBit(b.gw, b.b)) return false;
      }
      return true;
    case EK::kBits:
      for (std::int32_t b = e.lo; b <= e.hi; ++b) {
        if (HookReadsBit(e.gw, b)) return false;
      }
      return true;
    case EK::kField:
      return kFields[e.field].member != &in_word::prevtag;
    case EK::kBlank:
    case EK::kRetag:
    case EK::kTran:
    case EK::kPrint:
      return true;
  }
  return false;
}

}  // namespace

struct ActionLists::Impl {
  // The arrays of lists loaded from their text; null for lists compiled
  // into the program, whose arrays t points at.
  std::unique_ptr<Store> store;
  ai::Table t{};
  std::string error;

  // The unkeyed entries of each action as a bit set by entry number, as
  // many words as the action's entries take: unkeyed_bits from
  // unkeyed_at[k] for action k.
  std::vector<std::uint64_t> unkeyed_bits;
  std::vector<std::size_t> unkeyed_at;
  // The words each action files entries under, by their texts or endings:
  // keyed_refs[k], ended by kRefCount.
  std::vector<std::array<int, kRefCount + 1>> keyed_refs;

  void Use(const ai::Table& table) {
    t = table;
    unkeyed_bits.clear();
    unkeyed_at.clear();
    keyed_refs.assign(t.nactions, {});
    for (std::size_t k = 0; k < t.nactions; ++k) {
      const ai::Action& a = t.actions[k];
      int n = 0;
      for (int r = 0; r < kRefCount; ++r)
        if (a.keys[r].ntexts > 0 || a.ends[r].nendings > 0) keyed_refs[k][n++] = r;
      keyed_refs[k][n] = kRefCount;
      const std::size_t at = unkeyed_bits.size();
      unkeyed_at.push_back(at);
      unkeyed_bits.resize(at + a.entries.count / 64 + 1, 0);
      for (std::uint32_t i = 0; i < a.unkeyed.count; ++i) {
        const int n = t.ints[a.unkeyed.first + i];
        unkeyed_bits[at + (static_cast<std::size_t>(n) >> 6)] |= std::uint64_t{1} << (n & 63);
      }
    }
    unkeyed_at.push_back(unkeyed_bits.size());
  }

  const ai::Action* Find(int number) const {
    for (std::size_t i = 0; i < t.nactions; ++i)
      if (t.actions[i].number == number) return &t.actions[i];
    return nullptr;
  }
};

ActionLists::ActionLists() : impl_(new Impl) {}
ActionLists::ActionLists(const actionimage::Table& image) : impl_(new Impl) { impl_->Use(image); }
ActionLists::~ActionLists() = default;

const std::string& ActionLists::error() const { return impl_->error; }

const actionimage::Table& ActionLists::Image() const { return impl_->t; }

int ActionLists::Load(const char* text, std::size_t size) {
  impl_->store.reset();
  impl_->Use(ai::Table{});
  impl_->error.clear();
  std::vector<Action> actions;
  const std::string_view all(text != nullptr ? text : "", text != nullptr ? size : 0);
  int line_no = 0;
  std::size_t pos = 0;
  auto fail = [&](const std::string& why) {
    impl_->error = "line " + std::to_string(line_no) + ": " + why;
    return line_no;
  };
  while (pos < all.size()) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.substr(0, 2) == "- ") {
      if (!actions.empty() && actions.back().resume == Resume::kNone)
        return fail("the action before does not say where matching resumes");
      Action a;
      Reader r(line);
      if (!r.ReadHeader(&a)) return fail("not an action header");
      for (const Action& b : actions)
        if (b.number == a.number) return fail("action " + std::to_string(a.number) + " twice");
      actions.push_back(std::move(a));
      continue;
    }
    if (line.substr(0, 4) != "  - ") return fail("neither an action header nor an entry");
    if (actions.empty()) return fail("an entry before the first action header");
    Action& a = actions.back();
    if (a.resume != Resume::kNone) return fail("an entry after the action's end");
    Entry e;
    Reader r(line.substr(4));
    if (!r.ReadEntry(&e)) {
      return fail("cannot read the entry at column " + std::to_string(r.cur().pos() + 5));
    }
    a.resume = e.resume;
    FindEntryKey(&e);
    a.entries.push_back(std::move(e));
  }
  if (!actions.empty() && actions.back().resume == Resume::kNone) {
    return fail("the last action does not say where matching resumes");
  }
  for (Action& a : actions) IndexEntries(&a);
  auto s = std::make_unique<Store>();
  for (const Action& a : actions) s->PutAction(a);
  s->IndexLiterals();
  impl_->Use(s->View());
  impl_->store = std::move(s);
  return 0;
}

std::string ActionLists::Print() const {
  const ai::Table& t = impl_->t;
  std::string out;
  for (std::size_t k = 0; k < t.nactions; ++k) {
    const ai::Action& a = t.actions[k];
    out += "- **Action " + std::to_string(a.number) + "** (rule " + std::to_string(a.rule) + " \"";
    out += Str(t, a.pattern);
    out += "\"):\n";
    for (std::uint32_t n = 0; n < a.entries.count; ++n) {
      const ai::Entry& e = t.entries[a.entries.first + n];
      const Resume resume = static_cast<Resume>(e.resume);
      out += "  - ";
      if (e.closing) {
        if (e.rebuild) out += "rebuild. ";
        out += ResumeText(resume);
        out += '\n';
        continue;
      }
      out += "If ";
      PrintCond(t, t.conds[e.cond], &out);
      out += ": ";
      for (std::uint32_t i = 0; i < e.effects.count; ++i) {
        if (i > 0) out += ", ";
        PrintEffect(t, t.effects[e.effects.first + i], &out);
      }
      out += '.';
      if (resume != Resume::kNone) {
        out += ' ';
        out += ResumeText(resume);
      }
      out += '\n';
    }
  }
  return out;
}

int ActionLists::Count() const { return static_cast<int>(impl_->t.nactions); }

int ActionLists::Entries(int action) const {
  const ai::Action* a = impl_->Find(action);
  return a != nullptr ? static_cast<int>(a->entries.count) : -1;
}

int ActionLists::Rule(int action) const {
  const ai::Action* a = impl_->Find(action);
  return a != nullptr ? a->rule : 0;
}

std::string ActionLists::Pattern(int action) const {
  const ai::Action* a = impl_->Find(action);
  return a != nullptr ? std::string(Str(impl_->t, a->pattern)) : std::string();
}

SentenceActionEnd ActionLists::Run(int action, SentenceMatch& m) const {
  const ai::Table& t = impl_->t;
  const ai::Action* a = impl_->Find(action);
  if (a == nullptr || m.A == nullptr || m.B == nullptr) {
    m.unchanged = true;
    m.freshOut = m.freshIn;
    return AfterMatch(m);
  }
  // Whether the sentence is as its last rebuild left it: a closing rebuild
  // is then left out, it would change nothing.
  bool fresh = m.freshIn;
  bool unchanged = true;  // no effect applied and no rebuild made
  // Every effect applied so far keeps to what `retagsOnly` allows: the pass
  // then reads again only the words retagged, and a rebuild of a fresh
  // sentence brings only those up to date.
  m.retagsOnly = true;
  Words ws;
  Resolve(m, &ws);
  // A keyed entry's condition cannot hold unless a word's text or ending is
  // one of its keys, and no effect changes a word's text or length: the entries that may hold
  // are the unkeyed ones and those filed under the texts of the words (hit).
  // The hits are marked in a bit set by entry number, clear between calls
  // (the loop below clears each word of it as it reads it), and the entries
  // taken in table order.  An entry with grammar-bit keys is taken always;
  // one of its texts or endings met spares the test of its bits.  The loop
  // reads every word of the set, so no mark outlives a call.
  static thread_local std::vector<std::uint64_t> hit;
  const std::size_t k_action = static_cast<std::size_t>(a - t.actions);
  const std::size_t nbits = impl_->unkeyed_at[k_action + 1] - impl_->unkeyed_at[k_action];
  if (hit.size() < nbits) hit.resize(nbits);
  auto mark = [&t](ai::Range list) {
    for (std::uint32_t i = 0; i < list.count; ++i) {
      const int n = t.ints[list.first + i];
      hit[static_cast<std::size_t>(n) >> 6] |= std::uint64_t{1} << (n & 63);
    }
  };
  for (const int* ref = impl_->keyed_refs[k_action].data(); *ref != kRefCount; ++ref) {
    const int r = *ref;
    if (ws.w[r] == nullptr) continue;
    if (a->keys[r].ntexts > 0) {
      const std::string_view text = ws.Folded(r);
      const int k = a->keys[r].Find(text, ws.hash[r]);
      if (k >= 0) mark(t.lists[a->keyed[r].first + static_cast<std::uint32_t>(k)]);
    }
    if (a->ends[r].nendings > 0) {
      // The endings of the text at its stored length, which must lie
      // within the text.
      const in_word* w = ws.w[r];
      if (w->len <= 0 || static_cast<std::size_t>(w->len) > ws.Size(r)) continue;
      a->ends[r].Each(w->text, static_cast<std::size_t>(w->len),
                      [&](int k) { mark(t.lists[a->ended[r].first + static_cast<std::uint32_t>(k)]); });
    }
  }
  const ai::Entry* entries = t.entries + a->entries.first;
  const ai::Needs* needs = t.needs + a->needs.first;
  const std::uint64_t* unkeyed = impl_->unkeyed_bits.data() + impl_->unkeyed_at[k_action];
  for (std::size_t k = 0; k < nbits; ++k) {
    const std::uint64_t hits = hit[k];
    hit[k] = 0;
    for (std::uint64_t bits = unkeyed[k] | hits; bits != 0; bits &= bits - 1) {
      const std::size_t n = k * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (!NeedsMet(needs[n], ws)) continue;
      const ai::Entry& e = entries[n];
      if (e.keybits.count > 0 && ((hits >> (n & 63)) & 1) == 0) {
        bool any = false;
        for (std::uint32_t i = 0; i < e.keybits.count && !any; ++i) {
          const ai::KeyBit& b = t.keybits[e.keybits.first + i];
          any = Bit(ws.w[b.ref], b.gw, b.b);
        }
        if (!any) continue;
      }
      if (e.closing) {
        if (e.rebuild && !fresh) {
          Rebuild(m);
          fresh = true;
          unchanged = false;
        }
        continue;
      }
      if (!Holds(t, t.conds[e.cond], ws)) continue;
      fresh = false;
      unchanged = false;
      for (std::uint32_t i = 0; i < e.effects.count; ++i) {
        const ai::Effect& effect = t.effects[e.effects.first + i];
        m.retagsOnly = m.retagsOnly && KeepsToRetags(t, effect);
        Apply(t, effect, ws);
      }
    }
  }
  m.freshOut = fresh;
  m.unchanged = unchanged;
  return static_cast<Resume>(a->resume) == Resume::kNext ? AtNext(m) : AfterMatch(m);
}
