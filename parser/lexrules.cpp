// Lexical rules carried by dictionary entries: the models that the finder
// keeps on a word are matched against the words that follow it.
#include "parser/lexrules.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "foundation/util.h"
#include "lexicon/dicsys.h"
#include "lexicon/gramcode.h"
#include "lexicon/word.h"
#include "parser/featrules.h"
#include "parser/parser.h"
#include "parser/ruletrace.h"

namespace {

// No model matched yet: beyond every index of the word array.
constexpr short kNoMatch = kMaxSentenceWords;

bool HasE8_11(const in_word* w) { return GramBit(w->egram, 8, 11); }

// The condition letters.  T is the word at the end of the match, W the
// owner; any other character (or none) applies the rule without condition.
bool ConditionHolds(char c, in_word* W, const in_word* T, const in_word* afterT) {
  switch (c) {
    case '2': return T->number != 0;
    case '3': return W->type == 'J';
    case 'a': return T->type == 'P';
    case 'b': return T->type != 'P';
    case 'c':
      W->feat_m |= 2;
      return true;
    case 'e': return afterT != nullptr && afterT->type == '*';
    case 'f':
      W->status = 0;
      return true;
    case 'n':
      if (W->mark != 'w') W->sense = T->number == 0 ? 0x8D : 0x8A;
      return true;
    case 's':
      if (T->type != 'P') return false;
      W->type = 'A';
      W->sense = 0xAF;
      return true;
    case 't': return T->type == 'N';
    case 'w': return W->mark != 'w' && !(T->mark == 'w' && !HasE8_11(T));
    default: return true;
  }
}

// The information of a found entry line: the text after the '*' and the code
// letter; empty when the line has none.
std::string EntryInformation(const char* line) {
  if (line == nullptr) return std::string();
  const char* star = std::strchr(line, '*');
  if (star == nullptr || star[1] == '\0') return std::string();
  return std::string(star + 2);
}

// Runs the models of the word at index k.  False when none matched: the
// sentence is then as it was for a rebuild (a mark on a 'P' word is nothing
// a rebuild reads).
bool RunModels(CChunkParser& p, short k) {
  in_word* W = p.words[k];
  const int count = W->nmodels < kMaxModels ? W->nmodels : kMaxModels;

  // The model whose match ends first; ties keep the earlier model.
  short b = kNoMatch;
  int best = -1;
  for (int m = 0; m < count; ++m) {
    ModelEntry& model = W->models[m];
    model.pattern[sizeof model.pattern - 1] = '\0';  // the field bounds the text
    const short e = p.MatchPattern(p.words, p.tags, static_cast<short>(k + 1), p.nwords,
                                   model.pattern);
    if (e != 0 && e < b) {
      b = e;
      best = m;
      const std::size_t n = std::strlen(model.pattern);
      in_word* end = p.words[e];
      if (end->type == 'P' && n > 0 && model.pattern[n - 1] == ']') GramSet(end->egram, 8, 11);
    }
  }
  if (best < 0) return false;

  // The parts of the result, cut in place at the backslashes.
  ModelEntry& model = W->models[best];
  char* own = model.result;
  own[sizeof model.result - 1] = '\0';
  char* match = std::strchr(own, '\\');
  char condition = 0;
  const char* dicword = nullptr;
  if (match != nullptr) {
    *match++ = '\0';
    char* second = std::strchr(match, '\\');
    if (second != nullptr) {
      *second = '\0';
      char* rest = second + 1;
      condition = *rest;
      char* last = std::strrchr(rest, '\\');
      if (last != nullptr && last[1] != '\0') dicword = last + 1;
    }
  } else {
    match = own + std::strlen(own);
  }

  // The dictionary word: the owner's new lemma, and its entry's information.
  std::string info;
  if (dicword != nullptr) {
    ReleaseWordText(W->lemma);
    W->lemma = zr_misc_strdup(dicword);
    if (p.dicsys != nullptr) {
      p.dicsys->hit[0][0] = nullptr;
      p.dicsys->hit[0][1] = nullptr;
      info = EntryInformation(dic_find(p.dicsys, &p.dicsys->ques[1], dicword, 0));
    }
  }

  in_word* T = p.words[b];
  if (!ConditionHolds(condition, W, T, p.words[b + 1])) return true;
  if (g_ruleObserver != nullptr) g_ruleObserver->LexicalRuleFired(W, best);

  // The own result: the owner's tag, then its translation text.
  const char* text = own;
  const unsigned char c0 = static_cast<unsigned char>(*text);
  if (c0 == ' ') p.modified = 1;
  if (c0 == '?' || c0 == '@') {
    ++text;
  } else if (c0 != 0) {
    W->prevtag = W->type;
    W->type = c0;
    p.tags[k] = static_cast<char>(c0);
    ++text;
  }
  std::string fromEntry;
  if (*text == '\0' && !info.empty()) {
    // The entry supplies the translation: after its grammar code, when it
    // has one, else the information as it stands.
    W->tran = W->tranbuf;
    W->tranbuf[0] = '\0';
    if (info[0] == '[') {
      const char* rest = er_get_wgram(3, info.c_str(), W, W->type);
      fromEntry = rest != nullptr ? rest : "";
    } else {
      fromEntry = info;
    }
    text = fromEntry.c_str();
  }
  if (*text != '\0') SetTranslationText(W, text);

  if (W->type == 'P') {
    W->mark = 'w';
  } else if (T->type == 'P' && !HasE8_11(T)) {
    T->mark = 'w';
  }

  if (*match != '\0') {
    const short before = p.modified;
    const short r = p.ApplyResult(p.words, p.tags, static_cast<short>(k + 1), b, model.pattern, match);
    // The applier leaves its own result in `modified`; a blank owner seen
    // before stays reported.
    p.modified = before;
    if (r != 0) p.modified = 1;
  }
  return true;
}

}  // namespace

short RunLexicalPass(CChunkParser* parser) {
  if (parser == nullptr || parser->tags == nullptr) return 0;
  CChunkParser& p = *parser;
  p.RebuildForPass();
  bool changed = false;
  for (short k = 1; k < p.nwords; ++k) {
    in_word* W = p.words[k];
    if (W == nullptr) break;
    if (W->kind != 'W' || W->nmodels == 0 || W->models == nullptr || W->mark == 'W' ||
        W->type == 'g')
      continue;
    changed |= RunModels(p, k);
  }
  clrmque(p.que);
  p.arrayFresh = !changed;
  return p.modified;
}

short CEnglishParser::RunLexicalRules() { return RunLexicalPass(this); }
