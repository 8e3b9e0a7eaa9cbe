// Sentence output: nothing of a sentence is written yet.
#include "app/engine.h"

void CEngine::PrintSentence(short, short, const char*, short) {}
