// The input readers (line ends, NUL bytes, trailing blanks, ranges, long
// lines) and the output channel.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <tuple>

#include "engine_fixture.h"
#include "foundation/translit.h"
#include "lexicon/word.h"

// Allocation that fails on request, for memory that runs out: while
// allocationsLeft is not negative, the allocation that finds it 0 and
// every later one throw.
static long allocationsLeft = -1;

// The two go together: what the new above gives, the deletes below take.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  if (allocationsLeft == 0) throw std::bad_alloc();
  if (allocationsLeft > 0) --allocationsLeft;
  void* p = std::malloc(n != 0 ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (allocationsLeft == 0) return nullptr;
  if (allocationsLeft > 0) --allocationsLeft;
  return std::malloc(n != 0 ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// Lines and columns are counted from 0 (-LB3 -LE5 -CE6 give 2, 4 and 5);
// the last line ends the reading also without a first line.
TEST(FileReader, RangeOfLinesAndColumns) {
  const std::string text = "00\n01\n02\n03\n04 05 06 07\n05\n";
  struct {
    std::int32_t firstLine, lastLine, lastColumn;
    std::string output;
    long lines;
  } cases[] = {
      {2, 4, 5, "02\n03\n04 05\n", 5},  // Lines counted from the first line
      {2, 4, 0, "02\n03\n04 05 06 07\n", 5},
      {0, 2, 0, "00\n01\n02\n", 3},
      {0, 4, 2, "00\n01\n02\n03\n04\n", 5},
      {0, 0, 2, text, 6},  // no last line: lastColumn alone cuts nothing
  };
  for (const auto& c : cases) {
    OpenedEngine e;
    SettingsBlock& s = *e->GetSettings();
    s.firstLine = c.firstLine;
    s.lastLine = c.lastLine;
    s.lastColumn = c.lastColumn;
    EXPECT_EQ(ReadThrough(e, text), c.output) << c.firstLine << " " << c.lastLine;
    EXPECT_EQ(+s.statLines, c.lines) << c.firstLine << " " << c.lastLine;
  }
}

// The last column of the range counts from the start of the line, also in
// a long line that is handed on in pieces.
TEST(FileReader, LastColumnOfALongLine) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.maxLineLength = 82;
  s.noParse = 1;
  s.lastLine = 1;
  s.lastColumn = 100;
  std::vector<std::string> seen;
  e->sentenceHook = [&](const char* text, short) { seen.emplace_back(text); };
  std::string line;
  for (int i = 0; i < 40; ++i) line += "word ";  // 200 columns
  EXPECT_EQ(ReadThrough(e, "0\n" + line + "\nnot read\n"), "0\n");
  e.Feed({"\n"});
  ASSERT_EQ(seen.size(), 1u);
  // Columns 0 to 99: the piece of 80 columns cut at its last blank, then
  // the rest up to column 99 without its trailing blank.
  EXPECT_EQ(seen[0], line.substr(0, 79) + "\n" + line.substr(80, 19) + "\n");
  EXPECT_EQ(+s.statLines, 2);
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
  {  // A start position skips no lines; a first line at its largest value
     // (from a project) numbers the first line read past any last line.
    OpenedEngine e;
    SettingsBlock& s = *e->GetSettings();
    s.startPosition = 0;
    s.firstLine = INT32_MAX;
    s.lastLine = 5;
    EXPECT_EQ(ReadThrough(e, "00\n11\n"), "00\n");
  }
}

// Lines longer than the line buffer or a line item are handed on in pieces
// that fit, each cut at its last blank, so that no word is cut in two;
// nothing is lost, and a long line counts as one line.  A line that fills
// the read limit exactly, its line end included, is one piece.  The pieces
// (too long for the list-marker test) are collected into paragraphs, each
// of which fits one sentence of 2048 characters.
TEST(FileReader, LongLinesAreSplit) {
  // Words of one to nine letters, so that the limits fall inside words as
  // well as right after blanks.
  const auto wordsOf = [](std::size_t length) {
    std::string words;
    for (int i = 0; words.size() < length; ++i) words += std::string(1 + (i * 7) % 9, 'a' + i % 26) + ' ';
    words.resize(length - 1);
    if (words.back() == ' ') words.back() = 'z';
    return words;
  };
  const auto w = [](std::size_t n) { return std::string(n, 'w') + "\n"; };
  struct {
    const char* name;
    short maxLineLength;
    std::string text;
    std::string sentence;  // empty: checked word by word
    long lines;
  } cases[] = {
      {"one word longer than the buffer", 3073, w(5000), w(2047) + w(2047) + w(906), 1},
      {"one word longer than an item", 82, w(200), w(80) + w(80) + w(40), 1},
      {"words longer than the buffer", 3073, wordsOf(5000) + "\n", "", 1},
      {"words longer than an item", 82, wordsOf(1000) + "\n", "", 1},
      {"exactly the buffer", 3073, w(2047) + "next\n", w(2047) + "next\n", 2},
      {"exactly the buffer, CR LF", 3073, std::string(2047, 'w') + "\r\nnext\r\n", w(2047) + "next\n", 2},
      {"exactly an item (-LS81)", 82, w(80) + "next\n", w(80) + "next\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedEngine e;
    e->GetSettings()->maxLineLength = c.maxLineLength;
    e->GetSettings()->noParse = 1;  // only the pieces are looked at
    std::vector<std::string> seen;
    e->sentenceHook = [&](const char* text, short) { seen.emplace_back(text); };
    EXPECT_EQ(ReadThrough(e, c.text), "");  // no empty line in between
    EXPECT_EQ(+e->GetSettings()->statLines, c.lines);
    e.Feed({"\n"});
    ASSERT_FALSE(seen.empty());
    std::string joined;
    for (const std::string& sentence : seen) {
      EXPECT_LE(sentence.size(), 2048u);
      joined += sentence;
    }
    if (!c.sentence.empty()) {
      EXPECT_EQ(joined, c.sentence);
      continue;
    }
    // Every piece fits and ends at a blank of the line: the pieces give the
    // line back with line feeds in place of some of its blanks.
    std::size_t start = 0;
    for (std::size_t lf = joined.find('\n'); lf != std::string::npos; lf = joined.find('\n', start)) {
      EXPECT_LE(lf - start + 1, static_cast<std::size_t>(c.maxLineLength - 1));
      joined[lf] = ' ';
      start = lf + 1;
    }
    EXPECT_EQ(joined, c.text.substr(0, c.text.size() - 1) + " ");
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

TEST(LogFiles, CreatedEmptyLeftAloneAndWrittenByTheWriters) {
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

  // The two writers (nothing in the program calls them) append a line each;
  // a word is written as it is, never taken as a format.
  EXPECT_EQ(e->WriteLogWord("closed"), -1);
  EXPECT_EQ(e->WriteLogWordCode("closed", 'N'), -1);
  EXPECT_EQ(e->OpenLogFiles(), 0);
  EXPECT_EQ(e->WriteLogWord("Haus"), 0);
  EXPECT_EQ(e->WriteLogWord("%s%n"), 0);
  EXPECT_EQ(e->WriteLogWordCode("geht", 'V'), 0);
  e->CloseLogFiles();
  EXPECT_EQ(dir.Read("one.unw"), "Haus*\n%s%n*\n");
  EXPECT_EQ(dir.Read("two.ung"), "kept*\ngeht*V\n");
  std::snprintf(s.logName1, sizeof s.logName1, "%s", dir.File("no/such/dir.unw").c_str());
  EXPECT_EQ(e->OpenLogFiles(), -1);
  EXPECT_EQ(e->logFile1, nullptr);
  EXPECT_NE(e->logFile2, nullptr);
  e->CloseLogFiles();
}

// Memory that runs out in the middle of a run ends it with -1 (255): the
// failure is named on standard error, and what was written before is in
// the output file, whole.
TEST(RunLoop, MemoryRunningOutEndsTheRun) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "The old man walked slowly to the town, and he sat down.\n";
  auto run = [&](long failAfter, std::string* err) {
    OpenedEngine e({"in.txt", "out.txt", "-WI+", "-F"});
    e.home().Write("in.txt", text);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* capture = std::tmpfile();
    dup2(fileno(capture), STDERR_FILENO);
    allocationsLeft = failAfter;
    const short status = e->Run(0, "in.txt", "out.txt");
    const long left = allocationsLeft;
    allocationsLeft = -1;
    // The records of the sentence the run was analysing are left as they
    // stood (the process ends); released here for the leak check.
    clrtrans(&e->queues[0]);
    clrque(&e->queues[1]);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    *err = testing_app::ReadAll(capture);
    std::fclose(capture);
    return std::make_tuple(status, testing_app::Masked(e.home().Read("out.txt")), LONG_MAX - left);
  };
  std::string err;
  run(LONG_MAX, &err);  // tables loaded at their first use are there from now on
  const auto [status, whole, allocations] = run(LONG_MAX, &err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");
  ASSERT_GT(allocations, 100);
  for (long at : {allocations / 4, allocations / 2}) {
    SCOPED_TRACE(at);
    const auto [failed, part, unused] = run(at, &err);
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(err, "No memory");
    EXPECT_FALSE(part.empty());
    EXPECT_LT(part.size(), whole.size());
    EXPECT_EQ(whole.compare(0, part.size(), part), 0);
  }
}

}  // namespace
