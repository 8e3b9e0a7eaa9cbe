// Languages of the translation direction, the character functions that
// depend on them, and the code-page conversions of input and output lines.
//
// Text inside the system is in the DOS pages (866 for Russian, 850 for the
// Latin languages).  The input and the output may use another code page;
// where a conversion has a Russian and a Latin variant, the languages of the
// direction choose between them.
#include <cstring>

#include "app/engine.h"
#include "foundation/codepage.h"
#include "foundation/language.h"
#include "foundation/translit.h"
#include "platform/strings.h"

namespace {

// The SourceIs test on a direction text.
short DirectionIs(const char* direction, const char* name) {
  // An empty or missing name matches nothing. A full match, ignoring case, returns the direction's
  // first character: direction "RUEN" and name "ruen" give 'R'. The names RU, EN and DE are also
  // matched against the first two characters alone, so with "RUEN" the name "ru" gives 1 and "EN"
  // gives 0.
  if (name == nullptr || name[0] == '\0') return 0;
  if (plat::StrICmp(direction, name) == 0) return static_cast<unsigned char>(direction[0]);
  if (plat::StrICmp(name, "RU") == 0 || plat::StrICmp(name, "EN") == 0 || plat::StrICmp(name, "DE") == 0) {
    return plat::StrNICmp(direction, name, 2) == 0 ? 1 : 0;
  }
  return 0;
}

// The target half of a direction; empty when the direction is shorter.
const char* TargetHalf(const char* direction) { return strnlen(direction, 2) == 2 ? direction + 2 : ""; }

// Copies text into buffer (they may be the same) and returns the NUL.
char* Copy(const char* text, char* buffer) {
  // A null text is copied as the empty text. memmove copes with text and buffer overlapping, and
  // returning the NUL lets callers go on writing at the end.
  const std::size_t n = std::strlen(text != nullptr ? text : "");
  if (buffer != text) std::memmove(buffer, text != nullptr ? text : "", n + 1);
  return buffer + n;
}

// Copies a direction (at most four characters) into a field of five bytes.
void CopyDirection(char* field, const char* text) {
  // The whole field is zeroed first and at most four characters are copied, so the fifth byte is
  // always a NUL: "RUENX" is stored as "RUEN".
  std::memset(field, 0, kDirectionWidth);
  std::strncpy(field, text, kDirectionWidth - 1);
}

// The names are indexed by code page number, 0 (oem) to 6 (html).
const char* const kCodePageNames[] = {"oem", "ansi", "mac", "koi8", "iso", "qwerty", "html"};

// A number outside 1 to 6 gives "oem", as page 0 does.
const char* CodePageName(short page) { return page >= 1 && page <= 6 ? kCodePageNames[page] : "oem"; }

// The code page of a name by its first character, as typed; -1 when the
// character names none.
short CodePageOfFirst(const char* name) {
  // Only the first character counts, and case matters: "ansi" and "a" both give 1, while "Ansi"
  // gives -1.
  if (name == nullptr) return -1;
  switch (name[0]) {
    case 'o': return 0;
    case 'a': return 1;
    case 'm': return 2;
    case 'k': return 3;
    case 'i': return 4;
    case 'q': return 5;
    case 'h': return 6;
    default: return -1;
  }
}

}  // namespace

// ---- Languages and the direction ---------------------------------------------

short CEngine::IsRussian(const char* language) {
  // A null language tests the whole direction text instead.
  return zr_locl_is_ru_language(language != nullptr ? language : block.direction);
}
short CEngine::IsEnglish(const char* language) {
  return zr_locl_is_en_language(language != nullptr ? language : block.direction);
}
short CEngine::IsGerman(const char* language) {
  return zr_locl_is_de_language(language != nullptr ? language : block.direction);
}

