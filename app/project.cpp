// Project files: loading (a complete replacement of the settings, the
// dictionary list and the lists) and the writer of the same format.
//
// A project file comes from outside: every length is checked before it is
// used, and the settings block it carries is made safe before it replaces
// the current one.
#include "app/project.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/engine.h"
#include "app/messages.h"
#include "foundation/codepage.h"
#include "foundation/findbuffer.h"
#include "foundation/util.h"
#include "lexicon/dicsys.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

// Taken from the first header read whose value at 84 is nonzero; until
// then every load replaces the banner title.  The byte is kept and not read.
std::int32_t projectMark = 0;
unsigned char projectByte = 0;

// The largest text part a body can announce.
constexpr std::size_t kMaxTextLength = 0xFFFF;

unsigned short GetU16(const unsigned char* p) { return static_cast<unsigned short>(p[0] | (p[1] << 8)); }

std::int32_t GetS32(const unsigned char* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

void PutU16(unsigned char* p, unsigned short v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void PutS32(unsigned char* p, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// Copies at most max characters of text (it stops at a NUL) and a NUL.
void CopyText(char* dest, const char* text, std::size_t max) {
  const std::size_t n = strnlen(text, max);
  std::memcpy(dest, text, n);
  dest[n] = '\0';
}

template <std::size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

// The fields are packed: they are read and written by value, never
// through a pointer.
std::int16_t Clamped(std::int16_t value, int low, int high) {
  return static_cast<std::int16_t>(value < low ? low : value > high ? high : value);
}

// Makes a block read from a file safe to use: every text field ends inside
// its width, the numbers lie in their ranges, the pointer slots and the
// fields a load clears are 0.
void SanitizeBlock(SettingsBlock* b) {
  Terminate(b->direction);
  Terminate(b->secondDirection);
  Terminate(b->userDicName);
  Terminate(b->prefixListName);
  Terminate(b->wordsListName);
  Terminate(b->extraFileName);
  Terminate(b->inputName);
  Terminate(b->outputName);
  Terminate(b->projectName);
  Terminate(b->programDir);
  Terminate(b->dicDir);
  Terminate(b->helpFile);
  Terminate(b->startDir);
  Terminate(b->tempDir);
  Terminate(b->logName1);
  Terminate(b->logName2);
  Terminate(b->changesListName);
  Terminate(b->endSpacesText);
  for (std::size_t k = 0; k < kLabelListWidth / kLabelListEntryWidth; ++k) {
    b->labelList[k * kLabelListEntryWidth + kLabelListEntryWidth - 1] = '\0';
    b->labelList2[k * kLabelListEntryWidth + kLabelListEntryWidth - 1] = '\0';
  }
  Terminate(b->labelList);
  Terminate(b->labelList2);
  Terminate(b->tagFilter);
  Terminate(b->entryTypes);
  Terminate(b->startMarker);
  Terminate(b->endMarker);
  Terminate(b->openBracket);
  Terminate(b->closeBracket);
  Terminate(b->chargeText);
  Terminate(b->wordDirection);
  Terminate(b->spellListName);

  b->ownedBuffer1 = 0;
  b->ownedBuffer2 = 0;
  b->inputNameRef = 0;
  b->outputNameRef = 0;
  b->stored204 = 0;
  b->stored274 = 0;

  if (b->inputCodePage < 0 || b->inputCodePage > 6) b->inputCodePage = 0;
  if (b->outputCodePage < 0 || b->outputCodePage > 6) b->outputCodePage = 0;
  b->outputLeftMargin = Clamped(b->outputLeftMargin, 0, 3072);
  b->outputRightMargin = Clamped(b->outputRightMargin, 25, 3072);
  b->inputLeftMargin = Clamped(b->inputLeftMargin, 0, 3072);
  b->inputRightMargin = Clamped(b->inputRightMargin, 0, 3072);
  b->maxLines = Clamped(b->maxLines, 5, 25);
  b->maxLineLength = Clamped(b->maxLineLength, 82, 3073);
  if (b->shortLineRecords < 0) b->shortLineRecords = 0;
  if (b->endSpaces != 0 && (b->endSpaces < 3 || b->endSpaces > 15)) b->endSpaces = 0;
  // Seconds and the charge: finite, and the times within what the
  // statistics can show.
  if (!std::isfinite(b->workTime) || b->workTime < 0 || b->workTime > INT32_MAX) b->workTime = 0;
  if (!std::isfinite(b->runTime) || b->runTime < 0 || b->runTime > INT32_MAX) b->runTime = 0;
  // Counters count: none below 0, and no more words unfound than words.
  // (Field by field, by value: the block is packed, so its fields may not be
  // aligned for a pointer or a reference.)
  const auto notBelow0 = [](std::int32_t v) -> std::int32_t { return v < 0 ? 0 : v; };
  b->statLines = notBelow0(b->statLines);
  b->statWrites = notBelow0(b->statWrites);
  b->statChars = notBelow0(b->statChars);
  b->statWords = notBelow0(b->statWords);
  b->statSentences = notBelow0(b->statSentences);
  b->statNotFound = notBelow0(b->statNotFound);
  b->statOutSentences = notBelow0(b->statOutSentences);
  if (b->statNotFound > b->statWords) b->statNotFound = b->statWords;
  if (!std::isfinite(b->runFactor)) b->runFactor = 0;
  if (!std::isfinite(b->chargePerWord)) b->chargePerWord = 0;
}

// Keeps the clock of the run in a loaded block: the statistics come from the
// project, but the time between its saving and this load is no work time, so
// the times from which the run measures stay the current ones.
void KeepRunClock(const SettingsBlock& current, SettingsBlock* loaded) {
  loaded->startTime = current.startTime;
  loaded->lastTime = current.lastTime;
}

// Upper-cases the file-name part of a path.  The directory keeps its case:
// on Linux it names another directory otherwise.
char* UpperFileName(char* path) {
  stroemupr(path + (GetFileName(path) - path));
  return path;
}

// The directory part of a path: everything before its file-name part.
std::string DirectoryPart(const char* path) {
  return std::string(path, static_cast<std::size_t>(GetFileName(path) - path));
}

}  // namespace

unsigned short ProjectHeaderSum(const unsigned char* header) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < kProjectSummedSize; ++i) sum += header[i];
  return static_cast<unsigned short>(sum & 0xFFFF);
}

