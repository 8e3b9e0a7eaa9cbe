// concept-trace: how the program reached the concept lines of a sentence.
//
//   concept-trace [--concepts] [sentence ...]
//   concept-trace [--concepts] --text FILE
//
// Each sentence (an argument, or a line of standard input when there is
// none) is analysed alone with the compiled dictionaries beside the tool
// (the build places it beside the program), in a scratch working directory,
// and the tool prints: every word after the lookup (text, tag, lemma,
// number, tense, person, information text, grammar and semantic codes as
// letters and as the bits the concept table tests), every rule that fired
// in the order it fired (sentence passes 1-3, tag tables, question rules,
// lexical rules, feature tables, segment rules: table, row, action, pattern,
// result and the words it matched), every concept rule that fired (its
// number, its line of rules/tables/concepts.txt, its section, the word as
// the table saw it) followed by the concept line the program prints, the
// words after the analysis, and the generated text.
//
// --text runs the program's own run over the file (its cutter makes the
// sentences, each named as its analysis begins) with the rules traced as
// they fire, without the word lists.  --concepts prints only the concept
// rules, each with the word as the table saw it on one line, and the
// concept lines.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/facade.h"
#include "app/registry.h"
#include "lexicon/gramdump.h"
#include "lexicon/word.h"
#include "parser/featrules.h"
#include "parser/pattern.h"
#include "parser/ruletrace.h"
#include "parser/segrules.h"
#include "parser/tagrules.h"
#include "rules/conceptimage.h"
#include "rules/concepts.h"
#include "rules/ruletables.h"

namespace {

// A byte as text: printable ASCII as it is, others as \xHH.
std::string Byte(unsigned char c) {
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  char b[8];
  std::snprintf(b, sizeof b, "\\x%02X", c);
  return b;
}

std::string Visible(const char* s) {
  std::string out;
  if (s == nullptr) return "(none)";
  for (; *s != '\0'; ++s) out += Byte(static_cast<unsigned char>(*s));
  return out;
}

std::string Field(const char* s, std::size_t cap) { return std::string(s, strnlen(s, cap)); }

// The set bits of the grammar block as the concept table names them (eW.B).
std::string GramBits(const GramBlock& g) {
  std::string out;
  for (int w = 0; w < 11; ++w) {
    for (int b = 0; b < 32; ++b) {
      if (!GramBit(g, w, b)) continue;
      if (!out.empty()) out += ' ';
      out += 'e' + std::to_string(w) + '.' + std::to_string(b);
    }
  }
  return out.empty() ? "-" : out;
}

// One word record on a few lines.
void PrintWord(const in_word* w, int index) {
  if (w->kind == 'D') {
    std::printf("  %2d [%s]\n", index, Visible(Field(w->text, kWordTextSize).c_str()).c_str());
    return;
  }
  std::printf("  %2d %-16s tag %s  lemma %s  number %d tense %d person %d  code %s  sense %s\n", index,
              Visible(Field(w->text, kWordTextSize).c_str()).c_str(), Byte(w->type).c_str(),
              Visible(w->lemma).c_str(), w->number, w->tense, w->person,
              w->prevtag != 0 ? Byte(w->prevtag).c_str() : "-", w->sense != 0 ? Byte(w->sense).c_str() : "-");
  std::printf("       info  %s\n", Visible(w->tran).c_str());
  char letters[512] = "";
  if (w->etype != 0) set_crgram(w->etype, &w->egram, &w->sem, letters, sizeof letters);
  std::printf("       codes [%s] (grammar type %s)  bits %s\n", Visible(letters).c_str(),
              w->etype != 0 ? Byte(w->etype).c_str() : "-", GramBits(w->egram).c_str());
  std::string marks;
  const struct {
    const char* name;
    unsigned char value;
  } fields[] = {{"ruleform", w->ruleform},   {"ingmark", w->ingmark},     {"sensemark", w->sensemark},
                {"placemark", w->placemark}, {"kindmark", w->kindmark},   {"walkmark", w->walkmark},
                {"tastemark", w->tastemark}, {"gainmark", w->gainmark},   {"handsmark", w->handsmark},
                {"dispatchmark", w->dispatchmark}, {"digmark", w->digmark}};
  for (const auto& f : fields) {
    if (f.value != 0) marks += std::string(" ") + f.name + "=" + std::to_string(f.value);
  }
  if (w->sem != 0 || !marks.empty()) {
    char sem[64] = "";
    set_semantics(sem, sizeof sem, &w->sem);
    std::printf("       semantic %s%s\n", sem[0] != '\0' ? Visible(sem).c_str() : "-", marks.c_str());
  }
}

void PrintQueue(const QueHead& q, const char* title) {
  std::printf("-- %s\n", title);
  int i = 0;
  for (const QUE* p = q.head; p != nullptr; p = p->next, ++i) {
    const auto* w = static_cast<const in_word*>(p);
    if (w->kind == 'D' && w->type == '*') continue;  // the frame
    PrintWord(w, i);
  }
}

// Where a pattern rule comes from.
struct RulePlace {
  std::string table;
  int row;
};

class Tracer : public RuleObserver {
 public:
  Tracer() {
    for (int pass = 1; pass <= 3; ++pass) Add("sentence pass " + std::to_string(pass), SentenceRules(pass));
    for (int n = 1; n <= 3; ++n) Add("tag table " + std::to_string(n), TagRules(n));
    Add("question rules", QuestionRuleTable().Rules());
    for (int n = 1; n <= 2; ++n) Add("feature table " + std::to_string(n), FeatureRuleTable(n).Rules());
    AddSegments("segment rules", SegmentRuleTable().Rules());
    AddSegments("list-marker rules", BulletRuleTable().Rules());
    // The concept table's lines, as the file writes them.
    const std::string text = ConceptRules().Print();
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines_.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
  }

