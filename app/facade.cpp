// The engine facade (CDeEnEngine) and the engine's opening and closing of
// it: the kernel, the facade, the work buffers of the text driver, label
// table 0 and the two find buffers.
#include "app/facade.h"

#include <cstdlib>
#include <new>

#include "app/engine.h"
#include "app/registry.h"
#include "lexicon/settings.h"

// The process's one facade: set by CEngine::OpenEngine, deleted and nulled by
// CEngine::CloseEngine, and checked for null by every forwarder below.
CDeEnEngine* CurrentEngine = nullptr;

// ---------------------------------------------------------------------------
// CDeEnEngine

CDeEnEngine::CDeEnEngine() = default;

CDeEnEngine::~CDeEnEngine() = default;

short CDeEnEngine::OpenEngine(CEngine* e) {
  // Reopening closes all three parts first, so no part is opened twice.
  if (opened != 0) CloseEngine();
  // A failure here or below returns at once: `opened` stays 0 and the parts opened before the
  // failure stay open.
  if (OpenGener(e) == 0) return 0;
  if (OpenParser(e) == 0) return 0;
  if (OpenFinder(e) == 0) return 0;
  opened = 1;
  return 1;
}

// Closes in the reverse of the opening order, with the finder first.
void CDeEnEngine::CloseEngine() {
  CloseFinder();
  CloseParser();
  CloseGener();
  opened = 0;
}

void CDeEnEngine::Translate(short c, short b) {
  if (translateHook) translateHook(c);
  // Read after the hook runs, so a hook that changes the settings decides this call.
  const bool parse = CEnGener::settings == nullptr || CEnGener::settings->noParse == 0;
  // Both lookup passes and the choice of translations run even when parsing is switched off; only
  // Parse, the segment rules and the word forms are skipped.
  FindWords(b, nullptr);
  FindWordsw(b, nullptr);
  if (parse) Parse(c, 0);
  ChooseTranslations(b);
  if (parse) {
    RunSegmentRules();
    GenerateForms();
  }
}

short CDeEnEngine::ParseBullets_(QueHead* q, short* column) { return ParseBullets(q, column); }

in_word* CDeEnEngine::FindWord_(short pass, in_word* word, in_word** prev) {
  return FindWord(pass, word, prev);
}

in_word* CDeEnEngine::FindWordw_(short pass, in_word* word, in_word** prev) {
  return FindWordw(pass, word, prev);
}

// -1 matches what CEngine::GetParadigm_ returns when there is no facade.
short CDeEnEngine::GetParadigm_(short, short, const char*, short, short, char*) { return -1; }

// ---------------------------------------------------------------------------
// The engine's side

short CEngine::OpenEngine() {
  // The kernel comes first; when it fails, no facade is made or replaced.
  if (zr_comm_init_kernel(this) == 0) return 0;
  if (CurrentEngine != nullptr) {  // one facade a process: an old one goes first
    CurrentEngine->CloseEngine();
    delete CurrentEngine;
  }
  // With nothrow new, running out of memory gives null and a 0 return rather than an exception.
  CurrentEngine = new (std::nothrow) CDeEnEngine();
  if (CurrentEngine == nullptr) return 0;
  // On failure CurrentEngine stays set; CEngine::CloseEngine later closes and deletes it.
  if (CurrentEngine->OpenEngine(this) == 0) {
    // The finder cannot work without its prefix list: the start ends, and
    // the message names the file as a dictionary that is not loaded is named.
    if (CurrentEngine->prefixError != 0) {
      ShowMessage(("Prefix list " + CurrentEngine->prefixPath + " Not Loaded").c_str());
    }
    return 0;
  }

  // Each failing step below returns 0 and keeps what was already made; CloseEngine frees all of
  // it.
  sentence.clear();
  output = static_cast<char*>(std::calloc(kOutputSize, 1));
  if (output == nullptr) return 0;
  lineBuffer = static_cast<char*>(std::calloc(kLineBufferSize, 1));
  if (lineBuffer == nullptr) return 0;
  continuedLine.clear();
  endMarks = static_cast<char*>(std::calloc(kEndMarksSize, 1));
  if (endMarks == nullptr) return 0;
  lineCopy.clear();
  restText.clear();
  if (AllocLineItems() == 0) return 0;
  // Label table 0 is made only when labels are used.
  if (block.useLabels != 0 && AllocLabelTable(0) == 0) return 0;
  return CreateFindBuffers();
}

// The facade goes before the kernel, and each pointer is nulled after free, so a second call frees
// nothing twice.
void CEngine::CloseEngine() {
  if (CurrentEngine != nullptr) {
    CurrentEngine->CloseEngine();
    delete CurrentEngine;
    CurrentEngine = nullptr;
  }
  zr_comm_free_kernel();
  std::free(output);
  output = nullptr;
  std::free(lineBuffer);
  lineBuffer = nullptr;
  readCursor = nullptr;
  std::free(endMarks);
  endMarks = nullptr;
  std::free(lines);
  lines = nullptr;
  std::free(lineTexts);
  lineTexts = nullptr;
  // Null `lines` makes ResetText build the line items again.
  lineItemsAllocated = lineTextSize = 0;
  sentence.clear();
  continuedLine.clear();
  lineCopy.clear();
  restText.clear();
  endPosition = nullptr;
  FreeLabelTables();
  CloseLogFiles();
  DeleteFindBuffers();
}

// Forwarders to the facade.
short CEngine::ParseBullets_(QueHead* queue, short* column) {
  // Without a facade the forwarders give 0, false or -1 and change nothing.
  return CurrentEngine != nullptr ? CurrentEngine->ParseBullets_(queue, column) : 0;
}

bool CEngine::ListMarkerMayBegin_(QueHead* queue) {
  return CurrentEngine != nullptr && CurrentEngine->ListMarkerMayBegin_(queue);
}

void CEngine::SetCurrentDicHandler(DicHandler* dic) {
  if (CurrentEngine != nullptr) CurrentEngine->SetCurrentDicHandler(dic);
}

short CEngine::ConvertAccent(const char* source, char* destination) {
  return CurrentEngine != nullptr ? CurrentEngine->ConvertAccent(source, destination) : 0;
}

short CEngine::GetParadigm_(short a, short b, const char* text, short c, short d, char* out) {
  return CurrentEngine != nullptr ? CurrentEngine->GetParadigm_(a, b, text, c, d, out) : -1;
}
