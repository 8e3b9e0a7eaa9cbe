// The option interpreter: one option token (a sign, a letter, further
// characters) changes fields of the settings block; a token without a sign
// names the input and output files.  Also the two list parsers that options
// call (user dictionaries, label names) and the writer of the dictionary
// list as option text.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "app/engine.h"
#include "app/registry.h"
#include "foundation/codepage.h"
#include "foundation/strlex.h"
#include "foundation/util.h"
#include "lexicon/dicsys.h"
#include "platform/strings.h"

namespace {

// Delimiters of the user-dictionary list and of the label-name list.
const char kListDelimiters[] = ";, \t)";

// Entries of a dictionary list that may hold a dictionary.
constexpr int kDicListUsed = 10;

// Results of an option.
constexpr short kAccepted = 0;
constexpr short kBadValue = 2;
constexpr short kNoCharge = 3;
constexpr short kNoName = 4;

bool IsWhite(char c) { return c != '\0' && isspace_(static_cast<unsigned char>(c)) != 0; }
char Upper(char c) { return static_cast<char>(toupper_(static_cast<unsigned char>(c))); }

// A switch character: '-' turns the field off, anything else (NUL too) on.
std::int16_t Switch(char c) { return c == '-' ? 0 : 1; }

// Whether text fits a field of the given width with its NUL.
bool Fits(const char* text, std::size_t width) { return std::strlen(text) < width; }

void CopyField(char* field, std::size_t width, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= width) n = width - 1;
  std::memmove(field, text, n);
  field[n] = '\0';
}

// A number of an option.  Read at 32 bits also for the 16-bit fields, so
// that a value beyond 16 bits fails its range check instead of wrapping
// into it.
long Number(const char* text) { return convert_lnumber(text); }

// A charge per word whose amount stays a finite number for any count of
// words the statistics can hold (a 32-bit count; the amount is a float, and
// 2^32 leaves room for its rounding).
bool ChargeInRange(const char* text) {
  const double charge = std::atof(text);
  return std::isfinite(charge) && std::fabs(charge) <= std::numeric_limits<float>::max() / 4294967296.0;
}

// Code page of a name of options FI and FO, compared ignoring case with
// the whole text; anything else (also "oem" and an empty text) is 0.
std::int16_t CodePageOfName(const char* name) {
  static const char* const kNames[] = {"ansi", "mac", "koi8", "iso", "qwerty", "html"};
  for (int i = 0; i < 6; ++i) {
    if (plat::StrICmp(name, kNames[i]) == 0) return static_cast<std::int16_t>(i + 1);
  }
  return 0;
}

// Unloads the dictionary of a list entry and frees its path.
void ClearDicListEntry(DictionarySystem* sys, DicListEntry* entry) {
  if (entry->path == nullptr) return;
  if (sys != nullptr) dic_unload(sys, entry->path, 0);
  std::free(entry->path);
  entry->path = nullptr;
}

}  // namespace

