// Concept attribution: parser, printer, index and evaluator of the concept
// table.
#include "rules/concepts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "foundation/codepage.h"
#include "foundation/counters.h"
#include "foundation/recordslots.h"
#include "lexicon/word.h"
#include "parser/ruletrace.h"
#include "platform/fileio.h"
#include "rules/conceptimage.h"
#include "rules/textindex.h"
#include "rules/themes.h"

namespace {

// "≠" as the table writes it (UTF-8).
constexpr char kNe[] = {'\xE2', '\x89', '\xA0', '\0'};
constexpr std::string_view kNeText(kNe, 3);

// ---------------------------------------------------------------------------
// Fields a condition names.

enum Field : unsigned char {
  kType,
  kPrevtag,
  kNumber,
  kTense,
  kPerson,
  kRuleform,
  kIngmark,
  kSensemark,
  kPlacemark,
  kKindmark,
  kWalkmark,
  kTastemark,
  kGainmark,
  kHandsmark,
  kDispatchmark,
  kFieldCount
};

constexpr const char* kFieldNames[kFieldCount] = {
    "type",     "prevtag",   "number",    "tense",    "person",    "ruleform",  "ingmark",
    "sensemark", "placemark", "kindmark", "walkmark", "tastemark", "gainmark", "handsmark",
    "dispatchmark"};

// type and prevtag hold a tag letter, the others a small number.
bool IsTagField(int f) { return f == kType || f == kPrevtag; }

// The member of the word each field names, in Field order: a field is
// read by an offset, with no branch (every word's memory key reads them all).
constexpr unsigned char in_word::*kFieldMembers[kFieldCount] = {
    &in_word::type,      &in_word::prevtag,   &in_word::number,    &in_word::tense,
    &in_word::person,    &in_word::ruleform,  &in_word::ingmark,   &in_word::sensemark,
    &in_word::placemark, &in_word::kindmark,  &in_word::walkmark,  &in_word::tastemark,
    &in_word::gainmark,  &in_word::handsmark, &in_word::dispatchmark};

unsigned FieldValue(const in_word* w, int f) {
  return f >= 0 && f < kFieldCount ? w->*kFieldMembers[f] : 0u;
}

// Words of the grammar block.
constexpr int kGramWords = static_cast<int>(sizeof(GramBlock) / sizeof(std::uint32_t));

// ---------------------------------------------------------------------------
// Conditions as they are read.

enum class Kind : unsigned char {
  kWord,        // the text equals the word, ignoring the case of A-Z
  kEnding,      // -e: the text ends with e at its stored length
  kStem,        // ^s!c: the information text at the stem index
  kNotWord,     // !w
  kNotEnding,   // !-e
  kOr,          // list item "or cond" (alts[0])
  kField,       // name=n, name≠n
  kEgram,       // eW.B=v, eW.B-C=v
  kNextText,    // next=w
  kNextType,    // next.type=X
  kNextEgram,   // next.eW.B=v
  kEnd,         // end=c
  kContains,    // contains(X)
  kAny,         // {alt, alt, ...}
};

struct Alt;

struct Atom {
  Kind kind = Kind::kWord;
  bool ne = false;          // written with ≠
  bool range = false;       // eW.B-C
  bool paren = false;       // as an alternative of braces: written in parentheses
  unsigned char field = 0;  // kField
  unsigned char gw = 0;     // grammar word
  unsigned char lo = 0;     // first bit
  unsigned char hi = 0;     // last bit
  unsigned value = 0;       // number, tag letter or character
  std::string text;         // word, ending or stem as written
  std::string stem;         // stem letters compared (a final '_' is a blank)
  std::string excl;         // characters that must not follow the stem
  std::vector<Alt> alts;    // kAny; kOr keeps its condition in alts[0]
};

struct Alt {
  bool paren = false;
  std::vector<Atom> all;  // joined by "and"
};

// The word A as the conditions see it, and the table that tests it.
struct Subject {
  const conceptimage::Table* t = nullptr;
  const in_word* w = nullptr;
  std::string_view text;   // in_word.text
  int len = 0;             // in_word.len
  std::string_view info;   // the text in_word.tran points at
  const in_word* next = nullptr;
  short endch = 0;
  // Where the stem tests begin in info (StemIndex), found at the first
  // stem test: most words are remembered and meet none.
  mutable std::size_t stem = kStemUnknown;
  static constexpr std::size_t kStemUnknown = ~std::size_t{0};
  std::size_t Stem() const;
};


namespace ci = conceptimage;

typedef std::span<const ci::Atom> Atoms;

std::string_view Str(const ci::Table& t, TextRef r) { return std::string_view(t.pool + r.off, r.len); }
Atoms AtomsOf(const ci::Table& t, ci::Range r) { return Atoms(t.atoms + r.first, r.count); }
std::span<const ci::Alt> AltsOf(const ci::Table& t, ci::Range r) {
  return std::span<const ci::Alt>(t.alts + r.first, r.count);
}
std::span<const ci::Part> PartsOf(const ci::Table& t, ci::Range r) {
  return std::span<const ci::Part>(t.parts + r.first, r.count);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The ending test of the table: the stored length counts, not the NUL.  A
// length that is not within the text never matches.
bool HasEnding(std::string_view text, int len, std::string_view e) {
  if (len <= 0 || static_cast<std::size_t>(len) > text.size()) return false;
  if (e.empty() || e.size() > static_cast<std::size_t>(len)) return false;
  return text.compare(static_cast<std::size_t>(len) - e.size(), e.size(), e) == 0;
}

// Where the stem tests begin: the first letter of the word after the
// information text's leading code letter ("evening" in "Nevening", "walk"
// in "VwalkAwalking...") - a 'W' before the code, the code (an upper-case
// letter or '#') and a '.' after it are passed over.  A text without a code
// letter ("was not") is read from its start.
std::size_t StemIndex(std::string_view info) {
  auto code = [&](std::size_t i) {
    return i < info.size() && ((info[i] >= 'A' && info[i] <= 'Z') || info[i] == '#');
  };
  std::size_t i = 0;
  if (code(0) && info[0] == 'W' && code(1)) ++i;
  if (code(i)) {
    ++i;
    if (i < info.size() && info[i] == '.') ++i;
  }
  return i;
}

// Where the stem begins in the information text, found at the first stem test.
std::size_t Subject::Stem() const {
  if (stem == kStemUnknown) stem = StemIndex(info);
  return stem;
}

// A stem test never reads outside the information text: a stem that runs
// past its end is a mismatch, and so is an empty text.
bool StemHolds(const ci::Atom& a, const Subject& x) {
  const std::string_view stem = Str(*x.t, a.stem);
  const std::size_t k = x.Stem();
  if (k >= x.info.size()) return false;
  if (stem.size() > x.info.size() - k) return false;
  if (x.info.compare(k, stem.size(), stem) != 0) return false;
  const std::size_t after = k + stem.size();
  const char c = after < x.info.size() ? x.info[after] : '\0';
  return Str(*x.t, a.excl).find(c) == std::string_view::npos;
}

std::string_view TextOf(const in_word* w) {
  return std::string_view(w->text, strnlen(w->text, kWordTextSize));
}

// The information text, bounded by tranbuf when it points there.
std::string_view InfoOf(const in_word* w) {
  const char* t = w->tran;
  if (t == nullptr) return std::string_view();
  if (t >= w->tranbuf && t < w->tranbuf + kWordTranSize)
    return std::string_view(t, strnlen(t, static_cast<std::size_t>(w->tranbuf + kWordTranSize - t)));
  return std::string_view(t);
}

bool ConjHolds(Atoms all, const Subject& x);

bool Compare(bool ne, unsigned have, unsigned want) { return ne ? have != want : have == want; }

bool AtomHolds(const ci::Atom& a, const Subject& x) {
  switch (static_cast<Kind>(a.kind)) {
    case Kind::kWord: return EqualsIgnoringCase(x.text, Str(*x.t, a.text));
    case Kind::kEnding: return HasEnding(x.text, x.len, Str(*x.t, a.text));
    case Kind::kStem: return StemHolds(a, x);
    case Kind::kNotWord: return !EqualsIgnoringCase(x.text, Str(*x.t, a.text));
    case Kind::kNotEnding: return !HasEnding(x.text, x.len, Str(*x.t, a.text));
    case Kind::kOr: return ConjHolds(AtomsOf(*x.t, x.t->alts[a.alts.first].all), x);
    case Kind::kField: return Compare(a.ne, FieldValue(x.w, a.field), a.value);
    case Kind::kEgram: return Compare(a.ne, GramField(x.w->egram, a.gw, a.lo, a.hi), a.value);
    case Kind::kNextText: {
      // A word without a next record compares as an empty text, tag 0 and
      // clear grammar bits.
      const std::string_view t = x.next != nullptr ? TextOf(x.next) : std::string_view();
      return EqualsIgnoringCase(t, Str(*x.t, a.text)) != static_cast<bool>(a.ne);
    }
    case Kind::kNextType: return Compare(a.ne, x.next != nullptr ? x.next->type : 0u, a.value);
    case Kind::kNextEgram:
      return Compare(a.ne, x.next != nullptr ? GramField(x.next->egram, a.gw, a.lo, a.hi) : 0u,
                     a.value);
    case Kind::kEnd: return Compare(a.ne, static_cast<unsigned>(x.endch), a.value);
    case Kind::kContains:
      return x.info.find(static_cast<char>(a.value)) != std::string_view::npos;
    case Kind::kAny:
      for (const ci::Alt& alt : AltsOf(*x.t, a.alts))
        if (ConjHolds(AtomsOf(*x.t, alt.all), x)) return true;
      return false;
  }
  return false;
}

bool ConjHolds(Atoms all, const Subject& x) {
  for (const ci::Atom& a : all)
    if (!AtomHolds(a, x)) return false;
  return true;
}

bool AnyHolds(Atoms items, const Subject& x) {
  for (const ci::Atom& a : items)
    if (AtomHolds(a, x)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Reading the notation.

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '\'' ||
         c == '.';
}

bool IsWord(std::string_view w) {
  if (w.empty()) return false;
  for (char c : w)
    if (!IsWordChar(c)) return false;
  return true;
}

// A decimal number without leading zeros, at most max.
bool ReadNumber(std::string_view t, unsigned max, unsigned* value) {
  if (t.empty() || t.size() > 3 || (t.size() > 1 && t[0] == '0')) return false;
  unsigned v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > max) return false;
  *value = v;
  return true;
}

// "W.B" or, with range allowed, "W.B-C".
bool ReadGramBit(std::string_view t, bool allow_range, Atom* a) {
  const std::size_t dot = t.find('.');
  if (dot == std::string_view::npos) return false;
  unsigned w = 0, lo = 0, hi = 0;
  if (!ReadNumber(t.substr(0, dot), 10, &w)) return false;
  std::string_view bits = t.substr(dot + 1);
  const std::size_t dash = bits.find('-');
  if (dash != std::string_view::npos) {
    if (!allow_range) return false;
    if (!ReadNumber(bits.substr(0, dash), 31, &lo) || !ReadNumber(bits.substr(dash + 1), 31, &hi))
      return false;
    if (hi <= lo) return false;
    a->range = true;
  } else {
    if (!ReadNumber(bits, 31, &lo)) return false;
    hi = lo;
  }
  a->gw = static_cast<unsigned char>(w);
  a->lo = static_cast<unsigned char>(lo);
  a->hi = static_cast<unsigned char>(hi);
  return true;
}

bool ReadField(std::string_view name, std::string_view value, Atom* a) {
  for (int f = 0; f < kFieldCount; ++f) {
    if (name != kFieldNames[f]) continue;
    a->kind = Kind::kField;
    a->field = static_cast<unsigned char>(f);
    if (IsTagField(f)) {
      if (value.size() != 1) return false;
      a->value = static_cast<unsigned char>(value[0]);
      return true;
    }
    return ReadNumber(value, 255, &a->value);
  }
  if (name == "end" || name == "next.type") {
    if (value.size() != 1) return false;
    a->kind = name == "end" ? Kind::kEnd : Kind::kNextType;
    a->value = static_cast<unsigned char>(value[0]);
    return true;
  }
  if (name == "next") {
    a->kind = Kind::kNextText;
    a->text = std::string(value);
    return IsWord(value);
  }
  bool next = false;
  if (name.substr(0, 6) == "next.e") {
    next = true;
    name.remove_prefix(6);
  } else if (name.substr(0, 1) == "e") {
    name.remove_prefix(1);
  } else {
    return false;
  }
  a->kind = next ? Kind::kNextEgram : Kind::kEgram;
  if (!ReadGramBit(name, !next, a)) return false;
  return ReadNumber(value, (1u << (a->hi - a->lo + 1)) - 1, &a->value);
}

// ^stem!c!c..., the caret already removed.
bool ReadStem(std::string_view t, Atom* a) {
  a->kind = Kind::kStem;
  std::size_t i = 0;
  while (i < t.size() && t[i] != '!') {
    if (!IsWordChar(t[i]) && t[i] != '_') return false;
    ++i;
  }
  a->text = std::string(t.substr(0, i));
  a->stem = a->text;
  if (!a->stem.empty() && a->stem.back() == '_') a->stem.back() = ' ';
  while (i < t.size()) {
    if (t[i] != '!' || i + 1 >= t.size()) return false;
    a->excl.push_back(t[i + 1]);
    i += 2;
  }
  return !a->text.empty() || !a->excl.empty();
}

// A word, -ending, ^stem, !word, !-ending or a field comparison.
bool ReadSimple(std::string_view t, Atom* a) {
  if (t.empty()) return false;
  std::size_t op = t.find('=');
  const std::size_t ne = t.find(kNeText);
  bool is_ne = false;
  if (ne != std::string_view::npos && (op == std::string_view::npos || ne < op)) {
    op = ne;
    is_ne = true;
  }
  if (op != std::string_view::npos) {
    a->ne = is_ne;
    return ReadField(t.substr(0, op), t.substr(op + (is_ne ? kNeText.size() : 1)), a);
  }
  if (t[0] == '^') return ReadStem(t.substr(1), a);
  bool negated = false;
  if (t[0] == '!') {
    negated = true;
    t.remove_prefix(1);
    if (t.empty()) return false;
  }
  if (t[0] == '-') {
    a->kind = negated ? Kind::kNotEnding : Kind::kEnding;
    a->text = std::string(t.substr(1));
  } else {
    a->kind = negated ? Kind::kNotWord : Kind::kWord;
    a->text = std::string(t);
  }
  return IsWord(a->text);
}

class CondReader {
 public:
  explicit CondReader(std::string_view s) : s_(s) {}

  // atom (" and " atom)*
  bool ReadConj(std::vector<Atom>* all) {
    do {
      Atom a;
      if (!ReadAtom(&a)) return false;
      all->push_back(std::move(a));
    } while (Eat(" and "));
    return true;
  }

  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  bool Eat(std::string_view t) {
    if (s_.substr(pos_, t.size()) != t) return false;
    pos_ += t.size();
    return true;
  }

  bool ReadAtom(Atom* a) {
    if (Eat("{")) return ReadAny(a);
    if (Eat("contains(")) {
      if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != ')') return false;
      a->kind = Kind::kContains;
      a->value = static_cast<unsigned char>(s_[pos_]);
      pos_ += 2;
      return true;
    }
    return ReadSimple(Token(), a);
  }

  // The alternatives after "{", up to and with the "}".
  bool ReadAny(Atom* a) {
    a->kind = Kind::kAny;
    do {
      Alt alt;
      if (Eat("(")) {
        alt.paren = true;
        if (!ReadConj(&alt.all) || !Eat(")")) return false;
      } else {
        Atom x;
        if (!ReadAtom(&x)) return false;
        alt.all.push_back(std::move(x));
      }
      a->alts.push_back(std::move(alt));
    } while (Eat(", "));
    return Eat("}");
  }

  // The text up to " and ", ", ", ")", "}" or the end.
  std::string_view Token() {
    const std::size_t start = pos_;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ')' || c == '}') break;
      if (c == ',' && s_.substr(pos_, 2) == ", ") break;
      if (c == ' ' && s_.substr(pos_, 5) == " and ") break;
      ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

bool ReadCondition(std::string_view s, std::vector<Atom>* all) {
  CondReader r(s);
  return r.ReadConj(all) && r.AtEnd();
}

// The bytes SplitTop looks at: braces, parentheses and the first bytes of
// the separators it is given.
constexpr std::array<bool, 256> kSplitStops = [] {
  std::array<bool, 256> at{};
  for (unsigned char c : {'{', '(', '}', ')', ',', ' '}) at[c] = true;
  return at;
}();

// Splits at sep (", " or " | ") outside braces and parentheses into *out.
void SplitTop(std::string_view s, std::string_view sep, std::vector<std::string_view>* out) {
  out->clear();
  int depth = 0;
  std::size_t start = 0;
  const char first = sep[0];
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!kSplitStops[static_cast<unsigned char>(c)]) continue;
    if (c == '{' || c == '(') {
      ++depth;
    } else if (c == '}' || c == ')') {
      --depth;
    } else if (c == first && depth == 0 && s.compare(i, sep.size(), sep) == 0) {
      out->push_back(s.substr(start, i - start));
      i += sep.size() - 1;
      start = i + 1;
    }
  }
  out->push_back(s.substr(start));
}

