// The run over one input: output file, banner, the readers, the end of the
// run; and the output channels every printing part uses.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "app/engine.h"
#include "app/parallel.h"
#include "app/messages.h"
#include "app/project.h"
#include "foundation/codepage.h"
#include "foundation/listfile.h"
#include "foundation/translit.h"
#include "foundation/util.h"
#include "platform/fileio.h"
#include "rules/themes.h"

namespace {

const char kCR = '\r';
const char kLF = '\n';

// A line of n characters ending in its line feed: every white-space
// character before the line feed becomes a line feed too, and the line is
// cut after the first of them.  Returns the new length.
short TrimBeforeLineFeed(char* line, short n) {
  if (n < 1) n = 1;  // the line end always has its place
  line[n - 1] = kLF;
  while (n > 1 && isspace_(static_cast<unsigned char>(line[n - 2]))) {
    line[n - 2] = kLF;
    --n;
  }
  line[n] = '\0';
  return n;
}

// Closes a stream of the run and tells whether everything written reached it.
bool CloseStream(std::FILE* f) {
  bool ok = std::ferror(f) == 0;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// How a piece of input read by ReadPiece ends.
enum class PieceEnd {
  kLineEnd,     // with the line's own end (CR, LF or CR LF)
  kCutAtBlank,  // a long line cut at a blank, which became the line feed
  kCutInWord,   // a long line without a blank to cut at: cut at the limit
  kInputEnd,    // the input ended first (no line end stored)
};

// Reads the next piece of the input into buf: a whole line when it fits in
// limit characters with its line end; a longer line is handed on in pieces
// of at most limit characters, each cut at the last blank that fits and
// ended by a line feed in place of that blank, so that no word is cut in
// two and the words either side of the cut stay apart.  The rest of the
// line waits in carry for the next call.  A NUL byte is stored as a blank;
// a CR swallows one following LF.  Returns the count stored, the line end
// or the cut's line feed included; 0 at the end of the input.  The input
// is read by one thread only: the stream is not locked for each character.
short ReadPiece(std::FILE* f, char* buf, short limit, std::string& carry, PieceEnd* how) {
  short n = 0;
  for (char c : carry) buf[n++] = c;  // always shorter than limit - 1
  carry.clear();
  *how = PieceEnd::kInputEnd;
  auto lineEnd = [&](int c) {
    buf[n++] = static_cast<char>(c);
    if (c == kCR) {
      const int d = getc_unlocked(f);
      if (d != kLF && d != EOF) ungetc(d, f);
    }
    *how = PieceEnd::kLineEnd;
  };
  for (const short last = static_cast<short>(limit - 1); n < last;) {
    const int c = getc_unlocked(f);
    if (c == EOF) break;
    if (c == kLF || c == kCR) {
      lineEnd(c);
      break;
    }
    buf[n++] = static_cast<char>(c == 0 ? ' ' : c);
  }
  if (n == limit - 1 && *how == PieceEnd::kInputEnd) {
    // The buffer is full: a line end right here still belongs to the line.
    const int c = getc_unlocked(f);
    if (c == kLF || c == kCR) {
      lineEnd(c);
    } else if (c != EOF) {
      std::ungetc(c, f);
      short b = static_cast<short>(n - 1);
      while (b > 0 && isspace_(static_cast<unsigned char>(buf[b])) == 0) --b;
      if (b > 0) {
        carry.assign(buf + b + 1, static_cast<std::size_t>(n - b - 1));
        n = b;
        *how = PieceEnd::kCutAtBlank;
      } else {
        *how = PieceEnd::kCutInWord;
      }
      buf[n++] = kLF;
    }
  }
  buf[n] = '\0';
  return n;
}

}  // namespace

short CEngine::ItemLimit() const {
  short n = block.maxLines;
  if (n > lineItemsAllocated) n = lineItemsAllocated;
  return n < 1 ? 1 : n;
}

// A line handed on must fit the line buffer and a line item, NUL included.
short CEngine::LineLimit() const {
  int limit = static_cast<int>(kLineBufferSize) - 1;
  if (block.maxLineLength - 1 < limit) limit = block.maxLineLength - 1;
  if (lineTextSize - 1 < limit) limit = lineTextSize - 1;
  return static_cast<short>(limit < 2 ? 2 : limit);
}

short CEngine::Run(short, const char* inputName, const char* outputName) {
  // Memory that runs out ends the run where it stands: the failure is
  // named, and what was written reaches its files.
  try {
    return RunOver(inputName, outputName);
  } catch (const std::bad_alloc&) {
    return EndWithoutMemory();
  }
}

namespace {

// Whether the run would write into its own input: an input that is a
// regular file and is also the output file, standard output or a result
// file (the same device and inode, under whatever name).  Such a run reads
// what it writes and never ends, or (-N) empties its input first.  The file
// written is named on standard error.
bool WritesIntoInput(bool inputFromFile, const char* inputName, bool outputToFile, const char* outputName) {
  plat::FileStatus input;
  if ((inputFromFile ? plat::Stat(inputName, &input) : plat::FStat(STDIN_FILENO, &input)) != 0 ||
      !input.is_regular)
    return false;
  auto isInput = [&](int got, const plat::FileStatus& st, const char* name) {
    if (got != 0 || !st.is_regular || st.device != input.device || st.inode != input.inode) return false;
    std::fprintf(stderr, "File %s is the input: it is not written\n", name);
    return true;
  };
  plat::FileStatus st;
  if (outputToFile && isInput(plat::Stat(outputName, &st), st, outputName)) return true;
  if (isInput(plat::FStat(STDOUT_FILENO, &st), st, "(standard output)")) return true;
  for (const char* name : kResultFileNames) {
    if (isInput(plat::Stat(name, &st), st, name)) return true;
  }
  return false;
}

}  // namespace

void CEngine::LoadPrefixList() {
  if (prefixList != nullptr) prefixList->Load(block.prefixListName, block.dicDir);
}

short CEngine::RunOver(const char* inputName, const char* outputName) {
  // The result files stay open for the whole run; a run over a file writes
  // them in larger pieces, one over standard input after each sentence.
  const ResultFileScope resultFiles(inputFromFile != 0 ? ResultFileScope::kBatched
                                                       : ResultFileScope::kEachSentence);
  block.runState = 2;
  BindFileNames();
  // Refused before anything is opened for writing.
  if (WritesIntoInput(inputFromFile != 0, inputName, outputToFile != 0, outputName)) return -1;
  if (block.logUnknown != 0) OpenLogFiles();
  if (outputToFile != 0 && OpenOutputFile(outputName) == -1) return -1;
  LoadPrefixList();
  PrintBanner(inputName, outputName);
  if (inputFromFile != 0) {
    if (OpenInputFile(inputName, outputName) == -1) return -1;
    // The sentences are analysed side by side where helpers can be had.
    const std::unique_ptr<ParallelRun> helpers = ParallelRun::Start(*this, inputName);
    parallel = helpers.get();
    ReadInputFile(0);
    const short status = EndRun(inputName, outputName);
    parallel = nullptr;
    return status;
  }
  ReadStandardInput();
  return EndRun(inputName, outputName);
}

// The end of a run that ran out of memory: nothing more is analysed or
// written, the files are closed (the result files were closed as the run
// was left) and the run fails.
short CEngine::EndWithoutMemory() {
  parallel = nullptr;  // the helpers were ended as the run was left
  std::fputs("No memory", stderr);
  if (inputFile != nullptr) std::fclose(inputFile);
  inputFile = nullptr;
  CloseLogFiles();
  if (outputFile != nullptr && outputFile != stdout) std::fclose(outputFile);
  outputFile = nullptr;
  std::fflush(stdout);
  TakeResultFileFailures();
  readFailed = writeFailed = false;
  lineCount = 0;
  if (block.runState == 2) block.outputFileSwitch = block.savedOutputFileSwitch;
  outputToFile = 0;
  inputFromFile = 0;
  return -1;
}

short CEngine::OpenOutputFile(const char* outputName) {
  outputFile = plat::FOpen(outputName, block.outputMode == 'N' ? "w" : "a");
  if (outputFile == nullptr) {
    std::fprintf(stderr, MessageTable[kMsgErrorOpening], errno, outputName);
    return -1;
  }
  return 0;
}

short CEngine::OpenInputFile(const char* inputName, const char*) {
  // A name like a project's is a file read whole, also as the input when
  // the project was refused: a FIFO, a device or a directory of that name
  // is refused at once, never waited on.
  inputFile = IsProjectName(inputName) != 0 ? plat::FOpenRegular(inputName, "rb") : plat::FOpen(inputName, "rb");
  if (inputFile == nullptr) {
    std::fprintf(stderr, MessageTable[kMsgErrorOpening], errno, inputName);
    return -1;
  }
  // The input is read in pieces of 64 KiB: the default 4 KiB made a call
  // of the system for every 4 KiB of a long text.  The C library takes the
  // size only with a buffer given; one input file is open at a time.
  static char inputBuffer[std::size_t{1} << 16];
  std::setvbuf(inputFile, inputBuffer, _IOFBF, sizeof inputBuffer);
  block.inputKind = 'F';
  return 0;
}

void CEngine::ReadStandardInput() {
  inputEnded = 0;
  const short limit = LineLimit();
  std::string carry;
  bool lineStart = true;
  for (;;) {
    PieceEnd how;
    short n = ReadPiece(stdin, lineBuffer, limit, carry, &how);
    readCursor = lineBuffer + n;
    if (n == 0) {
      if (std::ferror(stdin)) {
        std::fprintf(stderr, "Error %d reading file %s", errno, "(standard input)");
        readFailed = true;
      }
      break;
    }
    // A long line handed on in pieces counts once.
    if (lineStart) block.statLines = AddCount(block.statLines, 1);
    lineStart = how == PieceEnd::kLineEnd || how == PieceEnd::kInputEnd;
    if (how != PieceEnd::kInputEnd) {
      // The line end becomes one line feed; blanks before it go.
      n = TrimBeforeLineFeed(lineBuffer, n);
    } else {
      // The input ended without a line end: only trailing white space is
      // dropped.
      while (n > 0 && isspace_(static_cast<unsigned char>(lineBuffer[n - 1]))) --n;
      lineBuffer[n] = '\0';
      if (n == 0) continue;
    }
    block.statChars = AddCount(block.statChars, n);
    ConvertInput(lineBuffer, lineBuffer);
    HandleLine(lineBuffer, n);
  }
}

short CEngine::ReadInputFile(short) {
  inputEnded = 0;
  long start;
  if (block.startPosition >= 0) {
    start = block.startPosition;
  } else if (block.firstLine != 0) {
    std::fseek(inputFile, 0, SEEK_SET);
    block.statLines = block.firstLine;
    for (std::int32_t i = 0; i < block.firstLine; ++i) {
      int c;
      while ((c = std::getc(inputFile)) != EOF && c != kLF && c != kCR) {
      }
      if (c == EOF) {
        inputEnded = 1;
        return 0;
      }
      if (c == kCR) {
        int d = std::getc(inputFile);
        if (d != kLF && d != EOF) std::ungetc(d, inputFile);
      }
    }
    start = std::ftell(inputFile) + (block.firstColumn > 0 ? block.firstColumn : 0);
  } else {
    start = block.firstColumn > 0 ? block.firstColumn : 0;
  }
  inputPosition = static_cast<std::int32_t>(start);
  if (start != std::ftell(inputFile)) std::fseek(inputFile, start, SEEK_SET);

  const short limit = LineLimit();
  std::string carry;
  // The number of the line being read (counted from 0, as firstLine and
  // lastLine are) plus 1, and the column at which the current piece of it
  // begins.  The number is counted at 64 bits: a first line near the 32-bit
  // limit (a project can hold any value) with a start position, which skips
  // no lines, would overflow it.
  std::int64_t lineNumber = block.firstLine > 0 ? block.firstLine : 0;
  long column = 0;
  bool lineStart = true;
  while (inputEnded == 0) {
    if (carry.empty() && std::feof(inputFile)) break;
    PieceEnd how;
    short m = ReadPiece(inputFile, lineBuffer, limit, carry, &how);
    if (how == PieceEnd::kInputEnd) {
      inputEnded = 1;
      if (m == 0) break;
      lineBuffer[m++] = kLF;  // a last line without a line end gets one
    } else {
      lineBuffer[m - 1] = kLF;
    }
    lineBuffer[m] = '\0';
    readCursor = lineBuffer + m;
    // A long line handed on in pieces counts once.
    if (lineStart) {
      block.statLines = AddCount(block.statLines, 1);
      ++lineNumber;
      column = 0;
    }
    lineStart = how == PieceEnd::kLineEnd || how == PieceEnd::kInputEnd;
    const long pieceColumn = column;
    column += how == PieceEnd::kCutInWord ? m - 1 : m;

    if (block.endPositionLimit != -1 && block.endPositionLimit != 0 && block.readCount > 0 &&
        block.readCount > block.endPositionLimit) {
      long cut = static_cast<long>(block.readCount) - block.endPositionLimit - 1;
      m = static_cast<short>(m - cut < 1 ? 1 : m - cut);
      lineBuffer[m] = '\0';
      inputEnded = 1;
    } else if (block.lastLine != 0 && lineNumber > block.lastLine) {
      // The last line of the range (also without a first line): it keeps its
      // columns before lastColumn, counted from the start of the line, and
      // the reading ends with it.  A line shorter than that keeps what it
      // has; a column before the first (from -CE0 or a project) keeps
      // nothing but the line end.
      if (block.lastColumn != 0) {
        long keep = block.lastColumn < 0 ? 1 : static_cast<long>(block.lastColumn) - pieceColumn + 1;
        if (keep < 1) keep = 1;
        if (keep < m) {
          m = static_cast<short>(keep);
          lineBuffer[m] = '\0';
          inputEnded = 1;
        }
      }
      if (lineStart) inputEnded = 1;
    }

    m = TrimBeforeLineFeed(lineBuffer, m);
    block.statChars = AddCount(block.statChars, m);
    ConvertInput(lineBuffer, lineBuffer);
    HandleLine(lineBuffer, m);
  }
  if (std::ferror(inputFile)) {
    std::fprintf(stderr, "Error %d reading file %s", errno, block.inputName);
    readFailed = true;
  }
  if (parallel != nullptr) parallel->InputEnded(*this);  // the reader ends here
  return 0;
}

short CEngine::EndRun(const char* inputName, const char* outputName) {
  if (lineCount > 0) {
    sentenceLineCount = lineCount;
    SendSentence(lineCount, kLF);
    PrintSentence(0, 1, block.bannerGuard != 0 ? "" : "\n", lineCount);
    lineCount = 0;
  }
  // The result files' last lines are written now, so that a file they do
  // not reach fails the run.
  FlushHeldFiles();
  block.runTime = std::difftime(std::time(nullptr), static_cast<std::time_t>(block.startTime));
  if (block.noTranslate == 0) PrintEndReport(inputName, outputName);

  if (inputFile != nullptr) std::fclose(inputFile);
  inputFile = nullptr;
  CloseLogFiles();
  // What the run wrote must have reached the output; a full disk or a broken
  // stream is reported instead of passing for success.
  short status = 0;
  const bool toFile = outputFile != nullptr && outputFile != stdout;
  if (outputFile != nullptr) {
    if (!CloseStream(outputFile) || writeFailed) {
      std::fprintf(stderr, "Error %d writing file %s", errno, toFile ? outputName : "(standard output)");
      status = -1;
    }
  }
  outputFile = nullptr;
  // Standard output carries the concept and theme lines also when the
  // output channel is a file.
  if (toFile && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
    std::fprintf(stderr, "Error %d writing file %s", errno, "(standard output)");
    status = -1;
  }
  // Result files that failed were reported when they failed.
  if (TakeResultFileFailures() != 0) status = -1;
  if (readFailed) status = -1;
  readFailed = writeFailed = false;

  if (block.runState == 2) block.outputFileSwitch = block.savedOutputFileSwitch;
  outputToFile = 0;
  inputFromFile = 0;
  if (block.beepAtEnd != 0) beep();
  return status;
}

void CEngine::PrintText(const char* text) {
  if (text == nullptr) return;
  std::string latin;
  if (block.outputTransliterate != 0) {
    latin.assign(2 * std::strlen(text) + 1, '\0');
    strlatx(text, latin.data(), latin.size());
    text = latin.c_str();
  }
  std::string converted(std::strlen(text) + 1, '\0');
  ConvertOutput(text, converted.data());
  WriteOutput(converted.c_str());
}

// Text in the Windows code page goes out in the output code page.
void CEngine::PrintAnsiText(const char* text) {
  if (text == nullptr) return;
  const std::size_t n = std::strlen(text);
  std::string buf(text, n);
  short cp = block.outputCodePage;
  if (block.outputTransliterate != 0) {
    std::string oem(n + 1, '\0');
    strruansitooem(text, oem.data());
    std::string latin(2 * n + 1, '\0');
    strlatx(oem.c_str(), latin.data(), latin.size());
    latin.resize(std::strlen(latin.c_str()));
    if (cp == 1) strruoemtoansi(latin.c_str(), latin.data());
    if (cp == 3) stroemtokoi8(latin.c_str(), latin.data());
    buf = latin;
  } else if (cp == 0) {
    strruansitooem(text, buf.data());
  } else if (cp == 2) {
    strruansitooem(text, buf.data());
    strruoemtomac(buf.c_str(), buf.data());
  } else if (cp == 3) {
    stransitokoi8(text, buf.data());
  }
  WriteOutput(buf.c_str());
}

void CEngine::WriteOutput(const char* text) {
  if (block.echoToStderr != 0 && outputIsTerminal == 0) std::fputs(text, stderr);
  if (outputToFile != 0) {
    WriteOutputFile(text);
  } else if (std::fputs(text, stdout) == EOF) {
    writeFailed = true;
  }
}

void CEngine::WriteOutputFile(const char* text) {
  if (text == nullptr || text[0] == '\0' || outputFile == nullptr) return;
  if (std::fputs(text, outputFile) == EOF) writeFailed = true;
  block.statWrites = AddCount(block.statWrites, 1);
}
