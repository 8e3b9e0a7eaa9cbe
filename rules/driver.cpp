// The sentence rule driver.
#include "rules/driver.h"

#include <bit>
#include <cstdint>

#include "platform/console.h"
#include "rules/themes.h"
#include "rules/ruletables.h"

namespace {

// The last start position of a pass plus one, read anew before every try:
// actions change the count.  In pass 3 the last entry (the closing frame
// group) is never a start position.
int Bound(const CEnglishParser* p, int pass) { return pass == 3 ? p->nwords - 1 : p->nwords; }

// The positions of the words of each tag, for arrays of at most 64 entries
// (`valid`): bit j of at[t] is set when entry j has the tag t.
struct TagPositions {
  bool valid = false;
  std::uint64_t at[256];
  TagSet used;

  void Read(const CEnglishParser* p) {
    for (int w = 0; w < 4; ++w) {
      for (std::uint64_t b = used.bits[w]; b != 0; b &= b - 1) at[w * 64 + std::countr_zero(b)] = 0;
    }
    used = TagSet();
    valid = p->nwords <= 64;
    if (!valid) return;
    for (int j = 0; j < p->nwords && p->words[j] != nullptr; ++j) {
      const unsigned char t = p->words[j]->type;
      if (!used.Has(t)) at[t] = 0;
      used.Add(t);
      at[t] |= std::uint64_t{1} << j;
    }
  }

  // The positions where a rule whose start is a set of tags may begin.
  std::uint64_t Of(const TagSet& start) const {
    std::uint64_t m = 0;
    for (int w = 0; w < 4; ++w) {
      for (std::uint64_t b = start.bits[w] & used.bits[w]; b != 0; b &= b - 1) m |= at[w * 64 + std::countr_zero(b)];
    }
    return m;
  }
};

// One pass over its table.  False when an action ended the sentence rules.
//
// Trying a pattern changes nothing, so a rule that cannot begin a match on
// any word (or at a position) is passed over with the same effect as trying
// it there.  The tags of the array change only through a match (an action,
// a result) or a rebuild; the set of present tags is read anew after either.
bool RunPass(CEnglishParser* p, int pass, const PatternRule* table, SentenceActionLookup lookup,
             short* k) {
  if (table == nullptr) return true;
  PatternPresence present = PresentWords(p->words, p->nwords);
  TagPositions positions;
  positions.Read(p);
  for (const PatternRule* rule = table; rule->pattern != nullptr; ++rule) {
    bool changed = false;
    if (MayMatchAmong(*rule, present)) {
      const SentenceAction action = lookup != nullptr ? lookup(pass, rule->action) : nullptr;
      // Until the first match changes the array, a rule that starts on a set
      // of tags goes straight to the positions of those tags.
      bool jump = positions.valid && rule->program != nullptr &&
                  StartOf(*rule->program).kind == PatternStart::kTypes;
      std::uint64_t starts = 0;
      if (jump) {
        const PatternStart& s = StartOf(*rule->program);
        starts = positions.Of(s.set);
        if (s.hasNext) starts &= positions.Of(s.next) >> 1;  // the word after must fit too
      }
      int i = 0;
      while (i < Bound(p, pass)) {
        if (jump) {
          const std::uint64_t rest = i < 64 ? starts >> i : 0;
          if (rest == 0) break;
          i += std::countr_zero(rest);
          if (i >= Bound(p, pass)) break;
        } else if (!RuleMayStartAt(*rule, p->words, static_cast<short>(i), p->nwords)) {
          ++i;
          continue;
        }
        short r = p->MatchRule(p->words, p->tags, static_cast<short>(i), p->nwords, *rule);
        if (r == 0) {
          ++i;
          continue;
        }
        changed = true;
        jump = false;
        bool apply = action == nullptr;
        if (!apply) {
          SentenceMatch m{p, rule, pass, p->words[i], p->words[r], p->words[r - 1], i, r, k};
          const SentenceActionEnd end = action(m);
          if (end == kActionEndRules) return false;
          i = m.i;
          r = m.r;
          apply = end == kActionApplyResult;
        }
        if (apply) {
          // An action may have rebuilt a shorter array: apply only to entries
          // that are still there.
          if (i >= 0 && i < p->nwords) {
            const short end = r < p->nwords ? r : static_cast<short>(p->nwords - 1);
            p->ApplyResult(p->words, p->tags, static_cast<short>(i), end, rule->pattern,
                           rule->result);
          }
          i = r;
        }
        ++i;
      }
    }
    if (p->modified != 0) {
      p->RebuildTags();
      changed = true;
    }
    if (changed) {
      present = PresentWords(p->words, p->nwords);
      positions.Read(p);
    }
  }
  return true;
}

}  // namespace

short RunSentencePasses(CEnglishParser* parser, const PatternRule* const tables[3],
                        SentenceActionLookup lookup) {
  if (parser == nullptr || parser->que == nullptr || parser->tags == nullptr) return 0;
  short k = 0;  // the shared index of the actions
  const PatternRule* const none[3] = {nullptr, nullptr, nullptr};
  if (tables == nullptr) tables = none;
  const ResultFileScope files;  // the result files stay open for the sentence

  parser->RebuildTags();
  parser->EscapeTags();
  if (!RunPass(parser, 1, tables[0], lookup, &k)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  if (!RunPass(parser, 2, tables[1], lookup, &k)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  // Pass 3 works on the phrase groups.
  parser->nwords = parser->GroupWords1(parser->que, parser->words, parser->tags);
  if (!RunPass(parser, 3, tables[2], lookup, &k)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  parser->Ungroup();
  parser->RebuildTags();
  plat::ReadKey();
  return 1;
}

short CEnglishParser::RunSentenceRules() {
  const PatternRule* const tables[3] = {SentenceRules(1), SentenceRules(2), SentenceRules(3)};
  return RunSentencePasses(this, tables, FindSentenceAction);
}
