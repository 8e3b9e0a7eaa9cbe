// Dictionary files and the open-dictionary record.
//
// A dictionary is a binary file: a 141-byte header, a text of entry lines
// ("key*information") sorted by key, an index of file offsets over the first
// two or three letters of the keys and, from version 2.11 on, a table of
// first letters.  The text begins with a line feed; entry lines are grouped in
// articles, each ended by an empty line.  All numbers are little-endian and
// the records are byte-packed.
//
// A dictionary is opened on disk (the index narrows a search to one block of
// lines, read in chunks of 2048 bytes) or whole in memory (searched without
// the index).  A found line lives in the handle's buffer until the next
// search or `dicnext` on the handle, or on any handle that shares the buffer:
// callers copy what they keep.
//
// Errors are reported by a null result and the process-wide dictionary error
// number (`zr_dict_dic_errno`).
#ifndef CONCEPT_LEXICON_DICFILE_H_
#define CONCEPT_LEXICON_DICFILE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "foundation/queue.h"

static_assert(std::endian::native == std::endian::little,
              "dictionary records are read and written as little-endian bytes");

// ---- File format -----------------------------------------------------------

// Error numbers.
enum : short {
  DIC_OK = 0,
  DIC_ERR_IO = 195,      // the file cannot be opened, read or written
  DIC_ERR_MEMORY = 196,  // no memory
  DIC_ERR_FORMAT = 202,  // not a valid dictionary file
};

inline constexpr int kDicHeaderSize = 141;
inline constexpr std::uint16_t kDicVersion = 0x210;        // 2.10: no letter table
inline constexpr std::uint16_t kDicVersionLetters = 0x211;  // above 2.10: letter table follows the index
inline constexpr int kDicChunkSize = 2048;                  // read unit of on-disk dictionaries
// The longest line (without its line feed) an on-disk search returns whole;
// a longer line is skipped.
inline constexpr int kDicMaxLine = kDicChunkSize - 1;
// Texts of this many bytes or more are never held in memory.
inline constexpr std::int32_t kDicMemoryLimit = 0xFFFD;
// The largest text of an on-disk dictionary that is copied into memory as it
// is read (DicHandler::textImage), and the unit of that copy.
inline constexpr std::int32_t kDicImageLimit = 64 << 20;
inline constexpr std::int32_t kDicImageBlock = 64 << 10;

// The 44 characters every dictionary begins with (4 NUL bytes follow them
// in the 48-byte field).
inline constexpr char kDicSignature[] = "WB Dictionary 2.10 - concept binary lexicon.";
static_assert(sizeof(kDicSignature) == 45);

#pragma pack(push, 1)
struct DicHeader {
  char signature[48];
  char shortName[8];      // NUL-padded, not necessarily NUL-terminated
  char direction[5];      // e.g. "DEEN"; first letter: language of the keys
  char kind[2];           // 'C': searched by the word finder
  char description[40];   // NUL-padded
  unsigned char reserved1;
  unsigned char reserved[8];  // copied into the handle; writers store zeros
  unsigned char type;
  std::uint16_t version;
  std::int16_t depth;     // 3: three-letter index, else two letters
  std::int16_t abcSize;   // 26, 32 or 43
  std::int32_t indexOffset;
  std::int32_t textOffset;
  std::int32_t fileSize;
  std::int32_t time;      // seconds since 1970
  std::int32_t entryCount;
  std::uint16_t checksum;  // sum of bytes 0-138, modulo 65536
};

struct LetterEntry {
  std::int32_t offset;  // block of the letter, -1 when no key begins with it
  std::int32_t count;   // entries that begin with the letter
};
#pragma pack(pop)

static_assert(sizeof(DicHeader) == kDicHeaderSize);
static_assert(offsetof(DicHeader, signature) == 0);
static_assert(offsetof(DicHeader, shortName) == 48);
static_assert(offsetof(DicHeader, direction) == 56);
static_assert(offsetof(DicHeader, kind) == 61);
static_assert(offsetof(DicHeader, description) == 63);
static_assert(offsetof(DicHeader, reserved1) == 103);
static_assert(offsetof(DicHeader, reserved) == 104);
static_assert(offsetof(DicHeader, type) == 112);
static_assert(offsetof(DicHeader, version) == 113);
static_assert(offsetof(DicHeader, depth) == 115);
static_assert(offsetof(DicHeader, abcSize) == 117);
static_assert(offsetof(DicHeader, indexOffset) == 119);
static_assert(offsetof(DicHeader, textOffset) == 123);
static_assert(offsetof(DicHeader, fileSize) == 127);
static_assert(offsetof(DicHeader, time) == 131);
static_assert(offsetof(DicHeader, entryCount) == 135);
static_assert(offsetof(DicHeader, checksum) == 139);
static_assert(sizeof(LetterEntry) == 8);
static_assert(offsetof(LetterEntry, count) == 4);

