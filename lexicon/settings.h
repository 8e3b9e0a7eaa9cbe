// The settings block: every setting of a run in one byte-packed record.
//
// The block is also a file format (a project file carries a byte copy of
// it), so every field sits at a fixed offset and the record is exactly 6271
// bytes long.  Integers are little-endian; a flag is a 16-bit value where 0
// is off.  Text fields are NUL-terminated and hold at most their width minus
// one characters.
//
// The original kept four pointers inside the block.  Here they are 4-byte
// slots that are always written as 0 and never followed: the live pointers
// to the names (input, output, words list, ...) are kept by the application
// object.
#ifndef CONCEPT_LEXICON_SETTINGS_H_
#define CONCEPT_LEXICON_SETTINGS_H_

#include <cstddef>
#include <cstdint>

// Field widths in bytes, NUL included.
constexpr std::size_t kSettingsBlockSize = 6271;
// Four characters and the NUL; save_rus reads only byte 0 of direction, comparing it with 'R'.
constexpr std::size_t kDirectionWidth = 5;      // direction, secondDirection, wordDirection
// Sixteen fields use this width, so changing it moves every field from prefixListName on, and the
// offset assertions below fail.
constexpr std::size_t kNameWidth = 260;         // every file name and directory
// Fifteen characters and the NUL; 4796 + 16 puts startPosition at 4812.
constexpr std::size_t kEndSpacesTextWidth = 16;
// Fifteen entries of 9 bytes use 135 of the 144 bytes; labelList at 4838 plus 144 and
// reserved4982's 144 puts labelList2 at 5126.
constexpr std::size_t kLabelListWidth = 144;    // labelList, labelList2
constexpr std::size_t kLabelListEntryWidth = 9; // one name of at most 8 characters
constexpr std::size_t kLabelListEntries = 15;
// At most 64 characters; save_entry bounds its strnlen by this width, so it reads no more than 65
// bytes of entryTypes even without a NUL.
constexpr std::size_t kTagFilterWidth = 65;     // tagFilter, entryTypes
// Two characters and the NUL; the four markers fill 5546 to 5557, so switchBW lands at 5558.
constexpr std::size_t kMarkerWidth = 3;         // the four markers
// Seventy-nine characters and the NUL; chargeText at 5648 plus 80 puts labelSortCounter at 5728.
constexpr std::size_t kChargeTextWidth = 80;

