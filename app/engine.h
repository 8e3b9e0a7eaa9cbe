// The application object: one CEngine per process.  It holds the command
// line, the settings block of the run, the dictionary system, the lists and
// find buffers, the open files, the word queues and the buffers of the text
// driver.  Its virtual operations are the start-up and shutdown sequence,
// the run over the input, the output channels and the option interpreter.
//
// The lower layers see only the CEngineCore part (lexicon/engine_core.h).
#ifndef CONCEPT_APP_ENGINE_H_
#define CONCEPT_APP_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "foundation/strlex.h"
#include "lexicon/engine_core.h"
#include "lexicon/settings.h"

struct in_word;
class ParallelRun;
struct DicHandler;

// A run counter of the settings block after adding n (n >= 0): held at
// its largest value instead of overflowing on a very long run.
inline std::int32_t AddCount(std::int32_t counter, std::int64_t n) {
  const std::int64_t sum = static_cast<std::int64_t>(counter) + n;
  return sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
}

// One collected input line of a paragraph.
struct LineItem {
  short length;       // length of the line, its line feed included
  short firstColumn;  // column of its first token
  short textColumn;   // column where the sentence text begins
  short tokenCount;   // records counted by the list-marker check
  char* text;         // its slice of CEngine::lineTexts
};

// One entry of a dictionary list: load type and an owned path; a null path
// ends the list.
struct DicListEntry {
  unsigned char type;
  char* path;
};
constexpr int kDicListEntries = 12;  // entries of a list, at most 10 used

// The five dictionary lists (main list, two pairs of further lists) and the
// list in use.
extern DicListEntry* DicLists[5];
extern DicListEntry* CurrentDicList;

// Sizes of the text driver's buffers.
constexpr std::size_t kLineBufferSize = 2049;  // the current input line
constexpr std::size_t kOutputSize = 2049;      // the generated text
constexpr std::size_t kEndMarksSize = 512;     // the end mark of a sentence
// The text of one sentence: a paragraph that would grow past it is sent
// before the next line is added, so every count of a sentence's records
// stays far inside its 16-bit range.
constexpr std::size_t kSentenceMax = 2048;

// 1 when a file name means the console: null, empty, "*.*", "CON" (any
// case) or a leading '-'.
short IsConsoleName(const char* name);

class CEngine : public CEngineCore {
 public:
  CEngine(int argc, char** argv);
  ~CEngine() override;
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // ---- Virtual operations, in slot order --------------------------------
  virtual short SetDefaults();
  virtual char* SetDefaultFileNames(const char* direction);
  virtual void BindFileNames();
  virtual short Init(const char* programPath, short unused);
  virtual void Done();
  virtual short OpenEngine();
  virtual void CloseEngine();
  virtual short EndRun(const char* inputName, const char* outputName);
  virtual short Run(short unused, const char* inputName, const char* outputName);
  virtual void PrintText(const char* text);
  virtual void PrintAnsiText(const char* text);
  virtual short ParseOption(char* token);

  // ---- Life cycle ---------------------------------------------------------
  // The engine handle (0 here), or -1 when start-up failed.  The language
  // values set the direction when nonzero; the six ignored values are kept
  // for the call's shape.
  short Open(short runValue1, short mode, short translateMode, short runValue2, short language1,
             short language2, short ignored1, short ignored2, short ignored3, short ignored4,
             short ignored5, short ignored6, short runValue3);
  short Close();
  short SetupPaths(const char* programPath);
  void NormalizeFileNames();

