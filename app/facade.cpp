// The engine facade as far as the run needs it: the kernel, the work
// buffers of the text driver, label table 0 and the two find buffers.
// The finder, parser and generator object is not made here yet.
#include <cstdlib>

#include "app/engine.h"
#include "app/registry.h"

short CEngine::OpenEngine() {
  if (zr_comm_init_kernel(this) == 0) return 0;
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
  if (block.useLabels != 0 && AllocLabelTable(0) == 0) return 0;
  return CreateFindBuffers();
}

void CEngine::CloseEngine() {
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

// The list-marker test of the parser; no line starts a list yet.
short CEngine::ParseBullets_(QueHead*, short*) { return 0; }