#pragma pack(push, 1)
// Packed to 1 byte, so no padding is added: each offset is the sum of the sizes before it, and
// multi-byte fields may sit at odd offsets, as inputName at 1851 does.
struct SettingsBlock {
  // Bytes 0-161 carry no named field; reserved162 starts right after them.
  char reserved0[162];
  std::int16_t reserved162;
  std::int16_t reserved164;
  char direction[kDirectionWidth];        // source language 0-1, target 2-3
  char secondDirection[kDirectionWidth];  // stored only
  std::int16_t inputCodePage;             // 0 oem 1 ansi 2 mac 3 koi8 4 iso 5 qwerty 6 html
  std::int16_t outputCodePage;
  std::int16_t helpLanguage;              // 1 = Russian help texts
  std::int16_t msgLanguage;               // 1 = Russian message texts
  std::int16_t reserved184;
  char reserved186[2];
  std::int16_t runValue1;
  std::int16_t noTranslate;
  std::int16_t mode;                      // 2 = console program with dictionary lists
  std::int16_t runState;
  std::int16_t stored196;
  std::int16_t reserved198;
  char reserved200[2];
  std::int16_t stored202;
  std::int16_t stored204;
  std::int16_t projectKeepsLine;
  std::int16_t stored208;
  std::int16_t stored210;
  std::int16_t bannerGuard;
  std::int16_t runValue2;
  std::int16_t runValue3;
  std::int16_t stored218;
  char reserved220[26];
  // A fixed 4-byte integer, not a pointer, so the slot stays 4 bytes whatever the pointer size of
  // the build and ownedBuffer2 stays at 250.
  std::uint32_t ownedBuffer1;             // pointer slot, always 0
  std::uint32_t ownedBuffer2;             // pointer slot, always 0
  char reserved254[4];
  std::int16_t stored258;
  std::int16_t stored260;
  std::int32_t reserved262;
  std::uint32_t inputNameRef;             // pointer slot, always 0
  std::uint32_t outputNameRef;            // pointer slot, always 0
  std::int32_t stored274;
  char reserved278[2];
  std::int16_t switchS;
  // save_new and save_rus store nothing while this is 0.
  std::int16_t collectNew;
  std::int16_t labelAlternatives;
  std::int16_t switchTU;
  std::int16_t stored288;
  char userDicName[kNameWidth];
  char prefixListName[kNameWidth];
  char wordsListName[kNameWidth];
  char extraFileName[kNameWidth];
  char reserved1330[520];
  // A single byte at 1850, so inputName and the ten name fields after it begin at odd offsets.
  char inputKind;                         // 'F': the end of the run closes the input
  char inputName[kNameWidth];
  char outputName[kNameWidth];
  char projectName[kNameWidth];
  char programDir[kNameWidth];
  char dicDir[kNameWidth];
  char helpFile[kNameWidth];
  char startDir[kNameWidth];
  char tempDir[kNameWidth];
  char logName1[kNameWidth];
  char logName2[kNameWidth];
  char changesListName[kNameWidth];
  std::int16_t switchO;
  std::int16_t switchQ;
  std::int16_t switchQQuery;
  // A single byte at 4717; it brings beepAtEnd back to the even offset 4718.
  char outputMode;                        // 'N' overwrites, anything else appends
  std::int16_t beepAtEnd;
  std::int16_t switchSI;
  std::int16_t echoToStderr;
  std::int16_t switchFL;
  std::int16_t writeSourceLines;
  std::int16_t outputFileSwitch;
  std::int16_t lineLayout;
  std::int16_t specialChars;
  std::int16_t switchEE;
  std::int16_t stored4736;
  std::int16_t switchM;
  std::int16_t logUnknown;
  std::int16_t switchUW;
  std::int16_t switchAR;
  std::int16_t useLabels;
  std::int16_t outputLeftMargin;
  std::int16_t outputRightMargin;
  std::int16_t stored4752;
  std::int16_t outputTransliterate;
  std::int16_t transliterate;
  std::int16_t transliterateBlocks;
  std::int16_t inputLeftMargin;
  std::int16_t inputRightMargin;
  std::int16_t switchSM;
  std::int16_t multipleMeanings;
  std::int16_t switchWM;
  std::int16_t stored4770;
  std::int16_t stored4772;
  std::int16_t stored4774;
  std::int16_t switchBackslashT;
  std::int16_t noParse;
  std::int16_t showBanner;
  std::int16_t stored4782;
  std::int16_t switchAt;
  std::int16_t onePerLine;
  std::int16_t maxLines;
  std::int16_t maxLineLength;
  std::int16_t shortLineRecords;
  std::int16_t endSpaces;
  char endSpacesText[kEndSpacesTextWidth];
  // Six 32-bit values from 4812 fill 24 bytes, so labelListSwitch follows at 4836.
  std::int32_t startPosition;
  std::int32_t endPositionLimit;
  std::int32_t firstLine;
  std::int32_t lastLine;
  std::int32_t firstColumn;
  std::int32_t lastColumn;
  std::int16_t labelListSwitch;
  char labelList[kLabelListWidth];        // 15 entries of 9 bytes; empty entry ends
  char reserved4982[144];
  char labelList2[kLabelListWidth];
  char reserved5270[144];
  std::int16_t tagFilterOn;
  char tagFilter[kTagFilterWidth];
  // save_entry accepts every type when this is empty or exactly "all" in any case, else only the
  // characters it holds.
  char entryTypes[kTagFilterWidth];
  char startMarker[kMarkerWidth];
  char endMarker[kMarkerWidth];
  char openBracket[kMarkerWidth];
  char closeBracket[kMarkerWidth];
  std::int16_t switchBW;
  std::int16_t savedOutputFileSwitch;
  std::int32_t stored5562;
  std::int32_t readCount;
  // Eight bytes at 5570, so statLines starts at 5578.
  double runFactor;
  std::int32_t statLines;
  std::int32_t statWrites;
  std::int32_t statChars;
  std::int32_t statWords;
  std::int32_t statSentences;
  std::int32_t statNotFound;
  std::int32_t statOutSentences;
  std::int32_t startTime;
  std::int32_t lastTime;
  double workTime;
  double runTime;
  std::int16_t showCounts;
  std::int16_t showFound;
  std::int16_t showPercent;
  std::int16_t showSpeed;
  std::int16_t showTime;
  std::int16_t showCharge;
  std::int16_t reserved5642;
  // Four bytes at 5644, followed by chargeText at 5648.
  float chargePerWord;
  char chargeText[kChargeTextWidth];
  std::int32_t labelSortCounter;
  std::int16_t reserved5732;
  std::int16_t reserved5734;
  char wordDirection[kDirectionWidth];
  std::int16_t stored5741;
  std::int16_t stored5743;
  std::int16_t stored5745;
  std::int16_t stored5747;
  std::int16_t stored5749;
  char spellListName[kNameWidth];
  // 6011 + 260 = 6271, the block size: this field ends the record.
  char reserved6011[260];
};
#pragma pack(pop)