  // ---- Settings accessors -------------------------------------------------
  SettingsBlock* GetSettings() { return &block; }
  void ClearSettings();
  short GetRunState() const { return block.runState; }
  void SetRunState(short v) { block.runState = v; }
  short GetMode() const { return block.mode; }
  void SetMode(short v) { block.mode = v; }
  short GetNoTranslate() const { return block.noTranslate; }
  void SetNoTranslate(short v) { block.noTranslate = v; }
  short GetRunValue1() const { return block.runValue1; }
  short GetRunValue2() const { return block.runValue2; }
  short GetRunValue3() const { return block.runValue3; }
  short GetBannerGuard() const { return block.bannerGuard; }
  void SetBannerGuard(short v) { block.bannerGuard = v; }
  short GetLogUnknown() const { return block.logUnknown; }
  short GetUseLabels() const { return block.useLabels; }
  short GetTransliterateBlocks() const { return block.transliterateBlocks; }
  short GetOutputRightMargin() const { return block.outputRightMargin; }
  short GetMultipleMeanings() const { return block.multipleMeanings; }
  short GetNoParse() const { return block.noParse; }
  short GetShowBanner() const { return block.showBanner; }
  short GetOnePerLine() const { return block.onePerLine; }
  void SetOnePerLine(short v) { block.onePerLine = v; }
  short GetMaxLines() const { return block.maxLines; }
  short GetMaxLineLength() const { return block.maxLineLength; }
  short GetShortLineRecords() const { return block.shortLineRecords; }
  void SetShortLineRecords(short n);  // stores only n >= 0
  short GetEndSpaces() const { return block.endSpaces; }
  const char* GetEndSpacesText() const { return block.endSpacesText; }
  short SetEndSpaces(short n);  // 0 or 3..15; other values change nothing
  short GetSpecialChars() const { return block.specialChars; }
  short GetSwitchQ() const { return block.switchQ; }
  const char* GetStartMarker() const { return block.startMarker; }
  const char* GetEndMarker() const { return block.endMarker; }
  const char* GetOpenBracket() const { return block.openBracket; }
  const char* GetCloseBracket() const { return block.closeBracket; }
  long GetStatWords() const { return block.statWords; }
  void SetStatWords(long v) { block.statWords = static_cast<std::int32_t>(v); }
  long GetStatSentences() const { return block.statSentences; }
  void SetStatSentences(long v) { block.statSentences = static_cast<std::int32_t>(v); }
  long GetStatNotFound() const { return block.statNotFound; }
  void SetStatNotFound(long v) { block.statNotFound = static_cast<std::int32_t>(v); }
  long GetStatOutSentences() const { return block.statOutSentences; }
  void SetStatOutSentences(long v) { block.statOutSentences = static_cast<std::int32_t>(v); }
  long GetLastTime() const { return block.lastTime; }
  void SetLastTime(long v) { block.lastTime = static_cast<std::int32_t>(v); }
  double GetWorkTime() const { return block.workTime; }
  void SetWorkTime(double v) { block.workTime = v; }
  void SetOutputMode(char mode) { block.outputMode = mode; }
  void SetOutputFileSwitch(short v);

  // Names and directories.  Every setter copies at most the field's width
  // minus one characters and returns the field.
  const char* GetInputName() const { return block.inputName; }
  char* SetInputName(const char* name);
  const char* GetOutputName() const { return block.outputName; }
  char* SetOutputName(const char* name);
  const char* GetProjectName() const { return block.projectName; }
  char* SetProjectName(const char* name);
  const char* GetLogName1() const { return block.logName1; }
  char* SetLogName1(const char* name);
  const char* GetLogName2() const { return block.logName2; }
  char* SetLogName2(const char* name);
  const char* GetWordsListName();  // binds the names first
  char* SetWordsListName(const char* name);
  const char* GetChangesListName() const { return block.changesListName; }
  char* SetChangesListName(const char* name);
  const char* GetPrefixListName() const { return block.prefixListName; }
  // Loads the prefix list the settings name, as a run does when it begins.
  void LoadPrefixList();
  char* SetPrefixListName(const char* name);
  // Directories get a path separator appended when they lack one.
  const char* GetProgramDir() const { return block.programDir; }
  char* SetProgramDir(const char* dir);
  const char* GetDicDir() const { return block.dicDir; }
  char* SetDicDir(const char* dir);
  const char* GetStartDir() const { return block.startDir; }
  char* SetStartDir(const char* dir);
  char* SetHelpFile(const char* dir);
  char* SetTempDir(const char* dir);
  CListFile* GetPrefixList();
  char* SetEntryTypes(const char* text);  // empty or "all" (any case) store "all"
  char* SetChargeText(const char* text);  // also sets the charge per word
  // Margins as "%04d %04d"; the parsers take "left right" and return 1, or
  // 0 without a blank (nothing changes).
  char* FormatOutputMargins(char* buffer, std::size_t cap);
  char* FormatInputMargins(char* buffer, std::size_t cap);
  short ParseOutputMargins(const char* text);
  short ParseInputMargins(const char* text);

  // ---- Run loop, readers, output channels -------------------------------
  short RunOver(const char* inputName, const char* outputName);
  short EndWithoutMemory();
  short OpenOutputFile(const char* outputName);
  short OpenInputFile(const char* inputName, const char* outputName);
  short ReadInputFile(short unused);
  void ReadStandardInput();
  void WriteOutput(const char* text);
  void WriteOutputFile(const char* text);

  // ---- Line driver -----------------------------------------------------------
  void HandleLine(char* line, short n);
  short CheckBullets(short n, char* line);
  void CountPartLine();
  void CutSentences(char* line);
  void SendSentence(short k, short endch);
  void ResetText();
  // (Re)allocates the line items for the current maxLines and maxLineLength.
  short AllocLineItems();

