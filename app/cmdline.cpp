// The command line: the arguments joined into one text and cut into tokens,
// each handed to the option interpreter.  Options files and the help file
// are not read yet.
#include "app/cmdline.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/engine.h"
#include "foundation/codepage.h"

namespace {

// The scanner's position: where the next token begins, null when none.
char* scanNext = nullptr;

}  // namespace

char* NextOptionToken(char* text, const char* signs, char* buffer, std::size_t cap) {
  if (buffer != nullptr && cap > 0) buffer[0] = '\0';
  char* p;
  if (text != nullptr) {
    p = text;
    while (*p != '\0' && isspace_(static_cast<unsigned char>(*p))) ++p;
  } else {
    p = scanNext;
  }
  if (p == nullptr || *p == '\0') {
    scanNext = nullptr;
    return nullptr;
  }
  char* end = nullptr;
  for (char* q = p + 1; *q != '\0'; ++q) {
    if (std::strchr(signs, *q) != nullptr && isspace_(static_cast<unsigned char>(q[-1]))) {
      end = q - 1;  // the one white-space character before the sign
      scanNext = q;
      break;
    }
  }
  if (end == nullptr) {
    end = p + std::strlen(p);
    scanNext = end;
    if (end - p == 1) {  // a lone character at the end ends the scan
      scanNext = nullptr;
      return nullptr;
    }
  }
  if (buffer != nullptr && cap > 0) {
    std::size_t n = static_cast<std::size_t>(end - p);
    if (n >= cap) n = cap - 1;
    std::memcpy(buffer, p, n);
    buffer[n] = '\0';
  }
  return p;
}

short CEngine::ParseCommandLine() {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (!text.empty()) text += ' ';
    text += argv[i];
  }
  return ParseOptionString(text.data());
}

short CEngine::ParseOptionString(char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  std::size_t n = std::strlen(text);
  if (text[n - 1] == '\n') text[--n] = '\0';
  if (n > 0 && text[n - 1] == '\r') text[--n] = '\0';
  if (n == 0) return 0;
  std::string token(n + 1, '\0');
  for (char* t = NextOptionToken(text, optionSigns, token.data(), token.size()); t != nullptr;
       t = NextOptionToken(nullptr, optionSigns, token.data(), token.size())) {
    short r = ParseOption(token.data());
    if (r != 0) return r;
  }
  return 0;
}

short CEngine::ReadOptionsFile(const char*) { return 0; }

short CEngine::PrintHelpFile(const char*) { return 0; }

void CEngine::ShowMessage(const char* text) { std::fprintf(stderr, "\n%s\n", text != nullptr ? text : ""); }

short CEngine::AskYesNo(const char*) { return 7; }
