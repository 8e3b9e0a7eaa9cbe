/*
 * Tests the theme and topic actions and the result-file stream they write through. Each action
 * test builds a five-word linked sentence, sets grammar bits or text on its words, and calls
 * ThemeAction or TopicAction through Run, which captures standard output and checks that the
 * action returned 1 and left the result file closed. It then compares what was printed and what
 * was written to thematic.txt for themes or annotate.txt for topics. Later tests call
 * OpenResultFile, WriteResultLine and CloseResultFile directly, covering errors on standard error
 * and the TakeResultFileFailures count. HeldResultFiles checks how ResultFileScope holds lines:
 * each sentence or in batches, written when the scope closes or a fatal signal ends the process,
 * and never by a forked child.
 */
#include "rules/themes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "editfixture.h"
#include "lexicon/word.h"

namespace {

using editfixture::Exists;
using editfixture::ReadFile;

// A piece of a sentence: A, A+, A++, B, B+ linked in this order.
struct ThemeSentence {
  // Each word comes from New, so calloc zeroes every field not set there, and the destructor
  // releases all five with free. A and B are the pair handed to the actions, A1 and A2 (A+ and
  // A++) lie between them, and B1 follows B.
  in_word* A = New("a");
  in_word* A1 = New("x");
  in_word* A2 = New("y");
  in_word* B = New("b");
  in_word* B1 = New("z");
  // B1->next is never assigned and stays null from calloc, so the chain ends at B1.
  ThemeSentence() {
    A->next = A1;
    A1->next = A2;
    A2->next = B;
    B->next = B1;
  }
  // Frees exactly the five words that New allocated; the words are never shared with another
  // sentence.
  ~ThemeSentence() {
    for (in_word* w : {A, A1, A2, B, B1}) std::free(w);
  }
  // Copying is deleted because a copy would hold the same raw pointers, and both destructors would
  // free the same words.
  ThemeSentence(const ThemeSentence&) = delete;
  ThemeSentence& operator=(const ThemeSentence&) = delete;
  // Returns a zeroed word tagged 'N'. Tests change the tag to 'A' where a rule reads it, and
  // expect some actions to turn it into 'V'.
  static in_word* New(const char* text) {
    in_word* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
    Text(w, text);
    w->type = 'N';
    return w;
  }
  // len is measured from w->text after the copy, not from the argument, so it matches the stored
  // text.
  static void Text(in_word* w, const char* text) {
    WordFieldCopy(w->text, text);
    w->len = static_cast<short>(std::strlen(w->text));
  }
};

// Sets bit b of grammar word n. For example, Set(A, 2, 21) leaves egram.w[2] holding 1u << 21,
// which the "firm" case checks.
void Set(in_word* w, int n, int b) { GramSet(w->egram, n, b); }

// The keyword and result files below are opened by relative name, so every test reads and writes
// them in the fixture's directory.
class ThemeTempDir : public editfixture::InTempDir {
 protected:
  // Runs a theme or topic action and returns what it printed.
  std::string Run(bool theme, int action, ThemeSentence& s) {
    // Capture must start before the action prints, and stdout is flushed before the capture is
    // read so that buffered output is included.
    testing::internal::CaptureStdout();
    const int done = theme ? ThemeAction(action, s.A, s.B) : TopicAction(action, s.A, s.B);
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    // Each action number run through here is expected to report 1, including cases that find
    // nothing.
    EXPECT_EQ(done, 1);
    // Each action closes the result file before returning, so the next case starts with no open
    // stream.
    EXPECT_EQ(ResultFileIsOpen(), 0);
    return out;
  }
};

// printed is the exact text expected on standard output. keywords is the exact content expected in
// the keyword file, one keyword per line.
struct ThemeCase {
  const char* name;
  int action;
  std::function<void(ThemeSentence&)> setup;
  const char* printed;
  const char* keywords;
};

using ThemeActions = ThemeTempDir;

// Each case runs one theme action number (195 to 205) on a fresh sentence. Expected output starts
// with a newline and " a => theme: ", where a is the text of A.
TEST_F(ThemeActions, ThemesPrintAndWriteTheirKeywords) {
  const ThemeCase cases[] = {
      {"nothing found", 195, [](ThemeSentence&) {}, "", ""},
      {"unemployment", 195,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         ThemeSentence::Text(s.B, "Work");
       },
       "\n a => theme: unemployment", "unemployment\n"},
      {"orphanage by ending", 195,
       [](ThemeSentence& s) {
         Set(s.B, 4, 30);
         ThemeSentence::Text(s.B, "grandparents");
       },
       "\n a => theme: orphanage", "orphanage\n"},
      {"keyword differs from the theme", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 31);
         Set(s.B, 4, 0);
       },
       "\n a => theme: money deal", "money\n"},
      {"conversation", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 1, 11);
         Set(s.B, 1, 10);
       },
       "\n a => theme: conversation", "conversation\n"},
      {"no conversation when B 2.6", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 1, 11);
         Set(s.B, 1, 10);
         Set(s.B, 2, 6);
       },
       "", ""},
      {"collection of precious items, text of A first", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 7);
         Set(s.B, 5, 13);
       },
       "a \n a => theme: collection of precious items", "collection of precious items\n"},
      {"visit relative", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 19);
         Set(s.A1, 3, 4);
         Set(s.B, 1, 10);
         Set(s.B, 4, 30);
       },
       "\n a => theme: visit relative", "visit relative\n"},
      {"visit a doctor", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 19);
         Set(s.A1, 3, 4);
         Set(s.B, 1, 10);
         Set(s.B, 2, 11);
       },
       "\n a => theme: visit a doctor", "visit a doctor\n"},
      {"visit acquaintance", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 19);
         Set(s.A1, 3, 4);
         Set(s.B, 1, 10);
         Set(s.B, 1, 23);
       },
       "\n a => theme: visit acquaintance", "visit acquaintance\n"},
      {"religious belief", 197,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.B, 1, 10);
         Set(s.B, 4, 15);
       },
       "\n a => theme: religious belief", "belief\n"},
      {"closure by the word", 197,
       [](ThemeSentence& s) {
         Set(s.A, 3, 18);
         ThemeSentence::Text(s.B, "Locked");
       },
       "\n a => theme: closure of building or entrance", "closure of building or entrance\n"},
      {"closure by B 2.5 and B 2.28", 197,
       [](ThemeSentence& s) {
         Set(s.A, 3, 31);
         Set(s.B, 2, 5);
         Set(s.B, 2, 28);
       },
       "\n a => theme: closure of building or entrance", "closure of building or entrance\n"},
      {"no closure by B 2.5 alone", 197,
       [](ThemeSentence& s) {
         Set(s.A, 4, 11);
         Set(s.B, 2, 5);
       },
       "", ""},
      {"ironing", 197,
       [](ThemeSentence& s) {
         Set(s.A, 5, 30);
         ThemeSentence::Text(s.B, "creased");
       },
       "\n a => theme: ironing", "ironing\n"},
      {"repair of cloth", 197,
       [](ThemeSentence& s) {
         Set(s.A, 5, 30);
         Set(s.B, 2, 8);
       },
       "\n a => theme: repair of cloth or clothes", "repair of cloth or clothes\n"},
      {"diet", 197,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         ThemeSentence::Text(s.B, "Skinny");
       },
       "\n a => theme: diet", "diet\n"},
      {"text of A first, two themes", 196,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 2, 7);
         Set(s.B, 1, 10);
         // Sets bits 4..5 of word 1 to the value 1; with this, two themes each print the text of A
         // before their line.
         GramSetField(s.B->egram, 1, 4, 5, 1);
       },
       "a \n a => theme: gathering of people" "a \n a => theme: harvest",
       "gathering of people\nharvest\n"},
      {"cleaning once, then poverty", 197,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.B, 5, 0);
         ThemeSentence::Text(s.B, "DIRTY");
       },
       "\n a => theme: cleaning\n a => theme: human poverty", "cleaning\nhuman poverty\n"},
      {"opening a phrase", 197,
       [](ThemeSentence& s) {
         Set(s.A, 5, 31);
         ThemeSentence::Text(s.B, "wide open");
       },
       "\n a => theme: opening of building or entrance", "opening of building or entrance\n"},
      {"repair needs A 1.2-3 other than 1", 197,
       [](ThemeSentence& s) {
         Set(s.A, 5, 5);
         Set(s.B, 2, 8);
         GramSetField(s.A->egram, 1, 2, 3, 1);
       },
       "", ""},
      {"bodily injury reads A++", 198,
       [](ThemeSentence& s) {
         Set(s.A2, 1, 10);
         Set(s.A, 3, 8);
         Set(s.B, 2, 8);
       },
       "\n a => theme: bodily injury", "bodily injury\n"},
      {"four killings", 199,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 3, 12);
         Set(s.B, 1, 10);
         Set(s.B, 3, 5);
         Set(s.B, 2, 11);
       },
       "\n a => theme: murder\n a => theme: animal slaughter\n a => theme: hunting"
       "\n a => theme: killing",
       "murder\nanimal slaughter\nhunting\nkilling\n"},
      {"drinking alcohol", 200,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 5, 14);
         Set(s.B, 5, 14);
         Set(s.B, 2, 14);
       },
       "\n a => theme: drinking alcohol", "drinking alcohol\n"},
      {"thirsty", 200,
       [](ThemeSentence& s) {
         Set(s.A, 3, 5);
         Set(s.A1, 5, 14);
         Set(s.B, 5, 14);
       },
       "\n a => theme: thirsty", "thirsty\n"},
      {"marriage and homosexuality twice", 201,
       [](ThemeSentence& s) {
         for (in_word* w : {s.A, s.B}) {
           Set(w, 1, 10);
           // Bits 10, 0 and 1 of word 1 are all set on both A and B, and homosexuality is then
           // reported twice.
           Set(w, 1, 0);
           Set(w, 1, 1);
         }
         ThemeSentence::Text(s.A1, "marries");
       },
       "\n a => theme: marriage\n a => theme: homosexuality\n a => theme: homosexuality",
       "marriage\nhomosexuality\nhomosexuality\n"},
      {"human residence", 202,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.A1, 1, 23);
         Set(s.B, 5, 29);
       },
       "\n a => theme: human residence", "human residence\n"},
      {"animal habitat", 202,
       [](ThemeSentence& s) {
         Set(s.A, 3, 15);
         Set(s.A1, 1, 23);
         Set(s.B, 4, 8);
       },
       "\n a => theme: animal habitat", "animal habitat\n"},
      {"citizenship", 203,
       [](ThemeSentence& s) {
         Set(s.A, 2, 6);
         ThemeSentence::Text(s.B, "passport");
       },
       "\n a => theme: citizenship", "citizenship\n"},
      {"two at once", 204,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.B, 3, 5);
         Set(s.B, 4, 11);
       },
       "\n a => theme: animal breeding\n a => theme: property ownership",
       "animal breeding\nproperty ownership\n"},
      {"people study", 205,
       [](ThemeSentence& s) {
         Set(s.A, 1, 10);
         Set(s.B, 2, 29);
       },
       "\n a => theme: people study", "people study\n"},
  };
  // thematic.txt is removed before each case so that the file holds only that case's keywords.
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("thematic.txt");
    ThemeSentence s;
    c.setup(s);
    EXPECT_EQ(Run(true, c.action, s), c.printed);
    // The file exists even when nothing is found, so the theme action creates it whether or not it
    // writes a keyword.
    EXPECT_TRUE(Exists("thematic.txt"));
    EXPECT_EQ(ReadFile("thematic.txt"), c.keywords);
  }
}

