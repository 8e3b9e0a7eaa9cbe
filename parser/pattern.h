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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/counters.h"
#include "lexicon/word.h"

struct PatternProgram;
class RuleStarts;

// One rule of a rule table.  A table is an array of them ended by a record
// whose pattern is null.
struct PatternRule {
  const char* pattern;   // the pattern text; null ends the table
  const char* result;    // the result text; null: the rule changes no tag by itself
  unsigned char action;  // 0: apply the result; else a built-in action of the owning pass
  // The pattern in the matcher's form, read when the table was loaded; null
  // for a rule built by hand (the matcher then reads the text).
  const PatternProgram* program = nullptr;
  // The start automaton of the loaded table the rule belongs to; null for a
  // rule built by hand.
  const RuleStarts* starts = nullptr;
};

// A set of byte values (tags), one bit each.
struct TagSet {
  std::uint64_t bits[4] = {0, 0, 0, 0};

  void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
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

// A pattern read into the matcher's form: the tests on its fixed beginning
// and the steps (parser/pattern.cpp).  `span` is the number of words the
// fixed beginning takes: a match needs that many words from its start.
// At most kMaxPatternSlots word tests are kept, the first ones; the start
// automaton of a table is made from them.  Each test more is an offset more
// that the start matrix works out at every position of every pass, and a
// fourth or later test turns away almost no start the first three let
// through: three cost least.
// A step the tests decide (a tag, a set of tags, any word) need not run
// again at a start that passed them.
// The record heads a block of `size` bytes that holds, after it, its
// `nsteps` steps and their texts and alternatives, found by their places in
// the block.  The block holds no pointer: the build writes the programs of
// the program's own tables as data, used where they lie
// (PatternTableImage).
constexpr int kMaxPatternSlots = 3;
struct PatternProgram {
  // What a try from a start that passed the word tests reads before the
  // steps comes first, in the first 64 bytes of the block (blocks begin on
  // a 64-byte line): a pass tries rules spread over the whole table, and
  // most tries end here.
  std::uint32_t nsteps = 0;
  // The leading steps that the word tests decide alone, and the words they
  // take: a start that passed the tests goes on from there.
  std::uint32_t provenSteps = 0;
  int provenWords = 0;
  // When the step after the proven ones tests a word's text: the first
  // bytes of its text, up to four, the rest NUL; the tested word's text
  // (ignoring case) or its lemma must begin so for the test to pass (a try
  // most often fails there).  All NUL: no such test.
  char nextText[4] = {0, 0, 0, 0};
  // The tags the tag string may hold at the word after those steps for a
  // try from such a start to go on (a test most tries fail).
  TagSet nextTags;
  int span = 0;
  bool never = false;  // no start can match (a malformed or empty beginning)
  std::uint32_t size = 0;
  // The tags a try from any start needs its first word to have.
  TagSet firstTypes;
  int nslots = 0;
  PatternSlot slots[kMaxPatternSlots];
};
static_assert(offsetof(PatternProgram, nextTags) + sizeof(TagSet) <= 64);
// The alignment of a program's block and the unit of its size.
constexpr std::size_t kProgramAlign = 64;

struct PatternProgramDeleter {
  void operator()(PatternProgram* p) const;
};
typedef std::unique_ptr<PatternProgram, PatternProgramDeleter> PatternProgramPtr;

// Reads pattern p (not null) into the matcher's form.  Any text compiles: a
// malformed element becomes a step that fails, where the matcher would stop.
PatternProgramPtr CompilePattern(const char* p);
// The start automaton of a loaded table: which of its rules may begin a
// match at a position, read from the words at the offsets of their fixed
// beginnings.  For each offset o there are sets of rules (one bit each, by
// their place in the table): by the tag of the word o places after the
// start, the rules whose word test there lets the tag through (a rule with
// no tag test there is in every one); by the first byte of the tested
// word's text, the rules whose text test there lets it through (a rule with
// no text test there is in every one); by the first byte of its lemma, the
// rules whose text test there names it.  The rules that may start at a
// position are those of the row by the words left from it (a match needs
// its fixed beginning's words, and a rule that can match nowhere is in no
// row) and, at every offset, of the tag set and of the text or lemma set of
// the word there.  Bytes that every set treats alike share a class.
struct RuleStartImage {
  std::uint32_t nw = 0;       // words of a set of rules
  std::uint32_t offsets = 0;  // the offsets tested: 0 to offsets - 1
  std::uint32_t lengths = 0;  // rows by the words left: 0 to lengths - 1, the last for that many or more
  std::uint32_t tagClasses = 0;
  std::uint32_t textClasses = 0;
  std::uint32_t lemmaClasses = 0;  // class 0: a word without a lemma, and every byte no test names
  std::uint64_t textOffsets = 0;   // bit o: a rule tests a text at offset o (else every text set holds every rule)
  // The class of each byte: 256 by tag, 256 by the first byte of a text,
  // 256 by the first byte of a lemma.
  const std::uint16_t* classes = nullptr;
  // For each offset the rows of the tag classes, of the text classes and of
  // the lemma classes; then the rows by the words left.
  const std::uint64_t* rows = nullptr;

