// Start-up of the application object: directories, and the choice of the
// input and the output.
#include <cstdlib>
#include <string>

#include "engine_fixture.h"
#include "app/cmdline.h"
#include "lexicon/dicsys.h"
#include "platform/fileio.h"

namespace {

using testing_app::OpenedEngine;

// Sets or clears an environment variable for one test.
class EnvGuard {
 public:
  // Saves the variable's current value before changing it, so the destructor can put it back; a
  // null value unsets the variable instead of setting it.
  EnvGuard(const char* name, const char* value) : name_(name) {
    // The value is copied into a std::string because a later setenv or unsetenv of the same name
    // may change the storage getenv returned.
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the saved value, or unsets the variable if it was absent, so a variable that was
  // unset never ends up set to an empty string.
  ~EnvGuard() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name string must outlive the guard; every test here passes a
  // string literal.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// One start-up case: a null zrbin or zrlib leaves that variable unset, and the last two fields are
// the expected directories.
struct PathCase {
  const char* program;
  const char* zrbin;
  const char* zrlib;
  const char* programDir;  // null: the directory of the running executable
  const char* dicDir;      // null: the program directory
};

class SetupPathsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SetupPathsTest, Directories) {
  const PathCase& c = GetParam();
  // ZRTMP is cleared so that tempDir falls back to the start directory, as the check below
  // expects; the three guards restore in reverse order at the end of the test.
  EnvGuard bin("ZRBIN", c.zrbin), lib("ZRLIB", c.zrlib), tmp("ZRTMP", nullptr);
  CEngine e(0, nullptr);
  e.ClearSettings();
  e.SetupPaths(c.program);
  const SettingsBlock& s = *e.GetSettings();
  // The executable's own directory depends on where the tests were built, so it is computed here
  // instead of being written into the case.
  const std::string programDir = c.programDir != nullptr ? c.programDir : plat::ExecutableDir();
  EXPECT_EQ(std::string(s.programDir), programDir);
  EXPECT_EQ(std::string(s.dicDir), c.dicDir != nullptr ? std::string(c.dicDir) : programDir);
  EXPECT_EQ(std::string(s.startDir), plat::GetCwd() + "/");
  EXPECT_EQ(std::string(s.tempDir), s.startDir);
  EXPECT_EQ(std::string(s.helpFile), programDir + "tovineng.hlp");
  EXPECT_EQ(std::string(s.projectName), programDir + "common.pro");
}

// "/opt/tools/concept" gives "/opt/tools/"; a bare "concept" or a null name falls back to the
// executable's directory; ZRBIN "/srv/bin" gains a trailing slash; an empty ZRBIN is ignored in
// favour of the program path; an empty ZRLIB lets dicDir fall back to the program directory
// "/srv/bin/".
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupPathsTest,
    ::testing::Values(PathCase{"/opt/tools/concept", nullptr, nullptr, "/opt/tools/", nullptr},
                      PathCase{"./concept", nullptr, nullptr, "./", nullptr},
                      PathCase{"concept", nullptr, nullptr, nullptr, nullptr},
                      PathCase{nullptr, nullptr, nullptr, nullptr, nullptr},
                      PathCase{"/opt/tools/concept", "/srv/bin", nullptr, "/srv/bin/", nullptr},
                      PathCase{"/opt/tools/concept", "", "/srv/lib/", "/opt/tools/", "/srv/lib/"},
                      PathCase{"/opt/tools/concept", "/srv/bin/", "", "/srv/bin/", nullptr}));

// Reached through a symbolic link (as from a directory on PATH), the
// program finds its dictionaries, lists and help file beside the file the
// link leads to, with neither ZRBIN nor ZRLIB set.
TEST(SetupPaths, ProgramReachedThroughASymbolicLink) {
  testing_app::TempDir dir;
  // The link sits in an empty temporary directory, so the program can only find its data by
  // following the link to the real binary.
  ASSERT_EQ(symlink(CONCEPT_BINARY, dir.File("concept").c_str()), 0);
  dir.Write("in.txt", "The cat sat on the mat.\n");
  // env -u removes both variables for the child alone, standard input is /dev/null, and the exit
  // status is written to a file because the result of system is not checked.
  const std::string cmd = "cd '" + dir.path() + "' && env -u ZRBIN -u ZRLIB timeout 60 ./concept in.txt -SE- " +
                          "< /dev/null > out.txt 2> err.txt; echo $? > status.txt";
  std::system(cmd.c_str());
  EXPECT_EQ(dir.Read("status.txt"), "0\n");
  EXPECT_EQ(dir.Read("err.txt"), "");
  // The whole output is printed on failure so that what came out in place of "cat" can be seen.
  EXPECT_NE(dir.Read("out.txt").find("\\cat\\=>"), std::string::npos) << dir.Read("out.txt");
}

TEST(SetupPaths, TemporaryDirectoryFromEnvironment) {
  // "/var/tmp" has no trailing slash; the check below expects SetupPaths to add one.
  EnvGuard tmp("ZRTMP", "/var/tmp");
  CEngine e(0, nullptr);
  e.ClearSettings();
  e.SetupPaths("/x/concept");
  EXPECT_STREQ(e.GetSettings()->tempDir, "/var/tmp/");
}

// Expected names and flags for one command line; inputFromFile and outputToFile are 1 for a file
// and 0 for the console.
struct NameCase {
  std::vector<std::string> args;
  const char* inputName;
  short inputFromFile;
  const char* outputName;
  short outputToFile;
  char outputMode;
};

class NamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesTest, InputAndOutput) {
  const NameCase& c = GetParam();
  OpenedEngine e(c.args);
  ASSERT_EQ(e.handle(), 0);
  const SettingsBlock& s = *e->GetSettings();
  EXPECT_STREQ(s.inputName, c.inputName);
  EXPECT_EQ(e->inputFromFile, c.inputFromFile);
  EXPECT_STREQ(s.outputName, c.outputName);
  EXPECT_EQ(e->outputToFile, c.outputToFile);
  // The unary plus turns the char into an int, so gtest prints a number rather than a raw
  // character when the check fails.
  EXPECT_EQ(+s.outputMode, c.outputMode);
  EXPECT_EQ(+s.outputFileSwitch, c.outputToFile);
  if (c.outputToFile == 0) {
    // Output that is not going to a file is expected on standard output.
    EXPECT_EQ(e->outputFile, stdout);
  }
}