  // ---- Sentence cutting ------------------------------------------------------
  char* FindSentenceEnd(char* text, char* endMarks);
  short IsAbbreviation(const char* text, const char* mark);
  short IsSentenceStart(const char* position);
  short IsNotSentenceStart(const char* position);
  short EndsAtMark(const char* text, const char* mark);

  // ---- Banner, statistics, label tables ------------------------------------
  void PrintBanner(const char* inputName, const char* outputName);
  void PrintEndReport(const char* inputName, const char* outputName);
  short FormatStatistics(char* buffer, std::size_t cap);
  void ResetStatistics();
  short AllocLabelTable(short index);
  void FreeLabelTables();
  int GetLabelCount(short index) const;

  // ---- Log files -------------------------------------------------------------
  short OpenLogFiles();
  void CloseLogFiles();
  // A word to the first log file ("word*"), a word and a code character to
  // the second ("word*c"), each on a line of its own; -1 when the file is
  // not open or the write fails, else 0.  Nothing in the program calls them.
  short WriteLogWord(const char* word);
  short WriteLogWordCode(const char* word, int code);

  // ---- Dictionary set and find buffers ---------------------------------------
  short OpenDictionaries(short mode);
  void CloseDictionaries();
  short AllocDicLists();
  void FreeDicLists();
  void SetDicListEntry(short index, DicListEntry* list, const char* name);
  short LoadDefaultDictionaries(DicListEntry* list);
  short LoadDicList(DicListEntry* list, short report);
  void NumberDictionaries();
  short FillDicList(short index, DicListEntry* list, short queue);
  void FillCurrentDicList(DicListEntry* list);
  void UnloadDictionaries();
  void LoadFurtherDicLists1();
  void LoadFurtherDicLists2();
  void FillFurtherDicLists1();
  void FillFurtherDicLists2();
  DictionarySystem* GetDictionarySystem() { return dicsys; }
  char* GetDicGbuf();
  char* GetDicEbuf();
  short CreateFindBuffers();
  void DeleteFindBuffers();
  CFindBuffer* GetWordsBuffer() { return wordsBuffer; }
  CFindBuffer* GetChangesBuffer() { return changesBuffer; }
  void SetFindText(char* text) { findText = text; }
  short IsWordInFindBuffer(const char* word);
  // Loads a list into a find buffer: the name as given, and a bare name not
  // found there from the program directory.  The result of the last load.
  short LoadFindBuffer(CFindBuffer* buffer, const char* name);

  // ---- Engine facade forwarder -----------------------------------------------
  short ParseBullets_(QueHead* queue, short* column);
  bool ListMarkerMayBegin_(QueHead* queue);
  // Forwarders to the facade's finder and paradigm hook (no caller here).
  void SetCurrentDicHandler(DicHandler* dic);
  short ConvertAccent(const char* source, char* destination);
  short GetParadigm_(short a, short b, const char* text, short c, short d, char* out);

  // ---- Command line, options files, help file --------------------------------
  short ParseCommandLine();
  short ParseOptionString(char* text);
  short ReadOptionsFile(const char* name);
  short PrintHelpFile(const char* name);
  void ShowMessage(const char* text);
  short GetCommandLineError() const { return commandLineError; }
  short AskYesNo(const char* text);
  // The user-dictionary list of option C (slot text: a leading digit
  // replaces that one entry), the label names of option S with modifier L
  // (area null: SettingsBlock.labelList), and the dictionary list written
  // back as option text (appended to buffer, cut at a whole entry).
  short ParseUserDictionaries(const char* slotText, const char* list);
  short ParseNameList(const char* list, char* area);
  char* FormatUserDictionaries(char* buffer, std::size_t cap);
  std::string FormatUserDictionaries();

  // ---- Project files -----------------------------------------------------------
  // 0, or 195, 196, 202 (not a project file or a damaged one), 205 (another
  // version); a name without the extension PRO loads nothing and gives 0.
  short LoadProject(const char* name);
  short ReadProject(const char* name);
  void ApplyProject();
  void DeriveProjectNames(const char* name);
  short LoadCurrentProject();
  // The writer: nothing in the run calls it.
  short SaveProject(short value);
  short SaveProjectAs(short value, const char* name, const char* outputName);
  short WriteProject(short value, std::int32_t word, const char* name);
  void BuildProjectHeader(unsigned char* header, short value, std::int32_t word);
  short StoreProject(unsigned char* body, std::size_t size, const char* dicText);
  char* MakeOutputName(char* buffer, std::size_t cap, const char* outputName);

