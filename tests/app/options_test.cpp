// The option interpreter: every letter and value on a block with the
// defaults, the results 0, 2, 3 and 4, values too long for their fields,
// the dictionary and label lists.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/registry.h"
#include "engine_fixture.h"

namespace {

using testing_app::TempDir;

// An engine with the default settings; nothing is opened.
struct OptionDefaults {
  OptionDefaults() : e(0, nullptr) {
    e.ClearSettings();
    e.SetDefaults();
    HelpRequested = 0;
  }
  ~OptionDefaults() { HelpRequested = 0; }
  short Option(std::string token) { return e.ParseOption(token.data()); }
  SettingsBlock& s() { return *e.GetSettings(); }
  CEngine e;
};

using testing_app::TestDicList;

// One option and a 16-bit field, by its offset: the block is packed.
struct NumberCase {
  const char* token;
  short result;
  std::size_t field;
  int expected;
};
#define AT(field) offsetof(SettingsBlock, field)

class NumberOptionTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberOptionTest, SetsTheField) {
  const NumberCase& c = GetParam();
  OptionDefaults d;
  EXPECT_EQ(d.Option(c.token), c.result) << c.token;
  std::int16_t value;
  std::memcpy(&value, reinterpret_cast<const char*>(&d.s()) + c.field, sizeof value);
  EXPECT_EQ(value, c.expected) << c.token;
}

