// The parser object: the word array and tag string of the current sentence,
// the tag-changing hooks that the result applier calls, thin editing and
// grouping wrappers, and Parse, which runs the rule passes over a sentence.
//
// Three classes form a chain: CParser, CChunkParser (phrase grouping, tag
// hooks) and CEnglishParser (the rule passes).  Only CEnglishParser is ever
// built, as a base of the engine facade; the passes are virtual, with default
// bodies here, so that every layer can override the ones it owns.
//
// Word array and tag string: entry k of `words` is the k-th record of the
// chain last built into it, character k of `tags` that record's `type`;
// entry 0 and the last entry are the '*' frame records, after the last entry
// come a null pointer and a NUL.  At most 512 entries are used.  A record
// tagged blank is a deleted word: it stays in the chain until the next
// rebuild unlinks and frees it.
#ifndef CONCEPT_PARSER_PARSER_H_
#define CONCEPT_PARSER_PARSER_H_

#include <cstddef>
#include <cstring>

#include "foundation/counters.h"
#include "foundation/strlex.h"
#include "lexicon/word.h"
#include "parser/pattern.h"
#include "parser/ruletrace.h"

class CEngineCore;
struct SettingsBlock;
struct DictionarySystem;

// Entries of the word and segment arrays (512 used, a null one, spare).
constexpr int kParserArraySize = 515;

// The word array as it was before an action of a rule pass: afterwards it
// tells whether the action kept every entry where it was, so that the
// words it retagged (noted in g_retagLog) are all that changed.  The
// entries are known unchanged while no array write has changed any
// (g_wordArrayEdits); a write that may have changed some counts as a change.
class ActionWatch {
 public:
  void Begin(short count) {
    count_ = count;
    edits_ = g_wordArrayEdits;
    g_retagLog.Clear();
  }
  bool OnlyRetagged(short count) const {
    return !g_retagLog.many && count == count_ && g_wordArrayEdits == edits_;
  }

 private:
  unsigned edits_ = 0;
  short count_ = 0;
};
// Bytes of each tag string.
constexpr std::size_t kParserTagsSize = 517;

// Tags with a fixed role in the parser's own code.
constexpr unsigned char kTagNoun = 'N';
constexpr unsigned char kTagVerb = 'V';
constexpr unsigned char kTagDeleted = ' ';
constexpr unsigned char kTagFrame = '*';
constexpr unsigned char kTagUnfound = 0x89;   // a word that is not in the dictionaries
constexpr unsigned char kTagEscaped = 0xA9;   // stands for a '[' or ']' (and '<', '>') tag
constexpr unsigned char kTagUnderscore = '_'; // an unfound word that begins with '_'

// The tag letters the passes, the sentence rules and the generator share, in
// their fixed order: the upper-case tags (29), the lower-case tags (18), the
// marks (4), the sense letters (23) and the grammar codes (10).  Repeated
// values are separate entries.
constexpr int kTagAlphabetSize = 84;
extern const unsigned char kTagAlphabet[kTagAlphabetSize];

// The grammar bits (word, bit) of a noun-or-verb's verbal features, which
// the chunk parser's rebuild clears on a word that has become a noun.
struct GramBitRef {
  int word;
  int bit;
};
inline constexpr GramBitRef kVerbalFeatureBits[] = {{6, 6}, {6, 27}, {8, 5}, {8, 12}, {8, 18}};

class CParser : public PatternHooks {
 public:
  // lang: the language code (at most 4 characters kept), or null for none.
  explicit CParser(const char* language = nullptr);
  ~CParser() override;
  CParser(const CParser&) = delete;
  CParser& operator=(const CParser&) = delete;

  // Takes the application object: its settings, dictionary system and
  // sentence queue.  Returns 1, or 0 when a tag string cannot be allocated.
  // A null engine returns 1 and leaves the parser unopened.
  short OpenParser(CEngineCore* e);
  // Frees the tag strings; the parser is unopened afterwards.
  void CloseParser();

