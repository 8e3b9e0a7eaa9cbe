#include "lexicon/dicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dic_testutil.h"

using namespace dictest;

namespace {

const std::string kSmallFixture = std::string(CONCEPT_FIXTURES) + "/lexicon/en_small.txt";

std::string SmallEnglish(const TempDir& dir, short depth = 3, bool letters = true) {
  DicCompileOptions o = Options("ENRU", depth);
  o.letterTable = letters;
  std::string path = dir.File(depth == 3 ? "small3.dic" : "small2.dic");
  std::string message;
  EXPECT_EQ(DicCompileFile(kSmallFixture.c_str(), path.c_str(), o, &message), DIC_OK) << message;
  return path;
}

// Lines of n bytes: "abc<number>*" and filler.
std::string PaddedLine(const std::string& key, std::size_t n) {
  std::string line = key + "*";
  line.resize(n, 'x');
  return line;
}

// Lets an on-disk handle read its pieces from the file, without the copy
// of the text.
void DropTextCopy(DicHandler* h) {
  std::free(h->textImage);
  std::free(h->imageBlocks);
  h->textImage = nullptr;
  h->imageBlocks = nullptr;
}

// A dictionary made by hand whose one index cell, "abc", names the text start.
std::string AbcDictionary(TempDir& dir, const char* name, const std::string& text) {
  std::string path = dir.File(name);
  WriteBytes(path, RawDictionary(text, 26, 3, {{Cell3('a', 'b', 'c'), kDicHeaderSize}}));
  return path;
}

}  // namespace

TEST(DicHeader, ChecksumCoversBytesZeroTo138) {
  DicHeader hd;
  std::memset(&hd, 0, sizeof hd);
  std::memcpy(hd.signature, kDicSignature, 44);
  hd.indexOffset = 0x01020304;
  unsigned sum = 0;
  for (int i = 0; i < 44; ++i) sum += static_cast<unsigned char>(kDicSignature[i]);
  sum += 1 + 2 + 3 + 4;
  EXPECT_EQ(zr_dict_set_csd(&hd), static_cast<unsigned short>(sum));
  EXPECT_EQ(+hd.checksum, static_cast<std::uint16_t>(sum));
  EXPECT_EQ(zr_dict_chk_csd(&hd), 1);
  hd.checksum ^= 1;
  EXPECT_EQ(zr_dict_chk_csd(&hd), 0);
  // The checksum field itself is not summed.
  hd.checksum = 0xFFFF;
  EXPECT_EQ(zr_dict_set_csd(&hd), static_cast<unsigned short>(sum));
}

TEST(DicCharacters, ClassesAndAlphabetPositions) {
  // Separators, digits and '*'.
  for (char c : std::string(" \".-/&~():[]%$#@+=;<>,'")) {
    EXPECT_EQ(zr_dict_is_valid_char(c), 1) << c;
    EXPECT_EQ(IsValidLetterForIndex1(c), 0) << c;
  }
  EXPECT_EQ(zr_dict_is_valid_char('7'), 1);
  EXPECT_EQ(zr_dict_is_valid_char('!'), 0);
  EXPECT_EQ(zr_dict_is_valid_char(0), 0);
  EXPECT_EQ(zr_dict_is_valid_char1('0'), 1);
  EXPECT_EQ(zr_dict_is_valid_char1('-'), 0);
  EXPECT_EQ(IsValidLetterForIndex1('*'), 0);
  EXPECT_EQ(IsValidLetterForIndex1('q'), 1);
  EXPECT_EQ(IsValidLetterForIndex1('!'), 1);

  struct Case {
    int c;
    short n;
    short index0, index1;
  } cases[] = {
      {'a', 26, 0, 0},    {'z', 26, 25, 25},  {'A', 26, 26, 26},  {0x84, 26, 26, 26},
      {'5', 26, 26, 26},  {'*', 26, 26, 26},  {0, 26, 26, 26},    {0xA0, 32, 0, 0},
      {0xAF, 32, 15, 15}, {0xE0, 32, 16, 16}, {0xEF, 32, 31, 31}, {'a', 32, 32, 32},
      {'a', 43, 0, 0},    {0x85, 43, 1, 1},   {0x9C, 43, 27, 27}, {'z', 43, 42, 42},
      {'-', 43, 43, 43},  {'a', 30, 30, 30},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(Index0(t.c, "ENRU", t.n), t.index0) << t.c << " " << t.n;
    EXPECT_EQ(Index1(t.c, "ENRU", t.n), t.index1) << t.c << " " << t.n;
  }
  // Only the character's low byte counts.
  EXPECT_EQ(Index0(0x100 + 'b', "ENRU", 26), 1);
}

TEST(DicCharacters, WordBegins) {
  struct Case {
    const char* text;
    short valid, en, ru;
  } cases[] = {
      // 0x80-0x9F are capitals in both DOS pages (C cedilla in 850, Cyrillic in 866).
      {"ab", 1, 1, 0},         {"a-", 1, 1, 0},  {"a*", 1, 1, 0},         {"1a", 1, 1, 1},
      {"a", 0, 1, 0},          {"Ab", 0, 1, 0},  {"\x84x", 1, 1, 1},      {"\xA0\xE0", 1, 0, 1},
      {"\x80z", 0, 1, 1},      {"a!", 0, 1, 0},  {"-a", 0, 0, 0},         {"", 0, 0, 0},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(IsValidWordBegin(t.text), t.valid) << t.text;
    EXPECT_EQ(zr_dict_is_valid_en_word_begin(t.text), t.en) << t.text;
    EXPECT_EQ(zr_dict_is_valid_ru_word_begin(t.text), t.ru) << t.text;
  }
  EXPECT_EQ(IsValidWordBegin(nullptr), 0);
}