INSTANTIATE_TEST_SUITE_P(
    Options, NumberOptionTest,
    ::testing::Values(
        // Switches, by the character after the letter or the one after that.
        NumberCase{"-G-", 0, AT(noParse), 1}, NumberCase{"-g-", 0, AT(noParse), 1},
        NumberCase{"-G+", 0, AT(noParse), 0}, NumberCase{"-AM-", 0, AT(useLabels), 0},
        NumberCase{"-AR-", 0, AT(switchAR), 0}, NumberCase{"-B-", 0, AT(beepAtEnd), 0},
        NumberCase{"-BW", 0, AT(switchBW), 1}, NumberCase{"-BI", 0, AT(beepAtEnd), 1},
        NumberCase{"-@-", 0, AT(switchAt), 0}, NumberCase{"-@", 0, AT(switchAt), 1},
        NumberCase{"-EE", 0, AT(collectNew), 1}, NumberCase{"-EE", 0, AT(switchEE), 1},
        NumberCase{"-EE-", 0, AT(collectNew), 0}, NumberCase{"-E", 0, AT(collectNew), 1},
        NumberCase{"-E-", 0, AT(collectNew), 0}, NumberCase{"-F", 0, AT(lineLayout), 1},
        NumberCase{"-FL", 0, AT(switchFL), 1}, NumberCase{"-HR", 0, AT(helpLanguage), 1},
        NumberCase{"-L", 0, AT(transliterate), 1}, NumberCase{"-L+", 0, AT(transliterate), 1},
        NumberCase{"-LA", 0, AT(transliterateBlocks), 1}, NumberCase{"-LB", 0, AT(transliterate), 1},
        NumberCase{"-MM", 0, AT(labelAlternatives), 1}, NumberCase{"-MA", 0, AT(multipleMeanings), 1},
        NumberCase{"-M-", 0, AT(switchM), 0}, NumberCase{"-MR", 0, AT(msgLanguage), 1},
        NumberCase{"-O-", 0, AT(switchO), 0}, NumberCase{"-P", 0, AT(specialChars), 1},
        NumberCase{"-P+", 0, AT(specialChars), 1}, NumberCase{"-Q", 0, AT(switchQ), 1},
        NumberCase{"-Q?", 0, AT(switchQQuery), 1}, NumberCase{"-SI", 0, AT(switchSI), 1},
        NumberCase{"-SO", 0, AT(echoToStderr), 1}, NumberCase{"-SE-", 0, AT(showBanner), 0},
        NumberCase{"-SM", 0, AT(switchSM), 1}, NumberCase{"-ST", 0, AT(switchS), 1},
        NumberCase{"-SL-", 0, AT(labelListSwitch), 0}, NumberCase{"-T", 0, AT(noTranslate), 'T'},
        NumberCase{"-TX", 0, AT(noTranslate), 'T'}, NumberCase{"-TUx", 0, AT(switchTU), 'X'},
        NumberCase{"-TU-", 0, AT(switchTU), 0}, NumberCase{"-U", 0, AT(logUnknown), 1},
        NumberCase{"-UW", 0, AT(switchUW), 1}, NumberCase{"-WI", 0, AT(writeSourceLines), 1},
        NumberCase{"-WW", 0, AT(echoToStderr), 1}, NumberCase{"-WO", 0, AT(outputFileSwitch), 1},
        NumberCase{"-WM", 0, AT(switchWM), 1}, NumberCase{"-W", 0, AT(outputFileSwitch), 1},
        NumberCase{"-X", 0, AT(outputTransliterate), 1}, NumberCase{"-\\N", 0, AT(onePerLine), 1},
        NumberCase{"-\\T", 0, AT(switchBackslashT), 1},
        // Code pages of FI and FO, by the whole name, ignoring case.
        NumberCase{"-FI:koi8", 0, AT(inputCodePage), 3}, NumberCase{"-FI:KOI8", 0, AT(inputCodePage), 3},
        NumberCase{"-FI=ansi", 0, AT(inputCodePage), 1}, NumberCase{"-FI:mac", 0, AT(inputCodePage), 2},
        NumberCase{"-FO:iso", 0, AT(outputCodePage), 4}, NumberCase{"-FO:qwerty", 0, AT(outputCodePage), 5},
        NumberCase{"-FO:html", 0, AT(outputCodePage), 6}, NumberCase{"-FO:Latin", 0, AT(outputCodePage), 0},
        NumberCase{"-FO:koi", 0, AT(outputCodePage), 0},
        // Numbers and their ranges; a bad one leaves the field as it was.
        NumberCase{"-R:72", 0, AT(outputRightMargin), 72}, NumberCase{"-R:100", 0, AT(outputRightMargin), 100},
        NumberCase{"-R72", 2, AT(outputRightMargin), 72}, NumberCase{"-R:10", 2, AT(outputRightMargin), 72},
        NumberCase{"-R:3073", 2, AT(outputRightMargin), 72}, NumberCase{"-R", 2, AT(outputRightMargin), 72},
        NumberCase{"-RI100", 0, AT(inputRightMargin), 100}, NumberCase{"-RI3073", 2, AT(inputRightMargin), 3072},
        NumberCase{"-LS200", 0, AT(maxLineLength), 201}, NumberCase{"-LS81", 0, AT(maxLineLength), 82},
        NumberCase{"-LS80", 2, AT(maxLineLength), 3073}, NumberCase{"-LS3073", 2, AT(maxLineLength), 3073},
        NumberCase{"-LS65736", 2, AT(maxLineLength), 3073}, NumberCase{"-LH4", 2, AT(maxLines), 20},
        NumberCase{"-LH25", 0, AT(maxLines), 25}, NumberCase{"-LH26", 2, AT(maxLines), 20},
        NumberCase{"-LI7", 0, AT(inputLeftMargin), 7}, NumberCase{"-LO3072", 0, AT(outputLeftMargin), 3072},
        NumberCase{"-LO3073", 2, AT(outputLeftMargin), 0}, NumberCase{"-LX5", 2, AT(transliterate), 0},
        NumberCase{"-ES", 0, AT(endSpaces), 6}, NumberCase{"-ES+", 0, AT(endSpaces), 6},
        NumberCase{"-ES:4", 0, AT(endSpaces), 4}, NumberCase{"-ES 16", 2, AT(endSpaces), 0},
        NumberCase{"-ES4", 2, AT(endSpaces), 0}, NumberCase{"-ES-", 0, AT(endSpaces), 0},
        NumberCase{"-EW", 0, AT(shortLineRecords), 5}, NumberCase{"-EW:7", 0, AT(shortLineRecords), 7},
        NumberCase{"-EW-", 0, AT(shortLineRecords), 0},
        // Unknown letters are accepted.
        NumberCase{"-Z", 0, AT(noParse), 0}, NumberCase{"-Kx", 0, AT(noParse), 0}));
