// Helpers of the finder tests: an application object with settings, a
// dictionary system of dictionaries compiled at test time from the text
// fixtures in fixtures/lexicon/finder, the prefix lists, and sentences built
// as the tokenizer builds them.
//
// Fixture notation: a text between '<' and '>' is Cyrillic, written with one
// Latin letter per letter (Ru below); everything else is taken as it is.
#ifndef CONCEPT_TESTS_LEXICON_FINDER_TESTUTIL_H_
#define CONCEPT_TESTS_LEXICON_FINDER_TESTUTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dic_testutil.h"
#include "foundation/listfile.h"
#include "lexicon/definder.h"
#include "lexicon/dicsys.h"
#include "lexicon/engine_core.h"
#include "lexicon/settings.h"
#include "lexicon/word.h"

namespace findertest {

// Latin letters to code page 866 small letters (a-z without x and q map
// phonetically; j, y, q, x stand for zh, short i, y and the soft sign).
inline std::string Ru(const std::string& latin) {
  std::string out;
  for (char ch : latin) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned char r = c;
    switch (c) {
      case 'a': r = 0xA0; break;
      case 'b': r = 0xA1; break;
      case 'v': r = 0xA2; break;
      case 'g': r = 0xA3; break;
      case 'd': r = 0xA4; break;
      case 'e': r = 0xA5; break;
      case 'j': r = 0xA6; break;
      case 'z': r = 0xA7; break;
      case 'i': r = 0xA8; break;
      case 'y': r = 0xA9; break;
      case 'k': r = 0xAA; break;
      case 'l': r = 0xAB; break;
      case 'm': r = 0xAC; break;
      case 'n': r = 0xAD; break;
      case 'o': r = 0xAE; break;
      case 'p': r = 0xAF; break;
      case 'r': r = 0xE0; break;
      case 's': r = 0xE1; break;
      case 't': r = 0xE2; break;
      case 'u': r = 0xE3; break;
      case 'f': r = 0xE4; break;
      case 'h': r = 0xE5; break;
      case 'c': r = 0xE6; break;
      case 'w': r = 0xE8; break;
      case 'q': r = 0xEB; break;
      case 'x': r = 0xEC; break;
      default: break;
    }
    out += static_cast<char>(r);
  }
  return out;
}

