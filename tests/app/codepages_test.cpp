// Code-page conversion of input and output lines, the language tests of the
// translation direction, and the choice between the Russian and the Latin
// variant of each character function.
#include <cstring>
#include <string>

#include "app/engine.h"
#include "foundation/codepage.h"
#include "foundation/translit.h"
#include "gtest/gtest.h"

namespace {

// An engine with a zeroed block and the given direction; nothing is opened.
struct Languages {
  // ClearSettings zeroes the block, so both code pages start at 0 and only the direction set here
  // decides which variant is chosen.
  explicit Languages(const char* direction) : e(0, nullptr) {
    e.ClearSettings();
    e.SetDirection(direction);
  }
  CEngine e;
};

// Every byte from 0x20 to 0xFF: the variants of a conversion differ somewhere.
std::string AllBytes() {
  // 224 bytes from the blank up to 0xFF. The string holds no zero byte, so it can be passed on as
  // a C string whole.
  std::string s;
  for (int c = 0x20; c <= 0xFF; ++c) s += static_cast<char>(c);
  return s;
}

// Picks which of the engine's three line converters a case runs.
enum Way { kInput, kOutput, kTargetOutput };

// One page value serves as both the input and the output code page; text and expected must fit in
// 64 bytes.
struct ConvertCase {
  Way way;
  const char* direction;
  short page;
  const char* text;
  const char* expected;
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

// Each case runs twice. First into a separate buffer, where the return value must be that buffer.
// Then in place, with source and destination the same buffer, where the result must be the same.
TEST_P(ConvertTest, Line) {
  const ConvertCase& c = GetParam();
  Languages l(c.direction);
  l.e.GetSettings()->inputCodePage = c.page;
  l.e.GetSettings()->outputCodePage = c.page;
  char out[64];
  char* r = c.way == kInput    ? l.e.ConvertInput(c.text, out)
            : c.way == kOutput ? l.e.ConvertOutput(c.text, out)
                               : l.e.ConvertTargetOutput(c.text, out);
  EXPECT_EQ(r, out);
  EXPECT_EQ(std::string(out), std::string(c.expected));
  // The same in place.
  char inPlace[64];
  std::strcpy(inPlace, c.text);
  if (c.way == kInput) l.e.ConvertInput(inPlace, inPlace);
  if (c.way == kOutput) l.e.ConvertOutput(inPlace, inPlace);
  if (c.way == kTargetOutput) l.e.ConvertTargetOutput(inPlace, inPlace);
  EXPECT_EQ(std::string(inPlace), std::string(c.expected));
}

// The same byte is treated by the language. With page 3 a Russian source turns 0xC1 into 0xA0, but
// a German source keeps it. On output, DEEN with page 1 turns 0x84 back into 0xE4.
INSTANTIATE_TEST_SUITE_P(
    CodePages, ConvertTest,
    ::testing::Values(
        // ansi: Windows-1252 to 850 for German, Windows-1251 to 866 for English and Russian.
        ConvertCase{kInput, "DEEN", 1, "a\xE4", "a\x84"}, ConvertCase{kInput, "ENRU", 1, "a\xE0", "a\xA0"},
        ConvertCase{kInput, "RUEN", 1, "\xE0", "\xA0"},
        // mac, koi8 and iso: Russian sources only, except mac.
        ConvertCase{kInput, "RUEN", 2, "\xE0", "\xA0"}, ConvertCase{kInput, "RUEN", 3, "\xC1", "\xA0"},
        ConvertCase{kInput, "DEEN", 3, "\xC1", "\xC1"}, ConvertCase{kInput, "RUEN", 4, "\xD0", "\xA0"},
        ConvertCase{kInput, "DEEN", 4, "\xD0", "\xD0"},
        // qwerty: Latin keys to the Russian layout; oem, html and unknown pages: nothing.
        ConvertCase{kInput, "DEEN", 5, "f", "\xA0"}, ConvertCase{kInput, "DEEN", 0, "\xE4\xC1", "\xE4\xC1"},
        ConvertCase{kInput, "RUEN", 6, "\xE4\xC1", "\xE4\xC1"}, ConvertCase{kInput, "RUEN", 9, "\xE4", "\xE4"},
        // Output by the source language.
        ConvertCase{kOutput, "DEEN", 1, "\x84", "\xE4"}, ConvertCase{kOutput, "ENDE", 1, "\xA0", "\xE0"},
        ConvertCase{kOutput, "RUDE", 1, "\x84", "\xC4"}, ConvertCase{kOutput, "DEEN", 3, "\xA0", "\xC1"},
        ConvertCase{kOutput, "RUEN", 3, "\xA0", "\xC1"}, ConvertCase{kOutput, "DEEN", 4, "\xA0", "\xD0"},
        ConvertCase{kOutput, "RUEN", 2, "\xA0", "\xE0"}, ConvertCase{kOutput, "DEEN", 5, "\xA0", "f"},
        ConvertCase{kOutput, "RUEN", 6, "\xA0", "\xA0"},
        // Output of the generated text by the target language.
        ConvertCase{kTargetOutput, "RUDE", 1, "\x84", "\xE4"}, ConvertCase{kTargetOutput, "DERU", 1, "\x84", "\xC4"},
        ConvertCase{kTargetOutput, "DEEN", 1, "\xA0", "\xE0"}, ConvertCase{kTargetOutput, "DEEN", 3, "\xA0", "\xC1"},
        ConvertCase{kTargetOutput, "DEEN", 4, "\xA0", "\xD0"}, ConvertCase{kTargetOutput, "DEEN", 5, "\xA0", "f"},
        ConvertCase{kTargetOutput, "DEEN", 0, "\xA0", "\xA0"}));

// SourceIs ignores case. It gives 1 for the two-letter source name and 'D' for the whole
// four-letter direction. Another language, an empty string or null gives 0. TargetIs needs the
// whole two-letter target half: "E" alone gives 0.
TEST(Languages, DirectionTests) {
  Languages de("DEEN");
  EXPECT_EQ(de.e.SourceIs("deen"), 'D');
  EXPECT_EQ(de.e.SourceIs("DE"), 1);
  EXPECT_EQ(de.e.SourceIs("EN"), 0);
  EXPECT_EQ(de.e.SourceIs("FR"), 0);
  EXPECT_EQ(de.e.SourceIs(""), 0);
  EXPECT_EQ(de.e.SourceIs(nullptr), 0);
  EXPECT_EQ(de.e.TargetIs("E"), 0);
  EXPECT_EQ(de.e.TargetIs("en"), 'E');  // equal to the whole target half: its first character
  EXPECT_EQ(de.e.TargetIs("DE"), 0);
  EXPECT_STREQ(de.e.GetSourceLanguage(nullptr), "DE");
  EXPECT_STREQ(de.e.GetTargetLanguage(nullptr), "EN");
  // A three-byte buffer holds the two letters and the terminator; the call also returns the name
  // when passed null.
  char buf[3];
  EXPECT_STREQ(de.e.GetTargetLanguage(buf), "EN");
  EXPECT_EQ(de.e.IsGerman(nullptr), 1);
  EXPECT_EQ(de.e.IsRussian("ru"), 1);

  // An unknown target falls back to the whole direction: RUFR counts as a
  // Russian target.
  Languages rufr("RUFR");
  // FR is no known target, so GetTargetLanguage gives null. ToTargetUpper then uses the Russian
  // variant for RUFR and the Latin one for DEFR. The ASSERT shows the two variants do differ at
  // 0xA0, so these checks can fail.
  EXPECT_EQ(rufr.e.GetTargetLanguage(nullptr), nullptr);
  EXPECT_EQ(rufr.e.ToTargetUpper(0xA0), toruoemupper(0xA0));
  Languages defr("DEFR");
  EXPECT_EQ(defr.e.ToTargetUpper(0xA0), tooemupper(0xA0));
  ASSERT_NE(toruoemupper(0xA0), tooemupper(0xA0));
}

// SetDirection keeps four characters as typed and writes all three direction fields. Null leaves
// them as they were. SetSecondDirection changes the word direction but not the main one.
TEST(Languages, SettersOfDirectionAndCodePageNames) {
  Languages l("DEEN");
  l.e.SetDirection("enruXY");
  const SettingsBlock& s = *l.e.GetSettings();
  EXPECT_STREQ(s.direction, "enru");
  EXPECT_STREQ(s.secondDirection, "enru");
  EXPECT_STREQ(s.wordDirection, "enru");
  l.e.SetDirection(nullptr);
  EXPECT_STREQ(s.direction, "enru");
  l.e.SetSecondDirection("RUEN");
  EXPECT_STREQ(s.direction, "enru");
  EXPECT_STREQ(s.wordDirection, "RUEN");
  EXPECT_EQ(l.e.WordDirectionIs("RU"), 1);
  char buf[kDirectionWidth];
  EXPECT_STREQ(l.e.GetDirection(buf), "enru");

  // Names are matched exactly. "Koi8" matches nothing and leaves page 0, while "koi8" selects 3.
  // "oem" gives 0. Page 9 has no name of its own and reads back as "oem".
  l.e.SetInputCodePageName("Koi8");  // the first character is compared as typed
  EXPECT_EQ(s.inputCodePage, 0);
  l.e.SetInputCodePageName("koi8");
  EXPECT_EQ(s.inputCodePage, 3);
  EXPECT_STREQ(l.e.GetInputCodePageName(), "koi8");
  l.e.SetOutputCodePageName("html");
  EXPECT_STREQ(l.e.GetOutputCodePageName(), "html");
  l.e.SetOutputCodePageName("oem");
  EXPECT_EQ(s.outputCodePage, 0);
  l.e.SetOutputCodePage(9);
  EXPECT_STREQ(l.e.GetOutputCodePageName(), "oem");
}

// Each character function makes one language test and calls the Russian or
// the Latin variant.
using Converter = char* (CEngine::*)(const char*, char*);
using Foundation = char* (*)(const char*, char*);

// Two conversions in a row, as some members do.
template <Foundation A, Foundation B>
char* Both(const char* src, char* dst) {
  // Runs A into dst, then B in place over dst, and returns B's result, the way some members chain
  // two conversions.
  A(src, dst);
  return B(dst, dst);
}
// Returns a pointer to the copy's terminator, the same end pointer the members are checked to
// return.
char* CopyText(const char* src, char* dst) { return std::strcpy(dst, src) + std::strlen(src); }

// trueDirection makes the member's language test hold and falseDirection makes it fail. whenTrue
// and whenFalse are the foundation functions each outcome must match. Where both are one function,
// the member converts the same way either way.
struct FamilyCase {
  const char* name;
  Converter member;
  const char* trueDirection;   // the test holds
  const char* falseDirection;  // it does not
  Foundation whenTrue;
  Foundation whenFalse;
};

// S: source Russian; T: target Russian; S+, T+: Russian or English; W: the
// word direction Russian or English; none: no test.
const FamilyCase kFamily[] = {
    {"SourceAnsiToOem", &CEngine::SourceAnsiToOem, "ENDE", "DEEN", strruansitooem, stransitooem},
    {"WordAnsiToOem", &CEngine::WordAnsiToOem, "ENDE", "DEEN", strruansitooem, stransitooem},
    {"WordOemToAnsi", &CEngine::WordOemToAnsi, "RUDE", "DEEN", strruoemtoansi, stroemtoansi},
    {"TargetAnsiToOem", &CEngine::TargetAnsiToOem, "DEEN", "ENDE", strruansitooem, stransitooem},
    {"SourceOemToAnsi", &CEngine::SourceOemToAnsi, "RUDE", "DEEN", strruoemtoansi, stroemtoansi},
    {"TargetOemToAnsi", &CEngine::TargetOemToAnsi, "DERU", "ENDE", strruoemtoansi, stroemtoansi},
    {"SourceMacToOem", &CEngine::SourceMacToOem, "RUEN", "ENRU", strrumactooem, strmactooem},
    {"SourceOemToMac", &CEngine::SourceOemToMac, "RUEN", "ENRU", strruoemtomac, stroemtomac},
    {"TargetOemToMac", &CEngine::TargetOemToMac, "ENRU", "RUEN", strruoemtomac, stroemtomac},
    {"SourceAnsiToMac", &CEngine::SourceAnsiToMac, "RUEN", "ENRU", Both<strruansitooem, strruoemtomac>,
     Both<stransitooem, stroemtomac>},
    {"TargetAnsiToMac", &CEngine::TargetAnsiToMac, "ENRU", "RUEN", Both<strruansitooem, strruoemtomac>,
     Both<stransitooem, stroemtomac>},
    {"TargetMacToAnsi", &CEngine::TargetMacToAnsi, "ENRU", "RUEN", Both<strrumactooem, strruoemtoansi>,
     Both<strmactooem, stroemtoansi>},
    {"SourceKoi8ToAnsi", &CEngine::SourceKoi8ToAnsi, "RUEN", "ENRU", strkoi8toansi, stroemtoansi},
    {"TargetKoi8ToAnsi", &CEngine::TargetKoi8ToAnsi, "ENRU", "RUEN", strkoi8toansi, stroemtoansi},
    {"SourceKoi8ToOem", &CEngine::SourceKoi8ToOem, "RUEN", "ENRU", strkoi8tooem, CopyText},
    {"SourceAnsiToKoi8", &CEngine::SourceAnsiToKoi8, "RUEN", "ENRU", stransitokoi8, stransitooem},
    {"TargetAnsiToKoi8", &CEngine::TargetAnsiToKoi8, "ENRU", "RUEN", stransitokoi8, stransitooem},
    {"SourceOemToKoi8", &CEngine::SourceOemToKoi8, "RUEN", "DEEN", stroemtokoi8, stroemtokoi8},
    {"TargetOemToKoi8", &CEngine::TargetOemToKoi8, "ENRU", "DEEN", stroemtokoi8, stroemtokoi8},
    {"SourceIsoToAnsi", &CEngine::SourceIsoToAnsi, "RUEN", "ENRU", strisotoansi, stroemtoansi},
    {"TargetIsoToAnsi", &CEngine::TargetIsoToAnsi, "ENRU", "RUEN", strisotoansi, stroemtoansi},
    {"SourceIsoToOem", &CEngine::SourceIsoToOem, "RUEN", "ENRU", strisotooem, CopyText},
    {"SourceAnsiToIso", &CEngine::SourceAnsiToIso, "RUEN", "ENRU", stransitoiso, stransitooem},
    {"TargetAnsiToIso", &CEngine::TargetAnsiToIso, "ENRU", "RUEN", stransitoiso, stransitooem},
    {"SourceOemToIso", &CEngine::SourceOemToIso, "RUEN", "DEEN", stroemtoiso, stroemtoiso},
    {"TargetOemToIso", &CEngine::TargetOemToIso, "ENRU", "DEEN", stroemtoiso, stroemtoiso},
};

// got and want start zero-filled and one byte longer than the text, so comparing whole strings
// also checks the terminator. The returned pointer must be the end of the written text: 224 bytes
// past the start.
TEST(Languages, ConvertersChooseTheirVariant) {
  const std::string text = AllBytes();
  for (const FamilyCase& c : kFamily) {
    for (bool holds : {true, false}) {
      Languages l(holds ? c.trueDirection : c.falseDirection);
      std::string got(text.size() + 1, '\0'), want(text.size() + 1, '\0');
      char* end = (l.e.*c.member)(text.c_str(), got.data());
      (holds ? c.whenTrue : c.whenFalse)(text.c_str(), want.data());
      EXPECT_EQ(got, want) << c.name << (holds ? " (test holds)" : " (test fails)");
      EXPECT_EQ(end, got.data() + text.size()) << c.name;
    }
  }
}

// RURU and DEDE make source and target Russian or Latin together. Each predicate and case mapping
// over the upper half, 0x80 to 0xFF, must then equal its foundation variant.
TEST(Languages, CharacterFunctionsChooseTheirVariant) {
  Languages ru("RURU"), de("DEDE");
  for (int c = 0x80; c <= 0xFF; ++c) {
    EXPECT_EQ(ru.e.IsSourceAlpha(c), isruoemalpha(c));
    EXPECT_EQ(de.e.IsSourceAlpha(c), isoemalpha(c));
    EXPECT_EQ(ru.e.IsTargetAlpha(c), isruoemalpha(c));
    EXPECT_EQ(de.e.IsTargetLower(c), isoemlower(c));
    EXPECT_EQ(ru.e.IsSourceLower(c), isruoemlower(c));
    EXPECT_EQ(ru.e.IsSourceUpper(c), isruoemupper(c));
    EXPECT_EQ(de.e.IsTargetUpper(c), isoemupper(c));
    EXPECT_EQ(ru.e.ToSourceLower(c), toruoemlower(c));
    EXPECT_EQ(de.e.ToSourceUpper(c), tooemupper(c));
    EXPECT_EQ(ru.e.ToTargetLower(c), toruoemlower(c));
  }
  const std::string text = AllBytes();
  struct {
    char* (CEngine::*member)(char*);
    CEngine* engine;
    char* (*expected)(char*);
  } cases[] = {
      {&CEngine::StrSourceUpper, &ru.e, strruoemupr},     {&CEngine::StrSourceLower, &de.e, stroemlwr},
      {&CEngine::StrTargetUpper, &de.e, stroemupr},       {&CEngine::StrTargetLower, &ru.e, strruoemlwr},
      {&CEngine::StrSourceAnsiUpper, &ru.e, strruansiupr}, {&CEngine::StrSourceAnsiLower, &de.e, stransilwr},
      {&CEngine::StrTargetAnsiUpper, &de.e, stransiupr},   {&CEngine::StrTargetAnsiLower, &ru.e, strruansilwr},
  };
  // Each string member converts a copy in place, and the foundation function converts another
  // copy; the two must agree on every byte.
  for (const auto& c : cases) {
    std::string got = text, want = text;
    (c.engine->*c.member)(got.data());
    c.expected(want.data());
    EXPECT_EQ(got, want);
  }
}

}  // namespace
