// Pattern rules: the rule record, the text form of rule tables and its
// loader, the pattern matcher and the result applier.
//
// A pattern describes a run of consecutive words of a sentence by their tags,
// texts and dictionary information, with gaps of any length; a result string
// gives, element by element, the new tag of each matched word.  The matcher
// and the applier work on a word array (null-ended, at most 512 entries) and
// its tag string (one tag byte per word); the parser reaches them through the
// PatternHooks it implements.
//
// Text form of a rule table, one row a line, as the tables are printed:
//   | 5 | "[XPp]\x60those\x60P" | ". " | 0 |
// A quoted cell is a text: \xNN (exactly two hexadecimal digits) stands for
// the byte NN, every other character for itself; the bytes 0x80 and above,
// the vertical bar, the backslash, the backquote and the double quote are
// always written as \xNN.  NULL stands for a missing text; any other cell is
// a plain word (a number, for instance).
#ifndef CONCEPT_PARSER_PATTERN_H_
#define CONCEPT_PARSER_PATTERN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/word.h"

struct PatternProgram;
class RuleIndex;

// One rule of a rule table.  A table is an array of them ended by a record
// whose pattern is null.
struct PatternRule {
  const char* pattern;   // the pattern text; null ends the table
  const char* result;    // the result text; null: the rule changes no tag by itself
  unsigned char action;  // 0: apply the result; else a built-in action of the owning pass
  // The pattern in the matcher's form, read when the table was loaded; null
  // for a rule built by hand (the matcher then reads the text).
  const PatternProgram* program = nullptr;
  // The index of the loaded table the rule belongs to; null for a rule built
  // by hand.
  const RuleIndex* index = nullptr;
};

// A set of byte values (tags), one bit each.
struct TagSet {
  std::uint64_t bits[4] = {0, 0, 0, 0};

  void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
  bool Meets(const TagSet& o) const {
    return ((bits[0] & o.bits[0]) | (bits[1] & o.bits[1]) | (bits[2] & o.bits[2]) |
            (bits[3] & o.bits[3])) != 0;
  }
};

// What a compiled pattern needs of the word it starts on: kNever, it matches
// nowhere; kAnyWord, any word may begin a match; kTypes, only a word whose
// `type` is in `set`; kText (a word element first), only a word whose tested
// word (its main word when it has one) has a text whose first byte is in
// `set` or a lemma whose first byte is `lemmaFirst`: the first step of the
// word-text test (PatternHooks::IsWordText) lets no other word through.
// hasNext: the first element takes exactly one word and the second is a tag
// or a set of tags, so the word after the start must have a `type` in
// `next`.
struct PatternStart {
  enum Kind { kNever, kAnyWord, kTypes, kText } kind = kAnyWord;
  TagSet set;
  unsigned char lemmaFirst = 0;
  bool hasNext = false;
  TagSet next;
};

// What the words of an array offer the start tests: their tags, and the
// first bytes of their tested words' texts and lemmas.
struct PatternPresence {
  TagSet types;
  TagSet textFirst;
  TagSet lemmaFirst;
};

// A test on one word of a pattern's fixed beginning (its elements before the
// first gap, each of which takes one word): the word `offset` places after
// the start has a tag in `set` (kTypeIn) or none of them (kTypeNotIn), or
// (kText) its tested word has a text whose first byte is in `set` or a lemma
// whose first byte is `lemmaFirst`.  A word that fails it fails the match.
struct PatternSlot {
  enum Kind : unsigned char { kTypeIn, kTypeNotIn, kText } kind = kTypeIn;
  unsigned char offset = 0;
  unsigned char lemmaFirst = 0;
  TagSet set;
};

// A pattern read into the matcher's form: the words that can begin a match,
// the tests on its fixed beginning, and the steps (parser/pattern.cpp).
// `span` is the number of words the fixed beginning takes: a match needs
// that many words from its start.
// The word tests sit in the record beside the start (at most
// kMaxPatternSlots of them are kept: fewer tests pass over fewer starts).
// The record heads a block of `size` bytes that holds, after it, its
// `nsteps` steps and their texts and alternatives, found by their places in
// the block.  The block holds no pointer: the build writes the programs of
// the program's own tables as data, used where they lie
// (PatternTableImage).
constexpr int kMaxPatternSlots = 6;
struct PatternProgram {
  PatternStart start;
  int span = 0;
  bool never = false;  // no start can match (a malformed or empty beginning)
  int nslots = 0;
  PatternSlot slots[kMaxPatternSlots];
  std::uint32_t nsteps = 0;
  std::uint32_t size = 0;
};