// Checks actions that change the words themselves, not just print and write.
TEST_F(ThemeActions, ThemesThatChangeWords) {
  {
    ThemeSentence s;  // growing flowers: A's bits change first; no keyword
    ThemeSentence::Text(s.A, "Mum");
    Set(s.A, 1, 10);
    Set(s.A, 4, 30);
    Set(s.A1, 3, 0);
    Set(s.A1, 2, 11);
    // B1, the word after B, is set too: the field in bits 4..5 of word 1 gets the value 2.
    GramSetField(s.B1->egram, 1, 4, 5, 2);
    EXPECT_EQ(Run(true, 196, s), "\n Mum => theme: growing flowers");
    // Bits 1.10 and 4.30 of A are cleared, and A's own field in bits 4..5 of word 1 becomes 1; no
    // keyword is written.
    EXPECT_FALSE(GramBit(s.A->egram, 1, 10));
    EXPECT_FALSE(GramBit(s.A->egram, 4, 30));
    EXPECT_EQ(GramField(s.A->egram, 1, 4, 5), 1u);
    EXPECT_EQ(ReadFile("thematic.txt"), "");
  }
  {
    ThemeSentence s;  // "can" after A becomes a verb
    ThemeSentence::Text(s.A1, "Can");
    // Nothing is printed, but A1 ("Can") is retagged 'V' and gains bit 3.31.
    EXPECT_EQ(Run(true, 199, s), "");
    EXPECT_EQ(s.A1->type, 'V');
    EXPECT_TRUE(GramBit(s.A1->egram, 3, 31));
  }
  {
    ThemeSentence s;  // "firm" before a word in -aughter loses two bits
    ThemeSentence::Text(s.A, "firm");
    s.A->type = 'A';
    Set(s.A, 4, 30);
    Set(s.A, 2, 20);
    Set(s.A, 2, 21);
    ThemeSentence::Text(s.B, "laughter");
    EXPECT_EQ(Run(true, 203, s), "");
    // Word 4 is now zero, so 4.30 is gone. Word 2 keeps only bit 21, so 2.20 is gone and 2.21
    // survives.
    EXPECT_EQ(s.A->egram.w[4], 0u);
    EXPECT_EQ(s.A->egram.w[2], 1u << 21);
    // Tagged 'N' again and with 4.30 set again, the bit survives the same action.
    s.A->type = 'N';  // only a firm tagged 'A'
    Set(s.A, 4, 30);
    Run(true, 203, s);
    EXPECT_TRUE(GramBit(s.A->egram, 4, 30));
  }
}

