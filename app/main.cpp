// Program entry: one application object, opened, run over the input unless
// help was asked for, closed.
#include <cstdio>
#include <new>

#include "app/engine.h"
#include "app/registry.h"

int main(int argc, char** argv) {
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