TEST(DicCharacters, IndexLettersOfAKey) {
  struct Case {
    char lang;
    short depth;
    const char* key;
    short ok;
    const char* letters;  // three characters, '_' for none
  } cases[] = {
      {'E', 3, "abc", 1, "abc"},  {'E', 3, "ab", 1, "ab_"},   {'E', 3, "a", 1, "a__"},
      {'E', 3, "a-b", 1, "a_b"},  {'E', 3, "ab-", 1, "ab_"},  {'E', 3, "a*b", 1, "a__"},
      {'E', 3, "ab*", 1, "ab_"},  {'E', 3, "1st", 1, "_st"},  {'E', 3, "12", 1, "___"},
      {'E', 3, "-ab", 0, "___"},  {'E', 3, "Abc", 0, "___"},  {'E', 3, "aBc", 0, "___"},
      {'E', 3, "abC", 0, "___"},  {'E', 3, "a!", 0, "___"},   {'E', 3, "", 0, "___"},
      {'E', 2, "abC", 1, "ab_"},  {'E', 2, "a b", 1, "a__"},  {'R', 3, "\xA0\xE1\xF1", 1, "\xA0\xE1\xF1"},
      {'R', 3, "ab", 0, "___"},   {'D', 3, "\x84\x81\xE1", 1, "\x84\x81\xE1"}, {'D', 3, "a\x9C", 0, "___"},
      {'X', 3, "A!*", 1, "A!_"},
  };
  for (const Case& t : cases) {
    unsigned char letters[3];
    EXPECT_EQ(DicKeyLetters(t.lang, t.depth, t.key, letters), t.ok) << t.key;
    if (!t.ok) continue;
    for (int i = 0; i < 3; ++i) {
      unsigned char want = t.letters[i] == '_' ? 0 : static_cast<unsigned char>(t.letters[i]);
      EXPECT_EQ(letters[i], want) << t.key << " letter " << i;
    }
  }
  unsigned char letters[3];
  EXPECT_EQ(DicKeyLetters('E', 3, nullptr, letters), 0);
}

TEST(DicOpen, CopiesTheHeaderIntoTheHandle) {
  TempDir dir;
  std::string path = SmallEnglish(dir);
  for (short load : {0, 1}) {
    DicHandler* h = dicopen(path.c_str(), load);
    ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
    EXPECT_EQ(zr_dict_dic_errno(), 0);
    EXPECT_STREQ(h->fileName, path.c_str());
    EXPECT_STREQ(h->direction, "ENRU");
    EXPECT_STREQ(h->kind, "C");
    EXPECT_EQ(h->depth, 3);
    EXPECT_EQ(h->abcSize, 26);
    EXPECT_EQ(h->version, kDicVersionLetters);
    EXPECT_EQ(h->entryCount, 13);
    EXPECT_EQ(h->textOffset, kDicHeaderSize);
    EXPECT_EQ(h->chunkSize, kDicChunkSize);
    EXPECT_EQ(h->mode, load);
    EXPECT_NE(h->mtime, 0);
    EXPECT_NE(h->letters, nullptr);
    if (load == 1) {
      EXPECT_EQ(h->inMemory, 1);
      EXPECT_EQ(h->fd, -1);
      EXPECT_EQ(h->index, nullptr);
      EXPECT_EQ(h->ownsBuffer, 1);
    } else {
      EXPECT_EQ(h->inMemory, 0);
      EXPECT_GE(h->fd, 0);
      EXPECT_NE(h->index, nullptr);
      EXPECT_EQ(h->buffer, nullptr);  // allocated at the first search
    }
    dicclose(h);
  }
  dicclose(nullptr);
}

TEST(DicOpen, MissingFileOrDirectoryCannotBeOpened) {
  TempDir dir;
  EXPECT_EQ(dicopen(dir.File("none.dic").c_str(), 0), nullptr);
  EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_IO);
  EXPECT_NE(zr_dict_errno(), 0);
  EXPECT_EQ(dicopen(dir.File("").c_str(), 0), nullptr);
  EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_IO);
  // Only a regular file is a dictionary; a FIFO is not waited on.
  ASSERT_EQ(mkfifo(dir.File("fifo.dic").c_str(), 0600), 0);
  for (const std::string& name : {dir.File("fifo.dic"), std::string("/dev/zero")}) {
    EXPECT_EQ(dicopen(name.c_str(), 0), nullptr) << name;
    EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_IO) << name;
    DicHeader hd;
    EXPECT_EQ(dic_open_file_header(name.c_str(), &hd, nullptr), DIC_ERR_IO) << name;
  }
}

TEST(DicOpen, ReadOnlyFileOpens) {
  TempDir dir;
  std::string path = SmallEnglish(dir);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
  EXPECT_STREQ(dicfind(h, "zoo", 0), "zoo*Nzoo");
  dicclose(h);
}

TEST(DicOpen, LoadTypesChooseMemoryOrDisk) {
  TempDir dir;
  std::string small = SmallEnglish(dir);
  // A text of 0xFFFD bytes or more is never held in memory.
  std::string text;
  for (int i = 0; text.size() < 0x10000; ++i) text += PaddedLine("big" + std::to_string(i), 100) + "\n";
  std::string big = Compile(dir, "big.dic", text, Options("ENRU"));

  struct Case {
    const std::string* path;
    short load;
    unsigned char mode, inMemory;
  } cases[] = {
      {&small, 0, 0, 0}, {&small, 1, 1, 1}, {&small, 2, 2, 0}, {&small, 6, 1, 1},
      {&big, 0, 0, 0},   {&big, 1, 0, 0},   {&big, 2, 2, 0},   {&big, 6, 2, 0},
  };
  for (const Case& t : cases) {
    DicHandler* h = dicopen(t.path->c_str(), t.load);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->mode, t.mode) << *t.path << " load " << t.load;
    EXPECT_EQ(h->inMemory, t.inMemory) << *t.path << " load " << t.load;
    const char* key = t.path == &big ? "big500" : "take part";
    ASSERT_NE(dicfind(h, key, 0), nullptr) << key;
    EXPECT_EQ(std::string(dicfind(h, key, 0)).substr(0, std::strlen(key) + 1), std::string(key) + "*");
    dicclose(h);
  }
}

