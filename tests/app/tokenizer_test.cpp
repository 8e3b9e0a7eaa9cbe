// The sentence tokenizer: the records made from a sentence text, the word
// count, pass-through spans, hyphen joins, substitutions and the processing
// of a whole sentence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/engine.h"
#include "engine_fixture.h"
#include "foundation/findbuffer.h"
#include "foundation/queue.h"
#include "foundation/translit.h"
#include "lexicon/diccompile.h"
#include "lexicon/dicsys.h"
#include "lexicon/word.h"

namespace {

using testing_app::TempDir;

// A record as text: a word as its type and text ("?word", "H12"), a
// delimiter as [type, character, '_' when a blank precedes it].
std::string RenderAll(const QueHead& q) { return testing_app::RenderQueue(q, true); }

in_word* At(const QueHead& q, int index) {
  QUE* p = q.head;
  for (int i = 0; p != nullptr && i < index; ++i) p = p->next;
  return static_cast<in_word*>(p);
}

// An engine with the default settings and no files, and a sentence queue.
class Tokenizer : public ::testing::Test {
 protected:
  Tokenizer() : engine(0, nullptr) {
    engine.SetDefaults();
    initque(&q);
  }
  ~Tokenizer() override {
    clrque(&q);
    engine.CloseDictionaries();
    engine.DeleteFindBuffers();
    engine.FreeLabelTables();
  }

  std::string Run(const char* text, short mode = 0) {
    clrque(&q);
    std::string copy = text;
    count = engine.Tokenize(copy.data(), &q, mode);
    return RenderAll(q);
  }

  // A dictionary of kind 'C' with the given entry lines, loaded into a new
  // dictionary system of the engine.
  void LoadDictionary(const std::string& entries) {
    const std::string path = dir.File("words.dic");
    std::string message;
    ASSERT_EQ(DicCompileText(entries, path.c_str(), DicCompileOptions(), &message), 0) << message;
    ASSERT_EQ(engine.OpenDictionaries(1), 1);
    ASSERT_NE(dic_load(engine.dicsys, 1, path.c_str(), 0), nullptr);
  }

  TempDir dir;
  CEngine engine;
  QueHead q;
  short count = -1;
};

TEST_F(Tokenizer, ClassifiesTokens) {
  struct Case {
    const char* text;
    const char* records;
    short words;
  };
  const Case cases[] = {
      {"1,234.5", "H1,234.5", 0},
      {"3rd", "#3rd", 0},
      {"10-15", "H10 [--] H15", 1},
      {"well-known", "?well-known", 1},
      {"self-made/home-made", "?self-made/home-made", 1},
      {"A4-paper", "#A4 [--] ?paper", 2},
      {"a,b 1,5", "?a [,,] ?b H1,5", 2},
      {"(word)", "[((_] ?word [))]", 1},
      {"word). next", "?word ?next", 2},
      {"3. x", "H3 [#.] ?x", 1},
      {"etc. and", "?etc. ?and", 2},
      {"\"Hello,\" she said", "[\"\"_] ?Hello [,,] [\"\"] ?she ?said", 3},
      {"'word' `quoted", "[''_] ?word [''] ['`_] ?quoted", 2},
      {"#tag .dot ?q _under", "##tag #.dot #?q ?_under", 0},
      {"- dash", "[--_] ?dash", 1},
      // A token of punctuation only, full stops set off by blanks, is no
      // word; a word's full stop before such dots is a mark of its own, no
      // abbreviation's.
      {"a ... b", "?a ?b", 2},
      {"a . . . b", "?a ?b", 2},
      {"thought. ... Then", "?thought [#.] ?Then", 2},
      {"waited. . . and", "?waited [#.] ?and", 2},
      // Umlauts (code page 850) are letters of the source language.
      {"\x81" "ber Men\x81", "?\x81" "ber ?Men\x81", 2},
      {"\xB7" "la", "?\xB7" "la", 1},
      {"x\xA9y", "#x\xA9y", 0},
      // A dash that is no hyphen (two dashes, or punctuation beside it)
      // separates words; the punctuation around it splits off as usual, and
      // nothing between two dashes is a word.
      {"son;--but", "?son [;;] [--] [--] ?but", 2},
      {"John.--\"It", "?John [#.] [--] [--] [\"\"] ?It", 2},
      {"him,--then", "?him [,,] [--] [--] ?then", 2},
      {"left--and--went", "?left [--] [--] ?and [--] [--] ?went", 3},
      {"opinion,-and Oh!--a", "?opinion [,,] [--] ?and ?Oh [!!] [--] [--] ?a", 4},
      {"\"Reserved!--how", "[\"\"_] ?Reserved [!!] [--] [--] ?how", 2},
      {"Mrs.--Mrs.", "?Mrs [#.] [--] [--] ?Mrs.", 2},
      {"will-o'-the-wisp", "?will-o'-the-wisp", 1},
      // A word's full stop with only closing marks after it ends a clause,
      // unless the word is an abbreviation; an asterisk of emphasis is typed
      // as a quotation mark, not as the frame.
      {"morality.* and", "?morality [#.] [\"*] ?and", 2},
      {"late.) and", "?late [#.] [))] ?and", 2},
      {"go.\" and", "?go [#.] [\"\"] ?and", 2},
      {"U.S.) and", "?U.S. [))] ?and", 2},
      {"Mr.) and", "?Mr. [))] ?and", 2},
      {"a *first* sin", "?a [\"*_] ?first [\"*] ?sin", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.text), c.records) << c.text;
    EXPECT_EQ(count, c.words) << c.text;
  }
  // The same where the dots are the sentence's end mark, cut off before the
  // text comes here; an abbreviation at the end keeps its full stop.
  EXPECT_EQ(Run("and thought. ", '.'), "?and ?thought [#.]");
  EXPECT_EQ(Run("met Dr. Smith", '.'), "?met ?Dr. ?Smith");
}

