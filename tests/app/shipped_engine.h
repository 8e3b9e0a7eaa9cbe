// The engine opened on the shipped data, as the program opens it, for the
// tests that run sentences through the dictionaries the build compiles from
// data/ (they sit beside the built program).
#ifndef CONCEPT_TESTS_APP_SHIPPED_ENGINE_H_
#define CONCEPT_TESTS_APP_SHIPPED_ENGINE_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/engine.h"
#include "engine_fixture.h"

namespace testing_app {

// Keeps an environment variable's value and puts it back at the end.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// An engine opened as the program opens it, with the program and the
// dictionary directory (ZRBIN, ZRLIB) set to the build directory, in a
// temporary working directory.  `openTime` is how long the construction
// and Open took together.
class ShippedEngine {
 public:
  ShippedEngine() : zrbin_("ZRBIN", ProgramDir()), zrlib_("ZRLIB", ProgramDir()) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr) oldCwd_ = cwd;
    EXPECT_EQ(chdir(home_.path().c_str()), 0);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    engine_ = std::make_unique<CEngine>(1, argv_);
    handle_ = engine_->Open(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The prefix list, which a run loads when it begins.
    if (handle_ >= 0) engine_->LoadPrefixList();
    openTime = std::chrono::steady_clock::now() - start;
    startErrors = testing::internal::GetCapturedStderr();
  }
  ~ShippedEngine() {
    if (handle_ >= 0) engine_->Close();
    engine_.reset();
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd_;
  }
  ShippedEngine(const ShippedEngine&) = delete;
  ShippedEngine& operator=(const ShippedEngine&) = delete;

  short handle() const { return handle_; }
  CEngine* operator->() { return engine_.get(); }

  std::chrono::steady_clock::duration openTime{};
  std::string startErrors;  // what the start-up wrote on standard error

 private:
  EnvGuard zrbin_;
  EnvGuard zrlib_;
  TempDir home_;
  std::string oldCwd_;
  char name_[8] = "concept";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<CEngine> engine_;
  short handle_ = -1;
};

// One sentence through the engine as the line driver sends it (the text
// without its end mark, which comes as the end character): what it printed
// on standard output.  `end` receives the end mark.
inline std::string ProcessSentence(ShippedEngine& engine, const std::string& sentence, char* end = nullptr) {
  std::string text = sentence;
  char mark = '.';
  if (!text.empty() && std::string(".?!").find(text.back()) != std::string::npos) {
    mark = text.back();
    text.pop_back();
  }
  if (end != nullptr) *end = mark;
  testing::internal::CaptureStdout();
  engine->ProcessSentence(text.data(), &engine->queues[0], mark);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace testing_app

#endif  // CONCEPT_TESTS_APP_SHIPPED_ENGINE_H_
