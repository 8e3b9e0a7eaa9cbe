// Shared helpers of the application tests: an opened engine whose output
// goes to a temporary file, temporary directories, runs of the built
// program, and sentence queues as text.
#ifndef CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_
#define CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine.h"
#include "data_fixture.h"
#include "foundation/queue.h"
#include "lexicon/word.h"
#include "masked.h"

namespace testing_app {

// What has been written to a file so far, read from its start.
inline std::string ReadAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::getc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

// The records of a sentence queue as text: a word as its type and text
// ("?word", "H12"), a delimiter as [type, character], with a '_' before the
// ']' when markBlanks is set and a blank precedes the delimiter.
inline std::string RenderQueue(const QueHead& q, bool markBlanks) {
  std::string out;
  for (const QUE* p = q.head; p != nullptr; p = p->next) {
    const auto* w = static_cast<const in_word*>(p);
    if (!out.empty()) out += ' ';
    if (w->kind == 'D') {
      out += '[';
      out += static_cast<char>(w->type);
      out += w->text[0];
      if (markBlanks && w->dlm == ' ') out += '_';
      out += ']';
    } else {
      out += static_cast<char>(w->type);
      out += w->text;
    }
  }
  return out;
}

// A temporary directory, removed with its files at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/concept-app-XXXXXX";
    const char* made = mkdtemp(tmpl);
    EXPECT_NE(made, nullptr) << "no temporary directory";
    path_ = made != nullptr ? made : "";
  }
  ~TempDir() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return ::stat(File(name).c_str(), &st) == 0;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string path_;
};

// An engine opened like the program opens it, with the given arguments
// after the program name.  Its output channel is a temporary file.
//
// While it lives, the engine has a temporary home: the working directory
// (where the sentence rules append their result files) with the data files
// in its subdirectory "lib", which ZRLIB names; `dataFiles` chooses which
// of them are there.  Standard input is /dev/null meanwhile, so that the
// key read after each sentence never waits, even when the tests run from a
// terminal.
class OpenedEngine {
 public:
  explicit OpenedEngine(std::vector<std::string> args = {}, unsigned dataFiles = kAllData)
      : args_(std::move(args)) {
    EXPECT_TRUE(MakeDataDir(home_.File("lib"), dataFiles));
    if (const char* old = std::getenv("ZRLIB")) {
      hadZrlib_ = true;
      oldZrlib_ = old;
    }
    setenv("ZRLIB", home_.File("lib").c_str(), 1);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr) oldCwd_ = cwd;
    EXPECT_EQ(chdir(home_.path().c_str()), 0);
    savedStdin_ = dup(STDIN_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      close(null);
    }

    args_.insert(args_.begin(), "concept");
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    engine_ = std::make_unique<CEngine>(static_cast<int>(args_.size()), argv_.data());
    handle_ = engine_->Open(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  ~OpenedEngine() {
    if (capture_ != nullptr) std::fclose(capture_);
    engine_->outputFile = nullptr;
    engine_->Close();
    engine_.reset();  // goes back to its start directory, the home
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd_;
    if (hadZrlib_) {
      setenv("ZRLIB", oldZrlib_.c_str(), 1);
    } else {
      unsetenv("ZRLIB");
    }
    if (savedStdin_ >= 0) {
      dup2(savedStdin_, STDIN_FILENO);
      close(savedStdin_);
      std::clearerr(stdin);
    }
  }
  OpenedEngine(const OpenedEngine&) = delete;
  OpenedEngine& operator=(const OpenedEngine&) = delete;

  CEngine& operator*() { return *engine_; }
  CEngine* operator->() { return engine_.get(); }
  short handle() const { return handle_; }
  // The working directory; the data files are in its "lib".
  const TempDir& home() const { return home_; }

  // Sends the output channel into a temporary file.
  void CaptureOutput() {
    capture_ = std::tmpfile();
    engine_->outputToFile = 1;
    engine_->outputFile = capture_;
    engine_->outputIsTerminal = 0;
  }
  std::string Output() { return ReadAll(capture_); }

  // Feeds lines to the line driver as the readers do (each line ends in LF).
  void Feed(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      std::string copy = line;
      engine_->HandleLine(copy.data(), static_cast<short>(copy.size()));
    }
  }