  // Runs the sentence rules and, when they ran to their end (status 1), the
  // tag, lexical and feature passes.  c: the sentence's end character.
  virtual void Parse(short c, short b);
  // The passes.  The bodies here do nothing and return 0.
  virtual short RunSentenceRules();
  virtual short RunQuestionRules();
  virtual short RunTagRules();
  virtual short RunFeatureRules();
  virtual short RunLexicalRules();
  virtual short SpareHook7();
  virtual short SpareHook8();
  virtual short SpareHook9(short a, short b);
  virtual void SpareHook10();
  // Replaces the tags '[', ']', '<' and '>' of the words proper by 0xA9, so
  // that the tag string never holds the pattern language's brackets.
  virtual void EscapeTags();
  virtual void RunSegmentRules();
  // List-marker test over one line's tokens (parser/segrules.cpp): 0 for an
  // ordinary line, else the index of the last marker token, with the column
  // where the text after the marker begins in *p.
  virtual short ParseBullets(QueHead* q, short* p);
  // Whether ParseBullets may find a marker on a line whose first records
  // (at least one) are those of q, whatever the records after them: false
  // when every list-marker rule fails on them.
  bool ListMarkerMayBegin(QueHead* q);

  // Grouping.  The CParser bodies only build the array; CChunkParser groups.
  virtual short GroupSegments1();
  virtual short GroupWords1(QueHead* q, in_word** a, char* t);
  virtual short GroupSegments2();
  virtual short GroupWords2(QueHead* q, in_word** a, char* t);
  virtual short GroupSegments3();
  virtual short GroupWords3(QueHead* q, in_word** a, char* t);
  virtual void Ungroup();
  virtual void UngroupQueue(QueHead* q);

  // Tag hooks of the result applier; they always address `words`.
  in_word* HookWord(short i) override;
  void SetSubTag(short i, const char* c) override;
  void BeforeSetTag(short i, const char* c) override;
  void SetTag(short i, const char* c) override;

  // Matcher and applier over a given array, and over the parser's own ones.
  // ApplyResult leaves its result in `modified`.
  virtual short ApplyResult(in_word** a, char* t, short start, short end, const char* p,
                            const char* r);
  virtual short ApplyWordResult(short start, short end, const char* p, const char* r);
  virtual short MatchSegmentPattern(short start, const char* p);
  virtual short MatchPattern(in_word** a, const char* t, short start, short n, const char* p);
  virtual short MatchWordPattern(short start, const char* p);
  // MatchPattern of a table's rule: over its compiled form when it has one
  // (tagLimit and proven as for ::MatchProgram).
  // Inlined into the rule passes' loops, where most tries end at once.
  [[gnu::always_inline]] short MatchRule(in_word** a, const char* t, short start, short n,
                                         const PatternRule& rule, int* tagLimit = nullptr, bool proven = false) {
    return MatchRule(a, t, start, n, rule, rule.program, tagLimit, proven);
  }
  // MatchRule with the rule's compiled form (rule.program) given by the
  // caller, who has it at hand.
  [[gnu::always_inline]] short MatchRule(in_word** a, const char* t, short start, short n, const PatternRule& rule,
                                         const PatternProgram* program, int* tagLimit, bool proven) {
    CONCEPT_COUNT(kCountRulesTried);
    if (program == nullptr || g_ruleObserver != nullptr) [[unlikely]]
      return MatchRuleAside(a, t, start, n, rule, tagLimit, proven);
    const short r = ::MatchProgram(*this, a, t, start, n, *program, tagLimit, proven);
    if (r != 0) CONCEPT_COUNT(kCountRuleMatches);
    return r;
  }