struct PatternProgramDeleter {
  void operator()(PatternProgram* p) const;
};
typedef std::unique_ptr<PatternProgram, PatternProgramDeleter> PatternProgramPtr;

// Reads pattern p (not null) into the matcher's form.  Any text compiles: a
// malformed element becomes a step that fails, where the matcher would stop.
PatternProgramPtr CompilePattern(const char* p);
// The words that can begin a match of the program.
inline const PatternStart& StartOf(const PatternProgram& program) { return program.start; }
// False when the program cannot match from index start (one table lookup on
// the start word's tag); true when it may.  MatchProgram is then 0 or not.
inline bool MayStartAt(const PatternProgram& program, in_word* const* a, short start, short n) {
  if (a == nullptr || start < 0 || start >= n || a[start] == nullptr) return false;
  const PatternStart& s = program.start;
  if (s.hasNext && (start + 1 >= n || a[start + 1] == nullptr || !s.next.Has(a[start + 1]->type))) return false;
  switch (s.kind) {
    case PatternStart::kNever: return false;
    case PatternStart::kAnyWord: return true;
    case PatternStart::kTypes: return s.set.Has(a[start]->type);
    case PatternStart::kText: {
      const in_word* w = a[start]->mainword != nullptr ? a[start]->mainword : a[start];
      return s.set.Has(static_cast<unsigned char>(w->text[0])) ||
             (w->lemma != nullptr && static_cast<unsigned char>(w->lemma[0]) == s.lemmaFirst);
    }
  }
  return true;
}
// What the entries of array a before index n or a null entry offer.
PatternPresence PresentWords(in_word* const* a, short n);

// A set of word positions, one bit each (0 to kMaxPositions - 1).
struct PositionSet {
  static constexpr int kWords = 9;
  static constexpr int kMaxPositions = kWords * 64;
  std::uint64_t w[kWords];
  int nw = 0;  // the words in use; the positions above are absent

  // The first position at or after from, or -1.
  int Next(int from) const {
    if (from < 0) from = 0;
    int k = from >> 6;
    if (k >= nw) return -1;
    std::uint64_t b = w[k] & (~std::uint64_t{0} << (from & 63));
    while (b == 0) {
      if (++k >= nw) return -1;
      b = w[k];
    }
    return k * 64 + __builtin_ctzll(b);
  }
};

// Where the words of an array stand, by tag, by the first byte of the tested
// word's text and of its lemma; read once and asked for the starts of many
// patterns.  Only for arrays of at most PositionSet::kMaxPositions entries
// with no null entry before the count (Valid()); Present() always holds.
class WordPositions {
 public:
  // Reads the entries of a before index n or the first null entry.
  void Read(in_word* const* a, short n);
  bool Valid() const { return valid_; }
  // What the words offer the start tests (as PresentWords).
  const PatternPresence& Present() const { return present_; }
  // The positions from which the program may match: MatchProgram from any
  // other position of the array read is 0.  False when there is none (out is
  // then not set).
  bool Starts(const PatternProgram& program, PositionSet* out) const;

 private:
  // The positions of the words whose byte (in `used`) is in `set`.
  void Of(const std::uint64_t (*at)[PositionSet::kWords], const TagSet& used, const TagSet& set,
          std::uint64_t* out) const;

  // The positions by the first bytes of texts and lemmas, read when first
  // asked for (the array is the same until the next Read).
  void ReadTexts() const;

