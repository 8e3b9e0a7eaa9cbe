// The part of the application object that the lower layers reach.
//
// The application object `CEngine` (app/) derives from `CEngineCore`; the
// lexicon, the parser and the rule passes see only these fields, so that the
// layers keep pointing one way.  The fields keep the names of the
// application object.
#ifndef CONCEPT_LEXICON_ENGINE_CORE_H_
#define CONCEPT_LEXICON_ENGINE_CORE_H_

#include "foundation/queue.h"

struct SettingsBlock;     // lexicon/settings.h
struct DictionarySystem;  // lexicon/dicsys.h
struct LabelEntry;        // lexicon/labels.h
class CListFile;          // foundation/listfile.h
class CFindBuffer;        // foundation/findbuffer.h

class CEngineCore {
 public:
  virtual ~CEngineCore() = default;

  SettingsBlock* settings = nullptr;     // the settings of the run
  DictionarySystem* dicsys = nullptr;    // the dictionary system
  CListFile* prefixList = nullptr;       // the application's prefix list
  CEngineCore* owner = nullptr;          // the object itself; null: no prefix list
  CFindBuffer* wordsBuffer = nullptr;    // words list
  CFindBuffer* changesBuffer = nullptr;  // substitution list
  char* findText = nullptr;              // searched instead of the words list when set
  LabelEntry* labTab[2] = {nullptr, nullptr};  // label tables: the run, the sentence
  int labCount[2] = {0, 0};
  void* wordLists[5] = {};               // collected word lists (never allocated)
  int wordListCap[5] = {};
  int wordListCount[5] = {};
  QueHead queues[4] = {};                // [0] sentence, [1] one line's tokens
};

// The process-wide registry of the current application object.
struct KernelRecord {
  CEngineCore* engine = nullptr;
  SettingsBlock* settings = nullptr;
  DictionarySystem* dicsys = nullptr;
};
inline KernelRecord Kernel;

#endif  // CONCEPT_LEXICON_ENGINE_CORE_H_
