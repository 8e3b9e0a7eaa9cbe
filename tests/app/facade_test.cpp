// The engine facade: the order of the stages of a sentence, opening and
// closing its parts, the engine's start-up with it, and whole runs of the
// program over sentences with a small dictionary.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/facade.h"
#include "engine_fixture.h"
#include "lexicon/diccompile.h"
#include "lexicon/dicsys.h"
#include "lexicon/word.h"

namespace {

using testing_app::OpenedEngine;
using testing_app::TempDir;

// The records of a queue: a word as type and text, a delimiter as
// [type, character].
std::string Render(const QueHead& q) { return testing_app::RenderQueue(q, false); }

// A directory holding what the program needs to start: the prefix list,
// the main dictionary (kind 'C') and the English forms dictionary.
void MakeDataDir(const TempDir& dir, bool withPrefixes = true) {
  if (withPrefixes) dir.Write("prefde.pre", "an\r\nauf\r\n");
  ASSERT_TRUE(testing_app::MakeDataDir(dir.path(), testing_app::kMainDictionary |
                                                       testing_app::kFormsDictionary));
}

// A facade whose stages only note that they ran.
class StageRecorder : public CDeEnEngine {
 public:
  explicit StageRecorder(std::vector<std::string>* log) : log_(log) {}
  short FindWords(short pass, QueHead*) override {
    log_->push_back("find " + std::to_string(pass));
    return 1;
  }
  short FindWordsw(short pass, QueHead*) override {
    log_->push_back("find2 " + std::to_string(pass));
    return 1;
  }
  void Parse(short c, short b) override { log_->push_back("parse " + std::to_string(c) + " " + std::to_string(b)); }
  void ChooseTranslations(short pass) override { log_->push_back("choose " + std::to_string(pass)); }
  void RunSegmentRules() override { log_->push_back("segments"); }
  void GenerateForms() override { log_->push_back("forms"); }

