// The parser object: word array, tag hooks, wrappers and Parse.
#include "parser/parser.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/counters.h"
#include "lexicon/engine_core.h"
#include "parser/grouping.h"
#include "parser/ruletrace.h"

const unsigned char kTagAlphabet[kTagAlphabetSize] = {
    // upper-case tags
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
    'S', 'T', 'U', 'V', 'W', 'X', 'Y', 0xE9, 0xE8, 0xEA, 'Z',
    // lower-case tags
    'a', 'b', 'd', 'e', 'f', 'g', 'h', 'j', 'l', 'n', 'p', 'r', 's', 'v', 'w', 'x', 'y', 'z',
    // marks: deleted, joined ',' or 'C', not in the dictionaries, frame
    ' ', '&', 0x89, '*',
    // sense letters
    '^', 0x80, 0x9F, 0x88, 0x8C, 0x8C, 0x97, 0x8F, 0xA4, 0x92, 0xA1, 0xA3, 0xA8, 0xA9, 0xA4,
    0xAA, 0xAD, 0xAB, 0xA8, 0xA3, '1', '2', '3',
    // grammar codes
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xE4};

namespace {

// The lexer's delimiters: the characters that end a literal gap target.
const char kGapTargetDelimiters[] = "`~<[!";

bool TagIn(unsigned char c, const char* set) {
  return c != 0 && std::strchr(set, c) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// CParser

CParser::CParser(const char* language) : lexer(kGapTargetDelimiters) {
  if (language != nullptr) {
    std::strncpy(lang, language, sizeof(lang) - 1);
    lang[sizeof(lang) - 1] = '\0';
  }
}

// The tag strings belong to an open parser; a parser destroyed while open
// gives them back here rather than losing them.
CParser::~CParser() { CloseParser(); }

short CParser::OpenParser(CEngineCore* e) {
  if (opened != 0) CloseParser();
  if (e == nullptr) return 1;
  engine = e;
  dicsys = e->dicsys;
  settings = e->settings;
  if (tags == nullptr) {
    tags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    if (tags == nullptr) return 0;
  }
  if (segtags == nullptr) {
    segtags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    if (segtags == nullptr) return 0;
  }
  que = &e->queues[0];
  opened = 1;
  return 1;
}

void CParser::CloseParser() {
  std::free(tags);
  tags = nullptr;
  std::free(segtags);
  segtags = nullptr;
  opened = 0;
}

void CParser::Parse(short c, short b) {
  endch = c;
  parsearg2 = b;
  arrayFresh = false;
  const short r = RunSentenceRules();
  if (r == 1) {
    RunTagRules();
    RunLexicalRules();
    RunFeatureRules();
  }
  arrayFresh = false;
}

short CParser::RunSentenceRules() { return 0; }
short CParser::RunQuestionRules() { return 0; }
short CParser::RunTagRules() { return 0; }
short CParser::RunFeatureRules() { return 0; }
short CParser::RunLexicalRules() { return 0; }
short CParser::SpareHook7() { return 0; }
short CParser::SpareHook8() { return 0; }
short CParser::SpareHook9(short, short) { return 1; }
void CParser::SpareHook10() {}
void CParser::RunSegmentRules() {}
// CParser::ParseBullets, the list-marker test: parser/segrules.cpp.

void CParser::EscapeTags() {
  for (short k = 1; k < nwords - 1; ++k) {
    in_word* w = words[k];
    if (w == nullptr) break;
    if (TagIn(w->type, "[]<>")) {
      w->type = kTagEscaped;
      if (tags != nullptr) tags[k] = static_cast<char>(kTagEscaped);
    }
  }
}

short CParser::GroupSegments1() { return GroupWords1(que, segs, segtags); }
short CParser::GroupSegments2() { return GroupWords2(que, segs, segtags); }
short CParser::GroupSegments3() { return GroupWords3(que, segs, segtags); }

short CParser::GroupWords1(QueHead* q, in_word** a, char* t) {
  nsegs = BuildWordArray(q, a, t);
  return nsegs;
}

short CParser::GroupWords2(QueHead* q, in_word** a, char* t) { return CParser::GroupWords1(q, a, t); }
short CParser::GroupWords3(QueHead* q, in_word** a, char* t) { return CParser::GroupWords1(q, a, t); }

void CParser::Ungroup() { UngroupWords(que); }
void CParser::UngroupQueue(QueHead* q) { UngroupWords(q); }

// Entry i of the word array.  Entries after the null one may point at records
// of an earlier sentence, so an index at or past it gives null.
in_word* CParser::HookWord(short i) {
  if (i < 0 || i >= kParserArraySize) return nullptr;
  for (short k = 0; k <= i; ++k) {
    if (words[k] == nullptr) return nullptr;
  }
  return words[i];
}

void CParser::SetTag(short i, const char* c) {
  if (c == nullptr) return;
  SetWordTag(HookWord(i), static_cast<unsigned char>(*c));
}

void CParser::SetSubTag(short i, const char* c) { CParser::SetTag(i, c); }

void CParser::BeforeSetTag(short, const char*) {}

short CParser::ApplyResult(in_word** a, char* t, short start, short end, const char* p,
                           const char* r) {
  modified = ::ApplyResult(*this, a, t, start, end, p, r);
  return modified;
}

short CParser::ApplyWordResult(short start, short end, const char* p, const char* r) {
  return ApplyResult(words, tags, start, end, p, r);
}

short CParser::MatchSegmentPattern(short start, const char* p) {
  return MatchPattern(segs, segtags, start, nsegs, p);
}

short CParser::MatchPattern(in_word** a, const char* t, short start, short n, const char* p) {
  return ::MatchPattern(*this, a, t, start, n, p);
}

short CParser::MatchRuleAside(in_word** a, const char* t, short start, short n, const PatternRule& rule,
                              int* tagLimit, bool proven) {
  const short r = rule.program != nullptr ? ::MatchProgram(*this, a, t, start, n, *rule.program, tagLimit, proven)
                                          : MatchPattern(a, t, start, n, rule.pattern);
  if (r != 0) {
    CONCEPT_COUNT(kCountRuleMatches);
    if (g_ruleObserver != nullptr) g_ruleObserver->PatternRuleFired(rule, a, start, r);
  }
  return r;
}

short CParser::MatchWordPattern(short start, const char* p) {
  return MatchPattern(words, tags, start, nwords, p);
}

void CParser::NormalizeTag(in_word*) {}

namespace {

// A rule that drops a hyphen or a comma from the analysis ("good-humored"
// read as one adjective) must not drop it from the text: its character goes
// with the word before it, as punctuation written after that word.
void KeepDeletedPunctuation(const in_word* w, in_word* pred) {
  if (w->kind != 'D' || pred == nullptr || pred->kind != 'W') return;
  const char c = w->text[0];
  if (c != '-' && c != ',') return;
  std::string kept = pred->punctafter;
  if (w->dlm == ' ') kept += ' ';
  kept += w->text;
  if (kept.size() >= kWordPunctSize) return;
  std::memcpy(pred->punctafter, kept.c_str(), kept.size() + 1);
  // A mark glued to the word after it keeps it glued: no blank goes before
  // that word.
  in_word* next = static_cast<in_word*>(w->next);
  if (w->mark != 0 && next != nullptr && next->kind == 'W') next->dlm = ' ';
}

}  // namespace

namespace {

// The tags the array builder looks at twice: the blank of a deleted record,
// and the tags whose records the per-record hook may change (every tag, for
// a hook that is not known here).
struct TagMarks {
  bool mark[256];
};

constexpr TagMarks MarkTags(const char* tags) {
  TagMarks m{};
  for (const char* c = tags; *c != '\0'; ++c) m.mark[static_cast<unsigned char>(*c)] = true;
  return m;
}

constexpr TagMarks kAllTags = [] {
  TagMarks m{};
  for (bool& b : m.mark) b = true;
  return m;
}();

// BuildWordArray with the per-record hook `normalize`, called for the records
// whose tag `marks` holds: a template, so that a parser whose hook is known
// calls it without a virtual call per record.
template <class Normalize>
short BuildArray(QueHead* q, in_word** a, char* t, const TagMarks& marks, Normalize normalize) {
  short count = 0;
  if (q != nullptr && a != nullptr && t != nullptr) {
    // The common case, no record to drop: only the kept records are walked
    // here; the first blank record hands over to the general loop below.
    // An array built again as it was is no change of its entries: most
    // rebuilds find every entry as it was, so the entries are only compared
    // up to the first that differs, and written from there on.
    in_word** out = a;
    char* tout = t;
    in_word** const last = a + kMaxSentenceWords;
    in_word* w = static_cast<in_word*>(q->head);
    // A kept record: normalised, its tag written; false for a blank one.
    auto keep = [&](in_word* r) {
      const unsigned char type = r->type;
      if (marks.mark[type]) {
        if (type == kTagDeleted) return false;
        normalize(r);
      }
      *tout++ = static_cast<char>(type);
      return true;
    };
    while (w != nullptr && out != last && *out == w && keep(w)) {
      ++out;
      w = NextWord(w);
    }
    // No entry differed when the comparing loop stopped at the end, at the
    // array's size or at a blank record.
    const bool same = w == nullptr || out == last || w->type == kTagDeleted;
    while (w != nullptr && out != last && keep(w)) {
      *out++ = w;
      w = NextWord(w);
    }
    if (w == nullptr || out == last) {
      if (!same || *out != nullptr) ++g_wordArrayEdits;
      *out = nullptr;
      *tout = '\0';
      return static_cast<short>(out - a);
    }
  }
  if (a != nullptr) ++g_wordArrayEdits;
  if (q != nullptr) {
    QUE* pred = nullptr;
    bool lastDeleted = false;
    DeletedWords deleted;
    QUE* e = q->head;
    while (e != nullptr && count < kMaxSentenceWords) {
      in_word* w = static_cast<in_word*>(e);
      QUE* next = e->next;
      if (w->type == kTagDeleted) {
        // Only directly after the word: after a word deleted too, the mark
        // went with that word.
        if (!lastDeleted) KeepDeletedPunctuation(w, pred != nullptr ? static_cast<in_word*>(pred) : nullptr);
        lastDeleted = true;
        // A blank deletes the word, not its phrase: the records grouped
        // under a deleted head take its place in the chain.
        if (w->members.head != nullptr) {
          QUE* last = w->members.tail;
          last->next = next;
          if (q->tail == e) q->tail = last;
          next = w->members.head;
          initque(&w->members);
        }
        if (pred == nullptr) {
          q->head = next;
        } else {
          pred->next = next;
        }
        if (q->tail == e) q->tail = pred != nullptr ? pred : reinterpret_cast<QUE*>(q);
        deleted.Drop(w, static_cast<in_word*>(next), static_cast<in_word*>(pred));
        ReleaseRecord(w);  // with every record of its members
      } else {
        lastDeleted = false;
        normalize(w);
        if (a != nullptr) a[count] = w;
        if (t != nullptr) t[count] = static_cast<char>(w->type);
        ++count;
        pred = e;
      }
      e = next;
    }
  }
  if (a != nullptr) a[count] = nullptr;
  if (t != nullptr) t[count] = '\0';
  return count;
}

// The parser after a rebuild of its word array of `count` words.
short Rebuilt(CParser& p, short count) {
  CONCEPT_COUNT(kCountRebuilds);
  CONCEPT_COUNT_N(kCountRebuildWords, count);
  p.nwords = count;
  p.modified = 0;
  return count;
}

}  // namespace

short CParser::BuildWordArray(QueHead* q, in_word** a, char* t) {
  return Rebuilt(*this, BuildArray(q, a, t, kAllTags, [this](in_word* w) { NormalizeTag(w); }));
}

short CParser::RebuildTags() { return BuildWordArray(que, words, tags); }

short CParser::RebuildForPass() {
  if (arrayFresh) {
    arrayFresh = false;
    return nwords;
  }
  return RebuildTags();
}

short CParser::RebuildRetaggedWords(const RetagLog& log) {
  if (log.many || modified != 0 || tags == nullptr) return RebuildTags();
  // Only the array is searched for the logged words: a word that is not in
  // it is in no chain a rebuild walks (or was released by an earlier one).
  for (int j = 0; j < log.n; ++j) {
    short k = 0;
    while (k < nwords && words[k] != log.words[j]) ++k;
    if (k == nwords) continue;
    in_word* w = words[k];
    if (w->type == kTagDeleted) return RebuildTags();
    NormalizeTag(w);
    tags[k] = static_cast<char>(w->type);
  }
  CONCEPT_COUNT(kCountRebuilds);
  return nwords;
}

short CParser::ChangeSegments(short i, short j, short k) {
  if (k == 1) return change_wrd(segs, segtags, i, j);
  return change_seg(que, segs, segtags, i, j, k);
}

short CParser::ChangeWords(short i, short j, short k) {
  if (k == 1) return change_wrd(words, tags, i, j);
  return change_seg(que, words, tags, i, j, k);
}

short CParser::InsertWord(in_word* w, short i) { return insert_wrd(que, words, tags, w, i); }
short CParser::InsertSegment(in_word* w, short i) { return insert_wrd(que, segs, segtags, w, i); }
short CParser::MoveSegments(short i, short j, short k) { return move_seg(que, segs, segtags, i, j, k); }
short CParser::MoveWords(short i, short j, short k) { return move_seg(que, words, tags, i, j, k); }
short CParser::MoveSegments2(short i, short j, short k) { return CParser::MoveSegments(i, j, k); }
short CParser::MoveWords2(short i, short j, short k) { return CParser::MoveWords(i, j, k); }

// ---------------------------------------------------------------------------
// CChunkParser

CChunkParser::~CChunkParser() {}

void CChunkParser::EscapeTags() {
  for (short k = 1; k < nwords - 1; ++k) {
    in_word* w = words[k];
    if (w == nullptr) break;
    if (w->type == '[' || w->type == ']') {
      w->type = kTagEscaped;
      if (tags != nullptr) tags[k] = static_cast<char>(kTagEscaped);
    } else if (w->type == '?' && w->text[0] == '_') {
      w->type = kTagUnderscore;
      if (tags != nullptr) tags[k] = static_cast<char>(kTagUnderscore);
    }
  }
}

void CChunkParser::SetSubTag(short i, const char* c) {
  in_word* w = HookWord(i);
  if (w == nullptr || c == nullptr) return;
  const bool verb = *c == 'V';
  // What the word was before the change: its previous tag, or for a
  // segment head the tag it kept.
  const bool lost_number = w->savedtag == 0 ? w->prevtag == 'z' : w->savedtag == 'Z';
  CParser::SetTag(i, c);
  if (verb && lost_number) w->number = 0;
}

void CChunkParser::BeforeSetTag(short i, const char* c) {
  if (c == nullptr || *c != 'V') return;
  in_word* w = HookWord(i);
  if (w == nullptr) return;
  if (w->prevtag == 'u' && !GramBit(w->egram, 6, 24)) w->tense = 0;
  if (w->prevtag == 'z') w->number = 0;
}

namespace {

// CChunkParser::NormalizeTag, inline for the array builder: only 'N', 'G',
// 'E', 'V' and 'S' words can change.
inline void ChunkNormalize(in_word* w) {
  // Tested in the order of their frequency in running text: nouns, verbs.
  const unsigned char type = w->type;
  if (type == 'N') {
    if (w->prevtag == 'Z' || w->prevtag == 'z') {
      // A former noun-or-verb that became a noun sheds its verbal features.
      for (const GramBitRef& b : kVerbalFeatureBits) GramClear(w->egram, b.word, b.bit);
    }
  } else if (type == 'V') {
    if (w->prevtag == 'u') w->prevtag = 'V';
    w->savedtag = type;
  } else if (type == 'S') {
    w->savedtag = type;
  } else if (type == 'G' || type == 'E') {
    if (w->prevtag == 'Z' || w->prevtag == 'V') w->prevtag = type;
  }
}

// The blank and the tags ChunkNormalize changes records of.
constexpr TagMarks kChunkMarks = MarkTags(" NGEVS");

}  // namespace

void CChunkParser::NormalizeTag(in_word* w) {
  if (w == nullptr) return;
  ChunkNormalize(w);
}

short CChunkParser::BuildWordArray(QueHead* q, in_word** a, char* t) {
  return Rebuilt(*this, BuildArray(q, a, t, kChunkMarks, ChunkNormalize));
}
