// The shipped data: the engine opened on the dictionaries the build compiles
// from data/ (they sit beside the built program), how long that takes, and
// what the finder makes of common words and their inflected forms.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/facade.h"
#include "engine_fixture.h"
#include "shipped_engine.h"
#include "foundation/findbuffer.h"
#include "foundation/queue.h"
#include "lexicon/dicsys.h"
#include "lexicon/word.h"

namespace {

using testing_app::TempDir;

using testing_app::ProgramDir;
using testing_app::ShippedEngine;


TEST(ShippedData, EngineStartsWithBothDictionaryQueues) {
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  EXPECT_EQ(engine.startErrors, "");  // no "Dictionary ... Not Loaded"
  ASSERT_NE(engine->dicsys, nullptr);
  EXPECT_NE(dic_que_first(engine->dicsys, 1), nullptr);  // basedeen.dic, the finder's queue
  EXPECT_NE(dic_que_first(engine->dicsys, 3), nullptr);  // baseen.dig, the generator's
  const double ms = std::chrono::duration<double, std::milli>(engine.openTime).count();
  // Reported, not asserted: a loaded machine must not fail the test.
  std::printf("engine start-up with the shipped dictionaries: %.1f ms\n", ms);
}

TEST(ShippedData, FinderGivesTagsAndBaseFormsOfCommonWords) {
  struct Case {
    const char* word;
    const char* tags;  // the tags that are right for the word on its own
    const char* base;  // its base form
  };
  const Case cases[] = {
      // Irregular verbs and plurals.
      {"went", "V", "go"},
      {"took", "V", "take"},
      {"written", "E", "write"},
      {"taken", "E", "take"},
      {"done", "E", "do"},
      {"gone", "E", "go"},
      {"known", "E", "know"},
      {"children", "N", "child"},
      {"men", "N", "man"},
      {"mice", "N", "mouse"},
      {"geese", "N", "goose"},
      {"better", "d", "good"},
      // Regular forms: entries of their own, or reduced by the endings.
      {"walked", "E", "walk"},
      {"played", "E", "play"},
      {"walking", "g", "walk"},
      {"making", "g", "make"},
      {"beginning", "g", "begin"},
      {"houses", "N", "house"},
      // A plural whose singular is not the verb's base form stays a plural
      // where the singular is in use, though news text meets the verb only.
      {"halves", "Z", "half"},
      {"stopped", "E", "stop"},
      {"carried", "E", "carry"},
      {"happier", "A", "happy"},
      // The word's own reading is the common one.
      {"building", "N", "building"},
      // A word mainly an adjective is one, not adjective-or-verb.
      {"clear", "A", "clear"},
      {"bare", "A", "bare"},
      // Closed classes; a capital at the start of a sentence changes nothing.
      {"the", "T", "the"},
      {"The", "T", "the"},
      {"of", "P", "of"},
      {"and", "C", "and"},
      {"she", "R", "she"},
      {"would", "U", "would"},
      {"were", "X", "were"},
      {"has", "Y", "has"},
      {"did", "V", "do"},
  };

  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  ASSERT_NE(CurrentEngine, nullptr);
  QueHead& q = engine->queues[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    enque_dlm(&q, '*', '*');
    in_word* w = enque_word(&q, '?', c.word);
    enque_dlm(&q, '*', '*');
    ASSERT_NE(w, nullptr);
    CurrentEngine->FindWords(0, nullptr);
    CurrentEngine->FindWordsw(0, nullptr);

    ASSERT_NE(NextWord(w), nullptr);
    EXPECT_EQ(NextWord(w)->dlm, '*');  // one record still: not split
    EXPECT_EQ(static_cast<int>(w->status), 3);  // found and translated
    EXPECT_TRUE(std::string(c.tags).find(static_cast<char>(w->type)) != std::string::npos)
        << "tag " << static_cast<char>(w->type) << ", expected one of " << c.tags;
    const std::string lemma = w->lemma != nullptr ? w->lemma : "";
    EXPECT_EQ(lemma, c.base) << "readings " << w->tranbuf;
    clrtrans(&q);
  }
}

// Whole sentences through every stage with the shipped data: the generated
// text (as the output builds it, end mark aside) and the concept lines.
TEST(ShippedData, SentencesThroughTheGeneratorAndTheConceptTable) {
  struct Case {
    const char* source;     // without its end mark, as the cutter hands it on
    const char* generated;  // the generated text, without its first blank
    std::vector<std::string> lines;    // concept lines that must be printed
    std::vector<std::string> absent;   // and texts that must not
  };
  const Case cases[] = {
      // A contraction written out, with one blank.
      {"She wasn't there", "She was not there", {}, {}},
      {"They haven't seen it", "They have not seen it", {}, {}},
      // A phrasal verb in the past: the verb inflected, the particle kept.
      {"He gave up the fight and went home", "He gave up the fight and went home",
       {" \\went home\\=> come\n"}, {}},
      // Punctuation beside a dash: the words are looked up and written back.
      {"He waited.--Then he went out", "He waited.--Then he went out",
       {" \\waited\\=> wait\n"}, {"unknown word", "\\.\\"}},
      {"It was late;--but the rain came", "It was late;--but the rain came",
       {" \\rain\\=> rain\n"}, {"unknown word"}},
      {"I told you so,--it rained all day", "I told you so,--it rained all day", {},
       {"unknown word"}},
      // Stem rules of the concept table.
      {"It was a fine evening", "It was a fine evening", {" \\evening\\=> evening\n"}, {}},
      // British and old spellings are written as the source wrote them, with
      // the concept lines of the American entry.
      {"The honourable man endeavoured to colour the parlour",
       "The honourable man endeavoured to colour the parlour",
       {" \\parlour\\=> room\n", " \\colour\\=> colour\n"}, {"unknown word"}},
      {"She was his favourite and was labouring to shew it",
       "She was his favourite and was labouring to shew it",
       {" \\labouring\\=> work\n", " \\shew\\=> show\n"}, {"unknown word"}},
      {"Any offence was coloured by his humour", "Any offence was coloured by his humour",
       {" \\coloured\\=> colour\n", " \\humour\\=> feeling\n"}, {"unknown word"}},
      // A pair that changes a letter, not the ending: every form is copied.
      {"She enquired of her about it", "She enquired of her about it", {}, {}},
      // Irregular pasts, also of a phrasal verb: the form dictionary has the
      // verb alone as its key.
      {"It was brought up", "It was brought up", {}, {}},
      {"They brought it forward", "They brought it forward", {}, {}},
      {"He knew it well", "He knew it well", {}, {}},
      {"She sat down", "She sat down", {}, {}},
      // A word and a dash put in front of the word after them are written once.
      {"He was well-bred", "He was well-bred", {}, {}},
      {"It was a 3-fold increase", "It was a 3-fold increase", {}, {}},
      // "that" before an article is a conjunction: the article stays.
      {"She believed that the sentiments were real", "She believed that the sentiments were real",
       {}, {}},
      {"He saw that an answer was there", "He saw that an answer was there", {}, {}},
      // Family names in the plural keep it, and remain names.
      {"They dined with the Middletons and the Careys", "They dined with the Middletons and the Careys",
       {" \\Middletons\\=> person\n"}, {"unknown word"}},
      // A title the analysis deletes ("Miss" of a plural name) is still written.
      {"The Miss Steeles were there", "The Miss Steeles were there", {}, {}},
      // Older English: the forms of be, have and the modal verbs, and an old
      // past, are words of their own, not another key reached by an ending.
      {"Thou shalt not steal", "Thou shalt not steal", {}, {"unknown word"}},
      {"He hath a son and thou hast none", "He hath a son and thou hast none", {}, {}},
      {"Thou wast there and thou wilt come again", "Thou wast there and thou wilt come again",
       {}, {}},
      {"He spake to them", "He spake to them", {}, {}},
      {"I will give thee thine own", "I will give thee thine own", {}, {}},
      // Nouns without a plural ending that take a plural verb.
      {"The people go out", "The people go out", {}, {}},
      {"The cattle were in the field", "The cattle were in the field", {}, {}},
      // Plurals that the part-of-speech data met only as verbs.
      {"Their hooks were of gold", "Their hooks were of gold", {}, {}},
      {"The vows and the bowls were old", "The vows and the bowls were old", {}, {}},
      // Pasts of rare verbs whose consonant the generator's rule would double.
      {"He hearkened to the voice", "He hearkened to the voice", {}, {}},
      {"She simpered and he sauntered off", "She simpered and he sauntered off", {}, {}},
      {"He was encumbered with debts and fettered by his promise",
       "He was encumbered with debts and fettered by his promise", {}, {}},
      // A possessive plural keeps one "'s".
      {"The men's shoes were wet", "The men's shoes were wet", {}, {}},
      // The head of a combination takes the plural.
      {"He ate two loaves of bread", "He ate two loaves of bread", {}, {}},
      {"She drank three cups of tea", "She drank three cups of tea", {}, {}},
      {"There were many kinds of trees", "There were many kinds of trees", {}, {}},
      {"He met all sorts of people", "He met all sorts of people", {}, {}},
      // A base form whose entry is a noun, after a singular noun phrase with
      // its determiner, is the head of the phrase, and the verb after it
      // keeps its past (not "a light drizzle fall").
      {"A light drizzle fell all afternoon", "A light drizzle fell all afternoon",
       {" \\drizzle\\=> rain\n", " \\fell\\=> fall\n"}, {}},
      {"A sound understanding must guide us", "A sound understanding must guide us",
       {" \\understanding\\=> knowlge\n"}, {}},
      // An -s form in the object of "make" is the plural noun.
      {"The team made the software packages cheaper", "The team made the software packages cheaper",
       {" \\packages\\=> container\n"}, {"\\packages\\=> contain\n"}},
      // An -ing form keeps the source's spelling.
      {"The counselling was good", "The counselling was good", {}, {}},
      // Old and British spellings, hyphenated old words and old relative
      // adverbs are words of the dictionary: no "unknown word".
      {"They had ten pounds a-piece", "They had ten pounds a-piece", {}, {"unknown word"}},
      {"They had a long tete-a-tete", "They had a long tete-a-tete", {}, {"unknown word"}},
      {"He showed his licence to the guard", "He showed his licence to the guard", {},
       {"unknown word"}},
      {"Her grandmama was a skilful woman", "Her grandmama was a skilful woman", {},
       {"unknown word"}},
      {"He came and thereupon she left", "He came and thereupon she left", {}, {"unknown word"}},
      {"The house wherein he dwelt was old", "The house wherein he dwelt was old", {},
       {"unknown word"}},
      {"He had five hundred a-year and was very gentlemanlike",
       "He had five hundred a-year and was very gentlemanlike", {}, {"unknown word"}},
  };

  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  ASSERT_NE(engine->output, nullptr);
  engine->block.lineLayout = 1;  // the generated text of a run that writes it (-F)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string text = c.source;
    testing::internal::CaptureStdout();
    engine->ProcessSentence(text.data(), &engine->queues[0], '.');
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string out = engine->output;
    EXPECT_EQ(out, std::string(" ") + c.generated);
    for (const std::string& line : c.lines) EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    for (const std::string& no : c.absent) EXPECT_EQ(printed.find(no), std::string::npos) << no << printed;
  }
}