  std::size_t RowWords() const {
    return (static_cast<std::size_t>(offsets) * (tagClasses + textClasses + lemmaClasses) + lengths) * nw;
  }
};
constexpr std::size_t kRuleStartClasses = 3 * 256;

// False when the word text test of a text that begins with the bytes of
// `first` (four, NUL after a shorter text) cannot pass on word w (its
// main word when it has one): neither its text ignoring case nor its
// lemma begins so.
bool MayBeginAsText(const in_word* w, const char (&first)[4]);

// What a try of a rule needs of the tag string after the words its proven
// steps take, when the first step after them is a gap whose target is a
// tag of a set or a run of tags: the first tag of the set (the run's first
// tag) from there on, with only tags of the gap's set before it when the
// gap's tags are tested.  Tags are kept as bits by their low six bits:
// tags that share a bit stand for each other, which lets through more
// tries than the matcher takes, never fewer.  When the gap's target is a
// word text: a word from there on, before the tag string ends, a null
// entry or a tag that ends the gap, whose text or lemma may be the text
// (MayBeginAsText on its first bytes).
// A pass reads the target of every rule it tries: each lies in a line of
// its own.
struct alignas(64) StartTarget {
  std::uint64_t tags = 0;   // the bits of the target's tags (0: nothing is needed)
  std::uint64_t gap = ~std::uint64_t{0};  // the bits of the tags the gap may hold
  unsigned char words = 0;  // the words the proven steps take
  bool text = false;        // the target is a word text
  char first[4] = {0, 0, 0, 0};  // its first bytes, the rest NUL
  TagSet stop;              // the tags that end the gap
  // The rule's compiled pattern, here so that a try that fails reads
  // nothing of the rule's own record.
  const PatternProgram* program = nullptr;
};
static_assert(sizeof(StartTarget) == 64);
constexpr std::uint64_t TagBit(unsigned char tag) { return std::uint64_t{1} << (tag & 63); }

// The start automaton of the rules of a loaded table.
class RuleStarts {
 public:
  // Over the n rules from rules (their compiled forms are read now).
  RuleStarts(const PatternRule* rules, std::size_t n);
  // Over the rules whose automaton the build wrote (used where it lies).
  RuleStarts(const PatternRule* rules, const RuleStartImage& image);
  RuleStarts(const RuleStarts&) = delete;
  RuleStarts& operator=(const RuleStarts&) = delete;

  // The first rule of the table.
  const PatternRule* Rules() const { return rules_; }
  // The arrays (valid while the automaton lives).
  const RuleStartImage& Image() const { return image_; }

