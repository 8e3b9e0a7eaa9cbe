// The sentence tokenizer as far as the run needs it: a sentence is handed
// here and nothing more is done with it; in list-marker mode the words of a
// line are counted (no records are made), so that lines without words are
// told from text lines.
#include <cstring>
#include <string>

#include "app/engine.h"
#include "foundation/strlex.h"

short CEngine::ProcessSentence(char*, QueHead*, short) { return 2; }

short CEngine::Tokenize(char* text, QueHead*, short mode) {
  if (text == nullptr) return 0;
  CStrLex blanks;
  std::string token(std::strlen(text) + 1, '\0');
  const std::size_t s = strnlen(block.startMarker, 2);
  const std::size_t e = strnlen(block.endMarker, 2);
  short words = 0;
  for (const char* t = blanks.First(text, token.data(), token.size()); t != nullptr;
       t = blanks.Next(token.data(), token.size())) {
    std::string w = token.c_str();
    if (mode == '=') {
      if (s != 0 && w.compare(0, s, block.startMarker, s) == 0) {
        w.erase(0, s);
        bulletSpanOpen = 1;
      }
      if (e != 0 && w.size() >= e && w.compare(w.size() - e, e, block.endMarker, e) == 0) {
        w.erase(w.size() - e);
        bulletSpanOpen = 1;
      }
      if (e != 0 && w.compare(0, e, block.endMarker, e) == 0) {
        w.erase(0, e);
        bulletSpanOpen = 1;
      }
    }
    if (w.empty() || std::strchr("#._?", w[0]) != nullptr) continue;
    for (char c : w) {
      if (IsSourceAlpha(static_cast<unsigned char>(c))) {
        ++words;
        break;
      }
    }
  }
  return words;
}
