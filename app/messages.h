// The texts the application shows: the message table (English cells 6-33,
// Russian cells 34-58 in code page 866), the banner text, and the cells that
// callers load.
#ifndef CONCEPT_APP_MESSAGES_H_
#define CONCEPT_APP_MESSAGES_H_

constexpr int kMessageCells = 59;
// The Russian counterpart of English cell c (6 <= c <= 30) is c + 28.
constexpr int kRussianOffset = 28;

enum MessageCell : short {
  kMsgFileExists = 6,
  kMsgNotGerman = 7,
  kMsgGerman = 8,
  kMsgToGerman = 9,
  kMsgFromGerman = 10,
  kMsgSeemsAnsi = 11,
  kMsgSeemsOem = 12,
  kMsgAnsiName = 13,
  kMsgOemName = 14,
  kMsgErrorOpening = 15,   // always English
  kMsgFileNotOpen = 16,
  kMsgBadArgument = 17,    // always English
  kMsgTitle = 18,          // English only
  kMsgPressKeyRussian = 19,
  kMsgPressKey = 20,
  kMsgMultipleMeanings = 21,
  kMsgDicLoaded = 22,
  kMsgDicNotLoaded = 23,
  kMsgLines = 24,
  kMsgChars = 25,
  kMsgWords = 26,
  kMsgFound = 27,
  kMsgTime = 28,
  kMsgSpeed = 29,
  kMsgCharge = 30,
  kMsgBadHexDigit = 31,    // always English
  kMsgBadDecDigit = 32,    // always English
  kMsgTovinDic = 33,
};

extern const char* const MessageTable[kMessageCells];

// The text of a cell: its Russian counterpart when language is 1 and one
// exists, else the cell itself.  Never null.
const char* MessageText(short cell, short language);

// The banner text (at most 80 characters); a project file may replace it.
constexpr int kBannerTextSize = 81;
extern char BannerText[kBannerTextSize];

#endif  // CONCEPT_APP_MESSAGES_H_