short ProjectHeaderValid(const unsigned char* header) {
  if (header == nullptr) return 0;
  if (std::memcmp(header, kProjectSignature, kProjectSignatureSize) != 0) return 0;
  if (GetU16(header + kProjectVersionAt) != kProjectVersion) return 0;
  return GetU16(header + kProjectSumAt) == ProjectHeaderSum(header) ? 1 : 0;
}

short IsProjectName(const char* name) {
  const char* ext = GetExt(name);
  return ext != nullptr && plat::StrICmp(ext + 1, "PRO") == 0 ? 1 : 0;
}

short CEngine::LoadProject(const char* name) {
  if (name == nullptr || IsProjectName(name) == 0) return 0;  // an ordinary input file
  const std::string file = name;  // the name may live in the block that the load replaces
  SetProjectName(file.c_str());
  const short r = ReadProject(file.c_str());
  if (r != 0) {
    ShowMessage(("Error " + std::to_string(r) + " loading project " + file).c_str());
    return r;
  }
  LoadDicList(nullptr, 1);
  dicListSet = 2;
  // The names were bound by the load; binding them again here would put
  // back the default log names over the derived ones.
  LoadFindBuffer(wordsBuffer, block.wordsListName);
  LoadFindBuffer(changesBuffer, block.changesListName);
  return 0;
}

short CEngine::LoadCurrentProject() {
  const std::string name = block.projectName;
  return LoadProject(name.c_str());
}

