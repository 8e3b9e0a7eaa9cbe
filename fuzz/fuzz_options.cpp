// Fuzz target: one input is options, taken three ways.
//
//  1. A command line: the input cut at NUL and line feed into arguments,
//     handed to the application object's start-up as the program's entry
//     hands argv (the interpreter, '@' options files, project names).
//  2. An options file: the input written to a file and named by "@opts.txt"
//     on the command line.
//  3. Option lines inside the text: the run of the second start-up reads a
//     text in which every line of the input follows the start marker.
//
// When a start-up succeeds and asks for no help, the run goes over a small
// text.  Whatever file names the options gave, the run reads the scratch
// text and writes into the scratch directory only (output, log and result
// files): a fuzzed name must never touch a file outside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/registry.h"
#include "fuzz/support.h"

namespace {

// Arguments and option lines taken from one input at most.
constexpr std::size_t kMaxArguments = 64;
constexpr std::size_t kMaxOptionLines = 16;

const char kSentence[] = "The old farmer walked slowly to the big house.\n";

void StartAndRun(const std::vector<std::string>& args, const std::string& text) {
  fuzz::WriteFile(fuzz::Scratch() + "in.txt", text.data(), text.size());
  fuzz::Engine e(args);
  if (!e.opened() || HelpRequested != 0) return;
  e.RunOn("in.txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  StartAndRun(fuzz::SplitLines(data, size, kMaxArguments), kSentence);

  fuzz::WriteFile(fuzz::Scratch() + "opts.txt", data, size);
  std::string text;
  for (const std::string& line : fuzz::SplitLines(data, size, kMaxOptionLines)) {
    text += "{~" + line + "\n" + kSentence;
  }
  StartAndRun({"@opts.txt"}, text.empty() ? std::string(kSentence) : text);
  fuzz::ClearScratch();
  return 0;
}