TEST_F(Tokenizer, SetsPositionsMarksAndFeatures) {
  EXPECT_EQ(Run("(word) next A4-x"), "[((_] ?word [))] ?next #A4 [--] ?x");
  const short positions[] = {0, 1, 0, 7, 12, 14, 15};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(At(q, i)->pos, positions[i]) << i;
  EXPECT_EQ(At(q, 0)->mark, ' ');  // no blank between the bracket and the word
  EXPECT_EQ(At(q, 2)->mark, 0);
  EXPECT_EQ(At(q, 5)->mark, ' ');  // the dash of a split token
  const in_word* special = At(q, 4);
  EXPECT_EQ(special->feat_g, 1);
  EXPECT_EQ(special->person, 3);
  EXPECT_EQ(At(q, 1)->feat_g, 0);

  // Split at a dash: no blank before the punctuation or the dash, none
  // between the dash and what follows it.
  EXPECT_EQ(Run("x son;--\"But"), "?x ?son [;;] [--] [--] [\"\"] ?But");
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(At(q, i)->dlm, 0) << i;
  EXPECT_EQ(At(q, 4)->mark, ' ');
  EXPECT_EQ(At(q, 5)->mark, ' ');
  EXPECT_EQ(At(q, 1)->pos, 2);
  EXPECT_EQ(At(q, 6)->pos, 9);
}

TEST_F(Tokenizer, CapitalsOfTheFirstWordGoToTheFrame) {
  in_word* frame = enque_dlm(&q, '*', '*');
  std::string text = "12 IBM Rocks";
  EXPECT_EQ(engine.Tokenize(text.data(), &q, '.'), 2);
  EXPECT_EQ(frame->did, 3);
  EXPECT_EQ(At(q, 2)->did, 3);
  EXPECT_EQ(At(q, 3)->did, 1);
}

// A word's capitals are counted alike whether punctuation is cut off it or
// not, and whatever mix of capitals and small letters it has.
TEST_F(Tokenizer, CapitalsOfAWordWithAndWithoutPunctuation) {
  struct Case {
    const char* text;
    int word;  // the index of the word's record
    const char* records;
    short capitals;
  };
  const Case cases[] = {
      {"rocks", 0, "?rocks", 0},
      {"rocks,", 0, "?rocks [,,]", 0},
      {"Hello", 0, "?Hello", 1},
      {"(Hello)", 1, "[((_] ?Hello [))]", 1},
      {"McDonald", 0, "?McDonald", 2},
      {"McDonald;", 0, "?McDonald [;;]", 2},
      {"NASA", 0, "?NASA", 4},
      {"NASA!", 0, "?NASA [!!]", 4},
      {"\"iPhone\"", 1, "[\"\"_] ?iPhone [\"\"]", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.text), c.records) << c.text;
    ASSERT_NE(At(q, c.word), nullptr) << c.text;
    EXPECT_EQ(At(q, c.word)->did, c.capitals) << c.text;
    EXPECT_EQ(count, 1) << c.text;
  }
}

TEST_F(Tokenizer, SwitchTUMakesCapitalWordsSpecial) {
  EXPECT_EQ(Run("NATO Nato"), "?NATO ?Nato");
  engine.block.switchTU = 1;
  EXPECT_EQ(Run("NATO Nato"), "#NATO ?Nato");
  EXPECT_EQ(count, 1);
}

