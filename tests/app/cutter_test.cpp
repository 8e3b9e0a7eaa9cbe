// Where a sentence ends and which end mark goes with it.
#include <cstring>
#include <string>

#include "engine_fixture.h"

namespace {

using testing_app::OpenedEngine;

// One input for FindSentenceEnd: position is the expected offset of the first end-mark character
// from the start of text, and mark is what must be written into the marks buffer; with -1 the call
// must return null and mark is not checked.
struct CutCase {
  const char* text;
  int position;      // of the end mark, -1: no end
  const char* mark;  // the end mark text
};

class FindSentenceEndTest : public ::testing::TestWithParam<CutCase> {};

// Each case opens its own engine, so a setting such as SetEndSpaces in one test cannot leak into
// another.
TEST_P(FindSentenceEndTest, FindsEndAndMark) {
  OpenedEngine e;
  const CutCase& c = GetParam();
  // FindSentenceEnd takes a writable char*, so the literal is copied into a string and its data()
  // is passed.
  std::string text = c.text;
  char marks[kEndMarksSize];
  char* end = e->FindSentenceEnd(text.data(), marks);
  if (c.position < 0) {
    EXPECT_EQ(end, nullptr) << c.text;
  } else {
    ASSERT_NE(end, nullptr) << c.text;
    // The offset is measured from the start of text, e.g. "He met Mr. Smith." gives 16, the final
    // dot, and not 9, the dot after "Mr", which IsAbbreviation accepts.
    EXPECT_EQ(end - text.data(), c.position) << c.text;
    EXPECT_STREQ(marks, c.mark) << c.text;
  }
}

// The cases fix the rules the cutter keeps: a lowercase word after the mark blocks the end, and
// closers and the line end are taken into the marks, e.g. "End!).\r\n" ends at 3 with "!).\r\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSentenceEndTest,
    ::testing::Values(
        CutCase{"He met Mr. Smith.", 16, "."},
        CutCase{"Dr. Brown came.", 14, "."},
        CutCase{"PROF. Brown came.", 16, "."},
        CutCase{"Look at etc. The end", 11, "."},
        CutCase{"It costs 3.5 dollars.", 20, "."},
        CutCase{"It was late. he said", -1, ""},
        CutCase{"It was late. He said", 11, "."},
        CutCase{"Really?\n", 6, "?\n"},
        CutCase{"Really.\r\n", 6, ".\r\n"},
        CutCase{"(Really.) Then", 7, ".)"},
        CutCase{"He said \"Go.\" Then", 11, ".\""},
        CutCase{"End.)\n", 3, ".)\n"},
        CutCase{"End!).\r\n", 3, "!).\r\n"},
        CutCase{"Note: the rest", -1, ""},
        CutCase{"Note:\n", 4, ":\n"},
        CutCase{"Note:\r\n", 4, ":\r\n"},
        CutCase{"a; b", 1, ";"},
        CutCase{"a;b", -1, ""},
        CutCase{"e.g.The", 3, "."},
        CutCase{"U.S.A is big", -1, ""},
        CutCase{"Version 2.Next", -1, ""},
        CutCase{"wait...then", 4, "..."},
        CutCase{"3. item", -1, ""},
        CutCase{"No mark at all", -1, ""},
        // A dash glued to the mark ends with it when a sentence follows.
        CutCase{"It was late.-- He went", 11, ".--"},
        CutCase{"Are you well?-- \"Yes", 12, "?--"},
        CutCase{"So it was!-- No leaf", 9, "!--"},
        CutCase{"Wait.--and then", -1, ""},
        CutCase{"Wait.-- and then", -1, ""},
        CutCase{"Wait.- No", -1, ""},
        CutCase{"this?--Margaret, we", -1, ""},
        CutCase{"well married.'-- But", 12, ".'--"},
        CutCase{"without beauty.--\n", 14, ".--\n"},
        CutCase{"was removed.--  \r\n", 11, ".--"},
        // A word in underscores for emphasis may begin a sentence.
        CutCase{"his character. _Her_ mind", 13, "."},
        CutCase{"his character. _her_ mind", -1, ""},
        // So may one in asterisks, and the closing asterisk goes with the mark.
        CutCase{"original sin. *This alone", 12, "."},
        CutCase{"original sin. *this alone", -1, ""},
        CutCase{"is morality.* Thou", 11, ".*"},
        CutCase{"is morality.* and", -1, ""},
        CutCase{"Ends here.", 9, "."}));

// With SetEndSpaces(6), a run of six blanks at offset 5 ends the sentence before the dot at 15 and
// becomes the marks; five blanks do not, and that text has no other mark.
TEST(SentenceEnd, BlankRunWithEndSpaces) {
  OpenedEngine e;
  char marks[kEndMarksSize];
  std::string text = "Title      Body. More";
  EXPECT_EQ(e->FindSentenceEnd(text.data(), marks) - text.data(), 15);  // off: the '.'
  ASSERT_EQ(e->SetEndSpaces(6), 6);
  EXPECT_EQ(e->FindSentenceEnd(text.data(), marks) - text.data(), 5);
  EXPECT_STREQ(marks, "      ");
  std::string fewer = "Title     Body";  // five blanks
  EXPECT_EQ(e->FindSentenceEnd(fewer.data(), marks), nullptr);
}

// Leading blanks are skipped ("  Upper" is a start); empty or all-blank text gives 0 from both
// calls, so one result is not the negation of the other.
TEST(SentenceEnd, SentenceStartClasses) {
  OpenedEngine e;
  struct {
    const char* text;
    short start;
    short notStart;
  } cases[] = {
      {"  Upper", 1, 0}, {"(paren", 1, 0}, {"\"quote", 1, 0}, {"'apos", 1, 0}, {"[x", 1, 0},
      {"42", 1, 0},      {"lower", 0, 1},  {", comma", 0, 1}, {"", 0, 0},       {"   ", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(e->IsSentenceStart(c.text), c.start) << c.text;
    EXPECT_EQ(e->IsNotSentenceStart(c.text), c.notStart) << c.text;
  }
}

// Only a whole listed word counts: "Mister.", "smr." and "x-mr." give 0 although they end in
// letters of a listed word, and a bare "." gives 0.
TEST(SentenceEnd, AbbreviationNeedsWholeWordFromList) {
  OpenedEngine e;
  struct {
    const char* text;
    short expected;
  } cases[] = {{"Mr.", 1}, {"see Messrs.", 1}, {"no.", 1}, {"Mister.", 0}, {"smr.", 0}, {"x-mr.", 0}, {".", 0}};
  for (const auto& c : cases) {
    // strrchr picks the last dot; every case holds one, so mark is never null.
    const char* mark = std::strrchr(c.text, '.');
    EXPECT_EQ(e->IsAbbreviation(c.text, mark), c.expected) << c.text;
  }
}

}  // namespace