// ---- Open-dictionary record ------------------------------------------------

struct DictionarySystem;
struct DicFinds;

// One open dictionary.  Zero-filled at creation.  QUE: `id` and `prio` hold
// the load priority (dicsys.h); `next` links the queue of its kind, `next2`
// the queue of all dictionaries.
struct DicHandler : QUE {
  unsigned char ownsBuffer;  // buffer is freed with the handle
  char* fileName;            // owned copy of the opened path
  unsigned char mode;        // 0 on disk, 1 whole text in memory, 2 on disk by automatic choice
  unsigned char type;
  std::uint16_t version;
  std::int64_t ctime;        // status-change time (0: not known)
  std::int64_t mtime;        // modification time when opened
  char direction[5];
  char kind[2];
  short depth;
  short abcSize;
  std::int32_t remaining;    // bytes of the search region not yet read (on disk)
  std::int32_t indexOffset;  // end of the text
  std::int32_t textOffset;
  int fd;                    // -1 once closed (in-memory dictionaries)
  std::int32_t chunkSize;    // read unit, 2048
  char* buffer;              // whole text (in memory) or chunk buffer (own or shared)
  char* line;                // current line, NUL-terminated inside buffer
  char* rest;                // text after the current line
  char* cut;                 // in memory: the line feed replaced by NUL after the current line
  std::int32_t* index;       // index cells (released for in-memory dictionaries)
  std::int32_t* buildIndex;  // index of a dictionary built in memory; never filled here
  LetterEntry* letters;      // letter table, or null
  unsigned char inMemory;
  std::int32_t entryCount;
  unsigned char reserved[8];  // header bytes 104-111

  // Working state of the reader.
  std::int32_t fill;         // bytes of text in buffer (the whole text in memory)
  std::int32_t readPos;      // file offset of the next byte of the region to read
  // A shared chunk buffer: the system's note of the handle whose piece it
  // holds; another handle's dicnext reads its own piece again first.
  DicHandler** bufferUser;
  // On disk: a copy of the text (textOffset to indexOffset), filled block
  // by block (kDicImageBlock bytes) the first time a piece needs a block, so
  // that later pieces are taken from it without a system call; null for a
  // text above kDicImageLimit or when no room could be had (the pieces are
  // then read from the file).  imageBlocks holds 1 for each block read.
  // Both owned.
  char* textImage;
  unsigned char* imageBlocks;
  // With a text image: where the searches done so far found their lines
  // (owned; null until the first search).
  DicFinds* finds;
  // 1 when the check at the opening read every line of every block (none
  // too long to be checked, every filled cell a block): then the keys of a
  // block grow strictly, byte by byte, from line to line.
  unsigned char sortedBlocks;
};

// ---- Operations ------------------------------------------------------------

// Load types: 0 on disk; 1 in memory (on disk, mode 0, for texts of 0xFFFD
// bytes or more); 2 on disk; 6 in memory when the text is small, else 2.
DicHandler* dicopen(const char* path, short loadType);
// As dicopen; an on-disk handle of a system with shared buffers uses the
// system's chunk buffer.  Null when sys is null.
DicHandler* dicopensys(DictionarySystem* sys, const char* path, short loadType);
// Search modes: 0 exact key; -1 lines beginning with the key, to the end of
// the text; 2 prefix of two letters; any other value prefix.  A null key
// gives the first line of the text.  A handle in memory or with a text image
// remembers where each search found its line and reads from there when the
// same search comes again.
char* dicfind(DicHandler* h, const char* key, short mode);
// The next line of the current article, or null at its end.
char* dicnext(DicHandler* h);
// Where dicnext reads on: the text offset after the current line and the end
// of the region read (-1 for a text in memory), which decide the lines it
// gives; false when it has nothing to read.
bool dicwhere(const DicHandler* h, std::int64_t* next, std::int64_t* end);
// Closes the file and frees what the handle owns.  A dictionary loaded into
// a system leaves it through dic_unload or clr_dic_que, which also make the
// system forget it.
void dicclose(DicHandler* h);

