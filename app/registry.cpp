/*
 * Keeps the process-wide engine registry. SetZREngine draws a handle from bit 0 of HandlerMap,
 * creating a two-entry EngineTable on first use, and records the engine there. ZREngine looks a
 * handle up, and FreeEngineHandler clears both the entry and the bit. zr_comm_init_kernel copies
 * an engine's settings and dictionary pointers into the Kernel.
 */
#include "app/registry.h"

#include <cstdlib>

#include "app/engine.h"

EngineEntry* EngineTable = nullptr;
unsigned char HandlerMap[256] = {};
short HelpRequested = 0;

namespace {
// The table holds two engines; handles beyond it are returned but not kept.
constexpr short kEngineTableSize = 2;
}  // namespace

short zr_comm_init_kernel(CEngine* engine) {
  if (engine == nullptr) return 0;
  Kernel.engine = engine;
  Kernel.settings = engine->settings;
  Kernel.dicsys = engine->dicsys;
  return 1;
}

void zr_comm_free_kernel() {}

short zr_data_init(short n) {
  // An existing table is kept whatever n is, so a later call cannot resize it.
  if (EngineTable != nullptr) return 1;
  if (n <= 0) return 0;
  EngineTable = static_cast<EngineEntry*>(std::calloc(static_cast<std::size_t>(n), sizeof(EngineEntry)));
  return EngineTable != nullptr ? 1 : 0;
}

void zr_data_free() {
  std::free(EngineTable);
  EngineTable = nullptr;
}

short GetNewHandler(unsigned char mask) {
  for (int i = 0; i < 256; ++i) {
    // An index is free for a mask when none of the mask's bits are set; with mask 1, a byte of 2
    // is free and becomes 3.
    if ((HandlerMap[i] & mask) == 0) {
      HandlerMap[i] = static_cast<unsigned char>(HandlerMap[i] | mask);
      return static_cast<short>(i);
    }
  }
  return -1;
}

void FreeHandler(unsigned char mask, short index) {
  if (index >= 0 && index < 256) HandlerMap[index] = static_cast<unsigned char>(HandlerMap[index] & ~mask);
}

short GetNewEngineHandler() {
  if (EngineTable == nullptr && zr_data_init(kEngineTableSize) == 0) return -1;
  return GetNewHandler(1);
}

void FreeEngineHandler(unsigned short handle) {
  if (handle >= kEngineTableSize || EngineTable == nullptr) return;
  EngineTable[handle] = EngineEntry{nullptr, 0, 0};
  FreeHandler(1, static_cast<short>(handle));
}

short SetZREngine(CEngine* engine, unsigned char mode) {
  if (engine == nullptr) return -1;
  short h = GetNewEngineHandler();
  if (h >= 0 && h < kEngineTableSize) EngineTable[h] = EngineEntry{engine, mode, 1};
  return h;
}

CEngine* ZREngine(unsigned short handle) {
  // Only entries marked used by SetZREngine are returned; a freed or never-set slot gives null.
  if (handle >= kEngineTableSize || EngineTable == nullptr || EngineTable[handle].used != 1) return nullptr;
  return EngineTable[handle].engine;
}