  bool conceptsOnly = false;

  void PatternRuleFired(const PatternRule& rule, in_word* const* a, short start, short end) override {
    if (conceptsOnly) return;
    const RulePlace* place = nullptr;
    if (auto it = byRule_.find(&rule); it != byRule_.end()) {
      place = &it->second;
    } else if (auto jt = byPattern_.find(rule.pattern); jt != byPattern_.end()) {
      place = &jt->second;
    }
    std::string where = "(a rule of no table)";
    const int action = rule.action;
    const char* result = rule.result;
    if (place != nullptr) where = place->table + " row " + std::to_string(place->row);
    std::printf("   %-24s", where.c_str());
    if (action != 0) std::printf(" action %d", action);
    std::printf("  \"%s\"", Visible(rule.pattern).c_str());
    if (result != nullptr) std::printf(" -> \"%s\"", Visible(result).c_str());
    std::printf("  on");
    for (short i = start; i <= end; ++i) {
      const in_word* w = a[i];
      if (w == nullptr) break;
      std::printf(" %s/%s", Visible(Field(w->text, kWordTextSize).c_str()).c_str(), Byte(w->type).c_str());
    }
    std::printf("\n");
  }

  void LexicalRuleFired(const in_word* w, int m) override {
    if (conceptsOnly) return;
    const ModelEntry& model = w->models[m];
    std::printf("   lexical rule of %s (model %d)  \"%s\" own result \"%s\"\n",
                Visible(Field(w->text, kWordTextSize).c_str()).c_str(), m + 1,
                Visible(Field(model.pattern, sizeof model.pattern).c_str()).c_str(),
                Visible(Field(model.result, sizeof model.result).c_str()).c_str());
  }

