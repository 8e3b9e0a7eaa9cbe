// The banner, the end report with the run statistics, and the buffers of
// the two semantic-label tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/engine.h"
#include "app/messages.h"
#include "foundation/codepage.h"
#include "foundation/util.h"
#include "lexicon/labels.h"

namespace {

// Appends a formatted part to the statistics text, cut at the buffer's end.
template <typename... Args>
void AppendFormat(char* buffer, std::size_t cap, const char* format, Args... args) {
  std::size_t used = std::strlen(buffer);
  // With one byte or less left there is no room for a character and its NUL, so nothing is added;
  // otherwise snprintf cuts the part to fit and still ends it with a NUL.
  if (used + 1 >= cap) return;
  std::snprintf(buffer + used, cap - used, format, args...);
}

}  // namespace

void CEngine::PrintBanner(const char* inputName, const char* outputName) {
  // Nothing is printed when the banner is off or while bannerGuard is set; PrintEndReport tests
  // the same two fields.
  if (block.showBanner == 0 || block.bannerGuard != 0) return;
  char header[80];
  init_header(header, sizeof header, inputName, outputName);
  PrintAnsiText("\n");
  // The title message is left out when msgLanguage is 1.
  if (block.msgLanguage != 1) PrintAnsiText(MessageTable[kMsgTitle]);
  const char* text = BannerText;
  while (*text == ' ') ++text;
  PrintAnsiText(text);
  PrintAnsiText("\n");
  PrintAnsiText(header);
  PrintAnsiText("\n");
}

void CEngine::PrintEndReport(const char*, const char*) {
  if (block.showBanner == 0 || block.bannerGuard != 0) return;
  char text[1024];
  // The report must fit in 1024 bytes; longer statistics are cut by AppendFormat.
  FormatStatistics(text, sizeof text);
  PrintAnsiText("\n\n");
  // The Russian statistics are code page 866 text; they go to the Windows
  // page first so that the output channel brings them back unchanged.
  if (block.msgLanguage == 1) strruoemtoansi(text, text);
  PrintAnsiText(text);
}

// A part is appended only when its show flag is set, so with all flags off the text is just two
// line ends. Returns 1 in every case.
short CEngine::FormatStatistics(char* buffer, std::size_t cap) {
  if (buffer == nullptr || cap == 0) return 1;
  buffer[0] = '\0';
  const short lang = block.msgLanguage;
  const long words = block.statWords;
  const long found = words - block.statNotFound;
  if (block.showCounts != 0) {
    AppendFormat(buffer, cap, MessageText(kMsgLines, lang), static_cast<long>(block.statLines));
    AppendFormat(buffer, cap, MessageText(kMsgChars, lang), static_cast<long>(block.statChars));
    AppendFormat(buffer, cap, MessageText(kMsgWords, lang), words);
  }
  if (block.showFound != 0) AppendFormat(buffer, cap, MessageText(kMsgFound, lang), found);
  if (block.showPercent != 0 && words != 0) {
    // The product is taken in long long so found * 100 cannot overflow: 45 found of 60 words gives
    // 4500 / 60 = 75. Zero words show no percent.
    AppendFormat(buffer, cap, "(%-3d%%) ", static_cast<int>(static_cast<long long>(found) * 100 / words));
  }
  // workTime is split as seconds: 3725 gives 1 hour, 2 minutes and 5 seconds.
  const long s = static_cast<long>(block.workTime);
  if (block.showTime != 0) {
    AppendFormat(buffer, cap, MessageText(kMsgTime, lang), static_cast<int>(s / 3600),
                 static_cast<int>((s / 60) % 60), static_cast<int>(s % 60));
  }
  if (block.showSpeed != 0 && s != 0) {
    // Words per minute, skipped when s is zero to avoid a division by zero: 600 words in 120
    // seconds gives 300.
    AppendFormat(buffer, cap, MessageText(kMsgSpeed, lang), static_cast<int>(static_cast<long long>(words) * 60 / s));
  }
  if (block.showCharge != 0) {
    AppendFormat(buffer, cap, MessageText(kMsgCharge, lang), block.chargeText,
                 static_cast<double>(static_cast<float>(words) * block.chargePerWord));
  }
  AppendFormat(buffer, cap, "%s", "\n\n");
  return 1;
}

void CEngine::ResetStatistics() {
  // All counters and both run times are zeroed; lastTime and startTime then both take the present
  // time, cut to 32 bits.
  block.statLines = block.statWrites = block.statChars = block.statWords = 0;
  block.statSentences = block.statNotFound = block.statOutSentences = 0;
  block.workTime = 0;
  block.runTime = 0;
  tzset();
  const std::int32_t now = static_cast<std::int32_t>(std::time(nullptr));
  block.lastTime = now;
  block.startTime = now;
}

short CEngine::AllocLabelTable(short index) {
  // Only tables 0 and 1 exist. The old table is freed and its count zeroed even when labels are
  // off; the table then stays null and the call still returns 1. Returns 0 for a bad index or a
  // failed allocation.
  if (index < 0 || index > 1) return 0;
  std::free(labTab[index]);
  labTab[index] = nullptr;
  labCount[index] = 0;
  // Only a new table 0 resets labelSortCounter.
  if (index == 0) block.labelSortCounter = 0;
  if (block.useLabels != 0) {
    labTab[index] = static_cast<LabelEntry*>(zr_misc_calloc(kLabelSlots, sizeof(LabelEntry)));
    if (labTab[index] == nullptr) return 0;
  }
  return 1;
}

void CEngine::FreeLabelTables() {
  for (int i = 0; i < 2; ++i) {
    std::free(labTab[i]);
    labTab[i] = nullptr;
    labCount[i] = 0;
  }
}

int CEngine::GetLabelCount(short index) const {
  // An index other than 0 or 1 gives 0.
  return (index == 0 || index == 1) ? labCount[index] : 0;
}
