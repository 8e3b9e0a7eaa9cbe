// The line driver: marker lines, pass-through blocks, option lines, and the
// paragraph of collected line items out of which sentences are cut.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/engine.h"
#include "app/parallel.h"
#include "parser/segrules.h"
#include "foundation/translit.h"
#include "lexicon/word.h"

namespace {

const char kLF = '\n';

// The records of a line the list-marker check makes first.
constexpr short kFirstRecords = 2;

bool IsEol(char c) { return c == '\r' || c == '\n'; }

// The length of a marker (only its first two characters count) when the
// text begins with it; 0 otherwise.
std::size_t MarkerAt(const char* text, const char* marker) {
  std::size_t len = strnlen(marker, 2);
  if (len == 0 || std::strncmp(text, marker, len) != 0) return 0;
  return len;
}

}  // namespace

short CEngine::AllocLineItems() {
  short items = block.maxLines < 1 ? 1 : block.maxLines;
  short size = block.maxLineLength < 3 ? 3 : block.maxLineLength;
  const std::size_t count = static_cast<std::size_t>(items) + 1;
  auto* newLines = static_cast<LineItem*>(std::calloc(count, sizeof(LineItem)));
  auto* newTexts = static_cast<char*>(std::calloc(count, static_cast<std::size_t>(size)));
  if (newLines == nullptr || newTexts == nullptr) {
    std::free(newLines);
    std::free(newTexts);
    return 0;
  }
  std::free(lines);
  std::free(lineTexts);
  lines = newLines;
  lineTexts = newTexts;
  lineItemsAllocated = items;
  lineTextSize = size;
  for (std::size_t i = 0; i < count; ++i) lines[i].text = lineTexts + i * static_cast<std::size_t>(size);
  return 1;
}

void CEngine::ResetText() {
  // The options may have changed the item limits since the buffers were made.
  if (lines == nullptr || block.maxLines != lineItemsAllocated || block.maxLineLength != lineTextSize) {
    AllocLineItems();
  }
  if (lines != nullptr) {
    for (short i = 0; i <= lineItemsAllocated; ++i) {
      LineItem& item = lines[i];
      item.text = lineTexts + static_cast<std::size_t>(i) * static_cast<std::size_t>(lineTextSize);
      item.text[0] = '\0';
      item.length = item.firstColumn = item.textColumn = item.tokenCount = 0;
    }
  }
  lineCount = sentenceLineCount = continuation = 0;
  restText.clear();
  continuedLine.clear();
  partLine.clear();
  if (endMarks != nullptr) std::strcpy(endMarks, "\n");
  blockOpen = spanOpen = bulletSpanOpen = spanTransliterate = 0;
  blockTransliterate = block.transliterateBlocks;
  block.onePerLine = 0;
  AllocLabelTable(0);
  openChar[0] = closeChar[0] = carriedBefore[0] = '\0';
}

namespace {

// Puts a text into a line item, cut to what the item holds.
void SetItemText(LineItem& item, const char* text, std::size_t size) {
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memmove(item.text, text, n);
  item.text[n] = '\0';
  item.length = static_cast<short>(n);
}

// The length of the sentence text that the collected items make so far:
// item 0 from its text column, the others whole.
std::size_t PendingLength(const LineItem* lines, short count) {
  std::size_t n = 0;
  for (short i = 0; i < count; ++i) {
    const std::size_t len = std::strlen(lines[i].text);
    const std::size_t from = i == 0 ? static_cast<std::size_t>(lines[0].textColumn) : 0;
    n += from < len ? len - from : 0;
  }
  return n;
}

}  // namespace

