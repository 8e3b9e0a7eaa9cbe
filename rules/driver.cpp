// The sentence rule driver.
#include "rules/driver.h"

#include <cstring>

#include "platform/console.h"
#include "platform/strings.h"
#include "rules/themes.h"
#include "rules/ruletables.h"

namespace {

// One pass over its table.  False when an action ended the sentence rules.
// The start matrix follows every change of the array: the words a result
// changed, everything after an action that may have changed more, and a
// rebuild.  In pass 3 the last entry (the closing frame group) is never a
// start position.
// `fresh`: nothing has changed the sentence since its last rebuild.
bool RunPass(CEnglishParser* p, int pass, const PatternRule* table, SentenceActionLookup lookup,
             short* k, bool fresh) {
  if (table == nullptr) return true;
  ActionWatch watch;
  // `fresh` goes on: tries change nothing, and an action tells whether it
  // left the sentence so.
  const PatternRule* looked = nullptr;  // the rule whose action was last looked up
  SentenceAction action = nullptr;
  return RunRuleTable(*p, table, pass == 3 ? 1 : 0, true, &fresh, [&](RuleTries& tries, const PatternRule* rule,
                                                                       int& i, short r) {
    StartMatrix& starts = tries.starts;
    if (looked != rule) {
      action = lookup != nullptr ? lookup(pass, rule->action) : nullptr;
      looked = rule;
    }
    bool apply = action == nullptr;
    if (apply && r < p->nwords) {
      p->ApplyResult(p->words, p->tags, static_cast<short>(i), r, rule->pattern, rule->result);
      fresh = false;
      tries.tags.Forget();
      starts.ResultApplied(rule->result, i, r);
      i = r + 1;
      return MatchFlow::kGoOn;
    }
    bool unchanged = false;
    bool retagged = false;  // only the words in g_retagLog changed
    if (!apply) {
      SentenceMatch m{p, rule, pass, p->words[i], p->words[r], p->words[r - 1], i, r, k};
      m.freshIn = fresh;
      watch.Begin(p->nwords);
      const SentenceActionEnd end = action(m);
      if (end == kActionEndRules) return MatchFlow::kEndPass;
      fresh = m.freshOut;
      i = m.i;
      r = m.r;
      apply = end == kActionApplyResult;
      unchanged = m.unchanged && !apply;
      // A rebuild that kept every entry where it was leaves the words
      // the action retagged (and the result it asks for) as the only
      // change.
      retagged = m.retagsOnly && watch.OnlyRetagged(p->nwords);
    }
    if (apply) {
      // An action may have rebuilt a shorter array: apply only to entries
      // that are still there.
      if (i >= 0 && i < p->nwords) {
        const short end = r < p->nwords ? r : static_cast<short>(p->nwords - 1);
        p->ApplyResult(p->words, p->tags, static_cast<short>(i), end, rule->pattern, rule->result);
        if (retagged) starts.ResultApplied(rule->result, i, end);
      }
      fresh = false;
      i = r;
    }
    // An action that tells it changed nothing the matcher reads leaves the
    // matrix and what the tries read of the tag string as they are.
    if (!unchanged) {
      tries.tags.Forget();
      if (retagged) {
        starts.Retagged(g_retagLog);
      } else {
        starts.Changed();
      }
    }
    ++i;
    return MatchFlow::kGoOn;
  });
}

// A word looked up as a conjunction right after an article is a noun: "it
// took a while", "all the while" (the dictionary may know such a word only
// as the conjunction, and the rules would then read the article before it
// as a label of a list: "a)").  "And", "or" and "nor" are left: an article
// before them is a letter ("between A and B"); so is the first part of a
// hyphenated word ("an as-needed basis").
void SettleConjunctionsAfterArticles(QueHead* que) {
  in_word* before = nullptr;
  for (in_word* w = que != nullptr ? static_cast<in_word*>(que->head) : nullptr; w != nullptr; w = NextWord(w)) {
    if (w->type == 'C' && before != nullptr && before->kind == 'W' && before->type == 'T' &&
        (plat::StrICmp(before->text, "a") == 0 || plat::StrICmp(before->text, "an") == 0 ||
         plat::StrICmp(before->text, "the") == 0) &&
        plat::StrICmp(w->text, "and") != 0 && plat::StrICmp(w->text, "or") != 0 &&
        plat::StrICmp(w->text, "nor") != 0 && (NextWord(w) == nullptr || NextWord(w)->text[0] != '-'))
      w->type = 'N';
    before = w;
  }
}

}  // namespace

short RunSentencePasses(CEnglishParser* parser, const PatternRule* const tables[3],
                        SentenceActionLookup lookup) {
  if (parser == nullptr || parser->que == nullptr || parser->tags == nullptr) return 0;
  short k = 0;  // the shared index of the actions
  const PatternRule* const none[3] = {nullptr, nullptr, nullptr};
  if (tables == nullptr) tables = none;
  const ResultFileScope files;  // the result files stay open for the sentence

  // The escaped tags are as a rebuild would leave them (its per-record hook
  // changes no escaped word).
  SettleConjunctionsAfterArticles(parser->que);
  parser->RebuildTags();
  parser->EscapeTags();
  if (!RunPass(parser, 1, tables[0], lookup, &k, true)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  if (!RunPass(parser, 2, tables[1], lookup, &k, false)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  // Pass 3 works on the phrase groups.
  parser->nwords = parser->GroupWords1(parser->que, parser->words, parser->tags);
  if (!RunPass(parser, 3, tables[2], lookup, &k, false)) return 0;
  if (parser->modified != 0) parser->RebuildTags();
  parser->Ungroup();
  parser->RebuildTags();
  parser->arrayFresh = true;
  plat::ReadKey();
  return 1;
}

short CEnglishParser::RunSentenceRules() {
  const PatternRule* const tables[3] = {SentenceRules(1), SentenceRules(2), SentenceRules(3)};
  return RunSentencePasses(this, tables, FindSentenceAction);
}
