// Pattern rules: table loader, matcher and result applier.
#include "parser/pattern.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/codepage.h"
#include "foundation/counters.h"
#include "foundation/language.h"
#include "lexicon/word.h"

// "_N" inside a set or a gap: the nominal tags, quotes and brackets.
const char kPatternNounSet[] = "TANOMD?#\"()'[]";

namespace {

// Most characters a backquote result puts into a word's translation text.
constexpr std::size_t kResultTextMax = 80;

// ---------------------------------------------------------------------------
// Text form of the tables.

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses one line "| cell | cell | ... |" (without its line end).
bool ParseRow(const char* s, std::size_t len, TableRow* row) {
  row->clear();
  if (len == 0 || s[0] != '|') return false;
  std::size_t k = 1;
  for (;;) {
    while (k < len && IsBlank(s[k])) ++k;
    if (k == len) return !row->empty();  // the '|' just read closed the row
    TableCell cell;
    if (s[k] == '"') {
      cell.kind = kCellText;
      ++k;
      for (;;) {
        if (k >= len) return false;  // no closing quote
        const char c = s[k];
        if (c == '"') {
          ++k;
          break;
        }
        if (c == '\0') return false;
        if (c == '\\') {
          // Exactly two hexadecimal digits; the escape never runs on.
          if (k + 4 > len || s[k + 1] != 'x') return false;
          const int hi = HexValue(s[k + 2]);
          const int lo = HexValue(s[k + 3]);
          if (hi < 0 || lo < 0) return false;
          const int byte = hi * 16 + lo;
          if (byte == 0) return false;  // the texts are C strings
          cell.text.push_back(static_cast<char>(byte));
          k += 4;
          continue;
        }
        cell.text.push_back(c);
        ++k;
      }
    } else {
      const std::size_t begin = k;
      while (k < len && s[k] != '|') {
        if (s[k] == '\0') return false;
        ++k;
      }
      if (k == len) return false;  // a row ends with '|'
      std::size_t stop = k;
      while (stop > begin && IsBlank(s[stop - 1])) --stop;
      if (stop == begin) return false;  // empty cell
      cell.text.assign(s + begin, stop - begin);
      if (cell.text == "NULL") {
        cell.kind = kCellNull;
        cell.text.clear();
      } else {
        cell.kind = kCellWord;
      }
    }
    while (k < len && IsBlank(s[k])) ++k;
    if (k >= len || s[k] != '|') return false;
    ++k;
    row->push_back(std::move(cell));
  }
}

// ---------------------------------------------------------------------------
// Pattern reading.

bool InText(const char* set, std::size_t n, unsigned char c) {
  return n != 0 && std::memchr(set, c, n) != nullptr;
}

// Collects the bytes of a set or a gap from p[pos] up to one of the stop
// characters or the end, expanding "_N".  Returns the position of the stop
// character (or of the NUL).
std::size_t CollectSet(const char* p, std::size_t pos, const char* stops, std::string* out) {
  while (p[pos] != '\0' && std::strchr(stops, p[pos]) == nullptr) {
    if (p[pos] == '_' && p[pos + 1] == 'N') {
      out->append(kPatternNounSet);
      pos += 2;
      continue;
    }
    out->push_back(p[pos]);
    ++pos;
  }
  return pos;
}

// Reads the alternatives that may follow the bytes of a set or a gap: while
// the cursor is on a backquote or '!' and fewer than ten were read, the text
// up to the next backquote or '!' ("!text!" gets ')' appended), then the
// cursor moves past the closing character and one separator.  False for a
// malformed list (no closing character, or a text that does not fit).
bool ReadAlternatives(const char* p, std::size_t* pos, PatternAlternative* alts, short* m) {
  std::size_t q = *pos;
  while ((p[q] == '`' || p[q] == '!') && *m < kPatternMaxAlternatives) {
    std::size_t e = q + 1;
    while (p[e] != '\0' && p[e] != '`' && p[e] != '!') ++e;
    if (p[e] == '\0') return false;
    std::string text(p + q + 1, e - q - 1);
    if (p[e] == '!') text.push_back(')');
    if (text.size() >= kPatternAlternativeSize) return false;
    std::memcpy(alts[*m], text.c_str(), text.size() + 1);
    ++*m;
    // Past the closing character and the separator, but never past the end.
    q = e + 1;
    if (p[q] != '\0') ++q;
  }
  *pos = q;
  return true;
}

// The text of a word or property element whose opening character is at
// p[open]: up to the next character of stops.  Returns the position of the
// closing character, or 0 when the pattern ends first.
std::size_t CollectText(const char* p, std::size_t open, const char* stops, std::string* out) {
  std::size_t e = open + 1;
  while (p[e] != '\0' && std::strchr(stops, p[e]) == nullptr) ++e;
  if (p[e] == '\0') return 0;
  out->assign(p + open + 1, e - open - 1);
  return e;
}

// A run-of-tags gap target: the characters from p[pos] up to a backquote,
// '~', '<', '[', '!' or the end.
std::size_t TokenLength(const char* p, std::size_t pos) {
  std::size_t e = pos;
  while (p[e] != '\0' && std::strchr("`~<[!", p[e]) == nullptr) ++e;
  return e - pos;
}

in_word* TestedWord(in_word* w) { return w->mainword != nullptr ? w->mainword : w; }

bool TranHas(const in_word* w, const char* text) {
  return w->tran != nullptr && std::strstr(w->tran, text) != nullptr;
}

// False when the word text test of a text whose first bytes (ignoring case)
// are `first` and whose lemma's first byte would be lemmaFirst cannot pass
// on the tested word w: it compares the first bytes first.
bool MayBeWordText(const in_word* w, const TagSet& first, unsigned char lemmaFirst) {
  return first.Has(static_cast<unsigned char>(w->text[0])) ||
         (w->lemma != nullptr && static_cast<unsigned char>(w->lemma[0]) == lemmaFirst);
}

bool IsNounMarked(const in_word* w) {
  return w->type == 'N' && (GramBit(w->rgram, 5, 26) || GramBit(w->egram, 5, 26));
}

// The length of the tag string, but no more than n.
int TagLimit(const char* t, short n) {
  if (n <= 0) return 0;
  const void* nul = std::memchr(t, '\0', static_cast<std::size_t>(n));
  return nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - t) : n;
}

// The first index k from i below limit whose word (or tag) is the bracketed
// gap target opened by the character `open`; -1 when there is none, or when
// the tag string ends or a tag of `stop` (when given) comes first.
// When `first` is given (a word target), a word whose text does not begin
// with a byte of it and whose lemma does not begin with lemmaFirst is passed
// over without the word text test: that test could not pass.
// The text is followed by a NUL.
int ScanTarget(PatternHooks& hooks, in_word** a, const char* t, int i, int limit, char open,
               std::string_view text, const TagSet* first = nullptr,
               unsigned char lemmaFirst = 0, const TagSet* stop = nullptr) {
  for (int k = i; k < limit; ++k) {
    if (t[k] == '\0') return -1;
    if (open == '[') {
      if (InText(text.data(), text.size(), static_cast<unsigned char>(t[k]))) return k;
    } else {
      if (a[k] == nullptr) return -1;
      in_word* w = TestedWord(a[k]);
      if (open == '`') {
        if ((first == nullptr || MayBeWordText(w, *first, lemmaFirst)) && hooks.IsWordText(w, text.data()) != 0)
          return k;
      } else if (TranHas(w, text.data())) {
        return k;
      }
    }
    if (stop != nullptr && stop->Has(static_cast<unsigned char>(t[k]))) return -1;
  }
  return -1;
}

// The first occurrence of token in t[from..limit), or -1.
int FindRun(const char* t, int from, int limit, const char* token, std::size_t len) {
  if (len == 0) return from <= limit ? from : -1;
  // The last place a run can begin, plus one.
  const int end = limit - static_cast<int>(len) + 1;
  for (int k = from; k < end; ++k) {
    if (t[k] == token[0] && std::memcmp(t + k + 1, token + 1, len - 1) == 0) return k;
  }
  return -1;
}

