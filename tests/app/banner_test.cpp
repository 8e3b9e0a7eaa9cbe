// The banner, the end report with its statistics, the message table and the
// label-table buffers.
#include <string>

#include "app/messages.h"
#include "engine_fixture.h"
#include "lexicon/labels.h"

namespace {

using testing_app::OpenedEngine;

// One row of the statistics table: the counters and work time put into the settings block, and the
// exact text FormatStatistics must write for them. notFound counts the words not found, so the
// printed "Found" is words minus notFound; in AllParts that is 10 - 3 = 7, shown as 70 %.
struct StatCase {
  const char* name;
  long lines, chars, words, notFound;
  double workTime;
  std::string expected;
};

class StatisticsTest : public ::testing::TestWithParam<StatCase> {};

// The counters are narrowed to the 32-bit settings fields. The whole buffer must then match byte
// for byte, including the blanks before each line end and the two closing line ends. The call must
// also return 1.
TEST_P(StatisticsTest, Text) {
  const StatCase& c = GetParam();
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.statLines = static_cast<std::int32_t>(c.lines);
  s.statChars = static_cast<std::int32_t>(c.chars);
  s.statWords = static_cast<std::int32_t>(c.words);
  s.statNotFound = static_cast<std::int32_t>(c.notFound);
  s.workTime = c.workTime;
  char buf[512];
  EXPECT_EQ(e->FormatStatistics(buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsTest,
    ::testing::Values(
        StatCase{"NoWords", 1, 6, 0, 0, 0.0,
                 "Lines: 1 Chars: 6 Words: 0 Found: 0 Time 0:00:00 Charge per Word: .10 Amount Payable: 0.00    \n\n"},
        StatCase{"AllParts", 2, 50, 10, 3, 125.7,
                 "Lines: 2 Chars: 50 Words: 10 Found: 7 (70 %) Time 0:02:05 \nWords per min: 4    "
                 "Charge per Word: .10 Amount Payable: 1.00    \n\n"},
        StatCase{"Hours", 100, 5000, 1234, 0, 3725.0,
                 "Lines: 100 Chars: 5000 Words: 1234 Found: 1234 (100%) Time 1:02:05 \nWords per min: 19   "
                 "Charge per Word: .10 Amount Payable: 123.40  \n\n"},
        StatCase{"LessThanASecond", 1, 20, 3, 1, 0.9,
                 "Lines: 1 Chars: 20 Words: 3 Found: 2 (66 %) Time 0:00:00 Charge per Word: .10 Amount Payable: 0.30    \n\n"}),
    [](const ::testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

// With counts, found, percent and time switched off, only the charge part is left. The charge text
// "2.5" prints as given, and the amount is 4 words × 2.5 = 10.00. With the charge off as well,
// only the two line ends remain. A 2-byte buffer keeps one line end and the terminator.
TEST(Statistics, SwitchesAndCharge) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.statWords = 4;
  s.showCounts = s.showFound = s.showPercent = s.showTime = 0;
  e->SetChargeText("2.5");
  char buf[256];
  e->FormatStatistics(buf, sizeof buf);
  EXPECT_STREQ(buf, "Charge per Word: 2.5 Amount Payable: 10.00   \n\n");
  s.showCharge = 0;
  e->FormatStatistics(buf, sizeof buf);
  EXPECT_STREQ(buf, "\n\n");
  e->FormatStatistics(buf, 2);  // cut at the buffer
  EXPECT_STREQ(buf, "\n");
}

// Message language 1 takes the labels from the Russian cells. Only the first nine bytes are
// compared: the lines label and the zero count.
TEST(Statistics, RussianLabels) {
  OpenedEngine e;
  e->SetMessageLanguage(1);
  char buf[512];
  e->FormatStatistics(buf, sizeof buf);
  // "Строк: 0 " in code page 866.
  EXPECT_EQ(std::string(buf).substr(0, 9), "\x91\xE2\xE0\xAE\xAA: 0 ");
}

// The unary plus turns each settings field into a plain value before comparison. Reset must zero
// the counters and the work time, stamp a positive start time and copy it into lastTime.
TEST(Statistics, ResetClearsCountersAndSetsTimes) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  s.statLines = s.statWords = s.statWrites = 9;
  s.workTime = 5;
  s.startTime = s.lastTime = 0;
  e->ResetStatistics();
  EXPECT_EQ(+s.statLines + s.statWords + s.statWrites, 0);
  EXPECT_EQ(+s.workTime, 0);
  EXPECT_GT(+s.startTime, 0);
  EXPECT_EQ(+s.lastTime, s.startTime);
}

// The header line holds the upper-cased file name of the input path, the output name, 34 blanks
// and the date. The date is masked so the comparison does not depend on the day.
TEST(Banner, EnglishBannerWithHeader) {
  OpenedEngine e;
  e.CaptureOutput();
  e->PrintBanner("/some/dir/input.txt", "out.txt");
  const std::string header = "INPUT.TXT OUT.TXT" + std::string(34, ' ') + "<date>\n";
  EXPECT_EQ(masked::Dates(e.Output()),  // the date of the header line masked
            "\nQUORVEL \n Palvero to a particular synonym, concept & theme of discourse.\n Version 1.0 for Linux\n"
            "MEROVANE - New approach \nType/paste one sentence and press Enter\n" +
                header + "\n");
}

// In Russian mode the title line is left out and the banner opens on its second line. Either
// showBanner = 0 or bannerGuard = 1 silences both the banner and the end report.
TEST(Banner, RussianModeHasNoTitleAndSwitchesSilenceIt) {
  {
    OpenedEngine e;
    e.CaptureOutput();
    e->SetMessageLanguage(1);
    e->PrintBanner("a.txt", "b.txt");
    EXPECT_EQ(e.Output().find("QUORVEL"), std::string::npos);
    EXPECT_EQ(e.Output().substr(0, 10), "\nMEROVANE ");
  }
  for (int which = 0; which < 2; ++which) {
    OpenedEngine e;
    e.CaptureOutput();
    if (which == 0) e->GetSettings()->showBanner = 0;
    if (which == 1) e->GetSettings()->bannerGuard = 1;
    e->PrintBanner("a.txt", "b.txt");
    e->PrintEndReport("a.txt", "b.txt");
    EXPECT_EQ(e.Output(), "") << which;
  }
}

// The Russian end report reaches a code page 866 output unchanged.
TEST(Banner, RussianEndReportKeepsItsLetters) {
  OpenedEngine e;
  e.CaptureOutput();
  e->SetMessageLanguage(1);
  char stats[512];
  e->FormatStatistics(stats, sizeof stats);
  // The end report must be two line ends followed by exactly the statistics text, so its Russian
  // bytes reach the output with no conversion.
  e->PrintEndReport("a.txt", "b.txt");
  EXPECT_EQ(e.Output(), std::string("\n\n") + stats);
}

// Every cell from 6 up to kMessageCells must be filled. A cell's Russian text sits kRussianOffset
// past its English one. A number beyond the table gives an empty string, not null. The hex-digit
// message still reads in English under language 1.
TEST(Messages, TableIsComplete) {
  for (short cell = 6; cell < kMessageCells; ++cell) EXPECT_NE(MessageTable[cell], nullptr) << cell;
  EXPECT_STREQ(MessageText(kMsgLines, 0), "Lines: %-ld ");
  EXPECT_STREQ(MessageText(kMsgErrorOpening, 0), "Error %d opening file %s");
  EXPECT_STREQ(MessageText(kMsgDicNotLoaded, 1), MessageTable[kMsgDicNotLoaded + kRussianOffset]);
  EXPECT_STREQ(MessageText(kMsgBadHexDigit, 1), "Error: Invalid hexadecimal digit %c.");
  EXPECT_STREQ(MessageText(99, 0), "");
}

// Allocating over an existing table clears it: the count, the sort counter and every slot's used
// flag go back to 0, and the call returns 1. With useLabels at 0 the call still returns 1 but
// leaves the table null. After FreeLabelTables the tables are null and the count reads 0.
TEST(LabelTables, AllocatedWhileLabelsAreInUse) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  ASSERT_NE(e->labTab[0], nullptr);
  e->labCount[0] = 3;
  s.labelSortCounter = 7;
  EXPECT_EQ(e->AllocLabelTable(0), 1);
  EXPECT_EQ(e->labCount[0], 0);
  EXPECT_EQ(+s.labelSortCounter, 0);
  for (int i = 0; i < kLabelSlots; ++i) EXPECT_EQ(e->labTab[0][i].used, 0);
  EXPECT_EQ(e->AllocLabelTable(1), 1);
  EXPECT_NE(e->labTab[1], nullptr);
  s.useLabels = 0;
  EXPECT_EQ(e->AllocLabelTable(1), 1);
  EXPECT_EQ(e->labTab[1], nullptr);
  e->FreeLabelTables();
  EXPECT_EQ(e->labTab[0], nullptr);
  EXPECT_EQ(e->GetLabelCount(0), 0);
}

}  // namespace