  // The rules a word lets through at each offset, its tag test and its
  // text or lemma test taken together, and the test of the tag string
  // there: `offsets` rows of `nw` words from the returned place in
  // WordRows().  raw: the word's tag, the first byte of its tested text,
  // from bit 16 0x100 | the first byte of its lemma when it has one, and
  // from bit 25 the class of the tag string's byte there (StringClass).
  // The rows of a kind of word are worked out when such a word is first
  // met and kept (the tables live as long as the program, and words of few
  // kinds occur), so a position's start rows are a few ANDs.
  std::uint32_t WordRowsOf(std::uint32_t raw) const {
    const RuleStartImage& im = image_;
    if (im.offsets == 0) return 0;
    // The places of the words met last, by what they offer.
    KeyCache& met = keyCache_[(raw * 0x9E3779B1u) >> (32 - kKeyCacheBits)];
    if (met.at != 0 && met.raw == raw) return met.at;
    met.raw = raw;
    met.at = KindRowsOf(raw);
    return met.at;
  }
  // The tag string's test.  A rule whose try goes on after its proven
  // words with a gap towards a tag target fails (TagsRead::MayMatch)
  // unless the tag string's byte right after those words is a target tag
  // or a tag the gap may hold, by their bits.  Such a byte, when the
  // words end within the tested offsets, is read with the words, by its
  // class: its bit (0 to 63), the NUL that ends the string
  // (StringNul()) or a byte not read (StringUnread(), the last).  A table
  // without such a rule has the one class 0.
  bool ReadsStrings() const { return stringClasses_ != 1; }
  std::uint32_t StringClass(char tag) const {
    return tag == '\0' ? 64 : static_cast<unsigned char>(tag) & 63;
  }
  std::uint32_t StringNul() const { return stringClasses_ - 2; }
  std::uint32_t StringUnread() const { return stringClasses_ - 1; }
  // The rows of the kinds of words met so far; the first nw words let
  // every rule through.  Valid until the next WordRowsOf.
  const std::uint64_t* WordRows() const { return wordRows_.data(); }
  // What a try of rule k (from 0) needs after its proven words.
  const StartTarget& Target(std::size_t k) const { return targets_[k]; }
  // The number of rules.
  std::size_t Count() const { return targets_.size(); }

 private:
  // WordRowsOf without the places of the words met last.
  std::uint32_t KindRowsOf(std::uint32_t raw) const {
    const RuleStartImage& im = image_;
    const std::uint16_t* c = im.classes;
    const std::uint32_t lemma = (raw >> 24 & 1) != 0 ? c[512 + (raw >> 16 & 0xFF)] : 0;
    const std::size_t kind = (static_cast<std::size_t>(c[raw & 0xFF]) * im.textClasses + c[256 + (raw >> 8 & 0xFF)]) *
                                 im.lemmaClasses + lemma;
    const std::uint32_t sclass = stringClasses_ == 1 ? 0 : raw >> 25;
    if (kinds_ != nullptr && kinds_[kind] != 0) {
      if (stringClasses_ == 1) return kinds_[kind];
      const std::uint32_t at = stringKinds_[kinds_[kind] - 1 + sclass];
      if (at != 0) return at;
    }
    return LayWordRows(kind, sclass);
  }
  std::uint32_t LayWordRows(std::size_t kind, std::uint32_t sclass) const;
  // Reads the targets of the rules and their tests of the tag string.
  void ReadTargets();

  const PatternRule* rules_;
  RuleStartImage image_;
  std::vector<std::uint16_t> classes_;  // the arrays of an automaton built here
  std::vector<std::uint64_t> rows_;
  // By kind of word (its tag, text and lemma classes): the place of its
  // rows in wordRows_, 0 until it is first met; when the table tests the
  // tag string, 1 + where its places by class of the byte begin in
  // stringKinds_ (0: not laid yet).  Few of the kinds occur: the array is
  // taken zeroed from the system (calloc), and only the pages of the kinds
  // met are ever touched.
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  mutable std::unique_ptr<std::uint32_t[], Free> kinds_;
  mutable std::vector<std::uint64_t> wordRows_;
  mutable std::vector<std::uint32_t> stringKinds_;
  // 2,048 entries, 16 KiB: with 512, kinds that shared an entry pushed
  // each other out and about one ask in five worked the place out again.
  static constexpr int kKeyCacheBits = 11;
  struct KeyCache {
    std::uint32_t raw = 0;
    std::uint32_t at = 0;  // 0: empty (the rows of a kind never lie at 0)
  };
  mutable KeyCache keyCache_[1 << kKeyCacheBits];
  std::vector<StartTarget> targets_;  // by rule
  // The tag string's test: the classes (a class a bit, 64 the NUL), and
  // the rules that make it, each with the offset of the byte and
  // the bits of the tags it may have.
  std::uint32_t stringClasses_ = 1;
  struct StringTest {
    std::uint32_t rule;
    std::uint32_t offset;
    std::uint64_t tags;
  };
  std::vector<StringTest> stringTests_;
  // By class of the byte: at each offset the rules the tag string's test
  // lets through, worked out when the class is first met.
  mutable std::vector<std::uint64_t> stringRows_;
  mutable std::vector<bool> stringRowsLaid_;
  const std::uint64_t* StringRows(std::uint32_t sclass) const;
};

// The automaton of a table (its first rule); null when the table was not
// loaded whole from its text form (a table built by hand, or part of one).
inline const RuleStarts* StartsOf(const PatternRule* table) {
  return table != nullptr && table->starts != nullptr && table->starts->Rules() == table ? table->starts
                                                                                          : nullptr;
}

// The words whose tags (or the first bytes of whose texts) a rule action
// changed in place since the log was cleared: a pass clears it before an
// action and, when the action left the word array as it was, has its start
// matrix read only these words again.
struct RetagLog {
  static constexpr int kWords = 8;
  in_word* words[kWords] = {};
  int n = 0;
  bool many = false;  // more words than the log holds

