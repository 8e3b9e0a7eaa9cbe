// The input readers (line ends, NUL bytes, trailing blanks, ranges, long
// lines) and the output channel.
#include <cstdio>
#include <string>

#include "engine_fixture.h"
#include "foundation/translit.h"

namespace {

using testing_app::OpenedEngine;
using testing_app::TempDir;

// Reads bytes through the file reader.  Lines without words are copied to
// the output as the reader hands them on, so the output shows the lines.
std::string ReadThrough(OpenedEngine& e, const std::string& bytes) {
  TempDir dir;
  dir.Write("in.txt", bytes);
  e.CaptureOutput();
  e->inputFile = std::fopen(dir.File("in.txt").c_str(), "rb");
  if (e->inputFile == nullptr) return "<no file>";
  e->ReadInputFile(0);
  std::fclose(e->inputFile);
  e->inputFile = nullptr;
  return e.Output();
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::string output;
  long lines;
  long chars;
};

class FileReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReaderTest, LinesAsHandedOn) {
  const ReadCase& c = GetParam();
  OpenedEngine e;
  EXPECT_EQ(ReadThrough(e, c.bytes), c.output);
  EXPECT_EQ(+e->GetSettings()->statLines, c.lines);
  EXPECT_EQ(+e->GetSettings()->statChars, c.chars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReaderTest,
    ::testing::Values(
        ReadCase{"LineFeeds", "1\n2\n", "1\n2\n", 2, 4},
        ReadCase{"CarriageReturns", "1\r2\r", "1\n2\n", 2, 4},
        ReadCase{"CrLfIsOneLineEnd", "1\r\n2\r\n\r\n", "1\n2\n\n", 3, 5},
        ReadCase{"LastLineWithoutLineEnd", "1\n22", "1\n22\n", 2, 5},
        ReadCase{"TrailingBlanksRemoved", "1 \t \n2\t\r\n", "1\n2\n", 2, 4},
        ReadCase{"BlankLineIsEmpty", "1\n    \n2\n", "1\n\n2\n", 3, 5},
        ReadCase{"NulReadAsBlank", std::string("4\0 5\n", 5), "4  5\n", 1, 5},
        ReadCase{"EmptyFile", "", "", 0, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The counters of a run never overflow: at their largest value they stay
// there.
TEST(FileReader, CountersStayAtTheirLargestValue) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.statLines = s.statChars = s.statWords = s.statSentences = INT32_MAX;
  EXPECT_EQ(ReadThrough(e, "12\nThe house is big.\n"), "12\n");
  EXPECT_EQ(+s.statLines, INT32_MAX);
  EXPECT_EQ(+s.statChars, INT32_MAX);
  EXPECT_EQ(+s.statWords, INT32_MAX);
  EXPECT_EQ(+s.statSentences, INT32_MAX);
}

TEST(FileReader, RangeOfLinesAndColumns) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.firstLine = 2;
  s.lastLine = 4;
  s.lastColumn = 5;
  EXPECT_EQ(ReadThrough(e, "00\n01\n02\n03\n04 05 06 07\n05\n"), "02\n03\n04 05\n");
  EXPECT_EQ(+s.statLines, 5);  // counted from the first line
}

TEST(FileReader, FirstColumnAndShortLastLine) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.firstLine = 1;
  s.firstColumn = 2;
  s.lastLine = 2;
  s.lastColumn = 40;  // beyond the line: the line stays whole
  EXPECT_EQ(ReadThrough(e, "00\n1 11\n2 22\n33\n"), "11\n2 22\n");
}

// Column values before the first column (-CB0, -CE0, or a loaded project)
// must not move the reader outside its buffer: the last line keeps only its
// line end, and reading starts at the beginning.
TEST(FileReader, ColumnsBeforeTheFirstStayInsideTheLine) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.firstLine = 1;
  s.firstColumn = -5;
  s.lastLine = 2;
  s.lastColumn = -1;
  EXPECT_EQ(ReadThrough(e, "00\n11\n22\n33\n"), "11\n\n");
}

TEST(FileReader, StartPositionAndSkippingPastTheEnd) {
  {
    OpenedEngine e;
    e->GetSettings()->startPosition = 3;
    EXPECT_EQ(ReadThrough(e, "00\n11\n22\n"), "11\n22\n");
  }
  {
    OpenedEngine e;
    e->GetSettings()->firstLine = 5;
    EXPECT_EQ(ReadThrough(e, "00\n11\n"), "");
    EXPECT_EQ(e->inputEnded, 1);
  }
}

// Lines longer than the line buffer or a line item are handed on in pieces
// that fit; nothing is lost.  The pieces (too long for the list-marker
// test) are collected as one paragraph as long as it fits one sentence of
// 2048 characters.
TEST(FileReader, LongLinesAreSplit) {
  struct {
    short maxLineLength;
    std::size_t length;
    std::vector<std::vector<std::size_t>> sentences;  // the pieces of each
  } cases[] = {{3073, 5000, {{2047}, {2047}, {906}}}, {82, 200, {{80, 80, 40}}}};
  for (const auto& c : cases) {
    OpenedEngine e;
    e->GetSettings()->maxLineLength = c.maxLineLength;
    std::vector<std::string> seen;
    e->sentenceHook = [&](const char* text, short) { seen.emplace_back(text); };
    EXPECT_EQ(ReadThrough(e, std::string(c.length, 'w') + "\n"), "");
    e.Feed({"\n"});
    std::vector<std::string> expected;
    for (const auto& pieces : c.sentences) {
      expected.emplace_back();
      for (std::size_t n : pieces) expected.back() += std::string(n, 'w') + "\n";
    }
    EXPECT_EQ(seen, expected) << c.length;
  }
}

TEST(OutputChannel, WritesCountAndEcho) {
  OpenedEngine e;
  e.CaptureOutput();
  SettingsBlock& s = *e->GetSettings();
  e->PrintText("abc\n");
  e->PrintText("");
  e->WriteOutput("def\n");
  EXPECT_EQ(e.Output(), "abc\ndef\n");
  EXPECT_EQ(+s.statWrites, 2);  // empty texts are not written
}

TEST(OutputChannel, TransliteratedOutputUsesLatinLetters) {
  OpenedEngine e;
  e.CaptureOutput();
  e->GetSettings()->outputTransliterate = 1;
  const char* text = "\xAC\xA8\xE0 ok\n";  // Cyrillic letters in code page 866
  char latin[32];
  strlatx(text, latin, sizeof latin);
  ASSERT_EQ(std::string(latin).substr(3), " ok\n");
  e->PrintText(text);
  EXPECT_EQ(e.Output(), latin);
}

TEST(LogFiles, CreatedEmptyAndLeftAlone) {
  TempDir dir;
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  std::snprintf(s.logName1, sizeof s.logName1, "%s", dir.File("one.unw").c_str());
  std::snprintf(s.logName2, sizeof s.logName2, "%s", dir.File("two.ung").c_str());
  dir.Write("two.ung", "kept*\n");
  EXPECT_EQ(e->OpenLogFiles(), 0);
  e->CloseLogFiles();
  EXPECT_EQ(e->logFile1, nullptr);
  EXPECT_EQ(dir.Read("one.unw"), "");
  EXPECT_EQ(dir.Read("two.ung"), "kept*\n");
  std::snprintf(s.logName1, sizeof s.logName1, "%s", dir.File("no/such/dir.unw").c_str());
  EXPECT_EQ(e->OpenLogFiles(), -1);
  EXPECT_EQ(e->logFile1, nullptr);
  EXPECT_NE(e->logFile2, nullptr);
  e->CloseLogFiles();
}

}  // namespace