  bool valid_ = false;
  in_word* const* words_ = nullptr;
  int count_ = 0;  // entries read
  int nw_ = 0;
  PatternPresence present_;
  // Entry b is set only for a byte b of the matching set of present_.
  std::uint64_t typeAt_[256][PositionSet::kWords];
  mutable bool textsRead_ = false;
  mutable std::uint64_t textAt_[256][PositionSet::kWords];
  mutable std::uint64_t lemmaAt_[256][PositionSet::kWords];
  // What each entry offered at the last read with positions (its tag and
  // the first bytes of its tested word's text and lemma, as Key gives
  // them): a read that finds the same keeps everything worked out.
  bool kept_ = false;
  short keptN_ = 0;
  std::uint32_t keys_[PositionSet::kMaxPositions];
};
// False when the rule's compiled pattern can begin on none of the present
// words; true when it may match somewhere (and for a rule built by hand).
inline bool MayMatchAmong(const PatternRule& rule, const PatternPresence& present) {
  if (rule.program == nullptr) return true;
  const PatternStart& start = rule.program->start;
  switch (start.kind) {
    case PatternStart::kNever: return false;
    case PatternStart::kAnyWord: return true;
    case PatternStart::kTypes: return start.set.Meets(present.types);
    case PatternStart::kText:
      return start.set.Meets(present.textFirst) || present.lemmaFirst.Has(start.lemmaFirst);
  }
  return true;
}

// A set of the rules of one table, one bit each by their place in the table.
struct RuleSet {
  std::vector<std::uint64_t> w;

  // The first rule at or after from, or -1.
  int Next(int from) const {
    if (from < 0) from = 0;
    std::size_t k = static_cast<std::size_t>(from) >> 6;
    if (k >= w.size()) return -1;
    std::uint64_t b = w[k] & (~std::uint64_t{0} << (from & 63));
    while (b == 0) {
      if (++k >= w.size()) return -1;
      b = w[k];
    }
    return static_cast<int>(k * 64) + __builtin_ctzll(b);
  }
};

// The arrays of a RuleIndex, as the build writes them (PatternTableImage):
// rows of nw words; for each layer in turn its row of rules in no row, then
// 256 rows by tag, 256 by the first byte of a text and 256 by the first
// byte of a lemma; and for each layer the tags, text bytes and lemma bytes
// whose row is not empty.
constexpr int kRuleIndexLayers = 2;
struct RuleIndexImage {
  std::size_t nw;
  const std::uint64_t* words;  // kRuleIndexLayers * (1 + 3 * 256) * nw
  const TagSet* used;          // kRuleIndexLayers * 3
};

// Which rules of a loaded table can begin a match among the words of an
// array, read from what the words offer: a rule left out would find no start
// in WordPositions::Starts (a word test of its fixed beginning finds none of
// its bytes among the words) or can match nowhere.  Each rule is filed under
// the bytes of at most kLayers of its word tests, one a layer; a rule must
// find its bytes in every layer.
class RuleIndex {
 public:
  // Over the n rules from rules (their compiled forms are read now).
  RuleIndex(const PatternRule* rules, std::size_t n);
  // Over the rules whose index the build wrote (the arrays are used where
  // they lie).
  RuleIndex(const PatternRule* rules, const RuleIndexImage& image);
  RuleIndex(const RuleIndex&) = delete;
  RuleIndex& operator=(const RuleIndex&) = delete;

  // The first rule of the table.
  const PatternRule* Rules() const { return rules_; }
  // The rules from index `from` on that may match among the present words
  // (the bits of the rules before it are not set).
  void Candidates(const PatternPresence& present, int from, RuleSet* out) const;
  // The arrays (valid while the index lives).
  RuleIndexImage Image() const { return RuleIndexImage{nw_, words_, used_[0]}; }

 private:
  static constexpr int kLayers = kRuleIndexLayers;
  struct Layer {
    const std::uint64_t* always;  // rules with no test in this layer
    // Row b (nw_ words) of a space: the rules filed under byte b.
    const std::uint64_t* type;
    const std::uint64_t* text;
    const std::uint64_t* lemma;
  };
  // Points the layers at the arrays.
  void Place(const std::uint64_t* words);

  const PatternRule* rules_;
  std::size_t nw_;
  const std::uint64_t* words_ = nullptr;
  std::vector<std::uint64_t> own_;  // the arrays of an index built here
  Layer layers_[kLayers];
  TagSet used_[kLayers][3];  // by layer: the tags, text bytes and lemma bytes with a row that is not empty
};

// The index of a table (its first rule); null when the table was not loaded
// whole from its text form (a table built by hand, or part of one).
inline const RuleIndex* IndexOf(const PatternRule* table) {
  return table != nullptr && table->index != nullptr && table->index->Rules() == table
             ? table->index
             : nullptr;
}