TEST_F(Tokenizer, PassThroughSpans) {
  EXPECT_EQ(Run("a {~raw text~} b"), "?a #raw #text ?b");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(engine.spanOpen, 0);

  // Transliterated span: the records carry the Cyrillic text as their
  // translation.
  EXPECT_EQ(Run("{~=make~} it"), "#make ?it");
  char expected[64];
  xliterate(expected, sizeof expected, "make", 1);
  const in_word* span = At(q, 0);
  EXPECT_STREQ(span->tranbuf, expected);
  EXPECT_EQ(span->status, 3);
  EXPECT_EQ(span->mark, '=');
  EXPECT_EQ(engine.spanTransliterate, 0);

  // A span left open goes on in the next sentence.
  EXPECT_EQ(Run("go {~on"), "?go #on");
  EXPECT_EQ(engine.spanOpen, 1);
  EXPECT_EQ(Run("still~} now"), "#still ?now");
  EXPECT_EQ(engine.spanOpen, 0);
}

TEST_F(Tokenizer, BulletModeDropsMarkersAndNotesThem) {
  engine.bulletSpanOpen = 0;
  EXPECT_EQ(Run("{~1. Item~}", '='), "H1 [#.] ?Item");
  EXPECT_EQ(engine.bulletSpanOpen, 1);
  EXPECT_EQ(engine.spanOpen, 0);
}

TEST_F(Tokenizer, HyphenatedLineEndJoinsWithTheNextLine) {
  // Not in the dictionaries: the dash goes.
  EXPECT_EQ(Run("the inter-\nnational trade"), "?the ?international ?trade");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(At(q, 1)->pos, 4);
  // Two line ends in a row join all three parts.
  EXPECT_EQ(Run("inter-\nnation-\nal"), "?international");
  // A dash at the very end of the text keeps its word.
  EXPECT_EQ(Run("an inter-\n"), "?an ?inter-");
  EXPECT_EQ(count, 2);
  // A dash that is not at a line end is an ordinary split.
  EXPECT_EQ(Run("inter- national"), "?inter [--] ?national");
  // Two dashes at a line end are a dash, not a hyphen.
  EXPECT_EQ(Run("indignation--\nthen"), "?indignation [--] [--] ?then");
  EXPECT_EQ(count, 2);
}

TEST_F(Tokenizer, HyphenatedWordOfTheDictionaryKeepsItsDash) {
  LoadDictionary("inter-national*Ainternational\n");
  EXPECT_EQ(Run("inter-\nnational"), "?inter-national");
  EXPECT_EQ(Run("multi-\nnational"), "?multinational");
  // Capitals find the entry too, and stay as they were written.
  EXPECT_EQ(Run("Inter-\nnational"), "?Inter-national");
  EXPECT_EQ(Run("INTER-\nNATIONAL"), "?INTER-NATIONAL");
  EXPECT_EQ(Run("Multi-\nnational"), "?Multinational");
}

TEST_F(Tokenizer, FullStopOfAKnownWordBeforeSmallLettersIsAMarkOfItsOwn) {
  LoadDictionary("beloved*Abeloved\netc.*Detc.\nchap*Nchap\non*Pon\nno*Ano\nsystems*Nsystems\n");
  // The dictionary holds the word without the stop and not with it, and
  // the sentence goes on in small letters or further dots follow.
  EXPECT_EQ(Run("beloved. stardate"), "?beloved [#.] ?stardate");
  EXPECT_EQ(Run("systems... and"), "?systems [#.] ?and");
  EXPECT_EQ(Run("(systems...) and"), "[((_] ?systems [#.] [))] ?and");
  // Abbreviations keep their full stop: one the dictionary holds, one of
  // no word, one before a number or a capital, one the cutter knows, one
  // of fewer than three letters, one with a full stop inside, and a word
  // written with a capital.
  EXPECT_EQ(Run("etc. and"), "?etc. ?and");
  EXPECT_EQ(Run("oz. of"), "?oz. ?of");
  EXPECT_EQ(Run("chap. 5"), "?chap. H5");
  EXPECT_EQ(Run("beloved. Stardate"), "?beloved. ?Stardate");
  EXPECT_EQ(Run("no. and"), "?no. ?and");
  EXPECT_EQ(Run("on. the"), "?on. ?the");
  EXPECT_EQ(Run("e.g. the"), "?e.g. ?the");
  EXPECT_EQ(Run("Beloved. stardate"), "?Beloved. ?stardate");
  // At the text's end the full stop is the sentence's, as before.
  EXPECT_EQ(Run("and beloved. ", '.'), "?and ?beloved [#.]");
}