void CEngine::HandleLine(char* line, short n) {
  const char* S = block.startMarker;
  const char* E = block.endMarker;
  if (std::size_t s = MarkerAt(line, S)) {
    const char* r = line + s;
    if (IsEol(r[0]) || (r[0] == '=' && IsEol(r[1]))) {
      if (r[0] == '=') blockTransliterate = 1;
      blockOpen = 1;
      spanOpen = 1;
      return;
    }
  }
  if (std::size_t e = MarkerAt(line, E); e != 0 && IsEol(line[e])) {
    blockTransliterate = spanTransliterate = blockOpen = spanOpen = 0;
    return;
  }
  if (std::size_t s = MarkerAt(line, S)) {
    char* r = line + s;
    if (r[0] == '\\' && (r[1] == 'N' || r[1] == 'n') && IsEol(r[2])) {
      block.onePerLine = 1;
      return;
    }
    if (r[0] == '\\' && r[1] == '.' && IsEol(r[2])) {
      block.onePerLine = 0;
      return;
    }
    if (r[0] == '/' || r[0] == '-') {
      CountPartLine();  // the options may raise the short-line limit
      optionSigns = "-/";
      ParseOptionString(r);
      optionSigns = "-";
      if (parallel != nullptr) parallel->OptionsRead();
      return;
    }
  }
  if (blockOpen != 0) {
    if (blockTransliterate != 0) {
      std::string latin(2 * static_cast<std::size_t>(n) + 1, '\0');
      xliterate(latin.data(), latin.size(), line, 1);
      PrintText(latin.c_str());
    } else {
      PrintText(line);
    }
    return;
  }
  if (lines == nullptr) return;

  short r = CheckBullets(n, line);
  const short limit = ItemLimit();
  bool append = false;
  // A line that would make the sentence longer than a sentence holds ends
  // the paragraph first, as the item limit does.
  if (r == 0 && lineCount < limit && block.onePerLine == 0 &&
      PendingLength(lines, lineCount) + static_cast<std::size_t>(n) <= kSentenceMax) {
    if (continuation != 0 || lineCount == 0) {
      append = true;
    } else {
      const LineItem& prev = lines[lineCount - 1];
      append = n <= 2 * prev.length &&
               (block.shortLineRecords == 0 || prev.tokenCount > block.shortLineRecords);
    }
  }
  if (!append) {
    // The columns of the current line, taken before the layout of the
    // paragraph sent now can write its extra lines into the same item.
    const LineItem current = lines[lineCount];
    if (lineCount > 0) {
      sentenceLineCount = lineCount;
      SendSentence(lineCount, kLF);
      PrintSentence(0, 1, "\n", lineCount);
    }
    if (r != -1) {
      lines[0].firstColumn = current.firstColumn;
      lines[0].textColumn = current.textColumn;
      lines[0].tokenCount = current.tokenCount;
    }
    lineCount = 0;
    continuation = 0;
    if (r == -1) {
      PrintText(line);  // empty lines and lines without words
      return;
    }
    if (block.onePerLine != 0) {
      const char* mark = "\n";
      if (n >= 2 && line[n - 1] == kLF && line[n - 2] == '.') {
        line[n - 2] = kLF;
        line[n - 1] = '\0';
        --n;
        mark = ".\n";
      }
      SetItemText(lines[0], line, static_cast<std::size_t>(lineTextSize));
      sentenceLineCount = 1;
      SendSentence(1, kLF);
      PrintSentence(0, 1, mark, 1);
      if (mark[0] == '.') PrintText("\n");
      lineCount = 0;
      return;
    }
  }
  SetItemText(lines[lineCount], line, static_cast<std::size_t>(lineTextSize));
  CutSentences(line);
}

// The whole record count of the last line the list-marker check read in
// part, while the paragraph test may still compare it; read again with the
// settings it was read with, leaving the engine's state as it is.
void CEngine::CountPartLine() {
  if (partLine.empty()) return;
  if (lineCount > 0 && continuation == 0) {
    const short spanOpen = bulletSpanOpen;
    Tokenize(partLine.data(), &queues[1], '=');
    lines[lineCount - 1].tokenCount = queues[1].head != nullptr ? queues[1].tail->seq : 0;
    clrque(&queues[1]);
    bulletSpanOpen = spanOpen;
  }
  partLine.clear();
}