TEST(DicFind, ExactPrefixAndWholeTextModes) {
  TempDir dir;
  for (short depth : {2, 3}) {
    std::string path = SmallEnglish(dir, depth);
    for (short load : {0, 1}) {
      SCOPED_TRACE("depth " + std::to_string(depth) + " load " + std::to_string(load));
      DicHandler* h = dicopen(path.c_str(), load);
      ASSERT_NE(h, nullptr);
      struct Case {
        const char* key;
        short mode;
        const char* line;
      } cases[] = {
          {"take", 0, "take*Vtake"},
          {"tak", 0, nullptr},                 // an exact search wants the whole key
          {"tak", 1, "take*Vtake"},            // a prefix search does not
          {"taken", 0, "taken*Ptaken"},
          {"take ", 1, "take off*Vremove"},
          {"take p", 5, "take part*Vparticipate"},
          {"abou", 2, "about*Dabout"},
          {"abo", -1, "about*Dabout"},
          {"zoo", 0, "zoo*Nzoo"},              // the last block runs to the end of the text
          {"a", 0, "a*Aart"},
          {"12", 0, "12*Ntwelve"},             // no first letter: the first letter with a block
          {"1st", 0, "1st*Nfirst"},
          {"qq", 0, nullptr},
          {"", 0, nullptr},
          {"-a", 0, nullptr},
          {"Take", 0, nullptr},
      };
      for (int round = 0; round < 2; ++round) {  // the second time from what the first found
        for (const Case& t : cases) {
          const char* got = dicfind(h, t.key, t.mode);
          if (t.line)
            EXPECT_STREQ(got, t.line) << "key '" << t.key << "' mode " << t.mode << " round " << round;
          else
            EXPECT_EQ(got, nullptr) << "key '" << t.key << "' mode " << t.mode << " round " << round;
        }
      }
      // The first line of the text.
      EXPECT_STREQ(dicfind(h, nullptr, 0), "12*Ntwelve");
      dicclose(h);
    }
  }
}

TEST(DicFind, MissingCellReadsNothing) {
  TempDir dir;
  DicHandler* h = dicopen(SmallEnglish(dir).c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dicfind(h, "qqq", 0), nullptr);
  EXPECT_EQ(zr_dict_dic_errno(), 0);
  EXPECT_EQ(h->buffer, nullptr);  // the index said no before any reading
  // The handle stays usable.
  EXPECT_STREQ(dicfind(h, "abc", 0), "abc*Nabc");
  dicclose(h);
}

TEST(DicNext, WalksTheArticleAndStopsAtItsEnd) {
  TempDir dir;
  std::string path = SmallEnglish(dir);
  for (short load : {0, 1}) {
    DicHandler* h = dicopen(path.c_str(), load);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(dicnext(h), nullptr);  // no current line yet
    std::vector<std::string> want = {"take*Vtake", "take off*Vremove", "take part*Vparticipate"};
    for (int round = 0; round < 2; ++round) {  // the second time from what the first found
      EXPECT_EQ(Article(h, "take"), want);
      EXPECT_EQ(dicnext(h), nullptr);  // and again
      EXPECT_EQ(Article(h, "about"), (std::vector<std::string>{"about*Dabout", "about to*Dgoing to"}));
      EXPECT_EQ(Article(h, "zoo"), std::vector<std::string>{"zoo*Nzoo"});
    }
    // The line found last is still whole after the article ended.
    char* line = dicfind(h, "abc", 0);
    EXPECT_EQ(dicnext(h), nullptr);
    EXPECT_STREQ(line, "abc*Nabc");
    // A failed search leaves no current line.
    EXPECT_EQ(dicfind(h, "takex", 0), nullptr);
    EXPECT_EQ(dicnext(h), nullptr);
    dicclose(h);
  }
}

TEST(DicFind, LinesAcrossChunkBoundaries) {
  TempDir dir;
  // One block of 50 lines of 97 bytes: many of them straddle a piece.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "abc x%02d", i);
    lines.push_back(PaddedLine(key, 97));
    text += lines.back() + "\n";
  }
  std::string path = Compile(dir, "straddle.dic", text, Options("ENRU"));
  // The pieces come from the copy of the text held in memory (filled as it
  // is read), or, without one, from the file: the same lines either way.
  for (bool image : {true, false}) {
    DicHandler* h = dicopen(path.c_str(), 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->textImage, nullptr);
    EXPECT_EQ(h->imageBlocks[0], 0);  // nothing read at the open
    if (!image) DropTextCopy(h);
    // A search met again (the second round) finds the same line and reads
    // on from it the same lines.
    for (int round = 0; round < 2; ++round) {
      for (const std::string& line : lines) {
        std::string key = line.substr(0, line.find('*'));
        EXPECT_EQ(dicfind(h, key.c_str(), 0), line) << image << round;
        EXPECT_EQ(dicfind(h, (key + "z").c_str(), 0), nullptr);
        EXPECT_EQ(dicnext(h), nullptr);
      }
      // All lines share the first word "abc": one article, read on piece by piece.
      std::vector<std::string> got;
      for (char* l = dicfind(h, "abc", 1); l; l = dicnext(h)) got.emplace_back(l);
      EXPECT_EQ(got, lines) << image << round;
      std::vector<std::string> tail;
      for (char* l = dicfind(h, "abc x47", 0); l; l = dicnext(h)) tail.emplace_back(l);
      EXPECT_EQ(tail, std::vector<std::string>(lines.end() - 3, lines.end())) << image << round;
    }
    if (image) {
      EXPECT_EQ(h->imageBlocks[0], 1);
    }
    dicclose(h);
  }
}

TEST(DicNext, ArticleEndAtTheStartOfANewPiece) {
  TempDir dir;
  // The block's region begins with the line feed at the text start; the two
  // lines and their line feeds fill exactly one piece, so the empty line that
  // ends the article is the first byte of the next piece.
  std::string first = PaddedLine("abca", 1000);
  std::string second = PaddedLine("abca b", kDicChunkSize - 3 - 1000);
  std::string text = first + "\n" + second + "\nabcb*next\n";
  std::string path = Compile(dir, "edge.dic", text, Options("ENRU"));
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(1 + first.size() + 1 + second.size() + 1, static_cast<std::size_t>(kDicChunkSize));
  EXPECT_EQ(Article(h, "abca"), (std::vector<std::string>{first, second}));
  EXPECT_EQ(dicnext(h), nullptr);
  EXPECT_STREQ(dicfind(h, "abcb", 0), "abcb*next");
  dicclose(h);
}