// The words' positions for the passes over a table, and for a table with an
// index the rules that may find a start among the words, read anew after
// the array changes.  A rule that is not among them would try no start.
class RuleScan {
 public:
  explicit RuleScan(const PatternRule* table) : table_(table), index_(IndexOf(table)) {}

  // Reads the array (as WordPositions::Read); `rule` is the rule the pass
  // is at (the rules before it are not asked for any more).
  void Read(in_word* const* a, short n, const PatternRule* rule);
  const WordPositions& Positions() const { return positions_; }
  // The first rule from `rule` on that may find a start, or null when no
  // rule after it may; `rule` itself when the table has no index or the
  // array has no positions.
  const PatternRule* Next(const PatternRule* rule) const {
    if (index_ == nullptr || !positions_.Valid()) return rule;
    const int k = candidates_.Next(static_cast<int>(rule - table_));
    return k < 0 ? nullptr : table_ + k;
  }

 private:
  const PatternRule* table_;
  const RuleIndex* index_;
  WordPositions positions_;
  RuleSet candidates_;
  bool haveCandidates_ = false;
  PatternPresence candidatesOf_;  // what the words offered when candidates_ was worked out
};

// Tells whether applying a rule's result over a match changed anything that
// WordPositions reads.  A result changes tags only; one that may delete a
// word (a blank) or put a translation text (which tags a segment head's main
// word) is taken as a change.
class ResultWatch {
 public:
  // Before result r (may be null) is applied over entries start..end of a.
  ResultWatch(in_word* const* a, int start, int end, const char* r) : a_(a), start_(start), end_(end) {
    kept_ = r == nullptr || std::strpbrk(r, "` ") == nullptr;
    if (end - start >= kMax || start < 0) kept_ = false;
    for (int k = start; kept_ && k <= end; ++k) {
      if (a[k] == nullptr) kept_ = false;
      else types_[k - start] = a[k]->type;
    }
  }
  // After: true when every tag read is as it was.
  bool Unchanged() const {
    if (!kept_) return false;
    for (int k = start_; k <= end_; ++k) {
      if (a_[k] == nullptr || a_[k]->type != types_[k - start_]) return false;
    }
    return true;
  }

 private:
  static constexpr int kMax = 64;
  in_word* const* a_;
  int start_;
  int end_;
  bool kept_;
  unsigned char types_[kMax];
};

// MayStartAt for a rule; true for a rule built by hand.
inline bool RuleMayStartAt(const PatternRule& rule, in_word* const* a, short start, short n) {
  return rule.program == nullptr || MayStartAt(*rule.program, a, start, n);
}

// ---------------------------------------------------------------------------
// Text form of rule tables.

enum TableCellKind {
  kCellText,  // a quoted text, decoded
  kCellNull,  // NULL
  kCellWord,  // anything else, as written (blanks around it removed)
};

struct TableCell {
  TableCellKind kind = kCellWord;
  std::string text;  // the decoded bytes (kCellText) or the word as written (kCellWord)
};

typedef std::vector<TableCell> TableRow;

// Reads the rows of a table, one a line (LF or CR LF; the last line may lack
// its line end).  Returns 0, or the 1-based number of the first line that is
// not a well-formed row; rows then holds the rows before it.
int ReadTableRows(const char* data, std::size_t size, std::vector<TableRow>* rows);

// Reads a table of `columns` cells a row with a header row of words and a
// separator row of "---" cells before its rows.  Returns 0, or the 1-based
// number of the first line that is not well formed (a table without both
// head rows is bad at the first missing line).  header receives the header
// words, body the rows after the head (line k + 3 is body[k]).
int ReadHeadedTableRows(const char* data, std::size_t size, std::size_t columns,
                        std::vector<std::string>* header, std::vector<TableRow>* body);

// A text in the quoted notation, with the quotes.
std::string EncodeTableText(const std::string& bytes);
// One row as a line, without the line end.
std::string WriteTableRow(const TableRow& row);

// A plain decimal number cell of at most five digits whose value is at most
// max.  False for any other cell (value is then left as it was).
bool ParseTableNumber(const TableCell& cell, long max, long* value);