// Items of a word list: words, -endings, ^stems and "or" conditions.
bool ReadList(std::string_view s, std::vector<Atom>* items) {
  thread_local std::vector<std::string_view> parts;
  SplitTop(s, ", ", &parts);
  items->reserve(items->size() + parts.size());
  for (std::string_view t : parts) {
    // Read in place: a list that fails to read fails the whole table.
    Atom& a = items->emplace_back();
    if (t.substr(0, 3) == "or ") {
      a.kind = Kind::kOr;
      a.alts.emplace_back();
      if (!ReadCondition(t.substr(3), &a.alts[0].all)) return false;
    } else {
      if (!ReadSimple(t, &a)) return false;
      if (a.kind != Kind::kWord && a.kind != Kind::kEnding && a.kind != Kind::kStem) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Writing the notation (from the loaded form).

void WriteConj(const ci::Table& t, Atoms all, std::string* out);

void WriteGramBit(const ci::Atom& a, std::string* out) {
  *out += std::to_string(a.gw) + "." + std::to_string(a.lo);
  if (a.range) *out += "-" + std::to_string(a.hi);
}

void WriteOp(const ci::Atom& a, std::string* out) {
  if (a.ne)
    *out += kNeText;
  else
    *out += '=';
}

void WriteAtom(const ci::Table& t, const ci::Atom& a, std::string* out) {
  const std::string_view text = Str(t, a.text);
  switch (static_cast<Kind>(a.kind)) {
    case Kind::kWord: *out += text; break;
    case Kind::kEnding:
      *out += '-';
      *out += text;
      break;
    case Kind::kStem:
      *out += '^';
      *out += text;
      for (char c : Str(t, a.excl)) {
        *out += '!';
        *out += c;
      }
      break;
    case Kind::kNotWord:
      *out += '!';
      *out += text;
      break;
    case Kind::kNotEnding:
      *out += "!-";
      *out += text;
      break;
    case Kind::kOr:
      *out += "or ";
      WriteConj(t, AtomsOf(t, t.alts[a.alts.first].all), out);
      break;
    case Kind::kField:
      *out += kFieldNames[a.field];
      WriteOp(a, out);
      if (IsTagField(a.field))
        *out += static_cast<char>(a.value);
      else
        *out += std::to_string(a.value);
      break;
    case Kind::kEgram:
      *out += 'e';
      WriteGramBit(a, out);
      WriteOp(a, out);
      *out += std::to_string(a.value);
      break;
    case Kind::kNextText:
      *out += "next";
      WriteOp(a, out);
      *out += text;
      break;
    case Kind::kNextType:
      *out += "next.type";
      WriteOp(a, out);
      *out += static_cast<char>(a.value);
      break;
    case Kind::kNextEgram:
      *out += "next.e";
      WriteGramBit(a, out);
      WriteOp(a, out);
      *out += std::to_string(a.value);
      break;
    case Kind::kEnd:
      *out += "end";
      WriteOp(a, out);
      *out += static_cast<char>(a.value);
      break;
    case Kind::kContains:
      *out += "contains(";
      *out += static_cast<char>(a.value);
      *out += ')';
      break;
    case Kind::kAny: {
      *out += '{';
      bool first = true;
      for (const ci::Alt& alt : AltsOf(t, a.alts)) {
        if (!first) *out += ", ";
        first = false;
        if (alt.paren) *out += '(';
        WriteConj(t, AtomsOf(t, alt.all), out);
        if (alt.paren) *out += ')';
      }
      *out += '}';
      break;
    }
  }
}

// Atoms joined by sep.
void WriteJoined(const ci::Table& t, Atoms all, std::string_view sep, std::string* out) {
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) *out += sep;
    WriteAtom(t, all[i], out);
  }
}

void WriteConj(const ci::Table& t, Atoms all, std::string* out) { WriteJoined(t, all, " and ", out); }

void WriteList(const ci::Table& t, Atoms items, std::string* out) { WriteJoined(t, items, ", ", out); }

// ---------------------------------------------------------------------------
// Lines of the table.

// ING prefixes of a rule part.
enum Ing : unsigned char { kIngNone, kIng1, kIng2, kIngBoth };

struct Part {
  Ing ing = kIngNone;
  bool has_list = false;
  bool has_except = false;
  bool has_when = false;
  std::vector<Atom> list;
  std::vector<Atom> except;
  std::vector<Atom> when;
};

struct Mark {
  char kind = 0;  // m, s, t, d (digmark), n (no leading blank), w (two blanks)
  bool quoted = false;
  std::string text;
};

struct Line {
  bool section = false;
  // A section line.
  std::string name;
  bool guarded = false;
  std::vector<Atom> guard;
  // An entry line.
  bool has_concept = false;
  std::string concept_text;
  std::vector<Mark> marks;
  std::vector<Part> parts;
  int outputs = -1;  // index of its outputs
};

bool ReadPart(std::string_view p, Part* part) {
  if (p.substr(0, 5) == "ING: ") {
    part->ing = kIngBoth;
    p.remove_prefix(5);
  } else if (p.substr(0, 6) == "ING1: ") {
    part->ing = kIng1;
    p.remove_prefix(6);
  } else if (p.substr(0, 6) == "ING2: ") {
    part->ing = kIng2;
    p.remove_prefix(6);
  }
  std::string_view head = p;
  if (p.substr(0, 5) == "when ") {
    part->has_when = true;
    return ReadCondition(p.substr(5), &part->when);
  }
  const std::size_t when = p.find("; when ");
  if (when != std::string_view::npos) {
    part->has_when = true;
    if (!ReadCondition(p.substr(when + 7), &part->when)) return false;
    head = p.substr(0, when);
  }
  std::string_view list = head;
  if (head.substr(0, 7) == "except ") {
    part->has_except = true;
    list = std::string_view();
    if (!ReadList(head.substr(7), &part->except)) return false;
  } else {
    const std::size_t ex = head.find(" except ");
    if (ex != std::string_view::npos) {
      part->has_except = true;
      if (!ReadList(head.substr(ex + 8), &part->except)) return false;
      list = head.substr(0, ex);
    }
  }
  if (!list.empty() || !part->has_except) {
    part->has_list = true;
    if (!ReadList(list, &part->list)) return false;
  }
  return true;
}

// A quoted text at the front of s: "..." without quotes or line ends inside.
bool ReadQuoted(std::string_view* s, std::string* text) {
  if (s->empty() || (*s)[0] != '"') return false;
  const std::size_t close = s->find('"', 1);
  if (close == std::string_view::npos || close == 1) return false;
  *text = std::string(s->substr(1, close - 1));
  s->remove_prefix(close + 1);
  return true;
}

bool ReadMarks(std::string_view* s, std::vector<Mark>* marks) {
  for (;;) {
    Mark m;
    if (s->substr(0, 16) == "no leading blank") {
      m.kind = 'n';
      s->remove_prefix(16);
    } else if (s->substr(0, 29) == "two blanks before the concept") {
      m.kind = 'w';
      s->remove_prefix(29);
    } else if (s->substr(0, 7) == "digmark") {
      m.kind = 'd';
      s->remove_prefix(7);
    } else if (!s->empty() && ((*s)[0] == 'm' || (*s)[0] == 's' || (*s)[0] == 't')) {
      m.kind = (*s)[0];
      s->remove_prefix(1);
      if (s->substr(0, 2) == ": ") {
        s->remove_prefix(2);
        m.quoted = true;
        if (!ReadQuoted(s, &m.text)) return false;
      } else if (m.kind == 't') {
        return false;  // a theme keyword is always given
      }
    } else {
      return false;
    }
    marks->push_back(std::move(m));
    if (s->substr(0, 2) == "; ") {
      s->remove_prefix(2);
      continue;
    }
    if (s->substr(0, 1) == "]") {
      s->remove_prefix(1);
      return true;
    }
    return false;
  }
}

// The outputs an entry line gives its rules; false for a contradiction.
bool MakeOutputs(const Line& line, ConceptOutputs* o) {
  int forms = 0, meanings = 0, themes = 0, digs = 0;
  o->form = line.has_concept ? kConceptLineNormal : kConceptLineNone;
  o->concept_text = line.has_concept ? line.concept_text : std::string();
  for (const Mark& m : line.marks) {
    switch (m.kind) {
      case 'n':
      case 'w':
        ++forms;
        o->form = m.kind == 'n' ? kConceptLineNoBlank : kConceptLineTwoBlanks;
        break;
      case 'd':
        ++digs;
        o->digmark = true;
        break;
      case 'm':
        ++meanings;
        o->meaning = m.quoted ? m.text : line.concept_text;
        break;
      case 't':
        ++themes;
        o->theme = m.text;
        break;
      case 's': o->stream.push_back(m.quoted ? m.text : line.concept_text); break;
      default: return false;
    }
    if (!m.quoted && !line.has_concept && m.kind != 'd') return false;
  }
  return forms <= 1 && meanings <= 1 && themes <= 1 && digs <= 1;
}

bool ReadEntry(std::string_view s, Line* line) {
  if (s.substr(0, 2) != "- ") return false;
  s.remove_prefix(2);
  if (s.substr(0, 17) == "(no console line)") {
    s.remove_prefix(17);
  } else {
    line->has_concept = true;
    if (!ReadQuoted(&s, &line->concept_text)) return false;
  }
  if (s.substr(0, 2) == " [") {
    s.remove_prefix(2);
    if (!ReadMarks(&s, &line->marks)) return false;
  }
  if (s.substr(0, 2) != ": ") return false;
  s.remove_prefix(2);
  thread_local std::vector<std::string_view> parts;
  SplitTop(s, " | ", &parts);
  line->parts.reserve(parts.size());
  for (std::string_view p : parts) {
    Part& part = line->parts.emplace_back();
    if (p.empty() || !ReadPart(p, &part)) return false;
  }
  return true;
}

bool ReadSection(std::string_view s, Line* line) {
  if (s.substr(0, 2) != "# ") return false;
  s.remove_prefix(2);
  line->section = true;
  const std::size_t when = s.find("; when ");
  line->name = std::string(s.substr(0, when));
  if (line->name.empty() || line->name.find(';') != std::string::npos) return false;
  if (when == std::string_view::npos) return true;
  line->guarded = true;
  return ReadCondition(s.substr(when + 7), &line->guard);
}

void WritePart(const ci::Table& t, const ci::Part& p, std::string* out) {
  if (p.ing == kIngBoth) *out += "ING: ";
  if (p.ing == kIng1) *out += "ING1: ";
  if (p.ing == kIng2) *out += "ING2: ";
  if (p.has_list) WriteList(t, AtomsOf(t, p.list), out);
  if (p.has_except) {
    *out += p.has_list ? " except " : "except ";
    WriteList(t, AtomsOf(t, p.except), out);
  }
  if (p.has_when) {
    *out += (p.has_list || p.has_except) ? "; when " : "when ";
    WriteConj(t, AtomsOf(t, p.when), out);
  }
}

void WriteLine(const ci::Table& t, const ci::Line& l, std::string* out) {
  if (l.section) {
    *out += "# ";
    *out += Str(t, l.name);
    if (l.guarded) {
      *out += "; when ";
      WriteConj(t, AtomsOf(t, l.guard), out);
    }
    *out += '\n';
    return;
  }
  *out += "- ";
  if (l.has_concept) {
    *out += '"';
    *out += Str(t, l.concept_text);
    *out += '"';
  } else {
    *out += "(no console line)";
  }
  if (l.marks.count > 0) {
    *out += " [";
    for (std::uint32_t i = 0; i < l.marks.count; ++i) {
      const ci::Mark& m = t.marks[l.marks.first + i];
      if (i > 0) *out += "; ";
      switch (m.kind) {
        case 'n': *out += "no leading blank"; break;
        case 'w': *out += "two blanks before the concept"; break;
        case 'd': *out += "digmark"; break;
        default:
          *out += static_cast<char>(m.kind);
          if (m.quoted) {
            *out += ": \"";
            *out += Str(t, m.text);
            *out += '"';
          }
      }
    }
    *out += ']';
  }
  *out += ": ";
  for (std::uint32_t i = 0; i < l.parts.count; ++i) {
    if (i > 0) *out += " | ";
    WritePart(t, t.parts[l.parts.first + i], out);
  }
  *out += '\n';
}

// How much of a rule's word list is still to be read.
enum class ListTest { kAll, kStemsOnly, kHolds };

// Collects the grammar fields "eW.B=v" and "eW.B-C=v" of the conjunction.
// A field that overlaps one taken already, or whose value does not fit its
// bits, is left to the full test.
std::vector<ci::GramTest> GramTests(Atoms when) {
  std::vector<ci::GramTest> out;
  for (const ci::Atom& a : when) {
    if (static_cast<Kind>(a.kind) != Kind::kEgram || a.ne || a.gw >= kGramWords || a.lo > a.hi || a.hi >= 32)
      continue;
    const int width = a.hi - a.lo + 1;
    const std::uint32_t bits = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    if ((a.value & ~bits) != 0) continue;
    const std::uint32_t mask = bits << a.lo;
    auto t = std::find_if(out.begin(), out.end(), [&](const ci::GramTest& e) { return e.g == a.gw; });
    if (t == out.end()) t = out.insert(out.end(), ci::GramTest{a.gw, 0, 0});
    if ((t->mask & mask) != 0) continue;
    t->mask |= mask;
    t->want |= a.value << a.lo;
  }
  return out;
}

bool GramTestsPass(const ci::Quick& q, const in_word* w) {
  for (int i = 0; i < q.gram_count; ++i) {
    const ci::GramTest& t = q.gram[i];
    if ((w->egram.w[t.g] & t.mask) != t.want) return false;
  }
  return true;
}

bool IngHolds(int ing, const in_word* w) {
  if (ing == kIng1) return w->ingmark != 1 && (w->number == 1 || w->person == 1);
  if (ing == kIng2) return w->ingmark == 1 && w->number == 0 && w->person == 3;
  return true;
}

// Whether a condition reads more than the word itself: the next word or
// the character that ended the sentence.
bool ReadsContext(const ci::Table& t, Atoms atoms) {
  for (const ci::Atom& a : atoms) {
    switch (static_cast<Kind>(a.kind)) {
      case Kind::kNextText:
      case Kind::kNextType:
      case Kind::kNextEgram:
      case Kind::kEnd: return true;
      default: break;
    }
    for (const ci::Alt& alt : AltsOf(t, a.alts))
      if (ReadsContext(t, AtomsOf(t, alt.all))) return true;
  }
  return false;
}

// The stem and "or" items of a rule's list (atom numbers).
bool AnyUnindexedHolds(ci::Range stems, const Subject& x) {
  for (std::uint32_t i = 0; i < stems.count; ++i)
    if (AtomHolds(x.t->atoms[x.t->refs[stems.first + i]], x)) return true;
  return false;
}

// list: how much of the word list is read (kHolds: none, it is known to hold).
bool RuleHolds(const ci::Rule& r, const Subject& x, ListTest list = ListTest::kAll) {
  CONCEPT_COUNT(kCountConceptTests);
  if (!IngHolds(r.ing, x.w)) return false;
  const ci::Part& p = x.t->parts[r.part];
  if (p.has_when && !ConjHolds(AtomsOf(*x.t, p.when), x)) return false;
  if (p.has_list) {
    if (list == ListTest::kAll && !AnyHolds(AtomsOf(*x.t, p.list), x)) return false;
    if (list == ListTest::kStemsOnly && !AnyUnindexedHolds(r.stems, x)) return false;
  }
  if (p.has_except && AnyHolds(AtomsOf(*x.t, p.except), x)) return false;
  return true;
}

std::string LowerKey(std::string_view t) {
  std::string k(t);
  for (char& c : k) c = LowerAscii(c);
  return k;
}

void AddHit(std::vector<int>* v, int n) {
  if (v->empty() || v->back() != n) v->push_back(n);
}

// The rules a word's keys hit, as bit sets by rule number, with the words
// of the sets that hold a bit listed, so that a word's few hits are taken
// in table order without sorting them and cleared without clearing all.
// A hit is 2n, or 2n + 1 when it came through a word or ending of the
// rule's own list, which then holds (listed).
struct RuleHits {
  std::vector<std::uint64_t> hit, listed;
  std::vector<std::uint32_t> used;  // the words with a bit set

  void Size(std::size_t rules) {
    hit.assign(rules / 64 + 1, 0);
    listed.assign(hit.size(), 0);
    used.clear();
  }
  void Add(const ci::Table& t, ci::Range codes) {
    for (std::uint32_t i = 0; i < codes.count; ++i) {
      const std::uint32_t h = static_cast<std::uint32_t>(t.ints[codes.first + i]);
      const std::uint32_t k = h / 128;
      const std::uint64_t bit = std::uint64_t{1} << ((h / 2) & 63);
      if (hit[k] == 0) used.push_back(k);
      hit[k] |= bit;
      if ((h & 1) != 0) listed[k] |= bit;
    }
  }
  // Calls f(n, listed) for each rule hit, in table order, and clears them.
  template <class F>
  void Take(F f) {
    std::sort(used.begin(), used.end());
    for (const std::uint32_t k : used) {
      for (std::uint64_t bits = hit[k]; bits != 0; bits &= bits - 1) {
        const int b = std::countr_zero(bits);
        f(static_cast<int>(k * 64) + b, ((listed[k] >> b) & 1) != 0);
      }
      hit[k] = listed[k] = 0;
    }
    used.clear();
  }
};

// The text the table compares.  The lists are written in small letters,
// and their endings are compared exactly, so that a word written all in
// capitals ("MESSAGE", which the lookup keeps as "mESSAGE") met no ending
// of its list: such a word is compared in small letters, into folded
// (kWordTextSize bytes).  The printed line names the word as the source
// wrote it all the same.
std::string_view FoldedCapitals(const in_word* A, std::string_view text, char* folded);

std::string_view ComparedText(const in_word* A, char* folded) {
  const std::string_view text = TextOf(A);
  // Most words have a small second letter.
  if (text.size() < 2 || text[1] < 'A' || text[1] > 'Z') return text;
  return FoldedCapitals(A, text, folded);
}

// The text of a word with a capital second letter: in small letters where
// the source wrote it all in capitals.  Out of line, so that the words that
// need none of it do not make its room.
[[gnu::noinline]] std::string_view FoldedCapitals(const in_word* A, std::string_view text, char* folded) {
  char source[kWordTextSize];
  SourceText(A, source);
  if (!AllCapitals(source)) return text;
  for (std::size_t i = 0; i < text.size(); ++i)
    folded[i] = static_cast<char>(tolower_(static_cast<unsigned char>(text[i])));
  return std::string_view(folded, text.size());
}

// folded: kWordTextSize bytes that hold the compared text while the
// subject is read (ComparedText).
Subject MakeSubject(const ci::Table& t, const in_word* A, short endch, char* folded) {
  Subject x;
  x.t = &t;
  x.w = A;
  x.text = ComparedText(A, folded);
  x.len = A->len;
  x.info = InfoOf(A);
  x.next = NextWord(A);
  x.endch = endch;
  return x;
}

// Adds the fields and grammar bits of the word that the atoms read (the
// next word's aside) to the masks.
void ReadMasks(const ci::Table& t, Atoms atoms, unsigned char* fields, std::uint32_t* gram) {
  for (const ci::Atom& a : atoms) {
    if (static_cast<Kind>(a.kind) == Kind::kField && a.field < kFieldCount) fields[a.field] = 1;
    if (static_cast<Kind>(a.kind) == Kind::kEgram && a.gw < kGramWords) {
      for (int b = a.lo; b <= a.hi && b < 32; ++b) gram[a.gw] |= 1u << b;
    }
    for (const ci::Alt& alt : AltsOf(t, a.alts)) ReadMasks(t, AtomsOf(t, alt.all), fields, gram);
  }
}

// ---------------------------------------------------------------------------
// What a rule needs of a word, as keys of the index.

// A key of the index: a word (A-Z folded), an ending, the beginning of a
// stem (its first kStemKeySize letters), a grammar bit (word * 32 + bit) or
// a field's value.
constexpr std::size_t kStemKeySize = 3;

struct IndexKey {
  enum Kind : unsigned char { kWordKey, kEndingKey, kStemKey, kBitKey, kFieldKey };
  Kind kind;
  std::string text;
  unsigned value;  // grammar bit (word * 32 + bit) or field value
  unsigned char field;
  bool from_list = false;  // a word or ending of the rule's own list
};

// Keys of which a word must meet one for a condition to hold (ok), with a
// rough share of the words that meet one of them.
struct KeySet {
  bool ok = false;
  double share = 0;
  std::vector<IndexKey> keys;
};

// The rough share of words with a field's value: the marks are seldom set,
// tags and forms split the words.
double FieldShare(int f, unsigned v) {
  if (v == 0) return 0.9;
  if (f == kType || f == kPrevtag) return 0.3;
  if (f == kNumber || f == kTense || f == kPerson || f == kRuleform) return 0.5;
  return 0.05;
}

KeySet One(IndexKey k, double share) {
  KeySet s;
  s.ok = true;
  s.share = share;
  s.keys.push_back(std::move(k));
  return s;
}

// Either condition holds: a word meets a key of one of them.
KeySet Union(KeySet a, const KeySet& b) {
  if (!a.ok || !b.ok) return KeySet{};
  a.share = std::min(1.0, a.share + b.share);
  a.keys.insert(a.keys.end(), b.keys.begin(), b.keys.end());
  return a;
}

// Both hold: the keys of either will do; the narrower serve.
KeySet Cheaper(KeySet a, KeySet b) {
  if (!b.ok) return a;
  if (!a.ok || b.share < a.share) return b;
  return a;
}

// How many words in 100,000 carry each bit of the grammar block (word *
// 32 + bit) when their concepts are chosen, as counted over a text of
// modern English: of the keys a rule may be filed under, the rarest bit
// serves best.
constexpr std::uint16_t kBitPer100k[kGramWords * 32] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1418, 272, 251, 0, 132, 0, 8203, 5324, 0, 0, 5039, 1197, 226, 8, 719, 143, 9595, 0, 92, 150, 21, 50, 0, 161, 538, 13, 150, 17, 295, 6, 53, 10,
    17, 29, 57, 45, 60, 320, 128, 51, 164, 67, 745, 1917, 78, 90, 63, 238, 406, 2727, 0, 710, 75, 181, 15, 113, 200, 197, 930, 412, 617, 204, 412, 169,
    165, 310, 622, 56, 601, 414, 29, 61, 484, 32, 596, 102, 239, 47, 118, 37, 217, 63, 99, 496, 343, 161, 92, 138, 19, 140, 110, 48, 1021, 209, 763, 173,
    345, 29, 75, 0, 11, 128, 27, 0, 6, 21, 1535, 330, 125, 0, 52, 48, 5, 24, 36, 1, 5, 8, 0, 35, 60, 148, 59, 0, 145, 786, 196, 79,
    44, 9, 129, 132, 5, 96, 1224, 121, 8, 10, 810, 341, 119, 6, 186, 146, 70, 67, 23, 38, 357, 116, 6, 0, 50, 227, 0, 82, 156, 119, 134, 71,
    1, 10, 56, 40, 14, 0, 0, 0, 0, 0, 22, 0, 55, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    494, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 251,
    310, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// The share of words with bit b of the grammar block; a bit the count did
// not meet is rated as rare as a word.
double BitShare(unsigned b) { return std::max(0.001, b < std::size(kBitPer100k) ? kBitPer100k[b] / 100000.0 : 0.0); }

KeySet ConjKeys(const ci::Table& t, Atoms all);

KeySet AtomKeys(const ci::Table& t, const ci::Atom& a) {
  switch (static_cast<Kind>(a.kind)) {
    case Kind::kWord:
      // An empty word matches an empty text, which no key finds.
      if (a.text.len == 0) return KeySet{};
      return One(IndexKey{IndexKey::kWordKey, LowerKey(Str(t, a.text)), 0, 0}, 0.001);
    case Kind::kEnding: {
      // An empty ending never holds.
      if (a.text.len == 0) return KeySet{true, 0, {}};
      const double share = a.text.len == 1 ? 0.1 : a.text.len == 2 ? 0.03 : 0.01;
      return One(IndexKey{IndexKey::kEndingKey, std::string(Str(t, a.text)), 0, 0}, share);
    }
    case Kind::kStem:
      if (a.stem.len == 0) return KeySet{};
      return One(IndexKey{IndexKey::kStemKey, std::string(Str(t, a.stem).substr(0, kStemKeySize)), 0, 0}, 0.003);
    case Kind::kEgram: {
      if (a.gw >= kGramWords || a.lo > a.hi || a.hi >= 32) return KeySet{};
      if (!a.ne && a.value != 0) {
        // Every bit the value sets must be set: the rarest of them serves.
        const unsigned first = a.lo + static_cast<unsigned>(std::countr_zero(a.value));
        if (first > a.hi) return KeySet{true, 0, {}};  // wider than its bits: never holds
        unsigned best = a.gw * 32u + first;
        for (unsigned b = first; b <= a.hi; ++b) {
          const unsigned key = a.gw * 32u + b;
          if (((a.value >> (b - a.lo)) & 1) != 0 && BitShare(key) < BitShare(best)) best = key;
        }
        return One(IndexKey{IndexKey::kBitKey, {}, best, 0}, BitShare(best));
      }
      if (a.ne && a.value == 0) {
        // Not zero: one of its bits is set.
        KeySet s{true, 0, {}};
        for (unsigned b = a.lo; b <= a.hi; ++b)
          s = Union(s, One(IndexKey{IndexKey::kBitKey, {}, a.gw * 32u + b, 0}, BitShare(a.gw * 32u + b)));
        return s;
      }
      return KeySet{};
    }
    case Kind::kField:
      if (a.ne || a.field >= kFieldCount || a.value > 255) return KeySet{};
      return One(IndexKey{IndexKey::kFieldKey, {}, a.value, a.field}, FieldShare(a.field, a.value));
    case Kind::kOr: return ConjKeys(t, AtomsOf(t, t.alts[a.alts.first].all));
    case Kind::kAny: {
      KeySet s{true, 0, {}};
      for (const ci::Alt& alt : AltsOf(t, a.alts)) s = Union(s, ConjKeys(t, AtomsOf(t, alt.all)));
      return s;
    }
    default: return KeySet{};
  }
}

KeySet ConjKeys(const ci::Table& t, Atoms all) {
  KeySet best;
  for (const ci::Atom& a : all) best = Cheaper(best, AtomKeys(t, a));
  return best;
}

// A list holds when one of its items does; its own words and endings are
// marked, since they prove the list.
KeySet ListKeys(const ci::Table& t, Atoms items) {
  KeySet s{true, 0, {}};
  for (const ci::Atom& a : items) {
    KeySet k = AtomKeys(t, a);
    const Kind kind = static_cast<Kind>(a.kind);
    if (kind == Kind::kWord || kind == Kind::kEnding)
      for (IndexKey& key : k.keys) key.from_list = true;
    s = Union(s, k);
  }
  return s;
}

// An ING1 rule needs number=1 or person=1, an ING2 rule ingmark=1.
KeySet IngKeys(int ing) {
  if (ing == kIng1)
    return Union(One(IndexKey{IndexKey::kFieldKey, {}, 1, kNumber}, FieldShare(kNumber, 1)),
                 One(IndexKey{IndexKey::kFieldKey, {}, 1, kPerson}, FieldShare(kPerson, 1)));
  if (ing == kIng2) return One(IndexKey{IndexKey::kFieldKey, {}, 1, kIngmark}, FieldShare(kIngmark, 1));
  return KeySet{};
}

// ---------------------------------------------------------------------------
// The loaded form built from the parsed lines.

// The arrays of a table loaded from its text, and the views of them.
struct Store {
  TextPool pool;
  std::vector<ci::Atom> atoms;
  std::vector<ci::Alt> alts;
  std::vector<ci::Part> parts;
  std::vector<ci::Mark> marks;
  std::vector<ci::Line> lines;
  std::vector<ci::Outputs> outputs;
  std::vector<TextRef> streams;
  std::vector<ci::Section> sections;
  std::vector<ci::Rule> rules;
  std::vector<ci::Quick> quick;
  std::vector<std::uint32_t> refs;
  std::vector<std::int32_t> ints;
  TextIndex words;
  std::vector<ci::Range> word_rules;
  SuffixIndex endings;
  std::vector<ci::Range> ending_rules;
  TextIndex stems;
  std::vector<ci::Range> stem_rules;
  std::vector<std::uint32_t> stem_sizes;
  std::vector<ci::Range> bits;
  std::vector<ci::FieldRows> fields;
  std::vector<ci::Range> field_rows;
  ci::Range always = {0, 0};
  std::vector<unsigned char> field_read = std::vector<unsigned char>(kFieldCount, 0);
  std::vector<std::uint32_t> gram_read = std::vector<std::uint32_t>(kGramWords, 0);
  bool memo_usable = true;

  TextRef Put(std::string_view s) { return pool.Put(s); }
  ci::Range PutInts(const std::vector<int>& v) { return ::PutInts(&ints, v); }

  // The atoms side by side, their alternatives' atoms after them.
  ci::Range PutAtoms(const std::vector<Atom>& v) {
    const ci::Range r{static_cast<std::uint32_t>(atoms.size()), static_cast<std::uint32_t>(v.size())};
    atoms.resize(atoms.size() + v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Atom& a = v[i];
      ci::Atom f{static_cast<unsigned char>(a.kind), a.ne, a.range, a.paren, a.field, a.gw, a.lo, a.hi,
                 a.value, Put(a.text), Put(a.stem), Put(a.excl), {0, 0}};
      f.alts = {static_cast<std::uint32_t>(alts.size()), static_cast<std::uint32_t>(a.alts.size())};
      alts.resize(alts.size() + a.alts.size());
      for (std::size_t k = 0; k < a.alts.size(); ++k) {
        const ci::Range all = PutAtoms(a.alts[k].all);
        alts[f.alts.first + k] = ci::Alt{a.alts[k].paren, all};
      }
      atoms[r.first + i] = f;
    }
    return r;
  }

  void PutLine(const Line& l, const ConceptOutputs* o) {
    ci::Line f{l.section, l.guarded, l.has_concept, Put(l.name), PutAtoms(l.guard), Put(l.concept_text),
               {static_cast<std::uint32_t>(marks.size()), static_cast<std::uint32_t>(l.marks.size())},
               {0, 0}, l.outputs};
    for (const Mark& m : l.marks) marks.push_back(ci::Mark{static_cast<unsigned char>(m.kind), m.quoted, Put(m.text)});
    std::vector<ci::Part> ps;
    for (const Part& p : l.parts)
      ps.push_back(ci::Part{p.ing, p.has_list, p.has_except, p.has_when, PutAtoms(p.list), PutAtoms(p.except),
                            PutAtoms(p.when)});
    f.parts = {static_cast<std::uint32_t>(parts.size()), static_cast<std::uint32_t>(ps.size())};
    parts.insert(parts.end(), ps.begin(), ps.end());
    lines.push_back(f);
    if (o == nullptr) return;
    ci::Outputs g{o->form, o->digmark, Put(o->concept_text), Put(o->meaning), Put(o->theme),
                  {static_cast<std::uint32_t>(streams.size()), static_cast<std::uint32_t>(o->stream.size())}};
    for (const std::string& s : o->stream) streams.push_back(Put(s));
    outputs.push_back(g);
  }

  void Build();
  ci::Table View() const;
};

// The rules, sections and index of the lines put.
void Store::Build() {
  const ci::Table t = View();
  int section = -1;
  for (std::uint32_t li = 0; li < lines.size(); ++li) {
    const ci::Line& l = lines[li];
    if (l.section) {
      ++section;
      const int next = static_cast<int>(rules.size()) + 1;
      sections.push_back(ci::Section{li, next, next - 1});
      continue;
    }
    for (std::uint32_t pi = l.parts.first; pi < l.parts.first + l.parts.count; ++pi) {
      const ci::Part& p = parts[pi];
      if (p.ing == kIngBoth) {
        rules.push_back(ci::Rule{pi, kIng1, 0, 0, section, l.outputs, {0, 0}});
        rules.push_back(ci::Rule{pi, kIng2, 0, 0, section, l.outputs, {0, 0}});
      } else {
        rules.push_back(ci::Rule{pi, p.ing, 0, 0, section, l.outputs, {0, 0}});
      }
      sections[section].last = static_cast<int>(rules.size());
    }
  }
  for (const ci::Section& s : sections) {
    const ci::Line& l = lines[s.line];
    if (l.guarded && ReadsContext(t, AtomsOf(t, l.guard))) memo_usable = false;
  }
  // The ING rules read these three fields.
  field_read[kIngmark] = field_read[kNumber] = field_read[kPerson] = 1;
  for (const ci::Line& l : lines) {
    ReadMasks(t, AtomsOf(t, l.guard), field_read.data(), gram_read.data());
    for (const ci::Part& p : PartsOf(t, l.parts)) {
      ReadMasks(t, AtomsOf(t, p.list), field_read.data(), gram_read.data());
      ReadMasks(t, AtomsOf(t, p.except), field_read.data(), gram_read.data());
      ReadMasks(t, AtomsOf(t, p.when), field_read.data(), gram_read.data());
    }
  }
  std::vector<std::vector<int>> bit_rules(kGramWords * 32);
  std::vector<std::vector<int>> word_lists, ending_lists;
  std::vector<std::vector<int>> stem_lists;
  std::vector<std::pair<int, std::vector<std::vector<int>>>> field_lists;
  std::vector<int> always_list;
  std::size_t word_items = 0, ending_items = 0;
  for (const ci::Rule& r : rules) {
    for (const ci::Atom& a : AtomsOf(t, parts[r.part].list)) {
      word_items += static_cast<Kind>(a.kind) == Kind::kWord;
      ending_items += static_cast<Kind>(a.kind) == Kind::kEnding;
    }
  }
  words.Reserve(word_items);
  word_lists.reserve(word_items);
  ending_lists.reserve(ending_items);
  // A text filed under index, its sizes noted.
  auto put = [](TextIndex* index, std::vector<std::vector<int>>* lists, std::vector<std::uint32_t>* sizes,
                const std::string& text) -> std::vector<int>& {
    const int k = index->Add(text);
    if (static_cast<std::size_t>(k) == lists->size()) lists->emplace_back();
    const auto size = static_cast<std::uint32_t>(text.size());
    if (sizes != nullptr && std::find(sizes->begin(), sizes->end(), size) == sizes->end()) sizes->push_back(size);
    return (*lists)[static_cast<std::size_t>(k)];
  };
  // Files hit code h (2n, or 2n + 1 when the key proves the list) under key k.
  auto file = [&](const IndexKey& k, int h) {
    switch (k.kind) {
      case IndexKey::kWordKey: AddHit(&put(&words, &word_lists, nullptr, k.text), h); break;
      case IndexKey::kEndingKey: {
        // Never empty: an empty ending has no key.
        const int e = endings.Add(k.text);
        if (static_cast<std::size_t>(e) == ending_lists.size()) ending_lists.emplace_back();
        AddHit(&ending_lists[static_cast<std::size_t>(e)], h);
        break;
      }
      case IndexKey::kStemKey: AddHit(&put(&stems, &stem_lists, &stem_sizes, k.text), h); break;
      case IndexKey::kBitKey: AddHit(&bit_rules[k.value], h); break;
      case IndexKey::kFieldKey: {
        auto f = std::find_if(field_lists.begin(), field_lists.end(),
                              [&](const auto& e) { return e.first == k.field; });
        if (f == field_lists.end())
          f = field_lists.insert(field_lists.end(), {k.field, std::vector<std::vector<int>>(256)});
        AddHit(&f->second[k.value], h);
        break;
      }
    }
  };
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const ci::Part& p = parts[rules[i].part];
    const Atoms list = AtomsOf(t, p.list);
    ci::Quick q{rules[i].section, 0, {}};
    if (p.has_when) {
      for (const ci::GramTest& g : GramTests(AtomsOf(t, p.when))) {
        if (q.gram_count < ci::kQuickGramTests) q.gram[q.gram_count++] = g;
      }
    }
    quick.push_back(q);
    rules[i].context = ReadsContext(t, AtomsOf(t, p.when)) || ReadsContext(t, list) ||
                       ReadsContext(t, AtomsOf(t, p.except));
    // The rule is reached through the keys of one thing it needs: its list
    // or a condition it must meet, whichever lets fewest words through.
    const KeySet by_list = p.has_list ? ListKeys(t, list) : KeySet{};
    KeySet other = IngKeys(rules[i].ing);
    for (const ci::Atom& a : AtomsOf(t, p.when)) other = Cheaper(other, AtomKeys(t, a));
    if (!by_list.ok && !other.ok) {
      always_list.push_back(2 * n);
      continue;
    }
    if (!by_list.ok || (other.ok && other.share < by_list.share)) {
      for (const IndexKey& k : other.keys) file(k, 2 * n);
      continue;
    }
    // Filed under the words and endings of its list, which prove it:
    // reached otherwise, the rule tests only its stem and "or" items.
    rules[i].by_stems = 1;
    rules[i].stems.first = static_cast<std::uint32_t>(refs.size());
    for (const ci::Atom& a : list) {
      const Kind k = static_cast<Kind>(a.kind);
      if (k == Kind::kStem || k == Kind::kOr) refs.push_back(static_cast<std::uint32_t>(&a - atoms.data()));
    }
    rules[i].stems.count = static_cast<std::uint32_t>(refs.size()) - rules[i].stems.first;
    for (const IndexKey& k : by_list.keys) file(k, k.from_list ? 2 * n + 1 : 2 * n);
  }
  for (const std::vector<int>& v : word_lists) word_rules.push_back(PutInts(v));
  for (const std::vector<int>& v : ending_lists) ending_rules.push_back(PutInts(v));
  std::sort(stem_sizes.begin(), stem_sizes.end());
  for (const std::vector<int>& v : stem_lists) stem_rules.push_back(PutInts(v));
  for (const std::vector<int>& v : bit_rules) bits.push_back(PutInts(v));
  for (const auto& f : field_lists) {
    fields.push_back(ci::FieldRows{f.first, static_cast<std::uint32_t>(field_rows.size())});
    for (const std::vector<int>& v : f.second) field_rows.push_back(PutInts(v));
  }
  always = PutInts(always_list);
}