// A directory named thematic.txt makes the keyword file impossible to open, yet the theme is still
// printed and action 199 still retags A1.
TEST_F(ThemeActions, FileThatCannotBeOpenedLosesOnlyKeywords) {
  ASSERT_EQ(mkdir("thematic.txt", 0700), 0);
  ThemeSentence s;
  Set(s.A, 1, 10);
  ThemeSentence::Text(s.B, "job");
  ThemeSentence::Text(s.A1, "can");
  EXPECT_EQ(Run(true, 195, s), "\n a => theme: unemployment");
  Run(true, 199, s);
  EXPECT_EQ(s.A1->type, 'V');
}

// Numbers just outside 195..205 for themes and 123..130 for topics return 0, and neither keyword
// file is created.
TEST_F(ThemeActions, OtherActionValuesDoNothing) {
  ThemeSentence s;
  EXPECT_EQ(ThemeAction(194, s.A, s.B), 0);
  EXPECT_EQ(ThemeAction(206, s.A, s.B), 0);
  EXPECT_EQ(TopicAction(122, s.A, s.B), 0);
  EXPECT_EQ(TopicAction(131, s.A, s.B), 0);
  EXPECT_FALSE(Exists("thematic.txt"));
  EXPECT_FALSE(Exists("annotate.txt"));
}