TEST(DicFind, LineLongerThanAChunkIsSkipped) {
  TempDir dir;
  // Made by hand: the compiler refuses such a line.
  std::string longLine = PaddedLine("abc x", 5000);
  std::string text = "\nabc*one\n" + longLine + "\nabc y*two\n\nabcd*three\n\n";
  std::string path = AbcDictionary(dir, "long.dic", text);
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
  for (int round = 0; round < 2; ++round) {  // the second time from what the first found
    EXPECT_EQ(Article(h, "abc"), (std::vector<std::string>{"abc*one", "abc y*two"}));
    EXPECT_EQ(dicfind(h, "abc x", 0), nullptr);
    EXPECT_EQ(zr_dict_dic_errno(), 0);
    EXPECT_STREQ(dicfind(h, "abc y", 0), "abc y*two");
    EXPECT_STREQ(dicfind(h, "abcd", 0), "abcd*three");
    EXPECT_STREQ(dicfind(h, "abc ", 1), "abc y*two");
  }
  dicclose(h);

  // A text that begins with a long line: the first line is the one after it.
  std::string path2 = AbcDictionary(dir, "long2.dic", "\n" + longLine + "\nabc z*four\n\n");
  h = dicopen(path2.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(dicfind(h, nullptr, 0), "abc z*four");
  EXPECT_STREQ(dicfind(h, "abc z", 0), "abc z*four");
  dicclose(h);

  // In memory nothing limits a line.
  h = dicopen(path.c_str(), 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dicfind(h, "abc x", 0), longLine);
  dicclose(h);
}

// A block of the copy of the text whose lines the opening read in order is
// searched by halving: through the shipped dictionary every search gives
// the line (and the lines after it) that the search of its bytes gives.  A
// text with a line too long to be checked is searched as bytes.
TEST(DicFind, SortedBlocksAnswerAsTheirBytesDo) {
  const std::string binary = CONCEPT_BINARY;
  const std::string shipped = binary.substr(0, binary.rfind('/')) + "/basedeen.dic";
  DicHandler* sorted = dicopen(shipped.c_str(), 0);
  DicHandler* bytes = dicopen(shipped.c_str(), 0);
  ASSERT_NE(sorted, nullptr);
  ASSERT_NE(bytes, nullptr);
  ASSERT_NE(sorted->textImage, nullptr);
  EXPECT_EQ(sorted->sortedBlocks, 1);
  bytes->sortedBlocks = 0;
  // Keys of the text every few hundred lines, each as it is, cut, grown and
  // changed at its end; and a few of our own, among them keys whose cell is
  // not one of three letters (one or two letters, a byte that is not a
  // letter after the first: searched as a prefix, their region is many
  // blocks, and the first line of two letters often lies past the first),
  // and the keys of combinations that begin with a word (the word and a
  // blank).
  std::vector<std::string> keys = {"house", "the", "thee", "them", "zzzz", "qua", "abc", "the house", "a", "x-ray",
                                   "i", "w", "of", "zq", "i'll", "o'clock", "a-piece", "a-zzz", "mr.", "c.", "m.p",
                                   "s ", "c ", "b ", "x ", "z ", "c. ", "m. ", "m.p ", "a-shoot", "re-rea", "a-zzz "};
  const std::string text = ReadBytes(shipped);
  std::size_t lines = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (++lines % 389 != 0) continue;
    const std::size_t star = text.find('*', at + 1);
    const std::size_t lf = text.find('\n', at + 1);
    if (star == std::string::npos || lf == std::string::npos || star > lf) continue;
    const std::string key = text.substr(at + 1, star - at - 1);
    if (key.empty()) continue;
    keys.push_back(key);
    keys.push_back(key.substr(0, key.size() - 1));
    keys.push_back(key + "a");
    keys.push_back(key.substr(0, key.size() - 1) + "~");
    keys.push_back(key.substr(0, key.find(' ')) + " ");
    keys.push_back(key.substr(0, 2));
  }
  ASSERT_GT(keys.size(), 200u);
  for (const std::string& key : keys) {
    for (short mode : {0, 1}) {
      const char* a = dicfind(sorted, key.c_str(), mode);
      const std::string got = a != nullptr ? std::string(a) + "|" + (dicnext(sorted) ? sorted->line : "") : "(none)";
      const char* b = dicfind(bytes, key.c_str(), mode);
      const std::string want = b != nullptr ? std::string(b) + "|" + (dicnext(bytes) ? bytes->line : "") : "(none)";
      EXPECT_EQ(got, want) << "key '" << key << "' mode " << mode;
    }
  }
  dicclose(sorted);
  dicclose(bytes);

  TempDir dir;
  const std::string longText = "\nabc*one\n" + PaddedLine("abc x", 5000) + "\nabc y*two\n";
  DicHandler* h = dicopen(AbcDictionary(dir, "long.dic", longText).c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->sortedBlocks, 0);
  dicclose(h);
  // Keys longer than sixteen bytes, whose '*' the search meets past them.
  const std::string longKey = "abc " + std::string(20, 'y');
  h = dicopen(AbcDictionary(dir, "short.dic", "\nabc*one\nabc y*two\n" + longKey + "*three\n").c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->sortedBlocks, 1);
  EXPECT_STREQ(dicfind(h, "abc y", 0), "abc y*two");
  EXPECT_EQ(dicfind(h, "abc z", 0), nullptr);
  EXPECT_STREQ(dicfind(h, longKey.c_str(), 0), (longKey + "*three").c_str());
  EXPECT_EQ(dicfind(h, longKey.substr(0, 19).c_str(), 0), nullptr);
  EXPECT_STREQ(dicfind(h, longKey.substr(0, 19).c_str(), 1), (longKey + "*three").c_str());
  dicclose(h);
}

namespace {

// A key, the search mode and the line dicfind must answer (null: none).
struct FindCase {
  const char* key;
  short mode;
  const char* line;
};

template <std::size_t N>
void ExpectFinds(DicHandler* h, const FindCase (&cases)[N]) {
  for (const auto& c : cases) {
    const char* got = dicfind(h, c.key, c.mode);
    if (c.line)
      EXPECT_STREQ(got, c.line) << "key '" << c.key << "' mode " << c.mode;
    else
      EXPECT_EQ(got, nullptr) << "key '" << c.key << "' mode " << c.mode;
  }
}

}  // namespace

