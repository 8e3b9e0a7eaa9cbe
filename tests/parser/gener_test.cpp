// The generator's choice of translations: variants by tag, sense and
// labels, alternatives and their copies, grammar codes in a translation,
// and the English form lookup in the dictionaries of other kinds.
#include "parser/gener.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/diccompile.h"
#include "lexicon/dicsys.h"
#include "lexicon/engine_core.h"
#include "lexicon/labels.h"
#include "lexicon/settings.h"
#include "sentence_fixture.h"

namespace {

using parser_testing::NewRecord;

// An engine with a sentence of frame, the given words and frame.
struct GenSentence : CEngineCore {
  SettingsBlock block{};
  GenSentence() {
    settings = &block;
    initque(&queues[0]);
    in_word* f = NewRecord('D', '*', "*");
    f->dlm = '*';
    enque(&queues[0], f);
  }
  ~GenSentence() override {
    clrtrans(&queues[0]);
    if (Kernel.engine == this) Kernel.engine = nullptr;
    for (LabelEntry*& t : labTab) {
      std::free(t);
      t = nullptr;
    }
  }
  // A translated word: tag, its entry's code letter, and the translation.
  in_word* Word(unsigned char type, const char* tran, const char* text = "word") {
    in_word* w = NewRecord('W', type, text);
    w->prevtag = type;
    w->status = 3;
    WordFieldCopy(w->tranbuf, tran);
    enque(&queues[0], w);
    return w;
  }
  void Close() {
    in_word* f = NewRecord('D', '*', "*");
    f->dlm = '*';
    enque(&queues[0], f);
  }
  void UseLabelTables() {
    labTab[0] = static_cast<LabelEntry*>(std::calloc(kLabelSlots, sizeof(LabelEntry)));
    labTab[1] = static_cast<LabelEntry*>(std::calloc(kLabelSlots, sizeof(LabelEntry)));
    labCount[0] = labCount[1] = 0;
    Kernel.engine = this;
  }
};

std::vector<std::string> AltTexts(const in_word* w) {
  std::vector<std::string> v;
  for (const in_word* a = w->alts; a != nullptr; a = a->alts) v.emplace_back(a->tran);
  return v;
}

void Choose(GenSentence& s) {
  s.Close();
  CEnGener g;
  ASSERT_EQ(g.OpenGener(&s), 1);
  g.ChooseTranslations(0);
}

}  // namespace

TEST(Gener, ConstructionAndOpening) {
  CEnGener g;
  EXPECT_STREQ(g.lang, "EN");
  EXPECT_STREQ(g.code, " .");
  EXPECT_EQ(g.reserved3[0], ' ');
  EXPECT_EQ(g.opened, 0);
  EXPECT_EQ(g.IsChainGenerated(), 1);
  CGener base;
  EXPECT_STREQ(base.lang, "");
  EXPECT_EQ(base.IsChainGenerated(), 0);
  in_word* w = NewRecord('W', 'V', "x");
  EXPECT_EQ(base.ChooseVariant(w, 0), 0);
  EXPECT_EQ(base.SplitVariants(w, 0), 0);
  std::free(w);

  EXPECT_EQ(g.OpenGener(nullptr), 0);
  GenSentence s;
  ASSERT_EQ(g.OpenGener(&s), 1);
  EXPECT_EQ(g.engine, &s);
  EXPECT_EQ(g.settings, &s.block);
  EXPECT_EQ(g.que, &s.queues[0]);
  g.CloseGener();
  EXPECT_EQ(g.opened, 0);
}

TEST(Gener, TranslatedWords) {
  struct Case {
    unsigned char kind, type, status, mark;
    bool translated;
  } cases[] = {
      {'W', 'N', 3, 0, true},   {'W', 'N', 1, 0, false},  {'W', 'N', 1, '=', true},
      {'W', '?', 3, 0, false},  {'W', '#', 3, 0, false},  {'W', '#', 3, '=', true},
      {'D', ',', 3, 0, false},
  };
  for (const Case& c : cases) {
    in_word* w = NewRecord(c.kind, c.type, "x");
    w->status = c.status;
    w->mark = c.mark;
    EXPECT_EQ(IsTranslatedWord(w), c.translated) << c.type << int(c.status) << c.mark;
    std::free(w);
  }
}