using TopicActions = ThemeTempDir;

// Topic actions print nothing; their keywords go to annotate.txt in the order listed in each case.
TEST_F(TopicActions, TopicsWriteKeywordsOnly) {
  const ThemeCase cases[] = {
      {"nothing found", 123, [](ThemeSentence&) {}, "", ""},
      {"several topics in order", 123,
       [](ThemeSentence& s) {
         Set(s.A, 2, 17);
         Set(s.A, 5, 6);
         GramSetField(s.B->egram, 1, 4, 5, 1);
         Set(s.B, 4, 6);
         Set(s.B, 4, 12);
       },
       "", "cooking food\nmountain climbing\nsport activity\n"},
      {"dog ownership from A alone", 123,
       [](ThemeSentence& s) {
         Set(s.A, 3, 5);
         Set(s.A, 2, 11);
       },
       "", "dog ownership\n"},
      {"animal breeding by the bits", 123,
       [](ThemeSentence& s) {
         Set(s.A, 3, 0);
         Set(s.A, 2, 27);
         Set(s.B, 3, 5);
       },
       "", "animal breeding\n"},
      {"education of people", 123,
       [](ThemeSentence& s) {
         Set(s.A, 5, 11);
         Set(s.B, 3, 30);
       },
       "", "education of people\n"},
      {"eating out in a restaurant", 123,
       [](ThemeSentence& s) {
         Set(s.A, 5, 17);
         Set(s.B, 4, 11);
         GramSetField(s.B->egram, 1, 2, 3, 1);
       },
       "", "eating out in a restaurant\n"},
      {"124: cooking food and mountain climbing as 123", 124,
       [](ThemeSentence& s) {
         Set(s.A, 2, 17);
         Set(s.A, 4, 12);
         GramSetField(s.B->egram, 1, 4, 5, 1);
         Set(s.B, 4, 6);
       },
       "", "cooking food\nmountain climbing\n"},
      {"124: breeding only by the word", 124,
       [](ThemeSentence& s) {
         Set(s.A, 3, 0);
         Set(s.A, 2, 27);
         Set(s.A, 3, 5);
         Set(s.A, 2, 11);
         Set(s.B, 3, 5);
       },
       "", ""},
      {"124: sport, education, restaurant in that order", 124,
       [](ThemeSentence& s) {
         Set(s.A, 5, 6);
         Set(s.A, 2, 29);
         Set(s.A, 5, 17);
         Set(s.B, 4, 12);
         Set(s.B, 1, 10);
         Set(s.B, 4, 11);
         GramSetField(s.B->egram, 1, 2, 3, 1);
       },
       "", "sport activity\neducation of people\neating out in a restaurant\n"},
      {"breeding by the word", 124,
       [](ThemeSentence& s) {
         ThemeSentence::Text(s.A, "Breeds");
         Set(s.B, 3, 5);
       },
       "", "animal breeding\n"},
      {"dogs", 125, [](ThemeSentence& s) { ThemeSentence::Text(s.A, "dogs"); }, "", "dog ownership\n"},
      {"dog ownership by the bits", 125,
       [](ThemeSentence& s) {
         Set(s.A, 3, 5);
         Set(s.A, 2, 11);
       },
       "", "dog ownership\n"},
      {"dogs, but not", 125,
       [](ThemeSentence& s) {
         ThemeSentence::Text(s.A, "dogs");
         Set(s.A, 5, 10);
       },
       "", ""},
      {"ore mining by the digging mark", 126,
       [](ThemeSentence& s) {
         Set(s.A2, 6, 2);
         // digmark on B is set directly, alongside bit 6.2 on A++.
         s.B->digmark = 1;
       },
       "", "ore mining\n"},
      {"ore mining needs a mine", 126, [](ThemeSentence& s) { Set(s.A2, 3, 7); }, "", ""},
      {"ore mining by the word", 126,
       [](ThemeSentence& s) {
         Set(s.A2, 3, 7);
         ThemeSentence::Text(s.B, "Mined");
       },
       "", "ore mining\n"},
      {"metal in vehicles", 127,
       [](ThemeSentence& s) {
         Set(s.A, 6, 2);
         Set(s.B, 5, 25);
       },
       "", "use of metal in vehicles\n"},
      {"metal consumption", 128,
       [](ThemeSentence& s) {
         Set(s.A1, 5, 17);
         Set(s.B, 3, 7);
       },
       "", "metal consumption by the industry\n"},
      {"demand: A+ 3.20 stands alone", 129, [](ThemeSentence& s) { Set(s.A1, 3, 20); }, "",
       "industrial demand for metals\n"},
      {"demand: A++ 3.20 stands alone", 129, [](ThemeSentence& s) { Set(s.A2, 3, 20); }, "",
       "industrial demand for metals\n"},
      {"demand: A+ 1.11 and 2.11 with B", 129,
       [](ThemeSentence& s) {
         Set(s.A1, 1, 11);
         Set(s.A1, 2, 11);
         Set(s.B, 3, 7);
       },
       "", "industrial demand for metals\n"},
      {"demand: A++ 1.11 and 2.11 need B", 129,
       [](ThemeSentence& s) {
         Set(s.A2, 1, 11);
         Set(s.A2, 2, 11);
       },
       "", ""},
      {"demand: with B", 129,
       [](ThemeSentence& s) {
         Set(s.A2, 1, 11);
         Set(s.A2, 2, 11);
         Set(s.B, 6, 2);
       },
       "", "industrial demand for metals\n"},
      {"recycling by the word", 130,
       [](ThemeSentence& s) {
         Set(s.A, 6, 2);
         ThemeSentence::Text(s.B, "Reused");
       },
       "", "recycling of metals\n"},
      {"recycling by ending", 130,
       [](ThemeSentence& s) {
         Set(s.A, 3, 7);
         ThemeSentence::Text(s.B, "reprocessed");
       },
       "", "recycling of metals\n"},
  };
  // annotate.txt is removed before each case. At the end, thematic.txt must still be absent, so
  // topics never touch the theme file.
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("annotate.txt");
    ThemeSentence s;
    c.setup(s);
    EXPECT_EQ(Run(false, c.action, s), c.printed);
    EXPECT_EQ(ReadFile("annotate.txt"), c.keywords);
  }
  EXPECT_FALSE(Exists("thematic.txt"));
}