// The backquote result element: `c text` gives the word (its main word when
// it has one) the tag c and the translation text.  r[*rc] is the opening
// backquote; on return *rc is on the closing backquote or the NUL.  False
// for a result that ends right after the backquote.
bool ApplyTranslation(PatternHooks& hooks, in_word* word, char* t, int i, const char* r,
                      std::size_t* rc) {
  in_word* w = TestedWord(word);
  std::size_t q = *rc + 1;
  const char c2 = r[q];
  if (c2 == '\0') {
    *rc = q;
    return false;
  }
  if (c2 == '?' || c2 == '@') {
    ++q;
  } else if (hooks.IsLetter(static_cast<unsigned char>(c2)) == 0) {
    SetWordTag(w, static_cast<unsigned char>(c2));
    t[i] = c2;
    ++q;
  }
  // A Cyrillic letter is the first character of the text.
  const std::size_t begin = q;
  while (r[q] != '\0' && r[q] != '`') ++q;
  std::size_t len = q - begin;
  if (len > kResultTextMax) len = kResultTextMax;
  SetTranslationText(w, std::string(r + begin, len).c_str());
  *rc = q;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text form.

int ReadTableRows(const char* data, std::size_t size, std::vector<TableRow>* rows) {
  rows->clear();
  if (data == nullptr) return size == 0 ? 0 : 1;
  std::size_t pos = 0;
  int line = 0;
  while (pos < size) {
    const void* nl = std::memchr(data + pos, '\n', size - pos);
    const std::size_t eol = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : size;
    std::size_t end = eol;
    if (end > pos && data[end - 1] == '\r') --end;
    ++line;
    TableRow row;
    if (!ParseRow(data + pos, end - pos, &row)) return line;
    rows->push_back(std::move(row));
    pos = eol + 1;
  }
  return 0;
}

int ReadHeadedTableRows(const char* data, std::size_t size, std::size_t columns,
                        std::vector<std::string>* header, std::vector<TableRow>* body) {
  header->clear();
  body->clear();
  std::vector<TableRow> rows;
  int bad = ReadTableRows(data, size, &rows);
  for (std::size_t k = 0; bad == 0 && k < rows.size(); ++k) {
    const TableRow& row = rows[k];
    const int line = static_cast<int>(k + 1);
    if (row.size() != columns) {
      bad = line;
    } else if (k == 0) {
      for (const TableCell& cell : row) {
        if (cell.kind != kCellWord) bad = line;
        header->push_back(cell.text);
      }
    } else if (k == 1) {
      for (const TableCell& cell : row)
        if (cell.kind != kCellWord || cell.text != "---") bad = line;
    } else {
      body->push_back(row);
    }
  }
  if (bad == 0 && rows.size() < 2) bad = static_cast<int>(rows.size() + 1);
  return bad;
}

std::string EncodeTableText(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c == '|' || c == '\\' || c == '`' || c == '"') {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
  return out;
}

std::string WriteTableRow(const TableRow& row) {
  std::string out = "|";
  for (const TableCell& cell : row) {
    out.push_back(' ');
    switch (cell.kind) {
      case kCellText: out += EncodeTableText(cell.text); break;
      case kCellNull: out += "NULL"; break;
      case kCellWord: out += cell.text; break;
    }
    out += " |";
  }
  return out;
}

bool ParseTableNumber(const TableCell& cell, long max, long* value) {
  if (cell.kind != kCellWord || cell.text.empty() || cell.text.size() > 5) return false;
  long v = 0;
  for (char c : cell.text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  *value = v;
  return true;
}

int ReadRuleRows(const char* data, std::size_t size,
                 bool (*valid)(const TableRow& row, long number), std::vector<TableRow>* rows) {
  const int bad = ReadTableRows(data, size, rows);
  if (bad != 0) return bad;
  for (std::size_t k = 0; k < rows->size(); ++k) {
    if (!valid((*rows)[k], static_cast<long>(k + 1))) return static_cast<int>(k + 1);
  }
  return 0;
}

namespace {

// | number | pattern text | result text or NULL | action 0 to 255 |
bool IsPatternRow(const TableRow& row, long number) {
  long n = 0;
  long action = 0;
  return row.size() == 4 && ParseTableNumber(row[0], 99999, &n) && n == number &&
         row[1].kind == kCellText && row[2].kind != kCellWord &&
         ParseTableNumber(row[3], 255, &action);
}

}  // namespace

int PatternTable::Load(const char* data, std::size_t size) {
  rows_.clear();
  starts_.reset();
  programs_.clear();
  rules_.assign(1, PatternRule{nullptr, nullptr, 0});
  std::vector<TableRow> rows;
  const int bad = ReadRuleRows(data, size, IsPatternRow, &rows);
  if (bad != 0) return bad;
  rows_ = std::move(rows);
  rules_.clear();
  rules_.reserve(rows_.size() + 1);
  for (const TableRow& row : rows_) {
    long action = 0;
    ParseTableNumber(row[3], 255, &action);
    rules_.push_back(PatternRule{row[1].text.c_str(),
                                 row[2].kind == kCellText ? row[2].text.c_str() : nullptr,
                                 static_cast<unsigned char>(action)});
  }
  Compile();
  return 0;
}

int PatternTable::Load(const PatternTableImage& image) {
  rows_.clear();
  starts_.reset();
  programs_.clear();
  rules_.clear();
  rules_.reserve(image.count + 1);
  for (std::size_t k = 0; k < image.count; ++k) {
    const std::uint32_t r = image.result[k];
    rules_.push_back(PatternRule{image.pool + image.pattern[k],
                                 r == PatternTableImage::kNoPatternResult ? nullptr : image.pool + r,
                                 image.action[k],
                                 reinterpret_cast<const PatternProgram*>(image.programs + image.program[k])});
  }
  rules_.push_back(PatternRule{nullptr, nullptr, 0});
  starts_.reset(new RuleStarts(rules_.data(), image.starts));
  for (PatternRule& rule : rules_) rule.starts = starts_.get();
  return 0;
}

void PatternTable::Compile() {
  programs_.reserve(rules_.size());
  for (PatternRule& rule : rules_) {
    programs_.push_back(CompilePattern(rule.pattern));
    rule.program = programs_.back().get();
  }
  rules_.push_back(PatternRule{nullptr, nullptr, 0});
  starts_.reset(new RuleStarts(rules_.data(), rules_.size() - 1));
  for (PatternRule& rule : rules_) rule.starts = starts_.get();
}

const std::vector<TableRow>& PatternTable::Rows() const {
  if (rows_.empty()) {
    for (std::size_t k = 0; k + 1 < rules_.size(); ++k) {
      const PatternRule& rule = rules_[k];
      TableRow row(4);
      row[0] = TableCell{kCellWord, std::to_string(k + 1)};
      row[1] = TableCell{kCellText, rule.pattern};
      row[2] = rule.result != nullptr ? TableCell{kCellText, rule.result} : TableCell{kCellNull, std::string()};
      row[3] = TableCell{kCellWord, std::to_string(rule.action)};
      rows_.push_back(std::move(row));
    }
  }
  return rows_;
}

// ---------------------------------------------------------------------------
// Tests on words and sets.

namespace {

// Two texts are equal ignoring case (stroemicmp gives 0) when they are
// equally long and at each place hold the same byte or two letters with the
// same capital: each byte has a key, its capital's for a letter (above every
// other byte), itself for any other byte, and the keys are compared.
struct TextKeys {
  std::uint16_t of[256];
  TextKeys() {
    for (int c = 0; c < 256; ++c)
      of[c] = static_cast<std::uint16_t>(isoemalpha(c) != 0 ? 0x100 + tooemupper(c) : c);
  }
};
// The keys are made when first asked for; the test of a hot caller is then
// one load, and the making stays out of its way.
std::atomic<const TextKeys*> g_keys{nullptr};
[[gnu::noinline, gnu::cold]] const TextKeys& MakeKeys() {
  static const TextKeys keys;
  g_keys.store(&keys, std::memory_order_release);
  return keys;
}
[[gnu::always_inline]] inline const TextKeys& Keys() {
  const TextKeys* keys = g_keys.load(std::memory_order_acquire);
  return keys != nullptr ? *keys : MakeKeys();
}

bool SameTextIgnoringCase(const char* a, const char* b) {
  const TextKeys& keys = Keys();
  for (;; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(*a);
    if (keys.of[x] != keys.of[static_cast<unsigned char>(*b)]) return false;
    if (x == 0) return true;
  }
}

}  // namespace

short IsWordText(const in_word* w, const char* s) {
  if (w == nullptr || s == nullptr) return 0;
  if (SameTextIgnoringCase(w->text, s)) return 1;
  if (w->lemma != nullptr && std::strcmp(w->lemma, s) == 0) return 1;
  return 0;
}

bool MayBeginAsText(const in_word* w, const char (&first)[4]) {
  if (w->mainword != nullptr) w = w->mainword;
  // A text is read only up to its NUL: its next byte is read after a byte
  // that matched a byte of `first` other than its NUL.
  const std::uint16_t* key = Keys().of;
  const unsigned char* f = reinterpret_cast<const unsigned char*>(first);
  const unsigned char* x = reinterpret_cast<const unsigned char*>(w->text);
  if (key[f[0]] == key[x[0]] &&
      (f[0] == 0 || (key[f[1]] == key[x[1]] &&
                     (f[1] == 0 || (key[f[2]] == key[x[2]] && (f[2] == 0 || key[f[3]] == key[x[3]]))))))
    return true;
  const unsigned char* l = reinterpret_cast<const unsigned char*>(w->lemma);
  return l != nullptr && l[0] == f[0] &&
         (f[0] == 0 || (l[1] == f[1] && (f[1] == 0 || (l[2] == f[2] && (f[2] == 0 || l[3] == f[3])))));
}

short AllInSet(const char* set, const char* x) {
  if (x == nullptr) return 1;
  const std::size_t n = set != nullptr ? std::strlen(set) : 0;
  for (; *x != '\0'; ++x) {
    if (!InText(set, n, static_cast<unsigned char>(*x))) return 0;
  }
  return 1;
}

short AnyInSet(const char* set, const char* x) {
  if (x == nullptr || set == nullptr) return 0;
  const std::size_t n = std::strlen(set);
  for (; *x != '\0'; ++x) {
    if (InText(set, n, static_cast<unsigned char>(*x))) return 1;
  }
  return 0;
}

short WordHasAlternative(const in_word* w, const PatternAlternative* alts, short m) {
  if (w == nullptr || alts == nullptr) return 0;
  if (w->mainword != nullptr) w = w->mainword;
  for (short k = 0; k < m; ++k) {
    const char* alt = alts[k];
    if (std::strchr(alt, ')') != nullptr && w->tran != nullptr && std::strstr(w->tran, alt) != nullptr)
      return 1;
    if (IsWordText(w, alt) != 0) return 1;
  }
  return 0;
}

void SetTranslationText(in_word* w, const char* text) {
  if (w == nullptr) return;
  if (text == nullptr) text = "";
  const auto buf = reinterpret_cast<std::uintptr_t>(w->tranbuf);
  const auto cur = reinterpret_cast<std::uintptr_t>(w->tran);
  if (w->tran == nullptr || cur < buf || cur >= buf + kWordTranSize) w->tran = w->tranbuf;
  const std::size_t room =
      kWordTranSize - static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(w->tran) - buf);
  std::size_t len = std::strlen(text);
  if (len > room - 1) len = room - 1;
  std::memmove(w->tran, text, len);
  w->tran[len] = '\0';
}

void SetWordTag(in_word* w, unsigned char c) {
  if (w == nullptr) return;
  if (w->savedtag == 0) w->prevtag = w->type;
  w->type = c;
  if (w->savedtag != 0) {
    w->prevtag = w->savedtag;
    w->savedtag = c;
  }
}

// ---------------------------------------------------------------------------
// Hooks of the base parser.

short PatternHooks::IsWordText(in_word* w, const char* s) { return ::IsWordText(w, s); }

short PatternHooks::IsLetter(int c) { return isruoemalpha(c) != 0 ? 1 : 0; }

short PatternHooks::WordHasAlternative(short k, const PatternAlternative* alts, short m) {
  return ::WordHasAlternative(HookWord(k), alts, m);
}

short PatternHooks::SpanHasAlternative(short k, short g, const PatternAlternative* alts, short m) {
  if (g <= 0) return 0;
  for (short j = 0; j < g; ++j) {
    if (WordHasAlternative(static_cast<short>(k + j), alts, m) == 0) return 0;
  }
  return 1;
}

void PatternHooks::SetTag(short i, const char* c) {
  if (c != nullptr) SetWordTag(HookWord(i), static_cast<unsigned char>(*c));
}

void PatternHooks::SetSubTag(short i, const char* c) { SetTag(i, c); }

void PatternHooks::BeforeSetTag(short, const char*) {}

// ---------------------------------------------------------------------------
// Matcher.
//
// A pattern is read once into a list of steps.  The way the cursor moves
// through a pattern never depends on the words, so each element can be read
// ahead of time: its sets become bit tables, its alternatives and bracketed
// gap targets are read out, and an element the matcher would find malformed
// becomes a step that fails.  Running the steps does what reading the text
// element by element does, test for test, in the same order and through the
// same hooks.

enum class StepKind : unsigned char {
  kNegate,    // '~'
  kNounMark,  // '@'
  kWordText,  // `text`
  kTranText,  // !text! (text holds the ')' that is appended)
  kSet,       // [set`alternatives`]
  kGap,       // <gap`alternatives`>target
  kTag,       // a tag byte
  kFail,      // a malformed element: no match
};

// A step as it is read from the pattern.
struct StepBuild {
  StepKind kind = StepKind::kFail;
  bool negated = false;                  // a '~' comes before the element ("[$]" lets it wait)
  unsigned char tag = 0;                 // kTag
  bool anyWord = false;                  // kSet: the set "$"
  bool setEmpty = false;                 // kSet: no bytes before the alternatives
  bool checkGap = false;                 // kGap: the gap words are tested (the gap is not "$...")
  char targetOpen = 0;                   // kGap: '[', '`' or '!', or 0 for a run of tags
  short m = 0;
  std::uint32_t targetLen = 0;           // kGap: the words the target takes
  TagSet set;                            // kSet: the set's bytes; kGap: the tags a '[' or run target begins with
  TagSet stop;                           // kGap: the tags the gap's set rejects (see the matcher)
  std::unique_ptr<PatternAlternative[]> alts;  // kSet, kGap: m of them
  unsigned char lemmaFirst = 0;
  TagSet textFirst;                      // kWordText, a '`' gap target: see MayBeWordText
  std::string token;                     // kGap: a run-of-tags target
  std::string text;                      // kWordText, kTranText; a bracketed gap target's text
  std::string gap;                       // kGap: the gap's bytes
};

// A text of a program's block: bytes [off, off + len) from the block's
// start, a NUL after them.
struct StepText {
  std::uint32_t off;
  std::uint32_t len;
};

// A step as the matcher reads it, in a program's block (StepBuild, its
// texts and alternatives by their places in the block).  What most tries
// read comes first.
struct PatternStep {
  StepKind kind;
  bool negated;
  unsigned char tag;
  bool anyWord;
  bool setEmpty;
  bool checkGap;
  char targetOpen;
  short m;
  std::uint32_t targetLen;
  TagSet set;
  TagSet stop;
  std::uint32_t alts;  // m of them
  unsigned char lemmaFirst;
  TagSet textFirst;
  StepText token;
  StepText text;
  StepText gap;
};

namespace {

// Where the steps begin in a program's block.
constexpr std::size_t kStepsAt = (sizeof(PatternProgram) + alignof(PatternStep) - 1) / alignof(PatternStep) *
                                 alignof(PatternStep);

const PatternStep* StepsOf(const PatternProgram& program) {
  return reinterpret_cast<const PatternStep*>(reinterpret_cast<const unsigned char*>(&program) + kStepsAt);
}
const char* TextOf(const PatternProgram& program, StepText t) {
  return reinterpret_cast<const char*>(&program) + t.off;
}
std::string_view ViewOf(const PatternProgram& program, StepText t) {
  return std::string_view(TextOf(program, t), t.len);
}
const PatternAlternative* AltsOf(const PatternProgram& program, const PatternStep& step) {
  return reinterpret_cast<const PatternAlternative*>(reinterpret_cast<const char*>(&program) + step.alts);
}

}  // namespace

void PatternProgramDeleter::operator()(PatternProgram* p) const { ::operator delete(p, std::align_val_t{kProgramAlign}); }

namespace {

// The first bytes of the texts a word text element can equal (ignoring
// case), and the first byte of a lemma it can equal.
// The set of a first byte is worked out once, when a text first begins
// with it.
void TextStart(const std::string& text, TagSet* set, unsigned char* lemmaFirst) {
  struct Sets {
    TagSet of[256];
    std::once_flag once[256];
  };
  static Sets sets;
  const unsigned char s0 = static_cast<unsigned char>(text[0]);
  std::call_once(sets.once[s0], [s0] {
    TagSet& of = sets.of[s0];
    const char probe[3] = {static_cast<char>(s0), 'Z', '\0'};
    of.Add(s0);
    for (int c = 1; c < 256; ++c) {
      const char other[3] = {static_cast<char>(c), 'Z', '\0'};
      if (s0 != 0 && stroemicmp(other, probe) == 0) of.Add(static_cast<unsigned char>(c));
    }
  });
  *set = sets.of[s0];
  *lemmaFirst = s0;
}

void AddBytes(TagSet* set, const std::string& bytes) {
  for (char ch : bytes) set->Add(static_cast<unsigned char>(ch));
}

void SetAlternatives(StepBuild* step, const PatternAlternative* alts, short m) {
  step->m = m;
  if (m == 0) return;
  step->alts.reset(new PatternAlternative[static_cast<std::size_t>(m)]);
  std::memcpy(step->alts.get(), alts, sizeof(PatternAlternative) * static_cast<std::size_t>(m));
}

// The steps of pattern p, read the way the matcher walks it.
void CompileSteps(const char* p, std::vector<StepBuild>* steps) {
  std::size_t c = 0;
  while (p[c] != '\0') {
    const char e = p[c];
    StepBuild step;
    if (e == '~') {
      step.kind = StepKind::kNegate;
      steps->push_back(std::move(step));
      ++c;
      continue;
    }
    if (e == '@') {
      step.kind = StepKind::kNounMark;
    } else if (e == '`' || e == '!') {
      const std::size_t close = CollectText(p, c, e == '`' ? "`" : "!", &step.text);
      if (close == 0) break;
      if (e == '`') {
        step.kind = StepKind::kWordText;
        TextStart(step.text, &step.textFirst, &step.lemmaFirst);
      } else {
        step.text.push_back(')');
        step.kind = StepKind::kTranText;
      }
      c = close;
    } else if (e == '[') {
      std::string set;
      std::size_t q = CollectSet(p, c + 1, "]`!", &set);
      PatternAlternative alts[kPatternMaxAlternatives];
      short m = 0;
      if (!ReadAlternatives(p, &q, alts, &m)) break;
      c = q;
      step.kind = StepKind::kSet;
      step.anyWord = set == "$";
      step.setEmpty = set.empty();
      AddBytes(&step.set, set);
      SetAlternatives(&step, alts, m);
    } else if (e == '<') {
      std::string gap;
      std::size_t q = CollectSet(p, c + 1, ">`!", &gap);
      if (p[q] == '\0') break;
      PatternAlternative alts[kPatternMaxAlternatives];
      short m = 0;
      if (!ReadAlternatives(p, &q, alts, &m)) break;
      if (p[q] != '>') break;  // a gap without '>'
      const std::size_t gt = q;
      const char open = p[gt + 1];
      std::size_t close;
      if (open == '[' || open == '`' || open == '!') {
        close = CollectText(p, gt + 1, "]`!", &step.text);
        if (close == 0) break;
        if (open == '!') step.text.push_back(')');
        if (open == '[') AddBytes(&step.set, step.text);
        if (open == '`') TextStart(step.text, &step.textFirst, &step.lemmaFirst);
        step.targetOpen = open;
      } else {
        const std::size_t len = TokenLength(p, gt + 1);
        step.token.assign(p + gt + 1, len);
        close = gt + len;  // the token's last character (the '>' for an empty token)
      }
      step.kind = StepKind::kGap;
      step.gap = gap;
      step.checkGap = gap.empty() || gap[0] != '$';
      SetAlternatives(&step, alts, m);
      c = close;
    } else {
      step.kind = StepKind::kTag;
      step.tag = static_cast<unsigned char>(e);
    }
    steps->push_back(std::move(step));
    if (p[c] != '\0') ++c;
  }
  if (p[c] != '\0') steps->push_back(StepBuild{});  // stopped at a malformed element
  // What the matcher reads of a step beyond its own element: whether a '~'
  // comes before it, and for a gap the target's length and first tags and
  // the tags that end its search: those its set rejects (met before the
  // target, such a tag fails the match wherever the target lies: the gap
  // would hold it) and the NUL that ends the tag string.
  bool negated = false;
  for (StepBuild& step : *steps) {
    if (step.kind == StepKind::kNegate) {
      negated = true;
      continue;
    }
    step.negated = negated;
    if (step.kind != StepKind::kSet || !step.anyWord) negated = false;
    if (step.kind != StepKind::kGap) continue;
    step.targetLen = step.targetOpen != 0 ? 1 : static_cast<std::uint32_t>(step.token.size());
    if (step.targetOpen == 0 && !step.token.empty()) step.set.Add(static_cast<unsigned char>(step.token[0]));
    if (step.checkGap && !step.gap.empty()) {
      TagSet gap;
      AddBytes(&gap, step.gap);
      for (int b = 0; b < 256; ++b) {
        if (gap.Has(static_cast<unsigned char>(b)) == step.negated) step.stop.Add(static_cast<unsigned char>(b));
      }
    }
    step.stop.Add(0);  // the tag string's end
  }
}

// The tests on the words of the fixed beginning, element by element up to
// the first gap: each element there takes one word, and a negation applies
// to the next element that tests the word ("[$]" lets it wait).  The
// leading elements whose test is a word test kept here (or that any word
// passes) are the proven steps.
void SlotsFromSteps(const std::vector<StepBuild>& steps, PatternProgram* program) {
  for (const StepBuild& step : steps) {
    if (step.kind == StepKind::kFail) program->never = true;  // reached on every match
  }
  if (steps.empty()) program->never = true;
  int offset = 0;
  bool negated = false;
  bool proving = true;
  auto proved = [&](std::size_t next) {
    if (!proving) return;
    program->provenSteps = static_cast<std::uint32_t>(next);
    program->provenWords = offset;
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const StepBuild& step = steps[k];
    if (offset >= 64) break;
    PatternSlot slot;
    slot.offset = static_cast<unsigned char>(offset);
    bool test = false;
    bool decided = false;  // the element's test is the slot's (or none is needed)
    switch (step.kind) {
      case StepKind::kNegate:
        negated = true;
        continue;
      case StepKind::kNounMark:
        if (!negated) {
          slot.kind = PatternSlot::kTypeIn;
          slot.set.Add('N');
          test = true;
        }
        break;
      case StepKind::kWordText:
        if (!negated) {
          slot.kind = PatternSlot::kText;
          TextStart(step.text, &slot.set, &slot.lemmaFirst);
          test = true;
        }
        break;
      case StepKind::kTranText:
        break;
      case StepKind::kSet:
        if (step.anyWord) {
          ++offset;  // the negation waits
          program->span = offset;
          if (!negated) proved(k + 1);
          continue;
        }
        if (!step.setEmpty) {
          slot.kind = negated ? PatternSlot::kTypeNotIn : PatternSlot::kTypeIn;
          slot.set = step.set;
          test = true;
          decided = step.m == 0;
        } else {
          decided = step.m == 0;  // no bytes and no alternatives: every word
        }
        break;
      case StepKind::kTag:
        slot.kind = negated ? PatternSlot::kTypeNotIn : PatternSlot::kTypeIn;
        slot.set.Add(step.tag);
        test = true;
        decided = true;
        break;
      case StepKind::kGap:
      case StepKind::kFail:
        return;
    }
    bool kept = false;
    if (test && program->nslots < kMaxPatternSlots) {
      program->slots[program->nslots++] = slot;
      kept = true;
    }
    negated = false;
    ++offset;
    program->span = offset;
    if (decided && (kept || !test)) {
      proved(k + 1);
    } else {
      proving = false;
    }
  }
}

// The tags that let a try from a proven start past the tag string's entry
// after the proven steps: every tag, unless the next step that takes words
// is a gap to a run of tags or a '[' target, whose search fails at once on
// a tag that the gap's set rejects and that cannot begin the target.
void NextTags(const std::vector<StepBuild>& steps, PatternProgram* program) {
  for (std::uint64_t& w : program->nextTags.bits) w = ~std::uint64_t{0};
  std::size_t k = program->provenSteps;
  while (k < steps.size() && steps[k].kind == StepKind::kNegate) ++k;
  if (k >= steps.size()) return;
  const StepBuild& step = steps[k];
  if (step.kind != StepKind::kGap || step.targetLen == 0 || (step.targetOpen != 0 && step.targetOpen != '['))
    return;
  for (int w = 0; w < 4; ++w) program->nextTags.bits[w] = ~step.stop.bits[w] | step.set.bits[w];
}

// The first bytes of the text of the step after the proven ones when it
// tests a word's text (not negated).
void NextText(const std::vector<StepBuild>& steps, PatternProgram* program) {
  const std::size_t k = program->provenSteps;
  if (k >= steps.size() || steps[k].kind != StepKind::kWordText || steps[k].negated) return;
  const std::string& text = steps[k].text;
  for (std::size_t j = 0; j < 4 && j < text.size(); ++j) program->nextText[j] = text[j];
}

// The tags a try from any start needs its first word to have: those the
// first step that takes a word lets through when it tests the tag (a tag, a
// set with bytes, a noun mark); every tag for any other step.
void FirstTypes(const std::vector<StepBuild>& steps, PatternProgram* program) {
  TagSet& first = program->firstTypes;
  for (std::uint64_t& w : first.bits) w = ~std::uint64_t{0};
  std::size_t k = 0;
  while (k < steps.size() && steps[k].kind == StepKind::kNegate) ++k;
  if (k >= steps.size()) return;
  const StepBuild& step = steps[k];
  TagSet in;
  if (step.kind == StepKind::kTag) {
    in.Add(step.tag);
  } else if (step.kind == StepKind::kSet && !step.anyWord && !step.setEmpty) {
    in = step.set;
  } else if (step.kind == StepKind::kNounMark && !step.negated) {
    in.Add('N');
  } else {
    return;
  }
  for (int w = 0; w < 4; ++w) first.bits[w] = step.negated ? ~in.bits[w] : in.bits[w];
}

// Writes a value at byte `at` of a block.  The block is written field by
// field and starts zeroed, so that the bytes between fields are zero: the
// same pattern always gives the same block.
template <class T>
void Put(unsigned char* block, std::size_t at, const T& v) {
  std::memcpy(block + at, &v, sizeof v);
}

void PutSlot(unsigned char* block, std::size_t at, const PatternSlot& s) {
  Put(block, at + offsetof(PatternSlot, kind), s.kind);
  Put(block, at + offsetof(PatternSlot, offset), s.offset);
  Put(block, at + offsetof(PatternSlot, lemmaFirst), s.lemmaFirst);
  Put(block, at + offsetof(PatternSlot, set), s.set);
}

// The block of a program: the record (head), then its steps, their
// alternatives and their texts.  Its size is a multiple of kProgramAlign,
// so that blocks laid one after the other each begin on a line.
PatternProgramPtr Freeze(const PatternProgram& head, const std::vector<StepBuild>& steps) {
  std::size_t size = kStepsAt + steps.size() * sizeof(PatternStep);
  for (const StepBuild& b : steps) {
    size += static_cast<std::size_t>(b.m) * sizeof(PatternAlternative);
    size += b.token.size() + b.text.size() + b.gap.size() + 3;
  }
  size = (size + kProgramAlign - 1) / kProgramAlign * kProgramAlign;
  unsigned char* block = static_cast<unsigned char*>(::operator new(size, std::align_val_t{kProgramAlign}));
  std::memset(block, 0, size);
  Put(block, offsetof(PatternProgram, span), head.span);
  Put(block, offsetof(PatternProgram, never), head.never);
  Put(block, offsetof(PatternProgram, nslots), head.nslots);
  for (int k = 0; k < kMaxPatternSlots; ++k)
    PutSlot(block, offsetof(PatternProgram, slots) + static_cast<std::size_t>(k) * sizeof(PatternSlot), head.slots[k]);
  Put(block, offsetof(PatternProgram, provenSteps), head.provenSteps);
  Put(block, offsetof(PatternProgram, provenWords), head.provenWords);
  Put(block, offsetof(PatternProgram, nextTags), head.nextTags);
  Put(block, offsetof(PatternProgram, firstTypes), head.firstTypes);
  Put(block, offsetof(PatternProgram, nextText), head.nextText);
  Put(block, offsetof(PatternProgram, nsteps), static_cast<std::uint32_t>(steps.size()));
  Put(block, offsetof(PatternProgram, size), static_cast<std::uint32_t>(size));
  std::size_t room = kStepsAt + steps.size() * sizeof(PatternStep);  // where the next text goes
  auto text = [&](const std::string& t) {
    const StepText r{static_cast<std::uint32_t>(room), static_cast<std::uint32_t>(t.size())};
    std::memcpy(block + room, t.data(), t.size());
    room += t.size() + 1;
    return r;
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const StepBuild& b = steps[i];
    const std::size_t at = kStepsAt + i * sizeof(PatternStep);
    Put(block, at + offsetof(PatternStep, kind), b.kind);
    Put(block, at + offsetof(PatternStep, negated), b.negated);
    Put(block, at + offsetof(PatternStep, tag), b.tag);
    Put(block, at + offsetof(PatternStep, anyWord), b.anyWord);
    Put(block, at + offsetof(PatternStep, setEmpty), b.setEmpty);
    Put(block, at + offsetof(PatternStep, checkGap), b.checkGap);
    Put(block, at + offsetof(PatternStep, targetOpen), b.targetOpen);
    Put(block, at + offsetof(PatternStep, m), b.m);
    Put(block, at + offsetof(PatternStep, targetLen), b.targetLen);
    Put(block, at + offsetof(PatternStep, set), b.set);
    Put(block, at + offsetof(PatternStep, stop), b.stop);
    Put(block, at + offsetof(PatternStep, alts), static_cast<std::uint32_t>(room));
    if (b.m > 0) {
      const std::size_t n = static_cast<std::size_t>(b.m) * sizeof(PatternAlternative);
      std::memcpy(block + room, b.alts.get(), n);
      room += n;
    }
    Put(block, at + offsetof(PatternStep, lemmaFirst), b.lemmaFirst);
    Put(block, at + offsetof(PatternStep, textFirst), b.textFirst);
    Put(block, at + offsetof(PatternStep, token), text(b.token));
    Put(block, at + offsetof(PatternStep, text), text(b.text));
    Put(block, at + offsetof(PatternStep, gap), text(b.gap));
  }
  return PatternProgramPtr(reinterpret_cast<PatternProgram*>(block));
}

}  // namespace

PatternProgramPtr CompilePattern(const char* p) {
  // Read into working room kept between calls.
  thread_local std::vector<StepBuild> steps;
  steps.clear();
  if (p != nullptr) CompileSteps(p, &steps);
  PatternProgram head;
  SlotsFromSteps(steps, &head);
  NextTags(steps, &head);
  NextText(steps, &head);
  FirstTypes(steps, &head);
  return Freeze(head, steps);
}

RuleStarts::RuleStarts(const PatternRule* rules, std::size_t n) : rules_(rules) {
  const std::size_t nw = (n + 63) / 64;
  // The words of its fixed beginning a rule needs (at least one), 0 for a
  // rule that can match nowhere.
  std::vector<int> need(n, 1);
  int offsets = 0;
  int longest = 1;
  for (std::size_t k = 0; k < n; ++k) {
    const PatternProgram* program = rules[k].program;
    if (program == nullptr) continue;  // built by hand: any word may begin it
    if (program->never) {
      need[k] = 0;
      continue;
    }
    need[k] = program->span > 1 ? program->span : 1;
    if (need[k] > longest) longest = need[k];
    for (int s = 0; s < program->nslots; ++s) {
      if (program->slots[s].offset + 1 > offsets) offsets = program->slots[s].offset + 1;
    }
  }
  // The sets of every byte at every offset: tag, text and lemma spaces.
  const std::size_t plane = 256 * nw;
  std::vector<std::uint64_t> full[3];
  for (int space = 0; space < 3; ++space)
    full[space].assign(static_cast<std::size_t>(offsets) * plane, space == 2 ? 0 : ~std::uint64_t{0});
  for (std::size_t k = 0; k < n; ++k) {
    const PatternProgram* program = rules[k].program;
    if (program == nullptr || program->never) continue;
    const std::size_t word = k >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (k & 63);
    for (int s = 0; s < program->nslots; ++s) {
      const PatternSlot& slot = program->slots[s];
      if (slot.kind == PatternSlot::kText) image_.textOffsets |= std::uint64_t{1} << slot.offset;
      const std::size_t at = slot.offset * plane + word;
      std::uint64_t* set = &full[slot.kind == PatternSlot::kText ? 1 : 0][at];
      for (int b = 0; b < 256; ++b) {
        const bool in = slot.set.Has(static_cast<unsigned char>(b));
        if (in == (slot.kind == PatternSlot::kTypeNotIn)) set[b * nw] &= ~bit;
      }
      if (slot.kind == PatternSlot::kText) full[2][at + slot.lemmaFirst * nw] |= bit;
    }
  }
  // Bytes whose sets are the same at every offset share a class (in the
  // order the bytes first have them); class 0 of the lemmas has no rule.
  classes_.assign(kRuleStartClasses, 0);
  std::vector<std::vector<std::uint64_t>> kinds[3];
  if (offsets > 0) kinds[2].push_back(std::vector<std::uint64_t>(static_cast<std::size_t>(offsets) * nw, 0));
  for (int space = 0; space < 3; ++space) {
    for (int b = 0; b < 256; ++b) {
      std::vector<std::uint64_t> sig;
      for (int o = 0; o < offsets; ++o) {
        const std::uint64_t* row = &full[space][o * plane + b * nw];
        sig.insert(sig.end(), row, row + nw);
      }
      std::size_t c = 0;
      while (c < kinds[space].size() && kinds[space][c] != sig) ++c;
      if (c == kinds[space].size()) kinds[space].push_back(sig);
      classes_[space * 256 + b] = static_cast<std::uint16_t>(c);
    }
  }
  image_.nw = static_cast<std::uint32_t>(nw);
  image_.offsets = static_cast<std::uint32_t>(offsets);
  image_.lengths = static_cast<std::uint32_t>(longest + 1);
  image_.tagClasses = static_cast<std::uint32_t>(offsets > 0 ? kinds[0].size() : 0);
  image_.textClasses = static_cast<std::uint32_t>(offsets > 0 ? kinds[1].size() : 0);
  image_.lemmaClasses = static_cast<std::uint32_t>(offsets > 0 ? kinds[2].size() : 0);
  for (int o = 0; o < offsets; ++o) {
    for (int space = 0; space < 3; ++space) {
      for (const std::vector<std::uint64_t>& sig : kinds[space])
        rows_.insert(rows_.end(), sig.begin() + o * nw, sig.begin() + (o + 1) * nw);
    }
  }
  for (int d = 0; d <= longest; ++d) {
    std::vector<std::uint64_t> row(nw, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (need[k] != 0 && need[k] <= d) row[k >> 6] |= std::uint64_t{1} << (k & 63);
    }
    rows_.insert(rows_.end(), row.begin(), row.end());
  }
  image_.classes = classes_.data();
  image_.rows = rows_.data();
  wordRows_.assign(nw, ~std::uint64_t{0});
  ReadTargets();
}

RuleStarts::RuleStarts(const PatternRule* rules, const RuleStartImage& image)
    : rules_(rules), image_(image), wordRows_(image.nw, ~std::uint64_t{0}) {
  ReadTargets();
}

std::uint32_t RuleStarts::LayWordRows(std::size_t kind, std::uint32_t sclass) const {
  const RuleStartImage& im = image_;
  if (kinds_ == nullptr) {
    const std::size_t n = static_cast<std::size_t>(im.tagClasses) * im.textClasses * im.lemmaClasses;
    kinds_.reset(static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t))));
    if (kinds_ == nullptr) throw std::bad_alloc();
  }
  const std::size_t nw = im.nw;
  const std::size_t lemma = kind % im.lemmaClasses;
  const std::size_t text = kind / im.lemmaClasses % im.textClasses;
  const std::size_t tag = kind / im.lemmaClasses / im.textClasses;
  const std::uint64_t* strings = stringClasses_ != 1 && sclass != StringUnread() ? StringRows(sclass) : nullptr;
  const std::size_t perOffset = (im.tagClasses + im.textClasses + im.lemmaClasses) * nw;
  const std::size_t at = wordRows_.size();
  wordRows_.resize(at + im.offsets * nw);
  for (std::size_t o = 0; o < im.offsets; ++o) {
    const std::uint64_t* rows = im.rows + o * perOffset;
    const std::uint64_t* tags = rows + tag * nw;
    const std::uint64_t* texts = rows + (im.tagClasses + text) * nw;
    const std::uint64_t* lemmas = rows + (im.tagClasses + im.textClasses + lemma) * nw;
    const bool tested = (im.textOffsets >> o & 1) != 0;
    for (std::size_t k = 0; k < nw; ++k)
      wordRows_[at + o * nw + k] = tested ? tags[k] & (texts[k] | lemmas[k]) : tags[k];
    if (o == 0) {
      // The rows by the words left grow with the words, the last holding
      // every rule that may start anywhere: at offset 0 the word's rows
      // keep only those, so that a position with that many words left
      // needs no row by the words left (StartMatrix::Work).
      const std::uint64_t* most = im.rows + im.offsets * perOffset + (im.lengths - 1) * nw;
      for (std::size_t k = 0; k < nw; ++k) wordRows_[at + k] &= most[k];
    }
    if (strings != nullptr) {
      for (std::size_t k = 0; k < nw; ++k) wordRows_[at + o * nw + k] &= strings[o * nw + k];
    }
  }
  if (stringClasses_ == 1) {
    kinds_[kind] = static_cast<std::uint32_t>(at);
  } else {
    if (kinds_[kind] == 0) {
      kinds_[kind] = static_cast<std::uint32_t>(stringKinds_.size()) + 1;
      stringKinds_.resize(stringKinds_.size() + stringClasses_, 0);
    }
    stringKinds_[kinds_[kind] - 1 + sclass] = static_cast<std::uint32_t>(at);
  }
  return static_cast<std::uint32_t>(at);
}