// Reads the rows of a table of numbered rules and checks each with
// valid(row, number), number being the rule number the row must carry (1, 2,
// ... in order).  Returns 0, or the 1-based line number of the first row that
// is not well formed or not valid.
int ReadRuleRows(const char* data, std::size_t size,
                 bool (*valid)(const TableRow& row, long number), std::vector<TableRow>* rows);

// A table of pattern rules in the form the build writes it (tools/
// tableimage.cpp): the decoded texts one after the other in a pool, each
// followed by a NUL, and for rule k (from 0) the place of its pattern and
// of its result (kNoPatternResult: NULL) in the pool and its action.
// The compiled programs of the rules are blocks (PatternProgram) one after
// the other in `programs`, rule k's at programs + program[k]; `index` is
// the RuleIndex of the rules.
struct PatternTableImage {
  static constexpr std::uint32_t kNoPatternResult = 0xFFFFFFFFu;
  const char* pool;
  const std::uint32_t* pattern;
  const std::uint32_t* result;
  const unsigned char* action;
  std::size_t count;
  const unsigned char* programs;
  const std::uint32_t* program;
  RuleIndexImage index;
};

// A table of pattern rules loaded from its text form: rows of four cells, the
// rule number (1, 2, ... in order), the pattern (a text), the result (a text
// or NULL) and the action value (0 to 255).  The table owns the texts its
// rules point to (or points into the image it was loaded from), so it is
// neither copied nor moved.
class PatternTable {
 public:
  PatternTable() { rules_.push_back(PatternRule{nullptr, nullptr, 0}); }
  PatternTable(const PatternTable&) = delete;
  PatternTable& operator=(const PatternTable&) = delete;

  // Replaces the table by the rules of the text.  Returns 0, or the 1-based
  // line number of the first bad row; on failure the table is left empty.
  int Load(const char* data, std::size_t size);
  // Replaces the table by the rules of the image, whose texts and programs
  // the rules point to (it must outlive the table).  Returns 0.
  int Load(const PatternTableImage& image);

  // The rules, ended by a record with a null pattern.
  const PatternRule* Rules() const { return rules_.data(); }
  // The number of rules (without the end record).
  std::size_t Count() const { return rules_.size() - 1; }
  // The rows as read (rule number, pattern, result, action); for a table
  // loaded from an image, made from its rules when first asked for.
  const std::vector<TableRow>& Rows() const;

 private:
  // The programs and the index of the rules; the index alone.
  void Compile();
  void Index();

  mutable std::vector<TableRow> rows_;
  std::vector<PatternRule> rules_;
  std::vector<PatternProgramPtr> programs_;
  std::unique_ptr<RuleIndex> index_;
};

// ---------------------------------------------------------------------------
// Tables embedded at build time.

// The bytes of one embedded table file (a NUL follows them).
struct EmbeddedTable {
  const unsigned char* data;
  std::size_t size;
};

// The tables loaded from embedded files are held where the program keeps
// them (a static object) until the process ends, and never taken apart: the
// end of a run spends no time freeing them.  Both holders below are meant to
// be static objects only.

// A fixed set of N rule tables (PatternTable, or any table with the same
// Load), each loaded from its embedded file when the set is built; a table
// that does not load stays empty and the others still load.  `status` is 0
// when every table loaded, else k + 1 for the first table[k] that did not.
template <class Table, int N>
struct EmbeddedTableSet {
  Table* const table = new Table[N];
  int status = 0;

  explicit EmbeddedTableSet(const EmbeddedTable (&files)[N]) {
    for (int k = 0; k < N; ++k) {
      if (table[k].Load(reinterpret_cast<const char*>(files[k].data), files[k].size) != 0 &&
          status == 0)
        status = k + 1;
    }
  }
  // The tables of the images the build wrote (each loads).
  explicit EmbeddedTableSet(const PatternTableImage* const (&images)[N]) {
    for (int k = 0; k < N; ++k) table[k].Load(*images[k]);
  }

  // Table n, counted from 1, for n from 1 to last; an empty table for any
  // other n.
  const Table& Numbered(int n, int last = N) const {
    static const Table empty;
    return n >= 1 && n <= last ? table[n - 1] : empty;
  }
};

// One table (any class with a default constructor and a Load like
// PatternTable::Load) loaded from its embedded file when built; `status` is
// what Load returned (0: loaded).
template <class Table>
struct EmbeddedTableOne {
  Table& table = *new Table;
  int status;

