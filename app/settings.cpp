// Defaults, name binding and accessors of the settings block.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/engine.h"
#include "foundation/util.h"
#include "platform/strings.h"

namespace {

// Copies text into a field of the given width, cut to width - 1 characters.
char* CopyField(char* field, std::size_t width, const char* text) {
  // A null text stores an empty string. The width must be at least 1, because width - 1 is the
  // longest text kept.
  if (text == nullptr) text = "";
  std::size_t n = std::strlen(text);
  // For example, width 4 and "abcdef" give n = 3, so the field holds "abc" with its NUL at index
  // 3.
  if (n >= width) n = width - 1;
  // memmove keeps the copy correct even when text lies inside field.
  std::memmove(field, text, n);
  field[n] = '\0';
  return field;
}

// Copies a directory into a field and appends a separator when it lacks one.
char* CopyDir(char* field, std::size_t width, const char* dir) {
  CopyField(field, width, dir);
  return set_pathsep(field, width);
}

}  // namespace

// FIELD passes a block field together with its full array size, so each CopyField call cuts text
// to that field's own width; it gives the right size only for array fields, not for pointers.
#define FIELD(f) block.f, sizeof(block.f)

short CEngine::SetDefaults() {
  block.ownedBuffer1 = 0;
  block.ownedBuffer2 = 0;
  block.stored288 = 0;
  // A direction that is already set is kept; only an empty one gets "DEEN". SetDefaultFileNames
  // and BindFileNames below read it.
  if (block.direction[0] == '\0') CopyField(FIELD(direction), "DEEN");
  CopyField(FIELD(inputName), "*.*");
  // These references point into block, so later writes to the fields show through them.
  inputNameRef = block.inputName;
  CopyField(FIELD(outputName), "*.*");
  outputNameRef = block.outputName;
  // The list names must be filled in before BindFileNames points the engine's name pointers at
  // them and copies direction into wordDirection.
  SetDefaultFileNames(block.direction);
  block.stored274 = 0;
  BindFileNames();
  // userDicName still points at this field after BindFileNames, so it reads as empty from here on.
  block.userDicName[0] = '\0';
  block.inputKind = 'F';
  block.projectName[0] = '\0';
  block.programDir[0] = '\0';
  block.dicDir[0] = '\0';
  block.helpFile[0] = '\0';
  block.startDir[0] = '\0';
  block.tempDir[0] = '\0';

  // Switches and numbers.  The unknown-word log, the transliteration of
  // entries, the '@' switch and the run fields keep what they hold.
  block.switchS = 0;
  block.collectNew = 0;
  block.labelAlternatives = 0;
  block.switchTU = 0;
  block.helpLanguage = 0;
  block.msgLanguage = 0;
  block.inputCodePage = 0;
  block.outputCodePage = 0;
  block.switchO = 1;
  block.switchQ = 0;
  block.switchQQuery = 0;
  block.outputMode = 'A';
  block.beepAtEnd = 1;
  block.switchSI = 0;
  block.echoToStderr = 0;
  block.switchFL = 0;
  block.writeSourceLines = 0;
  block.outputFileSwitch = 0;
  block.lineLayout = 0;
  block.specialChars = 0;
  block.switchEE = 0;
  block.stored4736 = 0;
  block.switchM = 1;
  block.switchUW = 0;
  block.switchAR = 1;
  block.useLabels = 1;
  block.outputLeftMargin = 0;
  block.outputRightMargin = 72;
  block.stored4752 = 1;
  block.outputTransliterate = 0;
  block.transliterateBlocks = 0;
  block.inputLeftMargin = 0;
  // maxLineLength below is 3073, one more than this input right margin of 3072.
  block.inputRightMargin = 3072;
  block.switchSM = 0;
  block.multipleMeanings = 0;
  block.switchWM = 0;
  block.stored4770 = 0;
  block.stored4772 = 0;
  block.stored4774 = 1;
  block.switchBackslashT = 0;
  block.noParse = 0;
  block.showBanner = 1;
  block.stored4782 = 0;
  block.onePerLine = 0;
  block.maxLines = 20;
  block.maxLineLength = 3073;
  block.shortLineRecords = 0;
  block.endSpaces = 0;
  // endSpacesText holds six blanks while endSpaces is 0; SetEndSpaces rewrites both together.
  CopyField(FIELD(endSpacesText), "      ");
  block.startPosition = -1;
  block.endPositionLimit = -1;
  block.firstLine = 0;
  block.lastLine = 0;
  block.firstColumn = 0;
  block.lastColumn = 0;
  block.labelListSwitch = 1;
  block.labelList[0] = '\0';
  block.reserved4982[0] = '\0';
  block.labelList2[0] = '\0';
  block.reserved5270[0] = '\0';
  block.tagFilterOn = 1;
  CopyField(FIELD(tagFilter), "VN");
  CopyField(FIELD(entryTypes), "all");
  CopyField(FIELD(startMarker), "{~");
  CopyField(FIELD(endMarker), "~}");
  CopyField(FIELD(openBracket), "{");
  CopyField(FIELD(closeBracket), "}");
  block.switchBW = 0;
  block.savedOutputFileSwitch = 0;
  block.stored5562 = 0;
  block.readCount = 0;
  block.runFactor = 0;

  ResetStatistics();
  // 0.1f matches the text ".10" set next. SetChargeText keeps the pair in step by parsing the
  // text.
  block.chargePerWord = 0.1f;
  CopyField(FIELD(chargeText), ".10");
  block.showCounts = 1;
  block.showFound = 1;
  block.showPercent = 1;
  block.showSpeed = 1;
  block.showTime = 1;
  block.showCharge = 1;
  block.stored5741 = 1;
  block.stored5743 = 0;
  block.stored5745 = 1;
  block.stored5747 = 1;
  block.stored5749 = 1;
  // This always returns 1.
  return 1;
}