short CEngine::ReadProject(const char* name) {
  projectError = 0;
  std::free(project.body);
  project.body = nullptr;
  const std::string file = name != nullptr ? name : "";

  std::FILE* f = nullptr;
  auto fail = [&](short code) {
    if (f != nullptr) std::fclose(f);
    std::free(project.body);
    project.body = nullptr;
    projectError = code;
    return code;
  };

  f = plat::FOpenRegular(file.c_str(), "rb");  // a FIFO or a device is no project
  if (f == nullptr) return fail(kProjectCannotOpen);
  if (std::fseek(f, 0, SEEK_END) != 0) return fail(kProjectCannotOpen);
  const long length = std::ftell(f);
  if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) return fail(kProjectCannotOpen);

  // The header: signature, version, sum and the length of the file.
  unsigned char header[kProjectHeaderSize];
  if (std::fread(header, 1, sizeof header, f) != sizeof header) return fail(kProjectBadFile);
  if (std::memcmp(header, kProjectSignature, kProjectSignatureSize) != 0) return fail(kProjectBadFile);
  if (GetU16(header + kProjectVersionAt) != kProjectVersion) return fail(kProjectOtherVersion);
  if (GetU16(header + kProjectSumAt) != ProjectHeaderSum(header)) return fail(kProjectBadFile);
  if (GetS32(header + kProjectLengthAt) != length) return fail(kProjectBadFile);

  // The body: at least the fixed part, at most what a text part can add.
  const long bodyLength = length - static_cast<long>(kProjectHeaderSize);
  if (bodyLength < static_cast<long>(kProjectBodyFixedSize) ||
      bodyLength > static_cast<long>(kProjectBodyFixedSize + kMaxTextLength)) {
    return fail(kProjectBadFile);
  }
  const std::size_t size = static_cast<std::size_t>(bodyLength);
  // One zero byte more than the body, so that every text in it ends.
  project.body = static_cast<char*>(std::calloc(size + 1, 1));
  if (project.body == nullptr) return fail(kProjectNoMemory);
  unsigned char* body = reinterpret_cast<unsigned char*>(project.body);
  if (std::fread(body, 1, size, f) != size) return fail(kProjectBadFile);

  if (GetU16(body) == kProjectBodyMark) {
    const std::size_t textLength = GetU16(body + kProjectTextLengthAt);
    if (kProjectBodyFixedSize + textLength != size) return fail(kProjectBadFile);
    // The dictionary text ends inside the text part; a kept line after it
    // ends before the end of the body and fits the line buffer.
    const char* text = project.body + kProjectTextAt;
    const std::size_t dic = strnlen(text, textLength);
    if (dic == textLength) return fail(kProjectBadFile);
    SettingsBlock loaded;
    std::memcpy(&loaded, body + kProjectBlockAt, sizeof loaded);
    if (loaded.projectKeepsLine != 0 && std::strlen(text + dic + 1) >= kLineBufferSize) {
      return fail(kProjectBadFile);
    }
  }

  // The file is sound: its names, the banner title, then the body.
  std::memcpy(projectHeader, header, sizeof projectHeader);
  CopyText(project.name, reinterpret_cast<const char*>(header + kProjectNameAt), kProjectNameSize - 1);
  CopyText(project.russianName, reinterpret_cast<const char*>(header + kProjectRussianNameAt),
           kProjectNameSize - 1);
  if (projectMark == 0) {
    projectMark = GetS32(header + kProjectWordAt);
    projectByte = header[kProjectValueAt];
    CopyText(BannerText, reinterpret_cast<const char*>(header + kProjectTitleAt), kProjectTitleSize - 2);
  }
  ApplyProject();
  DeriveProjectNames(file.c_str());
  std::free(project.body);
  project.body = nullptr;
  std::fclose(f);
  return 0;
}

