// Fuzz target: one input is the text of a run.
//
// The application object is started once per process, as the program
// starts it, with the shipped dictionaries and lists and the command line
// "input.txt output.txt -N" (both in the scratch directory).  Each input is
// written to input.txt and read by the program's own run: the file reader,
// the line driver, sentence cutting, the tokenizer, every pass of the
// engine and the concept attribution; the output file and the result files
// stay in the scratch directory and are removed after each input.
//
// Between inputs the settings go back to those of the start-up, so that
// every input is a run of its own.  Option lines inside the text can change
// more than the settings (the dictionary list, for one): after an input that
// holds the start marker the object is started afresh.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/engine.h"
#include "fuzz/support.h"
#include "lexicon/settings.h"

namespace {

fuzz::TextEngine* engine = nullptr;  // kept to the end of the process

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
  CEngine& e = engine->ForRun();
  e.Run(0, e.block.inputName, e.block.outputName);
  fuzz::ClearScratch({"input.txt", "words.not", "changes.cha"});
  engine->After(data, size);
  return 0;
}