  // ---- Sentence tokenizer and output -------------------------------------------
  short ProcessSentence(char* text, QueHead* queue, short endch);
  // recordLimit > 0 (the list-marker check, mode '='): once the queue holds
  // that many records and a word, the tokens after are read only for their
  // span markers.
  short Tokenize(char* text, QueHead* queue, short mode, short recordLimit = 0);
  // Whether tokenizing text leaves the state handed to the next sentence
  // (the spans, the carried characters) as it is: no byte of a marker's
  // ends stands in it and no character is carried.
  bool TokenizeKeepsState(const char* text) const;
  // One token: a number 'H', a special token '#' (or '?' for a leading
  // '_'), or the parts of a word split at dashes, slashes, opening brackets
  // and commas.  *count grows by the counted words; the last record made, or
  // null when no record can be had.
  in_word* ClassifyToken(QueHead* queue, const char* token, short* count, short pos);
  short IsLeadingPunct(const char* token);
  short IsTrailingPunct(const char* token, std::size_t i);  // token[i] splits off at the end
  void PrintSentence(short unused, short withEnd, const char* endMarks, short itemCount);
  // The generated text of the sentence in queue, appended to out (capacity
  // cap bytes with the NUL; what would not fit is cut).  flag: 0 in the
  // program; a nonzero flag writes alternatives only while new words are
  // collected.
  // Without keepText nothing is appended to out and the case of the
  // translations is not worked out: only the counts are made.
  void BuildOutput(QueHead* queue, char* out, std::size_t cap, short flag, bool keepText = true);
  void WriteSourceLines(short withEnd, short itemCount);
  // Lays the text out over the line items within the right margin; the
  // number of items used (1 for an empty text).
  short LayoutLines(const char* text, const char* endMarks, short itemCount);
  void WriteGenerated(const char* endMarks, short itemCount);

  // ---- Code pages and languages ----------------------------------------------
  short IsRussian(const char* language);
  short IsEnglish(const char* language);
  short IsGerman(const char* language);
  const char* GetSourceLanguage(char* buffer);
  const char* GetTargetLanguage(char* buffer);
  short SourceIs(const char* name);
  short TargetIs(const char* name);
  const char* GetDirection(char* buffer);
  void SetDirection(const char* text);
  void SetLanguages(short language1, short language2);
  short GetMessageLanguage() const { return block.msgLanguage; }
  void SetMessageLanguage(short v) { block.msgLanguage = v; }
  short GetHelpLanguage() const { return block.helpLanguage; }
  void SetHelpLanguage(short v) { block.helpLanguage = v; }
  short IsSourceAlpha(int c);
  short IsSourceUpper(int c);
  short IsTargetUpper(int c);
  char* ConvertInput(const char* text, char* buffer);
  char* ConvertOutput(const char* text, char* buffer);
  char* ConvertTargetOutput(const char* text, char* buffer);
  short WordDirectionIs(const char* name);
  void SetSecondDirection(const char* text);
  void SetWordDirection(const char* text);
  const char* GetWordDirection(char* buffer);
  short GetInputCodePage() const { return block.inputCodePage; }
  void SetInputCodePage(short v) { block.inputCodePage = v; }
  short GetOutputCodePage() const { return block.outputCodePage; }
  void SetOutputCodePage(short v) { block.outputCodePage = v; }
  const char* GetInputCodePageName() const;
  const char* GetOutputCodePageName() const;
  void SetInputCodePageName(const char* name);   // by its first character, as typed
  void SetOutputCodePageName(const char* name);
  // Character functions by the languages of the direction; the converters
  // write into dst (which may be src) and return its NUL.
  short IsTargetAlpha(int c);
  short IsSourceLower(int c);
  short IsTargetLower(int c);
  int ToTargetUpper(int c);
  int ToTargetLower(int c);
  int ToSourceUpper(int c);
  int ToSourceLower(int c);
  char* StrTargetUpper(char* s);
  char* StrTargetLower(char* s);
  char* StrSourceUpper(char* s);
  char* StrSourceLower(char* s);
  char* StrSourceAnsiUpper(char* s);
  char* StrSourceAnsiLower(char* s);
  char* StrTargetAnsiUpper(char* s);
  char* StrTargetAnsiLower(char* s);
  char* SourceAnsiToOem(const char* src, char* dst);
  char* WordAnsiToOem(const char* src, char* dst);
  char* WordOemToAnsi(const char* src, char* dst);
  char* TargetAnsiToOem(const char* src, char* dst);
  char* SourceOemToAnsi(const char* src, char* dst);
  char* TargetOemToAnsi(const char* src, char* dst);
  char* SourceMacToOem(const char* src, char* dst);
  char* SourceOemToMac(const char* src, char* dst);
  char* TargetOemToMac(const char* src, char* dst);
  char* SourceAnsiToMac(const char* src, char* dst);
  char* TargetAnsiToMac(const char* src, char* dst);
  char* TargetMacToAnsi(const char* src, char* dst);
  char* SourceKoi8ToAnsi(const char* src, char* dst);
  char* TargetKoi8ToAnsi(const char* src, char* dst);
  char* SourceKoi8ToOem(const char* src, char* dst);
  char* SourceAnsiToKoi8(const char* src, char* dst);
  char* TargetAnsiToKoi8(const char* src, char* dst);
  char* SourceOemToKoi8(const char* src, char* dst);
  char* TargetOemToKoi8(const char* src, char* dst);
  char* SourceIsoToAnsi(const char* src, char* dst);
  char* TargetIsoToAnsi(const char* src, char* dst);
  char* SourceIsoToOem(const char* src, char* dst);
  char* SourceAnsiToIso(const char* src, char* dst);
  char* TargetAnsiToIso(const char* src, char* dst);
  char* SourceOemToIso(const char* src, char* dst);
  char* TargetOemToIso(const char* src, char* dst);

