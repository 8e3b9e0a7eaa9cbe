// Program entry: one application object, opened, run over the input unless
// help was asked for, closed.
#include <cstddef>
#include <cstdio>
#include <new>

#include "app/engine.h"
#include "app/registry.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // Standard output that is not a terminal (a file, a pipe) is written in
  // pieces of 64 KiB rather than 4 KiB: a run over a long text writes
  // megabytes there, and each write is a call of the system.
  static char outputBuffer[std::size_t{1} << 16];
  if (!plat::IsTerminal(stdout)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  zr_data_init(2);  // a failure here is retried when the handle is drawn
  CEngine* engine = new (std::nothrow) CEngine(argc, argv);
  short handle = -1;
  // Memory that runs out at start-up is a failed start-up.
  try {
    if (engine != nullptr) handle = engine->Open(0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  } catch (const std::bad_alloc&) {
    handle = -1;
  }
  if (handle == -1) {
    std::fputs("No memory", stderr);
    if (engine != nullptr) engine->Close();  // releases what a partial start-up made
    delete engine;
    zr_data_free();
    return 1;
  }
  short status = 0;
  if (HelpRequested == 0) {
    SettingsBlock* s = engine->GetSettings();
    status = engine->Run(0, s->inputName, s->outputName);
  }
  engine->Close();
  delete engine;
  zr_data_free();
  return status;
}