short CEngine::ParseOption(char* token) {
  if (token == nullptr) return kAccepted;
  if (token[0] == '\0' || std::strchr(optionSigns, token[0]) == nullptr) {
    // A name token: its words are the names.
    CStrLex words(" \t");
    std::string first(std::strlen(token) + 1, '\0');
    std::string second(first.size(), '\0');
    if (words.First(token, first.data(), first.size()) == nullptr) return kAccepted;
    const bool hasSecond = words.Next(second.data(), second.size()) != nullptr;
    const char* w = first.c_str();
    if (inputFromFile != 0) {
      if (!Fits(w, kNameWidth)) return kBadValue;
      SetOutputName(w);
      outputToFile = 1;
      return kAccepted;
    }
    // Every name must fit its field before anything changes.
    const bool prefixed = w[0] == '#' || w[0] == '+';
    if (w[0] != '@' && !Fits(prefixed ? w + 1 : w, kNameWidth)) return kBadValue;
    if (hasSecond && !Fits(second.c_str(), kNameWidth)) return kBadValue;
    if (w[0] == '@') {
      ReadOptionsFile(w + 1);
    } else if (w[0] == '#') {
      SetWordsListName(w + 1);
    } else if (w[0] == '+') {
      SetPrefixListName(w + 1);
    } else {
      SetInputName(w);
      inputFromFile = 1;
      commandLineError = LoadProject(w);
      if (commandLineError == 0) {
        userDicCount = 0;
        labelListCount = 0;
      }
    }
    if (hasSecond) {
      SetOutputName(second.c_str());
      outputToFile = 1;
    }
    return kAccepted;
  }

  // A sign alone, or followed by white space, is the console name (never an
  // option with a blank letter); what follows the white space is read on as
  // a token of its own ("- out.txt": standard input, output out.txt).
  if (token[1] == '\0' || IsWhite(token[1])) {
    if (token[0] == '/') return kBadValue;
    if (inputFromFile == 0) {
      SetInputName("-");
      inputFromFile = 1;
    } else if (outputToFile == 0) {
      SetOutputName("-");
      outputToFile = 1;
    } else {
      return kBadValue;
    }
    char* rest = token + 1;
    while (IsWhite(*rest)) ++rest;
    return *rest != '\0' ? ParseOption(rest) : kAccepted;
  }

  const char letter = Upper(token[1]);
  const char m1 = token[2];
  const char m2 = m1 != '\0' ? token[3] : '\0';
  const char u1 = Upper(m1);
  const char u2 = Upper(m2);
  // The value from m2 (the letter and one more character skipped) and the
  // value after m2; both empty past the end of the token.
  const char* fromM2 = m1 != '\0' ? token + 3 : token + 2;
  const char* afterM2 = m2 != '\0' ? token + 4 : fromM2;
  SettingsBlock& b = block;

  switch (letter) {
    case '#':
      if (m1 != '\0' && m2 != '\0' && !Fits(fromM2, sizeof b.tagFilter)) return kBadValue;
      if (m1 == '-') {
        b.tagFilterOn = 0;
      } else if (m1 == '+' || IsWhite(m1)) {
        b.tagFilterOn = 1;
      }
      if (m1 == '\0' || m2 == '\0') return kBadValue;
      if (plat::StrICmp(fromM2, "all") == 0) {
        b.tagFilter[0] = '\0';
      } else {
        CopyField(b.tagFilter, sizeof b.tagFilter, fromM2);
      }
      return kAccepted;

    case '$': {
      if (m1 == '\0' || m2 == '\0') return kNoCharge;
      const char* text = token + 2;
      if (IsWhite(*text)) ++text;
      if (!Fits(text, sizeof b.chargeText)) return kBadValue;
      if (!ChargeInRange(text)) return kBadValue;
      SetChargeText(text);
      return kAccepted;
    }

    case '<':
    case '>':
    case '{':
    case '}': {
      if (m1 == '\0') return kAccepted;
      char* marker = letter == '<'   ? b.startMarker
                     : letter == '>' ? b.endMarker
                     : letter == '{' ? b.openBracket
                                     : b.closeBracket;
      marker[0] = m1;
      marker[1] = m2;
      marker[2] = '\0';
      return kAccepted;
    }

    case '?':
      HelpRequested = 1;
      return kAccepted;

    case '@':
      b.switchAt = Switch(m1);
      return kAccepted;

    case 'A':
      if (u1 == 'M') {
        b.useLabels = Switch(m2);
      } else if (u1 == 'R') {
        b.switchAR = Switch(m2);
      } else {
        b.outputMode = 'A';
      }
      return kAccepted;

    case 'B':
      if (m1 == '-') {
        b.beepAtEnd = 0;
      } else if (u1 == 'I') {
        // nothing
      } else if (u1 == 'W') {
        b.switchBW = Switch(m2);
      } else {
        b.beepAtEnd = 1;
      }
      return kAccepted;

    case 'C':
      if (m1 == '\0' || m2 == '\0') return kAccepted;
      if ((u1 == 'E' || u1 == 'R' || u1 == 'D' || u1 == 'F' || isdigit_(static_cast<unsigned char>(m1)) ||
           IsWhite(m1)) &&
          std::strchr(token + 2, '.') != nullptr) {
        // The list follows the four characters after the letter.
        const char* list = std::strlen(token) > 6 ? token + 6 : "";
        ParseUserDictionaries(token + 2, list);
        return kAccepted;
      }
      if (u1 == 'E') {
        b.lastColumn = static_cast<std::int32_t>(Number(fromM2) - 1);
      } else if (u1 == 'B') {
        b.firstColumn = static_cast<std::int32_t>(Number(fromM2) - 1);
      }
      return kAccepted;

    case 'D': {
      if (m1 == '\0' || m2 == '\0') return kNoName;
      // The directory and the separator that may be appended must fit.
      const std::size_t n = std::strlen(fromM2);
      const char last = fromM2[n - 1];
      if (n + (last == '/' || last == '\\' ? 0 : 1) >= sizeof b.dicDir) return kBadValue;
      SetDicDir(fromM2);
      return kAccepted;
    }

    case 'E':
      if (u1 == 'E') {
        if (m2 == '-') {
          b.switchEE = 0;
        } else {
          b.collectNew = 1;
          b.switchEE = 1;
        }
      } else if (u1 == 'S') {
        long n;
        if (m2 == '\0' || m2 == '+') {
          n = 6;
        } else if (m2 == '-') {
          n = 0;
        } else {
          n = Number(afterM2);
          if (n < 3 || n > 15) return kBadValue;
        }
        SetEndSpaces(static_cast<short>(n));
      } else if (u1 == 'W') {
        if (m2 == '\0' || m2 == '+') {
          b.shortLineRecords = 5;
        } else if (m2 == '-') {
          b.shortLineRecords = 0;
        } else {
          const long n = Number(afterM2);
          if (n < 0 || n > 0x7FFF) return kBadValue;
          b.shortLineRecords = static_cast<std::int16_t>(n);
        }
      } else if (m1 == '-') {
        b.collectNew = 0;
      } else {
        b.collectNew = 1;
      }
      return kAccepted;

    case 'F':
      if (m1 == '-') {
        b.lineLayout = 0;
      } else if (u1 == 'L') {
        b.switchFL = Switch(m2);
      } else if (u1 == 'I') {
        b.inputCodePage = CodePageOfName(afterM2);
      } else if (u1 == 'O') {
        b.outputCodePage = CodePageOfName(afterM2);
      } else {
        b.lineLayout = 1;
      }
      return kAccepted;

    case 'G':
      b.noParse = m1 == '-' ? 1 : 0;
      return kAccepted;

    case 'H':
      if (u1 == 'R') {
        b.helpLanguage = 1;
      } else if (u1 == 'E') {
        b.helpLanguage = 0;
      } else {
        HelpRequested = 1;
      }
      return kAccepted;

    case 'I': {
      if (m1 == '\0' || m2 == '\0') return kNoName;
      if (m2 == '@') {
        ReadOptionsFile(afterM2);
        return kAccepted;
      }
      if (m2 == '#' || m2 == '+') {
        if (!Fits(afterM2, kNameWidth)) return kBadValue;
        if (m2 == '#') {
          SetWordsListName(afterM2);
        } else {
          SetPrefixListName(afterM2);
        }
        return kAccepted;
      }
      if (!Fits(fromM2, kNameWidth)) return kBadValue;
      const std::string name(fromM2);
      SetInputName(name.c_str());
      inputFromFile = 1;
      if (name[0] != '-') {
        // A project name loads the project, which marks its dictionary
        // list as given.  An ordinary text file leaves the list alone, so
        // that the default dictionaries are loaded as for a name token.
        commandLineError = LoadProject(name.c_str());
        if (commandLineError == 0) {
          userDicCount = 0;
          labelListCount = 0;
        }
      }
      return kAccepted;
    }

    case 'J':
      if (m1 == '\0' || m2 == '\0') return kNoName;
      if (!Fits(fromM2, sizeof b.userDicName)) return kBadValue;
      CopyField(b.userDicName, sizeof b.userDicName, fromM2);
      return kAccepted;

    case 'L': {
      if (u1 == 'A') {
        b.transliterateBlocks = Switch(m2);
        return kAccepted;
      }
      if (m1 == '-') {
        b.transliterate = 0;
        return kAccepted;
      }
      if (m1 == '+' || m1 == '\0' || m2 == '\0') {
        b.transliterate = 1;
        return kAccepted;
      }
      if (IsWhite(m1)) {
        // A language: the upper-case E or R as typed and the letter after
        // it.  Without that second letter the direction would be cut short,
        // so such a value is refused.
        if ((m2 == 'E' || m2 == 'R') && token[4] != '\0') {
          b.direction[0] = m2;
          b.direction[1] = token[4];
          return kAccepted;
        }
        return kBadValue;
      }
      // The modifier first: a value is read (and its bad digits reported)
      // only for one that takes it.
      if (std::strchr("IOBEHS", u1) == nullptr) return kBadValue;
      const long n = Number(fromM2);
      switch (u1) {
        case 'I':
          if (n < 0 || n > 3072) return kBadValue;
          b.inputLeftMargin = static_cast<std::int16_t>(n);
          return kAccepted;
        case 'O':
          if (n < 0 || n > 3072) return kBadValue;
          b.outputLeftMargin = static_cast<std::int16_t>(n);
          return kAccepted;
        case 'B':
          b.firstLine = static_cast<std::int32_t>(n - 1);
          return kAccepted;
        case 'E':
          b.lastLine = static_cast<std::int32_t>(n - 1);
          return kAccepted;
        case 'H':
          if (n < 5 || n > 25) return kBadValue;
          b.maxLines = static_cast<std::int16_t>(n);
          return kAccepted;
        case 'S':
          if (n < 81 || n > 3072) return kBadValue;
          b.maxLineLength = static_cast<std::int16_t>(n + 1);
          return kAccepted;
        default:
          return kBadValue;
      }
    }

    case 'M':
      if (u1 == 'M') {
        b.labelAlternatives = Switch(m2);
      } else if (u1 == 'A') {
        b.multipleMeanings = Switch(m2);
      } else if (m1 == '-') {
        b.switchM = 0;
      } else if (u1 == 'R') {
        b.msgLanguage = 1;
      } else if (u1 == 'E') {
        b.msgLanguage = 0;
      } else {
        b.switchM = 1;
      }
      return kAccepted;

    case 'N':
      b.outputMode = 'N';
      return kAccepted;

    case 'O':
      if (m1 == '\0') return kNoName;
      if (m1 == '+') {
        b.switchO = 1;
      } else if (m1 == '-') {
        b.switchO = 0;
      } else {
        if (!Fits(fromM2, kNameWidth)) return kBadValue;
        const std::string name(fromM2);
        SetOutputName(name.c_str());
        outputToFile = 1;
      }
      return kAccepted;

    case 'P':
      if (m1 == '-') {
        b.specialChars = 0;
      } else if (m1 != '\0' && m2 != '\0' && m1 != '+') {
        if (u1 == 'E') {
          b.endPositionLimit = static_cast<std::int32_t>(Number(fromM2));
        } else {
          b.startPosition = static_cast<std::int32_t>(Number(fromM2));
        }
      } else {
        b.specialChars = 1;
      }
      return kAccepted;

    case 'Q':
      if (m1 == '-') {
        b.switchQ = 0;
      } else if (m1 == '?') {
        b.switchQQuery = Switch(m2);
      } else {
        b.switchQ = 1;
      }
      return kAccepted;

    case 'R': {
      const long n = Number(fromM2);
      if (u1 == 'I') {
        if (n < 0 || n > 3072) return kBadValue;
        b.inputRightMargin = static_cast<std::int16_t>(n);
      } else {
        if (n < 25 || n > 3072) return kBadValue;
        b.outputRightMargin = static_cast<std::int16_t>(n);
      }
      return kAccepted;
    }

    case 'S':
      if (u1 == 'I') {
        b.switchSI = Switch(m2);
      } else if (u1 == 'O') {
        b.echoToStderr = Switch(m2);
      } else if (u1 == 'E') {
        b.showBanner = Switch(m2);
      } else if (u1 == 'M') {
        b.switchSM = Switch(m2);
      } else if (u1 == 'L') {
        if (m2 == '-') {
          b.labelListSwitch = 0;
        } else if (m2 == '+' || IsWhite(m2)) {
          b.labelListSwitch = 1;
        }
        if (m2 != '\0' && IsWhite(token[4])) {
          ParseNameList(token + 4, nullptr);
        } else {
          b.labelList[0] = '\0';
        }
      } else if (u1 == 'T') {
        b.switchS = Switch(m2);
      } else {
        b.switchS = 1;
      }
      return kAccepted;

    case 'T':
      if (u1 == 'U') {
        b.switchTU = u2 == '-' ? 0 : static_cast<unsigned char>(u2);
      } else {
        b.noTranslate = 'T';
      }
      return kAccepted;

    case 'U':
      if (m1 == '-') {
        b.logUnknown = 0;
      } else if (u1 == 'W') {
        b.switchUW = Switch(m2);
      } else {
        b.logUnknown = 1;
      }
      return kAccepted;

    case 'W':
      if (u1 == 'I') {
        b.writeSourceLines = Switch(m2);
      } else if (u1 == 'W') {
        b.echoToStderr = Switch(m2);
      } else if (u1 == 'M') {
        b.switchWM = Switch(m2);
      } else {
        b.outputFileSwitch = Switch(m2);
      }
      return kAccepted;

    case 'X':
      b.outputTransliterate = Switch(m1);
      return kAccepted;

    case '\\':
      if (u1 == 'N') {
        b.onePerLine = Switch(m2);
      } else if (u1 == 'T') {
        b.switchBackslashT = Switch(m2);
      } else {
        b.onePerLine = 0;
      }
      return kAccepted;

    default:
      return kAccepted;
  }
}