TEST(DicFind, InMemoryTheFirstLineWithTheKey) {
  TempDir dir;
  // A line that is a prefix of others, keys that differ in case only from
  // the search, and a last line without a line feed: the search finds the
  // first line of the text that begins with the key (and the '*').  The
  // loader refuses lines out of order, so the text is in order.
  std::string text = "\nabc*two\nabcA*three\nabcz*one\nabcz y*six";
  std::string path = AbcDictionary(dir, "order.dic", text);
  DicHandler* h = dicopen(path.c_str(), 1);
  ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
  ASSERT_EQ(h->inMemory, 1);
  const FindCase cases[] = {
      {"abc", 1, "abc*two"},   {"abc", 0, "abc*two"},    {"abcA", 1, "abcA*three"}, {"ab", 0, nullptr},
      {"ab", 1, "abc*two"},    {"abcz*", 1, "abcz*one"}, {"abd", 1, nullptr},       {"abcz y*s", 1, "abcz y*six"},
      {"abc\nab", 1, nullptr}, {"abcA*three\nab", 1, "abcA*three"},
  };
  for (int round = 0; round < 2; ++round) ExpectFinds(h, cases);
  EXPECT_STREQ(dicfind(h, "abcA", 0), "abcA*three");
  EXPECT_STREQ(dicnext(h), "abcz*one");
  dicclose(h);
}

// Lines alike in their first eight bytes and more, and one that is a
// prefix of the others, are told apart by the rest of their texts.
TEST(DicFind, InMemoryLinesAlikeInTheirFirstBytes) {
  TempDir dir;
  std::string text = "\nabcdefg*one\nabcdefgh*two\nabcdefgh x*three\nabcdefghi*four\nabcdefghij*five";
  std::string path = AbcDictionary(dir, "alike.dic", text);
  DicHandler* h = dicopen(path.c_str(), 1);
  ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
  ASSERT_EQ(h->inMemory, 1);
  const FindCase cases[] = {
      {"abcdefg", 0, "abcdefg*one"},      {"abcdefg", 1, "abcdefg*one"},       {"abcdefgh", 0, "abcdefgh*two"},
      {"abcdefgh x", 1, "abcdefgh x*three"}, {"abcdefghi", 0, "abcdefghi*four"}, {"abcdefghij", 1, "abcdefghij*five"},
      {"abcdefghik", 1, nullptr},         {"abcdefgh y", 0, nullptr},
  };
  ExpectFinds(h, cases);
  dicclose(h);
}

TEST(DicFind, CopyOfTheTextAnswersAsThePiecesDo) {
  TempDir dir;
  // A line longer than most pieces read first, and a last line that ends
  // the text without a line feed: the same lines with the copy of the text
  // and without, at the first search and when it comes again.
  std::string mid = PaddedLine("abc m", 1500);
  std::string text = "\nabc*one\n" + mid + "\nabc n*two\nabc overlong key*three";
  std::string path = AbcDictionary(dir, "copy.dic", text);
  for (bool image : {true, false}) {
    DicHandler* h = dicopen(path.c_str(), 0);
    ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
    if (!image) DropTextCopy(h);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::to_string(image) + " " + std::to_string(round));
      EXPECT_EQ(Article(h, "abc"), (std::vector<std::string>{"abc*one", mid, "abc n*two", "abc overlong key*three"}));
      EXPECT_EQ(dicfind(h, "abc m", 0), mid);
      EXPECT_STREQ(dicnext(h), "abc n*two");
      // Long keys equal up to their last byte (the search memory compares
      // the whole key).
      EXPECT_STREQ(dicfind(h, "abc overlong key", 0), "abc overlong key*three");
      EXPECT_EQ(dicnext(h), nullptr);
      EXPECT_EQ(dicfind(h, "abc overlong kez", 0), nullptr);
      EXPECT_STREQ(dicfind(h, "abc overlong k", 1), "abc overlong key*three");
      EXPECT_STREQ(dicfind(h, "abc n", 1), "abc n*two");
      EXPECT_STREQ(dicnext(h), "abc overlong key*three");
      EXPECT_EQ(dicfind(h, "abc p", 1), nullptr);
      EXPECT_EQ(zr_dict_dic_errno(), 0);
    }
    dicclose(h);
  }
}

TEST(DicOpen, DamagedFilesAreRefused) {
  TempDir dir;
  std::string good = ReadBytes(SmallEnglish(dir));
  ASSERT_GT(good.size(), 200u);
  const std::int32_t indexOffset = HeaderOf(good).indexOffset;

  struct Case {
    const char* name;
    long size;                         // truncate to this size (-1: keep)
    void (*edit)(DicHeader&, std::int32_t indexOffset);
    bool fixChecksum;
  } cases[] = {
      {"empty", 0, nullptr, false},
      {"short header", 100, nullptr, false},
      {"header only", 141, nullptr, false},
      {"index cut", indexOffset + 100, nullptr, false},
      {"signature", 0, [](DicHeader& h, std::int32_t) { h.signature[3] = 'd'; }, true},
      {"checksum", 0, [](DicHeader& h, std::int32_t) { h.checksum ^= 0x100; }, false},
      {"field without checksum", 0, [](DicHeader& h, std::int32_t) { h.entryCount++; }, false},
      {"old version", 0, [](DicHeader& h, std::int32_t) { h.version = 0x200; }, true},
      {"file size", 0, [](DicHeader& h, std::int32_t) { h.fileSize += 1; }, true},
      {"index offset 0", 0, [](DicHeader& h, std::int32_t) { h.indexOffset = 0; }, true},
      {"index offset 100", 0, [](DicHeader& h, std::int32_t) { h.indexOffset = 100; }, true},
      {"index past the file", 0, [](DicHeader& h, std::int32_t) { h.indexOffset = 0x7FFFFFF0; }, true},
      {"index end past the file", 0, [](DicHeader& h, std::int32_t i) { h.indexOffset = i + 8; }, true},
      {"negative index offset", 0, [](DicHeader& h, std::int32_t) { h.indexOffset = -5; }, true},
      {"text offset 100", 0, [](DicHeader& h, std::int32_t) { h.textOffset = 100; }, true},
      {"text after index", 0, [](DicHeader& h, std::int32_t i) { h.textOffset = i + 1; }, true},
      {"huge alphabet", 0, [](DicHeader& h, std::int32_t) { h.abcSize = 30000; }, true},
      {"negative alphabet", 0, [](DicHeader& h, std::int32_t) { h.abcSize = -1; }, true},
      {"alphabet 27", 0, [](DicHeader& h, std::int32_t) { h.abcSize = 27; }, true},
      {"alphabet 43 on a 26 index", 0, [](DicHeader& h, std::int32_t) { h.abcSize = 43; }, true},
      // An index of another shape than the one written: a smaller one
      // leaves more after it than a letter table.
      {"depth 2 on a depth-3 index", 0, [](DicHeader& h, std::int32_t) { h.depth = 2; }, true},
      {"bytes after the letter table", 0, [](DicHeader& h, std::int32_t) { h.indexOffset -= 4; }, true},
  };
  for (const Case& t : cases) {
    std::string bytes = good;
    if (t.size >= 0) bytes.resize(static_cast<std::size_t>(t.size));
    if (t.edit) {
      t.edit(HeaderOf(bytes), indexOffset);
      if (t.fixChecksum) zr_dict_set_csd(&HeaderOf(bytes));
    }
    std::string path = dir.File("bad.dic");
    WriteBytes(path, bytes);
    for (short load : {0, 1}) {
      EXPECT_EQ(dicopen(path.c_str(), load), nullptr) << t.name;
      EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_FORMAT) << t.name;
    }
    DicHeader hd;
    EXPECT_EQ(dic_open_file_header(path.c_str(), &hd, nullptr), DIC_ERR_FORMAT) << t.name;
  }
}