  void Clear() {
    n = 0;
    many = false;
  }
  void Note(in_word* w) {
    for (int k = 0; k < n; ++k) {
      if (words[k] == w) return;
    }
    if (n < kWords) {
      words[n++] = w;
    } else {
      many = true;
    }
  }
};
// Initialised as the program starts: its uses need no check that it was.
inline thread_local constinit RetagLog g_retagLog;

// w's tag := tag, noted in g_retagLog when it changes: every action of the
// rule passes retags a word in place through here.
inline void RetagLogged(in_word* w, unsigned char tag) {
  if (w == nullptr || w->type == tag) return;
  w->type = tag;
  g_retagLog.Note(w);
}

// The rules of a table that may start at each position of a word array: a
// rule x position matrix worked out by the table's automaton, and worked
// out again only at the positions whose tests read a word (or a byte of
// the tag string) that changed.
// Every start it gives has passed the word tests of the rule's fixed
// beginning (MatchProgram may begin after them).  Over a table without an
// automaton (rules built by hand) every rule may start anywhere.
class StartMatrix {
 public:
  // Over the array `words` of *count entries (a null entry ends a run of
  // words: no match reaches over it), which the pass changes in place; the
  // array is read when first asked about.  tags, when given, is the tag
  // string the pass tries the rules over (TagsRead::MayMatch comes first in
  // every try): the matrix then gives no start that MayMatch turns away at
  // the first tag after the proven words.  The pass changes the string
  // only before it tells the matrix of a change (ResultApplied, Retagged,
  // Changed), and the matrix then reads the whole string again.
  StartMatrix(const PatternRule* table, in_word* const* words, const short* count, const char* tags = nullptr);
  ~StartMatrix();
  StartMatrix(const StartMatrix&) = delete;
  StartMatrix& operator=(const StartMatrix&) = delete;

  // The arrays of a matrix.
  struct Room {
    std::vector<std::uint32_t> raw, fresh, keys;
    std::vector<std::uint64_t> rows, cols, moved, any;
    std::vector<char> tags;
  };