short CEngine::CheckBullets(short n, char* line) {
  LineItem& cur = lines[lineCount];
  if (line[0] == '\n' || line[0] == '\r') return -1;
  const char* token = lexer.First(line);
  if (token == nullptr) {
    cur.firstColumn = cur.textColumn = 0;
    return -1;
  }
  cur.firstColumn = cur.textColumn = static_cast<short>(token - line);
  bulletSpanOpen = 0;
  if (n > 80) return 0;  // long lines are not tested for list markers
  // The list-marker rules read the first records of the line, and the
  // paragraph test compares the record count with the short-line limit: the
  // check stops making records past both.  It reads every record where a
  // token past the limit could still change the engine's state: a carried
  // character (code page 1) or a hyphen join with a word after a line end
  // inside the line.
  const std::size_t body = std::strcspn(line, "\r\n");
  const bool oneLine = line[body + std::strspn(line + body, "\r\n")] == '\0';
  const int reach = ListMarkerReach();
  const int needed = std::max<int>(reach, block.shortLineRecords + 1);
  const short limit =
      reach > 0 && block.inputCodePage != 1 && oneLine && needed <= SHRT_MAX ? static_cast<short>(needed) : 0;
  const bool parse = block.noTranslate != 'S' && block.noTranslate != 'M';
  if (limit > kFirstRecords && block.shortLineRecords == 0 && parse) {
    // Most lines are told from a list line by their first records: the
    // rest is read only when a rule may still find a marker.  The count is
    // then partial, read in full when an option line asks for it.
    const short words = Tokenize(line, &queues[1], '=', kFirstRecords);
    cur.tokenCount = queues[1].head != nullptr ? queues[1].tail->seq : 0;
    const bool ordinary = words > 0 && cur.tokenCount >= kFirstRecords && !ListMarkerMayBegin_(&queues[1]);
    clrque(&queues[1]);
    if (ordinary) {
      partLine.assign(line);
      return 0;
    }
    bulletSpanOpen = 0;
  }
  short words = Tokenize(line, &queues[1], '=', limit);
  cur.tokenCount = queues[1].head != nullptr ? queues[1].tail->seq : 0;
  if (limit > 0 && cur.tokenCount >= limit) {
    partLine.assign(line);
  } else {
    partLine.clear();
  }
  if (words == 0 && bulletSpanOpen == 0) {
    clrque(&queues[1]);
    return -1;
  }
  short r = 0;
  if (parse) {
    short column = cur.textColumn;
    r = ParseBullets_(&queues[1], &column);
    cur.textColumn = column;
  }
  clrque(&queues[1]);
  return r;
}

void CEngine::CutSentences(char*) {
  short k = lineCount;
  for (;;) {
    LineItem& item = lines[k];
    std::size_t column = static_cast<std::size_t>(item.textColumn);
    if (column > std::strlen(item.text)) column = std::strlen(item.text);
    char* end = FindSentenceEnd(item.text + column, endMarks);
    if (end == nullptr) {
      lineCount = static_cast<short>(k + 1);
      return;
    }
    endPosition = end;
    restText.assign(end + std::strlen(endMarks));
    std::size_t indent = static_cast<std::size_t>(item.firstColumn);
    lineCopy.assign(item.text, indent < std::strlen(item.text) ? indent : std::strlen(item.text));
    *end = '\0';  // the end mark is not part of the sentence text

    sentenceLineCount = static_cast<short>(k + 1);
    SendSentence(static_cast<short>(k + 1), static_cast<unsigned char>(endMarks[0]));
    PrintSentence(0, 1, endMarks, static_cast<short>(k + 1));
    lineCount = 0;

    const char* rest = restText.c_str();
    const char* token = rest[0] != '\0' ? lexer.First(rest) : nullptr;
    std::size_t e = MarkerAt(rest, block.endMarker);
    if (rest[0] == '\0' || IsEol(rest[0]) || token == nullptr || (e != 0 && IsEol(rest[e]))) {
      continuation = 0;
      return;
    }
    LineItem& first = lines[0];
    SetItemText(first, rest, static_cast<std::size_t>(lineTextSize));
    first.firstColumn = first.textColumn = static_cast<short>(token - rest);
    continuedLine = lineCopy;
    continuation = 1;
    k = 0;
  }
}

void CEngine::SendSentence(short k, short endch) {
  const LineItem& first = lines[0];
  std::size_t column = static_cast<std::size_t>(first.textColumn);
  if (column > std::strlen(first.text)) column = std::strlen(first.text);
  sentence.assign(first.text + column);
  for (short i = 1; i < k; ++i) sentence += lines[i].text;
  sentenceColumn = first.textColumn;
  if (sentence.size() >= 2) {
    if (sentenceHook) sentenceHook(sentence.c_str(), endch);
    ProcessSentence(sentence.data(), &queues[0], endch);
    std::time_t now = std::time(nullptr);
    block.workTime += std::difftime(now, static_cast<std::time_t>(block.lastTime));
    block.lastTime = static_cast<std::int32_t>(now);
  } else if (output != nullptr) {
    std::strcpy(output, sentence.c_str());  // fewer than two characters
  }
}
