// A run whose sentences are analysed by helper processes writes the same
// bytes as a run alone: standard output and error, the output file and every
// result file, over texts that exercise what one sentence hands to the next
// (paragraphs, a word hyphenated at a line end, a long line, list marks,
// marked blocks that span sentences) and that fire concept, theme and topic
// rules of the shipped data.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/parallel.h"
#include "engine_fixture.h"

namespace {

using testing_app::ProgramDir;
using testing_app::TempDir;

using testing_app::EnglishFixture;

struct Outcome {
  testing_app::RunResult run;
  std::string out;
  std::string files[4];
  bool exists[4] = {};
};

const char* const kResultFiles[4] = {"meaning.txt", "theme.txt", "thematic.txt", "annotate.txt"};

Outcome RunWith(const char* workers, const std::string& text, const std::string& args) {
  setenv("CONCEPT_WORKERS", workers, 1);
  TempDir dir;
  dir.Write("in.txt", text);
  Outcome o;
  o.run = testing_app::RunProgram(dir, args, ProgramDir(), ProgramDir());
  unsetenv("CONCEPT_WORKERS");
  o.run.out = testing_app::Masked(o.run.out);
  if (dir.Exists("out.txt")) o.out = testing_app::Masked(dir.Read("out.txt"));
  for (int i = 0; i < 4; ++i) {
    o.exists[i] = dir.Exists(kResultFiles[i]);
    if (o.exists[i]) o.files[i] = dir.Read(kResultFiles[i]);
  }
  return o;
}

std::string Mixed() {
  std::string long_line;
  while (long_line.size() < 2300) long_line += "The old man walked slowly to the town, and he sat down. ";
  return "CHAPTER 1\n\n"
         "Mr. Henry Dashwood had one son, and the family had long been settled in Sussex.\n"
         "The boys ran home; the dog barked.  Was it raining?  It rains, and it\n"
         "never snows.  The well-\nknown house stood on the hill.\n\n"
         "1. The first point is made here.\n"
         "- A second point follows.\n\n"
         "She said {~ nothing at all. Nothing ~} more to him.\n"
         "\"I shall go,\" said she, 'tis late.\n\n" +
         long_line + "\nAnd the end\n";
}

std::string OneLongLine() {
  std::string line;
  while (line.size() < 30000) {
    line += "The old man walked slowly to the town, and he sat down. She ran home; the dog barked.  ";
  }
  return line;
}

std::string SpanAcrossTheFork() {
  std::string text = "He came in.  She said {~ ";
  for (int i = 0; i < 20; ++i) text += "nothing at all to the man. ";
  return text + "Nothing ~} more to him.\nThe dog barks.  It rains.\n";
}

TEST(Parallel, HelpersWriteTheBytesOfARunAlone) {
  struct Case {
    const char* name;
    std::string text;
    const char* args;
  } cases[] = {
      {"english, generated text", EnglishFixture("in.txt"), "in.txt out.txt -WI+ -F"},
      {"english, plain", EnglishFixture("in.txt"), "in.txt out.txt"},
      {"english, to standard output", EnglishFixture("in.txt"), "in.txt -F"},
      {"mixed, generated text", Mixed(), "in.txt out.txt -WI+ -F"},
      {"mixed, short lines", Mixed(), "in.txt out.txt -LS81"},
      {"options and marks in the text",
       "He sat by the window.  She ran home.\n{~\\N\nThe dog barks.\nThe cat sleeps.\n{~\\.\n"
       "The boys ran home.\n{~/F\nThe man's dog slept.  It rains.\n{~/WI+\nShe knew it.\n",
       "in.txt out.txt"},
      {"one line without a line end", "He sat by the window", "in.txt out.txt"},
      {"empty input", "", "in.txt out.txt"},
      // The helpers are forked after the first eighth of the input, here in
      // the middle of the line: the reader goes on with the run's piece of
      // it and what it carries.
      {"one long line without a line end", OneLongLine(), "in.txt out.txt -WI+ -F"},
      // Here the first eighth ends inside a marked span: the reader goes on
      // from the run's state in it.
      {"forked inside a marked span", SpanAcrossTheFork(), "in.txt out.txt -WI+ -F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome alone = RunWith("0", c.text, c.args);
    const Outcome helped = RunWith("3", c.text, c.args);
    EXPECT_EQ(helped.run.status, alone.run.status);
    EXPECT_EQ(helped.run.out, alone.run.out);
    EXPECT_EQ(helped.run.err, alone.run.err);
    EXPECT_EQ(helped.out, alone.out);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(kResultFiles[i]);
      EXPECT_EQ(helped.exists[i], alone.exists[i]);
      EXPECT_EQ(helped.files[i], alone.files[i]);
    }
  }
  // The shipped data fires rules over the english text: the comparison is
  // not between empty files.
  const Outcome helped = RunWith("3", EnglishFixture("in.txt"), "in.txt out.txt -WI+ -F");
  EXPECT_EQ(helped.run.out, EnglishFixture("stdout.txt"));
  EXPECT_EQ(helped.files[0], EnglishFixture("meaning.txt"));
}

// With standard input closed, a dictionary opened at start-up may take
// descriptor 0: the helpers must leave it as it is.
TEST(Parallel, ClosedStandardInputChangesNothing) {
  auto run = [](const char* workers) {
    TempDir dir;
    dir.Write("in.txt", EnglishFixture("in.txt"));
    const std::string cmd = "cd '" + dir.path() + "' && CONCEPT_WORKERS=" + workers + " ZRBIN='" +
                            ProgramDir() + "' ZRLIB='" + ProgramDir() + "' '" CONCEPT_BINARY
                            "' in.txt out.txt -WI+ -F <&- > stdout.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir.Read("stdout.txt") + "|" + dir.Read("meaning.txt") + "|" + testing_app::Masked(dir.Read("out.txt"));
  };
  const std::string helped = run("3");
  EXPECT_EQ(helped, run("0"));
  EXPECT_NE(helped.find(EnglishFixture("meaning.txt")), std::string::npos);
}

// A run in the test's own process over text through the file reader, with
// two analysers when helped (the first of them killed as it is forked when
// killOne), from a word count of `words`.
struct InProcessRun {
  std::string output;
  std::int32_t words, sentences, notFound;
  bool active;  // the run still took the helpers' results at its end
};

InProcessRun RunInProcess(const std::string& text, bool helped, std::int32_t words = 0,
                          bool killOne = false, bool stopAnalysers = false) {
  testing_app::OpenedEngine e;
  TempDir dir;
  dir.Write("in.txt", text);
  e.CaptureOutput();
  e->GetSettings()->statWords = words;
  e->inputFile = std::fopen(dir.File("in.txt").c_str(), "rb");
  EXPECT_NE(e->inputFile, nullptr);
  std::unique_ptr<ParallelRun> helpers;
  if (helped) {
    setenv("CONCEPT_WORKERS", "2", 1);
    helpers = ParallelRun::Start(*e, dir.File("in.txt").c_str());
    unsetenv("CONCEPT_WORKERS");
    EXPECT_NE(helpers, nullptr);
  }
  if (helpers != nullptr) {
    // The helpers in the order they were forked: the analysers first.
    helpers->forked = [&](const std::vector<pid_t>& ids) {
      // The first analyser killed before it sends anything.
      if (killOne) kill(ids[0], SIGKILL);
      // Both analysers stopped (as by a debugger or kill -STOP) before they
      // send anything: the run must not wait for them.
      if (stopAnalysers) {
        for (int i = 0; i < 2; ++i) kill(ids[i], SIGSTOP);
      }
    };
  }
  e->parallel = helpers.get();
  e->ReadInputFile(0);
  InProcessRun r{e.Output(), e->GetSettings()->statWords, e->GetSettings()->statSentences,
                 e->GetSettings()->statNotFound, helpers != nullptr && helpers->Active()};
  e->parallel = nullptr;
  helpers.reset();
  std::fclose(e->inputFile);
  e->inputFile = nullptr;
  return r;
}

// In the run's own process: the helpers' results are taken while they fit;
// a result the run cannot take as it is (here a counter that reached its
// largest value in the helper) makes the run give the helpers up and
// analyse the rest alone, with the same output and counts.
TEST(Parallel, RunGivesTheHelpersUpWhenAResultDoesNotFit) {
  const std::string text = "The house is big. The dog barks.\nHe sat down.\n\nShe ran home.\n";
  for (std::int32_t words : {0, INT32_MAX - 3}) {
    SCOPED_TRACE(words);
    const InProcessRun alone = RunInProcess(text, false, words);
    const InProcessRun helped = RunInProcess(text, true, words);
    EXPECT_EQ(helped.output, alone.output);
    EXPECT_EQ(helped.words, alone.words);
    EXPECT_EQ(helped.sentences, alone.sentences);
    EXPECT_EQ(helped.notFound, alone.notFound);
    EXPECT_EQ(helped.active, words == 0);
  }
}

// An analyser that ends before the last sentence (killed here) leaves
// sentences without results: the run gives the helpers up at once and
// analyses the rest itself, with the output of a run alone.
TEST(Parallel, RunGoesAloneWhenAnAnalyserDies) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "The house is big. The dog barks at the old man.\n";
  const InProcessRun whole = RunInProcess(text, true);
  EXPECT_TRUE(whole.active);
  const InProcessRun broken = RunInProcess(text, true, 0, true);
  EXPECT_FALSE(broken.active);
  EXPECT_EQ(broken.output, whole.output);
  EXPECT_EQ(broken.words, whole.words);
}