const std::uint64_t* RuleStarts::StringRows(std::uint32_t sclass) const {
  const std::size_t nw = image_.nw;
  const std::size_t size = static_cast<std::size_t>(image_.offsets) * nw;
  if (stringRowsLaid_.empty()) {
    stringRowsLaid_.assign(StringUnread(), false);
    stringRows_.assign(StringUnread() * size, ~std::uint64_t{0});
  }
  std::uint64_t* rows = stringRows_.data() + sclass * size;
  if (!stringRowsLaid_[sclass]) {
    stringRowsLaid_[sclass] = true;
    for (const StringTest& test : stringTests_) {
      // A NUL ends the tag string: the try has no tag there.
      if (sclass == StringNul() || (test.tags >> sclass & 1) == 0)
        rows[test.offset * nw + (test.rule >> 6)] &= ~(std::uint64_t{1} << (test.rule & 63));
    }
  }
  return rows;
}

namespace {

// What a null entry offers.
constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

// v holds at least `size` entries (new ones zero).
template <class T>
void GrowTo(std::vector<T>& v, std::size_t size) {
  if (v.size() < size) v.resize(size);
}

// The room of the matrices no pass holds, and the matrices that live: the
// list has room for all of them, so that a matrix hands its room back
// without allocating.
thread_local std::vector<std::unique_ptr<StartMatrix::Room>> g_matrixRooms;
thread_local std::size_t g_matricesLive = 0;

}  // namespace