// The shipped lists lie beside the program, not in the working directory;
// a word hyphenated at a line end is joined by the shipped dictionary
// whatever its capitals.
TEST(ShippedData, ListsFromTheProgramDirectoryAndHyphenJoins) {
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  EXPECT_EQ(engine->IsWordInFindBuffer("e.g."), 1);  // words.not
  QueHead q;
  initque(&q);
  const auto tokens = [&](const char* text) {
    clrque(&q);
    std::string copy = text;
    engine->Tokenize(copy.data(), &q, 0);
    return testing_app::RenderQueue(q, false);
  };
  // changes.cha is read from beside the program; an old hyphenated spelling
  // is a key of its own and stays as written
  ASSERT_NE(engine->GetChangesBuffer(), nullptr);
  ASSERT_NE(engine->GetChangesBuffer()->GetBuffer(), nullptr);
  EXPECT_NE(std::string(engine->GetChangesBuffer()->GetBuffer()).find("cashew=cashew"), std::string::npos);
  EXPECT_EQ(tokens("to-morrow"), "?to-morrow");
  EXPECT_EQ(tokens("colour"), "?colour");       // a key of the dictionary
  EXPECT_EQ(tokens("Well-\nknown men"), "?Well-known ?men");
  EXPECT_EQ(tokens("well-\nknown"), "?well-known");
  EXPECT_EQ(tokens("inter-\nnational"), "?international");
  clrque(&q);
}

}  // namespace