// The names are the same for every direction.
char* CEngine::SetDefaultFileNames(const char* /*direction*/) {
  CopyField(FIELD(logName1), "unkndeen.unw");
  CopyField(FIELD(logName2), "unknen.ung");
  CopyField(FIELD(prefixListName), "prefdeen.pre");
  CopyField(FIELD(wordsListName), "words.not");
  CopyField(FIELD(changesListName), "changes.cha");
  // The returned pointer is the spellListName field.
  return CopyField(FIELD(spellListName), "spell_de.cha");
}

void CEngine::BindFileNames() {
  wordsListName = block.wordsListName;
  // The current dictionary list is reset to the first entry of DicLists.
  CurrentDicList = DicLists[0];
  // A project load thus always ends with the default log names.
  CopyField(FIELD(logName1), "unkndeen.unw");
  CopyField(FIELD(logName2), "unknen.ung");
  userDicName = block.userDicName;
  prefixListName = block.prefixListName;
  labelList = block.labelList;
  labelList2 = block.labelList2;
  inputNameRef = block.inputName;
  outputNameRef = block.outputName;
  // wordDirection gets a copy of direction, cut to wordDirection's own width.
  CopyField(FIELD(wordDirection), block.direction);
}

// Every field is zeroed, so every name becomes an empty string. Reference pointers such as
// inputNameRef still point at the zeroed fields.
void CEngine::ClearSettings() { std::memset(&block, 0, sizeof block); }

void CEngine::SetShortLineRecords(short n) {
  // A negative count is ignored; zero is accepted.
  if (n >= 0) block.shortLineRecords = n;
}

short CEngine::SetEndSpaces(short n) {
  // Only 0 or 3 to 15 are accepted. Any other value leaves the setting unchanged and returns the
  // old one, so 2 returns the current endSpaces, while 5 writes five blanks. endSpacesText needs
  // at least 16 bytes for n = 15.
  if (n != 0 && (n < 3 || n > 15)) return block.endSpaces;
  block.endSpaces = n;
  std::memset(block.endSpacesText, ' ', static_cast<std::size_t>(n));
  block.endSpacesText[n] = '\0';
  return n;
}

void CEngine::SetOutputFileSwitch(short v) {
  block.outputFileSwitch = v;
  // The saved copy is written together with the switch, so both always hold the same value after
  // this call.
  block.savedOutputFileSwitch = v;
}