#undef AT

using S = SettingsBlock;

TEST(Options, TextFields) {
  struct {
    const char* token;
    short result;
    std::size_t offset;  // of the field in the block
    const char* expected;
  } cases[] = {
      {"-D:/data/dict", 0, offsetof(S, dicDir), "/data/dict/"},
      {"-D:/data/dict/", 0, offsetof(S, dicDir), "/data/dict/"},
      {"-D:c:\\dict\\", 0, offsetof(S, dicDir), "c:\\dict\\"},
      {"-D", 4, offsetof(S, dicDir), ""},
      {"-D:", 4, offsetof(S, dicDir), ""},
      {"-J:user.dic", 0, offsetof(S, userDicName), "user.dic"},
      {"-J", 4, offsetof(S, userDicName), ""},
      {"-I:#my.not", 0, offsetof(S, wordsListName), "my.not"},
      {"-I:+my.pre", 0, offsetof(S, prefixListName), "my.pre"},
      {"-I", 4, offsetof(S, inputName), "*.*"},
      {"-O", 4, offsetof(S, outputName), "*.*"},
      {"-O:out.txt", 0, offsetof(S, outputName), "out.txt"},
      {"-#+VN", 0, offsetof(S, tagFilter), "VN"},
      {"-#-NV", 0, offsetof(S, tagFilter), "NV"},
      {"-# all", 0, offsetof(S, tagFilter), ""},
      {"-#", 2, offsetof(S, tagFilter), "VN"},
      {"-#V", 2, offsetof(S, tagFilter), "VN"},
      {"-$.25", 0, offsetof(S, chargeText), ".25"},
      {"-$ 1.5", 0, offsetof(S, chargeText), "1.5"},
      {"-$5", 3, offsetof(S, chargeText), ".10"},
      // A charge whose amount could not be printed as a number is refused.
      {"-$1e39", 2, offsetof(S, chargeText), ".10"},
      {"-$ 1e30", 2, offsetof(S, chargeText), ".10"},
      {"-$ inf", 2, offsetof(S, chargeText), ".10"},
      {"-$ nan", 2, offsetof(S, chargeText), ".10"},
      {"-$-1e39", 2, offsetof(S, chargeText), ".10"},
      {"-$ 1e20", 0, offsetof(S, chargeText), "1e20"},
      {"-<[[", 0, offsetof(S, startMarker), "[["},
      {"-<", 0, offsetof(S, startMarker), "{~"},
      {"->]", 0, offsetof(S, endMarker), "]"},
      {"-{(", 0, offsetof(S, openBracket), "("},
      {"-})", 0, offsetof(S, closeBracket), ")"},
      {"-ES:4", 0, offsetof(S, endSpacesText), "    "},
      {"-ES", 0, offsetof(S, endSpacesText), "      "},
      {"-ES-", 0, offsetof(S, endSpacesText), ""},
      {"-L EN", 0, offsetof(S, direction), "ENEN"},
      {"-L RU", 0, offsetof(S, direction), "RUEN"},
      {"-L ru", 2, offsetof(S, direction), "DEEN"},
      {"-L X", 2, offsetof(S, direction), "DEEN"},
      // A language of one letter would cut the direction short.
      {"-L E", 2, offsetof(S, direction), "DEEN"},
  };
  for (const auto& c : cases) {
    OptionDefaults d;
    EXPECT_EQ(d.Option(c.token), c.result) << c.token;
    EXPECT_STREQ(reinterpret_cast<const char*>(d.e.GetSettings()) + c.offset, c.expected) << c.token;
  }
}