const char* CEngine::GetSourceLanguage(char* buffer) {
  // Without a buffer the direction is passed to zr_locl_language. With one, buffer needs three
  // bytes and gets the first two characters; a second character is read only when the first is not
  // the NUL.
  if (buffer == nullptr) return zr_locl_language(block.direction);
  buffer[0] = block.direction[0];
  buffer[1] = block.direction[0] != '\0' ? block.direction[1] : '\0';
  buffer[2] = '\0';
  return buffer;
}

const char* CEngine::GetTargetLanguage(char* buffer) {
  // Works as GetSourceLanguage but on the half after the first two characters, which is empty for
  // a short direction.
  const char* target = TargetHalf(block.direction);
  if (buffer == nullptr) return zr_locl_language(target);
  buffer[0] = target[0];
  buffer[1] = target[0] != '\0' ? target[1] : '\0';
  buffer[2] = '\0';
  return buffer;
}

short CEngine::SourceIs(const char* name) { return DirectionIs(block.direction, name); }

short CEngine::TargetIs(const char* name) {
  // Names shorter than two characters never match. Otherwise the test runs on the target half:
  // with direction "ENRU", TargetIs("ru") gives 1 through the two-letter rule.
  if (name == nullptr || std::strlen(name) < 2) return 0;
  return DirectionIs(TargetHalf(block.direction), name);
}

short CEngine::WordDirectionIs(const char* name) { return DirectionIs(block.wordDirection, name); }

const char* CEngine::GetDirection(char* buffer) {
  if (buffer != nullptr) {
    // Up to four characters and one byte more are copied; that byte is the NUL that CopyDirection
    // keeps at index 4, so buffer needs kDirectionWidth bytes.
    std::memcpy(buffer, block.direction, strnlen(block.direction, kDirectionWidth - 1) + 1);
    return buffer;
  }
  return block.direction;
}

void CEngine::SetDirection(const char* text) {
  // The direction is copied over the second and the word direction too, so call SetDirection
  // before SetSecondDirection and SetWordDirection, or it overwrites them.
  if (text == nullptr) return;
  CopyDirection(block.direction, text);
  std::memcpy(block.secondDirection, block.direction, kDirectionWidth);
  std::memcpy(block.wordDirection, block.direction, kDirectionWidth);
}

void CEngine::SetSecondDirection(const char* text) {
  // Also replaces the word direction; SetWordDirection must come after it to keep a separate one.
  if (text == nullptr) return;
  CopyDirection(block.secondDirection, text);
  std::memcpy(block.wordDirection, block.secondDirection, kDirectionWidth);
}

void CEngine::SetWordDirection(const char* text) {
  if (text == nullptr) return;
  CopyDirection(block.wordDirection, text);
}

const char* CEngine::GetWordDirection(char* buffer) {
  if (buffer != nullptr) {
    std::memcpy(buffer, block.wordDirection, strnlen(block.wordDirection, kDirectionWidth - 1) + 1);
    return buffer;
  }
  return block.wordDirection;
}

// The values are kept without effect: how two language values form a
// direction is not defined, and the program passes none.
void CEngine::SetLanguages(short, short) {}

// ---- Code-page settings --------------------------------------------------------

const char* CEngine::GetInputCodePageName() const { return CodePageName(block.inputCodePage); }
const char* CEngine::GetOutputCodePageName() const { return CodePageName(block.outputCodePage); }

void CEngine::SetInputCodePageName(const char* name) {
  // An unknown first character leaves the setting as it was.
  const short page = CodePageOfFirst(name);
  if (page >= 0) block.inputCodePage = page;
}

void CEngine::SetOutputCodePageName(const char* name) {
  const short page = CodePageOfFirst(name);
  if (page >= 0) block.outputCodePage = page;
}

// ---- Character functions by language ---------------------------------------------
// S: the source is Russian; T: the target is Russian; S+ and T+: Russian or
// English; W: the word direction is Russian or English.