TEST_F(Tokenizer, FullStopOfAKnownWordBeforeASetOffDashIsAMarkOfItsOwn) {
  LoadDictionary("beloved*Abeloved\netc.*Detc.\n");
  // A dash set off by blanks follows no abbreviation's full stop: a
  // quotation's end before its author, a clause broken off.
  EXPECT_EQ(Run("beloved. -- Dickens"), "?beloved [#.] [--_] [--] ?Dickens");
  EXPECT_EQ(Run("beloved. - Dickens"), "?beloved [#.] [--_] ?Dickens");
  // A minus before a number is no dash; an abbreviation the dictionary
  // holds keeps its full stop, as does one of no word or a word with a
  // capital.
  EXPECT_EQ(Run("beloved. -5"), "?beloved. [--_] H5");
  EXPECT_EQ(Run("etc. -- and"), "?etc. [--_] [--] ?and");
  EXPECT_EQ(Run("deg. -- and"), "?deg. [--_] [--] ?and");
  EXPECT_EQ(Run("Beloved. -- and"), "?Beloved. [--_] [--] ?and");
}

TEST_F(Tokenizer, WordsListAndSubstitutions) {
  ASSERT_EQ(engine.CreateFindBuffers(), 1);
  engine.wordsBuffer->SetBuffer("alpha\r\nbeta\r\n");
  engine.changesBuffer->SetBuffer("colour=color\r\n");
  EXPECT_EQ(Run("alpha colour alphabet"), "#alpha ?color ?alphabet");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(At(q, 0)->feat_g, 1);

  // Special characters: a letter and '"' make the umlaut.
  engine.block.specialChars = 1;
  EXPECT_EQ(Run("Ma\"dchen"), "?M\x84" "dchen");
}

// A substitution that brings a dash or punctuation into a token of plain
// letters splits it as if the text had been written so.
TEST_F(Tokenizer, SubstitutedTextSplitsAtItsDashesAndPunctuation) {
  ASSERT_EQ(engine.CreateFindBuffers(), 1);
  const char* const cases[][2] = {
      {"ampm=am--pm\r\n", "ampm"},
      {"hey=hey!\r\n", "hey"},
      {"eg=(eg)\r\n", "eg"},
      {"etc=etc.\r\n", "etc"},
  };
  for (const auto& c : cases) {
    engine.changesBuffer->SetBuffer("");
    std::string changed = c[0];
    changed = changed.substr(changed.find('=') + 1);
    changed.resize(changed.size() - 2);
    const std::string written = Run(("so " + changed + " then").c_str());
    engine.changesBuffer->SetBuffer(c[0]);
    EXPECT_EQ(Run((std::string("so ") + c[1] + " then").c_str()), written) << c[0];
  }
}

