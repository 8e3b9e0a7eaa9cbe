// The unknown-word log files: opened for appending with option U, and left
// as they are (nothing is written to them).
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
