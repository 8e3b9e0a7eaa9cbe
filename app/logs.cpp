// The unknown-word log files: opened for appending with option U.  The
// program writes nothing to them; the two writers below are there for a
// caller that records words (nothing in the program calls them).
#include <cstdio>

#include "app/engine.h"
#include "platform/fileio.h"

short CEngine::OpenLogFiles() {
  CloseLogFiles();
  logFile1 = plat::FOpen(block.logName1, "a+");
  logFile2 = plat::FOpen(block.logName2, "a+");
  return (logFile1 != nullptr && logFile2 != nullptr) ? 0 : -1;
}

void CEngine::CloseLogFiles() {
  if (logFile1 != nullptr) std::fclose(logFile1);
  if (logFile2 != nullptr) std::fclose(logFile2);
  logFile1 = nullptr;
  logFile2 = nullptr;
}

short CEngine::WriteLogWord(const char* word) {
  if (logFile1 == nullptr || word == nullptr) return -1;
  return std::fprintf(logFile1, "%s*\n", word) < 0 ? -1 : 0;
}

short CEngine::WriteLogWordCode(const char* word, int code) {
  if (logFile2 == nullptr || word == nullptr) return -1;
  return std::fprintf(logFile2, "%s*%c\n", word, code) < 0 ? -1 : 0;
}
