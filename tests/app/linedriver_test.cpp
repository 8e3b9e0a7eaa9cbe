// The line driver: marker lines, pass-through blocks, paragraphs and the
// sentences cut out of them with their end characters.
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace {

using testing_app::OpenedEngine;
using Sentences = std::vector<std::pair<std::string, short>>;

struct DriverCase {
  const char* name;
  std::vector<std::string> lines;
  Sentences sentences;  // text and end character, in order
  std::string output;   // what reached the output channel
};

class LineDriverTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(LineDriverTest, SendsSentencesAndCopiesLines) {
  const DriverCase& c = GetParam();
  OpenedEngine e;
  ASSERT_EQ(e.handle(), 0);
  e.CaptureOutput();
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  e.Feed(c.lines);
  EXPECT_EQ(seen, c.sentences);
  EXPECT_EQ(e.Output(), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDriverTest,
    ::testing::Values(
        DriverCase{"TwoSentencesInOneLine",
                   {"He met Mr. Smith. He left.\n"},
                   {{"He met Mr. Smith", '.'}, {"He left", '.'}},
                   ""},
        DriverCase{"SentenceGoesOnInNextLine",
                   {"It was a very long\n", "day indeed. Then night\n", "\n"},
                   {{"It was a very long\nday indeed", '.'}, {"Then night\n", '\n'}},
                   "\n"},
        DriverCase{"EmptyLineEndsParagraph",
                   {"No end here\n", "\n", "Another one\n", "\n"},
                   {{"No end here\n", '\n'}, {"Another one\n", '\n'}},
                   "\n\n"},
        DriverCase{"WordlessLineIsCopiedAndEndsParagraph",
                   {"Some words\n", "12, 34.\n", "-- * --\n"},
                   {{"Some words\n", '\n'}},
                   "12, 34.\n-- * --\n"},
        DriverCase{"QuestionAndExclamation",
                   {"Really? Yes! Fine\n", "\n"},
                   {{"Really", '?'}, {"Yes", '!'}, {"Fine\n", '\n'}},
                   "\n"},
        DriverCase{"ColonAtLineEnd",
                   {"Note: the rest\n", "goes here:\n", "\n"},
                   {{"Note: the rest\ngoes here", ':'}},
                   "\n"},
        DriverCase{"LongLineAfterShortOneStartsParagraph",
                   {"Short\n", "This line is much longer than the first one\n", "\n"},
                   {{"Short\n", '\n'}, {"This line is much longer than the first one\n", '\n'}},
                   "\n"},
        DriverCase{"IndentedLineKeepsTextFromFirstToken",
                   {"    Indented text. More\n", "\n"},
                   {{"Indented text", '.'}, {"More\n", '\n'}},
                   "\n"},
        DriverCase{"PassThroughBlock",
                   {"Before\n", "{~\n", "Raw text, kept.\n", "  as it is\n", "~}\n", "After\n", "\n"},
                   {{"Before\nAfter\n", '\n'}},  // a block does not end the paragraph
                   "Raw text, kept.\n  as it is\n\n"},
        DriverCase{"TransliteratedBlock",
                   {"{~=\n", "make\n", "~}\n", "make\n", "\n"},
                   {{"make\n", '\n'}},
                   "\xAC\xA5\xA9\xAA\n\n"},
        DriverCase{"OptionLineIsNeitherAnalysedNorWritten",
                   {"{~-G-\n", "{~/G-\n", "{~\n", "{~-X\n", "~}\n"},
                   {},
                   ""},
        DriverCase{"OneSentencePerLine",
                   {"{~\\N\n", "First one.\n", "second one\n", "{~\\.\n", "third\n", "fourth\n", "\n"},
                   {{"First one\n", '\n'}, {"second one\n", '\n'}, {"third\nfourth\n", '\n'}},
                   "\n\n"},
        DriverCase{"ListMarkerBeforeALongLine",
                   {"1. the first of the points that this list holds\n", "2. and the second\n", "\n"},
                   {{"the first of the points that this list holds\n", '\n'}, {"and the second\n", '\n'}},
                   "\n"},
        // The short-line limit set in the text counts every record of the
        // line before it: ten words are more than nine, the next line joins.
        DriverCase{"ShortLineLimitFromTheTextCountsTheWholeLine",
                   {"one two three four five six seven eight nine ten\n", "{~-EW:9\n", "and more\n", "\n"},
                   {{"one two three four five six seven eight nine ten\nand more\n", '\n'}},
                   "\n"},
        DriverCase{"ShortLineLimitFromTheTextAboveTheLine",
                   {"one two three four five six seven eight nine ten\n", "{~-EW:20\n", "and more\n", "\n"},
                   {{"one two three four five six seven eight nine ten\n", '\n'}, {"and more\n", '\n'}},
                   "\n"},
        DriverCase{"EllipsisBeforeWord",
                   {"wait...then go.\n"},
                   {{"wait", '.'}, {"then go", '.'}},
                   ""}),
    [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

// The list-marker check notes an end marker anywhere in a short line, also
// past the records it reads.
TEST(LineDriver, ListMarkerCheckNotesALateEndMarker) {
  OpenedEngine e;
  e.CaptureOutput();
  e.Feed({"a few words and then more of them here~}\n"});
  EXPECT_EQ(e->bulletSpanOpen, 1);
  e.Feed({"a few words and then more of them here\n"});
  EXPECT_EQ(e->bulletSpanOpen, 0);
}

// The list-marker check makes only the records of a short line that its
// rules read: it finds the same marker, and the same column where the text
// begins, as the rules find over the records of the whole line.
TEST(LineDriver, ListMarkerCheckFindsWhatTheWholeLineShows) {
  const char* const kLines[] = {
      "1. the first of the points that this list holds\n",
      "(ii) the second of the points that this list holds\n",
      "a) one more of the points that this list holds\n",
      "12). a point after a number with a bracket and a dot\n",
      "- a point after a dash with many words after it\n",
      "-- a point after two dashes with many words after it\n",
      "(3) a point after a number in brackets and more words\n",
      "( 3 ) a point with blanks around its number in brackets\n",
      "( ii ) a point with blanks around its numeral in brackets\n",
      "1.2 Apples and pears are the fruit of this section\n",
      "B. Smith went to town on a fine day in the spring\n",
      "... and so the story goes on for many more words\n",
      "He went to town on a fine day in the spring of the year\n",
      // Told from their first records, or read on where a rule may still
      // find a marker after them.
      "Mr. Smith went to town on a fine day in the spring\n",
      "ii. a point after a numeral ended by a full stop\n",
      "A. a point after a capital letter and a full stop\n",
      "word) a point after a word and a closing bracket\n",
      "Chapter . a point after a word and a loose full stop\n",
      "iv) a point after a numeral and a closing bracket\n",
      "e.g. a point that begins with an abbreviation here\n",
      "well-known words begin this line of the text here\n",
      "I. The first part of the book that is long enough\n",
      "at 12 o'clock the bells rang over the whole town\n",
      "a. a point after a letter ended by a full stop\n",
      "word. ... and the words after an ellipsis go on\n",
  };
  for (const char* text : kLines) {
    OpenedEngine e;
    std::string line = text;
    const short found = e->CheckBullets(static_cast<short>(line.size()), line.data());
    const short column = e->lines[0].textColumn;
    std::string whole = text;
    e->Tokenize(whole.data(), &e->queues[1], '=');
    short wholeColumn = e->lines[0].firstColumn;
    EXPECT_EQ(found, e->ParseBullets_(&e->queues[1], &wholeColumn)) << text;
    EXPECT_EQ(column, wholeColumn) << text;
    clrque(&e->queues[1]);
  }
}

TEST(LineDriver, ParagraphEndsAtTheLineLimit) {
  OpenedEngine e;
  e.CaptureOutput();
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  std::vector<std::string> lines(21, "a line\n");
  e.Feed(lines);
  ASSERT_EQ(seen.size(), 1u);  // the 21st line starts the next paragraph
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "a line\n";
  EXPECT_EQ(seen[0], std::make_pair(twenty, short{'\n'}));
  EXPECT_EQ(e->lineCount, 1);
}

// A paragraph never grows past what one sentence holds: a line of 33,000
// closing brackets, handed on in pieces as the reader does, is sent as
// sentences of at most 2048 characters that together keep the whole text
// (one sentence of it used to overflow the 16-bit counts of the sentence).
TEST(LineDriver, ParagraphEndsAtTheSentenceLimit) {
  OpenedEngine e;
  e.CaptureOutput();
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  const std::string text = "word " + std::string(33000, ')');
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size(); at += 2046) pieces.push_back(text.substr(at, 2046) + "\n");
  e.Feed(pieces);
  e->outputFile = nullptr;  // the fixture closes its own file
  EXPECT_EQ(e->EndRun("CON", "CON"), 0);
  std::string joined;
  for (const auto& [sentence, endch] : seen) {
    EXPECT_LE(sentence.size(), 2048u);
    EXPECT_EQ(endch, '\n');
    joined += sentence;
  }
  EXPECT_EQ(joined, [&] {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
  }());
}

TEST(LineDriver, BlankRunEndsSentenceWithEndSpaces) {
  OpenedEngine e;
  e.CaptureOutput();
  e->SetEndSpaces(6);
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  e.Feed({"Title      Body text.\n"});
  EXPECT_EQ(seen, (Sentences{{"Title", ' '}, {"Body text", '.'}}));
}

TEST(LineDriver, EndRunSendsWhatIsLeft) {
  OpenedEngine e;
  e.CaptureOutput();
  e->GetSettings()->showBanner = 0;
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  e.Feed({"Unfinished text\n"});
  e->outputFile = nullptr;  // the fixture closes its own file
  EXPECT_EQ(e->EndRun("CON", "CON"), 0);
  EXPECT_EQ(seen, (Sentences{{"Unfinished text\n", '\n'}}));
  EXPECT_EQ(e->lineCount, 0);
}

// A sentence of one character is not processed: its text goes to the
// output buffer unchanged, where the plain generated text is assembled
// with the end mark after it (nothing is written without WI and F).
TEST(LineDriver, OneCharacterSentenceIsNotProcessed) {
  OpenedEngine e;
  e.CaptureOutput();
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  e.Feed({"A. B\n"});
  EXPECT_TRUE(seen.empty());
  EXPECT_STREQ(e->output, "A.");
  EXPECT_EQ(e.Output(), "");
}

// With option F the layout of a paragraph may need more lines than its
// source; the line that ended the paragraph (here a list line) keeps its own
// indentation and list position all the same.
TEST(LineDriver, LongerLayoutKeepsTheNextLineColumns) {
  OpenedEngine e;
  e.CaptureOutput();
  e->GetSettings()->lineLayout = 1;
  e->GetSettings()->outputRightMargin = 25;
  e->GetSettings()->noParse = 1;
  e.Feed({"one two three four five six seven eight nine ten\n", "    - second item here\n", "\n"});
  EXPECT_EQ(e.Output(),
            "one two three four five\nsix seven eight nine ten\n"
            "    - second item here\n\n");
}

// Lines longer than the line items were allocated for never overrun them.
TEST(LineDriver, ItemTextsStayWithinTheirBuffers) {
  OpenedEngine e;
  e.CaptureOutput();
  e->GetSettings()->maxLineLength = 100;
  e->ResetText();  // makes the items for the new length
  ASSERT_EQ(e->lineTextSize, 100);
  Sentences seen;
  e->sentenceHook = [&](const char* text, short endch) { seen.emplace_back(text, endch); };
  std::string line(300, 'w');
  line += "\n";
  e.Feed({line, "\n"});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, std::string(99, 'w'));
}

}  // namespace