// A single word holding blanks is split, and its third name is dropped; '<', '>' and '>>' are
// stripped from names; "-" or "*.*" as output keeps the console; "con" is kept as written but is
// not a file; "CON" as input is not a file; a '#' word is not taken as the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesTest,
    ::testing::Values(NameCase{{}, "CON", 0, "CON", 0, 'A'},
                      NameCase{{"in.txt"}, "in.txt", 1, "CON", 0, 'A'},
                      NameCase{{"in.txt", "out.txt"}, "in.txt", 1, "out.txt", 1, 'A'},
                      NameCase{{"in.txt out.txt extra.txt"}, "in.txt", 1, "out.txt", 1, 'A'},
                      NameCase{{"/abs/in.txt", "/abs/out.txt"}, "/abs/in.txt", 1, "/abs/out.txt", 1, 'A'},
                      NameCase{{"<in.txt", ">out.txt"}, "in.txt", 1, "out.txt", 1, 'A'},
                      NameCase{{"in.txt", ">>out.txt"}, "in.txt", 1, "out.txt", 1, 'A'},
                      NameCase{{"in.txt", "-"}, "in.txt", 1, "CON", 0, 'A'},
                      NameCase{{"in.txt", "*.*"}, "in.txt", 1, "CON", 0, 'A'},
                      NameCase{{"in.txt", "con"}, "in.txt", 1, "con", 0, 'A'},
                      NameCase{{"CON", "out.txt"}, "CON", 0, "out.txt", 1, 'A'},
                      NameCase{{"-", "-", "-G-"}, "CON", 0, "CON", 0, 'A'},
                      NameCase{{"#my.not", "out.txt"}, "CON", 0, "out.txt", 1, 'A'}));

TEST(Names, WordsListFromNameToken) {
  OpenedEngine e({"#my.not", "+my.pre"});
  // The '#' is removed from the name stored as the words list.
  EXPECT_STREQ(e->GetSettings()->wordsListName, "my.not");
  // '+' after an output name is not a prefix list: the second word is the output.
  EXPECT_STREQ(e->GetSettings()->outputName, "+my.pre");
}