short CEngine::ParseUserDictionaries(const char* slotText, const char* list) {
  if (list == nullptr || CurrentDicList == nullptr) return 0;
  const bool oneEntry = slotText != nullptr && isdigit_(static_cast<unsigned char>(slotText[0])) != 0;
  int i;
  if (oneEntry) {
    i = slotText[0] - '0';
  } else {
    if (userDicCount == 0) {
      for (int k = 0; k < kDicListUsed; ++k) ClearDicListEntry(dicsys, &CurrentDicList[k]);
    }
    i = userDicCount;
  }

  bool stored = false;
  CStrLex lex(kListDelimiters);
  std::string item(std::strlen(list) + 1, '\0');
  for (const char* t = lex.First(list, item.data(), item.size()); t != nullptr && i < kDicListUsed;
       t = lex.Next(item.data(), item.size())) {
    ClearDicListEntry(dicsys, &CurrentDicList[i]);
    // path[:type]
    unsigned char type = 0;
    std::string path = item.c_str();
    const std::size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
      // The low byte of the number; a number too long for 32 bits is held
      // at their range rather than overflowing.
      type = static_cast<unsigned char>(ParseDecimal(path.c_str() + colon + 1));
      path.resize(colon);
    }
    CurrentDicList[i].type = type;
    CurrentDicList[i].path = zr_misc_strdup(path.c_str());
    if (oneEntry) {
      stored = CurrentDicList[i].path != nullptr;
      break;
    }
    if (CurrentDicList[i].path != nullptr) {
      stored = true;
      ClearDicListEntry(dicsys, &CurrentDicList[i + 1]);  // the end of the list
      ++userDicCount;
    }
    i = userDicCount;
  }
  // A list that fills all ten entries counts as given like a shorter one.
  if (i >= kDicListUsed && !stored) return 0;
  dicListSet = 1;
  return 1;
}