  void ConceptRuleFired(const in_word* w, int n) override {
    const ConceptTable& table = ConceptRules();
    const conceptimage::Table& t = table.Image();
    const conceptimage::Rule& r = t.rules[n - 1];
    int line = -1;
    std::uint32_t part = 0;
    for (std::size_t i = 0; i < t.nlines; ++i) {
      const conceptimage::Line& l = t.lines[i];
      if (l.parts.count > 0 && r.part >= l.parts.first && r.part < l.parts.first + l.parts.count) {
        line = static_cast<int>(i);
        part = r.part - l.parts.first;
        break;
      }
    }
    const ConceptSection& section = table.Section(table.SectionOf(n));
    if (conceptsOnly) {
      char letters[512] = "";
      if (w->etype != 0) set_crgram(w->etype, &w->egram, &w->sem, letters, sizeof letters);
      std::printf("   rule %d line %d  %s/%s lemma %s number %d tense %d info %s [%s] %s\n", n, line + 1,
                  Visible(Field(w->text, kWordTextSize).c_str()).c_str(), Byte(w->type).c_str(),
                  Visible(w->lemma).c_str(), w->number, w->tense, Visible(w->tran).c_str(),
                  Visible(letters).c_str(), GramBits(w->egram).c_str());
      if (line >= 0 && static_cast<std::size_t>(line) < lines_.size()) {
        std::printf("      %s\n", lines_[static_cast<std::size_t>(line)].c_str());
      }
      std::fflush(stdout);
      return;
    }
    std::printf("   concept rule %d, concepts.txt line %d, part %u%s, section \"%s\", for \\%s\\:\n", n,
                line + 1, part + 1, r.ing == 1 ? " (ING1)" : r.ing == 2 ? " (ING2)" : "",
                section.name.c_str(), Visible(Field(w->text, kWordTextSize).c_str()).c_str());
    if (line >= 0 && static_cast<std::size_t>(line) < lines_.size()) {
      std::printf("      %s\n", lines_[static_cast<std::size_t>(line)].c_str());
    }
    const std::string key = Field(w->text, kWordTextSize) + '\x01' + (w->tran != nullptr ? w->tran : "");
    if (shown_.insert(key).second) {
      std::printf("      the word as the table saw it:\n");
      PrintWord(w, 0);
    }
    std::fflush(stdout);
  }

  void NewSentence() { shown_.clear(); }

 private:
  void Add(const std::string& name, const PatternRule* rules) {
    for (int i = 0; rules != nullptr && rules[i].pattern != nullptr; ++i) byRule_[&rules[i]] = {name, i + 1};
  }
  void AddSegments(const std::string& name, const SegmentRule* rules) {
    for (int i = 0; rules != nullptr && rules[i].pattern != nullptr; ++i) {
      byPattern_[rules[i].pattern] = {name, i + 1};
    }
  }

  std::map<const PatternRule*, RulePlace> byRule_;
  std::map<const void*, RulePlace> byPattern_;
  std::vector<std::string> lines_;
  std::set<std::string> shown_;
};

// The analysis of one sentence, stage by stage as the engine's Translate
// runs it (app/facade.cpp) with the sentence set up as ProcessSentence sets
// it up (app/tokenizer.cpp).
void Trace(CEngine& engine, Tracer& tracer, std::string sentence) {
  while (!sentence.empty() && (sentence.back() == ' ' || sentence.back() == '\r')) sentence.pop_back();
  short end = '.';
  if (!sentence.empty() && std::strchr(".?!", sentence.back()) != nullptr) {
    end = static_cast<unsigned char>(sentence.back());
    sentence.pop_back();
  }
  std::printf("== %s%c\n", sentence.c_str(), static_cast<char>(end));
  tracer.NewSentence();
  QueHead* q = &engine.queues[0];
  CDeEnEngine* f = CurrentEngine;
  enque_dlm(q, '*', '*');
  const short n = engine.Tokenize(sentence.data(), q, end);
  enque_dlm(q, '*', '*');
  if (n > 0) {
    engine.AllocLabelTable(1);
    f->FindWords(0, nullptr);
    f->FindWordsw(0, nullptr);
    if (!tracer.conceptsOnly) {
      PrintQueue(*q, "words after the lookup");
      std::printf("-- rules as they fire\n");
    }
    g_ruleObserver = &tracer;
    f->Parse(end, 0);
    f->ChooseTranslations(0);
    f->RunSegmentRules();
    g_ruleObserver = nullptr;
    f->GenerateForms();
    if (!tracer.conceptsOnly) PrintQueue(*q, "words after the analysis");
  }
  engine.output[0] = '\0';
  engine.BuildOutput(q, engine.output, kOutputSize, 0);
  std::printf("-- generated:%s%c\n\n", engine.output, static_cast<char>(end));
  std::fflush(stdout);
  clrtrans(q);
}

}  // namespace