  // The array changed (its words, their count): it is read again when next
  // asked about.
  void Changed() {
    stale_ = true;
    seen_ = nullptr;
  }
  // Result r was applied over the entries from..to: a result changes the
  // tags there only, but one that puts a translation text may tag another
  // word (a segment head's main word), and the array is read whole.
  void ResultApplied(const char* r, int from, int to);
  // Only the words of the log changed, in place, since the array was read
  // (it holds the same entries): their entries are read again.  A logged
  // record that is no entry is no word the matrix reads.  The tag string
  // is read again even when no word was retagged; most often it is as read.
  void Retagged(const RetagLog& log) {
    if (stale_ || (log.n == 0 && (!strings_ || TagsAsRead()))) return;
    RetaggedWords(log);
  }
  // The first rule from `rule` on that may start at some position, or null.
  const PatternRule* NextRule(const PatternRule* rule) {
    // Most often the next rule with a start lies in the block of rules
    // the pass is at, and the matrix is as it was read.
    const std::size_t from = static_cast<std::size_t>(rule - table_);
    if (!stale_ && image_ != nullptr && (from >> 6) == floor_) {
      const std::uint64_t b = any_[floor_] & (~std::uint64_t{0} << (from & 63));
      if (b != 0) {
        const std::size_t r = (from & ~std::size_t{63}) + static_cast<std::size_t>(__builtin_ctzll(b));
        Remember(table_ + r, 0, cols_[r * pw_]);  // the pass asks for its first start next
        return table_ + r;
      }
    }
    return FindRule(rule);
  }
  // The first position from `from` on at which the rule may start, or -1.
  int NextStart(const PatternRule* rule, int from) {
    std::uint64_t later = 0;
    return NextStart(rule, from, &later);
  }
  // NextStart, which also puts in *later the rule's positions after the
  // one found in the same word of positions, as the matrix stands (left as
  // it was when none is found or none are at hand: ask again).
  int NextStart(const PatternRule* rule, int from, std::uint64_t* later) {
    // A pass asks for the starts of one rule in order while the matrix
    // stays as it is: the word of positions last read answers most asks.
    if (rule == seen_ && (from >> 6) == seenWord_) {
      const std::uint64_t b = seenBits_ & (~std::uint64_t{0} << (from & 63));
      if (b != 0) {
        *later = b & (b - 1);
        return seenWord_ * 64 + __builtin_ctzll(b);
      }
      if (seenLast_) return -1;
    }
    const std::size_t r = static_cast<std::size_t>(rule - table_);
    if (stale_ || image_ == nullptr || (r >> 6) != floor_) return Settle(rule, from, later);
    CONCEPT_COUNT(kCountStartSearches);
    if (from < 0) from = 0;
    if (from >= n_) return -1;
    const std::uint64_t* col = cols_.data() + r * pw_;
    int q = from >> 6;
    std::uint64_t b = col[q] & (~std::uint64_t{0} << (from & 63));
    while (b == 0) {
      if (++q >= pw_) return -1;
      b = col[q];
    }
    Remember(rule, q, col[q]);
    *later = b & (b - 1);
    return q * 64 + __builtin_ctzll(b);
  }
  // True when the starts given have passed the fixed beginnings' word tests.
  bool Proves() const { return image_ != nullptr; }
  // The table's end record: a pass stops there without reading the
  // records of the rules it passed over.
  const PatternRule* End() const { return end_; }
  // What a try of the rule at a start given needs after the proven words
  // (nothing over a table without an automaton: its starts prove nothing).
  const StartTarget& TargetOf(const PatternRule* rule) const {
    static const StartTarget none;
    return image_ != nullptr ? starts_->Target(static_cast<std::size_t>(rule - table_)) : none;
  }

 private:
  // NextRule when the array changed, the rule lies in another block than
  // the pass was at, or the table has no automaton.
  const PatternRule* FindRule(const PatternRule* rule);
  // NextStart when the array changed, the pass moved on to other rules or
  // the table has no automaton.
  int Settle(const PatternRule* rule, int from, std::uint64_t* later);
  // Works out the rows of positions lo..hi; fresh: they are all empty, and
  // so are the rules' sets of positions.
  void Work(int lo, int hi, bool fresh = false);
  // What the word at position p offers the tests: its tag, the first
  // bytes of its tested word's text and lemma, and the class of the tag
  // string's byte there (0xFFFFFFFF for a null entry).
  std::uint32_t RawOf(int p) const {
    const in_word* word = words_[p];
    if (word == nullptr) return 0xFFFFFFFFu;
    const in_word* w = word->mainword != nullptr ? word->mainword : word;
    std::uint32_t raw = word->type | static_cast<std::uint32_t>(static_cast<unsigned char>(w->text[0])) << 8;
    if (w->lemma != nullptr) raw |= (0x100u | static_cast<unsigned char>(w->lemma[0])) << 16;
    return raw | StringClassAt(p) << 25;
  }
  std::uint32_t StringClassAt(int p) const { return strings_ ? starts_->StringClass(tags_[p]) : noString_; }
  // Where the rows of what a word offers lie (kNoWord for a null entry).
  std::uint32_t KeyOf(std::uint32_t raw) const { return raw == 0xFFFFFFFFu ? raw : starts_->WordRowsOf(raw); }
  // Reads the array: only the words between its unchanged beginning and
  // its unchanged end are worked out again.
  void Read();
  // Lays the matrix out anew, every position worked out.
  void Layout();
  // Keeps the tag string as the matrix has read it.
  void KeepTags();
  // True when the tag string is as the matrix read it, over as many entries.
  bool TagsAsRead() const {
    return image_ != nullptr && *count_ == n_ &&
           std::memcmp(tags_, tagsRead_.data(), static_cast<std::size_t>(n_)) == 0;
  }
  // Retagged past its quick answer.
  void RetaggedWords(const RetagLog& log);
  // Reads the array when it changed, and notes that the pass is at rule r:
  // the rules before it are not asked about any more, and their rows are
  // no longer worked out (asked about again, they are laid out anew).
  void At(std::size_t r) {
    if ((r >> 6) < floor_) {
      floor_ = r >> 6;
      laid_ = false;
      stale_ = true;
    }
    if ((r >> 6) != floor_) seen_ = nullptr;
    floor_ = r >> 6;
    if (stale_) Read();
  }