 private:
  std::vector<std::string>* log_;
};

TEST(Facade, TranslateRunsTheStagesInOrder) {
  struct Case {
    short noParse;
    std::vector<std::string> stages;
  };
  const Case cases[] = {
      {0, {"hook", "find 0", "find2 0", "parse 46 0", "choose 0", "segments", "forms"}},
      {1, {"hook", "find 0", "find2 0", "choose 0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    SettingsBlock block{};
    block.noParse = c.noParse;
    StageRecorder engine(&log);
    engine.CEnGener::settings = &block;
    engine.translateHook = [&log](short) { log.push_back("hook"); };
    engine.Translate('.', 0);
    EXPECT_EQ(log, c.stages) << c.noParse;
  }
}

// An application object with its dictionary directory in dir, enough for
// the facade to open on it.
class FacadeOpen : public ::testing::Test {
 protected:
  FacadeOpen() : app(0, nullptr) {
    app.SetDefaults();
    std::strcpy(app.block.dicDir, (dir.path() + "/").c_str());
    app.OpenDictionaries(1);
  }
  ~FacadeOpen() override { app.CloseDictionaries(); }

  TempDir dir;
  CEngine app;
};

TEST_F(FacadeOpen, OpensAllThreePartsAndClosesThem) {
  MakeDataDir(dir);
  CDeEnEngine engine;
  EXPECT_EQ(engine.opened, 0);
  ASSERT_EQ(engine.OpenEngine(&app), 1);
  EXPECT_EQ(engine.opened, 1);
  // Opening an open facade closes it first and opens it again.
  ASSERT_EQ(engine.OpenEngine(&app), 1);
  EXPECT_EQ(engine.opened, 1);
  EXPECT_EQ(engine.CGener::opened, 1);
  EXPECT_EQ(engine.CParser::opened, 1);
  EXPECT_EQ(engine.CFinder::opened, 1);
  engine.CloseEngine();
  EXPECT_EQ(engine.opened, 0);
  EXPECT_EQ(engine.CGener::opened, 0);
  EXPECT_EQ(engine.CParser::opened, 0);
  EXPECT_EQ(engine.CFinder::opened, 0);
}

TEST_F(FacadeOpen, MissingPrefixListFailsTheFinderOnly) {
  MakeDataDir(dir, false);
  CDeEnEngine engine;
  EXPECT_EQ(engine.OpenEngine(&app), 0);
  EXPECT_EQ(engine.opened, 0);
  EXPECT_EQ(engine.CGener::opened, 1);  // the parts opened before it stay open
  EXPECT_EQ(engine.CParser::opened, 1);
  EXPECT_EQ(engine.CFinder::opened, 0);
  engine.CloseEngine();
}

// An engine started like the program, in a temporary working directory
// with the data files (ZRLIB), parsing switched off so that no sentence
// rules run.
class FacadeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDataDir(dir);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    setenv("ZRLIB", dir.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZRLIB");
    ASSERT_EQ(chdir(oldCwd.c_str()), 0);
  }

  TempDir dir;
  std::string oldCwd;
};

TEST_F(FacadeRun, StartUpOpensTheFacadeAndTheDictionaries) {
  testing::internal::CaptureStderr();
  {
    OpenedEngine engine;
    ASSERT_EQ(engine.handle(), 0);
    ASSERT_NE(CurrentEngine, nullptr);
    EXPECT_EQ(CurrentEngine->opened, 1);
    ASSERT_NE(engine->dicsys, nullptr);
    EXPECT_NE(dic_que_first(engine->dicsys, 1), nullptr);  // basedeen.dic
    EXPECT_NE(dic_que_first(engine->dicsys, 3), nullptr);  // baseen.dig
    EXPECT_NE(engine->GetWordsBuffer(), nullptr);
    EXPECT_NE(engine->GetChangesBuffer(), nullptr);
  }
  EXPECT_EQ(CurrentEngine, nullptr);  // closing deletes it
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FacadeRun, EachSentenceWithAWordReachesTranslate) {
  OpenedEngine engine;
  ASSERT_EQ(engine.handle(), 0);
  engine->block.noParse = 1;
  engine.CaptureOutput();
  struct Call {
    std::string records;
    short endch;
  };
  std::vector<Call> calls;
  CurrentEngine->translateHook = [&](short c) { calls.push_back({Render(engine->queues[0]), c}); };
  engine->block.statWords = engine->block.statSentences = 0;
  engine.Feed({"The house is big. 12 34.\n", "A tree (green)\n", "\n"});

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].records, "[**] ?The ?house ?is ?big [**]");
  EXPECT_EQ(calls[0].endch, '.');
  EXPECT_EQ(calls[1].records, "[**] ?A ?tree [((] ?green [))] [**]");
  EXPECT_EQ(calls[1].endch, '\n');
  EXPECT_EQ(engine->block.statWords, 7);
  EXPECT_EQ(engine->block.statSentences, 3);  // "12 34" is not translated
  EXPECT_EQ(engine->queues[0].head, nullptr);
}

TEST_F(FacadeRun, TranslateLooksTheWordsUp) {
  OpenedEngine engine;
  ASSERT_EQ(engine.handle(), 0);
  engine->block.noParse = 1;
  QueHead& q = engine->queues[0];
  enque_dlm(&q, '*', '*');
  std::string text = "the house zork";
  ASSERT_EQ(engine->Tokenize(text.data(), &q, '.'), 3);
  enque_dlm(&q, '*', '*');
  CurrentEngine->Translate('.', 0);
  const auto* house = static_cast<const in_word*>(q.head->next->next);
  EXPECT_STREQ(house->text, "house");
  EXPECT_EQ(house->type, 'N');
  EXPECT_GT(house->status, 0);
  clrtrans(&q);
}

// ---- Whole runs of the program ----------------------------------------------

using testing_app::RunResult;

// Runs the program in dir with its data there (ZRLIB and ZRBIN), standard
// input from /dev/null, under a timeout.
RunResult RunInDataDir(const TempDir& dir, const std::string& args) {
  return testing_app::RunProgram(dir, args, dir.path(), dir.path(), "/dev/null", 60);
}

std::string Statistics(const std::string& out) { return masked::First(out, "Words: 9+ Found: 9+"); }

