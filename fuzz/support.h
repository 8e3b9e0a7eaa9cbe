// What the fuzz targets share: a scratch directory made once per process,
// standard streams that never wait or fill a terminal, and the application
// object started as the program's entry starts it.
#ifndef CONCEPT_FUZZ_SUPPORT_H_
#define CONCEPT_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/settings.h"

class CEngine;

namespace fuzz {

// The scratch directory of this process (made on first use, removed at
// exit), with a trailing '/'.
const std::string& Scratch();

// While it lives, the working directory is the scratch directory, so that
// the result files the sentence rules append land there; it goes back to
// the directory of the fuzzer's driver (corpus, artifacts) afterwards.
class InScratch {
 public:
  InScratch();
  ~InScratch();
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  int back_;
};

// The directory with the shipped data built beside the program: the
// environment's CONCEPT_FUZZ_DATA when set, else the build directory.
const std::string& DataDir();

// Standard input from /dev/null (the key read after a sentence returns at
// once), standard output to /dev/null (the concept lines).  Once per process.
void QuietStdio();

// Reports a broken property of a target on the fuzzer's error stream (the
// target's own standard streams may be closed) and aborts, so that the
// fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

// Writes bytes to a file (created or truncated); aborts when it cannot.
void WriteFile(const std::string& path, const void* data, std::size_t size);
std::string ReadFile(const std::string& path);

// Removes every file of the scratch directory whose name is not in keep.
void ClearScratch(const std::vector<std::string>& keep = {});

// The input cut into pieces at NUL and line feed (a CR before the line
// feed dropped), at most max pieces; empty pieces are kept.
std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size, std::size_t max);

// Copies the shipped words and substitution lists into the scratch
// directory, where a run reads them from the working directory.
void CopyListsToScratch();

class Engine;

// The application object of the text targets, started with the command
// line "input.txt output.txt -N" (both in the scratch directory): each run
// begins from the settings of the start-up, and after a text that holds the
// start marker (option lines can change more than the settings) the object
// is started afresh.
class TextEngine {
 public:
  TextEngine() { Start(); }
  // The object, with the settings of the start-up, ready for a run over
  // input.txt.
  CEngine& ForRun();
  // Starts the object afresh when the text held the start marker.
  void After(const std::uint8_t* data, std::size_t size);

 private:
  void Start();
  Engine* engine_ = nullptr;  // kept to the end of the process
  SettingsBlock startBlock_;
};

// An application object opened as the program's entry opens it, with the
// given arguments after the program name; the program and dictionary
// directories are the data directory.  Made and deleted inside the
// scratch directory (an InScratch); its deletion closes it as the entry
// does.
class Engine {
 public:
  explicit Engine(std::vector<std::string> args);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  bool opened() const { return handle_ != -1; }

  // The program's run over the scratch file `input`, whatever input the
  // start-up named.  An output file it named becomes "out.txt" in the
  // scratch directory; standard output stays open for the next object (the
  // end of a run closes its output stream).
  short RunOn(const char* input);
  CEngine* operator->() { return engine_; }
  CEngine& operator*() { return *engine_; }

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  CEngine* engine_ = nullptr;
  short handle_ = -1;
};

}  // namespace fuzz

#endif  // CONCEPT_FUZZ_SUPPORT_H_