ci::Table Store::View() const {
  return ci::Table{pool.bytes.data(),         pool.bytes.size(),         atoms.data(),        atoms.size(),
                   alts.data(),         alts.size(),         parts.data(),        parts.size(),
                   marks.data(),        marks.size(),        lines.data(),        lines.size(),
                   outputs.data(),      outputs.size(),      streams.data(),      streams.size(),
                   sections.data(),     sections.size(),     rules.data(),        rules.size(),
                   quick.data(),        refs.data(),         refs.size(),         ints.data(),
                   ints.size(),         words.View(),        word_rules.data(),   endings.View(),
                   ending_rules.data(), stems.View(),
                   stem_rules.data(),   stem_sizes.data(),   stem_sizes.size(),
                   bits.data(),         bits.size(),         fields.data(),       fields.size(),
                   field_rows.data(),   field_rows.size(),   always,              field_read.data(),
                   field_read.size(),   gram_read.data(),    gram_read.size(),    memo_usable};
}

// What of a word the conditions of a table read: its fields, and the words
// of the grammar block with some bit read.
struct KeyParts {
  unsigned char fields[kFieldCount] = {};  // 0xFF: read
  int words[kGramWords];
  int nwords = 0;

  explicit KeyParts(const ci::Table& t) {
    for (int f = 0; f < kFieldCount && static_cast<std::size_t>(f) < t.nfield_read; ++f)
      if (t.field_read[f]) fields[f] = 0xFF;
    for (int i = 0; i < kGramWords && static_cast<std::size_t>(i) < t.ngram_read; ++i)
      if (t.gram_read[i] != 0) words[nwords++] = i;
  }
};

}  // namespace