StartMatrix::Room* StartMatrix::TakeRoom() {
  g_matrixRooms.reserve(g_matrixRooms.size() + g_matricesLive + 1);
  ++g_matricesLive;
  if (g_matrixRooms.empty()) return new Room;
  Room* room = g_matrixRooms.back().release();
  g_matrixRooms.pop_back();
  return room;
}

void StartMatrix::ClearSets() {
  seen_ = nullptr;
  // A rule with a position has its bit in any_, and only its set is
  // cleared: the sets of a block lie on eight cache lines, of which a
  // sentence most often wrote a few.
  const std::size_t pw = static_cast<std::size_t>(pw_);
  const std::size_t blocks = pw == 0 ? 0 : cols_.size() / (64 * pw);
  std::uint64_t* cols = cols_.data();
  for (std::size_t k = 0; k < any_.size() && k < blocks; ++k) {
    std::uint64_t b = any_[k];
    if (b == 0) continue;
    if (pw == 1) {
      for (; b != 0; b &= b - 1) cols[k * 64 + static_cast<std::size_t>(__builtin_ctzll(b))] = 0;
    } else {
      for (; b != 0; b &= b - 1)
        std::memset(cols + (k * 64 + static_cast<std::size_t>(__builtin_ctzll(b))) * pw, 0,
                    pw * sizeof(std::uint64_t));
    }
  }
  std::fill(any_.begin(), any_.end(), 0);
}

