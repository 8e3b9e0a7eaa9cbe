// The settings block: defaults, name binding and the accessors with logic.
#include <cstring>
#include <string>

#include "engine_fixture.h"

namespace {

using testing_app::OpenedEngine;

// Opens an engine and checks the settings block as start-up leaves it, then checks that the
// engine's name pointers lead into the block's arrays, so text written through either one lands in
// the same storage.
TEST(Settings, DefaultsAfterStartUp) {
  OpenedEngine e;
  const SettingsBlock& s = *e->GetSettings();
  EXPECT_STREQ(s.direction, "DEEN");
  EXPECT_STREQ(s.wordDirection, "DEEN");
  // Console names are normalised at start-up.
  EXPECT_STREQ(s.inputName, "CON");
  EXPECT_STREQ(s.outputName, "CON");
  EXPECT_EQ(+s.outputMode, 'A');
  EXPECT_EQ(+s.outputRightMargin, 72);
  EXPECT_EQ(+s.maxLines, 20);
  EXPECT_EQ(+s.maxLineLength, 3073);
  EXPECT_EQ(+s.useLabels, 1);
  EXPECT_EQ(+s.showBanner, 1);
  EXPECT_EQ(+s.mode, 2);
  EXPECT_STREQ(s.tagFilter, "VN");
  EXPECT_STREQ(s.entryTypes, "all");
  EXPECT_STREQ(s.chargeText, ".10");
  // The number is read from the chargeText default ".10", so the text and the float start out in
  // step.
  EXPECT_FLOAT_EQ(+s.chargePerWord, 0.1f);
  EXPECT_STREQ(s.startMarker, "{~");
  EXPECT_STREQ(s.endMarker, "~}");
  EXPECT_STREQ(s.openBracket, "{");
  EXPECT_STREQ(s.closeBracket, "}");
  EXPECT_STREQ(s.endSpacesText, "      ");
  EXPECT_EQ(+s.startPosition, -1);
  EXPECT_EQ(+s.endPositionLimit, -1);
  EXPECT_STREQ(s.prefixListName, "prefdeen.pre");
  EXPECT_STREQ(s.wordsListName, "words.not");
  EXPECT_STREQ(s.changesListName, "changes.cha");
  EXPECT_STREQ(s.logName1, "unkndeen.unw");
  EXPECT_STREQ(s.logName2, "unknen.ung");
  EXPECT_STREQ(s.spellListName, "spell_de.cha");
  EXPECT_EQ(+s.inputKind, 'F');
  // The six flags are summed and checked together, so a failure here does not say which flag is
  // wrong.
  EXPECT_EQ(+s.showCounts + s.showFound + s.showPercent + s.showSpeed + s.showTime + s.showCharge, 6);
  EXPECT_EQ(+s.ownedBuffer1, 0u);
  // The block's own pointer slot stays 0, and the engine field on the next line holds the real
  // pointer.
  EXPECT_EQ(+s.inputNameRef, 0u);  // pointer slots stay 0
  EXPECT_EQ(e->inputNameRef, s.inputName);
  EXPECT_EQ(e->wordsListName, s.wordsListName);
  EXPECT_EQ(e->settings, e->GetSettings());
  // owner points back at the engine itself; GetPrefixList reads through it, as the TextSetters
  // test shows.
  EXPECT_EQ(e->owner, &*e);
}

// SetDefaults resets outputRightMargin to 72, but it keeps a non-empty direction and leaves
// logUnknown and transliterate alone. It sets inputName to "*.*", so the "CON" seen after start-up
// comes from start-up normalisation, not from SetDefaults.
TEST(Settings, DefaultsKeepDirectionAndLeftAloneFields) {
  OpenedEngine e;
  SettingsBlock& s = *e->GetSettings();
  std::strcpy(s.direction, "ENRU");
  s.logUnknown = 1;
  s.transliterate = 1;
  s.outputRightMargin = 40;
  e->SetDefaults();
  EXPECT_STREQ(s.direction, "ENRU");
  EXPECT_STREQ(s.inputName, "*.*");
  EXPECT_EQ(+s.logUnknown, 1);
  EXPECT_EQ(+s.transliterate, 1);
  EXPECT_EQ(+s.outputRightMargin, 72);
  // An empty direction is the only case in which SetDefaults writes "DEEN".
  s.direction[0] = '\0';
  e->SetDefaults();
  EXPECT_STREQ(s.direction, "DEEN");
}

// BindFileNames overwrites log names given through the setters with the default names.
TEST(Settings, BindFileNamesRestoresLogNames) {
  OpenedEngine e;
  e->SetLogName1("mine.unw");
  e->SetLogName2("mine.ung");
  e->BindFileNames();
  EXPECT_STREQ(e->GetLogName1(), "unkndeen.unw");
  EXPECT_STREQ(e->GetLogName2(), "unknen.ung");
}

// A rejected count (2, 16 or -1) changes neither the number nor its text of blanks. Accepted
// counts of 0, 4 and 15 give that many blanks.
TEST(Settings, EndSpaces) {
  OpenedEngine e;
  const SettingsBlock& s = *e->GetSettings();
  e->SetEndSpaces(4);
  EXPECT_EQ(+s.endSpaces, 4);
  EXPECT_STREQ(s.endSpacesText, "    ");
  for (short bad : {2, 16, -1}) {
    e->SetEndSpaces(bad);
    EXPECT_EQ(+s.endSpaces, 4) << bad;
    EXPECT_STREQ(s.endSpacesText, "    ") << bad;
  }
  e->SetEndSpaces(15);
  EXPECT_EQ(std::strlen(s.endSpacesText), 15u);
  e->SetEndSpaces(0);
  EXPECT_EQ(+s.endSpaces, 0);
  EXPECT_STREQ(s.endSpacesText, "");
}

TEST(Settings, Margins) {
  OpenedEngine e;
  const SettingsBlock& s = *e->GetSettings();
  // A return of 1 means both numbers were taken. A single number returns 0 and leaves the earlier
  // right margin in place.
  EXPECT_EQ(e->ParseOutputMargins("10 60"), 1);
  EXPECT_EQ(+s.outputLeftMargin, 10);
  EXPECT_EQ(+s.outputRightMargin, 60);
  EXPECT_EQ(e->ParseOutputMargins("10"), 0);
  EXPECT_EQ(+s.outputRightMargin, 60);
  EXPECT_EQ(e->ParseInputMargins("5 20 30"), 1);  // the number after the last blank
  EXPECT_EQ(+s.inputLeftMargin, 5);
  EXPECT_EQ(+s.inputRightMargin, 30);
  char buf[16];
  // Each margin is written as four digits with leading zeros, and one blank between the two.
  EXPECT_STREQ(e->FormatOutputMargins(buf, sizeof buf), "0010 0060");
  EXPECT_STREQ(e->FormatInputMargins(buf, 5), "0005");  // cut at the buffer
}

TEST(Settings, TextSetters) {
  OpenedEngine e;
  const SettingsBlock& s = *e->GetSettings();
  // "ALL" and an empty text both become "all"; any other text is kept as given.
  EXPECT_STREQ(e->SetEntryTypes("ALL"), "all");
  EXPECT_STREQ(e->SetEntryTypes(""), "all");
  EXPECT_STREQ(e->SetEntryTypes("WN"), "WN");
  e->SetChargeText(".25");
  EXPECT_FLOAT_EQ(+s.chargePerWord, 0.25f);
  EXPECT_STREQ(s.chargeText, ".25");
  e->SetShortLineRecords(5);
  // The negative count is ignored, so the earlier 5 stays.
  e->SetShortLineRecords(-2);
  EXPECT_EQ(+s.shortLineRecords, 5);
  // The switch and its saved copy are set together.
  e->SetOutputFileSwitch(1);
  EXPECT_EQ(+s.outputFileSwitch, 1);
  EXPECT_EQ(+s.savedOutputFileSwitch, 1);
  // A missing trailing slash is added once and never doubled.
  EXPECT_STREQ(e->SetDicDir("/data/dic"), "/data/dic/");
  EXPECT_STREQ(e->SetDicDir("/data/dic/"), "/data/dic/");
  EXPECT_STREQ(e->SetProgramDir("c:\\bin\\"), "c:\\bin\\");
  EXPECT_EQ(e->GetPrefixList(), e->prefixList);
  // With no owner, GetPrefixList gives nullptr. The next line restores owner before the engine is
  // torn down.
  e->owner = nullptr;
  EXPECT_EQ(e->GetPrefixList(), nullptr);
  e->owner = &*e;
}

// Every text setter stops at its field's width.
TEST(Settings, TextSettersAreBounded) {
  OpenedEngine e;
  const SettingsBlock& s = *e->GetSettings();
  const std::string longName(600, 'n');
  // This copy of projectName shows whether a long name ran past its own field into the ones after
  // it.
  const std::string project = s.projectName;
  // Each setter keeps width minus one characters, leaving room for the terminating NUL.
  EXPECT_EQ(std::strlen(e->SetInputName(longName.c_str())), kNameWidth - 1);
  EXPECT_EQ(std::strlen(e->SetOutputName(longName.c_str())), kNameWidth - 1);
  EXPECT_EQ(std::strlen(e->SetWordsListName(longName.c_str())), kNameWidth - 1);
  EXPECT_EQ(std::strlen(e->SetStartDir(longName.c_str())), kNameWidth - 1);
  EXPECT_EQ(std::strlen(e->SetChargeText(longName.c_str())), kChargeTextWidth - 1);
  EXPECT_EQ(std::strlen(e->SetEntryTypes(longName.c_str())), kTagFilterWidth - 1);
  // The fields after them are untouched.
  EXPECT_EQ(project, s.projectName);
  EXPECT_EQ(+s.labelSortCounter, 0);
  EXPECT_STREQ(s.startMarker, "{~");
}

}  // namespace