// A stopped analyser sends nothing for as long as it is stopped, while the
// others go ahead: the run holds only a bounded part of their results, and
// once nothing arrives and a helper is stopped, it gives the helpers up and
// analyses the rest itself, with the output of a run alone.
TEST(Parallel, RunGoesAloneWhenTheAnalysersAreStopped) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "The house is big. The dog barks at the old man.\n";
  const InProcessRun whole = RunInProcess(text, true);
  const InProcessRun stopped = RunInProcess(text, true, 0, false, true);
  EXPECT_FALSE(stopped.active);
  EXPECT_EQ(stopped.output, whole.output);
  EXPECT_EQ(stopped.words, whole.words);
  EXPECT_EQ(stopped.notFound, whole.notFound);
}

// A helper that runs out of memory ends by itself, writing nothing (not
// the buffers of the run's streams it inherited, not "No memory"): the run
// goes on alone and writes the bytes and the status of a run alone.  The
// failing program is the program with an allocator that fails in one
// helper only, at its start or later in its work.
TEST(Parallel, HelperWithoutMemoryLeavesTheRunAlone) {
  std::string text;
  for (int i = 0; i < 8; ++i) text += EnglishFixture("in.txt");
  struct Case {
    const char* helper;
    const char* fork;  // the analysers are forked first, then the reader
    const char* after;
  } cases[] = {
      {"reader at its start", "2", "0"},     {"reader in its work", "2", "300"},
      {"analyser at its start", "0", "0"},   {"analyser in its work", "1", "2000"},
  };
  for (const char* args : {"in.txt out.txt -N -WI+ -F", "in.txt -F"}) {
    SCOPED_TRACE(args);
    const Outcome alone = RunWith("0", text, args);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.helper);
      TempDir dir;
      dir.Write("in.txt", text);
      const std::string cmd = "cd '" + dir.path() + "' && CONCEPT_WORKERS=2 CONCEPT_FAIL_FORK=" + c.fork +
                              " CONCEPT_FAIL_AFTER=" + c.after + " ZRBIN='" + ProgramDir() + "' ZRLIB='" +
                              ProgramDir() + "' timeout 60 '" CONCEPT_FAILING_ALLOC_BINARY "' " + args +
                              " < /dev/null > stdout.txt 2> stderr.txt; echo $? > status.txt";
      std::system(cmd.c_str());
      EXPECT_EQ(std::stoi(dir.Read("status.txt")), alone.run.status);
      EXPECT_EQ(testing_app::Masked(dir.Read("stdout.txt")), alone.run.out);
      EXPECT_EQ(dir.Read("stderr.txt"), alone.run.err);
      EXPECT_EQ(dir.Exists("out.txt") ? testing_app::Masked(dir.Read("out.txt")) : "", alone.out);
      for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kResultFiles[i]);
        EXPECT_EQ(dir.Exists(kResultFiles[i]) ? dir.Read(kResultFiles[i]) : "", alone.files[i]);
      }
    }
  }
}

}  // namespace