StartMatrix::~StartMatrix() {
  ClearSets();
  --g_matricesLive;
  g_matrixRooms.emplace_back(room_);
}

StartMatrix::StartMatrix(const PatternRule* table, in_word* const* words, const short* count, const char* tags)
    : table_(table),
      end_(nullptr),
      words_(words),
      count_(count),
      tags_(tags),
      room_(TakeRoom()),
      raw_(room_->raw),
      keys_(room_->keys),
      fresh_(room_->fresh),
      tagsRead_(room_->tags),
      rows_(room_->rows),
      cols_(room_->cols),
      moved_(room_->moved),
      any_(room_->any) {
  const RuleStarts* starts = StartsOf(table);
  if (starts == nullptr) {
    end_ = table;
    while (end_ != nullptr && end_->pattern != nullptr) ++end_;
    return;
  }
  end_ = table + starts->Count();
  starts_ = starts;
  image_ = &starts->Image();
  strings_ = tags_ != nullptr && starts->ReadsStrings();
  noString_ = starts->ReadsStrings() ? starts->StringUnread() : 0;
  reach_ = static_cast<int>(image_->lengths > image_->offsets ? image_->lengths : image_->offsets);
}

void StartMatrix::Layout() {
  const int n = words_ != nullptr && *count_ > 0 ? *count_ : 0;
  ClearSets();
  laid_ = true;
  n_ = n;
  pw_ = (n + 63) / 64;
  nulls_ = 0;
  // The room's vectors only grow here: a layout writes every entry it
  // reads, and the room passes from table to table, so that resizing to
  // each table's size would clear what the next larger one grows into.
  const std::size_t nw = image_->nw;
  GrowTo(raw_, static_cast<std::size_t>(n));
  GrowTo(keys_, static_cast<std::size_t>(n));
  GrowTo(rows_, static_cast<std::size_t>(n) * nw);
  std::uint32_t* raw = raw_.data();
  std::uint32_t* keys = keys_.data();
  int nulls = 0;
  for (int p = 0; p < n; ++p) {
    const std::uint32_t offers = RawOf(p);
    raw[p] = offers;
    keys[p] = KeyOf(offers);
    nulls += offers == kNoWord ? 1 : 0;
  }
  nulls_ = nulls;
  KeepTags();
  // The rows are written whole; the rules' sets of positions are empty
  // (the room is handed on so).
  GrowTo(cols_, nw * 64 * pw_);
  any_.assign(nw, 0);
  Work(0, n - 1, true);
}