// The file is not removed between the two runs, so the second line is appended after the first.
TEST_F(TopicActions, KeywordLinesAppend) {
  ThemeSentence s;
  ThemeSentence::Text(s.A, "dog");
  Run(false, 125, s);
  Run(false, 125, s);
  EXPECT_EQ(ReadFile("annotate.txt"), "dog ownership\ndog ownership\n");
}

TEST_F(TopicActions, ClosedStreamWritesNothing) {
  // Writes before any open and after a close are dropped, and a second close does nothing.
  WriteResultLine("lost");  // closed: nowhere
  ASSERT_EQ(OpenResultFile("r.txt"), 1);
  WriteResultLine("kept");
  CloseResultFile();
  CloseResultFile();
  WriteResultLine("lost");
  EXPECT_EQ(ReadFile("r.txt"), "kept\n");
  ASSERT_EQ(mkdir("dir.txt", 0700), 0);
  testing::internal::CaptureStderr();
  // A directory cannot be opened as a file: the call returns 0 and no stream stays open.
  EXPECT_EQ(OpenResultFile("dir.txt"), 0);
  EXPECT_EQ(ResultFileIsOpen(), 0);
  // The same failure a second time adds nothing to standard error; the expected text holds one
  // line for dir.txt.
  EXPECT_EQ(OpenResultFile("dir.txt"), 0);  // reported once
  // /dev/full opens but rejects writes, so the open succeeds and the write error is reported by
  // the time the file is closed.
  ASSERT_EQ(symlink("/dev/full", "full.txt"), 0);
  ASSERT_EQ(OpenResultFile("full.txt"), 1);
  WriteResultLine("lost");
  CloseResultFile();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nError 21 opening file dir.txt\n\nError 28 writing file full.txt\n");
  // Of the two errors reported, one is counted. Taking the count clears it, so the next call
  // returns 0.
  EXPECT_EQ(TakeResultFileFailures(), 1);
  EXPECT_EQ(TakeResultFileFailures(), 0);
}

}  // namespace