// Catches any field added, removed or resized, since with packing the size is the plain sum of the
// field sizes.
static_assert(sizeof(SettingsBlock) == kSettingsBlockSize, "settings block size");
// The offsets of runFactor, workTime, runTime and chargePerWord rest on these sizes; a platform
// with other sizes stops here.
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE float sizes");

// Pins one field to its byte offset; a shifted field fails the build with its own name in the
// message. Example: a kDirectionWidth of 6 would move secondDirection to 172, and its check
// reports it.
#define CONCEPT_SETTINGS_AT(field, off) \
  static_assert(offsetof(SettingsBlock, field) == (off), "offset of " #field)
CONCEPT_SETTINGS_AT(reserved162, 162);
CONCEPT_SETTINGS_AT(reserved164, 164);
// reserved162 and reserved164 take two bytes each: 162 + 4 = 166.
CONCEPT_SETTINGS_AT(direction, 166);
CONCEPT_SETTINGS_AT(secondDirection, 171);
CONCEPT_SETTINGS_AT(inputCodePage, 176);
CONCEPT_SETTINGS_AT(outputCodePage, 178);
CONCEPT_SETTINGS_AT(helpLanguage, 180);
CONCEPT_SETTINGS_AT(msgLanguage, 182);
CONCEPT_SETTINGS_AT(reserved184, 184);
CONCEPT_SETTINGS_AT(reserved186, 186);
CONCEPT_SETTINGS_AT(runValue1, 188);
CONCEPT_SETTINGS_AT(noTranslate, 190);
CONCEPT_SETTINGS_AT(mode, 192);
CONCEPT_SETTINGS_AT(runState, 194);
CONCEPT_SETTINGS_AT(stored196, 196);
CONCEPT_SETTINGS_AT(reserved198, 198);
CONCEPT_SETTINGS_AT(reserved200, 200);
CONCEPT_SETTINGS_AT(stored202, 202);
CONCEPT_SETTINGS_AT(stored204, 204);
CONCEPT_SETTINGS_AT(projectKeepsLine, 206);
CONCEPT_SETTINGS_AT(stored208, 208);
CONCEPT_SETTINGS_AT(stored210, 210);
CONCEPT_SETTINGS_AT(bannerGuard, 212);
CONCEPT_SETTINGS_AT(runValue2, 214);
CONCEPT_SETTINGS_AT(runValue3, 216);
CONCEPT_SETTINGS_AT(stored218, 218);
CONCEPT_SETTINGS_AT(reserved220, 220);
// reserved220 spans 26 bytes: 220 + 26 = 246.
CONCEPT_SETTINGS_AT(ownedBuffer1, 246);
CONCEPT_SETTINGS_AT(ownedBuffer2, 250);
CONCEPT_SETTINGS_AT(reserved254, 254);
CONCEPT_SETTINGS_AT(stored258, 258);
CONCEPT_SETTINGS_AT(stored260, 260);
CONCEPT_SETTINGS_AT(reserved262, 262);
// reserved262 is 4 bytes: 262 + 4 = 266.
CONCEPT_SETTINGS_AT(inputNameRef, 266);
CONCEPT_SETTINGS_AT(outputNameRef, 270);
CONCEPT_SETTINGS_AT(stored274, 274);
CONCEPT_SETTINGS_AT(reserved278, 278);
CONCEPT_SETTINGS_AT(switchS, 280);
CONCEPT_SETTINGS_AT(collectNew, 282);
CONCEPT_SETTINGS_AT(labelAlternatives, 284);
CONCEPT_SETTINGS_AT(switchTU, 286);
CONCEPT_SETTINGS_AT(stored288, 288);
// stored288 takes 2 bytes, so the first name field begins at 290.
CONCEPT_SETTINGS_AT(userDicName, 290);
CONCEPT_SETTINGS_AT(prefixListName, 550);
CONCEPT_SETTINGS_AT(wordsListName, 810);
CONCEPT_SETTINGS_AT(extraFileName, 1070);
CONCEPT_SETTINGS_AT(reserved1330, 1330);
// userDicName through extraFileName take 4 × 260 from 290 to 1330, and reserved1330 takes 520
// more.
CONCEPT_SETTINGS_AT(inputKind, 1850);
CONCEPT_SETTINGS_AT(inputName, 1851);
CONCEPT_SETTINGS_AT(outputName, 2111);
CONCEPT_SETTINGS_AT(projectName, 2371);
CONCEPT_SETTINGS_AT(programDir, 2631);
CONCEPT_SETTINGS_AT(dicDir, 2891);
CONCEPT_SETTINGS_AT(helpFile, 3151);
CONCEPT_SETTINGS_AT(startDir, 3411);
CONCEPT_SETTINGS_AT(tempDir, 3671);
CONCEPT_SETTINGS_AT(logName1, 3931);
CONCEPT_SETTINGS_AT(logName2, 4191);
CONCEPT_SETTINGS_AT(changesListName, 4451);
// Eleven name fields of 260 bytes from 1851: 1851 + 2860 = 4711.
CONCEPT_SETTINGS_AT(switchO, 4711);
CONCEPT_SETTINGS_AT(switchQ, 4713);
CONCEPT_SETTINGS_AT(switchQQuery, 4715);
CONCEPT_SETTINGS_AT(outputMode, 4717);
CONCEPT_SETTINGS_AT(beepAtEnd, 4718);
CONCEPT_SETTINGS_AT(switchSI, 4720);
CONCEPT_SETTINGS_AT(echoToStderr, 4722);
CONCEPT_SETTINGS_AT(switchFL, 4724);
CONCEPT_SETTINGS_AT(writeSourceLines, 4726);
CONCEPT_SETTINGS_AT(outputFileSwitch, 4728);
CONCEPT_SETTINGS_AT(lineLayout, 4730);
CONCEPT_SETTINGS_AT(specialChars, 4732);
CONCEPT_SETTINGS_AT(switchEE, 4734);
CONCEPT_SETTINGS_AT(stored4736, 4736);
CONCEPT_SETTINGS_AT(switchM, 4738);
CONCEPT_SETTINGS_AT(logUnknown, 4740);
CONCEPT_SETTINGS_AT(switchUW, 4742);
CONCEPT_SETTINGS_AT(switchAR, 4744);
CONCEPT_SETTINGS_AT(useLabels, 4746);
CONCEPT_SETTINGS_AT(outputLeftMargin, 4748);
CONCEPT_SETTINGS_AT(outputRightMargin, 4750);
CONCEPT_SETTINGS_AT(stored4752, 4752);
CONCEPT_SETTINGS_AT(outputTransliterate, 4754);
CONCEPT_SETTINGS_AT(transliterate, 4756);
CONCEPT_SETTINGS_AT(transliterateBlocks, 4758);
CONCEPT_SETTINGS_AT(inputLeftMargin, 4760);
CONCEPT_SETTINGS_AT(inputRightMargin, 4762);
CONCEPT_SETTINGS_AT(switchSM, 4764);
CONCEPT_SETTINGS_AT(multipleMeanings, 4766);
CONCEPT_SETTINGS_AT(switchWM, 4768);
CONCEPT_SETTINGS_AT(stored4770, 4770);
CONCEPT_SETTINGS_AT(stored4772, 4772);
CONCEPT_SETTINGS_AT(stored4774, 4774);
CONCEPT_SETTINGS_AT(switchBackslashT, 4776);
CONCEPT_SETTINGS_AT(noParse, 4778);
CONCEPT_SETTINGS_AT(showBanner, 4780);
CONCEPT_SETTINGS_AT(stored4782, 4782);
CONCEPT_SETTINGS_AT(switchAt, 4784);
CONCEPT_SETTINGS_AT(onePerLine, 4786);
CONCEPT_SETTINGS_AT(maxLines, 4788);
CONCEPT_SETTINGS_AT(maxLineLength, 4790);
CONCEPT_SETTINGS_AT(shortLineRecords, 4792);
CONCEPT_SETTINGS_AT(endSpaces, 4794);
CONCEPT_SETTINGS_AT(endSpacesText, 4796);
// endSpacesText at 4796 plus its 16 bytes.
CONCEPT_SETTINGS_AT(startPosition, 4812);
CONCEPT_SETTINGS_AT(endPositionLimit, 4816);
CONCEPT_SETTINGS_AT(firstLine, 4820);
CONCEPT_SETTINGS_AT(lastLine, 4824);
CONCEPT_SETTINGS_AT(firstColumn, 4828);
CONCEPT_SETTINGS_AT(lastColumn, 4832);
CONCEPT_SETTINGS_AT(labelListSwitch, 4836);
// labelListSwitch at 4836 plus 2 bytes.
CONCEPT_SETTINGS_AT(labelList, 4838);
CONCEPT_SETTINGS_AT(reserved4982, 4982);
CONCEPT_SETTINGS_AT(labelList2, 5126);
CONCEPT_SETTINGS_AT(reserved5270, 5270);
// labelList2 at 5126 plus 144, plus reserved5270's 144, gives 5414.
CONCEPT_SETTINGS_AT(tagFilterOn, 5414);
CONCEPT_SETTINGS_AT(tagFilter, 5416);
// tagFilter at 5416 plus its 65 bytes.
CONCEPT_SETTINGS_AT(entryTypes, 5481);
CONCEPT_SETTINGS_AT(startMarker, 5546);
CONCEPT_SETTINGS_AT(endMarker, 5549);
CONCEPT_SETTINGS_AT(openBracket, 5552);
CONCEPT_SETTINGS_AT(closeBracket, 5555);
CONCEPT_SETTINGS_AT(switchBW, 5558);
CONCEPT_SETTINGS_AT(savedOutputFileSwitch, 5560);
CONCEPT_SETTINGS_AT(stored5562, 5562);
// stored5562 is 4 bytes: 5562 + 4 = 5566.
CONCEPT_SETTINGS_AT(readCount, 5566);
CONCEPT_SETTINGS_AT(runFactor, 5570);
CONCEPT_SETTINGS_AT(statLines, 5578);
CONCEPT_SETTINGS_AT(statWrites, 5582);
CONCEPT_SETTINGS_AT(statChars, 5586);
CONCEPT_SETTINGS_AT(statWords, 5590);
CONCEPT_SETTINGS_AT(statSentences, 5594);
CONCEPT_SETTINGS_AT(statNotFound, 5598);
CONCEPT_SETTINGS_AT(statOutSentences, 5602);
// Seven 32-bit counters from 5578 take 28 bytes: 5578 + 28 = 5606.
CONCEPT_SETTINGS_AT(startTime, 5606);
CONCEPT_SETTINGS_AT(lastTime, 5610);
// startTime and lastTime take 8 bytes from 5606, putting workTime at 5614 and runTime 8 bytes
// later at 5622.
CONCEPT_SETTINGS_AT(workTime, 5614);
CONCEPT_SETTINGS_AT(runTime, 5622);
// runTime's 8 bytes end at 5630.
CONCEPT_SETTINGS_AT(showCounts, 5630);
CONCEPT_SETTINGS_AT(showFound, 5632);
CONCEPT_SETTINGS_AT(showPercent, 5634);
CONCEPT_SETTINGS_AT(showSpeed, 5636);
CONCEPT_SETTINGS_AT(showTime, 5638);
CONCEPT_SETTINGS_AT(showCharge, 5640);
CONCEPT_SETTINGS_AT(reserved5642, 5642);
// Seven 16-bit fields from 5630 end at 5644.
CONCEPT_SETTINGS_AT(chargePerWord, 5644);
CONCEPT_SETTINGS_AT(chargeText, 5648);
CONCEPT_SETTINGS_AT(labelSortCounter, 5728);
CONCEPT_SETTINGS_AT(reserved5732, 5732);
CONCEPT_SETTINGS_AT(reserved5734, 5734);
// labelSortCounter (4 bytes) and two 16-bit reserved fields from 5728: 5728 + 8 = 5736.
CONCEPT_SETTINGS_AT(wordDirection, 5736);
CONCEPT_SETTINGS_AT(stored5741, 5741);
CONCEPT_SETTINGS_AT(stored5743, 5743);
CONCEPT_SETTINGS_AT(stored5745, 5745);
CONCEPT_SETTINGS_AT(stored5747, 5747);
CONCEPT_SETTINGS_AT(stored5749, 5749);
// Five 16-bit stored fields from 5741 end at 5751.
CONCEPT_SETTINGS_AT(spellListName, 5751);
CONCEPT_SETTINGS_AT(reserved6011, 6011);
#undef CONCEPT_SETTINGS_AT

#endif  // CONCEPT_LEXICON_SETTINGS_H_