struct ConceptTable::Impl {
  // The arrays of a table loaded from its text; null for a table compiled
  // into the program, whose arrays t points at.
  std::unique_ptr<Store> store;
  ci::Table t;

  // The public records, made when first asked for.
  mutable std::vector<ConceptOutputs> outputs;
  mutable std::vector<ConceptSection> sections;

  // What the index and the word's own fields decide for a word: rule n,
  // and how much of it is still to be tested.  kFired: it fires whatever
  // the context; otherwise a rule that reads the context, whose word list is
  // read as the ListTest says.
  struct Step {
    int n;
    int list;  // kFired or a ListTest
  };
  static constexpr int kFired = -1;
  // The steps of the words seen, by everything of the word that a condition
  // other than a context one reads (MemoKey).  The steps are a function of
  // these alone, so a word seen before is not searched again.  Not used when
  // a section guard reads the context.  The records (their offsets in
  // memo_data) filed by the keys' hashes.
  mutable RecordSlots memo_slots;
  // A record per word: a step holding the key's size (n) and the number of
  // steps (list), the steps, then the key in as many steps' room as it
  // takes, so that one read brings all.
  mutable std::vector<Step> memo_data;
  mutable std::string memo_key;
  mutable std::unique_ptr<KeyParts> key_parts;  // made at the first word
  // Working room of Steps and Match, kept between words.
  mutable std::vector<Step> fresh;
  mutable RuleHits hits;
  mutable std::vector<signed char> open;