// The filled cells grow strictly in index order; cells that all name one
// place (every search then read the text to its end), or two blocks in the
// wrong order, are refused, at either depth.
TEST(DicOpen, IndexCellsOutOfOrderAreRefused) {
  TempDir dir;
  for (short depth : {2, 3}) {
    std::string good = ReadBytes(SmallEnglish(dir, depth));
    const std::int32_t indexOffset = HeaderOf(good).indexOffset;
    // The cells are not aligned in the file: copied, never cast.
    auto get = [&](const std::string& b, long i) {
      std::int32_t v;
      std::memcpy(&v, b.data() + indexOffset + 4 * i, 4);
      return v;
    };
    auto set = [&](std::string& b, long i, std::int32_t v) { std::memcpy(b.data() + indexOffset + 4 * i, &v, 4); };
    std::vector<long> filled;
    for (long i = 0; i < (depth == 3 ? 26L * 27 * 27 : 26L * 27); ++i)
      if (get(good, i) != -1) filled.push_back(i);
    ASSERT_GE(filled.size(), 3u) << depth;

    std::string onePlace = good;
    for (long i : filled) set(onePlace, i, get(good, filled[0]));
    std::string swapped = good;
    set(swapped, filled[1], get(good, filled[2]));
    set(swapped, filled[2], get(good, filled[1]));
    for (const std::string& b : {onePlace, swapped}) {
      WriteBytes(dir.File("order.dic"), b);
      for (short load : {0, 1}) {
        EXPECT_EQ(dicopen(dir.File("order.dic").c_str(), load), nullptr) << depth;
        EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_FORMAT) << depth;
      }
    }
  }
}

TEST(DicOpen, IndexCellsOutsideTheTextAreRefused) {
  TempDir dir;
  const std::string text = "\nabc*one\n\n";
  const std::int32_t end = kDicHeaderSize + static_cast<std::int32_t>(text.size());
  struct Case {
    std::int32_t value;
    bool valid;
  } cases[] = {
      {-1, true},         {end, false}, {0x7FFFFFFF, false}, {kDicHeaderSize - 1, false},
      {end - 1, false},  // the last line feed of the text: no line after it
      {0, false},         {-2, false},
      {kDicHeaderSize, false},  // inside the text, but where the block of "abc" begins: out of order
  };
  for (const Case& t : cases) {
    std::string path = dir.File("cells.dic");
    WriteBytes(path, RawDictionary(text, 26, 3,
                                   {{Cell3('a', 'b', 'c'), kDicHeaderSize}, {Cell3('z', ' ', ' '), t.value}}));
    DicHandler* h = dicopen(path.c_str(), 0);
    if (t.valid) {
      ASSERT_NE(h, nullptr) << t.value;
      EXPECT_STREQ(dicfind(h, "abc", 0), "abc*one");
      dicclose(h);
    } else {
      EXPECT_EQ(h, nullptr) << t.value;
      EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_FORMAT) << t.value;
    }
  }
}

// A text damaged where the index promises a line: each cell names the line
// feed before the first line of its block, and that line has a key and its
// '*'.  Refused in both load types, as other damage is.
TEST(DicOpen, TextWithoutTheLinesTheIndexNamesIsRefused) {
  TempDir dir;
  const std::string good = ReadBytes(SmallEnglish(dir));
  const DicHeader hd = HeaderOf(const_cast<std::string&>(good));
  const std::size_t from = static_cast<std::size_t>(hd.textOffset);
  const std::size_t to = static_cast<std::size_t>(hd.indexOffset);
  auto text = [&](const std::function<void(std::string&)>& edit) {
    std::string b = good;
    std::string t = b.substr(from, to - from);
    edit(t);
    b.replace(from, to - from, t);
    return b;
  };
  // Every index cell moved by delta bytes.
  auto shifted = [&](std::int32_t delta) {
    std::string b = good;
    for (std::size_t at = to; at + 4 <= b.size() && at < to + 4 * 26 * 27 * 27; at += 4) {
      std::int32_t v;
      std::memcpy(&v, b.data() + at, 4);
      if (v != -1) v += delta;
      std::memcpy(b.data() + at, &v, 4);
    }
    return b;
  };
  // The cell of "a", the end mark, "a" (one the lookups never read) set to
  // a place inside the text that is no line feed.
  auto one_cell = [&]() {
    std::string b = good;
    const std::size_t n = 26;
    const std::size_t cell = (0 * (n + 1) + n) * (n + 1) + 0;
    std::size_t at = from + 1;
    while (b[at] == '\n') ++at;
    const std::int32_t v = static_cast<std::int32_t>(at);
    std::memcpy(b.data() + to + 4 * cell, &v, 4);
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no line feeds", text([](std::string& t) { std::replace(t.begin(), t.end(), '\n', ' '); })},
      {"all NUL bytes", text([](std::string& t) { std::fill(t.begin(), t.end(), '\0'); })},
      {"very short lines", text([](std::string& t) {
         for (std::size_t i = 0; i < t.size(); ++i) t[i] = i % 2 == 0 ? '\n' : 'a';
       })},
      {"keys without their '*'", text([](std::string& t) { std::replace(t.begin(), t.end(), '*', ' '); })},
      {"index one byte late", shifted(1)},
      {"index one byte early", shifted(-1)},
      {"a cell after a letter and the end mark names no line", one_cell()},
  };
  WriteBytes(dir.File("good.dic"), good);
  for (short load : {0, 1}) {
    DicHandler* h = dicopen(dir.File("good.dic").c_str(), load);
    ASSERT_NE(h, nullptr);
    dicclose(h);
  }
  for (const auto& c : cases) {
    ASSERT_EQ(c.bytes.size(), good.size()) << c.name;
    WriteBytes(dir.File("bad.dic"), c.bytes);
    for (short load : {0, 1}) {
      EXPECT_EQ(dicopen(dir.File("bad.dic").c_str(), load), nullptr) << c.name;
      EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_FORMAT) << c.name;
    }
  }
}