namespace {

// The language of each side goes through IsRussian, so a side counts as Russian whenever
// zr_locl_is_ru_language says so for its two letters.
bool SourceRussian(CEngine& e) { return e.IsRussian(e.GetSourceLanguage(nullptr)) != 0; }
bool TargetRussian(CEngine& e) { return e.IsRussian(e.GetTargetLanguage(nullptr)) != 0; }
bool SourceRussianOrEnglish(CEngine& e) { return SourceRussian(e) || e.SourceIs("EN") != 0; }
bool TargetRussianOrEnglish(CEngine& e) { return TargetRussian(e) || e.TargetIs("EN") != 0; }
// WordDirectionIs with RU or EN compares only the first two characters of the word direction.
bool WordRussianOrEnglish(CEngine& e) { return e.WordDirectionIs("RU") != 0 || e.WordDirectionIs("EN") != 0; }

}  // namespace

// A Russian side uses the ruoem functions of page 866, any other side the oem functions of page
// 850.
short CEngine::IsSourceAlpha(int c) { return SourceRussian(*this) ? isruoemalpha(c) : isoemalpha(c); }
short CEngine::IsTargetAlpha(int c) { return TargetRussian(*this) ? isruoemalpha(c) : isoemalpha(c); }
short CEngine::IsSourceLower(int c) { return SourceRussian(*this) ? isruoemlower(c) : isoemlower(c); }
short CEngine::IsTargetLower(int c) { return TargetRussian(*this) ? isruoemlower(c) : isoemlower(c); }
short CEngine::IsSourceUpper(int c) { return SourceRussian(*this) ? isruoemupper(c) : isoemupper(c); }
short CEngine::IsTargetUpper(int c) { return TargetRussian(*this) ? isruoemupper(c) : isoemupper(c); }

int CEngine::ToTargetUpper(int c) { return TargetRussian(*this) ? toruoemupper(c) : tooemupper(c); }
int CEngine::ToTargetLower(int c) { return TargetRussian(*this) ? toruoemlower(c) : tooemlower(c); }
int CEngine::ToSourceUpper(int c) { return SourceRussian(*this) ? toruoemupper(c) : tooemupper(c); }
int CEngine::ToSourceLower(int c) { return SourceRussian(*this) ? toruoemlower(c) : tooemlower(c); }

char* CEngine::StrTargetUpper(char* s) { return TargetRussian(*this) ? strruoemupr(s) : stroemupr(s); }
char* CEngine::StrTargetLower(char* s) { return TargetRussian(*this) ? strruoemlwr(s) : stroemlwr(s); }
char* CEngine::StrSourceUpper(char* s) { return SourceRussian(*this) ? strruoemupr(s) : stroemupr(s); }
char* CEngine::StrSourceLower(char* s) { return SourceRussian(*this) ? strruoemlwr(s) : stroemlwr(s); }
// The ANSI variants choose by the same test as the OEM ones above.
char* CEngine::StrSourceAnsiUpper(char* s) { return SourceRussian(*this) ? strruansiupr(s) : stransiupr(s); }
char* CEngine::StrSourceAnsiLower(char* s) { return SourceRussian(*this) ? strruansilwr(s) : stransilwr(s); }
char* CEngine::StrTargetAnsiUpper(char* s) { return TargetRussian(*this) ? strruansiupr(s) : stransiupr(s); }
char* CEngine::StrTargetAnsiLower(char* s) { return TargetRussian(*this) ? strruansilwr(s) : stransilwr(s); }

