// The command line, options files and the help file; and runs of the built
// program with options on the command line, in an options file and in
// option lines inside the text, a help request and a bad argument.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/engine.h"
#include "app/registry.h"
#include "engine_fixture.h"

namespace {

using testing_app::OpenedEngine;
using testing_app::TempDir;

const std::string kFixtures = std::string(CONCEPT_FIXTURES) + "/app/options/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the help fixture prints, the pause text in place of its "@." line.
const std::string kHelpText =
    "Usage: concept [input [output]] [options]\n  -?  this help\nPress any key...Options begin with a dash.\n";

// An engine with the default settings; nothing is opened.
struct Defaults {
  Defaults() : e(0, nullptr) {
    e.ClearSettings();
    e.SetDefaults();
  }
  CEngine e;
};

TEST(CommandLine, SignsOfOptionLines) {
  struct {
    const char* signs;
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"-/", "-G- /SE- -X", {"-G-", "/SE-", "-X"}},
      {"-", "-G- /data/in.txt", {"-G- /data/in.txt"}},
      {"-/", "-D:/data/dir -G-", {"-D:/data/dir", "-G-"}},
      {"-/", "-G- /", {"-G-"}},
      // Only a lone sign at the end is dropped, not a one-character name.
      {"-", "x", {"x"}},
      {"-", "in.txt x", {"in.txt x"}},
      {"-", "in.txt -", {"in.txt"}},
      {"-", "- out.txt", {"- out.txt"}},
      {"-", "in.txt - out.txt -G-", {"in.txt", "- out.txt", "-G-"}},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    std::vector<std::string> got;
    std::string buf(text.size() + 1, '\0');
    for (char* t = NextOptionToken(text.data(), c.signs, buf.data(), buf.size()); t != nullptr;
         t = NextOptionToken(nullptr, c.signs, buf.data(), buf.size())) {
      got.emplace_back(buf.c_str());
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

TEST(CommandLine, NamesAndOptions) {
  OpenedEngine e({"a.txt", "b.txt", "c.txt", "-G-", "-R:60"});
  ASSERT_EQ(e.handle(), 0);
  EXPECT_STREQ(e->GetSettings()->inputName, "a.txt");
  EXPECT_STREQ(e->GetSettings()->outputName, "b.txt");
  EXPECT_EQ(+e->GetSettings()->noParse, 1);
  EXPECT_EQ(+e->GetSettings()->outputRightMargin, 60);
}

// A lone '-' stands for the console (standard input, then standard output);
// followed by a blank it is still the console name, never an option, and
// the name after it is read on.
TEST(CommandLine, OneCharacterNamesAndTheConsoleSign) {
  struct {
    const char* line;
    const char* input;
    const char* output;  // null: not given
  } cases[] = {
      {"x", "x", nullptr},
      {"x y", "x", "y"},
      {"in.txt -", "in.txt", nullptr},
      {"- out.txt", "-", "out.txt"},
      {"in.txt - out.txt", "in.txt", "out.txt"},
      {"in.txt - -G-", "in.txt", "-"},
  };
  for (const auto& c : cases) {
    Defaults d;
    const std::string defaultOutput = d.e.GetSettings()->outputName;
    std::string line = c.line;
    EXPECT_EQ(d.e.ParseOptionString(line.data()), 0) << c.line;
    EXPECT_STREQ(d.e.GetSettings()->inputName, c.input) << c.line;
    EXPECT_EQ(+d.e.inputFromFile, 1) << c.line;
    EXPECT_EQ(d.e.GetSettings()->outputName, std::string(c.output != nullptr ? c.output : defaultOutput)) << c.line;
    EXPECT_EQ(+d.e.outputToFile, c.output != nullptr ? 1 : 0) << c.line;
  }
}

TEST(CommandLine, FirstBadOptionStopsTheLine) {
  OpenedEngine e({"-R:10", "-G-"});
  EXPECT_EQ(e.handle(), -1);
  EXPECT_EQ(e->commandLineError, 2);
  EXPECT_EQ(+e->GetSettings()->noParse, 0);
  EXPECT_EQ(+e->GetSettings()->outputRightMargin, 72);
}

TEST(CommandLine, OptionString) {
  Defaults d;
  char empty[] = "";
  EXPECT_EQ(d.e.ParseOptionString(empty), 0);
  char lineEnd[] = "\r\n";
  EXPECT_EQ(d.e.ParseOptionString(lineEnd), 0);
  char text[] = "-G- -LS100\r\n";
  EXPECT_EQ(d.e.ParseOptionString(text), 0);
  EXPECT_EQ(+d.e.GetSettings()->noParse, 1);
  EXPECT_EQ(+d.e.GetSettings()->maxLineLength, 101);  // the line end is not part of the number
  char bad[] = "-D -G";
  EXPECT_EQ(d.e.ParseOptionString(bad), 4);
  EXPECT_EQ(+d.e.GetSettings()->noParse, 1);
}

TEST(OptionsFile, LinesCommentsAndLineEnds) {
  TempDir dir;
  // CR LF and LF lines, a comment, an empty line, a last line without its
  // line end; a bad option is passed over.
  dir.Write("o.cfg", "* comment -X\r\n-G-\r\n\n-R:10\n-SE-\nin.txt out.txt");
  Defaults d;
  EXPECT_EQ(d.e.ReadOptionsFile(dir.File("o.cfg").c_str()), 0);
  const SettingsBlock& s = *d.e.GetSettings();
  EXPECT_EQ(+s.noParse, 1);
  EXPECT_EQ(+s.outputTransliterate, 0);
  EXPECT_EQ(+s.outputRightMargin, 72);
  EXPECT_EQ(+s.showBanner, 0);
  EXPECT_STREQ(s.inputName, "in.txt");
  EXPECT_STREQ(s.outputName, "out.txt");

  // Missing and unnamed files are no error.
  EXPECT_EQ(d.e.ReadOptionsFile(dir.File("none.cfg").c_str()), 0);
  EXPECT_EQ(d.e.ReadOptionsFile(""), 0);
  EXPECT_EQ(d.e.ReadOptionsFile(nullptr), 0);
}

TEST(OptionsFile, NamesAfterTheInput) {
  TempDir dir;
  dir.Write("o.cfg", " -G-\n/abs/out.txt\n");
  Defaults d;
  // A leading blank makes a name token, and '/' begins a path.
  EXPECT_EQ(d.e.ReadOptionsFile(dir.File("o.cfg").c_str()), 0);
  EXPECT_STREQ(d.e.GetSettings()->inputName, "-G-");
  EXPECT_EQ(+d.e.GetSettings()->noParse, 0);
  EXPECT_STREQ(d.e.GetSettings()->outputName, "/abs/out.txt");
}

TEST(OptionsFile, NamedByAnOptionLineInsideTheText) {
  TempDir dir;
  dir.Write("o.cfg", "/X\n-G-\n");
  Defaults d;
  d.e.optionSigns = "-/";
  std::string line = "-I:@" + dir.File("o.cfg") + " /SE-";
  EXPECT_EQ(d.e.ParseOptionString(line.data()), 0);
  const SettingsBlock& s = *d.e.GetSettings();
  EXPECT_EQ(+s.outputTransliterate, 0);  // in the file '/X' is a name
  EXPECT_STREQ(s.inputName, "/X");
  EXPECT_EQ(+s.noParse, 1);
  EXPECT_EQ(+s.showBanner, 0);  // in the text line '/' is a sign
  EXPECT_STREQ(d.e.optionSigns, "-/");
}

TEST(OptionsFile, LongLinesAreSkipped) {
  TempDir dir;
  const std::string tooLong = "-J:" + std::string(264, 'x');  // 267 characters
  const std::string longest = "in.txt" + std::string(260, ' ');  // 266 characters
  dir.Write("o.cfg", tooLong + "\r\n-G-\n" + longest + "\r\n");
  Defaults d;
  testing::internal::CaptureStderr();
  d.e.ReadOptionsFile(dir.File("o.cfg").c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "\nOptions file " + dir.File("o.cfg") + ": line 1 is too long and is skipped\n");
  EXPECT_STREQ(d.e.GetSettings()->userDicName, "");
  EXPECT_EQ(+d.e.GetSettings()->noParse, 1);
  EXPECT_STREQ(d.e.GetSettings()->inputName, "in.txt");
}

// What is not a regular file is no options file (a device or a FIFO was
// read for ever or waited on); a file is read up to 65536 bytes.
TEST(OptionsFile, SpecialFilesAndTheSizeLimit) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo.cfg").c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/zero"), dir.File("fifo.cfg"), dir.path()}) {
    Defaults d;
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.e.ReadOptionsFile(name.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nOptions file " + name + " is not a regular file and is not read\n");
  }
  std::string big;
  while (big.size() < 65536 - 4) big += "* a comment line of an options file that is very long\n";
  big.resize(65536 - 5);
  big += "\n-X\n-G-\n";  // the limit falls inside "-G-"
  dir.Write("big.cfg", big);
  Defaults d;
  testing::internal::CaptureStderr();
  EXPECT_EQ(d.e.ReadOptionsFile(dir.File("big.cfg").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nOptions file " + dir.File("big.cfg") + " is longer than 65536 bytes; the rest is not read\n");
  EXPECT_EQ(+d.e.GetSettings()->outputTransliterate, 1);  // -X before the limit
  EXPECT_EQ(+d.e.GetSettings()->noParse, 0);              // -G- cut by it
}

TEST(OptionsFile, NestingStops) {
  TempDir dir;
  // A file that names itself, and a chain that names a further file.
  dir.Write("loop.cfg", "@" + dir.File("loop.cfg") + "\n@" + dir.File("loop.cfg") + "\n-G-\n");
  Defaults d;
  testing::internal::CaptureStderr();
  d.e.ReadOptionsFile(dir.File("loop.cfg").c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "\nOptions file " + dir.File("loop.cfg") + " is nested too deeply and is not read\n");

  // Afterwards nesting works again, a few levels deep.
  dir.Write("a.cfg", "@" + dir.File("b.cfg") + "\n-X\n");
  dir.Write("b.cfg", "-I:@" + dir.File("c.cfg") + "\n");
  dir.Write("c.cfg", "-SE-\n");
  Defaults e;
  e.e.ReadOptionsFile(dir.File("a.cfg").c_str());
  EXPECT_EQ(+e.e.GetSettings()->showBanner, 0);
  EXPECT_EQ(+e.e.GetSettings()->outputTransliterate, 1);
}

TEST(HelpFile, PiecesCommentsAndPause) {
  TempDir dir;
  const std::string wide(100, 'w');  // printed in two pieces, whole
  dir.Write("h.hlp", "* hidden\r\n" + wide + "\n@.\nlast");
  for (short language : {0, 1}) {
    Defaults d;
    d.e.GetSettings()->helpLanguage = language;
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.e.PrintHelpFile(dir.File("h.hlp").c_str()), 0);
    const std::string pause = language == 0 ? "Press any key..."
                                            : "\x8D\xA0\xA6\xAC\xA8\xE2\xA5 \xAB\xEE\xA1\xE3\xEE "
                                              "\xAA\xAB\xA0\xA2\xA8\xE8\xE3...";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), wide + "\n" + pause + "last");
  }
  Defaults d;
  testing::internal::CaptureStderr();
  EXPECT_EQ(d.e.PrintHelpFile(dir.File("none.hlp").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- Runs of the program ----------------------------------------------------

using testing_app::RunConcept;
using testing_app::RunResult;

TEST(Program, HelpRequest) {
  TempDir dir;
  dir.Write("tovinpro.hlp", ReadFile(kFixtures + "tovinpro.hlp"));
  const RunResult r = RunConcept(dir, "in.txt -?");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kHelpText);
}

TEST(Program, BadArgument) {
  TempDir dir;
  RunResult r = RunConcept(dir, "in.txt -G- -R:10 -X");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Bad argumentNo memory");  // no help file here

  dir.Write("tovinpro.hlp", ReadFile(kFixtures + "tovinpro.hlp"));
  r = RunConcept(dir, "-D");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kHelpText + "Bad argumentNo memory");
}