// The variant of the word's tag, else the first one with the not-found bit.
TEST(Gener, ChoosesTheVariantOfTheTag) {
  struct Case {
    unsigned char tag;
    const char* tran;
    const char* chosen;
    int variant;
    int varflags;
  } cases[] = {
      {'V', "Nwalk/Vgo", "go", 1, 0},
      {'N', "Nwalk/Vgo", "walk", 0, 0},
      {'E', "N.walk/V.gone", "gone", 1, 0},         // 'E' takes the verb variant
      {'A', "Nhouse", "house", 0, 1},               // no variant of the tag
      {'D', "quickly", "quickly", 0, 1},            // no code letter at all
      {'G', "Vgo/Ggoing", "going", 0, 0},           // the text moves to the 'G'
      {'F', "Nfall/Vfall down", "fall down", 1, 0}, // no 'F': the verb's
      {'N', "Vdo\\Nsource", "do", 0, 1},            // a backslash ends the split
      {'V', "Wgo away/Nway", "go", 0, 3},  // word by word, no code: spread over records
  };
  for (const Case& c : cases) {
    GenSentence s;
    in_word* w = s.Word(c.tag, c.tran);
    Choose(s);
    EXPECT_STREQ(w->tran, c.chosen) << c.tran;
    EXPECT_EQ(w->variant, c.variant) << c.tran;
    EXPECT_EQ(w->varflags, c.varflags) << c.tran;
    EXPECT_EQ(w->status, 4) << c.tran;
  }
}

TEST(Gener, SplitsAtMostTenVariants) {
  GenSentence s;
  in_word* w = s.Word('Z', "A1/B2/C3/D4/E5/F6/G7/H8/I9/J10/Z11");
  Choose(s);
  ASSERT_NE(w->variants, nullptr);
  EXPECT_STREQ(w->variants[9].text, "10");
  EXPECT_EQ(w->variants[10].used, 0);
  // 'Z' is the eleventh variant, not split: the first one takes the code.
  EXPECT_EQ(w->varflags & 1, 1);
  EXPECT_EQ(w->variants[0].code, 'Z');
  EXPECT_STREQ(w->tran, "1");
}

// Groups in braces and brackets and a 'W' part are passed over when the end
// of a variant is looked for.
TEST(Gener, VariantTextsPassOverGroups) {
  GenSentence s;
  in_word* w = s.Word('N', "Vgo {Away}/Wsome Thing/Ntable [X]");
  Choose(s);
  ASSERT_NE(w->variants, nullptr);
  EXPECT_STREQ(w->variants[0].text, "go {Away}/Wsome Thing");
  EXPECT_STREQ(w->variants[1].text, "table [X]");
  EXPECT_EQ(w->variants[1].code, 'N');
}

// The texts of a split lie beside the table while they fit and in blocks
// of their own after that; a second split of the record replaces them all,
// and the record releases what it owns (the sanitizer build checks both).
TEST(Gener, VariantTextsBesideTheTableAndBeyondIt) {
  const std::string first(100, 'x');
  const std::string second(60, 'y');
  GenSentence s;
  in_word* w = s.Word('A', ("V" + first + "N" + second + "Azz").c_str());
  s.Close();
  CEnGener g;
  ASSERT_EQ(g.OpenGener(&s), 1);
  for (int split = 0; split < 2; ++split) {
    WordFieldCopy(w->tranbuf, ("V" + first + "N" + second + "Azz").c_str());
    w->tran = w->tranbuf;
    ASSERT_EQ(g.SplitVariants(w, 0), 3) << split;
    EXPECT_EQ(w->variants[0].text, first) << split;
    EXPECT_EQ(w->variants[1].text, second) << split;
    EXPECT_STREQ(w->variants[2].text, "zz") << split;
    EXPECT_EQ(w->variant, 2) << split;
    EXPECT_STREQ(w->tran, "zz") << split;
    for (int i = 3; i < kVariantSlots; ++i) EXPECT_EQ(w->variants[i].text, nullptr) << split;
  }
}