// The fixture notation resolved: <...> written in Cyrillic.
inline std::string Resolve(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      std::size_t e = text.find('>', i);
      if (e != std::string::npos) {
        out += Ru(text.substr(i + 1, e - i - 1));
        i = e;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

inline std::string Fixture(const std::string& name) {
  std::ifstream f(std::string(CONCEPT_FIXTURES) + "/lexicon/finder/" + name, std::ios::binary);
  EXPECT_TRUE(f.good()) << name;
  return Resolve(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
}

// An application object around a finder F (CDeFinder unless a test gives
// its own), with the dictionaries named by `dictionaries` (fixture names or
// entry texts with a '*') loaded with priorities 1, 2, ...
template <class F = CDeFinder>
class Harness {
 public:
  explicit Harness(const std::vector<std::string>& dictionaries = {"main.txt"}, bool open = true) {
    std::memset(&settings, 0, sizeof settings);
    std::strcpy(settings.direction, "ENRU");
    std::string dirText = dir.File("");
    std::strncpy(settings.dicDir, dirText.c_str(), sizeof settings.dicDir - 1);
    sys = CreateDictionarySystem(1, "ENRU");
    engine.settings = &settings;
    engine.dicsys = sys;
    engine.owner = &engine;
    initque(&engine.queues[0]);
    dictest::WriteBytes(dir.File("prefde.pre"), Fixture("prefde.pre"));
    dictest::WriteBytes(dir.File("prefixes.lst"), Fixture("prefixes.lst"));
    EXPECT_EQ(prefixList.Load(dir.File("prefixes.lst").c_str()), 0);
    engine.prefixList = &prefixList;
    unsigned char prio = 1;
    for (const std::string& d : dictionaries) {
      std::string text = d.find('*') != std::string::npos ? Resolve(d) : Fixture(d);
      std::string path = dictest::Compile(dir, "d" + std::to_string(prio) + ".dic", text,
                                          dictest::Options("ENRU"));
      EXPECT_NE(dic_load(sys, prio, path.c_str(), 6), nullptr) << d;
      ++prio;
    }
    if (open) {
      EXPECT_EQ(finder.OpenFinder(&engine), 1);
    }
  }
  ~Harness() {
    clrtrans(&engine.queues[0]);
    finder.CloseFinder();
    DestroyDictionarySystem(sys);
  }

  QueHead* Queue() { return &engine.queues[0]; }

  // A sentence as the tokenizer builds it: the frame, one '?' record per
  // word (a single punctuation character becomes a delimiter record), the
  // frame.  Positions follow the words with one blank between them.
  void Sentence(const std::vector<std::string>& words) {
    clrtrans(Queue());
    enque_dlm(Queue(), '*', '*');
    short pos = 0;
    for (const std::string& w : words) {
      in_word* r = nullptr;
      if (w.size() == 1 && std::strchr(",.;:!?()", w[0]) != nullptr)
        r = enque_dlm(Queue(), static_cast<unsigned char>(w[0]), 0);
      else
        r = enque_word(Queue(), '?', w.c_str());
      r->pos = pos;
      pos = static_cast<short>(pos + w.size() + 1);
    }
    enque_dlm(Queue(), '*', '*');
  }

  // The records between the frames, in chain order.
  std::vector<in_word*> Words() {
    std::vector<in_word*> out;
    for (QUE* q = Queue()->head; q != nullptr; q = q->next) {
      in_word* w = static_cast<in_word*>(q);
      if (w->dlm != '*') out.push_back(w);
    }
    return out;
  }
  // Their texts joined by '|'.
  std::string Texts() {
    std::string s;
    for (in_word* w : Words()) s += (s.empty() ? "" : "|") + std::string(w->text);
    return s;
  }
  // The first record with this text.
  in_word* Word(const std::string& text) {
    for (in_word* w : Words())
      if (text == w->text) return w;
    return nullptr;
  }

  // Both passes over the sentence, as the engine runs them.
  void Find(const std::vector<std::string>& words) {
    Sentence(words);
    finder.FindWords(0, nullptr);
    finder.FindWordsw(0, nullptr);
  }

  dictest::TempDir dir;
  SettingsBlock settings;
  CEngineCore engine;
  DictionarySystem* sys = nullptr;
  CListFile prefixList;
  F finder;
};

inline std::string Lemma(const in_word* w) { return w != nullptr && w->lemma != nullptr ? w->lemma : "(none)"; }
inline std::string Tran(const in_word* w) { return w != nullptr ? w->tranbuf : "(none)"; }
// The combination entries kept on the word for the second pass, in order.
inline std::vector<std::string> ModelEntries(const in_word* w) {
  std::vector<std::string> out;
  for (const QUE* q = w->modelque.head; q != nullptr; q = q->next) {
    const ModelNode* node = static_cast<const ModelNode*>(q);
    auto entries = [&out](const char* p, const char* stop) {
      std::uint16_t size = 0;
      for (; p < stop; p += kModelEntryHead + size) {
        std::memcpy(&size, p, sizeof size);
        if (size != 0) {
          out.emplace_back(p + kModelEntryHead);
          continue;
        }
        // A run of entries the finder keeps, referred to.
        SharedModels run;
        std::memcpy(&run, p + kModelEntryHead, sizeof run);
        size = static_cast<std::uint16_t>(sizeof run);
        std::uint16_t own = 0;
        for (const char* r = run.entries; r < run.entries + run.bytes; r += kModelEntryHead + own) {
          std::memcpy(&own, r, sizeof own);
          out.emplace_back(r + kModelEntryHead);
        }
      }
    };
    entries(node->entry, node->entry + node->used);
  }
  return out;
}

}  // namespace findertest

#endif  // CONCEPT_TESTS_LEXICON_FINDER_TESTUTIL_H_