// The first call takes the text and later calls pass null to continue; a token runs up to the
// blank before a '-', a '-' inside a word does not split it, a trailing lone "-" is dropped, and
// empty text gives no token.
TEST(CommandLine, TokensEndBeforeTheBlankOfTheNextSign) {
  struct {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a.txt b.txt -G- -X", {"a.txt b.txt", "-G-", "-X"}},
      {"-D:c:\\my-dir -G-", {"-D:c:\\my-dir", "-G-"}},
      {"a.txt  -G-", {"a.txt ", "-G-"}},
      {"in.txt - -G-", {"in.txt", "-", "-G-"}},
      {"in.txt -", {"in.txt"}},
      {"  name-list", {"name-list"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // The literal is copied so that NextOptionToken gets a writable char array.
    std::string text = c.text;
    char buf[64];
    std::vector<std::string> got;
    for (char* t = NextOptionToken(text.data(), "-", buf, sizeof buf); t != nullptr;
         t = NextOptionToken(nullptr, "-", buf, sizeof buf)) {
      got.emplace_back(buf);
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

// Start-up needs the prefix list; a dictionary that cannot be loaded is
// reported on standard error and the start goes on without it.  A missing
// prefix list is named and ends the start.
TEST(Engine, StartUpWithMissingDataFiles) {
  using namespace testing_app;
  struct Case {
    unsigned files;
    short handle;
    std::vector<const char*> missing;  // files reported, in order
  };
  // With only the prefix list, both dictionaries are named and the start still returns 0; without
  // the prefix list, only it is named and the handle is -1.
  const Case cases[] = {
      {kAllData, 0, {}},
      {kPrefixList | kMainDictionary, 0, {"baseen.dig"}},
      {kPrefixList | kFormsDictionary, 0, {"basedeen.dic"}},
      {kPrefixList, 0, {"basedeen.dic", "baseen.dig"}},
      {kMainDictionary | kFormsDictionary, -1, {"prefde.pre"}},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    OpenedEngine e({}, c.files);
    std::string expected;
    // Copying into std::string makes the comparison below compare text rather than pointers.
    for (const std::string name : c.missing) {
      const char* what = name == "prefde.pre" ? "Prefix list " : "Dictionary ";
      expected += std::string("\n") + what + e.home().File("lib/") + name + " Not Loaded\n";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << c.files;
    EXPECT_EQ(e.handle(), c.handle) << c.files;
    if (c.handle == 0) {
      EXPECT_NE(e->prefixList, nullptr) << c.files;
      // Queue 1 has an entry exactly when the main dictionary was present, and queue 3 exactly
      // when the forms dictionary was.
      EXPECT_EQ(dic_que_first(e->dicsys, 1) != nullptr, (c.files & kMainDictionary) != 0) << c.files;
      EXPECT_EQ(dic_que_first(e->dicsys, 3) != nullptr, (c.files & kFormsDictionary) != 0) << c.files;
    }
  }
}

// A dictionary that finds no memory as it is opened is intact: the start-up
// fails for lack of memory ("No memory", status 1), and no dictionary is
// named as not loaded.  The program here gets no memory for a dictionary's
// open record.
TEST(Engine, StartUpWithoutMemoryForADictionary) {
  testing_app::TempDir dir;
  dir.Write("in.txt", "The house is big.\n");
  // Every allocation of sizeof(DicHandler) bytes fails in this binary, and ZRBIN and ZRLIB point
  // at the program directory so that the data files themselves are found.
  const std::string cmd = "cd '" + dir.path() + "' && CONCEPT_FAIL_SIZE=" + std::to_string(sizeof(DicHandler)) +
                          " ZRBIN='" + testing_app::ProgramDir() + "' ZRLIB='" + testing_app::ProgramDir() +
                          "' timeout 30 '" CONCEPT_FAILING_ALLOC_BINARY
                          "' in.txt < /dev/null > out.txt 2> err.txt; echo $? > status.txt";
  std::system(cmd.c_str());
  EXPECT_EQ(dir.Read("status.txt"), "1\n");
  // The message has no trailing newline, so the comparison is exact.
  EXPECT_EQ(dir.Read("err.txt"), "No memory");
  EXPECT_EQ(dir.Read("out.txt"), "");
}

TEST(Engine, CloseReleasesBuffersAndHandle) {
  OpenedEngine e;
  ASSERT_NE(e->lineBuffer, nullptr);
  ASSERT_NE(e->lines, nullptr);
  ASSERT_NE(e->labTab[0], nullptr);
  ASSERT_NE(e->wordsBuffer, nullptr);
  ASSERT_NE(e->prefixList, nullptr);
  e->Close();
  EXPECT_EQ(e->handle, -1);
  EXPECT_EQ(e->lineBuffer, nullptr);
  EXPECT_EQ(e->lines, nullptr);
  EXPECT_EQ(e->labTab[0], nullptr);
  EXPECT_EQ(e->wordsBuffer, nullptr);
  EXPECT_EQ(e->prefixList, nullptr);
}

}  // namespace