char* CEngine::SetInputName(const char* name) {
  // The reference is refreshed to the cut copy held in block.
  inputNameRef = CopyField(FIELD(inputName), name);
  return inputNameRef;
}
char* CEngine::SetOutputName(const char* name) {
  outputNameRef = CopyField(FIELD(outputName), name);
  return outputNameRef;
}
char* CEngine::SetProjectName(const char* name) { return CopyField(FIELD(projectName), name); }
char* CEngine::SetLogName1(const char* name) { return CopyField(FIELD(logName1), name); }
char* CEngine::SetLogName2(const char* name) { return CopyField(FIELD(logName2), name); }
const char* CEngine::GetWordsListName() {
  // Rebinding first means this call also resets both log names and every name pointer.
  BindFileNames();
  return wordsListName;
}
char* CEngine::SetWordsListName(const char* name) { return CopyField(FIELD(wordsListName), name); }
char* CEngine::SetChangesListName(const char* name) { return CopyField(FIELD(changesListName), name); }
char* CEngine::SetPrefixListName(const char* name) { return CopyField(FIELD(prefixListName), name); }
char* CEngine::SetProgramDir(const char* dir) { return CopyDir(FIELD(programDir), dir); }
char* CEngine::SetDicDir(const char* dir) { return CopyDir(FIELD(dicDir), dir); }
char* CEngine::SetStartDir(const char* dir) { return CopyDir(FIELD(startDir), dir); }
// The help file goes through CopyDir too, so it also gets a separator appended when it lacks one.
char* CEngine::SetHelpFile(const char* dir) { return CopyDir(FIELD(helpFile), dir); }
char* CEngine::SetTempDir(const char* dir) { return CopyDir(FIELD(tempDir), dir); }

CListFile* CEngine::GetPrefixList() {
  // This returns null when there is no owner.
  return owner != nullptr ? owner->prefixList : nullptr;
}

char* CEngine::SetEntryTypes(const char* text) {
  // A null text, an empty text or "all" in any letter case is stored as lowercase "all"; for
  // example, "ALL" becomes "all".
  if (text == nullptr || text[0] == '\0' || plat::StrICmp(text, "all") == 0) text = "all";
  return CopyField(FIELD(entryTypes), text);
}

char* CEngine::SetChargeText(const char* text) {
  CopyField(FIELD(chargeText), text);
  // The charge is parsed from the stored, possibly cut, text. For example, ".25" gives 0.25f, and
  // atof gives 0 for text that is not a number.
  block.chargePerWord = static_cast<float>(std::atof(block.chargeText));
  return block.chargeText;
}

namespace {

char* FormatMargins(char* buffer, std::size_t cap, int left, int right) {
  // Left 0 and right 72 give "0000 0072". snprintf cuts the text to cap - 1 characters, so the
  // full form needs a cap of at least 10.
  if (buffer != nullptr && cap > 0) std::snprintf(buffer, cap, "%04d %04d", left, right);
  return buffer;
}

// Left margin: the number at the start; right: the number after the last blank.
bool ParseMargins(const char* text, std::int16_t* left, std::int16_t* right) {
  if (text == nullptr) return false;
  const char* last = std::strrchr(text, ' ');
  // Text without a blank fails and leaves both outputs untouched. For "10 60", left is read from
  // "10" and right from "60".
  if (last == nullptr) return false;
  *left = static_cast<std::int16_t>(ParseDecimal(text));
  *right = static_cast<std::int16_t>(ParseDecimal(last + 1));
  return true;
}

}  // namespace

char* CEngine::FormatOutputMargins(char* buffer, std::size_t cap) {
  return FormatMargins(buffer, cap, block.outputLeftMargin, block.outputRightMargin);
}
char* CEngine::FormatInputMargins(char* buffer, std::size_t cap) {
  return FormatMargins(buffer, cap, block.inputLeftMargin, block.inputRightMargin);
}
short CEngine::ParseOutputMargins(const char* text) {
  std::int16_t l, r;
  // On failure the margins stay as they were and 0 is returned.
  if (!ParseMargins(text, &l, &r)) return 0;
  block.outputLeftMargin = l;
  block.outputRightMargin = r;
  return 1;
}
short CEngine::ParseInputMargins(const char* text) {
  std::int16_t l, r;
  if (!ParseMargins(text, &l, &r)) return 0;
  // Both input margins are written only after a successful parse, so they always change as a pair.
  block.inputLeftMargin = l;
  block.inputRightMargin = r;
  return 1;
}
