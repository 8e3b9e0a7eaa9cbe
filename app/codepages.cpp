// Languages of the translation direction, the character classes that
// depend on them, and the code-page conversions of input and output lines.
#include <cstring>

#include "app/engine.h"
#include "foundation/codepage.h"
#include "foundation/language.h"
#include "foundation/translit.h"
#include "platform/strings.h"

short CEngine::IsRussian(const char* language) {
  return zr_locl_is_ru_language(language != nullptr ? language : block.direction);
}
short CEngine::IsEnglish(const char* language) {
  return zr_locl_is_en_language(language != nullptr ? language : block.direction);
}
short CEngine::IsGerman(const char* language) {
  return zr_locl_is_de_language(language != nullptr ? language : block.direction);
}

const char* CEngine::GetSourceLanguage(char* buffer) {
  if (buffer == nullptr) return zr_locl_language(block.direction);
  buffer[0] = block.direction[0];
  buffer[1] = block.direction[0] != '\0' ? block.direction[1] : '\0';
  buffer[2] = '\0';
  return buffer;
}

const char* CEngine::GetTargetLanguage(char* buffer) {
  const char* target = strnlen(block.direction, 2) == 2 ? block.direction + 2 : "";
  if (buffer == nullptr) return zr_locl_language(target);
  buffer[0] = target[0];
  buffer[1] = target[0] != '\0' ? target[1] : '\0';
  buffer[2] = '\0';
  return buffer;
}

namespace {

// The SourceIs test on a direction text.
short DirectionIs(const char* direction, const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  if (plat::StrICmp(direction, name) == 0) return static_cast<unsigned char>(direction[0]);
  if (plat::StrICmp(name, "RU") == 0 || plat::StrICmp(name, "EN") == 0 || plat::StrICmp(name, "DE") == 0) {
    return plat::StrNICmp(direction, name, 2) == 0 ? 1 : 0;
  }
  return 0;
}

}  // namespace

short CEngine::SourceIs(const char* name) { return DirectionIs(block.direction, name); }

short CEngine::TargetIs(const char* name) {
  if (name == nullptr || std::strlen(name) < 2) return 0;
  const char* target = strnlen(block.direction, 2) == 2 ? block.direction + 2 : "";
  return DirectionIs(target, name);
}

const char* CEngine::GetDirection(char* buffer) {
  if (buffer != nullptr) {
    std::strcpy(buffer, block.direction);
    return buffer;
  }
  return block.direction;
}

void CEngine::SetDirection(const char* text) {
  if (text == nullptr) return;
  std::memset(block.direction, 0, sizeof block.direction);
  std::strncpy(block.direction, text, 4);
  std::memcpy(block.secondDirection, block.direction, sizeof block.direction);
  std::memcpy(block.wordDirection, block.direction, sizeof block.direction);
}

// The values are kept without effect: how two language values form a
// direction is not defined, and the program passes none.
void CEngine::SetLanguages(short, short) {}

short CEngine::IsSourceAlpha(int c) {
  return IsRussian(GetSourceLanguage(nullptr)) ? isruoemalpha(c) : isoemalpha(c);
}
short CEngine::IsSourceUpper(int c) {
  return IsRussian(GetSourceLanguage(nullptr)) ? isruoemupper(c) : isoemupper(c);
}
short CEngine::IsTargetUpper(int c) {
  return IsRussian(GetTargetLanguage(nullptr)) ? isruoemupper(c) : isoemupper(c);
}

namespace {

char* Copy(const char* text, char* buffer) {
  if (buffer != text) std::memmove(buffer, text, std::strlen(text) + 1);
  return buffer;
}

}  // namespace

char* CEngine::ConvertInput(const char* text, char* buffer) {
  const bool ru = IsRussian(GetSourceLanguage(nullptr)) != 0;
  switch (block.inputCodePage) {
    case 1:
      if (SourceIs("RU") || SourceIs("EN")) {
        strruansitooem(text, buffer);
      } else {
        stransitooem(text, buffer);
      }
      break;
    case 2:
      ru ? strrumactooem(text, buffer) : strmactooem(text, buffer);
      break;
    case 3:
      ru ? strkoi8tooem(text, buffer) : Copy(text, buffer);
      break;
    case 4:
      ru ? strisotooem(text, buffer) : Copy(text, buffer);
      break;
    case 5:
      strruscase(Copy(text, buffer));
      break;
    default:
      Copy(text, buffer);
      break;
  }
  return buffer;
}

char* CEngine::ConvertOutput(const char* text, char* buffer) {
  const bool ru = IsRussian(GetSourceLanguage(nullptr)) != 0;
  switch (block.outputCodePage) {
    case 1:
      if (ru || SourceIs("EN")) {
        strruoemtoansi(text, buffer);
      } else {
        stroemtoansi(text, buffer);
      }
      break;
    case 2:
      ru ? strruoemtomac(text, buffer) : stroemtomac(text, buffer);
      break;
    case 3:
      stroemtokoi8(text, buffer);
      break;
    case 4:
      stroemtoiso(text, buffer);
      break;
    case 5:
      strlatcase(Copy(text, buffer));
      break;
    default:
      Copy(text, buffer);
      break;
  }
  return buffer;
}