// Damage inside the entry text of the shipped dictionary that the index
// lets the loader see: a key no longer in the block of its cell (where a
// search for it looks), a key out of the order of its block, a filled cell
// emptied or moved onto a later line of its block.  A key changed within
// the order of its neighbours cannot be seen and loads.
TEST(DicOpen, DamagedEntryTextIsRefused) {
  TempDir dir;
  const std::string binary = CONCEPT_BINARY;
  const std::string good = ReadBytes(binary.substr(0, binary.rfind('/')) + "/basedeen.dic");
  ASSERT_GT(good.size(), 1000000u);
  const DicHeader hd = HeaderOf(const_cast<std::string&>(good));
  const short depth = hd.depth, abc = hd.abcSize;  // the header is packed: copied, never bound
  const std::int32_t textOffset = hd.textOffset, indexOffset = hd.indexOffset;
  ASSERT_EQ(depth, 3);
  const std::size_t house = good.find("\nhouse*", static_cast<std::size_t>(textOffset));
  ASSERT_NE(house, std::string::npos);
  // "hours" comes right before "housand", a surname, so "hourt" stays in order
  const std::size_t hours = good.find("\nhours*", static_cast<std::size_t>(textOffset));
  ASSERT_NE(hours, std::string::npos);
  const long n = abc;
  auto pos = [&](char c) { return long(Index0(c, hd.direction, abc)); };
  const std::size_t cellAt =
      static_cast<std::size_t>(indexOffset) + 4 * static_cast<std::size_t>((pos('h') * (n + 1) + pos('o')) * (n + 1) + pos('u'));
  std::int32_t hou;
  std::memcpy(&hou, good.data() + cellAt, 4);
  ASSERT_GT(hou, textOffset);
  auto byteAt = [&](std::size_t at, char c) {
    std::string b = good;
    b[at] = c;
    return b;
  };
  auto keyByte = [&](std::size_t at, char c) { return byteAt(house + 1 + at, c); };
  // The first and the last line of the text: where the check begins and ends.
  const std::size_t first = static_cast<std::size_t>(textOffset) + 1;
  const std::size_t last = good.rfind('\n', good.find_last_not_of('\n', static_cast<std::size_t>(indexOffset) - 1)) + 1;
  ASSERT_EQ(good.compare(first, 2, "a*"), 0);
  ASSERT_EQ(good.compare(last, 5, "zzzz*"), 0);
  auto cell = [&](std::int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + cellAt, &v, 4);
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"intact", good, true},
      {"house -> xouse: out of its cell's block", keyByte(0, 'x'), false},
      {"house -> housz: out of the order of its block", keyByte(4, 'z'), false},
      {"hours -> hourt: still in order", byteAt(hours + 1 + 4, 't'), true},
      {"the first key a -> b: out of its cell's block", byteAt(first, 'b'), false},
      {"the last key zzzz -> azzz: out of its cell's block", byteAt(last, 'a'), false},
      {"the cell of hou emptied", cell(-1), false},
      {"the cell of hou on the second line of its block",
       cell(static_cast<std::int32_t>(good.find('\n', static_cast<std::size_t>(hou) + 1))), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("d.dic"), c.bytes);
    for (short load : {0, 1}) {
      DicHandler* h = dicopen(dir.File("d.dic").c_str(), load);
      EXPECT_EQ(h != nullptr, c.loads);
      if (h == nullptr) {
        EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_FORMAT);
        continue;
      }
      EXPECT_NE(dicfind(h, "houses", 0), nullptr);
      dicclose(h);
    }
  }
}

TEST(DicOpen, ShortLetterTableIsNoError) {
  TempDir dir;
  std::string bytes = ReadBytes(SmallEnglish(dir));
  bytes.resize(bytes.size() - 4);
  HeaderOf(bytes).fileSize -= 4;
  zr_dict_set_csd(&HeaderOf(bytes));
  std::string path = dir.File("short.dic");
  WriteBytes(path, bytes);
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->letters, nullptr);
  EXPECT_EQ(LetterOffsetX(h, 'a'), -1);
  EXPECT_STREQ(dicfind(h, "zebra", 0), "zebra*Nzebra");
  dicclose(h);
}

TEST(DicHeaderFile, ReadsChecksAndRewritesTheHeader) {
  TempDir dir;
  std::string path = SmallEnglish(dir);
  DicHeader hd;
  std::int64_t time = 0;
  ASSERT_EQ(dic_open_file_header(path.c_str(), &hd, &time), DIC_OK);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(time, static_cast<std::int64_t>(st.st_mtime));
  EXPECT_EQ(+hd.entryCount, 13);
  EXPECT_EQ(dic_open_file_header(path.c_str(), nullptr, nullptr), DIC_OK);
  EXPECT_EQ(dic_open_file_header(dir.File("none").c_str(), nullptr, nullptr), DIC_ERR_IO);
  EXPECT_EQ(dic_open_file_header(dir.File("none").c_str(), &hd, nullptr), DIC_ERR_IO);

  std::string before = ReadBytes(path);
  ASSERT_EQ(zr_word_set_dic_properties(path.c_str(), "English to Russian", "ENRUBASEX", 'b'), DIC_OK);
  std::string after = ReadBytes(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(kDicHeaderSize), before.substr(kDicHeaderSize));
  const DicHeader& nh = HeaderOf(after);
  EXPECT_EQ(std::string(nh.shortName, 8), "ENRUBASE");
  EXPECT_STREQ(nh.description, "English to Russian");
  EXPECT_EQ(nh.type, 'b');
  EXPECT_EQ(zr_dict_chk_csd(&nh), 1);
  // Type 0 and null texts keep the old values; the file still opens.
  ASSERT_EQ(zr_word_set_dic_properties(path.c_str(), nullptr, nullptr, 0), DIC_OK);
  EXPECT_EQ(ReadBytes(path), after);
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->type, 'b');
  dicclose(h);

  // A damaged header is not rewritten.
  std::string bad = after;
  HeaderOf(bad).checksum ^= 1;
  WriteBytes(path, bad);
  EXPECT_EQ(zr_word_set_dic_properties(path.c_str(), "x", nullptr, 0), DIC_ERR_FORMAT);
  EXPECT_EQ(ReadBytes(path), bad);
}