  // Per-record hook of BuildWordArray; here it does nothing.
  virtual void NormalizeTag(in_word* w);
  // Builds array a and tag string t from q's chain: records tagged blank are
  // unlinked and freed with their members; at most 512 entries.  Stores the
  // count in `nwords`, clears `modified`, returns the count.
  virtual short BuildWordArray(QueHead* q, in_word** a, char* t);
  // BuildWordArray of the sentence queue into `words` and `tags`.
  virtual short RebuildTags();
  // RebuildTags for a sentence whose only changes since its array was last
  // built are retags through RetagLogged, all noted in `log`, and changes of
  // nothing the per-record hook reads but the tag: the array and the other
  // entries stand, so only the retagged words' tags and hooks are brought up
  // to date.  A retag to blank, a full log or a pending deletion rebuilds
  // the whole array.  An empty log (most actions retag nothing) is handled
  // here, without a call.
  short RebuildRetagged(const RetagLog& log) {
    if (log.n != 0 || log.many || modified != 0 || tags == nullptr) return RebuildRetaggedWords(log);
    CONCEPT_COUNT(kCountRebuilds);
    return nwords;
  }
  // RebuildTags at the start of a pass, unless the pass before left the
  // array as a rebuild would make it (`arrayFresh`); clears the flag.
  short RebuildForPass();

  // Edits of the sentence by index (see lexicon/word.h).
  virtual short ChangeSegments(short i, short j, short k);
  virtual short ChangeWords(short i, short j, short k);
  virtual short InsertWord(in_word* w, short i);
  virtual short InsertSegment(in_word* w, short i);
  virtual short MoveSegments(short i, short j, short k);
  virtual short MoveWords(short i, short j, short k);
  virtual short MoveSegments2(short i, short j, short k);
  virtual short MoveWords2(short i, short j, short k);

  CEngineCore* engine = nullptr;      // the application object; null until opened
  SettingsBlock* settings = nullptr;  // its settings block
  DictionarySystem* dicsys = nullptr; // its dictionary system
  short opened = 0;                   // 1 between OpenParser and CloseParser
  QueHead* que = nullptr;             // the sentence queue
  in_word* words[kParserArraySize] = {};
  in_word* segs[kParserArraySize] = {};
  short modified = 0;                 // a result deleted a word since the last rebuild
  // The sentence is as the last rebuild left it: set by a pass of Parse that
  // ends so, read and cleared by the pass after it.
  bool arrayFresh = false;
  char lang[5] = {};
  CStrLex lexer;                      // reads a literal gap target
  short nwords = 0;
  short nsegs = 0;
  char* tags = nullptr;               // kParserTagsSize bytes while opened
  char* segtags = nullptr;            // kParserTagsSize bytes while opened
  short endch = 0;                    // end character of the last sentence
  short parsearg2 = 0;

 private:
  // RebuildRetagged past its test for an empty log (called through the
  // table of virtual functions, as the build tools that read the rule
  // tables do not link the parser).
  virtual short RebuildRetaggedWords(const RetagLog& log);
  // MatchRule of a rule built by hand (no compiled form), or with the trace
  // tool's observer in force.
  short MatchRuleAside(in_word** a, const char* t, short start, short n, const PatternRule& rule,
                       int* tagLimit, bool proven);
};

// What a rule pass does after a match: it goes on trying the rule, leaves
// the rule, or ends.
enum class MatchFlow { kGoOn, kNextRule, kEndPass };

// The machinery of a pass's tries, as its handler of a match sees it: the
// start matrix, which it tells of every change it makes, and what the tries
// have read of the tag string, which it forgets whenever the array or its
// tags may have changed.
struct RuleTries {
  StartMatrix& starts;
  TagsRead& tags;
};