namespace {

// One sentence through the engine as the line driver sends it (the text
// without its end mark, which comes as the end character): the tokenizer,
// the finder, the rule passes, the choice of translations and the
// inflection over the shipped dictionaries.  `lines` receives what the
// sentence printed (the concept and theme lines); the result is the
// generated text with the end mark after it, as the program writes it.
std::string Generate(ShippedEngine& engine, const std::string& sentence, std::string* lines = nullptr) {
  char end = '.';
  const std::string printed = testing_app::ProcessSentence(engine, sentence, &end);
  if (lines != nullptr) *lines = printed;
  std::string out = engine->output != nullptr ? engine->output : "";
  const std::size_t first = out.find_first_not_of(' ');
  return (first == std::string::npos ? std::string() : out.substr(first)) + end;
}

TEST(ShippedData, GeneratedTextReproducesPlainEnglish) {
  // Each sentence comes back as it went in: the information text of every
  // reading holds what the generator writes for it, and the sentence rules
  // that cut or move it read it the same way.
  const char* const cases[] = {
      "She sat by the window.",       // a simple past, looked up under its verb
      "She had bought a house.",      // a participle: its own variant
      "The boys were here.",          // a plural noun as written
      "The cities are large.",
      "He runs fast.",                // third person: the verb reading clears the number
      "The dog barks.",
      "Is the man here?",             // a person noun keeps its small letter
      "The man's dog barks.",         // the possessive keeps its noun
      "It would be a very convenient addition.",  // an adverb moved in front of the next word
      "He ran to and from the house.",            // a conjunction and a preposition moved
      "I will go to London.",         // a lower-case code letter is no text
      "Mrs. Jennings was pleased.",   // a title and a name as written
      "She was better and happier than before.",  // comparatives as written
      "John married Mary.",           // names
      "Her sister's feelings were hurt.",
      "Press the button.",            // a base form in -ss or -us is no third person
      "Please discuss the plan.",
      "They focus on the work.",
      "He presses the button.",
      // a singular noun or a name in -s takes a singular verb
      "The news is good.",
      "Politics is a dirty game.",
      "Measles is dangerous.",
      "Jones is here and Evans was late.",
      "The buses are late.",          // a plural keeps its number, whatever its singular
      "Many businesses are closed.",
  };
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  engine->block.lineLayout = 1;  // the generated text of a run that writes it (-F)
  for (const char* sentence : cases) {
    EXPECT_EQ(Generate(engine, sentence), sentence);
  }
}

// The end report's counts are the same whether the run writes the
// generated text or not (without it the forms are mostly not made).
TEST(ShippedData, CountsDoNotDependOnWritingTheGeneratedText) {
  const char* const cases[] = {
      "She sat by the window and looked at the zorbels.",
      "The qwertyuiop walks where the Mr. Frumble wanted.",
      "He gave up the fight and went home.",
      ("The M\x84" "dchen sang and the Stra\xE1" "e was empty."),
      ("\x9A" "ber the hill the blorks ran away."),
      "Mrs. Jennings was pleased, but 12 men were not.",
  };
  long counts[2][3] = {};
  for (int layout = 0; layout < 2; ++layout) {
    ShippedEngine engine;
    ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
    engine->block.lineLayout = static_cast<std::int16_t>(layout);
    engine->block.statWords = engine->block.statNotFound = engine->block.statOutSentences = 0;
    for (const char* sentence : cases) testing_app::ProcessSentence(engine, sentence);
    counts[layout][0] = engine->block.statWords;
    counts[layout][1] = engine->block.statNotFound;
    counts[layout][2] = engine->block.statOutSentences;
  }
  EXPECT_GT(counts[0][1], 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(counts[0][i], counts[1][i]) << i;
}

TEST(ShippedData, ThemesOfPersonsFire) {
  // Persons keep the person bit of the dictionary (it no longer gives them a
  // capital): the theme rows that read it fire.
  const struct {
    const char* sentence;
    const char* theme;
  } cases[] = {
      {"The man killed the man.", " man => theme: murder"},
      {"The woman drank wine.", " woman => theme: drinking alcohol"},
  };
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::string lines;
    Generate(engine, c.sentence, &lines);
    EXPECT_NE(lines.find(c.theme), std::string::npos) << lines;
  }
}

}  // namespace