 private:
  TempDir home_;
  bool hadZrlib_ = false;
  std::string oldZrlib_;
  std::string oldCwd_;
  int savedStdin_ = -1;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  std::unique_ptr<CEngine> engine_;
  short handle_ = -1;
  std::FILE* capture_ = nullptr;
};

// A dictionary list of the test in place of the application's lists (the
// main list and the current one) while it lives.
class TestDicList {
 public:
  TestDicList() : saved_(CurrentDicList), savedMain_(DicLists[0]) {
    CurrentDicList = DicLists[0] = list_;
  }
  ~TestDicList() {
    for (DicListEntry& e : list_) std::free(e.path);
    CurrentDicList = saved_;
    DicLists[0] = savedMain_;
  }
  void Set(int i, const char* path, unsigned char type) {
    std::free(list_[i].path);
    list_[i].path = path != nullptr ? strdup(path) : nullptr;
    list_[i].type = type;
  }
  // "path:type" of the entries up to the first without a path.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < kDicListEntries && list_[i].path != nullptr; ++i) {
      out.push_back(std::string(list_[i].path) + ":" + std::to_string(list_[i].type));
    }
    return out;
  }

 private:
  DicListEntry list_[kDicListEntries] = {};
  DicListEntry* saved_;
  DicListEntry* savedMain_;
};

// What a run of the built program left.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The time-dependent parts masked: the date of the header line, the time
// of the report and the words-per-minute line.
inline std::string Masked(const std::string& text) { return masked::Clock(text); }

// The directory of the built program, where the build places the compiled
// dictionaries, the lists and the help file.
inline std::string ProgramDir() {
  const std::string binary = CONCEPT_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

// The bytes of a fixture file, named from the fixtures folder.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(CONCEPT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A file of the English end-to-end fixture.
inline std::string EnglishFixture(const std::string& name) { return ReadFixture("app/english/" + name); }

// Runs the built program in the working directory dir with the arguments
// (shell words), the program directory `bin` (ZRBIN) and the dictionary
// directory `lib` (ZRLIB), standard input from the file `input`, under a
// timeout of `seconds`.  Its output (unless `output` names where standard
// output goes), error output and exit status are kept in files of dir.
inline RunResult RunProgram(const TempDir& dir, const std::string& args, const std::string& bin,
                            const std::string& lib, const std::string& input = "/dev/null",
                            int seconds = 30, const std::string& output = "") {
  const std::string cmd = "cd '" + dir.path() + "' && ZRBIN='" + bin + "' ZRLIB='" + lib +
                          "' timeout " + std::to_string(seconds) + " '" CONCEPT_BINARY "' " + args +
                          " < '" + input + "' > '" + (output.empty() ? dir.File(".stdout") : output) +
                          "' 2> '" + dir.File(".stderr") + "'; echo $? > '" + dir.File(".status") + "'";
  std::system(cmd.c_str());
  RunResult r;
  r.status = std::stoi(dir.Read(".status"));
  r.out = dir.Read(".stdout");
  r.err = dir.Read(".stderr");
  return r;
}

// Runs the program in dir with the arguments and standard input from
// /dev/null.  The program directory (where the help file is looked for) is
// dir, the data files it needs to start are made in dir/lib.
inline RunResult RunConcept(const TempDir& dir, const std::string& args) {
  EXPECT_TRUE(MakeDataDir(dir.File("lib")));
  return RunProgram(dir, args, dir.path(), dir.File("lib"));
}

}  // namespace testing_app

#endif  // CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_