// The words list is searched only for words shaped like one of its lines;
// the lists are read again when their text changes between two texts.
TEST_F(Tokenizer, WordsListLinesAndChangedLists) {
  ASSERT_EQ(engine.CreateFindBuffers(), 1);
  engine.wordsBuffer->SetBuffer("alpha\r\nbeta\r\ngamma\n");
  struct Case {
    const char* text;
    const char* records;
  };
  const Case cases[] = {
      {"alpha", "#alpha"},
      {"aloha", "?aloha"},  // first and last letter and length of an entry
      {"beta", "#beta"},
      {"Beta", "?Beta"},
      {"gamma", "?gamma"},  // its line has no carriage return
      {"alph", "?alph"},
      // The word of a token with punctuation is searched as one alone.
      {"alpha,", "#alpha [,,]"},
      {"(beta)", "[((_] #beta [))]"},
      {"aloha;", "?aloha [;;]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.records) << c.text;

  engine.wordsBuffer->SetBuffer("aloha\r\n");
  EXPECT_EQ(Run("alpha aloha"), "?alpha #aloha");
  std::string other = "\r\nalpha\r\n";
  engine.SetFindText(other.data());
  EXPECT_EQ(Run("alpha aloha"), "#alpha ?aloha");
  engine.SetFindText(nullptr);

  // A substitution list changed between two texts, and a key inside a word.
  engine.changesBuffer->SetBuffer("colour=color\r\n");
  EXPECT_EQ(Run("colourful"), "?colorful");
  engine.changesBuffer->SetBuffer("our=or\r\n");
  EXPECT_EQ(Run("colour flavour"), "?color ?flavor");
}

// A token that no key of the substitution list can change leaves the list's
// cursor where the walk of the substitutions leaves it.
TEST_F(Tokenizer, UnchangedTokenLeavesTheSubstitutionCursorAsTheWalkDoes) {
  ASSERT_EQ(engine.CreateFindBuffers(), 1);
  for (const char* list : {"colour=color\r\n", "colour=color\r\nxyz\r\n", "k=l"}) {
    engine.changesBuffer->SetBuffer(list);
    engine.changesBuffer->pos = nullptr;
    EXPECT_EQ(Run("bright"), "?bright") << list;
    const char* afterTokenizer = engine.changesBuffer->pos;
    engine.changesBuffer->pos = nullptr;
    char out[64];
    ChangeWord(engine.changesBuffer, "bright", out, sizeof out);
    EXPECT_STREQ(out, "bright");
    EXPECT_EQ(afterTokenizer, engine.changesBuffer->pos) << list;
  }
}

// Past the record limit of the list-marker check the tokens are read only
// for the span markers, which still open the span.
TEST_F(Tokenizer, RecordLimitStillNotesALaterSpanMarker) {
  struct Case {
    const char* text;
    short spanOpen;
  };
  const Case cases[] = {
      {"one two three four five", 0},
      {"one two three four {~five", 1},
      {"one two three four~} five", 1},
      {"one two three {~four~} five six", 1},
  };
  for (const Case& c : cases) {
    clrque(&q);
    engine.bulletSpanOpen = 0;
    std::string copy = c.text;
    EXPECT_EQ(engine.Tokenize(copy.data(), &q, '=', 2), 2) << c.text;
    EXPECT_EQ(RenderAll(q), "?one ?two") << c.text;
    EXPECT_EQ(engine.bulletSpanOpen, c.spanOpen) << c.text;
  }
}

// A text said to leave the state handed to the next sentence as it is
// does leave it so, from every state; a text with a marker's character or
// a carried character is never said to.
TEST_F(Tokenizer, TextWithoutMarkersKeepsTheStateOfTheNextSentence) {
  struct Case {
    const char* text;
    bool keeps;
  };
  const Case cases[] = {
      {"plain words, and more of them.", true},
      {"a~b", false},
      {"{~raw text~} b", false},
      {"go {~on", false},
      {"still~} now", false},
      {"ends with a tilde~", false},
      {"the line-\nend joins", true},
  };
  struct Start {
    short spanOpen, spanTransliterate, codePage;
    const char* carried;
  };
  const Start starts[] = {{0, 0, 0, ""}, {1, 0, 0, ""}, {1, 1, 0, ""}, {0, 0, 1, ""}, {0, 0, 0, "\x1f"}};
  for (const Start& st : starts) {
    for (const Case& c : cases) {
      engine.spanOpen = st.spanOpen;
      engine.spanTransliterate = st.spanTransliterate;
      engine.block.inputCodePage = st.codePage;
      std::strcpy(engine.carriedBefore, st.carried);
      const bool keeps = engine.TokenizeKeepsState(c.text);
      EXPECT_EQ(keeps, c.keeps && st.codePage == 0 && st.carried[0] == '\0') << c.text;
      Run(c.text);
      if (keeps) {
        EXPECT_EQ(engine.spanOpen, st.spanOpen) << c.text;
        EXPECT_EQ(engine.spanTransliterate, st.spanTransliterate) << c.text;
        EXPECT_STREQ(engine.carriedBefore, st.carried) << c.text;
      }
    }
  }
  engine.block.inputCodePage = 0;
  engine.carriedBefore[0] = '\0';
}

TEST_F(Tokenizer, CarriedControlCodesOfTheWindowsPage) {
  engine.block.inputCodePage = 1;
  EXPECT_EQ(Run("\x1fword"), "?word");
  EXPECT_STREQ(At(q, 0)->punctbefore, "\x1f");
  EXPECT_EQ(engine.carriedBefore[0], '\0');
}

TEST_F(Tokenizer, ProcessSentenceFramesCountsAndFrees) {
  engine.block.statWords = engine.block.statSentences = 0;
  std::string text = "Hello world 12";
  EXPECT_EQ(engine.ProcessSentence(text.data(), &q, '.'), 2);
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(engine.block.statWords, 2);
  EXPECT_EQ(engine.block.statSentences, 1);

  // Numbers only: counted as a sentence, no words.
  text = "12 34";
  engine.ProcessSentence(text.data(), &q, '\n');
  EXPECT_EQ(engine.block.statWords, 2);
  EXPECT_EQ(engine.block.statSentences, 2);
}

}  // namespace
