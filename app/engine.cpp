// The application object: construction, start-up, directories, shutdown.
#include "app/engine.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/messages.h"
#include "app/registry.h"
#include "foundation/findbuffer.h"
#include "foundation/listfile.h"
#include "foundation/queue.h"
#include "foundation/util.h"
#include "platform/console.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

// Line lexer delimiters: a line keeps its CR until the reader strips it.
const char kLineDelimiters[] = " \t\f\v\n";

// The value of an environment variable; an empty value counts as unset.
const char* EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && v[0] != '\0') ? v : nullptr;
}

void CopyText(char* field, std::size_t width, const std::string& text) {
  std::size_t n = text.size() < width ? text.size() : width - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

short IsConsoleName(const char* name) {
  if (name == nullptr || name[0] == '\0' || name[0] == '-') return 1;
  if (std::strcmp(name, "*.*") == 0 || plat::StrICmp(name, "CON") == 0) return 1;
  return 0;
}

CEngine::CEngine(int count, char** vector)
    : argc(count),
      argv(vector),
      programPath(count > 0 && vector != nullptr ? vector[0] : nullptr),
      block(),
      lexer(kLineDelimiters) {
  settings = &block;
  handle = -1;
  owner = this;
}

CEngine::~CEngine() {
  if (block.startDir[0] != '\0') plat::ChDir(block.startDir);
}

short CEngine::Open(short runValue1, short mode, short translateMode, short runValue2,
                    short language1, short language2, short, short, short, short, short, short,
                    short runValue3) {
  ClearSettings();
  block.mode = mode;
  block.noTranslate = translateMode;
  block.runValue1 = runValue1;
  block.runValue2 = runValue2;
  if (language1 != 0 || language2 != 0) SetLanguages(language1, language2);
  if (Init(programPath, 0) == 0) return -1;
  handle = SetZREngine(this, static_cast<unsigned char>(mode));
  if (handle == -1) return -1;
  // The run fields start clear; the last run value goes into the last of them.
  block.runState = 0;
  block.stored196 = 0;
  block.stored202 = 0;
  block.stored204 = 0;
  block.projectKeepsLine = 0;
  block.stored208 = 0;
  block.stored210 = 0;
  block.bannerGuard = 0;
  block.stored218 = 0;
  block.stored258 = 0;
  block.stored260 = 0;
  block.runValue3 = runValue3;
  return handle;
}

short CEngine::Close() {
  Done();
  FreeEngineHandler(static_cast<unsigned short>(handle));
  handle = -1;
  return 0;
}

short CEngine::Init(const char* path, short) {
  // 1. Everything outside the block starts empty.
  prefixList = nullptr;
  dicsys = nullptr;
  wordsBuffer = changesBuffer = nullptr;
  findText = nullptr;
  lineBuffer = output = endMarks = endPosition = readCursor = lineTexts = nullptr;
  lines = nullptr;
  lineItemsAllocated = lineTextSize = 0;
  inputFile = outputFile = logFile1 = logFile2 = nullptr;
  inputEnded = outputIsTerminal = inputFromFile = outputToFile = 0;
  inputPosition = 0;
  commandLineError = projectError = 0;
  std::memset(projectHeader, 0, sizeof projectHeader);
  project = {};
  std::memcpy(project.direction, block.direction, sizeof project.direction - 1);
  std::strcpy(project.name, "Common");
  std::strcpy(project.russianName, "\316\341\371\350\351");  // "Common" in Russian, Windows-1251
  for (int i = 0; i < 2; ++i) {
    labTab[i] = nullptr;
    labCount[i] = 0;
  }
  for (int i = 0; i < 5; ++i) {
    wordLists[i] = nullptr;
    wordListCap[i] = wordListCount[i] = 0;
  }
  spanOpen = bulletSpanOpen = blockOpen = blockTransliterate = spanTransliterate = 0;
  sentenceHasOutput = continuation = lineCount = sentenceLineCount = 0;
  sentenceColumn = layoutColumn = 0;
  dicListSet = userDicCount = labelListCount = 0;
  lexer.SetPic(kLineDelimiters);
  for (QueHead& q : queues) initque(&q);

  // 2-5. Defaults, directories, dictionaries, the engine and its buffers.
  SetDefaults();
  SetupPaths(path);
  if (OpenDictionaries(1) == 0) return 0;
  if (OpenEngine() == 0) {
    CloseDictionaries();
    return 0;
  }

  // 6-8. The command line; a bad argument or a help request prints the help file.
  commandLineError = ParseCommandLine();
  std::string help = std::string(block.programDir) + "tovinpro.hlp";
  if (commandLineError != 0) {
    PrintHelpFile(help.c_str());
    std::fputs(MessageTable[kMsgBadArgument], stderr);
    return 0;
  }
  if (HelpRequested != 0) {
    PrintHelpFile(help.c_str());
    return 1;
  }

  // 9. The default project name is stored and not used further.
  if (block.projectName[0] == '\0') {
    CopyText(block.projectName, sizeof block.projectName, std::string(block.startDir) + "common.pro");
  }

  // 10. Lists and dictionaries of the console program.
  if (block.mode == 2) {
    prefixList = new (std::nothrow) CListFile(0);
    if (prefixList == nullptr) return 0;
    LoadDefaultDictionaries(nullptr);
    LoadFindBuffer(wordsBuffer, GetWordsListName());
    LoadFindBuffer(changesBuffer, block.changesListName);
    NormalizeFileNames();
    ResetText();
  }

  // 11. The output: a named file, or standard output.  A console name always
  // means standard output, whether or not a name was given.
  char* out = block.outputName;
  if (!IsConsoleName(out)) {
    if (out[0] == '>') {
      std::memmove(out, out + 1, std::strlen(out));
      if (out[0] == '>') {
        block.outputMode = 'A';
        std::memmove(out, out + 1, std::strlen(out));
      }
    }
  }
  if (!IsConsoleName(out)) {
    outputToFile = 1;
    SetOutputFileSwitch(1);
  } else {
    outputIsTerminal = plat::IsTerminal(stdout) ? 1 : 0;
    outputFile = stdout;
    outputToFile = 0;
  }

  // 12. The input likewise, with one leading '<'.
  char* in = block.inputName;
  if (!IsConsoleName(in) && in[0] == '<') std::memmove(in, in + 1, std::strlen(in));
  inputFromFile = IsConsoleName(in) ? 0 : 1;
  return 1;
}

void CEngine::NormalizeFileNames() {
  if (block.inputName[0] == '-' || HasWildCards(block.inputName)) std::strcpy(block.inputName, "CON");
  if (block.outputName[0] == '-' || HasWildCards(block.outputName)) std::strcpy(block.outputName, "CON");
}

short CEngine::SetupPaths(const char* path) {
  SetStartDir(plat::GetCwd().c_str());
  SetTempDir(block.startDir);

  // The program directory: ZRBIN, else the directory of the program path
  // when it names one, else the directory of the running executable.  A
  // program path that is a symbolic link counts as the file it leads to.
  if (const char* bin = EnvValue("ZRBIN")) {
    SetProgramDir(bin);
  } else {
    std::string dir;
    const std::string program = plat::LinkTarget(path);
    const std::size_t slash = program.rfind('/');
    if (slash != std::string::npos) dir = program.substr(0, slash + 1);
    if (dir.empty()) dir = plat::ExecutableDir();
    if (dir.empty()) dir = block.startDir;
    SetProgramDir(dir.c_str());
  }
  const char* lib = EnvValue("ZRLIB");
  SetDicDir(lib != nullptr ? lib : block.programDir);
  if (const char* tmp = EnvValue("ZRTMP")) SetTempDir(tmp);
  CopyText(block.helpFile, sizeof block.helpFile,
           std::string(block.programDir) + (block.helpLanguage != 0 ? "tovin.hlp" : "tovineng.hlp"));
  if (block.projectName[0] == '\0') {
    CopyText(block.projectName, sizeof block.projectName, std::string(block.programDir) + "common.pro");
  }
  return 1;
}

void CEngine::Done() {
  CloseDictionaries();
  dicsys = nullptr;
  // The owned-buffer slots never hold pointers of this process: a project
  // written elsewhere may carry values there, so they are only cleared.
  block.ownedBuffer1 = 0;
  block.ownedBuffer2 = 0;
  CloseEngine();
  delete prefixList;
  prefixList = nullptr;
}