TEST(Gener, AlternativesBecomeCopiesWithLabelAlternatives) {
  for (int labelAlternatives : {0, 1}) {
    GenSentence s;
    s.block.labelAlternatives = static_cast<std::int16_t>(labelAlternatives);
    in_word* w = s.Word('V', "Vgo;walk;run/Nwalk");
    Choose(s);
    EXPECT_STREQ(w->tran, "go");
    if (labelAlternatives == 0) {
      // Without copies the walk ends at the first alternative.
      EXPECT_EQ(w->altcount, 1);
      EXPECT_EQ(w->alts, nullptr);
      continue;
    }
    EXPECT_EQ(w->altcount, 2);
    EXPECT_EQ(AltTexts(w), (std::vector<std::string>{"walk", "run"}));
    EXPECT_EQ(w->alts->id, 1);
    EXPECT_EQ(w->alts->alts->id, 2);
    EXPECT_EQ(w->alts->status, 4);  // every copy is prepared too
    EXPECT_EQ(w->alts->alts->status, 4);
  }
}

// The records a word-by-word variant links into the sentence, and the
// copies of alternatives, lie between the words split before the choice:
// every word after them still gets its own variant and copies.
TEST(Gener, WordsAfterLinkedRecordsKeepTheirChoice) {
  for (int labelAlternatives : {0, 1}) {
    SCOPED_TRACE(labelAlternatives);
    GenSentence s;
    s.block.labelAlternatives = static_cast<std::int16_t>(labelAlternatives);
    in_word* a = s.Word('V', "WVgive up/Ngift");
    in_word* b = s.Word('V', "Vgo;walk/Nwalk");
    in_word* c = s.Word('N', "Vsee/Nhouse;home");
    Choose(s);
    EXPECT_STREQ(a->tran, "give");
    ASSERT_NE(NextWord(a), nullptr);
    EXPECT_STREQ(NextWord(a)->tranbuf, "up");
    EXPECT_STREQ(b->tran, "go");
    EXPECT_STREQ(c->tran, "house");
    EXPECT_EQ(c->altcount, 1);
    if (labelAlternatives != 0) {
      EXPECT_EQ(AltTexts(b), (std::vector<std::string>{"walk"}));
      EXPECT_EQ(AltTexts(c), (std::vector<std::string>{"home"}));
    }
  }
}

TEST(Gener, BracesAndSlashCutAnAlternative) {
  GenSentence s;
  in_word* w = s.Word('N', "Nhouse {big};home/hut");
  s.block.labelAlternatives = 1;
  Choose(s);
  EXPECT_STREQ(w->tran, "house ");
  EXPECT_EQ(AltTexts(w), (std::vector<std::string>{"home"}));
}

TEST(Gener, SenseLetter) {
  struct Case {
    unsigned char sense;
    bool keepSense;  // R-side 7.22 keeps a sense that is not found
    const char* tran;
    const char* chosen;
    unsigned char senseAfter;
  } cases[] = {
      {'b', false, "Na)shore;b)bench", "bench", 'b'},
      {'b', false, "Na)shore;b)bench;seat", "bench", 'b'},  // a ';' only cuts
      {'c', false, "Na)shore;b)bench", "shore", 0},
      {'c', true, "Na)shore;b)bench", "shore", 'c'},
  };
  for (const Case& c : cases) {
    GenSentence s;
    s.block.labelAlternatives = 1;
    in_word* w = s.Word('N', c.tran);
    w->sense = c.sense;
    if (c.keepSense) GramSet(w->rgram, 7, 22);
    Choose(s);
    EXPECT_STREQ(w->tran, c.chosen) << c.tran;
    EXPECT_EQ(w->sense, c.senseAfter) << c.tran;
    if (c.chosen[0] == 'b') {
      EXPECT_EQ(w->altcount, 0) << c.tran;
    }
  }
}