short CEngine::ParseNameList(const char* list, char* area) {
  if (list == nullptr) return 0;
  if (area == nullptr) {
    area = block.labelList;
    labelList2 = block.labelList2;
  }
  if (list[0] == '\0') {
    area[0] = '\0';
    return 0;
  }
  if (labelListCount == 0) {
    for (std::size_t k = 0; k < kLabelListEntries; ++k) area[k * kLabelListEntryWidth] = '\0';
  }
  CStrLex lex(kListDelimiters);
  for (const char* t = lex.First(list); t != nullptr && labelListCount < static_cast<short>(kLabelListEntries);
       t = lex.Next()) {
    char* entry = area + static_cast<std::size_t>(labelListCount) * kLabelListEntryWidth;
    std::size_t n = static_cast<std::size_t>(lex.LastLen());
    if (n > kLabelListEntryWidth - 1) n = kLabelListEntryWidth - 1;
    std::memcpy(entry, t, n);
    entry[n] = '\0';
    ++labelListCount;
  }
  return 1;
}

std::string CEngine::FormatUserDictionaries() {
  std::string text;
  if (CurrentDicList == nullptr) return text;
  char direction[kDirectionWidth];
  CopyField(direction, sizeof direction, block.direction);
  strupr_(direction);
  for (int k = 0; k < kDicListUsed; ++k) {
    const DicListEntry& e = CurrentDicList[k];
    if (e.path == nullptr) continue;
    if (k == 0) {
      text += "\n-C";
      text += direction;
      text += ' ';
    } else {
      text += ';';
    }
    text += e.path;
    text += ':';
    text += std::to_string(static_cast<int>(e.type));
  }
  return text;
}

char* CEngine::FormatUserDictionaries(char* buffer, std::size_t cap) {
  if (buffer == nullptr || cap == 0) return buffer;
  // Appended entry by entry; an entry that does not fit ends the text.
  const std::string text = FormatUserDictionaries();
  std::size_t used = strnlen(buffer, cap - 1);
  buffer[used] = '\0';
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = text.find(';', pos + 1);
    if (next == std::string::npos) next = text.size();
    const std::size_t n = next - pos;
    if (used + n >= cap) break;
    std::memcpy(buffer + used, text.data() + pos, n);
    used += n;
    buffer[used] = '\0';
    pos = next;
  }
  return buffer;
}
