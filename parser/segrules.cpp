// Segment rules and the list-marker test.
#include "parser/segrules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/codepage.h"
#include "lexicon/word.h"

extern const unsigned char parser_tables_segment_rules[];
extern const std::size_t parser_tables_segment_rules_size;
extern const unsigned char parser_tables_bullets_rules[];
extern const std::size_t parser_tables_bullets_rules_size;

namespace {

// | number | pattern text | kind 0 to 32767 |
bool IsSegmentRow(const TableRow& row, long number) {
  long n = 0;
  long kind = 0;
  return row.size() == 3 && ParseTableNumber(row[0], 32767, &n) && n == number &&
         row[1].kind == kCellText && ParseTableNumber(row[2], 32767, &kind);
}

// The segment table and the list-marker table; status 1 when the segment
// table did not load, 2 when the list-marker table did not.
typedef EmbeddedTableSet<SegmentTable, 2> SegmentTables;

const SegmentTables& Tables() {
  static const SegmentTables tables(
      {{parser_tables_segment_rules, parser_tables_segment_rules_size},
       {parser_tables_bullets_rules, parser_tables_bullets_rules_size}});
  return tables;
}

// ---------------------------------------------------------------------------
// Segment kinds.

void EmptyTran(in_word* w) {
  if (w != nullptr && w->tran != nullptr) w->tran[0] = '\0';
}

in_word* SegAt(const CParser* p, int k) { return k >= 0 && k < p->nsegs ? p->segs[k] : nullptr; }

void CarryOut(CParser* p, short kind, int j, int e) {
  in_word* F = SegAt(p, j);
  in_word* L = SegAt(p, e);
  switch (kind) {
    case 5:
      // The phrase before L: a head with members comes back tagged blank
      // (deleted) when ungrouped.
      if (in_word* h = SegAt(p, e - 1)) {
        h->savedtag = kTagDeleted;
        EmptyTran(h);
      }
      break;
    case 10:
      p->ChangeSegments(static_cast<short>(j + 1), static_cast<short>(e), 1);
      break;
    case 11:
      p->ChangeSegments(static_cast<short>(j), static_cast<short>(e), 1);
      break;
    case 15:
      // F's translation moves to L.
      if (F != nullptr && L != nullptr) {
        WordFieldCopy(L->tranbuf, F->tran != nullptr ? F->tran : "");
        L->tran = L->tranbuf;
        F->savedtag = kTagDeleted;
        EmptyTran(F);
        free_mm(L);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// List markers.

// An unfound word of two or more characters: no letter or number of a list.
bool IsLongUnfound(const in_word* w) { return w->type == '?' && w->kind == 'W' && w->len >= 2; }

bool EndsWithDot(const in_word* w) {
  const std::size_t n = strnlen(w->text, kWordTextSize);
  return n > 0 && w->text[n - 1] == '.';
}

// A letter or number of a list that kinds 10 and 12 take: shorter than
// three characters and ended by a full stop.
bool ShortWithDot(const in_word* w) { return w->len < 3 && EndsWithDot(w); }

// Whether the match of a rule of the given kind, from the first token to
// token e, is a list marker; if so *text is where the text after it begins.
bool IsListMarker(const CParser* p, short kind, int e, short* text) {
  const in_word* first = p->words[0];
  const in_word* f = first->type == '(' && p->words[1] != nullptr ? p->words[1] : first;
  const in_word* m = p->words[e];
  const in_word* afterM = NextWord(m);
  switch (kind) {
    case 0:
      *text = m->pos;
      return true;
    case 1:
      if (IsLongUnfound(f)) return false;
      *text = m->pos;
      return true;
    case 2:
      if (IsLongUnfound(f)) return false;
      if (afterM != nullptr)
        *text = afterM->pos;
      else
        *text = static_cast<short>(f->kind == 'W' ? f->pos + 2 + f->len : f->pos + 3);
      return true;
    case 10:
      if (!ShortWithDot(first)) return false;
      *text = m->pos;
      return true;
    case 11: {
      const in_word* next = NextWord(f);
      if (std::memchr(f->text, '.', strnlen(f->text, kWordTextSize)) == nullptr || next == nullptr ||
          isoemupper(static_cast<unsigned char>(next->text[0])) == 0)
        return false;
      *text = m->pos;
      return true;
    }
    case 12: {
      const in_word* next = NextWord(f);
      if (!ShortWithDot(f) || next == nullptr || f->dlm == '*') return false;
      *text = next->pos;
      return true;
    }
    case 22:
      *text = afterM != nullptr ? afterM->pos : static_cast<short>(f->pos + 2 + f->len);
      return true;
    default:
      // 99 and any other kind: the rule is passed over.
      return false;
  }
}

// Whether a match of a rule of the given kind may be a list marker on a
// line whose first `known` entries are those of a (the rest not read):
// false only where IsListMarker refuses it whatever follows.
bool KindMayHold(short kind, in_word* const* a, int known) {
  const in_word* first = a[0];
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 11:
    case 22:
      return true;
    case 10:
      return ShortWithDot(first);
    case 12:
      if (first->type == '(') return known < 2 || a[1] == nullptr || ShortWithDot(a[1]);
      return ShortWithDot(first);
    default:
      return false;
  }
}

// Whether the tag tests of the rule's fixed beginning let a match start at
// entry j of the n in a: a word that fails one of them (or is missing) fails
// the match, which the matcher then need not try.  Text tests are left to
// the matcher.
bool MayStartAt(const PatternProgram* program, in_word* const* a, int j, int n) {
  if (program == nullptr) return true;
  for (int s = 0; s < program->nslots; ++s) {
    const PatternSlot& slot = program->slots[s];
    if (slot.kind == PatternSlot::kText) continue;
    const int i = j + slot.offset;
    if (i >= n || a[i] == nullptr) return false;
    if (slot.set.Has(a[i]->type) != (slot.kind == PatternSlot::kTypeIn)) return false;
  }
  return true;
}

// The tags of the n entries of a.
TagSet TagsIn(in_word* const* a, int n) {
  TagSet tags;
  for (int i = 0; i < n; ++i) {
    if (a[i] != nullptr) tags.Add(a[i]->type);
  }
  return tags;
}

// Whether a tag test of the rule's fixed beginning lets through only tags
// that no entry has: the rule then matches nowhere.
bool NoEntryPasses(const PatternProgram* program, const TagSet& present) {
  if (program == nullptr) return false;
  for (int s = 0; s < program->nslots; ++s) {
    const PatternSlot& slot = program->slots[s];
    if (slot.kind != PatternSlot::kTypeIn) continue;
    std::uint64_t common = 0;
    for (int w = 0; w < 4; ++w) common |= slot.set.bits[w] & present.bits[w];
    if (common == 0) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

int SegmentTable::Load(const char* data, std::size_t size) {
  rows_.clear();
  rules_.assign(1, SegmentRule{nullptr, 0});
  std::vector<TableRow> rows;
  const int bad = ReadRuleRows(data, size, IsSegmentRow, &rows);
  if (bad != 0) return bad;
  rows_ = std::move(rows);
  rules_.clear();
  programs_.clear();
  rules_.reserve(rows_.size() + 1);
  for (const TableRow& row : rows_) {
    long kind = 0;
    ParseTableNumber(row[2], 32767, &kind);
    programs_.push_back(CompilePattern(row[1].text.c_str()));
    rules_.push_back(SegmentRule{row[1].text.c_str(), static_cast<short>(kind), programs_.back().get()});
  }
  rules_.push_back(SegmentRule{nullptr, 0});
  return 0;
}

const SegmentTable& SegmentRuleTable() { return Tables().table[0]; }
const SegmentTable& BulletRuleTable() { return Tables().table[1]; }
int SegmentRuleStatus() { return Tables().status; }

int ListMarkerReach() {
  static const int reach = [] {
    int words = 0;
    for (const SegmentRule* rule = BulletRuleTable().Rules(); rule->pattern != nullptr; ++rule) {
      if (rule->program == nullptr || std::strchr(rule->pattern, '<') != nullptr) return 0;
      words = std::max(words, rule->program->span);
    }
    return std::max(words + 1, 3);
  }();
  return reach;
}

void RunSegmentPass(CParser* parser, const SegmentRule* table) {
  if (parser == nullptr || parser->que == nullptr || parser->segtags == nullptr) return;
  parser->nsegs = parser->GroupWords3(parser->que, parser->segs, parser->segtags);
  if (parser->nsegs >= 3 && table != nullptr) {
    TagSet present = TagsIn(parser->segs, parser->nsegs);
    for (const SegmentRule* rule = table; rule->pattern != nullptr; ++rule) {
      if (NoEntryPasses(rule->program, present)) continue;
      int j = 1;
      while (j < parser->nsegs - 1) {
        if (!MayStartAt(rule->program, parser->segs, j, parser->nsegs)) {
          ++j;
          continue;
        }
        const short e = parser->MatchRule(parser->segs, parser->segtags, static_cast<short>(j),
                                          parser->nsegs, PatternRule{rule->pattern, nullptr, 0, rule->program});
        if (e == 0) {
          ++j;
          continue;
        }
        CarryOut(parser, rule->kind, j, e);
        // The kind may have moved or retagged entries.
        present = TagsIn(parser->segs, parser->nsegs);
        j = e + 1;
      }
    }
  }
  parser->Ungroup();
}

void CEnglishParser::RunSegmentRules() { RunSegmentPass(this, SegmentRuleTable().Rules()); }

namespace {

// The list-marker rules (bit k for the k-th) whose word tests at each of
// the first offsets let a word through, by its tag and by the first byte of
// its text or of its lemma (a text test lets through a word whose text
// begins as the pattern's text does, or whose lemma begins with the text's
// first byte).  A rule without a test at an offset passes every word there;
// so does one with two text tests at an offset.  A row is worked out when
// it is first read and kept: a text reads few kinds of words.
class MarkerStarts {
 public:
  static constexpr int kOffsets = 4;

  explicit MarkerStarts(const SegmentRule* table) : first_(table) {
    int k = 0;
    for (const SegmentRule* rule = table; rule->pattern != nullptr; ++rule, ++k) {
      if (k == 64) {  // too many to tell apart: none is
        rules_ = 0;
        return;
      }
      rules_ |= std::uint64_t{1} << k;
    }
  }
  const SegmentRule& Rule(int k) const { return first_[k]; }

  // The rules whose tests let the n words of a through; 0 when the table
  // has no rule or too many.
  std::uint64_t Pass(in_word* const* a, int n) {
    std::uint64_t may = rules_;
    for (int o = 0; o < n && o < kOffsets && may != 0; ++o) {
      const in_word* w = a[o];
      if (w == nullptr) continue;
      auto text = [this, o](const in_word* x) {
        return Row(kText, o, static_cast<unsigned char>(x->text[0])) |
               (x->lemma != nullptr ? Row(kLemma, o, static_cast<unsigned char>(x->lemma[0])) : 0);
      };
      may &= Row(kTag, o, w->type) & (text(w) | (w->mainword != nullptr ? text(w->mainword) : 0));
    }
    return may;
  }
  std::uint64_t Rules() const { return rules_; }

 private:
  enum Space { kTag, kText, kLemma };

  std::uint64_t Row(Space space, int o, unsigned char b) {
    const std::size_t at = (static_cast<std::size_t>(space) * kOffsets + static_cast<std::size_t>(o)) * 256 + b;
    const std::uint64_t flag = std::uint64_t{1} << (at & 63);
    if ((made_[at >> 6] & flag) != 0) return rows_[at];
    std::uint64_t r = space == kLemma ? 0 : rules_;
    for (int k = 0; k < 64 && (rules_ >> k & 1) != 0; ++k) {
      const PatternProgram* program = first_[k].program;
      const std::uint64_t bit = std::uint64_t{1} << k;
      int texts = 0;
      bool textPasses = false;
      bool lemmaPasses = false;
      for (int s = 0; program != nullptr && s < program->nslots; ++s) {
        const PatternSlot& slot = program->slots[s];
        if (slot.offset != o) continue;
        if (slot.kind != PatternSlot::kText) {
          if (space == kTag && slot.set.Has(b) != (slot.kind == PatternSlot::kTypeIn)) r &= ~bit;
        } else if (++texts == 1) {
          textPasses = slot.set.Has(b);
          lemmaPasses = slot.lemmaFirst == b;
        }
      }
      if (space == kText && texts == 1 && !textPasses) r &= ~bit;
      if (space == kLemma && texts == 1 && lemmaPasses) r |= bit;
    }
    rows_[at] = r;
    made_[at >> 6] |= flag;
    return r;
  }

  static constexpr std::size_t kRows = 3 * kOffsets * 256;
  const SegmentRule* first_;
  std::uint64_t rules_ = 0;
  std::unique_ptr<std::uint64_t[]> rows_{new std::uint64_t[kRows]};  // read where made
  std::uint64_t made_[kRows / 64] = {};
};

}  // namespace

bool CParser::ListMarkerMayBegin(QueHead* q) {
  if (tags == nullptr) return false;
  thread_local MarkerStarts starts(BulletRuleTable().Rules());
  if (starts.Rules() == 0) return true;
  BuildWordArray(q, words, tags);
  const int known = nwords;
  if (known < 1) return true;
  for (std::uint64_t may = starts.Pass(words, known); may != 0; may &= may - 1) {
    if (KindMayHold(starts.Rule(__builtin_ctzll(may)).kind, words, known)) return true;
  }
  return false;
}

// When no rule finds a marker the line is an ordinary one (0), even when the
// last rule matched: its caller takes any other value for a list line whose
// text position has been set.
short CParser::ParseBullets(QueHead* q, short* p) {
  if (tags == nullptr) return 0;
  BuildWordArray(q, words, tags);
  if (nwords < 3) return 0;
  for (const SegmentRule* rule = BulletRuleTable().Rules(); rule->pattern != nullptr; ++rule) {
    const short e = MatchRule(words, tags, 0, nwords, PatternRule{rule->pattern, nullptr, 0, rule->program});
    if (e == 0) continue;
    const in_word* first = words[0];
    if (first == nullptr || first->len < 0 || first->len > 79) return 0;
    short text = 0;
    if (IsListMarker(this, rule->kind, e, &text)) {
      if (p != nullptr) *p = text;
      return e;
    }
  }
  return 0;
}