void StartMatrix::Read() {
  CONCEPT_COUNT(kCountPositionReads);
  stale_ = false;
  seen_ = nullptr;
  const int count = words_ != nullptr && *count_ > 0 ? *count_ : 0;
  if (image_ == nullptr) {
    n_ = count;
    return;
  }
  // At first and over an array with a null entry the matrix is laid out
  // anew; otherwise only the words between the unchanged beginning and the
  // unchanged end are worked out again, the end's rows moved when words
  // were deleted or merged.
  if (!laid_ || nulls_ != 0) {
    Layout();
    return;
  }
  const int common = count < n_ ? count : n_;
  int same = 0;  // the unchanged beginning
  while (same < common && RawOf(same) == raw_[same]) ++same;
  if (same == count && count == n_) {
    KeepTags();
    return;
  }
  fresh_.resize(static_cast<std::size_t>(count));
  for (int p = same; p < count; ++p) {
    fresh_[p] = RawOf(p);
    if (fresh_[p] == kNoWord) {
      Layout();
      return;
    }
  }
  int tail = 0;  // the unchanged end
  while (tail < common - same && fresh_[count - 1 - tail] == raw_[n_ - 1 - tail]) ++tail;
  const int delta = count - n_;
  // A row reads the words from its position over the offsets, and when the
  // count changes, the words left up to the end.
  const int back = delta != 0 ? reach_ : static_cast<int>(image_->offsets);
  const int lo = same - back + 1 > 0 ? same - back + 1 : 0;
  const int end = count - tail;  // positions lo..end - 1 are worked out again
  const int oldEnd = n_ - tail;
  const std::size_t nw = image_->nw;
  // Moves the entries of the end of a vector of `size` words an entry.
  auto moveEnd = [&](auto& v, std::size_t size) {
    if (delta > 0) v.resize(static_cast<std::size_t>(count) * size);
    if (tail > 0)
      std::memmove(v.data() + static_cast<std::size_t>(end) * size, v.data() + static_cast<std::size_t>(oldEnd) * size,
                   static_cast<std::size_t>(tail) * size * sizeof v[0]);
    if (delta < 0) v.resize(static_cast<std::size_t>(count) * size);
  };
  if (delta != 0) {
    // The rules' positions: the beginning kept, the end moved.  When the
    // words of a set of positions stay as many, each set is moved in place
    // (through a copy); else every set is laid out anew.
    const int pw = (count + 63) / 64;
    const bool inPlace = pw == pw_;
    if (inPlace) {
      moved_.resize(static_cast<std::size_t>(pw));
    } else {
      moved_.assign(nw * 64 * pw, 0);
    }
    for (std::size_t k = floor_; k < nw; ++k) {
      for (std::uint64_t b = any_[k]; b != 0; b &= b - 1) {
        const std::size_t r = k * 64 + __builtin_ctzll(b);
        std::uint64_t* col = &cols_[r * pw_];
        std::uint64_t* to = &moved_[inPlace ? 0 : r * pw];
        if (inPlace) {
          for (int q = 0; q < pw; ++q) {
            to[q] = col[q];
            col[q] = 0;
          }
          std::swap(col, to);
        }
        bool any = false;
        for (int q = 0; q < pw_; ++q) {
          for (std::uint64_t c = col[q]; c != 0; c &= c - 1) {
            int at = q * 64 + __builtin_ctzll(c);
            if (at >= lo && at < oldEnd) continue;
            if (at >= oldEnd) at += delta;
            to[at >> 6] |= std::uint64_t{1} << (at & 63);
            any = true;
          }
        }
        if (!any) any_[k] &= ~(std::uint64_t{1} << (r & 63));
      }
    }
    if (!inPlace) cols_.swap(moved_);
    pw_ = pw;
    moveEnd(rows_, nw);
    moveEnd(raw_, 1);
    moveEnd(keys_, 1);
    if (end > lo)
      std::memset(rows_.data() + static_cast<std::size_t>(lo) * nw, 0,
                  static_cast<std::size_t>(end - lo) * nw * sizeof(std::uint64_t));
    n_ = count;
  }
  for (int p = same; p < end; ++p) {
    raw_[p] = fresh_[p];
    keys_[p] = KeyOf(fresh_[p]);
  }
  KeepTags();
  Work(lo, end - 1);
}

void StartMatrix::KeepTags() {
  if (strings_) tagsRead_.assign(tags_, tags_ + n_);
}

void StartMatrix::ResultApplied(const char* r, int from, int to) {
  if (stale_) return;
  if (image_ == nullptr || *count_ != n_ || (r != nullptr && std::strchr(r, '`') != nullptr)) {
    Changed();
    return;
  }
  CONCEPT_COUNT(kCountPositionReads);
  // A result changes tags only: no null entry comes or goes.
  int lo = n_;
  int hi = -1;
  for (int p = from > 0 ? from : 0; p <= to && p < n_; ++p) {
    if (strings_) tagsRead_[p] = tags_[p];
    const std::uint32_t raw = RawOf(p);
    if (raw == raw_[p]) continue;
    if (raw == kNoWord) {
      Layout();
      return;
    }
    raw_[p] = raw;
    // A word whose rows are those it had leaves every row as it was.
    const std::uint32_t key = KeyOf(raw);
    if (key == keys_[p]) continue;
    keys_[p] = key;
    if (lo == n_) lo = p;
    hi = p;
  }
  // The tag string may have changed outside the result too (a rebuild
  // brings it in line with the words' tags): the class of its byte is read
  // again wherever the byte changed, the rest of what the word offers kept
  // as it was read.
  if (strings_ && std::memcmp(tags_, tagsRead_.data(), static_cast<std::size_t>(n_)) != 0) {
    for (int p = 0; p < n_; ++p) {
      if (tags_[p] == tagsRead_[p]) continue;
      tagsRead_[p] = tags_[p];
      if (raw_[p] == kNoWord) continue;
      const std::uint32_t raw = (raw_[p] & 0x1FFFFFFu) | StringClassAt(p) << 25;
      if (raw == raw_[p]) continue;
      raw_[p] = raw;
      const std::uint32_t key = KeyOf(raw);
      if (key == keys_[p]) continue;
      keys_[p] = key;
      if (p < lo) lo = p;
      if (p > hi) hi = p;
    }
  }
  if (hi < 0) return;
  lo = lo - static_cast<int>(image_->offsets) + 1 > 0 ? lo - static_cast<int>(image_->offsets) + 1 : 0;
  Work(lo, hi);
}