  // ---- Fields -----------------------------------------------------------------
  int argc;
  char** argv;
  char* programPath;
  short handle = -1;
  SettingsBlock block;
  // Pointers into the block, bound by BindFileNames.
  char* userDicName = nullptr;
  char* prefixListName = nullptr;
  char* wordsListName = nullptr;
  char* labelList = nullptr;
  char* labelList2 = nullptr;
  char* inputNameRef = nullptr;
  char* outputNameRef = nullptr;
  std::FILE* inputFile = nullptr;
  std::FILE* outputFile = nullptr;
  std::FILE* logFile1 = nullptr;
  std::FILE* logFile2 = nullptr;
  short inputEnded = 0;
  short outputIsTerminal = 0;
  short inputFromFile = 0;
  short outputToFile = 0;
  std::int32_t inputPosition = 0;
  char* lineBuffer = nullptr;  // kLineBufferSize bytes
  short commandLineError = 0;
  short projectError = 0;
  char projectHeader[176] = {};
  struct Project {
    char* body;
    char direction[5];
    char name[31];
    char russianName[31];
  } project = {};
  short spanOpen = 0;
  short bulletSpanOpen = 0;
  // The last line the list-marker check read only in part, while its item's
  // record count may still be compared (empty otherwise).
  std::string partLine;
  short blockOpen = 0;
  short blockTransliterate = 0;
  short spanTransliterate = 0;
  CStrLex lexer;
  short sentenceHasOutput = 0;
  short continuation = 0;
  short lineCount = 0;
  short sentenceLineCount = 0;
  std::string restText;      // the rest of a line after a cut sentence
  std::string continuedLine; // indentation of a continued line
  std::string lineCopy;
  char* lineTexts = nullptr;  // (lineItemsAllocated + 1) slices of lineTextSize bytes
  LineItem* lines = nullptr;
  std::string sentence;       // the joined text of the sentence being sent
  char* output = nullptr;     // kOutputSize bytes
  char* endMarks = nullptr;   // kEndMarksSize bytes
  char* endPosition = nullptr;
  short sentenceColumn = 0;
  short layoutColumn = 0;
  char openChar[2] = {};
  char closeChar[2] = {};
  char carriedBefore[4] = {};
  char* readCursor = nullptr;
  short dicListSet = 0;  // 1: the list was given; 2: a project's list, loaded and its failures named
  short userDicCount = 0;
  short labelListCount = 0;

  // The option signs in effect: '-' on the command line and in options
  // files (a leading '/' there is an absolute path), '-' and '/' in option
  // lines inside the text.
  const char* optionSigns = "-";

  // What the line items were allocated for: the item limit and the size of
  // one item text.  The settings may change later (options, projects); the
  // driver never goes past what is allocated.
  short lineItemsAllocated = 0;
  short lineTextSize = 0;

  // Test hook: called with each sentence text and its end character just
  // before the sentence is processed.  Unset in the program.
  std::function<void(const char* text, short endch)> sentenceHook;

  // The helpers that analyse this run's sentences side by side, while they
  // do (app/parallel.h).
  ParallelRun* parallel = nullptr;

 private:
  short ItemLimit() const;   // the items a paragraph may hold
  short LineLimit() const;   // the longest line handed on, line feed included
  bool readFailed = false;   // the input could not be read to its end
  bool writeFailed = false;  // a text could not be written to the output
};

#endif  // CONCEPT_APP_ENGINE_H_