// One rule pass over the parser's word array: the rules of `table` in order,
// each tried at the starts the start matrix gives.  Trying a pattern changes
// nothing (not the count either), so after a failed try the next start is
// tried at once.  onMatch(tries, rule, i, r) handles a match of the rule over
// the entries i..r; it leaves in i where the rule's tries go on (the first
// start from there) and returns how the pass goes on.  tail: the entries at
// the end of the array where no try starts.  deletions: a word waiting to be
// deleted (`modified`) is deleted after the rule, with *fresh set (the array
// is as a rebuild makes it); while one waits, no rule is passed over.
// False when onMatch ended the pass.
template <class OnMatch>
[[gnu::always_inline]] inline bool RunRuleTable(CParser& p, const PatternRule* table, int tail, bool deletions,
                                                bool* fresh, OnMatch&& onMatch) {
  StartMatrix starts(table, p.words, &p.nwords, p.tags);
  TagsRead tags;
  RuleTries tries{starts, tags};
  // Whether the starts prove the word tests is a fact of the table: read
  // once, not again after every try (a try's call may change what the
  // compiler must assume of the matrix).
  const bool proven = starts.Proves();
  for (const PatternRule* rule = table, *const end = starts.End(); rule != end; ++rule) {
    if (!(deletions && p.modified != 0) && (rule = starts.NextRule(rule)) == nullptr) break;
    const StartTarget& target = starts.TargetOf(rule);
    StartCursor cursor(starts, rule);
    for (int i = cursor.From(0); i >= 0 && i < p.nwords - tail; i = cursor.From(i)) {
      short r;
      const int bound = p.nwords - tail;
      while ((r = tags.MayMatch(target, p.tags, i, p.nwords) && tags.MayFindText(target, p.words, p.tags, i, p.nwords)
                      ? p.MatchRule(p.words, p.tags, static_cast<short>(i), p.nwords, *rule, target.program,
                                    tags.Limit(), proven)
                      : 0) == 0) {
        i = cursor.AfterFailed(i);
        if (i < 0 || i >= bound) break;
      }
      if (r == 0) break;
      const MatchFlow flow = onMatch(tries, rule, i, r);
      if (flow == MatchFlow::kEndPass) return false;
      if (flow == MatchFlow::kNextRule) break;
    }
    if (deletions && p.modified != 0) {
      p.RebuildTags();
      *fresh = true;
      tags.Forget();
      starts.Changed();
    }
  }
  return true;
}

class CChunkParser : public CParser {
 public:
  CChunkParser() : CParser(nullptr) {}
  ~CChunkParser() override;

  // Like CParser::EscapeTags for '[' and ']' only; an unfound word ('?')
  // whose text begins with '_' gets the tag '_'.
  void EscapeTags() override;
  // Phrase grouping (parser/grouping.h): the sentence queue becomes one head
  // record per phrase, the other words in the head's `members`.
  short GroupWords1(QueHead* q, in_word** a, char* t) override;
  short GroupWords3(QueHead* q, in_word** a, char* t) override;
  // SetTag; a word that becomes 'V' loses its number when it was a 'z' word
  // (a 'Z' head).
  void SetSubTag(short i, const char* c) override;
  // Before a word becomes 'V': a 'u' word without E6.24 loses its tense, a
  // 'z' word its number.
  void BeforeSetTag(short i, const char* c) override;
  // Clears noun features of former 'Z'/'z' words, settles `prevtag` of 'G',
  // 'E' and 'V' words, keeps a 'V' or 'S' tag in `savedtag`.
  void NormalizeTag(in_word* w) final;
  // CParser::BuildWordArray with the hook above called directly.
  short BuildWordArray(QueHead* q, in_word** a, char* t) override;
};

class CEnglishParser : public CChunkParser {
 public:
  CEnglishParser() = default;
  ~CEnglishParser() override {}

  // The sentence rules (rules/driver.cpp).  Returns 1 when they ran to their
  // end, 0 when an action ended them early.  It stays the first virtual
  // function of this class that is defined out of line, so that the class's
  // table of virtual functions lives with it in the rules library.
  short RunSentenceRules() override;
  // The question pass (parser/tagrules.cpp): the question rules over the
  // word array; returns `modified` at its end.
  short RunQuestionRules() override;
  // The tag rule pass (parser/tagrules.cpp); returns 1.
  short RunTagRules() override;
  // The segment rules (parser/segrules.cpp), run after the translations have
  // been chosen.
  void RunSegmentRules() override;
  // The feature rule pass (parser/featrules.cpp); returns `modified`.
  short RunFeatureRules() override;
  // The lexical rules carried by dictionary entries (parser/lexrules.cpp).
  short RunLexicalRules() override;
};

#endif  // CONCEPT_PARSER_PARSER_H_