void StartMatrix::RetaggedWords(const RetagLog& log) {
  int lo = -1;
  int hi = -1;
  for (int q = 0; q < n_ && log.n != 0; ++q) {
    for (int w = 0; w < log.n; ++w) {
      if (words_[q] != log.words[w]) continue;
      if (lo < 0) lo = q;
      hi = q;
    }
  }
  if (hi >= 0 || strings_) ResultApplied(nullptr, lo, hi);
}

void StartMatrix::Work(int lo, int hi, bool fresh) {
  seen_ = nullptr;
  if (lo > hi) return;
  const RuleStartImage& im = *image_;
  const std::size_t nw = im.nw;
  const std::size_t k0 = floor_;
  if (k0 >= nw) return;
  const std::size_t perOffset = (im.tagClasses + im.textClasses + im.lemmaClasses) * nw;
  const std::uint64_t* lengthRows = im.rows + im.offsets * perOffset;
  const std::uint64_t* wordRows = starts_->WordRows();
  const int cap = static_cast<int>(im.lengths) - 1;
  CONCEPT_COUNT_N(kCountStartRows, hi - lo + 1);
  if (fresh && pw_ == 1 && nulls_ == 0 && im.offsets <= 3) {
    // A fresh layout of a sentence of at most 64 words without a null
    // entry (almost every one): each start is put in its rule's set as the
    // row is worked out.
    const std::uint32_t* keys = keys_.data();
    std::uint64_t* rows = rows_.data();
    std::uint64_t* cols = cols_.data();
    std::uint64_t* any = any_.data();
    const int n = n_;
    const int most = static_cast<int>(im.offsets);
    // len: the row by the words left, or AllLengths where it is the row of
    // the most, which the rows of the words at offset 0 hold already.
    struct AllLengths {};
    auto lay = [&](int p, auto len, const std::uint64_t* w0, const std::uint64_t* w1, const std::uint64_t* w2) {
      const std::uint64_t bit = std::uint64_t{1} << p;
      std::uint64_t* out = rows + static_cast<std::size_t>(p) * nw;
      for (std::size_t k = k0; k < nw; ++k) {
        std::uint64_t starts = w0[k] & w1[k] & w2[k];
        if constexpr (!std::is_same_v<decltype(len), AllLengths>) starts &= len[k];
        out[k] = starts;
        any[k] |= starts;
        // Whether a block has a start at a position, and how many, follows
        // no pattern a branch predicts: the first two starts are put without
        // a branch, the rest in a loop.  A missing one is put into the set
        // of the block's last rule, which is worked out again from the rows
        // when the layout ends.
        std::uint64_t* block = cols + k * 64;
        constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
        std::uint64_t b = starts;
        block[__builtin_ctzll(b | kTop)] |= bit;
        b &= b - 1;
        block[__builtin_ctzll(b | kTop)] |= bit;
        b &= b - 1;
        for (; b != 0; b &= b - 1) block[__builtin_ctzll(b)] |= bit;
      }
    };
    int p = lo;
    if (most == 3 && cap >= 3) {
      // Up to the last cap words every position has the most words left,
      // and its row reads the words at all three offsets.
      for (const int last = hi < n - cap ? hi : n - cap; p <= last; ++p)
        lay(p, AllLengths{}, wordRows + keys[p], wordRows + keys[p + 1] + nw, wordRows + keys[p + 2] + 2 * nw);
    }
    for (; p <= hi; ++p) {
      const int d = n - p < cap ? n - p : cap;
      const int offsets = d < most ? d : most;
      lay(p, lengthRows + d * nw, offsets > 0 ? wordRows + keys[p] : wordRows,
          offsets > 1 ? wordRows + keys[p + 1] + nw : wordRows,
          offsets > 2 ? wordRows + keys[p + 2] + 2 * nw : wordRows);
    }
    // The last rule of each block: its true set, from the rows (it seldom
    // has a start).
    for (std::size_t k = k0; k < nw; ++k) {
      std::uint64_t set = 0;
      if ((any[k] >> 63) != 0) {
        for (int q = lo; q <= hi; ++q) set |= (rows[static_cast<std::size_t>(q) * nw + k] >> 63) << q;
      }
      cols[k * 64 + 63] = set;
    }
    return;
  }
  std::uint64_t row[64];
  std::vector<std::uint64_t> big;
  std::uint64_t* now = fresh ? nullptr : row;
  if (!fresh && nw > 64) {
    big.resize(nw);
    now = big.data();
  }
  for (int p = lo; p <= hi; ++p) {
    // The words left from p, up to the end or a null entry.
    int d = n_ - p < cap ? n_ - p : cap;
    if (nulls_ != 0) {
      int e = 0;
      while (e < d && keys_[p + e] != kNoWord) ++e;
      d = e;
    }
    // Worked out in place when the row was empty, else beside it.
    std::uint64_t* old = &rows_[p * nw];
    std::uint64_t* out = fresh ? old : now;
    // The rows by the words left and by the words at the offsets (an
    // offset past them lets every rule through).
    const int offsets = d < static_cast<int>(im.offsets) ? d : static_cast<int>(im.offsets);
    const std::uint64_t* len = lengthRows + d * nw;
    const std::uint64_t* w0 = offsets > 0 ? wordRows + keys_[p] : wordRows;
    const std::uint64_t* w1 = offsets > 1 ? wordRows + keys_[p + 1] + nw : wordRows;
    const std::uint64_t* w2 = offsets > 2 ? wordRows + keys_[p + 2] + 2 * nw : wordRows;
    const std::size_t at = static_cast<std::size_t>(p >> 6);
    const std::uint64_t bit = std::uint64_t{1} << (p & 63);
    for (std::size_t k = k0; k < nw; ++k) out[k] = len[k] & w0[k] & w1[k] & w2[k];
    for (int o = 3; o < offsets; ++o) {
      const std::uint64_t* w = wordRows + keys_[p + o] + o * nw;
      for (std::size_t k = k0; k < nw; ++k) out[k] &= w[k];
    }
    if (fresh) {
      // Every rule's set was empty here.
      for (std::size_t k = k0; k < nw; ++k) {
        any_[k] |= out[k];
        for (std::uint64_t b = out[k]; b != 0; b &= b - 1) cols_[(k * 64 + __builtin_ctzll(b)) * pw_ + at] |= bit;
      }
      continue;
    }
    // The rules whose start at p came or went change their positions.
    for (std::size_t k = k0; k < nw; ++k) {
      for (std::uint64_t diff = old[k] ^ now[k]; diff != 0; diff &= diff - 1) {
        const std::size_t r = k * 64 + __builtin_ctzll(diff);
        std::uint64_t* col = &cols_[r * pw_];
        col[at] ^= bit;
        bool any = false;
        for (int q = 0; q < pw_; ++q) any |= col[q] != 0;
        const std::uint64_t rb = std::uint64_t{1} << (r & 63);
        any_[k] = any ? any_[k] | rb : any_[k] & ~rb;
      }
      old[k] = now[k];
    }
  }
}

const PatternRule* StartMatrix::FindRule(const PatternRule* rule) {
  if (image_ == nullptr) return rule;
  const std::size_t from = static_cast<std::size_t>(rule - table_);
  At(from);
  std::size_t k = from >> 6;
  const std::size_t nw = image_->nw;
  if (k >= nw) return nullptr;
  std::uint64_t b = any_[k] & (~std::uint64_t{0} << (from & 63));
  while (b == 0) {
    if (++k >= nw) return nullptr;
    b = any_[k];
  }
  const std::size_t r = k * 64 + __builtin_ctzll(b);
  // The pass asks for the rule's first start next.
  if ((r >> 6) == floor_) {
    Remember(table_ + r, 0, cols_[r * pw_]);
  }
  return table_ + r;
}

int StartMatrix::Settle(const PatternRule* rule, int from, std::uint64_t* later) {
  if (image_ == nullptr) {
    if (from < 0) from = 0;
    return from < (words_ != nullptr ? *count_ : 0) ? from : -1;
  }
  At(static_cast<std::size_t>(rule - table_));
  return NextStart(rule, from, later);
}

void RuleStarts::ReadTargets() {
  std::size_t n = 0;
  while (rules_[n].pattern != nullptr) ++n;
  targets_.reserve(n);
  for (const PatternRule* rule = rules_; rule->pattern != nullptr; ++rule) {
    StartTarget target;
    const PatternProgram* program = rule->program;
    target.program = program;
    if (program != nullptr && program->provenSteps < program->nsteps) {
      // The matcher goes on at this step, without a negation waiting.
      const PatternStep& step = StepsOf(*program)[program->provenSteps];
      target.words = static_cast<unsigned char>(program->provenWords);
      if (step.kind == StepKind::kGap && step.targetOpen == '[') {
        // Tag c is bit c & 63 of word c >> 6 of the set.
        target.tags = step.set.bits[0] | step.set.bits[1] | step.set.bits[2] | step.set.bits[3];
      } else if (step.kind == StepKind::kGap && step.targetOpen == 0 && step.token.len > 0) {
        target.tags = TagBit(static_cast<unsigned char>(TextOf(*program, step.token)[0]));
      }
      if (step.kind == StepKind::kGap && step.targetOpen == '`' && step.text.len > 0) {
        target.text = true;
        const char* text = TextOf(*program, step.text);
        for (int j = 0; j < 4 && text[j] != '\0'; ++j) target.first[j] = text[j];
        target.stop = step.stop;
      }
      if (target.tags != 0 && step.checkGap && step.gap.len > 0) {
        // The gap's tags must all be in its text (AllInSet), up to a NUL.
        target.gap = 0;
        for (const char* g = TextOf(*program, step.gap); *g != '\0'; ++g)
          target.gap |= TagBit(static_cast<unsigned char>(*g));
      }
    }
    targets_.push_back(target);
  }
  // The tag string's test, of the rules whose proven words end within the
  // tested offsets.
  for (std::size_t k = 0; k < n; ++k) {
    const StartTarget& target = targets_[k];
    if (target.tags != 0 && target.words < image_.offsets)
      stringTests_.push_back(StringTest{static_cast<std::uint32_t>(k), target.words, target.tags | target.gap});
  }
  if (stringTests_.empty()) return;
  // Each bit is a class: 64, the NUL and a byte not read.
  stringClasses_ = 66;
}