  // An empty table.
  Impl() : store(std::make_unique<Store>()) {
    store->Build();
    t = store->View();
  }
  explicit Impl(const ci::Table& image) : t(image) {}

  const Step* Remembered(const Subject& x) const;
  int Load(const char* data, std::size_t size);
  void Steps(const Subject& x, std::vector<Step>* steps) const;
  void Match(const Subject& x, std::vector<int>* fired) const;
};

int ConceptTable::Impl::Load(const char* data, std::size_t size) {
  std::string_view text(data != nullptr ? data : "", data != nullptr ? size : 0);
  auto s = std::make_unique<Store>();
  int number = 0;
  bool in_section = false;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line_text = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line_text.empty() && line_text.back() == '\r') line_text.remove_suffix(1);
    Line line;
    ConceptOutputs o;
    bool ok = false, entry = false;
    if (line_text.substr(0, 2) == "# ") {
      ok = ReadSection(line_text, &line);
    } else if (line_text.substr(0, 2) == "- " && in_section) {
      entry = true;
      ok = ReadEntry(line_text, &line) && MakeOutputs(line, &o);
      line.outputs = static_cast<int>(s->outputs.size());
    }
    if (!ok) return number;
    in_section = true;
    s->PutLine(line, entry ? &o : nullptr);
  }
  s->Build();
  store = std::move(s);
  t = store->View();
  return 0;
}