// The sentence as the tokenizer left it in the queue, for --text.
std::string QueueText(const QueHead& q) {
  std::string out;
  for (const QUE* p = q.head; p != nullptr; p = p->next) {
    const auto* w = static_cast<const in_word*>(p);
    if (w->kind == 'D' && w->type == '*') continue;
    if (!out.empty() && (w->kind == 'W' || w->dlm == ' ')) out += ' ';
    out += Field(w->text, kWordTextSize);
  }
  return out;
}

int main(int argc, char** argv) {
  bool conceptsOnly = false;
  std::string text;  // --text: a file run through as the program runs it
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--concepts") == 0) {
      conceptsOnly = true;
    } else if (std::strcmp(argv[first], "--text") == 0 && first + 1 < argc) {
      char* full = realpath(argv[++first], nullptr);
      if (full == nullptr) {
        std::perror(argv[first]);
        return 1;
      }
      text = full;
      std::free(full);
    } else {
      break;
    }
  }
  // The data beside the tool, whatever the environment says; the result
  // files go to a scratch directory; a text is analysed in this process.
  unsetenv("ZRBIN");
  unsetenv("ZRLIB");
  setenv("CONCEPT_WORKERS", "0", 1);
  char scratch[] = "/tmp/concept-trace-XXXXXX";
  if (mkdtemp(scratch) == nullptr) {
    std::perror("concept-trace: scratch directory");
    return 1;
  }
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  self[len] = '\0';
  if (chdir(scratch) != 0) return 1;

  zr_data_init(2);
  char out[] = "out.txt";
  char* args[4] = {self, text.data(), out, nullptr};
  int status = 0;
  {
    CEngine engine(text.empty() ? 1 : 3, args);
    if (engine.Open(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) < 0 || CurrentEngine == nullptr) {
      std::fprintf(stderr, "concept-trace: the engine did not start (are the dictionaries beside %s?)\n", self);
      status = 1;
    } else {
      Tracer tracer;
      tracer.conceptsOnly = conceptsOnly;
      // Sentences given here are read with the prefix list, which a run
      // loads when it begins: without it an unknown word with a prefix is
      // read otherwise than the program reads it.
      if (text.empty()) engine.LoadPrefixList();
      if (!text.empty()) {
        // The program's own run over the file: its cutter makes the
        // sentences; each is named when its analysis begins.
        CurrentEngine->translateHook = [&](short end) {
          std::printf("== %s%c\n", QueueText(engine.queues[0]).c_str(), static_cast<char>(end));
          tracer.NewSentence();
        };
        g_ruleObserver = &tracer;
        SettingsBlock* settings = engine.GetSettings();
        status = engine.Run(0, settings->inputName, settings->outputName) == 0 ? 0 : 1;
        g_ruleObserver = nullptr;
        CurrentEngine->translateHook = nullptr;
      } else if (argc > first) {
        for (int i = first; i < argc; ++i) Trace(engine, tracer, argv[i]);
      } else {
        for (std::string line; std::getline(std::cin, line);) {
          if (!line.empty()) Trace(engine, tracer, line);
        }
      }
      engine.Close();
    }
  }
  zr_data_free();
  std::system((std::string("rm -rf '") + scratch + "'").c_str());
  return status;
}
