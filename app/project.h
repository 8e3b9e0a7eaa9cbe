// Project files: a complete set of settings in one file.
//
// A project file is a 176-byte header and a body.  The header holds the
// text "ZR Project 2.50 ", the project's names, the version 0x0250, the
// title of the start banner, the file length and a 16-bit sum of its first
// 170 bytes.  The body holds the mark 0xCACE, the length of its text part,
// the input position, a byte copy of the settings block, the dictionary list
// as option text and, when the block says so, the input line where work
// stopped.  All numbers are little-endian.  The loading and saving methods
// belong to CEngine (app/engine.h).
#ifndef CONCEPT_APP_PROJECT_H_
#define CONCEPT_APP_PROJECT_H_

#include <cstddef>

#include "lexicon/settings.h"

constexpr std::size_t kProjectHeaderSize = 176;
constexpr char kProjectSignature[] = "ZR Project 2.50 ";  // 16 characters
constexpr std::size_t kProjectSignatureSize = 16;
constexpr unsigned short kProjectVersion = 0x0250;
constexpr unsigned short kProjectBodyMark = 0xCACE;

// Offsets in the header.
constexpr std::size_t kProjectNameAt = 20;         // 30 bytes
constexpr std::size_t kProjectRussianNameAt = 50;  // 30 bytes, Windows-1251
constexpr std::size_t kProjectNameSize = 30;
constexpr std::size_t kProjectEofAt = 80;          // 0x1A
constexpr std::size_t kProjectValueAt = 81;        // a byte of the saving caller
constexpr std::size_t kProjectVersionAt = 82;
constexpr std::size_t kProjectWordAt = 84;         // s32 of the saving caller
constexpr std::size_t kProjectTitleAt = 88;        // 81 bytes
constexpr std::size_t kProjectTitleSize = 81;
constexpr std::size_t kProjectSummedSize = 170;    // the sum covers bytes 0-169
constexpr std::size_t kProjectLengthAt = 170;      // s32 length of the file
constexpr std::size_t kProjectSumAt = 174;

// Offsets in the body; the text part of L bytes follows the block, and two
// zero bytes end the body.
constexpr std::size_t kProjectTextLengthAt = 2;
constexpr std::size_t kProjectPositionAt = 4;
constexpr std::size_t kProjectBlockAt = 8;
constexpr std::size_t kProjectTextAt = kProjectBlockAt + kSettingsBlockSize;  // 6279
constexpr std::size_t kProjectBodyFixedSize = kProjectTextAt + 2;            // 6281

// Error codes of loading and saving.
constexpr short kProjectCannotOpen = 195;  // cannot open, create or write
constexpr short kProjectNoMemory = 196;
constexpr short kProjectBadFile = 202;     // not a project file, or a damaged one
constexpr short kProjectOtherVersion = 205;

// The sum of header bytes 0 to 169, each taken unsigned, modulo 65536.
unsigned short ProjectHeaderSum(const unsigned char* header);

// 1 when the 176 header bytes carry the signature, the version 0x0250 and
// the right sum, else 0.
short ProjectHeaderValid(const unsigned char* header);

// 1 when the extension of the name's file-name part is "PRO" in any case.
short IsProjectName(const char* name);

#endif  // CONCEPT_APP_PROJECT_H_