void ConceptTable::Impl::Steps(const Subject& x, std::vector<Step>* steps) const {
  steps->clear();
  // Each guard is tested once, when a rule of its section is first met
  // (-1: not yet); no rule changes a field a guard reads.
  open.assign(t.nsections, -1);
  auto isOpen = [&](int s) {
    if (open[s] < 0) {
      const ci::Line& l = t.lines[t.sections[s].line];
      open[s] = !l.guarded || ConjHolds(AtomsOf(t, l.guard), x);
    }
    return open[s] != 0;
  };

  if (hits.hit.size() != t.nrules / 64 + 1) hits.Size(t.nrules);
  if (!x.text.empty()) {
    char lower[kWordTextSize];
    const std::size_t tl = std::min(x.text.size(), sizeof lower);
    for (std::size_t i = 0; i < tl; ++i) lower[i] = LowerAscii(x.text[i]);
    const int w = t.words.Find(std::string_view(lower, tl));
    if (w >= 0) hits.Add(t, t.word_rules[w]);
  }
  if (x.len > 0 && static_cast<std::size_t>(x.len) <= x.text.size()) {
    t.endings.Each(x.text.data(), static_cast<std::size_t>(x.len),
                   [&](int e) { hits.Add(t, t.ending_rules[e]); });
  }
  if (t.nstem_sizes > 0) {
    const std::size_t at = x.Stem();
    const std::size_t room = x.info.size() - std::min(at, x.info.size());
    for (std::size_t k = 0; k < t.nstem_sizes; ++k) {
      const std::size_t size = t.stem_sizes[k];
      if (size > room) break;
      const int e = t.stems.Find(x.info.substr(at, size));
      if (e >= 0) hits.Add(t, t.stem_rules[e]);
    }
  }
  for (std::size_t f = 0; f < t.nfields; ++f) {
    const unsigned v = FieldValue(x.w, t.fields[f].field);
    if (v < 256) hits.Add(t, t.field_rows[t.fields[f].rows + v]);
  }
  for (int g = 0; g < kGramWords; ++g) {
    for (std::uint32_t word = x.w->egram.w[g]; word != 0; word &= word - 1)
      hits.Add(t, t.bits[g * 32 + std::countr_zero(word)]);
  }
  hits.Add(t, t.always);

  // In table order.
  hits.Take([&](int n, bool listHolds) {
    const ci::Quick& q = t.quick[static_cast<std::size_t>(n) - 1];
    if (!GramTestsPass(q, x.w) || !isOpen(q.section)) return;
    const ci::Rule& r = t.rules[n - 1];
    const ListTest list = listHolds ? ListTest::kHolds : r.by_stems ? ListTest::kStemsOnly : ListTest::kAll;
    if (r.context)
      steps->push_back(Step{n, static_cast<int>(list)});
    else if (RuleHolds(r, x, list))
      steps->push_back(Step{n, kFired});
  });
}

