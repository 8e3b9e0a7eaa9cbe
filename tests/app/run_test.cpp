// End-to-end runs of the built program on small files: output file,
// standard output, standard error and exit status.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine_fixture.h"

namespace {

using testing_app::TempDir;

using testing_app::RunResult;
using testing_app::Masked;

// Runs the program with the arguments in the working directory dir, its
// data files (the dictionary directory, ZRLIB, and the program directory,
// ZRBIN, without a help file) in dir/lib, standard input from the file
// (default /dev/null), under a timeout.
RunResult RunWithoutHelp(const TempDir& dir, const std::string& args,
                         const std::string& input = "/dev/null") {
  EXPECT_TRUE(testing_app::MakeDataDir(dir.File("lib")));
  return testing_app::RunProgram(dir, args, dir.File("lib"), dir.File("lib"), input);
}


std::string Banner(const std::string& names) {
  return "\nQUORVEL \n Palvero to a particular synonym, concept & theme of discourse.\n Version 1.0 for Linux\n"
         "MEROVANE - New approach \nType/paste one sentence and press Enter\n" +
         names + std::string(51 - names.size(), ' ') + "<date>\n\n";
}

// The end report of a run in which no word was counted.
std::string Report(int lines, int chars) {
  return "\n\nLines: " + std::to_string(lines) + " Chars: " + std::to_string(chars) +
         " Words: 0 Found: 0 Time <t> Charge per Word: .10 Amount Payable: 0.00    \n\n";
}

TEST(Run, WordlessLineToOutputFile) {
  TempDir dir;
  dir.Write("a.txt", "12 34\n");
  RunResult r = RunWithoutHelp(dir, "a.txt out.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Masked(dir.Read("out.txt")), Banner("A.TXT OUT.TXT") + "12 34\n" + Report(1, 6));
}

TEST(Run, PassThroughBlocksAndOptionLine) {
  TempDir dir;
  dir.Write("a.txt", "{~\nKeep  this, as is.\n{~-G-\n~}\n{~=\nmake\n~}\n");
  RunResult r = RunWithoutHelp(dir, "a.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Masked(r.out), Banner("A.TXT CON.") + "Keep  this, as is.\n\xAC\xA5\xA9\xAA\n" + Report(7, 43));
}

// Without options WI and F the output channel receives nothing of a
// sentence; standard output still gets the concept lines of the sentence
// rules, which append their result files in the working directory.  None
// of the five words is in the dictionary: a lower-case one stays unknown,
// a capitalised one is taken for a noun.
TEST(Run, TextParagraphsWriteNothingOfTheirOwn) {
  TempDir dir;
  dir.Write("a.txt", "First sentence. Second one!\nThird\n\n");
  RunResult r = RunWithoutHelp(dir, "a.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string concepts =
      " \\First\\=> first\n"
      " \\sentence\\=> sentence\n"
      " \\sentence\\=> unknown word\n"
      " \\Second\\=> moment\n"
      " \\one\\=> unknown word\n";
  EXPECT_EQ(Masked(r.out), Banner("A.TXT CON.") + concepts + "\n" +
                               "\n\nLines: 3 Chars: 35 Words: 5 Found: 0 (0  %) Time <t> "
                               "Charge per Word: .10 Amount Payable: 0.50    \n\n");
  EXPECT_TRUE(dir.Exists("meaning.txt"));
  EXPECT_TRUE(dir.Exists("theme.txt"));
}

TEST(Run, StandardInputLines) {
  TempDir dir;
  dir.Write("in", "1\r2\r\n3  \n4");
  RunResult r = RunWithoutHelp(dir, "", dir.File("in"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Masked(r.out), Banner("CON. CON.") + "1\n2\n3\n4" + Report(4, 7));
}

// Two lines longer than the read limit (2047 characters and the line end):
// in the first the limit falls right after a blank, in the second inside a
// word.  Read from a file or from standard input, each is one line, and
// every word stays whole and apart from its neighbours.
TEST(Run, LongLinesAreOneLineEachAndKeepTheirWords) {
  std::string first = "ab", second = "a";
  for (int i = 0; i < 1100; ++i) first += " w";
  for (int i = 0; i < 600; ++i) second += " www";
  ASSERT_EQ(first[2046], ' ');
  ASSERT_EQ(second.substr(2045, 4), " www");
  TempDir dir;
  dir.Write("in.txt", first + "\n" + second + "\n");
  const std::string counts = "Lines: 2 Chars: " + std::to_string(first.size() + second.size() + 2) +
                             " Words: " + std::to_string(1 + 1100 + 1 + 600) + " ";
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "file" : "standard input");
    RunResult r = fromFile ? RunWithoutHelp(dir, "in.txt -G-") : RunWithoutHelp(dir, "-G-", dir.File("in.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(masked::First(r.out, "Lines: 9+ Chars: 9+ Words: 9+ "), counts) << r.out;
  }
}

// A file of a one-character name is read; a lone '-' is standard input
// and the name after it the output.
TEST(Run, OneCharacterNameAndTheConsoleSign) {
  TempDir dir;
  dir.Write("x", "12 34\n");
  RunResult r = RunWithoutHelp(dir, "x");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Masked(r.out), Banner("X. CON.") + "12 34\n" + Report(1, 6));

  r = RunWithoutHelp(dir, "- out.txt", dir.File("x"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Masked(dir.Read("out.txt")), Banner("CON. OUT.TXT") + "12 34\n" + Report(1, 6));

  r = RunWithoutHelp(dir, "x - y.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Masked(dir.Read("y.txt")), Banner("X. Y.TXT") + "12 34\n" + Report(1, 6));
}

TEST(Run, MissingInputFile) {
  TempDir dir;
  RunResult r = RunWithoutHelp(dir, "missing.txt");
  EXPECT_EQ(r.status, 255);  // -1
  EXPECT_EQ(Masked(r.out), Banner("MISSING.TXT CON."));
  EXPECT_EQ(r.err, "Error 2 opening file missing.txt");
}

TEST(Run, OutputFileCannotBeOpened) {
  TempDir dir;
  dir.Write("a.txt", "12\n");
  RunResult r = RunWithoutHelp(dir, "a.txt nodir/out.txt");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error 2 opening file nodir/out.txt");
}

TEST(Run, FullDiskIsNotSuccess) {
  TempDir dir;
  dir.Write("a.txt", "12\n");
  RunResult r = RunWithoutHelp(dir, "a.txt /dev/full");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "Error 28 writing file /dev/full");
}

// Standard output carries the concept lines also when the output goes to
// a file: when it cannot be written the run is no success.  Result files
// that cannot be opened or written are named once each, and the run fails
// at its end.
TEST(Run, WriteFailuresAreReported) {
  struct {
    const char* what;
    std::function<void(const TempDir&)> setup;
    std::string stdoutTo;
    std::string err;
  } cases[] = {
      {"standard output", [](const TempDir&) {}, "/dev/full", "Error 28 writing file (standard output)"},
      {"meaning.txt a directory", [](const TempDir& d) { ::mkdir(d.File("meaning.txt").c_str(), 0700); }, "",
       "\nError 21 opening file meaning.txt\n"},
      {"meaning.txt a FIFO without a reader",
       [](const TempDir& d) { EXPECT_EQ(::mkfifo(d.File("meaning.txt").c_str(), 0600), 0); }, "",
       "\nError 6 opening file meaning.txt\n"},
      {"theme.txt on a full disk",
       [](const TempDir& d) { EXPECT_EQ(::symlink("/dev/full", d.File("theme.txt").c_str()), 0); }, "",
       "\nError 28 writing file theme.txt\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.setup(dir);
    dir.Write("a.txt", "The tree is rotten.\n");  // lines for both result files
    ASSERT_TRUE(testing_app::MakeDataDir(dir.File("lib")));
    RunResult r = testing_app::RunProgram(dir, "a.txt out.txt", dir.File("lib"), dir.File("lib"), "/dev/null",
                                          30, c.stdoutTo.empty() ? "" : c.stdoutTo);
    EXPECT_EQ(r.status, 255) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

// A run never writes into its own input, under whatever name it is
// reached: the input is left as it was, nothing is written, and the run
// fails at once.  (Such a run read what it wrote and never ended, or with
// -N emptied its input.)
TEST(Run, InputIsNeverWritten) {
  const std::string text = "The tree is rotten.\n";
  struct {
    const char* what;
    std::function<void(const TempDir&)> setup;
    const char* args;
    bool fromStdin;
    const char* err;
  } cases[] = {
      {"output file", [](const TempDir&) {}, "a.txt a.txt", false, "File a.txt is the input: it is not written\n"},
      {"output file overwritten", [](const TempDir&) {}, "a.txt a.txt -N", false,
       "File a.txt is the input: it is not written\n"},
      {"output under another name", [](const TempDir& d) { ::link(d.File("a.txt").c_str(), d.File("b.txt").c_str()); },
       "a.txt ./b.txt -N", false, "File ./b.txt is the input: it is not written\n"},
      {"input named in an options file", [](const TempDir& d) { d.Write("opts", "a.txt\n"); }, "@opts a.txt", false,
       "File a.txt is the input: it is not written\n"},
      {"standard input", [](const TempDir&) {}, "- a.txt -N", true, "File a.txt is the input: it is not written\n"},
      {"result file", [](const TempDir& d) { ::symlink("a.txt", d.File("meaning.txt").c_str()); }, "a.txt out.txt",
       false, "File meaning.txt is the input: it is not written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("a.txt", text);
    c.setup(dir);
    RunResult r = RunWithoutHelp(dir, c.args, c.fromStdin ? dir.File("a.txt") : "/dev/null");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.Read("a.txt"), text);
    EXPECT_FALSE(dir.Exists("out.txt"));
  }
  // Standard output appended to the input.
  TempDir dir;
  dir.Write("a.txt", text);
  ASSERT_TRUE(testing_app::MakeDataDir(dir.File("lib")));
  const std::string cmd = "cd '" + dir.path() + "' && ZRBIN=lib ZRLIB=lib timeout 30 '" CONCEPT_BINARY
                          "' a.txt < /dev/null >> a.txt 2> err.txt; echo $? > status.txt";
  std::system(cmd.c_str());
  EXPECT_EQ(dir.Read("status.txt"), "255\n");
  EXPECT_EQ(dir.Read("err.txt"), "File (standard output) is the input: it is not written\n");
  EXPECT_EQ(dir.Read("a.txt"), text);
}

// A line of 33,000 closing brackets after a word (it once overflowed the
// head count of the phrase grouping and wrote before its array).
TEST(Run, LongRunOfBrackets) {
  TempDir dir;
  dir.Write("a.txt", "word " + std::string(33000, ')') + "\n");
  RunResult r = RunWithoutHelp(dir, "a.txt out.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(dir.Read("out.txt").find("Lines: 1 Chars: 33022 Words: 1 "), std::string::npos);
}

// A third lone '-' has no name left to stand for: start-up fails.
TEST(Run, BadArgumentEndsStartUp) {
  TempDir dir;
  RunResult r = RunWithoutHelp(dir, "- - - -G-");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Bad argumentNo memory");
}

TEST(Run, OutputFileIsAppendedTo) {
  TempDir dir;
  dir.Write("a.txt", "12\n");
  ASSERT_EQ(RunWithoutHelp(dir, "a.txt out.txt").status, 0);
  ASSERT_EQ(RunWithoutHelp(dir, "a.txt '>>out.txt'").status, 0);
  const std::string out = Masked(dir.Read("out.txt"));
  const std::string once = Banner("A.TXT OUT.TXT") + "12\n" + Report(1, 3);
  EXPECT_EQ(out, once + once);
}

TEST(Run, SampleFromTheReadme) {
  TempDir dir;
  RunResult r = RunWithoutHelp(dir, "'" CONCEPT_SOURCE_DIR "/data/sample.txt'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Masked(r.out).substr(0, Banner("SAMPLE.TXT CON.").size()), Banner("SAMPLE.TXT CON."));
  EXPECT_NE(r.out.find("Lines: 12 Chars: 715 "), std::string::npos);
}

}  // namespace

namespace {

// Over standard input, whose user reads a sentence's results as soon as it
// is analysed, the result files hold them while the run waits for the next
// line (a run over a file writes them in batches, and all of them by its
// end: the other runs here read them after it).
TEST(Run, OverStandardInputTheResultFilesHoldEachSentenceAtOnce) {
  TempDir dir;
  ASSERT_TRUE(testing_app::MakeDataDir(dir.File("lib")));
  const std::string in = dir.File("in");
  ASSERT_EQ(::mkfifo(in.c_str(), 0600), 0);
  const std::string lib = dir.File("lib");
  const std::string cmd = "cd '" + dir.path() + "' && (ZRBIN='" + lib + "' ZRLIB='" + lib + "' timeout 30 '" +
                          CONCEPT_BINARY "' - < in > out 2> err; echo $? > status) &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::FILE* feed = std::fopen(in.c_str(), "w");  // waits for the run to open it
  ASSERT_NE(feed, nullptr);
  std::fputs("The tree is rotten.\n", feed);
  std::fflush(feed);
  std::string meaning;
  for (int i = 0; i < 200 && meaning != "bad\ndecay\n"; ++i) {
    ::usleep(50 * 1000);
    meaning = dir.Read("meaning.txt");
  }
  EXPECT_EQ(meaning, "bad\ndecay\n");
  EXPECT_EQ(dir.Read("theme.txt"), "negative\n");
  std::fclose(feed);  // the run ends
  for (int i = 0; i < 200 && dir.Read("status").empty(); ++i) ::usleep(50 * 1000);
  EXPECT_EQ(dir.Read("status"), "0\n");
}

}  // namespace
