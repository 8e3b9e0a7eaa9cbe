// The process-wide registry through which library-style code reaches the
// application object: the Kernel (lexicon/engine_core.h), the table of
// registered engines and the map from which engine handles are drawn.
#ifndef CONCEPT_APP_REGISTRY_H_
#define CONCEPT_APP_REGISTRY_H_

class CEngine;

// One registered engine.
struct EngineEntry {
  CEngine* engine;     // null when free
  unsigned char mode;  // the open mode given at registration
  unsigned char used;  // 1 while registered
};

extern EngineEntry* EngineTable;         // null until zr_data_init
extern unsigned char HandlerMap[256];    // bit 0: an engine handle in use
extern short HelpRequested;              // set by the help options

short zr_comm_init_kernel(CEngine* engine);  // 1, or 0 for a null engine
void zr_comm_free_kernel();                  // the Kernel keeps its values
short zr_data_init(short n);                 // 1 when a table exists or was made
void zr_data_free();
short GetNewEngineHandler();                 // a handle, or -1
void FreeEngineHandler(unsigned short handle);
short SetZREngine(CEngine* engine, unsigned char mode);  // the handle, or -1
CEngine* ZREngine(unsigned short handle);
short GetNewHandler(unsigned char mask);     // the first free index, or -1
void FreeHandler(unsigned char mask, short index);

#endif  // CONCEPT_APP_REGISTRY_H_