TEST(Gener, SelectorAndMarkSenses) {
  {
    // Cyrillic letter and digit from the grammar code, found in lower case.
    GenSentence s;
    in_word* w = s.Word('N', "N\xA0" "1)one;\xA0" "2)two");
    w->selector[0] = '\x80';  // capital A of code page 866
    w->selector[1] = '2';
    w->genflags = 2;
    Choose(s);
    // The sense text stays: its letter is no Latin label.
    EXPECT_STREQ(w->tran, "\xA0" "2)two");
    EXPECT_EQ(w->genflags & 2u, 0u);
    EXPECT_EQ(w->selector[0], '\0');
  }
  {
    GenSentence s;
    in_word* w = s.Word('N', "Nfirst;\xA8)second");
    w->mark = 0xA8;
    Choose(s);
    EXPECT_STREQ(w->tran, "\xA8)second");
    EXPECT_EQ(w->sense, 0xA8);
  }
}

TEST(Gener, LabelListWhenLabelsAreOff) {
  GenSentence s;
  s.block.useLabels = 0;
  std::strcpy(s.block.labelList, "med");
  std::strcpy(s.block.labelList + kLabelListEntryWidth, "tech");
  in_word* w = s.Word('V', "Vgo;tech)run;med)cure");
  in_word* combined = s.Word('V', "Vgo;tech)run");
  combined->mark = 'w';  // words of a combination keep their text
  Choose(s);
  EXPECT_STREQ(w->tran, "cure");  // the list's order decides
  EXPECT_STREQ(combined->tran, "go");
}

TEST(Gener, LabelMasksOfTheChosenVariantAndItsAlternatives) {
  GenSentence s;
  s.block.useLabels = 1;
  s.UseLabelTables();
  in_word* w = s.Word('V', "Vtech)run;med)cure/Nlaw)case");
  Choose(s);
  // The sentence's table takes tech, law and med in this order (masks 1, 4
  // and 8); only the first variant's labels enter the run's table.
  ASSERT_EQ(s.labCount[1], 3);
  EXPECT_STREQ(s.labTab[0][0].name, "tech");
  EXPECT_EQ(w->variants[0].labmask, 1u);
  EXPECT_EQ(w->variants[1].labmask, 4u);
  EXPECT_EQ(w->labmask, 1u | 8u);  // the chosen variant and its alternative
  EXPECT_EQ(w->hasalts, 1);
  // A label met in the sentence chooses among the alternatives; its marker
  // is read into the word's semantic mask (med now has the run's mask 4).
  EXPECT_STREQ(w->tran, "cure");
  EXPECT_EQ(w->sem, 4u);
}

TEST(Gener, SentenceLabelsChooseOnlyInTextsThatCanHoldThem) {
  GenSentence s;
  s.block.useLabels = 1;
  s.UseLabelTables();
  in_word* labelled = s.Word('V', "Vtech)run");
  in_word* plain = s.Word('N', "Nmachine/Vwork");
  in_word* sense = s.Word('N', "Ngear;tech)machine");
  in_word* afterSlash = s.Word('N', "Ngear/Vtech)run");
  Choose(s);
  EXPECT_STREQ(labelled->tran, "run");
  EXPECT_STREQ(plain->tran, "machine");
  EXPECT_STREQ(sense->tran, "machine");  // tech, met in the sentence, chooses
  EXPECT_EQ(sense->altcount, 0);
  EXPECT_STREQ(afterSlash->tran, "gear");
}

TEST(Gener, MultipleMeaningsAddTheOtherVariantsAsCopies) {
  struct Case {
    short filterOn;
    const char* filter;
    std::vector<std::string> alts;
  } cases[] = {
      {1, "VN", {"stroll", "walk"}},
      {1, "N", {}},        // the filter refuses the verb
      {0, "V", {}},        // the filter excludes the verb
      {0, "A", {"stroll", "walk"}},
      {1, "", {"stroll", "walk"}},
  };
  for (const Case& c : cases) {
    GenSentence s;
    s.block.multipleMeanings = 1;
    s.block.tagFilterOn = c.filterOn;
    std::strcpy(s.block.tagFilter, c.filter);
    in_word* w = s.Word('N', "Nwalk/V\x80" "1, [x]stroll;walk{about}");
    Choose(s);
    EXPECT_STREQ(w->tran, "walk") << c.filter;
    EXPECT_EQ(AltTexts(w), c.alts) << c.filter;
    if (!c.alts.empty()) {
      EXPECT_EQ(w->altcount, 1);
      EXPECT_EQ(w->alts->id, 0);
      EXPECT_EQ(w->alts->alts->id, 1);
    }
  }
}