  // The word `word` of the positions of `rule` is `bits`, as the matrix
  // stands until it next changes.
  void Remember(const PatternRule* rule, int word, std::uint64_t bits) {
    seen_ = rule;
    seenWord_ = word;
    seenLast_ = word + 1 >= pw_;
    seenBits_ = bits;
  }

  const PatternRule* table_;
  const PatternRule* end_;
  const RuleStarts* starts_ = nullptr;
  const RuleStartImage* image_ = nullptr;
  int reach_ = 0;  // how far back from a word its key is read: the positions up to and including it
  in_word* const* words_;
  const short* count_;
  const char* tags_;
  bool strings_ = false;        // the table tests the tag string, and it is given
  std::uint32_t noString_ = 0;  // the class of a byte not read
  bool stale_ = true;
  bool laid_ = false;  // laid out once
  int n_ = 0;         // the count read
  int pw_ = 0;     // words of a set of positions
  int nulls_ = 0;  // null entries among the n_
  std::size_t floor_ = 0;  // the first word of the rule sets still asked for
  const PatternRule* seen_ = nullptr;  // the rule last asked about (null: none since the matrix changed)
  int seenWord_ = 0;
  bool seenLast_ = false;  // no position of the rule lies after that word
  std::uint64_t seenBits_ = 0;
  // Empties the rules' sets of positions (the sets of the rules in any_).
  void ClearSets();
  // The room of the matrix, taken from the matrices of earlier passes and
  // handed on to later ones (no allocation in most passes).
  static Room* TakeRoom();
  Room* room_;
  std::vector<std::uint32_t>& raw_;    // by position: what its word offers (RawOf)
  std::vector<std::uint32_t>& keys_;   // by position: where its word's rows lie (KeyOf)
  std::vector<std::uint32_t>& fresh_;  // what the words offer as read, before it is compared
  std::vector<char>& tagsRead_;        // the tag string as the matrix last read it
  std::vector<std::uint64_t>& rows_;   // by position: the rules that may start there
  std::vector<std::uint64_t>& cols_;   // by rule: the positions where it may start
  std::vector<std::uint64_t>& moved_;  // the rules' positions as they are moved
  std::vector<std::uint64_t>& any_;    // the rules that may start somewhere
};

// The starts of one rule, in order, as a pass tries them: while its tries
// fail (a failed try changes nothing) the next start is taken from the
// positions kept here, without asking the matrix.
class StartCursor {
 public:
  StartCursor(StartMatrix& matrix, const PatternRule* rule) : matrix_(matrix), rule_(rule) {}
  // The first start from `from` on, or -1: asked of the matrix (after a
  // match, which may have changed the array).
  [[gnu::always_inline]] int From(int from) {
    std::uint64_t later = 0;
    const int i = matrix_.NextStart(rule_, from, &later);
    later_ = later;
    return i;
  }
  // The start after start i, whose try failed, or -1.
  [[gnu::always_inline]] int AfterFailed(int i) {
    if (later_ == 0) return From(i + 1);
    const int next = (i & ~63) + __builtin_ctzll(later_);
    later_ &= later_ - 1;
    return next;
  }