// The converters write into dst (which may be src) and return its NUL.
char* CEngine::SourceAnsiToOem(const char* src, char* dst) {
  // Here an English side also takes the Russian converter. Direction "ENDE" uses strruansitooem,
  // while "DEEN" uses stransitooem for its source.
  return SourceRussianOrEnglish(*this) ? strruansitooem(src, dst) : stransitooem(src, dst);
}
char* CEngine::WordAnsiToOem(const char* src, char* dst) {
  return WordRussianOrEnglish(*this) ? strruansitooem(src, dst) : stransitooem(src, dst);
}
char* CEngine::WordOemToAnsi(const char* src, char* dst) {
  return WordRussianOrEnglish(*this) ? strruoemtoansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::TargetAnsiToOem(const char* src, char* dst) {
  return TargetRussianOrEnglish(*this) ? strruansitooem(src, dst) : stransitooem(src, dst);
}
char* CEngine::SourceOemToAnsi(const char* src, char* dst) {
  return SourceRussianOrEnglish(*this) ? strruoemtoansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::TargetOemToAnsi(const char* src, char* dst) {
  return TargetRussianOrEnglish(*this) ? strruoemtoansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::SourceMacToOem(const char* src, char* dst) {
  // Unlike the ANSI conversions, the Mac ones test for Russian only, so an English side uses the
  // Latin converter.
  return SourceRussian(*this) ? strrumactooem(src, dst) : strmactooem(src, dst);
}
char* CEngine::SourceOemToMac(const char* src, char* dst) {
  return SourceRussian(*this) ? strruoemtomac(src, dst) : stroemtomac(src, dst);
}
char* CEngine::TargetOemToMac(const char* src, char* dst) {
  return TargetRussian(*this) ? strruoemtomac(src, dst) : stroemtomac(src, dst);
}
char* CEngine::SourceAnsiToMac(const char* src, char* dst) {
  // No direct converter is used: the text goes to OEM in dst, then dst is converted in place to
  // Mac, and that second call's NUL is returned.
  if (SourceRussian(*this)) {
    strruansitooem(src, dst);
    return strruoemtomac(dst, dst);
  }
  stransitooem(src, dst);
  return stroemtomac(dst, dst);
}
char* CEngine::TargetAnsiToMac(const char* src, char* dst) {
  if (TargetRussian(*this)) {
    strruansitooem(src, dst);
    return strruoemtomac(dst, dst);
  }
  stransitooem(src, dst);
  return stroemtomac(dst, dst);
}
char* CEngine::TargetMacToAnsi(const char* src, char* dst) {
  if (TargetRussian(*this)) {
    strrumactooem(src, dst);
    return strruoemtoansi(dst, dst);
  }
  strmactooem(src, dst);
  return stroemtoansi(dst, dst);
}
char* CEngine::SourceKoi8ToAnsi(const char* src, char* dst) {
  // A side that is not Russian is converted as if its text were OEM.
  return SourceRussian(*this) ? strkoi8toansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::TargetKoi8ToAnsi(const char* src, char* dst) {
  return TargetRussian(*this) ? strkoi8toansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::SourceKoi8ToOem(const char* src, char* dst) {
  // A side that is not Russian gets a plain copy.
  return SourceRussian(*this) ? strkoi8tooem(src, dst) : Copy(src, dst);
}
char* CEngine::SourceAnsiToKoi8(const char* src, char* dst) {
  return SourceRussian(*this) ? stransitokoi8(src, dst) : stransitooem(src, dst);
}
char* CEngine::TargetAnsiToKoi8(const char* src, char* dst) {
  return TargetRussian(*this) ? stransitokoi8(src, dst) : stransitooem(src, dst);
}
// The OEM to KOI8 and OEM to ISO conversions do not depend on the language.
char* CEngine::SourceOemToKoi8(const char* src, char* dst) { return stroemtokoi8(src, dst); }
char* CEngine::TargetOemToKoi8(const char* src, char* dst) { return stroemtokoi8(src, dst); }
char* CEngine::SourceIsoToAnsi(const char* src, char* dst) {
  return SourceRussian(*this) ? strisotoansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::TargetIsoToAnsi(const char* src, char* dst) {
  return TargetRussian(*this) ? strisotoansi(src, dst) : stroemtoansi(src, dst);
}
char* CEngine::SourceIsoToOem(const char* src, char* dst) {
  return SourceRussian(*this) ? strisotooem(src, dst) : Copy(src, dst);
}
char* CEngine::SourceAnsiToIso(const char* src, char* dst) {
  return SourceRussian(*this) ? stransitoiso(src, dst) : stransitooem(src, dst);
}
char* CEngine::TargetAnsiToIso(const char* src, char* dst) {
  return TargetRussian(*this) ? stransitoiso(src, dst) : stransitooem(src, dst);
}
char* CEngine::SourceOemToIso(const char* src, char* dst) { return stroemtoiso(src, dst); }
char* CEngine::TargetOemToIso(const char* src, char* dst) { return stroemtoiso(src, dst); }

// ---- Input and output lines -------------------------------------------------------

namespace {

// A converter member: it writes src converted into dst and returns dst's NUL.
typedef char* (CEngine::*LineConverter)(const char* src, char* dst);

// The converters of one side of the direction for the code pages 1 to 4.
struct LineConverters {
  // One converter each for pages 1 (ANSI), 2 (Mac), 3 (KOI8) and 4 (ISO).
  LineConverter ansi;
  LineConverter mac;
  LineConverter koi8;
  LineConverter iso;
};

// A line in code page `page` by the converters of one side of the direction;
// page 5 (qwerty) is a copy in the other keyboard layout, any other page a
// plain copy.
char* ConvertLine(CEngine& e, short page, const LineConverters& to, char* (*keyboard)(char*),
                  const char* text, char* buffer) {
  // Pages 0 (oem) and 6 (html) fall to the plain copy; page 5 is copied and then changed in place
  // by the keyboard function. Returns the start of buffer, not its NUL as the converters do.
  switch (page) {
    case 1: (e.*to.ansi)(text, buffer); break;
    case 2: (e.*to.mac)(text, buffer); break;
    case 3: (e.*to.koi8)(text, buffer); break;
    case 4: (e.*to.iso)(text, buffer); break;
    case 5:
      Copy(text, buffer);
      keyboard(buffer);
      break;
    default:
      Copy(text, buffer);
      break;
  }
  return buffer;
}

}  // namespace

char* CEngine::ConvertInput(const char* text, char* buffer) {
  // ANSI input with source RU or EN is converted at once by the Russian converter. Any other case
  // goes by the table: inputCodePage 3 with direction "RUEN" calls SourceKoi8ToOem, which uses
  // strkoi8tooem.
  if (block.inputCodePage == 1 && (SourceIs("RU") != 0 || SourceIs("EN") != 0)) {
    strruansitooem(text, buffer);
    return buffer;
  }
  return ConvertLine(*this, block.inputCodePage,
                     {&CEngine::SourceAnsiToOem, &CEngine::SourceMacToOem,
                      &CEngine::SourceKoi8ToOem, &CEngine::SourceIsoToOem},
                     strruscase, text, buffer);
}

char* CEngine::ConvertOutput(const char* text, char* buffer) {
  // Output is converted from OEM with the source-side converters, and strlatcase serves page 5.
  if (block.outputCodePage == 1 && (SourceIs("RU") != 0 || SourceIs("EN") != 0)) {
    strruoemtoansi(text, buffer);
    return buffer;
  }
  return ConvertLine(*this, block.outputCodePage,
                     {&CEngine::SourceOemToAnsi, &CEngine::SourceOemToMac,
                      &CEngine::SourceOemToKoi8, &CEngine::SourceOemToIso},
                     strlatcase, text, buffer);
}

char* CEngine::ConvertTargetOutput(const char* text, char* buffer) {
  // As ConvertOutput but with the target-side converters and without the ANSI shortcut.
  return ConvertLine(*this, block.outputCodePage,
                     {&CEngine::TargetOemToAnsi, &CEngine::TargetOemToMac,
                      &CEngine::TargetOemToKoi8, &CEngine::TargetOemToIso},
                     strlatcase, text, buffer);
}