// The result files under a run's scope: each sentence's lines at its end
// (a run over standard input), or, in a run over a file, in pieces of at
// least ResultFileScope::kBatchBytes; in both, every line once the scope
// closes or a fatal signal ends the process.
class HeldResultFiles : public editfixture::InTempDir {
 protected:
  // Writes lines "0".."n-1" to r.txt through the result-file stream, as
  // a sentence does, and ends the sentence.
  static std::string Sentence(int n) {
    // Each call reopens r.txt, and the lines follow the previous sentences' lines. Tests compare
    // the file with the running total built from these returns.
    std::string lines;
    EXPECT_EQ(OpenResultFile("r.txt"), 1);
    for (int i = 0; i < n; ++i) {
      WriteResultLine(std::to_string(i).c_str());
      lines += std::to_string(i) + "\n";
    }
    // The file is closed before the sentence ends, the order a sentence uses.
    CloseResultFile();
    EndSentenceOfHeldFiles();
    return lines;
  }
  // Runs body in a child process and returns how it ended.
  static int InChild(const std::function<void()>& body) {
    // The child leaves through _exit(0) after body, so it skips exit handlers and stdio flushing
    // inherited from the test process. The raw status is returned for the WIF macros.
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
  }
};

// Runs once with kEachSentence and once with kBatched as the outer scope's mode.
TEST_F(HeldResultFiles, EachSentenceOrBatchedAsTheOutermostScopeAsks) {
  struct Case {
    ResultFileScope::Flushing outer;
    bool batched;
  } cases[] = {{ResultFileScope::kEachSentence, false}, {ResultFileScope::kBatched, true}};
  for (const Case& c : cases) {
    std::remove("r.txt");
    std::string all;
    {
      const ResultFileScope outer(c.outer);
      const ResultFileScope inner;  // a nested scope keeps the outer one's flushing
      all += Sentence(3);
      // With batching nothing is written yet; with each-sentence flushing, the three lines are
      // already in the file.
      EXPECT_TRUE(ReadFile("r.txt") == (c.batched ? "" : all)) << c.batched;
      // A batch is written at the end of the sentence that fills it: whole
      // sentences, never a line cut in two.
      while (all.size() < ResultFileScope::kBatchBytes) all += Sentence(1000);
      // The batch that passed kBatchBytes was written in full at the end of the sentence that
      // filled it, so the file equals every line so far.
      EXPECT_TRUE(ReadFile("r.txt") == all) << c.batched;
      all += Sentence(2);
      // Batched, the two new lines "0\n1\n" (4 bytes) are held back; otherwise they are already
      // written.
      EXPECT_EQ(ReadFile("r.txt").size(), c.batched ? all.size() - 4 : all.size()) << c.batched;
    }
    // Closing both scopes writes whatever was still held.
    EXPECT_TRUE(ReadFile("r.txt") == all) << c.batched;
  }
}