// A pass-through block in code page 866 ("мир") and a line without words.
const std::string kText = "{~\n\xAC\xA8\xE0\n~}\n12 34\n";
const std::string kKoi8 = "\xCD\xC9\xD2\n12 34\n";

TEST(Program, OptionsOnTheCommandLine) {
  TempDir dir;
  dir.Write("in.txt", kText);
  const RunResult r = RunConcept(dir, "in.txt -SE- -FO:koi8");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kKoi8);
}

TEST(Program, OptionsFile) {
  TempDir dir;
  dir.Write("in.txt", kText);
  dir.Write("opts.cfg", "* the run of a test\r\n-SE-\r\n-FO:koi8\r\nin.txt");
  RunResult r = RunConcept(dir, "@opts.cfg");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kKoi8);

  // The output named after the options file.
  r = RunConcept(dir, "@opts.cfg out.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.Read("out.txt"), kKoi8);
}

// After an input name, a name token "@file" is the output name: the options
// file is not read and the output goes to a file named "@file".  Option I
// reads the options file wherever it stands.
TEST(Program, OptionsFileAfterTheInput) {
  TempDir dir;
  dir.Write("in.txt", kText);
  dir.Write("opts.cfg", "-SE-\n-FO:koi8\n");
  RunResult r = RunConcept(dir, "in.txt @opts.cfg");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  const std::string written = dir.Read("@opts.cfg");
  EXPECT_NE(written.find("Lines: "), std::string::npos) << written;  // the end report: -SE- not read
  EXPECT_NE(written.find("\xAC\xA8\xE0\n"), std::string::npos) << written;  // not converted
  EXPECT_EQ(dir.Read("opts.cfg"), "-SE-\n-FO:koi8\n");

  r = RunConcept(dir, "in.txt -I:@opts.cfg");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kKoi8);
}

// "@/dev/zero" once read zeros for ever.
TEST(Program, OptionsFileThatIsADevice) {
  TempDir dir;
  const RunResult r = RunConcept(dir, "@/dev/zero -SE-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "\nOptions file /dev/zero is not a regular file and is not read\n");
}

TEST(Program, OptionLinesInsideTheText) {
  TempDir dir;
  dir.Write("in.txt", "{~/FO:koi8\n{~\n\xAC\xA8\xE0\n~}\n{~-FO:iso -R:10\n{~\n\xAC\xA8\xE0\n~}\n");
  const RunResult r = RunConcept(dir, "in.txt -SE-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "\xCD\xC9\xD2\n\xDC\xD8\xE0\n");
}

}  // namespace