int TagsRead::ReadLimit(const char* t, int n) { return TagLimit(t, static_cast<short>(n)); }

namespace {

// The test of a step that takes one word and reads more than its tag (a
// noun mark, a word text, a property text, a set with alternatives): whether
// word i passes it, its negation applied.
[[gnu::noinline]] bool PassesWordStep(PatternHooks& hooks, in_word** a, short i, const PatternProgram& program,
                                      const PatternStep& step) {
  switch (step.kind) {
    case StepKind::kNounMark:
      return IsNounMarked(a[i]) != step.negated;
    case StepKind::kWordText: {
      in_word* w = TestedWord(a[i]);
      const bool ok = MayBeWordText(w, step.textFirst, step.lemmaFirst) &&
                      hooks.IsWordText(w, TextOf(program, step.text)) != 0;
      return ok != step.negated;
    }
    case StepKind::kTranText:
      return TranHas(TestedWord(a[i]), TextOf(program, step.text)) != step.negated;
    case StepKind::kSet: {
      const short m = step.m;
      const bool inSet = step.set.Has(a[i]->type);
      const bool alt = m > 0 && hooks.WordHasAlternative(i, AltsOf(program, step), m) != 0;
      if (!step.negated) return (step.setEmpty || inSet) && (m == 0 || alt);
      return (step.setEmpty || !inSet) && (m == 0 || !alt);
    }
    default:
      return false;
  }
}

// The first place from i below limit where the target of gap step `step`
// begins, a run of tags or a '[' target, or -1 when there is none or a tag
// that ends the search (see the step's `stop`) comes first.
inline int FindTagTarget(const char* t, int i, int limit, const PatternProgram& program, const PatternStep& step) {
  const int len = static_cast<int>(step.targetLen);
  if (len == 0) return i <= limit ? i : -1;  // an empty run: an empty gap
  const char* token = TextOf(program, step.token);
  for (int j = i; j < limit; ++j) {
    const unsigned char tag = static_cast<unsigned char>(t[j]);
    if (step.set.Has(tag)) {
      if (len == 1) return j;
      if (j + len <= limit) {
        int b = 1;
        while (b < len && t[j + b] == token[b]) ++b;
        if (b == len) return j;
      }
    }
    if (step.stop.Has(tag)) return -1;
  }
  return -1;
}

}  // namespace

short MatchProgramSteps(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                        const PatternProgram& program, int* tagLimit, bool proven) {
  if (a == nullptr || t == nullptr || start < 0) return 0;
  int i = start;
  const PatternStep* step = StepsOf(program);
  const PatternStep* const last = step + program.nsteps;
  if (proven) {
    i += program.provenWords;
    step += program.provenSteps;
  }
  for (; step != last; ++step) {
    if (i >= n || a[i] == nullptr) return 0;
    switch (step->kind) {
      case StepKind::kNegate:
        break;
      case StepKind::kTag:
        if ((a[i]->type == step->tag) == step->negated) return 0;
        ++i;
        break;
      case StepKind::kSet:
        if (step->anyWord) {
          ++i;
          break;
        }
        if (step->m == 0) {
          if (!step->setEmpty && step->set.Has(a[i]->type) == step->negated) return 0;
          ++i;
          break;
        }
        [[fallthrough]];
      case StepKind::kNounMark:
      case StepKind::kWordText:
      case StepKind::kTranText:
        if (!PassesWordStep(hooks, a, static_cast<short>(i), program, *step)) return 0;
        ++i;
        break;
      case StepKind::kGap: {
        // The search ends at the tag string's end (its NUL) or at n.
        const int k = step->targetOpen == '`' || step->targetOpen == '!'
                          ? ScanTarget(hooks, a, t, i, n, step->targetOpen, ViewOf(program, step->text),
                                       &step->textFirst, step->lemmaFirst, &step->stop)
                          : FindTagTarget(t, i, n, program, *step);
        if (k < 0) return 0;
        // A target found counts when the tag string does not end before i
        // either.  Its length is worked out when first needed, and kept for
        // the caller's next tries.
        int limit = tagLimit != nullptr ? *tagLimit : -1;
        if (limit < 0) {
          limit = TagLimit(t, n);
          if (tagLimit != nullptr) *tagLimit = limit;
        }
        if (limit < i) return 0;
        const int g = k - i;
        // Every tag of the gap passed its set on the way to the target.
        if (g == 0) {
          if (step->negated) return 0;  // a negated gap may not be empty
        } else if (step->checkGap && step->m > 0) {
          const short has = hooks.SpanHasAlternative(static_cast<short>(i), static_cast<short>(g),
                                                     AltsOf(program, *step), step->m);
          if ((has != 0) == step->negated) return 0;
        }
        i = k + static_cast<int>(step->targetLen);
        break;
      }
      case StepKind::kFail:
        return 0;
    }
  }
  // A match must take at least one word: an empty pattern (or one that
  // consumed nothing) would otherwise restart a rule loop at its start.
  return i - 1 >= start ? static_cast<short>(i - 1) : 0;
}

short MatchPattern(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                   const char* p) {
  if (a == nullptr || t == nullptr || p == nullptr || start < 0) return 0;
  return MatchProgram(hooks, a, t, start, n, *CompilePattern(p));
}

short MatchRule(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                const PatternRule& rule) {
  if (rule.program != nullptr) return MatchProgram(hooks, a, t, start, n, *rule.program);
  return MatchPattern(hooks, a, t, start, n, rule.pattern);
}

// ---------------------------------------------------------------------------
// Applier.

short ApplyResult(PatternHooks& hooks, in_word** a, char* t, short start, short end,
                  const char* p, const char* r) {
  short modified = 0;
  if (r == nullptr || a == nullptr || t == nullptr || p == nullptr || start < 0) return 0;
  int i = start;
  std::size_t pc = 0;  // pattern cursor
  std::size_t rc = 0;  // result cursor
  bool stop = false;
  while (!stop && r[rc] != '\0' && i <= end && a[i] != nullptr) {
    const char c = r[rc];
    if (c == '$') {
      // A gap: find its '>' (or the '$' of "<$>") and the target behind it.
      std::size_t q = pc;
      while (p[q] != '\0' && p[q] != '>' && p[q] != '$') ++q;
      if (p[q] == '\0') break;
      if (p[q] == '$' && p[q + 1] == '>') ++q;
      pc = q;
      const char open = p[pc + 1];
      if (open == '[' || open == '`' || open == '!') {
        std::string text;
        const std::size_t close = CollectText(p, pc + 1, "]`!", &text);
        if (close == 0) break;
        if (open == '!') text.push_back(')');
        // The target must lie within the match.
        int limit = TagLimit(t, static_cast<short>(end + 1));
        const int k = ScanTarget(hooks, a, t, i, limit, open, text);
        if (k < 0) break;
        i = k;
        pc = close;
      } else {
        const std::size_t len = TokenLength(p, pc + 1);
        if (len > 0) {
          const int k = FindRun(t, i, TagLimit(t, kMaxSentenceWords + 1), p + pc + 1, len);
          if (k < 0) break;
          i = k;
          for (std::size_t b = 0; b < len; ++b) {
            ++rc;
            if (r[rc] == '\0' || i > end || a[i] == nullptr) {
              stop = true;
              break;
            }
            const char c2 = r[rc];
            if (c2 == '`') {
              if (!ApplyTranslation(hooks, a[i], t, i, r, &rc)) {
                stop = true;
                break;
              }
            } else if (c2 != '@') {
              if (c2 == ' ') modified = 1;
              t[i] = c2;
              hooks.SetSubTag(static_cast<short>(i), r + rc);
            }
            ++i;
          }
          if (stop) break;
          pc += len;
        }
      }
    } else if (c == '.') {
      if (p[pc] == '~') ++pc;
      if (p[pc] == '[') {
        const char* close = std::strchr(p + pc, ']');
        if (close == nullptr) break;
        pc = static_cast<std::size_t>(close - p);
      }
      ++i;
    } else {
      hooks.BeforeSetTag(static_cast<short>(i), r + rc);
      if (c == ' ') modified = 1;
      if (c == '`') {
        if (!ApplyTranslation(hooks, a[i], t, i, r, &rc)) break;
      } else if (c != '@') {
        hooks.SetTag(static_cast<short>(i), r + rc);
        t[i] = c;
      }
      ++i;
      // Move over the element: past a '~', then to the closing character of
      // a set, word or property element.
      if (p[pc] == '~') ++pc;
      const char open = p[pc];
      if (open == '[' || open == '`' || open == '!') {
        const char* close = std::strchr(p + pc + 1, open == '[' ? ']' : open);
        pc = close != nullptr ? static_cast<std::size_t>(close - p) : std::strlen(p);
      }
    }
    if (p[pc] != '\0') ++pc;
    if (r[rc] == '\0') break;
    ++rc;
  }
  return modified;
}
