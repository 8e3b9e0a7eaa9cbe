// Fuzz target: one input is the text of a run, run twice, once analysed
// alone and once by helper processes (two analysers and the reader); the
// two runs must write the same bytes (standard output and error, the output
// file and every result file) and end with the same status.  A difference
// aborts with both versions named.
//
// The application object is started once per process as in the text
// target, and between runs the settings go back to those of the start-up.
// After an input that holds the start marker (option lines can change more
// than the settings) the object is started afresh.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/engine.h"
#include "fuzz/support.h"
#include "lexicon/settings.h"
#include "tests/masked.h"

namespace {

fuzz::TextEngine* engine = nullptr;  // kept to the end of the process

const char* const kWritten[] = {"stdout.txt",  "stderr.txt",   "output.txt",  "meaning.txt",
                                "theme.txt",   "thematic.txt", "annotate.txt"};

// The clock is all that may differ: the date in the banner, the run time
// and the words per minute of the end report.
std::string Masked(const std::string& text) { return masked::Clock(text); }

// One run over input.txt with the number of analysers given; what it wrote,
// file by file ("-" for a file it did not create), and last its status.
std::vector<std::string> RunOnce(const char* workers) {
  CEngine& e = engine->ForRun();
  setenv("CONCEPT_WORKERS", workers, 1);
  std::fflush(stdout);
  std::fflush(stderr);
  const int out = open((fuzz::Scratch() + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open((fuzz::Scratch() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0) fuzz::Fail("cannot create stdout.txt or stderr.txt");
  const int savedOut = dup(STDOUT_FILENO);
  const int savedErr = dup(STDERR_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  close(out);
  close(err);
  const short status = e.Run(0, e.block.inputName, e.block.outputName);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  setenv("CONCEPT_WORKERS", "0", 1);
  std::vector<std::string> written;
  for (const char* name : kWritten) {
    const std::string path = fuzz::Scratch() + name;
    written.push_back(access(path.c_str(), F_OK) == 0 ? Masked(fuzz::ReadFile(path)) : std::string("-"));
  }
  written.push_back(std::to_string(status));
  fuzz::ClearScratch({"input.txt", "words.not", "changes.cha"});
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::CopyListsToScratch();
  fuzz::InScratch here;
  engine = new fuzz::TextEngine;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  fuzz::WriteFile(fuzz::Scratch() + "input.txt", data, size);
  const std::vector<std::string> alone = RunOnce("0");
  const std::vector<std::string> helped = RunOnce("2");
  for (std::size_t i = 0; i < alone.size(); ++i) {
    if (alone[i] != helped[i]) {
      const std::string what = i < sizeof kWritten / sizeof kWritten[0] ? kWritten[i] : "exit status";
      fuzz::Fail("the run with helpers wrote another " + what + ":\n--- alone\n" + alone[i] + "\n--- helped\n" +
                 helped[i]);
    }
  }
  fuzz::ClearScratch({"words.not", "changes.cha"});
  engine->After(data, size);
  return 0;
}