TEST(Options, LongNumbersAndCharge) {
  struct {
    const char* token;
    std::size_t offset;  // of a 32-bit field; the block is packed
    std::int32_t expected;
  } cases[] = {
      {"-LB10", offsetof(S, firstLine), 9},          {"-LE20", offsetof(S, lastLine), 19},
      {"-CB5", offsetof(S, firstColumn), 4},         {"-CE10", offsetof(S, lastColumn), 9},
      {"-P:100", offsetof(S, startPosition), 100},   {"-P 100", offsetof(S, startPosition), 100},
      {"-PE500", offsetof(S, endPositionLimit), 500},
  };
  for (const auto& c : cases) {
    OptionDefaults d;
    EXPECT_EQ(d.Option(c.token), 0) << c.token;
    std::int32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&d.s()) + c.offset, sizeof value);
    EXPECT_EQ(value, c.expected) << c.token;
  }
  OptionDefaults d;
  EXPECT_EQ(d.Option("-$.25"), 0);
  EXPECT_FLOAT_EQ(+d.s().chargePerWord, 0.25f);
  EXPECT_EQ(d.Option("-C"), 0);  // no value: nothing, and accepted
  EXPECT_EQ(+d.s().lastColumn, 0);

  // An unknown modifier of L is refused before its value is read.
  testing::internal::CaptureStderr();
  EXPECT_EQ(d.Option("-LZabc"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Options, SwitchesThatInteract) {
  OptionDefaults d;
  EXPECT_EQ(d.Option("-A"), 0);
  EXPECT_EQ(d.Option("-N"), 0);
  EXPECT_EQ(+d.s().outputMode, 'N');
  EXPECT_EQ(d.Option("-AM-"), 0);  // labels off; the output mode stays
  EXPECT_EQ(+d.s().outputMode, 'N');
  EXPECT_EQ(d.Option("-A"), 0);
  EXPECT_EQ(+d.s().outputMode, 'A');

  // The filter switch changes before the missing value is noticed.
  EXPECT_EQ(d.Option("-#-"), 2);
  EXPECT_EQ(+d.s().tagFilterOn, 0);
  EXPECT_EQ(d.Option("-# VN"), 0);
  EXPECT_EQ(+d.s().tagFilterOn, 1);

  EXPECT_EQ(d.Option("-\\N"), 0);
  EXPECT_EQ(d.Option("-\\"), 0);
  EXPECT_EQ(+d.s().onePerLine, 0);

  EXPECT_EQ(HelpRequested, 0);
  EXPECT_EQ(d.Option("-?"), 0);
  EXPECT_EQ(HelpRequested, 1);
  HelpRequested = 0;
  EXPECT_EQ(d.Option("-h"), 0);
  EXPECT_EQ(HelpRequested, 1);
}

TEST(Options, ValuesTooLongForTheirFieldChangeNothing) {
  const std::string name(kNameWidth, 'n');  // one character too many
  const std::string fits(kNameWidth - 1, 'n');
  OptionDefaults d;
  EXPECT_EQ(d.Option("-O:" + name), 2);
  EXPECT_STREQ(d.s().outputName, "*.*");
  EXPECT_EQ(d.e.outputToFile, 0);
  EXPECT_EQ(d.Option("-I:" + name), 2);
  EXPECT_STREQ(d.s().inputName, "*.*");
  EXPECT_EQ(d.e.inputFromFile, 0);
  EXPECT_EQ(d.Option("-I:#" + name), 2);
  EXPECT_STREQ(d.s().wordsListName, "words.not");
  EXPECT_EQ(d.Option("-J:" + name), 2);
  EXPECT_EQ(d.Option("-D:" + fits), 2);  // the separator would not fit
  EXPECT_STREQ(d.s().dicDir, "");
  EXPECT_EQ(d.Option("-$" + std::string(kChargeTextWidth, '1')), 2);
  EXPECT_STREQ(d.s().chargeText, ".10");
  EXPECT_EQ(d.Option("-#-" + std::string(kTagFilterWidth, 'V')), 2);
  EXPECT_EQ(+d.s().tagFilterOn, 1);
  EXPECT_STREQ(d.s().tagFilter, "VN");
  EXPECT_EQ(d.Option(name), 2);  // a name token
  EXPECT_STREQ(d.s().inputName, "*.*");
  EXPECT_EQ(d.Option("in.txt " + name), 2);
  EXPECT_STREQ(d.s().inputName, "*.*");

  EXPECT_EQ(d.Option("-O:" + fits), 0);
  EXPECT_EQ(std::string(d.s().outputName), fits);
}

TEST(Options, SignsAndNames) {
  {
    // A lone '-' names standard input, then standard output, then is bad.
    OptionDefaults d;
    EXPECT_EQ(d.Option("-"), 0);
    EXPECT_STREQ(d.s().inputName, "-");
    EXPECT_EQ(d.Option("-"), 0);
    EXPECT_STREQ(d.s().outputName, "-");
    EXPECT_EQ(d.Option("-"), 2);
  }
  {
    // On the command line a leading '/' is a path.
    OptionDefaults d;
    EXPECT_EQ(d.Option("/G-"), 0);
    EXPECT_STREQ(d.s().inputName, "/G-");
    EXPECT_EQ(+d.s().noParse, 0);
    EXPECT_EQ(d.Option("/"), 0);
    EXPECT_STREQ(d.s().outputName, "/");
  }
  {
    // In option lines inside the text '/' is a sign too.
    OptionDefaults d;
    d.e.optionSigns = "-/";
    EXPECT_EQ(d.Option("/G-"), 0);
    EXPECT_EQ(+d.s().noParse, 1);
    EXPECT_EQ(d.Option("/"), 2);
  }
  {
    // Option I with an ordinary text file names the input and leaves the
    // dictionary list to the defaults.
    OptionDefaults d;
    d.e.userDicCount = 3;
    EXPECT_EQ(d.Option("-I:text.txt"), 0);
    EXPECT_STREQ(d.s().inputName, "text.txt");
    EXPECT_EQ(d.e.inputFromFile, 1);
    EXPECT_EQ(d.e.userDicCount, 0);
    EXPECT_EQ(d.e.dicListSet, 0);
    EXPECT_EQ(d.e.commandLineError, 0);
    // A further name token is the output.
    EXPECT_EQ(d.Option("out.txt more.txt"), 0);
    EXPECT_STREQ(d.s().outputName, "out.txt");
  }
  {
    OptionDefaults d;
    EXPECT_EQ(d.Option("   "), 0);  // a name token without words
    EXPECT_EQ(d.Option("+my.pre #x"), 0);
    EXPECT_STREQ(d.s().prefixListName, "my.pre");
    EXPECT_STREQ(d.s().outputName, "#x");
    EXPECT_EQ(d.e.inputFromFile, 0);
  }
}

TEST(Options, OptionIReadsAnOptionsFile) {
  TempDir dir;
  dir.Write("o.cfg", "-G-\n");
  OptionDefaults d;
  EXPECT_EQ(d.Option("-I:@" + dir.File("o.cfg")), 0);
  EXPECT_EQ(+d.s().noParse, 1);
  EXPECT_EQ(d.e.inputFromFile, 0);
}

TEST(Options, UserDictionaryList) {
  OptionDefaults d;
  TestDicList list;
  list.Set(0, "old.dic", 0);
  list.Set(1, "older.dic", 1);
  list.Set(2, "oldest.dic", 1);
  EXPECT_EQ(d.Option("-CDEEN basedeen.dic:0;my.dic:3"), 0);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"basedeen.dic:0", "my.dic:3"}));
  EXPECT_EQ(d.e.dicListSet, 1);
  EXPECT_EQ(d.e.userDicCount, 2);

  // A digit and three blanks fill the four characters: entry 1 only.
  EXPECT_EQ(d.Option("-C1   other.dic:2"), 0);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"basedeen.dic:0", "other.dic:2"}));
  EXPECT_EQ(d.e.userDicCount, 2);

  // A second list is appended while entries are counted.
  EXPECT_EQ(d.Option("-CDEEN third.dic, fourth.dic:6)"), 0);
  EXPECT_EQ(list.Entries(),
            (std::vector<std::string>{"basedeen.dic:0", "other.dic:2", "third.dic:0", "fourth.dic:6"}));

  // The type is the low byte of the number; a number too long for 32 bits
  // (once undefined) is held at their range.
  EXPECT_EQ(d.Option("-C2   x.dic:99999999999"), 0);
  EXPECT_EQ(d.Option("-C3   y.dic:258"), 0);
  EXPECT_EQ(list.Entries(),
            (std::vector<std::string>{"basedeen.dic:0", "other.dic:2", "x.dic:255", "y.dic:2"}));
  EXPECT_EQ(d.Option("-C2   third.dic"), 0);
  EXPECT_EQ(d.Option("-C3   fourth.dic:6"), 0);

  char text[128] = "";
  d.e.FormatUserDictionaries(text, sizeof text);
  EXPECT_STREQ(text, "\n-CDEEN basedeen.dic:0;other.dic:2;third.dic:0;fourth.dic:6");
  // Cut at a whole entry.
  char small[40] = "x";
  d.e.FormatUserDictionaries(small, sizeof small);
  EXPECT_STREQ(small, "x\n-CDEEN basedeen.dic:0;other.dic:2");
}

