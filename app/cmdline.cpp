// The command line: the arguments joined into one text and cut into tokens,
// each handed to the option interpreter; options files (one option or name
// per line); the help file that start-up prints.
#include "app/cmdline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/engine.h"
#include "app/messages.h"
#include "foundation/codepage.h"
#include "foundation/util.h"
#include "platform/console.h"
#include "platform/fileio.h"

namespace {

// The scanner's position: where the next token begins, null when none.
char* scanNext = nullptr;

// Options files being read at the moment.  The nesting stops at
// kMaxOptionsFiles: a file that names itself, directly or through others,
// would be read without end.  Past the limit the whole chain is given up,
// so that such a file is not read again and again from every level.
constexpr int kMaxOptionsFiles = 8;
int openOptionsFiles = 0;
bool optionsChainAbandoned = false;

// The longest line of an options file, line end not counted.
constexpr std::size_t kOptionsLineMax = 266;
// The longest options file: what follows is not read.
constexpr long kOptionsFileMax = 65536;

// The pieces of the help file: at most 79 characters.
constexpr int kHelpPieceSize = 80;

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
  // The token ends before the white space that directly precedes a sign; a
  // sign after any other character belongs to the token.
  char* end = nullptr;
  for (char* q = p + 1; *q != '\0'; ++q) {
    if (std::strchr(signs, *q) != nullptr && isspace_(static_cast<unsigned char>(q[-1]))) {
      end = q - 1;  // only that one white-space character goes
      scanNext = q;
      break;
    }
  }
  if (end == nullptr) {
    end = p + std::strlen(p);
    scanNext = end;
    // A lone sign at the end ends the scan; any other single character is
    // a name like any other.
    if (end - p == 1 && std::strchr(signs, *p) != nullptr) {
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
    if (argv[i] == nullptr) break;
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

short CEngine::ReadOptionsFile(const char* name) {
  if (name == nullptr || name[0] == '\0' || optionsChainAbandoned) return 0;
  if (openOptionsFiles >= kMaxOptionsFiles) {
    ShowMessage(("Options file " + std::string(name) + " is nested too deeply and is not read").c_str());
    optionsChainAbandoned = true;
    return 0;
  }
  std::FILE* f = plat::FOpenRegular(name, "r");
  if (f == nullptr) {
    // A missing options file is no error; a directory, a FIFO or a device
    // is no options file.
    if (errno == EISDIR || errno == EINVAL) {
      ShowMessage(("Options file " + std::string(name) + " is not a regular file and is not read").c_str());
    }
    return 0;
  }
  ++openOptionsFiles;

  // In an options file an option begins with '-' only: a leading '/' is a
  // path, also when the file is named by an option line inside the text.
  const char* signs = optionSigns;
  optionSigns = "-";
  std::string line;
  bool tooLong = false;
  long number = 0;
  long size = 0;
  for (int c = std::getc(f); !optionsChainAbandoned; c = std::getc(f)) {
    if (c != EOF && ++size > kOptionsFileMax) {
      ShowMessage(("Options file " + std::string(name) + " is longer than " + std::to_string(kOptionsFileMax) +
                   " bytes; the rest is not read")
                      .c_str());
      break;  // the line cut at the limit is not taken
    }
    if (c != EOF && c != '\n') {
      if (line.size() <= kOptionsLineMax) {
        line += static_cast<char>(c);
      } else {
        tooLong = true;  // the rest of the line is read and dropped
      }
      continue;
    }
    if (c == EOF && line.empty() && !tooLong) break;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong || line.size() > kOptionsLineMax) {
      ShowMessage(("Options file " + std::string(name) + ": line " + std::to_string(number) +
                   " is too long and is skipped")
                      .c_str());
    } else if (line.empty() || line[0] != '*') {
      ParseOption(line.data());  // a bad option does not stop the file
    }
    line.clear();
    tooLong = false;
    if (c == EOF) break;
  }
  optionSigns = signs;
  if (--openOptionsFiles == 0) optionsChainAbandoned = false;
  std::fclose(f);
  return 0;
}

short CEngine::PrintHelpFile(const char* name) {
  if (name == nullptr) return 0;
  std::FILE* f = plat::FOpenRegular(name, "r");
  if (f == nullptr) return 0;
  char piece[kHelpPieceSize];
  while (std::fgets(piece, sizeof piece, f) != nullptr) {
    if (piece[0] == '*') continue;
    if (piece[0] == '@' && piece[1] == '.') {
      std::fflush(stdout);
      std::fputs(MessageText(kMsgPressKey, block.helpLanguage != 0 ? 1 : 0), stderr);
      std::fflush(stderr);
      // One character; never waits on piped input or at its end.
      if (plat::IsTerminal(stdin)) std::getc(stdin);
      continue;
    }
    std::fputs(piece, stderr);
  }
  std::fclose(f);
  return 0;
}

void CEngine::ShowMessage(const char* text) { std::fprintf(stderr, "\n%s\n", text != nullptr ? text : ""); }

short CEngine::AskYesNo(const char* text) { return MsgBox(text); }