namespace {

// The fields of the word, those not read (mask 0) as 0: each member read
// at its own offset, the loop unrolled.
template <std::size_t... I>
void CopyFields(const in_word* w, const unsigned char* mask, char* p, std::index_sequence<I...>) {
  ((p[I] = static_cast<char>(w->*kFieldMembers[I] & mask[I])), ...);
}

// Everything of the word that the conditions read, the context aside: the
// fields and grammar bits that some condition reads, its text and stored
// length, its information text.
void MemoKey(const Subject& x, const KeyParts& parts, std::string* key) {
  const ci::Table& t = *x.t;
  // A text is shorter than kWordTextSize: its length takes one byte.
  const unsigned char tl = static_cast<unsigned char>(x.text.size());
  static_assert(kWordTextSize <= 256);
  const std::size_t fixed = kFieldCount +
                            static_cast<std::size_t>(parts.nwords) * sizeof(std::uint32_t) + sizeof x.len + sizeof tl;
  key->resize(fixed + tl + x.info.size());
  char* p = key->data();
  CopyFields(x.w, parts.fields, p, std::make_index_sequence<kFieldCount>{});
  p += kFieldCount;
  for (int k = 0; k < parts.nwords; ++k) {
    const int i = parts.words[k];
    const std::uint32_t g = x.w->egram.w[i] & t.gram_read[i];
    std::memcpy(p, &g, sizeof g);
    p += sizeof g;
  }
  std::memcpy(p, &x.len, sizeof x.len);
  p += sizeof x.len;
  std::memcpy(p, &tl, sizeof tl);
  p += sizeof tl;
  if (tl > 0) std::memcpy(p, x.text.data(), tl);
  p += tl;
  if (!x.info.empty()) std::memcpy(p, x.info.data(), x.info.size());
}

// Words remembered before the memory starts afresh, and the bytes their
// records may take.
constexpr std::size_t kMemoLimit = 1 << 16;
constexpr std::size_t kMemoBytes = std::size_t{1} << 28;
// The room of records taken with the first word.
constexpr std::size_t kMemoReserve = std::size_t{4} << 20;

}  // namespace