TEST(Options, UserDictionaryListOfTenEntries) {
  OptionDefaults d;
  TestDicList list;
  std::string option = "-CDEEN ";
  for (int i = 0; i < 12; ++i) option += "d" + std::to_string(i) + ".dic;";
  EXPECT_EQ(d.e.ParseUserDictionaries("DEEN", option.c_str() + 7), 1);
  EXPECT_EQ(list.Entries().size(), 10u);
  EXPECT_EQ(list.Entries().back(), "d9.dic:0");
  EXPECT_EQ(d.e.dicListSet, 1);  // a full list counts as given
  // Nothing more fits.
  d.e.dicListSet = 0;
  EXPECT_EQ(d.e.ParseUserDictionaries("DEEN", "more.dic"), 0);
  EXPECT_EQ(d.e.dicListSet, 0);
  EXPECT_EQ(d.e.ParseUserDictionaries("DEEN", nullptr), 0);
}

TEST(Options, LabelNames) {
  OptionDefaults d;
  EXPECT_EQ(d.Option("-SL+ anim;hum,abstractnoun"), 0);
  const char* list = d.s().labelList;
  EXPECT_STREQ(list, "anim");
  EXPECT_STREQ(list + 9, "hum");
  EXPECT_STREQ(list + 18, "abstract");  // cut to eight characters
  EXPECT_STREQ(list + 27, "");
  EXPECT_EQ(+d.s().labelListSwitch, 1);
  // A second list appends, up to fifteen names in all.
  std::string more = "-SL+ ";
  for (int i = 0; i < 20; ++i) more += "n" + std::to_string(i) + " ";
  EXPECT_EQ(d.Option(more), 0);
  EXPECT_STREQ(list + 27, "n0");
  EXPECT_STREQ(list + 14 * 9, "n11");
  EXPECT_EQ(d.e.labelListCount, 15);
  // Without a list the names are emptied.
  EXPECT_EQ(d.Option("-SL"), 0);
  EXPECT_STREQ(list, "");
  EXPECT_EQ(d.e.ParseNameList("", nullptr), 0);
  EXPECT_EQ(d.e.ParseNameList(nullptr, nullptr), 0);
}

}  // namespace