void CEngine::ApplyProject() {
  const unsigned char* body = reinterpret_cast<const unsigned char*>(project.body);
  if (body != nullptr && GetU16(body) == kProjectBodyMark) {
    SettingsBlock loaded;
    std::memcpy(&loaded, body + kProjectBlockAt, sizeof loaded);
    SanitizeBlock(&loaded);
    // The mode is the program's own, not a setting of the project.
    loaded.mode = block.mode;
    // A direction is two language codes: four characters, the first a
    // letter.  Anything else keeps the current direction: the dictionary
    // text always takes four characters after "-C" and reads a leading
    // digit as an entry number, so a shorter direction or one beginning with
    // a digit would make the project's own list read back wrong.
    if (strnlen(loaded.direction, kDirectionWidth) != kDirectionWidth - 1 ||
        isalpha_(static_cast<unsigned char>(loaded.direction[0])) == 0) {
      std::memcpy(loaded.direction, block.direction, sizeof loaded.direction);
    }
    // The statistics are the project's: the run goes on counting from them.
    KeepRunClock(block, &loaded);

    // A project saved under the same file name in another directory has
    // moved: its directories are set up again from the current program
    // directory.
    const std::string loading = block.projectName;
    const std::string programDir = block.programDir;
    const bool moved = plat::StrICmp(GetFileName(loading.c_str()), GetFileName(loaded.projectName)) == 0 &&
                       plat::StrICmp(DirectoryPart(loading.c_str()).c_str(),
                                     DirectoryPart(loaded.projectName).c_str()) != 0;
    block = loaded;
    if (moved) {
      SetupPaths(programDir.c_str());
      SetProjectName(loading.c_str());
      for (char* field : {block.userDicName, block.extraFileName}) {
        const std::string rebased = programDir + GetFileName(field);
        if (GetFileName(field)[0] != '\0' && rebased.size() < kNameWidth) {
          std::memcpy(field, rebased.c_str(), rebased.size() + 1);
        }
      }
    }
    inputPosition = GetS32(body + kProjectPositionAt);
    BindFileNames();
    block.stored274 = 0;

    // The dictionary list: "\n-C", four characters of slot text, a blank,
    // then the entries.
    const char* text = project.body + kProjectTextAt;
    const std::size_t length = std::strlen(text);
    char slot[kDirectionWidth];
    if (length > 3 && std::strchr("REDFP", text[3]) != nullptr) {
      CopyText(slot, text + 3, 4);
    } else {
      CopyText(slot, block.direction, 4);
    }
    userDicCount = 0;
    ParseUserDictionaries(slot, length > 8 ? text + 8 : "");
    if (dicsys != nullptr) clr_dic_que(dicsys);

    if (block.projectKeepsLine != 0 && lineBuffer != nullptr) {
      CopyText(lineBuffer, text + length + 1, kLineBufferSize - 1);
    }
  }
  CopyText(project.direction, block.direction, 4);
}

void CEngine::DeriveProjectNames(const char* name) {
  if (name == nullptr) return;
  const char* base = GetFileName(name);
  char buf[kNameWidth];
  for (char* field : {block.logName1, block.logName2}) {
    const char* ext = GetExt(field);
    const std::string e = ext != nullptr ? ext : "";
    SetExt(buf, sizeof buf, base, e.c_str());
    stroemupr(buf);
    std::memcpy(field, buf, std::strlen(buf) + 1);
  }
  if (block.userDicName[0] == '\0') {
    // The file name cut after four characters, then the direction.
    std::string dic = DirectoryPart(name) + std::string(base, strnlen(base, 4)) + block.direction;
    SetExt(buf, sizeof buf, dic.c_str(), ".dic");
    UpperFileName(buf);
    std::memcpy(block.userDicName, buf, std::strlen(buf) + 1);
  }
}

// ---- Saving ------------------------------------------------------------------

short CEngine::SaveProject(short value) {
  BindFileNames();
  const std::string name = block.projectName;
  DeriveProjectNames(name.c_str());
  if (value != 0) block.switchO = value;
  const std::string output = block.outputName;
  return SaveProjectAs(value, name.c_str(), output.c_str());
}

short CEngine::SaveProjectAs(short value, const char* name, const char* outputName) {
  if (block.switchO == 0) return 0;
  std::string file = name != nullptr ? name : "";
  if (IsProjectName(file.c_str()) == 0) {
    if (block.switchO != 1) return 0;
    char made[kNameWidth];
    file = MakeOutputName(made, sizeof made, outputName);
  }
  return WriteProject(value, 0, file.c_str());
}

char* CEngine::MakeOutputName(char* buffer, std::size_t cap, const char* outputName) {
  if (buffer == nullptr || cap == 0) return buffer;
  const char* out = outputName != nullptr ? outputName : "";
  if (std::strcmp(out, "UNTITLED") == 0 || std::strcmp(out, "*.*") == 0) out = "UNTITLED.OUT";
  SetExt(buffer, cap, out, ".PRO");
  return UpperFileName(buffer);
}