// Each fatal signal is raised in a child holding a batched scope; the held lines must still reach
// r.txt.
TEST_F(HeldResultFiles, BatchedLinesReachTheFileWhenAFatalSignalEndsTheRun) {
  for (const int signal : {SIGTERM, SIGINT, SIGABRT, SIGSEGV, SIGPIPE}) {
    std::remove("r.txt");
    const int status = InChild([signal] {
      std::signal(signal, SIG_DFL);  // as a run starts with it, whatever ran the test set
      const rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);  // SIGABRT and SIGSEGV leave no core file
      const ResultFileScope run(ResultFileScope::kBatched);
      Sentence(5);
      std::raise(signal);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << signal;
    EXPECT_EQ(WTERMSIG(status), signal);
    // All five held lines are present although the process ended by the signal, not by closing its
    // scope.
    EXPECT_EQ(ReadFile("r.txt"), "0\n1\n2\n3\n4\n") << signal;
  }
}

// A process forked from the run (a helper) that a signal ends writes none
// of the run's lines; the run writes them once.
TEST_F(HeldResultFiles, AForkedProcessEndedByASignalWritesNoneOfTheRunsLines) {
  // The outer child holds two batched lines, then forks a helper that ends on SIGTERM. It exits 2
  // if the helper was not signalled or if the helper wrote anything.
  const int status = InChild([] {
    const ResultFileScope run(ResultFileScope::kBatched);
    Sentence(2);
    const int helper = InChild([] { std::raise(SIGTERM); });
    if (!WIFSIGNALED(helper) || ReadFile("r.txt") != "") _exit(2);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The lines appear once, written when the run's scope closes as the lambda returns, before
  // _exit(0).
  EXPECT_EQ(ReadFile("r.txt"), "0\n1\n");
}

// A held batch aimed at /dev/full fails when the scope writes it; the error is printed once and
// counted once.
TEST_F(HeldResultFiles, ABatchThatCannotBeWrittenIsReported) {
  ASSERT_EQ(symlink("/dev/full", "full.txt"), 0);
  testing::internal::CaptureStderr();
  {
    const ResultFileScope run(ResultFileScope::kBatched);
    ASSERT_EQ(OpenResultFile("full.txt"), 1);
    WriteResultLine("lost");
    CloseResultFile();
    EndSentenceOfHeldFiles();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError 28 writing file full.txt\n");
  EXPECT_EQ(TakeResultFileFailures(), 1);
}