 private:
  StartMatrix& matrix_;
  const PatternRule* rule_;
  std::uint64_t later_ = 0;  // the rule's positions after the last start given, in its word
};

// What a pass has read of its tag string while its tries fail (a failed
// try changes nothing): the string's length as the matcher reads it.  The
// pass forgets it whenever the array or its tags may change.
class TagsRead {
 public:
  // The length kept for the matcher (-1: not read).
  int* Limit() { return &limit_; }
  void Forget() {
    limit_ = -1;
    textTarget_ = nullptr;
  }
  // False when the try at start (a start the matrix gave) of a rule that
  // needs `target` fails at its first gap: t is the tag string of n
  // entries.  The tags are read from the end of the proven words up to
  // the first that may be the target or that the gap may not hold.
  bool MayMatch(const StartTarget& target, const char* t, int start, int n) {
    if (target.tags == 0 || t == nullptr) return true;
    if (limit_ < 0) limit_ = ReadLimit(t, n);
    for (int j = start + target.words; j < limit_; ++j) {
      const std::uint64_t bit = TagBit(static_cast<unsigned char>(t[j]));
      if ((bit & target.tags) != 0) return true;
      if ((bit & target.gap) == 0) return false;
    }
    return false;  // no target up to the end
  }
  // False when the try at start of a rule that needs `target` fails at its
  // first gap, whose target is a word text: a is the word array of n
  // entries.  A search that found no word that may be the target is kept:
  // a try of the same target from a later start up to where that search
  // ended fails alike.
  bool MayFindText(const StartTarget& target, in_word* const* a, const char* t, int start, int n) {
    if (!target.text || a == nullptr || t == nullptr) return true;
    const int from = start + target.words;
    if (&target == textTarget_ && from >= textFrom_ && from <= textEnd_) return false;
    int k = from;
    for (; k < n; ++k) {
      if (t[k] == '\0' || a[k] == nullptr) break;
      if (MayBeginAsText(a[k], target.first)) return true;
      if (target.stop.Has(static_cast<unsigned char>(t[k]))) break;
    }
    textTarget_ = &target;
    textFrom_ = from;
    textEnd_ = k;
    return false;
  }

 private:
  static int ReadLimit(const char* t, int n);

  int limit_ = -1;
  // The last search for a word text target that found none: from textFrom_
  // up to textEnd_, where it ended.
  const StartTarget* textTarget_ = nullptr;
  int textFrom_ = 0;
  int textEnd_ = -1;
};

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
// the other in `programs`, rule k's at programs + program[k]; `starts` is
// the start automaton of the rules.
struct PatternTableImage {
  static constexpr std::uint32_t kNoPatternResult = 0xFFFFFFFFu;
  const char* pool;
  const std::uint32_t* pattern;
  const std::uint32_t* result;
  const unsigned char* action;
  std::size_t count;
  const unsigned char* programs;
  const std::uint32_t* program;
  RuleStartImage starts;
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
  // The programs and the start automaton of the rules.
  void Compile();

  mutable std::vector<TableRow> rows_;
  std::vector<PatternRule> rules_;
  std::vector<PatternProgramPtr> programs_;
  std::unique_ptr<RuleStarts> starts_;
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

// Matches pattern p against the word array a (n entries) and its tag string
// t (n bytes: a NUL among them ends the string for the gap searches) from
// index start.  Returns the index of the last matched word, or 0 for no
// match; a match that takes no word (an empty pattern, for instance) is no
// match.  A malformed pattern never matches and is never read past its end.
short MatchPattern(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                   const char* p);
// MatchPattern over a compiled pattern: the same result as on its text.
// proven: the start has passed the program's word tests (a StartMatrix
// start), so the steps they decide are not run again.
// tagLimit, when given, keeps the length of the tag string (at most n) for
// the caller's next tries over the same array: -1 until it is worked out;
// the caller sets it back to -1 whenever the array or its tags may change.
// MatchProgram by running the steps (parser/pattern.cpp).
short MatchProgramSteps(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                        const PatternProgram& program, int* tagLimit, bool proven);
inline short MatchProgram(PatternHooks& hooks, in_word** a, const char* t, short start, short n,
                          const PatternProgram& program, int* tagLimit = nullptr, bool proven = false) {
  if (a != nullptr && t != nullptr && start >= 0) {
    if (proven) {
      const int i = start + program.provenWords;
      // A start that passed the word tests matches a pattern they decide whole.
      if (program.provenSteps == program.nsteps) return i - 1 >= start ? static_cast<short>(i - 1) : 0;
      if (i >= n || a[i] == nullptr || !program.nextTags.Has(static_cast<unsigned char>(t[i]))) return 0;
      if (program.nextText[0] != 0 && !MayBeginAsText(a[i], program.nextText)) return 0;
    } else if (start >= n || a[start] == nullptr || !program.firstTypes.Has(a[start]->type)) {
      return 0;
    }
  }
  return MatchProgramSteps(hooks, a, t, start, n, program, tagLimit, proven);
}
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