void CEngine::BuildProjectHeader(unsigned char* header, short value, std::int32_t word) {
  std::memset(header, 0, kProjectHeaderSize);
  std::memcpy(header, kProjectSignature, kProjectSignatureSize);
  CopyText(reinterpret_cast<char*>(header + kProjectNameAt), project.name, kProjectNameSize - 1);
  CopyText(reinterpret_cast<char*>(header + kProjectRussianNameAt), project.russianName, kProjectNameSize - 1);
  header[kProjectEofAt] = 0x1A;
  header[kProjectValueAt] = static_cast<unsigned char>(value);
  PutU16(header + kProjectVersionAt, kProjectVersion);
  PutS32(header + kProjectWordAt, word);
  CopyText(reinterpret_cast<char*>(header + kProjectTitleAt), BannerText, kProjectTitleSize - 2);
  PutU16(header + kProjectSumAt, ProjectHeaderSum(header));
  PutS32(header + kProjectLengthAt, 0);
}

short CEngine::StoreProject(unsigned char* body, std::size_t size, const char* dicText) {
  const char* dic = dicText != nullptr ? dicText : "";
  const bool keep = block.projectKeepsLine != 0;
  const char* line = keep && lineBuffer != nullptr ? lineBuffer : "";
  const std::size_t dicLength = std::strlen(dic);
  const std::size_t lineLength = keep ? strnlen(line, kLineBufferSize - 1) : 0;
  const std::size_t textLength = dicLength + 1 + (keep ? lineLength + 1 : 0);
  if (body == nullptr || textLength > kMaxTextLength || size != kProjectBodyFixedSize + textLength) return 0;

  std::memset(body, 0, size);
  SettingsBlock copy = block;
  copy.ownedBuffer1 = 0;
  copy.ownedBuffer2 = 0;
  copy.inputNameRef = 0;
  copy.outputNameRef = 0;
  std::memcpy(body + kProjectBlockAt, &copy, sizeof copy);
  PutU16(body + kProjectTextLengthAt, static_cast<unsigned short>(textLength));
  PutS32(body + kProjectPositionAt, keep ? inputPosition : 0);
  std::memcpy(body + kProjectTextAt, dic, dicLength);
  if (keep) std::memcpy(body + kProjectTextAt + dicLength + 1, line, lineLength);
  PutU16(body, kProjectBodyMark);  // the mark last: the body is complete
  return 1;
}

short CEngine::WriteProject(short value, std::int32_t word, const char* name) {
  if (name == nullptr || name[0] == '\0') return kProjectCannotOpen;
  std::FILE* f = plat::FOpen(name, "wb");
  if (f == nullptr) return kProjectCannotOpen;
  unsigned char header[kProjectHeaderSize];
  BuildProjectHeader(header, value, word);
  if (std::fwrite(header, 1, sizeof header, f) != sizeof header) {
    std::fclose(f);
    return kProjectCannotOpen;
  }

  const std::string dic = FormatUserDictionaries();
  const std::size_t lineLength =
      block.projectKeepsLine != 0 && lineBuffer != nullptr ? strnlen(lineBuffer, kLineBufferSize - 1) : 0;
  const std::size_t textLength = dic.size() + 1 + (block.projectKeepsLine != 0 ? lineLength + 1 : 0);
  if (textLength > kMaxTextLength) {
    std::fclose(f);
    return kProjectCannotOpen;
  }
  const std::size_t size = kProjectBodyFixedSize + textLength;
  unsigned char* body = static_cast<unsigned char*>(std::calloc(size, 1));
  if (body == nullptr) {
    std::fclose(f);
    return kProjectNoMemory;
  }
  StoreProject(body, size, dic.c_str());
  const bool bodyWritten = std::fwrite(body, 1, size, f) == size;
  std::free(body);

  // The length goes into the header, which is written again.
  PutS32(header + kProjectLengthAt, static_cast<std::int32_t>(kProjectHeaderSize + size));
  bool ok = bodyWritten && std::fseek(f, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, sizeof header, f) == sizeof header;
  if (std::fclose(f) != 0) ok = false;
  return ok ? 0 : kProjectCannotOpen;
}