TEST(Gener, WordByWordVariantIsSpreadOverRecords) {
  GenSentence s;
  in_word* w = s.Word('V', "WVgive up/Ngift");
  Choose(s);
  EXPECT_EQ(w->varflags, 2);
  EXPECT_STREQ(w->tran, "give");
  in_word* next = NextWord(w);
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->tranbuf, "up");
  EXPECT_EQ(next->type, 'w');
  EXPECT_EQ(next->mark, 'w');
}

TEST(Gener, GrammarCodeInTheTranslationIsDecodedAndLeavesTheText) {
  GenSentence s;
  in_word* w = s.Word('N', "Nchild[P]");
  w->etype = 'N';
  Choose(s);
  EXPECT_STREQ(w->tran, "child");
  EXPECT_EQ(w->status, 5);
  EXPECT_TRUE(GramBit(w->egram, 9, 0));
}

TEST(Gener, UnknownAndAdjectiveWords) {
  GenSentence s;
  in_word* unknown = s.Word(0x89, "");
  unknown->prevtag = 'z';
  in_word* adj = s.Word('A', "Abig");
  adj->prevtag = 'N';
  in_word* afterNumber = s.Word('A', "Abig");
  afterNumber->prevtag = 'H';
  // Unknown nouns of these grammar bits get the sense 0x88 and keep it.
  in_word* noun = s.Word(0x89, "Nfoo");
  noun->prevtag = 'N';
  GramSet(noun->egram, 8, 24);
  GramSet(noun->egram, 7, 18);
  in_word* other = s.Word(0x89, "Nbar");
  other->prevtag = 'X';
  other->sem = 1u << 14;
  GramSet(other->egram, 7, 18);
  Choose(s);
  EXPECT_EQ(noun->sense, 0x88);
  EXPECT_STREQ(noun->tran, "foo");
  EXPECT_EQ(noun->varflags, 0);
  EXPECT_EQ(other->prevtag, 'N');
  EXPECT_EQ(other->sense, 0x88);
  EXPECT_STREQ(other->tran, "bar");
  EXPECT_EQ(unknown->prevtag, 'N');
  EXPECT_EQ(unknown->status, 0);
  EXPECT_EQ(adj->prevtag, 'A');  // found, longer than two characters
  EXPECT_EQ(afterNumber->status, 1);
}