  explicit EmbeddedTableOne(const EmbeddedTable& file)
      : status(table.Load(reinterpret_cast<const char*>(file.data), file.size)) {}
};

// ---------------------------------------------------------------------------
// Matcher and applier.

// Alternatives after the bytes of a set or a gap: at most ten texts of at
// most 39 characters.
constexpr int kPatternMaxAlternatives = 10;
constexpr std::size_t kPatternAlternativeSize = 40;
typedef char PatternAlternative[kPatternAlternativeSize];

// The fourteen tags that "_N" stands for inside a set or a gap.
extern const char kPatternNounSet[];

// 1 when the word's text equals s ignoring letter case, or its lemma is set
// and equals s exactly; else 0.
short IsWordText(const in_word* w, const char* s);
// 1 when every character of x occurs in set (also for an empty x), else 0.
short AllInSet(const char* set, const char* x);
// 1 when some character of x occurs in set, else 0.
short AnyInSet(const char* set, const char* x);
// 1 when the word (its main word when it has one) has one of the m
// alternatives: an alternative holding ')' that occurs in its dictionary
// information, or one that passes IsWordText.
short WordHasAlternative(const in_word* w, const PatternAlternative* alts, short m);
// Puts text (null: an empty text) into the word's translation text, the
// buffer that `tran` points to, cut to what is left of the record's own
// `tranbuf`; a `tran` that does not point into `tranbuf` is set to it first.
void SetTranslationText(in_word* w, const char* text);
// A tag change by a rule: the previous tag is kept in `prevtag`, and a segment
// head (nonzero `savedtag`) keeps the new tag in `savedtag` too.
void SetWordTag(in_word* w, unsigned char c);

// What the matcher and the applier need from the parser.  The default bodies
// are those of the base parser; the parser classes override what they change.
// The tag hooks and the alternative tests address the parser's own word array
// through HookWord, whichever array the matcher or the applier was given.
class PatternHooks {
 public:
  virtual ~PatternHooks() = default;

  // Entry i of the parser's word array.
  virtual in_word* HookWord(short i) = 0;

  virtual short IsWordText(in_word* w, const char* s);
  // 1 when c is a Cyrillic letter of code page 866.
  virtual short IsLetter(int c);
  virtual short AllInSet(const char* set, const char* x);
  virtual short AnyInSet(const char* set, const char* x);
  // WordHasAlternative on HookWord(k).
  virtual short WordHasAlternative(short k, const PatternAlternative* alts, short m);
  // 1 when every word of the gap of g words from k has one of the
  // alternatives (each tested as WordHasAlternative), else 0.
  virtual short SpanHasAlternative(short k, short g, const PatternAlternative* alts, short m);
  // SetWordTag on HookWord(i) with the result character *c.
  virtual void SetTag(short i, const char* c);
  // SetTag.
  virtual void SetSubTag(short i, const char* c);
  // Nothing.
  virtual void BeforeSetTag(short i, const char* c);
};

// Matches pattern p against the word array a (its tag string t, n entries)
// from index start.  Returns the index of the last matched word, or 0 for no
// match; a match that takes no word (an empty pattern, for instance) is no
// match.  A malformed pattern never matches and is never read past its end.
short MatchPattern(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                   const char* p);
// MatchPattern over a compiled pattern: the same result as on its text.
// tagLimit, when given, keeps the length of the tag string (at most n) for
// the caller's next tries over the same array: -1 until it is worked out;
// the caller sets it back to -1 whenever the array or its tags may change.
short MatchProgram(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                   const PatternProgram& program, int* tagLimit = nullptr);
// MatchPattern of a rule: over its compiled form when it has one.
short MatchRule(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                const PatternRule& rule);

// Applies result r (may be null) to the words start..end (inclusive, the
// matcher's result) that pattern p matched, changing the records' tags and
// the tag string t.  Returns 1 when a blank (a deleted word) was applied,
// else 0; the parser keeps this value as its modified flag.  A malformed
// result ends the application at that point.
short ApplyResult(PatternHooks& hooks, in_word** a, char* t, short start, short end,
                  const char* p, const char* r);

#endif  // CONCEPT_PARSER_PATTERN_H_
