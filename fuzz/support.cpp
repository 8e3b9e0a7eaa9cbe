/*
 * Gives fuzz targets a per-process scratch directory under TMPDIR (or /tmp), made lazily by
 * Scratch and removed at exit, plus helpers to enter it, clear it, and copy data files into it.
 * Set-up failures and target failures go to a copy of the starting error stream, then abort.
 * Engine wraps a CEngine: its constructor silences stdin and stdout, points the environment at
 * DataDir, puts the program path before the arguments and opens the object, and its destructor
 * closes and frees it. TextEngine keeps one Engine and the settings block seen at start-up,
 * restores that block before each run, and restarts the object when an input holds the start
 * marker.
 */
#include "fuzz/support.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/engine.h"
#include "app/registry.h"

namespace fuzz {

namespace {

// Never destroyed: the exit handlers may still need it.
std::string& scratch = *new std::string;

// Returns 0 so the walk goes on past a failed removal; with FTW_DEPTH a directory's entries come
// before it, so it is empty when its own turn comes.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  std::remove(path);
  return 0;
}

void RemoveScratch() {
  // FTW_PHYS removes symbolic links themselves instead of following them; 16 caps the descriptors
  // the walk holds open.
  if (!scratch.empty()) nftw(scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The error stream as it was when the process started: the fuzzer may
// close the target's standard streams later.
const int reportFd = dup(STDERR_FILENO);

void Report(const std::string& text) {
  const std::string line = text + "\n";
  // Falls back to STDERR_FILENO when the dup at start-up failed; the result is tested only to
  // consume it.
  if (write(reportFd >= 0 ? reportFd : STDERR_FILENO, line.data(), line.size()) < 0) {
    // nothing more can be done
  }
}

[[noreturn]] void Die(const std::string& what) {
  Report("fuzz set-up: " + what);
  std::abort();
}

}  // namespace

void Fail(const std::string& what) {
  Report("fuzz target: " + what);
  std::abort();
}

const std::string& Scratch() {
  if (scratch.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // With TMPDIR unset or empty this gives "/tmp/concept-fuzz-XXXXXX", whose six X mkdtemp
    // replaces in place in tmpl's buffer.
    std::string tmpl = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/concept-fuzz-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) Die("cannot make a scratch directory " + tmpl);
    // The trailing '/' lets callers append a file name. Since scratch is no longer empty, the exit
    // handler is registered once.
    scratch = tmpl + "/";
    std::atexit(RemoveScratch);
  }
  return scratch;
}

// The current directory is opened before the chdir so that the destructor can go back to it.
InScratch::InScratch() : back_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (back_ < 0 || chdir(Scratch().c_str()) != 0) Die("cannot enter " + Scratch());
}

InScratch::~InScratch() {
  if (fchdir(back_) != 0) Die("cannot go back from " + Scratch());
  close(back_);
}

const std::string& DataDir() {
  static const std::string dir = [] {
    const char* env = std::getenv("CONCEPT_FUZZ_DATA");
    std::string d = env != nullptr && env[0] != '\0' ? env : CONCEPT_FUZZ_DATA_DIR;
    // Ensures the path ends in '/', so "/data" becomes "/data/".
    if (d.back() != '/') d += '/';
    return d;
  }();
  return dir;
}

void QuietStdio() {
  static bool done = false;
  if (done) return;
  done = true;
  const int in = open("/dev/null", O_RDONLY);
  const int out = open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0) Die("cannot open /dev/null");
  // Flushed first so that pending output reaches the old stdout, not /dev/null.
  std::fflush(stdout);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  close(in);
  close(out);
}

void WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) Die("cannot write " + path);
  // A zero size skips fwrite, so the file is only created or truncated.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Die("cannot write " + path);
  if (std::fclose(f) != 0) Die("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::string s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened reads as empty instead of aborting.
  if (f == nullptr) return s;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

void ClearScratch(const std::vector<std::string>& keep) {
  DIR* d = opendir(Scratch().c_str());
  if (d == nullptr) return;
  std::vector<std::string> gone;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool kept = false;
    for (const std::string& k : keep) kept = kept || k == name;
    // Paths are gathered and removed only after closedir, so deletion never changes the directory
    // while readdir walks it.
    if (!kept) gone.push_back(scratch + name);
  }
  closedir(d);
  for (const std::string& path : gone) {
    // std::remove handles files and empty directories; a non-empty directory falls to the
    // depth-first walk.
    if (std::remove(path.c_str()) != 0) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
}

std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size, std::size_t max) {
  std::vector<std::string> pieces;
  std::string piece;
  // Example: "a\r\nb\0\0c" gives "a", "b", "", "c"; the loop stops once max pieces are collected.
  for (std::size_t i = 0; i < size && pieces.size() < max; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0' || c == '\n') {
      if (c == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // An input ending in '\n' or NUL adds no final empty piece.
  if (!piece.empty() && pieces.size() < max) pieces.push_back(piece);
  return pieces;
}

void CopyListsToScratch() {
  for (const char* list : {"words.not", "changes.cha"}) {
    const std::string text = ReadFile(DataDir() + list);
    WriteFile(Scratch() + list, text.data(), text.size());
  }
}

Engine::Engine(std::vector<std::string> args) : args_(std::move(args)) {
  QuietStdio();
  // The program and dictionary directories: the data beside the program.
  setenv("ZRBIN", DataDir().c_str(), 1);
  setenv("ZRLIB", DataDir().c_str(), 1);
  // Each input is analysed in the fuzzer's own process (no helper processes
  // for the sentences) unless the environment asks for them.
  setenv("CONCEPT_WORKERS", "0", 0);
  args_.insert(args_.begin(), DataDir() + "concept");
  // argv_ points into args_'s strings, so args_ must not change after this.
  for (std::string& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  // Cleared here and again in the destructor, so each object starts with it at 0.
  HelpRequested = 0;
  zr_data_init(2);
  engine_ = new (std::nothrow) CEngine(static_cast<int>(args_.size()), argv_.data());
  if (engine_ == nullptr) Die("no memory for the application object");
  // handle_ stays -1 when opening fails, which opened() reports.
  handle_ = engine_->Open(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

short Engine::RunOn(const char* input) {
  CEngine& e = *engine_;
  e.SetInputName(input);
  e.inputFromFile = 1;
  if (e.outputToFile != 0) {
    // A relative name, so it lands in the working directory, the scratch directory inside an
    // InScratch.
    e.SetOutputName("out.txt");
  } else if (e.outputFile == stdout) {
    e.outputFile = std::fopen("/dev/null", "w");  // the run writes to stdout itself and closes this
    if (e.outputFile == nullptr) Die("cannot open /dev/null");
  }
  return e.Run(0, e.block.inputName, e.block.outputName);
}

Engine::~Engine() {
  engine_->Close();
  delete engine_;
  zr_data_free();
  HelpRequested = 0;
}

void TextEngine::Start() {
  // The old object is deleted first, so its zr_data_free runs before the new one's zr_data_init.
  delete engine_;
  engine_ = new Engine({"input.txt", "output.txt", "-N"});
  if (!engine_->opened()) Fail("the program does not start with the data in " + DataDir());
  startBlock_ = (*engine_)->block;
}

CEngine& TextEngine::ForRun() {
  CEngine& e = **engine_;
  // Restoring the start-up block keeps settings changed by an earlier input from reaching this
  // run.
  e.block = startBlock_;
  e.ResetText();
  e.inputFromFile = 1;
  e.outputToFile = 1;
  return e;
}

void TextEngine::After(const std::uint8_t* data, std::size_t size) {
  // The marker may stand anywhere in the raw bytes; any occurrence restarts the object.
  if (memmem(data, size, startBlock_.startMarker, std::strlen(startBlock_.startMarker)) != nullptr) Start();
}

}  // namespace fuzz
