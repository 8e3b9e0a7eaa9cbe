// Shared helpers of the application tests: an opened engine whose output
// goes to a temporary file, and temporary directories.
#ifndef CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_
#define CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine.h"

namespace testing_app {

// A temporary directory, removed with its files at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/concept-app-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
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
class OpenedEngine {
 public:
  explicit OpenedEngine(std::vector<std::string> args = {}) : args_(std::move(args)) {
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
  }
  CEngine& operator*() { return *engine_; }
  CEngine* operator->() { return engine_.get(); }
  short handle() const { return handle_; }

  // Sends the output channel into a temporary file.
  void CaptureOutput() {
    capture_ = std::tmpfile();
    engine_->outputToFile = 1;
    engine_->outputFile = capture_;
    engine_->outputIsTerminal = 0;
  }
  std::string Output() {
    std::fflush(capture_);
    std::rewind(capture_);
    std::string s;
    for (int c; (c = std::getc(capture_)) != EOF;) s += static_cast<char>(c);
    return s;
  }

  // Feeds lines to the line driver as the readers do (each line ends in LF).
  void Feed(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      std::string copy = line;
      engine_->HandleLine(copy.data(), static_cast<short>(copy.size()));
    }
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  std::unique_ptr<CEngine> engine_;
  short handle_ = -1;
  std::FILE* capture_ = nullptr;
};

}  // namespace testing_app

#endif  // CONCEPT_TESTS_APP_ENGINE_FIXTURE_H_
