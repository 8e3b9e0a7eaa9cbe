/*
 * Tests of the dictionary compiler, in two halves: compile entry text or a fixture file into a
 * dictionary file, then check it. Some tests compare the written bytes with the expected header,
 * text, index cells and letter table. Others open the file with dicopen and look up every key with
 * dicfind and dicnext, once for each load value 0 and 1. The helpers here build keys and lines the
 * same way on every call, so a test can work out the expected line for any key again. The
 * remaining tests cover refused input, options, file errors and the command-line entry point.
 */
#include "lexicon/diccompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dic_testutil.h"
#include "lexicon/dicfile.h"

using namespace dictest;

namespace {

const std::string kFixture = std::string(CONCEPT_FIXTURES) + "/lexicon/en_small.txt";

// Each range is inclusive of both ends and adds its bytes in order; {{'a', 'z'}} gives the 26
// bytes "a" through "z".
std::string Letters(std::initializer_list<std::pair<int, int>> ranges) {
  std::string s;
  for (auto [from, to] : ranges)
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

// Keys of every shape the index knows: one, two and three letters, longer
// words, word combinations, separators in the second and third place, keys
// that begin with a digit, and one large article.
std::vector<std::string> KeysFor(const std::string& L) {
  // A set, because the wrapped indices below can make the same key twice for small alphabets; it
  // also leaves the keys sorted.
  std::set<std::string> keys;
  const std::size_t n = L.size();
  // Indices past the end wrap modulo the alphabet size. For 26 letters and i = 0: two is "ad",
  // three is "adb" and longer is "adbab", which gives "adbab cd", "adbab cd e", "a-e", "ad'g" and
  // "a bc".
  auto at = [&](std::size_t i) { return std::string(1, L[i % n]); };
  for (std::size_t i = 0; i < n; ++i) {
    std::string two = at(i) + at(i * 7 + 3);
    std::string three = two + at(i * 5 + 1);
    std::string longer = three + at(i) + at(i + 1);
    keys.insert(at(i));
    keys.insert(two);
    keys.insert(three);
    keys.insert(longer);
    keys.insert(longer + " " + at(i + 2) + at(i + 3));
    keys.insert(longer + " " + at(i + 2) + at(i + 3) + " " + at(i + 4));
    keys.insert(at(i) + "-" + at(i + 4));
    keys.insert(two + "'" + at(i + 6));
    keys.insert(at(i) + " " + at(i + 1) + at(i + 2));
  }
  // Keys that begin with a digit; with letters a..z these are "1", "12", "1ab" and "7c".
  keys.insert("1");
  keys.insert("12");
  keys.insert("1" + at(0) + at(1));
  keys.insert("7" + at(2));
  // With letters a..z, big is "bcd", and the 60 keys "bcd 0" to "bcd 59" share one first word, so
  // they form one large article.
  std::string big = at(1) + at(2) + at(3);
  for (int i = 0; i < 60; ++i) keys.insert(big + " " + std::to_string(i));
  return std::vector<std::string>(keys.begin(), keys.end());
}

// Each line is the key, "*N", a number below 1000, a space and up to 299 copies of one letter, all
// taken from the key's hash. The same key gives the same line within one run, so lookups can be
// checked against LineFor(key). Keys never hold '*', so the key is the part before the first '*'.
std::string LineFor(const std::string& key) {
  std::size_t h = std::hash<std::string>{}(key);
  std::string line = key + "*N" + std::to_string(h % 1000) + " ";
  line.append(h % 300, static_cast<char>('a' + h % 26));
  return line;
}

// With no space in the key, find gives npos and the whole key is returned.
std::string FirstWord(const std::string& key) { return key.substr(0, key.find(' ')); }

// The direction given to the compiler, the abcSize the reader must report, and the letters from
// which KeysFor builds keys.
struct Alphabet {
  const char* direction;
  short size;
  std::string letters;
};

}  // namespace

// Compiles the fixture and checks the exact text block, every index cell, the letter table, each
// header field, the checksum and the reported entry count.
TEST(DicCompile, LayoutOfTextIndexAndHeader) {
  TempDir dir;
  std::string path = dir.File("small.dic");
  DicCompileOptions o = Options("ENRU");
  o.kind = 'G';
  o.shortName = "small";
  o.description = "English test words";
  o.type = 7;
  std::string message;
  ASSERT_EQ(DicCompileFile(kFixture.c_str(), path.c_str(), o, &message), DIC_OK) << message;
  std::string bytes = ReadBytes(path);
  const DicHeader& hd = HeaderOf(bytes);

  // Blocks in index order; within one, keys by their bytes, a key before the
  // longer keys it begins; an article per first word.
  const std::string text =
      "\n12*Ntwelve\n\na*Aart\n\nabc*Nabc\n\nabout*Dabout\nabout to*Dgoing to\n\n1st*Nfirst\n\n"
      "take*Vtake\ntake off*Vremove\ntake part*Vparticipate\n\ntaken*Ptaken\n\ntakes*Vtakes\n\n"
      "zebra*Nzebra\n\nzoo*Nzoo\n\n";
  ASSERT_EQ(+hd.textOffset, kDicHeaderSize);
  ASSERT_EQ(+hd.indexOffset, kDicHeaderSize + static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(bytes.substr(kDicHeaderSize, text.size()), text);

  // 26 first letters times 27 places for the second and third letter; the 27th place (26 in Cell3)
  // stands for a space or no letter, so cells is 18954.
  const long cells = 26L * 27 * 27;
  // After the index comes the letter table: 26 entries of 8 bytes, an offset and a count.
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(hd.indexOffset + cells * 4 + 26 * 8));
  EXPECT_EQ(+hd.fileSize, static_cast<std::int32_t>(bytes.size()));
  // The index lies at an odd offset: copy it out before reading cells.
  std::vector<std::int32_t> index(static_cast<std::size_t>(cells));
  std::memcpy(index.data(), bytes.data() + hd.indexOffset, index.size() * 4);
  std::vector<LetterEntry> letters(26);
  std::memcpy(letters.data(), bytes.data() + hd.indexOffset + cells * 4, letters.size() * 8);
  // Index cells and letter entries point at the line feed before a block, not at its first byte.
  // For "12*" the text starts "\n12*", so lf gives kDicHeaderSize itself.
  auto lf = [&](const char* line) {  // the line feed before a line
    return static_cast<std::int32_t>(kDicHeaderSize + text.find(std::string("\n") + line));
  };
  // One cell per block: "about to" shares the block of "about", and "taken" and "takes" share the
  // block of "take". Keys that begin with a digit sit under 'a' here: "12" in cell (a, space,
  // space) and "1st" in (a, s, t).
  std::map<long, std::int32_t> want = {
      {Cell3('a', ' ', ' '), lf("12*")},   {Cell3('a', 'b', 'c'), lf("abc*")},
      {Cell3('a', 'b', 'o'), lf("about*")}, {Cell3('a', 's', 't'), lf("1st*")},
      {Cell3('t', 'a', 'k'), lf("take*")}, {Cell3('z', 'e', 'b'), lf("zebra*")},
      {Cell3('z', 'o', 'o'), lf("zoo*")},
  };
  // Every cell without a block must hold -1.
  for (long c = 0; c < cells; ++c) {
    auto it = want.find(c);
    EXPECT_EQ(index[c], it == want.end() ? -1 : it->second) << "cell " << c;
  }
  // Entries 0, 19 and 25 are a, t and z. The offset is the letter's first block, the "12" block
  // for 'a', but the count covers only keys that begin with the letter. That gives a, abc, about
  // and about to for 4, and not 12 or 1st; five keys for t; two for z.
  for (int a = 0; a < 26; ++a) {
    std::int32_t offset = a == 0 ? lf("12*") : a == 19 ? lf("take*") : a == 25 ? lf("zebra*") : -1;
    std::int32_t count = a == 0 ? 4 : a == 19 ? 5 : a == 25 ? 2 : 0;
    EXPECT_EQ(+letters[a].offset, offset) << a;
    EXPECT_EQ(+letters[a].count, count) << a;
  }

  // The 44-byte signature fills a 48-byte field whose last 4 bytes stay zero.
  EXPECT_EQ(std::string(hd.signature, 48), std::string(kDicSignature) + std::string(4, '\0'));
  EXPECT_EQ(std::string(hd.shortName, 8), std::string("small\0\0\0", 8));
  EXPECT_EQ(std::string(hd.direction, 5), std::string("ENRU\0", 5));
  EXPECT_EQ(std::string(hd.kind, 2), std::string("G\0", 2));
  EXPECT_STREQ(hd.description, "English test words");
  EXPECT_EQ(hd.type, 7);
  EXPECT_EQ(+hd.version, kDicVersionLetters);
  EXPECT_EQ(+hd.depth, 3);
  EXPECT_EQ(+hd.abcSize, 26);
  EXPECT_EQ(+hd.time, 1000000000);
  // One entry per line of the text above: 13 lines across 9 blocks.
  EXPECT_EQ(+hd.entryCount, 13);
  EXPECT_EQ(zr_dict_chk_csd(&hd), 1);
  // Bytes 103..111 lie between the end of the 40-byte description at 63 and the type at 112, and
  // must stay zero.
  for (int i = 103; i < 112; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_NE(message.find("13 entries"), std::string::npos) << message;
}

// A whole file worked out by hand from the layout: depth 2, the 43-letter
// Latin alphabet, keys with accented letters and two keys that begin with a
// digit.  The compiler and the reader share their index-letter code, so a
// round trip alone would not see a misreading they have in common; this
// fixture pins every byte, and the reader must find every key in it.
TEST(DicCompile, HandComputedLatinFileOfDepthTwo) {
  // Alphabet positions: a 0, 0x84 (a umlaut) 3, b 4, h 15, s 31, t 33, u 34,
  // 0x81 (u umlaut) 37; 43 is "no letter".  Cell (x, y) is number x*44 + y.
  //   "\x84hre"   (3, 15)  = 147
  //   "b"         (4, 43)  = 219   the lowest first letter with an (x, 43) cell,
  //   "12"        (4, 43)  = 219   so the key "12" (no letters) lies there too
  //   "7up"       (4, 34)  = 210   no first letter: 4 again; second letter u
  //   "bus"       (4, 34)  = 210
  //   "stra\xE1e" (31, 33) = 1397
  //   "\x81ber"   (37, 4)  = 1632
  // Blocks in index order ((x, 43) before (x, 0) ... (x, 42)), within a block
  // by the bytes of the keys; one article per key.  Offsets: the text begins
  // at 141 with a line feed; each line is followed by a line feed and an
  // empty line.
  const std::string text = std::string("\n") +            // 141
                           "\x84hre*Near\n\n" +           // 142..152
                           "12*Ntwelve\n\n" +             // 153..164
                           "b*Nbee\n\n" +                 // 165..172
                           "7up*Nlemonade\n\n" +          // 173..187
                           "bus*Nbus\n\n" +               // 188..197
                           "stra\xE1" "e*Nstreet\n\n" +   // 198..213
                           "\x81" "ber*Pover\n\n";        // 214..225
  // 85 bytes, so the text takes offsets 141 to 225.
  ASSERT_EQ(text.size(), 85u);
  const std::int32_t indexOffset = 226;                   // 141 + 85
  const std::int32_t letterOffset = indexOffset + 43 * 44 * 4;  // 7794
  const std::int32_t fileSize = letterOffset + 43 * 8;          // 8138

  // Starts as all zeros, so every byte that no put or replace touches, such as field padding, is
  // expected to be zero.
  std::string want(static_cast<std::size_t>(fileSize), '\0');
  // Writes the low bytes of v in little-endian order; v = -1 with 4 bytes gives FF FF FF FF, the
  // empty-cell mark.
  auto put = [&](std::size_t at, std::int64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) want[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  want.replace(0, 44, kDicSignature, 44);  // 4 NUL bytes follow
  want.replace(48, 5, "latin");            // short name, NUL-padded to 8
  want.replace(56, 4, "DEEN");             // direction and its NUL
  want[61] = 'C';                          // kind and its NUL
  want.replace(63, 16, "hand-made layout"); // description, NUL-padded to 40
  put(112, 0, 1);                          // type
  put(113, kDicVersionLetters, 2);         // above 2.10: a letter table
  put(115, 2, 2);                          // depth
  put(117, 43, 2);                         // alphabet size
  put(119, indexOffset, 4);
  put(123, 141, 4);                        // text offset
  put(127, fileSize, 4);
  put(131, 1000000000, 4);                 // time
  put(135, 7, 4);                          // entries
  // The checksum is the low 16 bits of the sum of bytes 0..138, stored at 139..140, right before
  // the text.
  unsigned sum = 0;
  for (int i = 0; i < 139; ++i) sum += static_cast<unsigned char>(want[i]);
  put(139, sum & 0xFFFF, 2);
  want.replace(141, text.size(), text);
  // All 43 * 44 = 1892 cells are first set to -1; only the five cells from the table above then
  // get offsets.
  for (int cell = 0; cell < 43 * 44; ++cell) put(indexOffset + 4 * cell, -1, 4);
  // Cell 147 points at 141, the line feed that opens the text.
  put(indexOffset + 4 * 147, 141, 4);
  // 152 is the second line feed after "\x84hre*Near". Block (4, 43) holds "12" and then "b", in
  // byte order.
  put(indexOffset + 4 * 219, 152, 4);
  // 172 is the feed before "7up"; block (4, 34) holds "7up" and then "bus".
  put(indexOffset + 4 * 210, 172, 4);
  put(indexOffset + 4 * 1397, 197, 4);
  put(indexOffset + 4 * 1632, 213, 4);
  // Letter table: the first block of the letter and the keys that begin with it.
  for (int letter = 0; letter < 43; ++letter) put(letterOffset + 8 * letter, -1, 4);
  put(letterOffset + 8 * 3, 141, 4);
  put(letterOffset + 8 * 3 + 4, 1, 4);
  put(letterOffset + 8 * 4, 152, 4);
  put(letterOffset + 8 * 4 + 4, 2, 4);     // b, bus
  put(letterOffset + 8 * 31, 197, 4);
  put(letterOffset + 8 * 31 + 4, 1, 4);
  put(letterOffset + 8 * 37, 213, 4);
  put(letterOffset + 8 * 37 + 4, 1, 4);

  TempDir dir;
  DicCompileOptions o = Options("DEEN", 2, 43);
  o.shortName = "latin";
  o.description = "hand-made layout";
  // Given out of order, so the byte match also shows that the compiler sorts keys into blocks.
  const std::string entries = std::string("\x81") + "ber*Pover\nbus*Nbus\n7up*Nlemonade\n" +
                              "stra\xE1" "e*Nstreet\n12*Ntwelve\nb*Nbee\n\x84hre*Near\n";
  const std::string got = ReadBytes(Compile(dir, "latin.dic", entries, o));
  ASSERT_EQ(got.size(), want.size());
  // Finds the first differing offset, so a failure names one byte instead of dumping both files.
  std::size_t first = 0;
  while (first < got.size() && got[first] == want[first]) ++first;
  EXPECT_EQ(first, got.size()) << "first differing byte at offset " << first;

  // The reader, on the bytes worked out by hand.
  const std::string path = dir.File("hand.dic");
  WriteBytes(path, want);
  // The reader runs with each load value, on the hand-made bytes and not on the compiler's output.
  for (short load : {0, 1}) {
    SCOPED_TRACE(load);
    DicHandler* h = dicopen(path.c_str(), load);
    ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
    for (const char* key : {"\x84hre", "12", "b", "7up", "bus", "stra\xE1" "e", "\x81" "ber"}) {
      const char* line = dicfind(h, key, 0);
      ASSERT_NE(line, nullptr) << key;
      EXPECT_EQ(std::string(line).substr(0, std::strlen(key) + 1), std::string(key) + "*");
      // Each key here is alone in its article, so the next line after it must be null.
      EXPECT_EQ(dicnext(h), nullptr) << key;  // one key per article
    }
    EXPECT_EQ(dicfind(h, "7a", 0), nullptr);  // cell (4, 0) is empty
    // Same cell (3, 15) as "\x84hre", but no key there matches.
    EXPECT_EQ(dicfind(h, "\x84hrx", 0), nullptr);
    dicclose(h);
  }
}

// For three alphabets and depths 2 and 3, compiles the same shuffled lines and checks that every
// key gives its own line and every article gives its lines in order.
TEST(DicCompile, EveryEntryIsFoundAgain) {
  const Alphabet alphabets[] = {
      {"ENRU", 26, Letters({{'a', 'z'}})},
      {"RUEN", 32, Letters({{0xA0, 0xAF}, {0xE0, 0xEF}, {0xF1, 0xF1}})},
      {"DEEN", 43, Letters({{'a', 'z'}}) + "\x85\x83\x84\x87\x8A\x82\x88\x89\x8C\x8B\x93\x94\xE1\x97\x96\x81"},
  };
  TempDir dir;
  // A fixed seed makes the shuffle, and so the input order, the same on every run.
  std::mt19937 random(7);
  for (const Alphabet& abc : alphabets) {
    std::vector<std::string> keys = KeysFor(abc.letters);
    std::map<std::string, std::vector<std::string>> articles;
    std::vector<std::string> shuffled = keys;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::string text;
    for (const std::string& k : shuffled) text += LineFor(k) + "\n";
    // Articles are filled from the sorted keys, so each expected article lists its lines in key
    // byte order, the order the compiler writes within a block.
    for (const std::string& k : keys) articles[FirstWord(k)].push_back(LineFor(k));

    for (short depth : {2, 3}) {
      std::string path = Compile(dir, std::string(abc.direction) + std::to_string(depth) + ".dic", text,
                                 Options(abc.direction, depth));
      for (short load : {0, 1}) {
        SCOPED_TRACE(std::string(abc.direction) + " depth " + std::to_string(depth) + " load " +
                     std::to_string(load));
        DicHandler* h = dicopen(path.c_str(), load);
        ASSERT_NE(h, nullptr) << zr_dict_dic_errno();
        ASSERT_EQ(h->abcSize, abc.size);
        // The entry count is the number of distinct keys, one line each.
        EXPECT_EQ(h->entryCount, static_cast<std::int32_t>(keys.size()));
        for (const std::string& k : keys) {
          const char* line = dicfind(h, k.c_str(), 0);
          ASSERT_NE(line, nullptr) << "key '" << k << "'";
          EXPECT_EQ(line, LineFor(k));
        }
        for (const auto& [word, lines] : articles) {
          std::vector<std::string> got;
          // The key of the article's first line; the lookup starts there and dicnext must give
          // exactly the article's lines.
          std::string first = lines[0].substr(0, lines[0].find('*'));
          for (char* l = dicfind(h, first.c_str(), 0); l; l = dicnext(h)) got.emplace_back(l);
          EXPECT_EQ(got, lines) << "article '" << word << "'";
        }
        dicclose(h);
      }
    }
  }
}

TEST(DicCompile, LongestLineIsFoundOnDisk) {
  TempDir dir;
  // The line of kDicMaxLine bytes at every place against the pieces.
  for (std::size_t before : {1u, 500u, 1500u, 2030u, 2040u, 2045u, 2047u}) {
    // Line a is `before` bytes long (6 when before is 1), which moves the start of line b. Line b
    // is exactly kDicMaxLine bytes: 6 plus kDicMaxLine - 6.
    std::string a = "abc a*" + std::string(before > 6 ? before - 6 : 0, 'a');
    std::string b = "abc b*" + std::string(kDicMaxLine - 6, 'b');
    std::string c = "abc c*end";
    // All three keys share the first word "abc", so they make one article and one block.
    std::string path = Compile(dir, "max.dic", a + "\n" + b + "\n" + c + "\n", Options("ENRU"));
    DicHandler* h = dicopen(path.c_str(), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(dicfind(h, "abc b", 0), b) << before;
    EXPECT_EQ(dicfind(h, "abc c", 0), c) << before;
    // Looking up the first key and following dicnext must give all three lines, the longest one
    // whole.
    EXPECT_EQ(Article(h, "abc a"), (std::vector<std::string>{a, b, c})) << before;
    dicclose(h);
  }
}

// Each bad input must give DIC_ERR_FORMAT and a message with the expected text, and must leave no
// output file behind.
TEST(DicCompile, RefusesWhatTheReaderWouldNotFind) {
  TempDir dir;
  struct Case {
    std::string text;
    short depth;
    const char* message;
  } cases[] = {
      {"abc*x\nabd*y\nabc*z\n", 3, "line 3: key \"abc\" is given again (first on line 1)"},
      {"abc*x\nabc\n", 3, "line 2: no '*' ends the key"},
      {"*x\n", 3, "line 1: the key is empty"},
      {"ab*x\n\nAbc*x\n", 3, "line 3: key \"Abc\" cannot be found through the index"},
      {"-ab*x\n", 3, "line 1: key \"-ab\" cannot be found"},
      {"aBc*x\n", 2, "line 1: key \"aBc\" cannot be found"},
      {"abC*x\n", 3, "line 1: key \"abC\" cannot be found"},
      {"a!*x\n", 3, "line 1: key \"a!\" cannot be found"},
      {"a\xE9*x\n", 3, "line 1: key \"a\xE9\" cannot be found"},
      {"ok*x\n1st*y\n", 3, "line 2: key \"1st\" does not begin with a letter of the alphabet"},
      {"ok*x\n1x*y\n", 2, "line 2: key \"1x\" does not begin"},
      {std::string("ab*x\0y\n", 7), 3, "line 1: the line holds a NUL byte"},
      {"abc*" + std::string(kDicMaxLine - 3, 'x') + "\n", 3,
       "line 1: the line has 2048 bytes, more than the 2047 a dictionary line may have"},
  };
  // The NUL case builds its string with an explicit length of 7, since a literal stops at the NUL.
  // The long case holds 4 + (kDicMaxLine - 3) bytes, which is 2048 for the 2047 limit the message
  // names.
  for (const Case& t : cases) {
    std::string path = dir.File("refused.dic");
    std::string message;
    EXPECT_EQ(DicCompileText(t.text, path.c_str(), Options("ENRU", t.depth), &message), DIC_ERR_FORMAT)
        << t.message;
    EXPECT_NE(message.find(t.message), std::string::npos) << message;
    // A refused input writes no file at all, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(path)) << t.message;
  }
  // Every refused line is named.
  std::string message;
  EXPECT_EQ(DicCompileText("Ab*1\nok*2\n-x*3\nok*4\n", dir.File("x.dic").c_str(), Options("ENRU"), &message),
            DIC_ERR_FORMAT);
  EXPECT_NE(message.find("line 1:"), std::string::npos);
  EXPECT_NE(message.find("line 3:"), std::string::npos);
  EXPECT_NE(message.find("line 4:"), std::string::npos);
  EXPECT_EQ(message.find("line 2:"), std::string::npos);
}

// Each case must compile, and its key must be found again with both load values.
TEST(DicCompile, AcceptsWhatTheIndexReaches) {
  TempDir dir;
  struct Case {
    const char* direction;
    std::string text;
    short depth;
    const char* key;
  } cases[] = {
      {"ENRU", "abC*x\n", 2, "abC"},            // a two-letter index does not look at the third
      {"ENRU", "ok*x\n1st*y\n7*z\n", 3, "1st"},  // a key without a letter makes its own block
      {"ENRU", "a b*x\n", 3, "a b"},
      {"XXYY", "A!*x\n", 3, "A!"},             // other languages: every character is a letter
      {"XXYY", "a bc*x\n", 3, "a bc"},
      {"DEEN", "\x84rger*x\n", 3, "\x84rger"},
      {"DEEN", "\x84rger*x\n", 2, "\x84rger"},
      {"RUEN", "\xF1\xAB\xAA\xA0*x\n", 3, "\xF1\xAB\xAA\xA0"},
  };
  for (const Case& t : cases) {
    std::string message;
    std::string path = dir.File("ok.dic");
    ASSERT_EQ(DicCompileText(t.text, path.c_str(), Options(t.direction, t.depth), &message), DIC_OK) << message;
    for (short load : {0, 1}) {
      DicHandler* h = dicopen(path.c_str(), load);
      ASSERT_NE(h, nullptr);
      const char* line = dicfind(h, t.key, 0);
      ASSERT_NE(line, nullptr) << t.key;
      // The line is compared only up to its '*', the key part.
      EXPECT_EQ(std::string(line).substr(0, std::string(line).find('*')), t.key);
      dicclose(h);
    }
  }
}

TEST(DicCompile, LineEndsAndEmptyLines) {
  TempDir dir;
  // CRLF and LF endings are both cut, empty lines are skipped, and the last line counts even
  // without a line ending, which gives 3 entries.
  std::string path = Compile(dir, "crlf.dic", "\r\nabc*one\r\n\r\n\nabd*two\r\nabe*three", Options("ENRU"));
  DicHandler* h = dicopen(path.c_str(), 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->entryCount, 3);
  EXPECT_STREQ(dicfind(h, "abc", 0), "abc*one");
  EXPECT_STREQ(dicfind(h, "abd", 0), "abd*two");
  EXPECT_STREQ(dicfind(h, "abe", 0), "abe*three");
  dicclose(h);
  // An empty input gives a valid dictionary without entries.
  path = Compile(dir, "empty.dic", "", Options("ENRU"));
  h = dicopen(path.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->entryCount, 0);
  EXPECT_EQ(dicfind(h, "abc", 0), nullptr);
  // A null key on an empty dictionary gives null.
  EXPECT_EQ(dicfind(h, nullptr, 0), nullptr);
  dicclose(h);
}

// Each bad option is refused with DIC_ERR_FORMAT and a message naming it: a 3-character direction,
// depth 4, alphabet 30 for ENRU, kind 0, a 9-character short name and a 41-character description.
TEST(DicCompile, OptionsAndFiles) {
  TempDir dir;
  struct Case {
    DicCompileOptions options;
    const char* message;
  } cases[] = {
      {Options("ENR"), "direction"},
      {Options("ENRU", 4), "depth"},
      {Options("ENRU", 3, 30), "alphabet"},
      {[] { DicCompileOptions o = Options("ENRU"); o.kind = 0; return o; }(), "kind"},
      {[] { DicCompileOptions o = Options("ENRU"); o.shortName = "123456789"; return o; }(), "short name"},
      {[] { DicCompileOptions o = Options("ENRU"); o.description = std::string(41, 'd'); return o; }(), "description"},
  };
  for (const Case& t : cases) {
    std::string message;
    EXPECT_EQ(DicCompileText("abc*x\n", dir.File("o.dic").c_str(), t.options, &message), DIC_ERR_FORMAT);
    EXPECT_NE(message.find(t.message), std::string::npos) << message;
  }
  // The alphabet follows the key language unless given.
  for (auto [direction, size] : {std::pair{"ENRU", 26}, {"RUEN", 32}, {"DEEN", 43}, {"FRDE", 43}}) {
    std::string path = Compile(dir, "a.dic", "1*x\n", Options(direction));
    DicHandler* h = dicopen(path.c_str(), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->abcSize, size) << direction;
    dicclose(h);
  }
  std::string message;
  // A missing input file and a missing output directory both give DIC_ERR_IO, with "cannot read"
  // and "cannot write".
  EXPECT_EQ(DicCompileFile(dir.File("missing.txt").c_str(), dir.File("m.dic").c_str(), Options("ENRU"), &message),
            DIC_ERR_IO);
  EXPECT_NE(message.find("cannot read"), std::string::npos);
  EXPECT_EQ(DicCompileText("abc*x\n", dir.File("no/such/dir.dic").c_str(), Options("ENRU"), &message), DIC_ERR_IO);
  EXPECT_NE(message.find("cannot write"), std::string::npos);
}

TEST(DicCompile, CommandLine) {
  TempDir dir;
  std::string in = dir.File("in.txt");
  WriteBytes(in, "zoo*Nzoo\nzebra*Nzebra\n");
  std::string out = dir.File("out.dic");
  // Puts "diccomp" first as the program name and sends stdout and stderr to temporary files. Both
  // files are rewound and read back into the given strings.
  auto run = [](std::vector<const char*> args, std::string* outText, std::string* errText) {
    args.insert(args.begin(), "diccomp");
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    int rc = DicCompileCommand(static_cast<int>(args.size()), args.data(), o, e);
    for (auto [f, s] : {std::pair{o, outText}, {e, errText}}) {
      std::rewind(f);
      s->clear();
      for (int c; (c = std::fgetc(f)) != EOF;) s->push_back(static_cast<char>(c));
      std::fclose(f);
    }
    return rc;
  };
  std::string o, e;
  // The header checks below tie each option to its field: -d direction, -i depth, -a26 alphabet
  // size, -k kind, -n short name, -t description and -y type.
  ASSERT_EQ(run({"-d", "ENRU", "-a26", "-i", "2", "-k", "G", "-n", "zoo", "-t", "Animals", "-y", "3", "-v",
                 in.c_str(), out.c_str()},
                &o, &e),
            0)
      << e;
  EXPECT_NE(o.find("2 entries"), std::string::npos) << o;
  DicHeader hd;
  // Only the header is read; it must match what the options asked for.
  ASSERT_EQ(dic_open_file_header(out.c_str(), &hd, nullptr), DIC_OK);
  EXPECT_EQ(std::string(hd.direction), "ENRU");
  EXPECT_EQ(hd.kind[0], 'G');
  EXPECT_EQ(+hd.depth, 2);
  EXPECT_EQ(+hd.abcSize, 26);
  EXPECT_EQ(hd.type, 3);
  EXPECT_EQ(+hd.version, kDicVersion);
  // Only 3 bytes are compared, since the 8-byte short name field is padded with NULs.
  EXPECT_EQ(std::string(hd.shortName, 3), "zoo");
  EXPECT_STREQ(hd.description, "Animals");

  // Refused input: the messages name the input file and the line.
  std::string bad = dir.File("bad.txt");
  // A repeated key makes the command return 1. Its message begins with the program name and the
  // input path, then names the line.
  WriteBytes(bad, "zoo*1\nzoo*2\n");
  EXPECT_EQ(run({bad.c_str(), dir.File("bad.dic").c_str()}, &o, &e), 1);
  EXPECT_NE(e.find("diccomp: " + bad + ": line 2: key \"zoo\" is given again"), std::string::npos) << e;

  // Usage errors.
  for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
           {}, {in.c_str()}, {"-q", in.c_str(), out.c_str()}, {"-a", "x", in.c_str(), out.c_str()},
           {"-y", "256", in.c_str(), out.c_str()}, {"-k", "CC", in.c_str(), out.c_str()},
           {in.c_str(), out.c_str(), "third"}, {in.c_str(), out.c_str(), "-d"}}) {
    EXPECT_EQ(run(args, &o, &e), 1);
    EXPECT_NE(e.find("usage: diccomp"), std::string::npos) << e;
  }
}