TEST(FacadeProgram, AnalysesSentencesAndCountsTheirWords) {
  TempDir dir;
  MakeDataDir(dir);
  dir.Write("a.txt", "The house is big. 12 34.\nThe tree is big\n\nThe zork house.\n");
  RunResult r = RunInDataDir(dir, "a.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Every word of the dictionary is found; "zork" is not.
  EXPECT_EQ(Statistics(r.out), "Words: 11 Found: 10");
  // The sentence rules saw the words the dictionary gave.
  EXPECT_NE(r.out.find(" \\big\\=> "), std::string::npos);
}

// A word that the finder splits at '/' or '-' is one counted word: it is
// not found once, however many of its parts are not found ("Found" was -2
// for three unknown parts).
TEST(FacadeProgram, SplitWordCountsOnce) {
  const struct {
    const char* text;
    const char* statistics;
  } cases[] = {
      {"xqzt/wvpq/zzkx\n", "Words: 1 Found: 0"},
      {"house/zork\n", "Words: 1 Found: 0"},
      {"zork-house\n", "Words: 1 Found: 0"},
      {"house/tree\n", "Words: 1 Found: 1"},
      {"xqzt/wvpq zork house\n", "Words: 3 Found: 1"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    MakeDataDir(dir);
    dir.Write("a.txt", c.text);
    RunResult r = RunInDataDir(dir, "a.txt");
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(Statistics(r.out), c.statistics) << c.text;
  }
}

TEST(FacadeProgram, MissingDictionaryIsReportedAndTheRunGoesOn) {
  TempDir dir;
  MakeDataDir(dir);
  std::remove(dir.File("baseen.dig").c_str());
  dir.Write("a.txt", "The house is big\n");
  RunResult r = RunInDataDir(dir, "a.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "\nDictionary " + dir.path() + "/baseen.dig Not Loaded\n");
  EXPECT_EQ(Statistics(r.out), "Words: 4 Found: 4");
}

// A shipped dictionary whose text is damaged where its index names a line
// is refused as other damage is, and the run goes on without it.
TEST(FacadeProgram, DamagedDictionaryTextIsNotLoaded) {
  TempDir dir;
  MakeDataDir(dir);
  std::string bytes = dir.Read("baseen.dig");
  ASSERT_GT(bytes.size(), 141u);
  std::int32_t indexOffset, textOffset;
  std::memcpy(&indexOffset, bytes.data() + 119, 4);
  std::memcpy(&textOffset, bytes.data() + 123, 4);
  for (std::int32_t i = textOffset; i < indexOffset; ++i) {
    if (bytes[static_cast<std::size_t>(i)] == '\n') bytes[static_cast<std::size_t>(i)] = ' ';
  }
  dir.Write("baseen.dig", bytes);
  dir.Write("a.txt", "The house is big\n");
  RunResult r = RunInDataDir(dir, "a.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "\nDictionary " + dir.path() + "/baseen.dig Not Loaded\n");
}

// A token the tokenizer does not count (a clock time, which the rules tag)
// is not counted as not found either: "Found" never exceeds the count of
// words, nor goes below 0 when no dictionary is loaded.
TEST(FacadeProgram, NotFoundCountsTheCountedWords) {
  const struct {
    const char* text;
    const char* args;
    const char* statistics;
  } cases[] = {
      {"house 0:00:01\n", "", "Words: 1 Found: 1"},
      {"Time 0:00:01\n", " -CDEEN none.dic:0", "Words: 1 Found: 0"},
      {"house 0:00:01 zork\n", " -CDEEN none.dic:0", "Words: 2 Found: 0"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    MakeDataDir(dir);
    dir.Write("a.txt", c.text);
    RunResult r = RunInDataDir(dir, std::string("a.txt") + c.args);
    EXPECT_EQ(r.status, 0) << c.text << c.args;
    EXPECT_EQ(Statistics(r.out), c.statistics) << c.text << c.args;
  }
}

// The finder needs its prefix list: when it is missing, holds no entry or
// cannot be read, the start ends, and the message names the file.
TEST(FacadeProgram, MissingPrefixListStopsTheStart) {
  const std::function<void(const TempDir&)> damages[] = {
      [](const TempDir&) {},                                                  // missing
      [](const TempDir& d) { d.Write("prefde.pre", "* no entry\n"); },       // empty
      [](const TempDir& d) { ::mkdir(d.File("prefde.pre").c_str(), 0700); },  // unreadable
  };
  for (const auto& damage : damages) {
    TempDir dir;
    MakeDataDir(dir, false);
    damage(dir);
    dir.Write("a.txt", "The house is big\n");
    RunResult r = RunInDataDir(dir, "a.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nPrefix list " + dir.path() + "/prefde.pre Not Loaded\nNo memory");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