short zr_dict_dic_errno();  // last dictionary error number
short zr_dict_errno();      // the runtime library's errno, low 16 bits

// Reads and checks the header only (header null: only tests that the file
// opens).  *time receives the file's modification time, or the header time
// when the file status cannot be read.  0 or an error number.
short dic_open_file_header(const char* path, DicHeader* header, std::int64_t* time);
// Rewrites type (0 keeps it), description (at most 40 characters) and short
// name (at most 8) in the header, with a fresh checksum.  0 or an error number.
short zr_word_set_dic_properties(const char* path, const char* description, const char* shortName,
                                 short type);
// Computes the checksum of bytes 0-138, stores it in the header and returns it.
unsigned short zr_dict_set_csd(DicHeader* header);
// 1 when the header's checksum field holds the checksum of bytes 0-138.
short zr_dict_chk_csd(const DicHeader* header);

// ---- Alphabets and characters ----------------------------------------------

// Alphabet position (0 to n-1) of a character in the alphabet of size n
// (26 'a'-'z', 32 code page 866 small letters, 43 DOS Latin with accents);
// n when it is not a letter of that alphabet.
short Index0(int c, const char* language, short n);
// As Index0, but n for NUL, a separator, a digit or '*'.
short Index1(int c, const char* language, short n);
short IsValidLetterForIndex1(int c);  // 1 unless a separator, a digit or '*'
// 1 when the first character is a small DOS Latin or Russian letter or a
// digit, and the second such a letter, a separator, a digit or '*'.
short IsValidWordBegin(const char* text);
// Separators: blank " . - / & ~ ( ) : [ ] % $ # @ + = ; < > , '
short zr_dict_is_valid_char(int c);   // a separator or a digit
short zr_dict_is_valid_char1(int c);  // a digit
short zr_dict_is_valid_en_word_begin(const char* text);  // DOS Latin letter or digit first
short zr_dict_is_valid_ru_word_begin(const char* text);  // Russian letter or digit first

// The index letters of a key as a search takes them, for a dictionary whose
// keys are in `language` ('E', 'R', 'D', 'F', or any other: every character
// counts as a letter): letters[i] is the character, or 0 for none.  0 when
// the key cannot be found through the index at all.
short DicKeyLetters(char language, short depth, const char* key, unsigned char letters[3]);

// ---- Index -----------------------------------------------------------------

// Start offset of the block of a key with the given index letters (0: none),
// -1 when there is none; the positions of its cell go to p1, p2, p3.
std::int32_t OffsetX(DicHandler* h, const unsigned char letters[3], short* p1, short* p2,
                     short* p3);
// Length of the block that begins at `start` in the cell (p1, p2, p3): up to
// the next filled cell in index order with a greater offset, or to the end of
// the text.  `mode` is the search mode (2 widens a two-letter key of a
// three-letter index to every cell that begins with its letters).
std::int32_t ArtLenX(DicHandler* h, short p1, short p2, short p3, std::int32_t start,
                     short mode = 0);
// Index cells; -1 for an unknown alphabet size, a position outside the
// index, or a handle without index.
std::int32_t GetDataX2(DicHandler* h, short p1, short p2);
std::int32_t GetDataX3(DicHandler* h, short p1, short p2, short p3);
std::int32_t GetDataXFile(DicHandler* h, short p1, short p2, short p3);
// The same on buildIndex (0 when it cannot be read); the setters change nothing then.
std::int32_t GetDataX2Mem(DicHandler* h, short p1, short p2);
std::int32_t GetDataX3Mem(DicHandler* h, short p1, short p2, short p3);
std::int32_t GetDataXMem(DicHandler* h, short p1, short p2, short p3);
void SetDataX2Mem(DicHandler* h, short p1, short p2, std::int32_t value);
void SetDataX3Mem(DicHandler* h, short p1, short p2, short p3, std::int32_t value);
void SetDataXMem(DicHandler* h, short p1, short p2, short p3, std::int32_t value);

// Letter table: the offset of the letter's block or its entry count (the
// dictionary's entryCount for letter NUL); -1 without a table or for a
// character outside the alphabet.
std::int32_t LetterOffsetX(DicHandler* h, int letter);
std::int32_t LetterNumberX(DicHandler* h, int letter);
// Prints the letter table and every filled index cell with its block length,
// to standard output when out is null or flag is set; returns the alphabet size.
short PrintAllOffsets(DicHandler* h, short flag, std::FILE* out);

#endif  // CONCEPT_LEXICON_DICFILE_H_