namespace {

// A dictionary of English forms in the queue of other kinds.
struct FormDictionary {
  std::string dir;
  DictionarySystem* sys = nullptr;
  explicit FormDictionary(const char* lines) {
    char tmpl[] = "/tmp/gener-test-XXXXXX";
    dir = mkdtemp(tmpl);
    const std::string path = dir + "/forms.dig";
    DicCompileOptions o;
    o.kind = 'E';
    o.direction = "ENEN";
    std::string message;
    EXPECT_EQ(DicCompileText(lines, path.c_str(), o, &message), 0) << message;
    sys = CreateDictionarySystem(1, "DEEN");
    EXPECT_NE(dic_load(sys, 1, path.c_str(), 0), nullptr);
  }
  ~FormDictionary() {
    DestroyDictionarySystem(sys);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// How a verb of ChosenVerb stands in the sentence: its tag, the code of its
// entry, its source text and the finder's mark of the form it was reached by.
struct VerbAs {
  unsigned char tag = 'V';
  unsigned char etype = 'V';
  const char* text = "word";
  unsigned char mark = 0;
};

// A verb (third person, grammar codes read as the finder leaves them) with
// the translation and tense, its translation chosen with the form
// dictionary.  The caller gives the dictionary system back before s ends.
in_word* ChosenVerb(GenSentence& s, const FormDictionary& forms, const char* tran, unsigned char tense,
                   const VerbAs& as = {}) {
  s.dicsys = forms.sys;
  in_word* w = s.Word(as.tag, tran, as.text);
  w->etype = as.etype;
  w->writtenmark = as.mark;
  w->tense = tense;
  w->person = 3;
  w->code_no = 0;
  Choose(s);
  return w;
}

// The text generated for that verb.
std::string GeneratedVerb(const FormDictionary& forms, const char* tran, unsigned char tense,
                          const VerbAs& as = {}) {
  GenSentence s;
  in_word* w = ChosenVerb(s, forms, tran, tense, as);
  CEnGener g;
  g.GenerateWord(w);
  std::string out = w->tran;
  s.dicsys = nullptr;
  return out;
}

}  // namespace

TEST(Gener, FormLookupInTheOtherDictionaries) {
  FormDictionary forms("go*V\\went2gone\nsee*V[W]\\saw2seen\n");
  struct Case {
    const char* tran;
    unsigned char tense;
    const char* after;
    unsigned char status;
  } cases[] = {
      {"Vgo", 1, "\\went2gone", 5},
      {"Vsee", 1, "\\saw2seen", 5},     // the code is decoded, not kept
      {"Vgo", 0, "go", 4},              // present: no lookup
      // The particle is kept aside: the verb's forms are looked up and the
      // particle follows them.
      {"Vgo out", 1, "\\went2gone out", 5},
      {"Vgo out of", 1, "\\went2gone out of", 5},
      {"Vout go", 1, "out go", 4},
      {"Vwalk", 1, "walk", 4},
  };
  for (const Case& c : cases) {
    GenSentence s;
    in_word* w = ChosenVerb(s, forms, c.tran, c.tense);
    EXPECT_STREQ(w->tran, c.after) << c.tran;
    EXPECT_EQ(w->status, c.status) << c.tran;
    s.dicsys = nullptr;
  }
}

// The past of a phrasal verb, from the information text of the analysis
// dictionary to the generated form, with form entries as the shipped
// "baseen.dig" has them: the verb takes its irregular past, the particle
// follows it unchanged.  The verb reading chosen decides, whatever the
// entry's code ("close up" is first an adverb).
TEST(Gener, PhrasalVerbInThePastKeepsItsParticle) {
  FormDictionary forms("bring*V[i]brought2brought\ngive*V[i]gave2given\ngo*V[i]went2gone\n");
  const struct {
    const char* tran;
    unsigned char tense;
    const char* generated;
    unsigned char etype = 'V';
  } cases[] = {
      {"Vgive up", 1, "gave up"},
      {"Vgo home", 1, "went home"},
      {"Vgive up", 0, "gives up"},
      {"Vturn up", 1, "turned up"},  // no form entry: the regular past
      {"Dclose upVclose up", 1, "closed up", 'D'},
      {"Dbring outVbring out", 1, "brought out", 'D'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tran);
    EXPECT_EQ(GeneratedVerb(forms, c.tran, c.tense, {.etype = c.etype}), c.generated);
  }
}

// A combination reached through an inflected form of its first word (the
// finder's mark: the code of the form's reading as written) writes the
// source's words where its tag has no reading of its own, for the tag F,
// and, reached through a past, for a past; another form of the tag is
// built from its verb reading.  Without the mark the first variant stands.
TEST(Gener, CombinationReachedThroughAFormWritesTheSourceWords) {
  FormDictionary forms("go*V[i]went2gone\nwrite*V[i]wrote2written\n");
  const struct {
    const char* text;
    const char* tran;
    unsigned char mark;
    unsigned char tag;
    unsigned char tense;
    const char* generated;
  } cases[] = {
      {"went out", "Vgo out", 'F', 'N', 0, "went out"},
      {"went out", "Vgo out", 'F', 'F', 1, "went out"},
      {"written in", "Vwrite in", 'F', 'V', 1, "written in"},  // "would have written in"
      {"went out", "Vgo out", 'F', 'V', 0, "goes out"},
      {"going on", "Vgo on", 'N', 'N', 0, "going on"},
      {"going on", "Vgo on", 'N', 'G', 0, "going on"},
      {"went out", "Vgo out", 0, 'N', 0, "go out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " tagged " + static_cast<char>(c.tag));
    EXPECT_EQ(GeneratedVerb(forms, c.tran, c.tense, {.tag = c.tag, .text = c.text, .mark = c.mark}), c.generated);
  }
}