TEST(DicIndex, LetterTableAndDump) {
  TempDir dir;
  DicHandler* h = dicopen(SmallEnglish(dir).c_str(), 0);
  ASSERT_NE(h, nullptr);
  std::int32_t abc = GetDataX3(h, 0, 1, 2);
  std::int32_t take = GetDataX3(h, 19, 0, 10);
  ASSERT_GT(abc, 0);
  ASSERT_GT(take, abc);
  EXPECT_EQ(GetDataXFile(h, 19, 0, 10), take);
  EXPECT_EQ(GetDataX2(h, 19, 0), -1);  // a three-letter index has no two-letter cells
  EXPECT_EQ(GetDataX3(h, 26, 0, 0), -1);
  EXPECT_EQ(GetDataX3(h, 0, 27, 0), -1);

  EXPECT_EQ(LetterOffsetX(h, 'a'), kDicHeaderSize);
  EXPECT_EQ(LetterNumberX(h, 'a'), 4);
  EXPECT_EQ(LetterOffsetX(h, 't'), take);
  EXPECT_EQ(LetterNumberX(h, 't'), 5);
  EXPECT_EQ(LetterNumberX(h, 'z'), 2);
  EXPECT_EQ(LetterOffsetX(h, 'q'), -1);
  EXPECT_EQ(LetterNumberX(h, 'q'), 0);
  EXPECT_EQ(LetterNumberX(h, 0), 13);
  EXPECT_EQ(LetterOffsetX(h, '1'), -1);

  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PrintAllOffsets(h, 0, f), 26);
  std::rewind(f);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, f)) out += buf;
  std::fclose(f);
  std::string offsetA = "OffsetLetter a 141      N 4      \n";
  EXPECT_EQ(out.substr(0, offsetA.size()), offsetA);
  // The block of "a" (and of keys without a first letter) covers all of 'a'.
  char cell[64];
  std::snprintf(cell, sizeof cell, "*%-7ld 'a  ' %-7ld\n", 141L, static_cast<long>(take - 141));
  EXPECT_NE(out.find(cell), std::string::npos) << out;
  std::snprintf(cell, sizeof cell, "*%-7ld 'abc' %-7ld\n", static_cast<long>(abc),
                static_cast<long>(ArtLenX(h, 0, 1, 2, abc)));
  EXPECT_NE(out.find(cell), std::string::npos) << out;
  EXPECT_EQ(ArtLenX(h, 0, 1, 2, abc), static_cast<std::int32_t>(std::string("\nabc*Nabc\n").size()));
  dicclose(h);

  // Version 2.10 has no letter table.
  h = dicopen(SmallEnglish(dir, 2, false).c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->letters, nullptr);
  EXPECT_EQ(LetterNumberX(h, 0), -1);
  EXPECT_GT(GetDataX2(h, 19, 0), 0);
  EXPECT_EQ(GetDataX3(h, 19, 0, 10), -1);
  dicclose(h);
}

TEST(DicIndex, PrefixOfTwoLettersCoversEveryThirdLetter) {
  TempDir dir;
  std::string path = Compile(dir, "two.dic", "tab*1\ntac*2\nta-x*3\ntea*4\n", Options("ENRU"));
  DicHandler* h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr);
  short p1, p2, p3;
  const unsigned char ta[3] = {'t', 'a', 0};
  std::int32_t start = OffsetX(h, ta, &p1, &p2, &p3);
  ASSERT_NE(start, -1);
  EXPECT_EQ(p1, 19);
  EXPECT_EQ(p2, 0);
  EXPECT_EQ(p3, 26);
  // Mode 2 searches every block that begins with "ta"; another prefix search
  // only the block (t, a, none).
  EXPECT_STREQ(dicfind(h, "ta", 2), "ta-x*3");
  EXPECT_EQ(ArtLenX(h, p1, p2, p3, start, 2), GetDataX3(h, 19, 4, 0) - start);
  EXPECT_EQ(ArtLenX(h, p1, p2, p3, start, 1), GetDataX3(h, 19, 0, 1) - start);
  dicclose(h);
}

TEST(DicIndex, BuildIndexCells) {
  DicHandler h{};
  h.abcSize = 26;
  h.depth = 2;
  EXPECT_EQ(GetDataX2Mem(&h, 1, 2), 0);  // no build index
  SetDataX2Mem(&h, 1, 2, 5);
  std::vector<std::int32_t> cells(26 * 27 * 27, 0);
  h.buildIndex = cells.data();
  SetDataXMem(&h, 1, 2, 9, 77);
  EXPECT_EQ(cells[1 * 27 + 2], 77);
  EXPECT_EQ(GetDataXMem(&h, 1, 2, 0), 77);
  h.depth = 3;
  SetDataXMem(&h, 1, 2, 3, 88);
  EXPECT_EQ(cells[(1 * 27 + 2) * 27 + 3], 88);
  EXPECT_EQ(GetDataX3Mem(&h, 1, 2, 3), 88);
  EXPECT_EQ(GetDataX2Mem(&h, 1, 2), 0);  // wrong depth
  SetDataX3Mem(&h, 26, 0, 0, 1);        // outside: nothing
  h.abcSize = 50;
  EXPECT_EQ(GetDataX3Mem(&h, 1, 2, 3), 0);
}