// The record of the word in the memory, filled now when the word is new.
const ConceptTable::Impl::Step* ConceptTable::Impl::Remembered(const Subject& x) const {
  if (key_parts == nullptr) key_parts = std::make_unique<KeyParts>(t);
  MemoKey(x, *key_parts, &memo_key);
  const int key_size = static_cast<int>(memo_key.size());
  // The hash leaves out the information text, the longest part, which
  // mostly goes with the word's text: the keys are compared whole.
  const std::uint64_t hash = TextHash64(std::string_view(memo_key.data(), memo_key.size() - x.info.size()));
  // The table never takes more slots than 32 bits of the hash tell apart.
  static_assert(2 * kMemoLimit <= std::size_t{1} << 32);
  const std::uint32_t known = memo_slots.Find(hash, [&](std::uint32_t record) {
    const Step* r = memo_data.data() + record;
    return r->n == key_size && std::memcmp(r + 1 + r->list, memo_key.data(), memo_key.size()) == 0;
  });
  if (known != RecordSlots::kNone) return memo_data.data() + known;
  Steps(x, &fresh);
  const std::size_t key_room = (memo_key.size() + sizeof(Step) - 1) / sizeof(Step);
  if (memo_slots.Count() >= kMemoLimit ||
      (memo_data.size() + 1 + fresh.size() + key_room) * sizeof(Step) > kMemoBytes) {
    memo_slots.Clear();
    memo_data.clear();
  }
  memo_slots.Add(hash, static_cast<std::uint32_t>(memo_data.size()));
  // The records' room is taken at once for a long text's words (address
  // space only until it is written): grown by doubling, each copy wrote
  // every record again into fresh pages.
  if (memo_data.capacity() == 0) memo_data.reserve(kMemoReserve / sizeof(Step));
  const std::size_t record = memo_data.size();
  memo_data.push_back(Step{key_size, static_cast<int>(fresh.size())});
  memo_data.insert(memo_data.end(), fresh.begin(), fresh.end());
  memo_data.resize(memo_data.size() + key_room, Step{0, 0});
  std::memcpy(memo_data.data() + record + 1 + fresh.size(), memo_key.data(), memo_key.size());
  return memo_data.data() + record;
}

void ConceptTable::Impl::Match(const Subject& x, std::vector<int>* fired) const {
  fired->clear();
  const Step* steps;
  std::size_t count;
  if (t.memo_usable) {
    const Step* r = Remembered(x);
    steps = r + 1;
    count = static_cast<std::size_t>(r->list);
  } else {
    Steps(x, &fresh);
    steps = fresh.data();
    count = fresh.size();
  }
  for (std::size_t k = 0; k < count; ++k) {
    const Step& s = steps[k];
    if (s.list == kFired || RuleHolds(t.rules[s.n - 1], x, static_cast<ListTest>(s.list))) fired->push_back(s.n);
  }
}

ConceptTable::ConceptTable() : impl_(std::make_unique<Impl>()) {}
ConceptTable::ConceptTable(const conceptimage::Table& image) : impl_(std::make_unique<Impl>(image)) {}
ConceptTable::~ConceptTable() = default;

int ConceptTable::Load(const char* data, std::size_t size) {
  auto fresh = std::make_unique<Impl>();
  const int status = fresh->Load(data, size);
  impl_ = status == 0 ? std::move(fresh) : std::make_unique<Impl>();
  return status;
}

const conceptimage::Table& ConceptTable::Image() const { return impl_->t; }

std::string ConceptTable::Print() const {
  std::string out;
  const ci::Table& t = impl_->t;
  for (std::size_t i = 0; i < t.nlines; ++i) WriteLine(t, t.lines[i], &out);
  return out;
}

int ConceptTable::RuleCount() const { return static_cast<int>(impl_->t.nrules); }

const ConceptOutputs& ConceptTable::Outputs(int n) const {
  static const ConceptOutputs none{std::string(), kConceptLineNone, {}, {}, {}, false};
  if (n < 1 || n > RuleCount()) return none;
  const ci::Table& t = impl_->t;
  std::vector<ConceptOutputs>& all = impl_->outputs;
  if (all.empty()) {
    for (std::size_t i = 0; i < t.noutputs; ++i) {
      const ci::Outputs& o = t.outputs[i];
      ConceptOutputs& c = all.emplace_back();
      c.concept_text = Str(t, o.concept_text);
      c.form = static_cast<ConceptLineForm>(o.form);
      c.meaning = Str(t, o.meaning);
      c.theme = Str(t, o.theme);
      for (std::uint32_t k = 0; k < o.stream.count; ++k) c.stream.emplace_back(Str(t, t.streams[o.stream.first + k]));
      c.digmark = o.digmark != 0;
    }
  }
  return all[static_cast<std::size_t>(t.rules[n - 1].outputs)];
}

int ConceptTable::SectionOf(int n) const {
  if (n < 1 || n > RuleCount()) return -1;
  return impl_->t.rules[n - 1].section;
}

int ConceptTable::SectionCount() const { return static_cast<int>(impl_->t.nsections); }

const ConceptSection& ConceptTable::Section(int s) const {
  static const ConceptSection none;
  if (s < 0 || s >= SectionCount()) return none;
  const ci::Table& t = impl_->t;
  std::vector<ConceptSection>& all = impl_->sections;
  if (all.empty()) {
    for (std::size_t i = 0; i < t.nsections; ++i) {
      const ci::Line& l = t.lines[t.sections[i].line];
      all.push_back(ConceptSection{std::string(Str(t, l.name)), l.guarded != 0, t.sections[i].first,
                                   t.sections[i].last});
    }
  }
  return all[static_cast<std::size_t>(s)];
}

void ConceptTable::Match(const in_word* A, short endch, std::vector<int>* fired) const {
  fired->clear();
  if (A == nullptr) return;
  char folded[kWordTextSize];
  impl_->Match(MakeSubject(impl_->t, A, endch, folded), fired);
}

bool ConceptTable::Holds(int n, const in_word* A, short endch) const {
  if (A == nullptr || n < 1 || n > RuleCount()) return false;
  const ci::Table& t = impl_->t;
  char folded[kWordTextSize];
  const Subject x = MakeSubject(t, A, endch, folded);
  const ci::Rule& r = t.rules[n - 1];
  const ci::Line& sec = t.lines[t.sections[r.section].line];
  if (sec.guarded && !ConjHolds(AtomsOf(t, sec.guard), x)) return false;
  return RuleHolds(r, x);
}

int ConceptTable::Attribute(in_word* A, short endch) const {
  if (A == nullptr) return 0;
  // Both files are opened for every word, so they exist (perhaps empty)
  // even when no rule fires.  A file that cannot be opened loses only its
  // own lines.
  static thread_local HeldFileHandle meaning_file("meaning.txt", "a");
  static thread_local HeldFileHandle theme_file("theme.txt", "a");
  std::FILE* meaning = meaning_file.Open();
  std::FILE* theme = theme_file.Open();
  static thread_local std::vector<int> fired;
  Match(A, endch, &fired);
  CONCEPT_COUNT_N(kCountConceptFired, fired.size());
  const ci::Table& t = impl_->t;
  // The line names the word as the source wrote it: the analysis may have
  // changed the case of its first letter (a common noun that is also a
  // name, a word written all in capitals).  Taken at the first line
  // printed; most words print none.
  char text[kWordTextSize];
  int tl = -1;
  // A line is put together in line and written at once; a pool text ends
  // at its first NUL.
  static thread_local std::vector<char> line;
  auto room = [](std::size_t size) {
    if (line.size() < size) line.resize(std::max(size, 2 * line.size()));
    return line.data();
  };
  auto pooled = [&t](TextRef r) { return std::string_view(t.pool + r.off, strnlen(t.pool + r.off, r.len)); };
  // Under a capture its streams take the lines directly.
  auto put = [](std::FILE* f, const char* end) { PutBytes(f, std::string_view(line.data(), end - line.data())); };
  for (int n : fired) {
    if (g_ruleObserver != nullptr) g_ruleObserver->ConceptRuleFired(A, n);
    const ci::Outputs& o = t.outputs[t.rules[n - 1].outputs];
    if (o.digmark) A->digmark = 1;
    for (std::uint32_t k = 0; k < o.stream.count; ++k) WriteResultLine(t.pool + t.streams[o.stream.first + k].off);
    // The line " \\text\\=> concept" (without its first blank, or with a
    // second blank after the arrow).
    if (o.form != kConceptLineNone) {
      if (tl < 0) {
        SourceText(A, text);
        tl = static_cast<int>(strnlen(text, kWordTextSize));
      }
      const std::string_view concept_text = pooled(o.concept_text);
      char* p = room(2 + static_cast<std::size_t>(tl) + 5 + concept_text.size() + 1);
      if (o.form != kConceptLineNoBlank) *p++ = ' ';
      *p++ = '\\';
      std::memcpy(p, text, static_cast<std::size_t>(tl));
      p += tl;
      std::memcpy(p, "\\=>  ", 5);
      p += o.form == kConceptLineTwoBlanks ? 5 : 4;
      std::memcpy(p, concept_text.data(), concept_text.size());
      p += concept_text.size();
      *p++ = '\n';
      put(stdout, p);
    }
    auto keyword = [&](std::FILE* f, TextRef r) {
      const std::string_view k = pooled(r);
      char* p = room(k.size() + 1);
      std::memcpy(p, k.data(), k.size());
      p += k.size();
      *p++ = '\n';
      put(f, p);
    };
    if (o.meaning.len > 0 && meaning != nullptr) keyword(meaning, o.meaning);
    if (o.theme.len > 0 && theme != nullptr) keyword(theme, o.theme);
  }
  meaning_file.End(meaning);
  theme_file.End(theme);
  return static_cast<int>(fired.size());
}
