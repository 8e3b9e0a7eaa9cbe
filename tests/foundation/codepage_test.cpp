/*
 * Checks the character-set layer of codepage.h: the Russian letter table, the byte converters
 * between the Russian and Latin pages, the class and case functions of each page, the alphabet
 * indexes, the tests that pick a page by language and code, the punctuation tests and the string
 * converters. Where glibc's iconv knows a page, the Iconv wrapper converts the same byte, so the
 * expected value comes from iconv rather than being written out. The family and converter tests
 * walk all 256 byte values and check how functions relate (class against case mapping, round
 * trips). The table tests pin single bytes. The only shared state is the process-wide internal
 * code, which the punctuation test expects to be 0.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/codepage.h"

// The text the printed table must equal byte for byte; its length comes from cp_russian_tab_size,
// not from a terminating zero.
extern const unsigned char cp_russian_tab[];
extern const std::size_t cp_russian_tab_size;

namespace {

// Narrows to unsigned char so that bytes above 0x7F, which a signed char holds as negative,
// compare as 0..255: an out[0] of 0xE0 gives 224, not -32.
constexpr unsigned char U(int c) { return static_cast<unsigned char>(c); }

// One byte through glibc's iconv; -1 when it has no single-byte result.
class Iconv {
 public:
  // iconv_open yields (iconv_t)-1 for a name it does not know; the constructor keeps that value,
  // so callers check ok() before converting.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    // Only a descriptor that opened is closed.
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts one byte; returns -1 when iconv fails or writes anything but exactly one byte, so a
  // byte the target page lacks never looks like a result.
  int operator()(int byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* ip = &in;
    char* op = out;
    std::size_t il = 1, ol = sizeof(out);
    // The call with null input resets the conversion state, so an earlier byte through the same
    // descriptor cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return -1;
    // op - out is the number of bytes written; only a count of one is a result.
    return op - out == 1 ? U(out[0]) : -1;
  }

 private:
  iconv_t cd_;
};

// 0x80..0xAF (48 bytes) and 0xE0..0xF1 (18 bytes): 66 bytes, the count of the table rows and of
// isruoemalpha in LetterCounts.
std::vector<unsigned char> RussianLetters() {
  std::vector<unsigned char> v;
  for (int c = 0x80; c <= 0xAF; ++c) v.push_back(U(c));
  for (int c = 0xE0; c <= 0xF1; ++c) v.push_back(U(c));
  return v;
}

// ---------------------------------------------------------------- the table

TEST(RussianTable, PrintsBackToItsDataFileByteForByte) {
  // The rows come back as a pointer, and their number is written through count.
  std::size_t count = 0;
  const RuLetterRow* rows = zr_codr_ru_table(&count);
  ASSERT_EQ(count, 66u);
  std::string printed;
  for (std::size_t i = 0; i < count; ++i) {
    // One row prints as "XX XX XX XX\n", 12 characters plus the zero, inside 16 bytes.
    char line[16];
    std::snprintf(line, sizeof line, "%02X %02X %02X %02X\n", rows[i].oem, rows[i].ansi,
                  rows[i].koi8, rows[i].iso);
    printed += line;
  }
  EXPECT_EQ(printed, std::string(reinterpret_cast<const char*>(cp_russian_tab), cp_russian_tab_size));

  // The anchors pin fixed rows to fixed values, so a change to the data file alone cannot satisfy
  // both this check and the byte comparison above.
  struct Anchor {
    std::size_t row;
    unsigned char oem, ansi, koi8, iso;
  };
  const Anchor anchors[] = {
      {0, 0x80, 0xC0, 0xE1, 0xB0},   // capital A
      {31, 0x9F, 0xDF, 0xF1, 0xCF},  // capital ya
      {32, 0xA0, 0xE0, 0xC1, 0xD0},  // small a
      {63, 0xEF, 0xFF, 0xD1, 0xEF},  // small ya
      {64, 0xF0, 0xA8, 0xB3, 0xA1},  // capital yo
      {65, 0xF1, 0xB8, 0xA3, 0xF1},  // small yo
  };
  for (const Anchor& a : anchors) {
    SCOPED_TRACE(a.row);
    EXPECT_EQ(rows[a.row].oem, a.oem);
    EXPECT_EQ(rows[a.row].ansi, a.ansi);
    EXPECT_EQ(rows[a.row].koi8, a.koi8);
    EXPECT_EQ(rows[a.row].iso, a.iso);
  }
}

// For each Russian page, iconv from CP866 gives the expected image of every table row's 866 byte;
// the page's converter must produce it and the inverse converter must bring it back.
TEST(RussianTable, ConvertersAgreeWithIconvForEveryLetter) {
  struct Page {
    const char* name;
    int (*from_oem)(int);
    int (*to_oem)(int);
  };
  const Page pages[] = {
      {"CP1251", ruoemtoansi_, ruansitooem_},
      {"KOI8-R", oemtokoi8_, koi8tooem_},
      {"ISO-8859-5", oemtoiso_, isotooem_},
  };
  std::size_t count = 0;
  const RuLetterRow* rows = zr_codr_ru_table(&count);
  for (const Page& page : pages) {
    Iconv out(page.name, "CP866");
    ASSERT_TRUE(out.ok()) << page.name;
    for (std::size_t i = 0; i < count; ++i) {
      int oem = rows[i].oem;
      int expect = out(oem);
      SCOPED_TRACE(std::string(page.name) + " row " + std::to_string(i));
      // An ASSERT ends the whole test at the first byte iconv cannot map to one byte, since the
      // comparisons after it would use -1.
      ASSERT_GE(expect, 0);
      EXPECT_EQ(page.from_oem(oem), expect);
      EXPECT_EQ(page.to_oem(expect), oem);
    }
  }
  // The Windows-1251 side of the KOI8-R and ISO converters.
  Iconv to_koi8("KOI8-R", "CP1251"), to_iso("ISO-8859-5", "CP1251");
  // Both descriptors are checked together before either is used.
  ASSERT_TRUE(to_koi8.ok() && to_iso.ok());
  for (std::size_t i = 0; i < count; ++i) {
    int ansi = rows[i].ansi;
    SCOPED_TRACE(i);
    // The iconv result of each Windows-1251 byte is also the input to the inverse converter on the
    // next line, so each pair is checked in both directions.
    EXPECT_EQ(ansitokoi8_(ansi), to_koi8(ansi));
    EXPECT_EQ(koi8toansi_(to_koi8(ansi)), ansi);
    EXPECT_EQ(ansitoiso_(ansi), to_iso(ansi));
    EXPECT_EQ(isotoansi_(to_iso(ansi)), ansi);
  }
}

TEST(RussianTable, MacConvertersAgreeWithIconv) {
  const char* name = nullptr;
  // The name of the Mac Cyrillic converter differs between iconv builds; the first one that opens
  // is used, and the test is skipped when neither does.
  for (const char* candidate : {"MAC-CYRILLIC", "MACCYRILLIC"}) {
    // The temporary only probes the name; it closes again at the end of the statement.
    if (Iconv(candidate, "CP866").ok()) {
      name = candidate;
      break;
    }
  }
  if (name == nullptr) GTEST_SKIP() << "iconv has no Mac Cyrillic converter";
  Iconv to_mac(name, "CP866");
  for (unsigned char oem : RussianLetters()) {
    int expect = to_mac(oem);
    SCOPED_TRACE(oem);
    ASSERT_GE(expect, 0);
    EXPECT_EQ(oemtomac_(oem), expect);
    EXPECT_EQ(mactooem_(expect), oem);
  }
}

// ---------------------------------------------------------------- every byte

TEST(CharacterClasses, EveryByteKeepsTheFamiliesConsistent) {
  // The six class and case functions of one page, so each page goes through the same checks.
  struct Family {
    const char* name;
    short (*upper)(int);
    short (*lower)(int);
    short (*alpha)(int);
    short (*alnum)(int);
    int (*to_upper)(int);
    int (*to_lower)(int);
    bool maps_only_letters;  // the case mappings touch no byte outside the class
  };
  const Family families[] = {
      {"ascii", isupper_, islower_, isalpha_, isalnum_, toupper_, tolower_, true},
      {"850", isoemupper, isoemlower, isoemalpha, isoemalnum, tooemupper, tooemlower, true},
      // The 1252 mappings cover all of Latin-1, the classes only the pair table.
      {"1252", isansiupper, isansilower, isansialpha, isansialnum, toansiupper, toansilower,
       false},
      {"866", isruoemupper, isruoemlower, isruoemalpha, isruoemalnum, toruoemupper, toruoemlower,
       true},
      {"1251", isruansiupper, isruansilower, isruansialpha, isruansialnum, toruansiupper,
       toruansilower, false},  // the 1251 mappings also fold the ASCII letters
  };
  // For every family and byte the test requires 0/1 results, alpha exactly when upper or lower,
  // alnum exactly when alpha or an ASCII digit, mappings inside 0..255, and a letter of one case
  // mapping to the other and back.
  for (const Family& f : families) {
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(std::string(f.name) + " byte " + std::to_string(b));
      short up = f.upper(b), low = f.lower(b), alpha = f.alpha(b), alnum = f.alnum(b);
      // Results must be exactly 0 or 1, which lets LetterCounts add them up.
      for (short r : {up, low, alpha, alnum}) EXPECT_TRUE(r == 0 || r == 1);
      EXPECT_EQ(alpha, up || low);
      EXPECT_EQ(alnum, alpha || isdigit_(b));
      // Only the sharp s is both small and capital.
      if (up && low) { EXPECT_TRUE(b == 0xDF || b == 0xE1) << f.name; }
      // The high bits of the argument are ignored.
      EXPECT_EQ(f.alpha(b + 0x100), alpha);
      // b - 256 is negative for every b here; only its low eight bits may decide the class.
      EXPECT_EQ(f.alpha(b - 256), alpha);
      int mapped_up = f.to_upper(b), mapped_low = f.to_lower(b);
      EXPECT_TRUE(mapped_up >= 0 && mapped_up < 256);
      EXPECT_TRUE(mapped_low >= 0 && mapped_low < 256);
      // The 1252 and 1251 families skip this check, since their mappings also change bytes outside
      // their classes.
      if (!alpha && f.maps_only_letters) {
        EXPECT_EQ(mapped_up, b);
        EXPECT_EQ(mapped_low, b);
      }
      // "&& !up" leaves out a byte that is both small and capital; tooemupper(0xE1) and
      // toansiupper(0xDF) map it to itself.
      if (low && !up) {
        EXPECT_TRUE(f.upper(mapped_up)) << "upper of a small letter";
        EXPECT_EQ(f.to_lower(mapped_up), b) << "small letters round-trip";
      }
      if (up && !low) {
        EXPECT_TRUE(f.lower(mapped_low));
        EXPECT_EQ(f.to_upper(mapped_low), b);
      }
    }
  }
  // Checks that hold for every page.
  for (int b = 0; b < 256; ++b) {
    // The Cyrillic tests accept no ASCII letters.
    if (isalpha_(b)) {
      EXPECT_FALSE(isruoemalpha(b)) << b;
      EXPECT_FALSE(isruansialpha(b)) << b;
    }
    EXPECT_EQ(isspace_(b), b == ' ' || (b >= 9 && b <= 13)) << b;
    EXPECT_EQ(iscntrl_(b), b < 0x20 || b == 0x7F) << b;
    // strchr also finds the terminating zero when b is 0, so 0 is excluded by hand.
    EXPECT_EQ(isxdigit_(b), std::strchr("0123456789abcdefABCDEF", b) != nullptr && b != 0) << b;
  }
}

TEST(CharacterClasses, LetterCounts) {
  // Slots in order: 850, 1252, 866, 1251, ASCII; each sums the 0/1 results of the first test.
  int counts[5] = {};
  for (int b = 0; b < 256; ++b) {
    counts[0] += isoemalpha(b);
    counts[1] += isansialpha(b);
    counts[2] += isruoemalpha(b);
    counts[3] += isruansialpha(b);
    counts[4] += isalpha_(b);
  }
  EXPECT_EQ(counts[0], 52 + 31);  // 16 pairs, sharp s on both sides
  EXPECT_EQ(counts[1], 52 + 33);  // 17 pairs
  EXPECT_EQ(counts[2], 66);
  EXPECT_EQ(counts[3], 66);
  EXPECT_EQ(counts[4], 52);
}

// Every converter keeps each byte inside 0..255, ignores the bits above 0xFF and leaves ASCII
// unchanged; letters then must survive a round trip.
TEST(Converters, EveryByteMapsToOneByteAndLettersRoundTrip) {
  int (*const all[])(int) = {ruansitooem_, ruoemtoansi_, ansitooem_, oemtoansi_, ansitokoi8_,
                             ansitoiso_,   koi8toansi_,  isotoansi_, oemtokoi8_,  oemtoiso_,
                             koi8tooem_,   isotooem_,    mactooem_,  oemtomac_};
  for (auto conv : all) {
    for (int b = 0; b < 256; ++b) {
      int r = conv(b);
      EXPECT_TRUE(r >= 0 && r < 256);
      // Adding 0x300 changes only bits above the low byte, so the result must not change.
      EXPECT_EQ(conv(b + 0x300), r);
      if (b < 0x80) { EXPECT_EQ(r, b) << "ASCII passes unchanged"; }
    }
  }
  // Each 866 letter survives a trip to every Russian page and back, and its 1251 form survives the
  // trip to KOI8-R or ISO and back.
  for (unsigned char c : RussianLetters()) {
    SCOPED_TRACE(c);
    EXPECT_EQ(ruansitooem_(ruoemtoansi_(c)), c);
    EXPECT_EQ(koi8tooem_(oemtokoi8_(c)), c);
    EXPECT_EQ(isotooem_(oemtoiso_(c)), c);
    EXPECT_EQ(mactooem_(oemtomac_(c)), c);
    EXPECT_EQ(koi8toansi_(ansitokoi8_(ruoemtoansi_(c))), ruoemtoansi_(c));
    EXPECT_EQ(isotoansi_(ansitoiso_(ruoemtoansi_(c))), ruoemtoansi_(c));
    EXPECT_TRUE(isruansialpha(ruoemtoansi_(c)));
  }
  // 850 letters above 0x7F survive 1252 and back and stay letters there; 1251 letters survive 866
  // and back.
  for (int b = 0; b < 256; ++b) {
    if (isoemalpha(b) && b >= 0x80) {
      EXPECT_EQ(ansitooem_(oemtoansi_(b)), b) << b;
      EXPECT_TRUE(isansialpha(oemtoansi_(b))) << b;
    }
    if (isruansialpha(b)) { EXPECT_EQ(ruoemtoansi_(ruansitooem_(b)), b) << b; }
  }
}

TEST(Converters, LatinPairsAgreeWithIconv) {
  Iconv to_ansi("CP1252", "CP850");
  ASSERT_TRUE(to_ansi.ok());
  for (int b = 0x80; b < 256; ++b) {
    // Non-letters are skipped because oemtoansi_ folds many of them, e.g. 0xB8 to '+' in the
    // folding cases.
    if (!isoemalpha(b)) continue;
    SCOPED_TRACE(b);
    EXPECT_EQ(oemtoansi_(b), to_ansi(b));
  }
}

// ---------------------------------------------------------------- single cases

TEST(CaseMappings, Table) {
  struct Case {
    int (*fn)(int);
    int in, out;
  };
  // Each case is a function, an input and its result; toruoemupper leaves ASCII 'a' alone, while
  // toruansiupper turns it into 'A', the 1251 folding of ASCII noted in the families.
  const Case cases[] = {
      {toruoemupper, 'a', 'a'},   {toruoemupper, 'b', 'b'},   {toruoemupper, 'c', 'c'},
      {toruoemupper, 0xA0, 0x80}, {toruoemupper, 0xEF, 0x9F}, {toruoemupper, 0xF1, 0xF0},
      {toruoemupper, 0xF0, 0xF0}, {toruoemlower, 0x90, 0xE0}, {toruoemlower, 'A', 'A'},
      {toruansiupper, 'a', 'A'},  {toruansiupper, 0xFF, 0xDF}, {toruansiupper, 0xB8, 0xA8},
      {toruansilower, 0xA8, 0xB8}, {toruansilower, 0xC0, 0xE0},
      {tooemlower, 0x8C, 0x8C},   {tooemupper, 0x8C, 0xD7},   {tooemupper, 0xE1, 0xE1},
      {tooemupper, 0x84, 0x8E},   {tooemlower, 0x80, 0x87},   {tooemupper, 0x9C, 0x9C},
      {toansiupper, 0x9C, 0x8C},  {toansiupper, 0xFF, 0x9F},  {toansiupper, 0xF7, 0xF7},
      {toansiupper, 0xDF, 0xDF},  {toansilower, 0x9F, 0xFF},  {toansilower, 0xD7, 0xD7},
      {toupper_, 0xE4, 0xE4},     {tolower_, 'Q', 'q'},
  };
  // std::hex prints a failing input in hex, as the table writes it.
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << std::hex << c.in;
}

TEST(CharacterClasses, Table) {
  struct Case {
    short (*fn)(int);
    int in;
    short out;
  };
  // 0x9C is a letter in 1252 but not in 850; in 866, 0xF0 is capital only and 0xF1 small only.
  const Case cases[] = {
      {isoemalpha, 0x9C, 0},  {isansialpha, 0x9C, 1}, {isansiupper, 0x8C, 1},
      {isruoemupper, 0xF0, 1}, {isruoemlower, 0xF0, 0}, {isruoemlower, 0xF1, 1},
      {isruoemupper, 0xF1, 0}, {isruoemalpha, 0xB0, 0}, {isruoemalpha, 0xF2, 0},
      {isruansiupper, 0xA8, 1}, {isruansilower, 0xB8, 1}, {isoemupper, 0xE1, 1},
      {isoemlower, 0xE1, 1},  {isansiupper, 0xDF, 1}, {isansilower, 0xDF, 1},
      {isoemalpha, 0xB7, 1},  {isoemalnum, '7', 1},   {isruoemalnum, '7', 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << std::hex << c.in;
}

TEST(Converters, FoldingTable) {
  struct Case {
    int (*fn)(int);
    int in, out;
  };
  // Bytes the target page lacks fold to ASCII forms: 866 frame characters to '-', ':', '+' or '=',
  // and Windows quotes and dashes to '"', '\'' or '-'.
  const Case cases[] = {
      // Box drawing to the Windows pages; letters first.
      {ruoemtoansi_, 0xC4, 0x2D}, {ruoemtoansi_, 0xB3, 0x3A}, {ruoemtoansi_, 0xBA, 0x3A},
      {ruoemtoansi_, 0xC5, 0x2B}, {ruoemtoansi_, 0xCD, 0x3D}, {ruoemtoansi_, 0xDF, 0x2B},
      {ruoemtoansi_, 0x41, 0x41}, {ruoemtoansi_, 0xF2, 0xF2}, {ruoemtoansi_, 0xEF, 0xFF},
      {oemtoansi_, 0x82, 0xE9},   {oemtoansi_, 0xB7, 0xC0},   {oemtoansi_, 0xB8, 0x2B},
      {oemtoansi_, 0xE1, 0xDF},   {koi8toansi_, 0xB0, 0x2B},  {koi8toansi_, 0xB3, 0xA8},
      {isotoansi_, 0xB0, 0xC0},
      // Typographic forms from the Windows pages.
      {ansitooem_, 0x93, 0x22},   {ansitooem_, 0xE9, 0x82},   {ansitooem_, 0x9C, 0x9C},
      {ansitooem_, 0x8C, 0x8C},   {ansitooem_, 0xDF, 0xE1},   {ansitooem_, 0x82, 0x2C},
      {ruansitooem_, 0x91, 0x60}, {ruansitooem_, 0x92, 0x27}, {ruansitooem_, 0xB4, 0x27},
      {ruansitooem_, 0x96, 0x2D}, {ruansitooem_, 0xAD, 0x2D}, {ruansitooem_, 0xBB, 0x22},
      {ruansitooem_, 0xFF, 0xEF}, {ansitokoi8_, 0x97, 0x2D},  {ansitoiso_, 0x84, 0x22},
      // The plain Russian converters neither fold nor touch non-letters.
      {oemtokoi8_, 0xC4, 0xC4},   {koi8tooem_, 0x93, 0x93},   {isotooem_, 0xA0, 0xA0},
      // Mac Cyrillic.
      {mactooem_, 0x85, 0x85},    {mactooem_, 0xDF, 0xEF},    {mactooem_, 0xDD, 0xF0},
      {mactooem_, 0xFF, 0xFF},    {oemtomac_, 0xEF, 0xDF},    {oemtomac_, 0xB0, 0xB0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << std::hex << c.in;
}

TEST(AlphabetIndex, LatinOrder) {
  // Letters take indexes 0..42 (43 of them) and anything else takes 43; the inverse gives 0 for 43
  // or any index out of range.
  EXPECT_EQ(lat_oem_abc_index('a'), 0);
  EXPECT_EQ(lat_oem_abc_index('z'), 42);
  EXPECT_EQ(lat_oem_abc_index('A'), 43);
  EXPECT_EQ(lat_oem_abc_index(0), 43);
  EXPECT_EQ(lat_oem_abc_index(0x9C), 27);
  EXPECT_EQ(lat_oem_abc_index(0xE1), 32);
  EXPECT_EQ(lat_oem_index_abc(43), 0);
  EXPECT_EQ(lat_oem_index_abc(-1), 0);
  EXPECT_EQ(lat_oem_index_abc(27), 0x9C);
  int found = 0;
  for (int b = 0; b < 256; ++b) {
    short i = lat_oem_abc_index(b);
    // An ASSERT stops at the first index out of range, before the inverse is called with it.
    ASSERT_TRUE(i >= 0 && i <= 43);
    if (i < 43) {
      ++found;
      EXPECT_EQ(lat_oem_index_abc(i), b);
    }
  }
  // Together with the inverse check above, 43 hits show that each index 0..42 comes from exactly
  // one byte.
  EXPECT_EQ(found, 43);
}

TEST(AlphabetIndex, RussianOrder) {
  // Small letters only: indexes 0..15 run from 0xA0 to 0xAF and 16..31 from 0xE0 to 0xEF; 32
  // stands for any other byte, capitals included.
  EXPECT_EQ(ru_oem_index_abc(15), 0xAF);
  EXPECT_EQ(ru_oem_index_abc(16), 0xE0);
  EXPECT_EQ(ru_oem_index_abc(31), 0xEF);
  EXPECT_EQ(ru_oem_index_abc(32), 0);
  EXPECT_EQ(ru_oem_index_abc(-1), 0);
  EXPECT_EQ(ru_oem_abc_index(0xE0), 16);
  EXPECT_EQ(ru_oem_abc_index('a'), 32);
  EXPECT_EQ(ru_oem_abc_index(0), 32);
  EXPECT_EQ(ru_oem_abc_index(0x80), 32);  // capitals are not in the index
  // Small yo sorts with small ye.
  EXPECT_EQ(ru_oem_abc_index(0xF1), ru_oem_abc_index(0xA5));
  EXPECT_EQ(ru_oem_abc_index(0xF1), 5);
  for (int b = 0; b < 256; ++b) {
    short i = ru_oem_abc_index(b);
    ASSERT_TRUE(i >= 0 && i <= 32) << b;
    EXPECT_EQ(i != 32, isruoemlower(b) != 0) << b;
    // 0xF1 is left out because it shares index 5 with 0xA5, and the inverse of 5 must be 0xA5.
    if (i < 32 && b != 0xF1) { EXPECT_EQ(ru_oem_index_abc(i), b); }
  }
}

TEST(ByLanguage, ChoosesThePageByLanguageAndCode) {
  struct Case {
    int c;
    const char* language;
    short code;
    short alpha;
  };
  // The trailing comments name the page each row expects; 'a' is no letter for "ru" with code 0
  // because the 866 test accepts no ASCII letters, and "DEEN" with code 0 uses 850 while "RUEN"
  // with code 1 uses 1251.
  const Case cases[] = {
      {0xA0, "ru", 0, 1},   {'a', "ru", 0, 0},    {0x84, "ru", 0, 1},  // 866
      {0x84, "DEEN", 0, 1}, {0xE4, "DE", 0, 0},   {0xB0, "EN", 0, 0},  // 850
      {0xE4, "DE", 1, 1},   {0x9C, "DE", 1, 1},   {0x84, "DE", 1, 0},  // 1252
      {0xC0, "RUEN", 1, 1}, {0x9C, "RU", 1, 0},                        // 1251
      {'a', "RU", 2, 1},    {0xA0, "RU", 2, 0},   {0xE4, "DE", 2, 0},  // ASCII
      {0x84, nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    // A null language is traced as "null", since it cannot go into the string.
    SCOPED_TRACE(std::to_string(c.c) + " " + (c.language ? c.language : "null") + " " +
                 std::to_string(c.code));
    EXPECT_EQ(ischalpha(c.c, c.language, c.code), c.alpha);
    // IsUCharAlpha must agree with ischalpha in every case.
    EXPECT_EQ(IsUCharAlpha(c.c, c.language, c.code), c.alpha);
  }
  EXPECT_EQ(ischupper(0x80, "ru", 0), 1);
  // 0x80 is a capital in both 866 and 850, so the language changes nothing here.
  EXPECT_EQ(ischupper(0x80, "de", 0), 1);  // 850 capital c cedilla
  EXPECT_EQ(ischlower(0x80, "ru", 0), 0);
  EXPECT_EQ(ischlower(0xFF, "RU", 1), 1);
  EXPECT_EQ(ischupper(0xC4, "DE", 1), 1);
  EXPECT_EQ(ischupper('a', "DE", 2), 0);
  EXPECT_EQ(ischlower('a', "DE", 2), 1);
}

TEST(Punctuation, Table) {
  struct Case {
    short (*fn)(int, short);
    int c;
    short oem, ansi;  // result with code 0 and with code 1
  };
  // The columns give the result with code 0 and code 1; code 0 takes only the ASCII forms of
  // comma, dash, apostrophe and quotation mark, while code 1 adds the Windows typographic ones.
  const Case cases[] = {
      {iscomma, ',', 1, 1},       {iscomma, 0x82, 0, 1},      {isdash, '-', 1, 1},
      {isdash, 0x96, 0, 1},       {isdash, 0x97, 0, 1},       {isdash, 0xAD, 0, 1},
      {isapostrophe, '\'', 1, 1}, {isapostrophe, '`', 1, 1},  {isapostrophe, 0x91, 0, 1},
      {isapostrophe, 0x92, 0, 1}, {isapostrophe, 0xB4, 0, 1}, {isqmark, '"', 1, 1},
      {isqmark, 0x84, 0, 1},      {isqmark, 0xAB, 0, 1},      {isqmark, 0xBB, 0, 1},
      {ischpunct, 'a', 0, 0},     {ischpunct, '5', 0, 0},     {ischpunct, '.', 1, 1},
      {ischpunct, 0xA0, 0, 1},    {ischpunct, 0xE0, 0, 0},    {ischpunct, 0xB0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(c.fn(c.c, 0), c.oem);
    EXPECT_EQ(c.fn(c.c, 1), c.ansi);
  }
  // The internal code is 0: only the ASCII forms count.
  EXPECT_EQ(zr_codr_get_internal_code(), 0);
  // With the internal code 0 the IsSource functions answer like the code 0 column for the bytes
  // checked: 0x82 is no comma, 0xA0 no punctuation.
  EXPECT_EQ(IsSourceComma(0x82), 0);
  EXPECT_EQ(IsSourceComma(','), 1);
  EXPECT_EQ(IsSourceDash(0x96), 0);
  EXPECT_EQ(IsSourceApostrophe('`'), 1);
  EXPECT_EQ(IsSourceQmark(0x93), 0);
  EXPECT_EQ(IsSourcePunct(0xA0), 0);
  EXPECT_EQ(IsSourcePunct('!'), 1);
}

// ---------------------------------------------------------------- strings

TEST(StringFunctions, CaseFunctionsWorkInPlace) {
  // Each function works in place, returns its argument and changes only its own page's letters:
  // stroemupr turns 0x94 into 0x99 but keeps 0xE1; strruoemupr then takes 0xE1 to 0x91, 0xA0 to
  // 0x80 and 0xF1 to 0xF0; strruoemlwr lowers those and 0x99, yet keeps the ASCII capitals.
  char s[] = "Gr\x94\xE1" "e \xA0\xF1 Zz";
  EXPECT_EQ(stroemupr(s), s);
  EXPECT_STREQ(s, "GR\x99\xE1" "E \xA0\xF1 ZZ");
  EXPECT_EQ(strruoemupr(s), s);
  EXPECT_STREQ(s, "GR\x99\x91" "E \x80\xF0 ZZ");  // E1 is a Cyrillic small letter
  strruoemlwr(s);
  EXPECT_STREQ(s, "GR\xE9\xE1" "E \xA0\xF1 ZZ");  // 99 is a Cyrillic capital too
  strlwr_(s);
  EXPECT_STREQ(s, "gr\xE9\xE1" "e \xA0\xF1 zz");
  strupr_(s);
  EXPECT_STREQ(s, "GR\xE9\xE1" "E \xA0\xF1 ZZ");
  char w[] = "\xE0\xFF\xB8x";
  strruansiupr(w);
  EXPECT_STREQ(w, "\xC0\xDF\xA8X");
  strruansilwr(w);
  EXPECT_STREQ(w, "\xE0\xFF\xB8x");
  char a[] = "\xE4\x9C\xFFq";
  stransiupr(a);
  EXPECT_STREQ(a, "\xC4\x8C\x9FQ");
  stransilwr(a);
  EXPECT_STREQ(a, "\xE4\x9C\xFFq");
  // Every case function returns null for a null string.
  for (auto fn : {strlwr_, strupr_, stroemlwr, stroemupr, stransilwr, stransiupr, strruansilwr,
                  strruansiupr, strruoemlwr, strruoemupr})
    EXPECT_EQ(fn(nullptr), nullptr);
}

TEST(StringFunctions, ConvertersReturnTheEndAndMayWorkInPlace) {
  // Each converter takes a source and a destination and returns the destination's terminating
  // zero.
  char* (*const all[])(const char*, char*) = {
      strruansitooem, strruoemtoansi, stransitooem,  stroemtoansi,  stransitokoi8, strkoi8toansi,
      stroemtokoi8,   strkoi8tooem,   stransitoiso,  strisotoansi,  stroemtoiso,   strisotooem,
      strmactooem,    strrumactooem,  stroemtomac,   strruoemtomac};
  for (auto conv : all) {
    // The 'x' bytes show that an empty source still writes the zero at dst[0].
    char dst[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(conv("", dst), dst);
    EXPECT_EQ(dst[0], '\0');
    EXPECT_EQ(conv(nullptr, dst), dst);
    // A null destination yields null.
    EXPECT_EQ(conv("a", nullptr), nullptr);
  }
  // 866 "Privet, mir" with a frame character, to 1251 in place.
  char s[] = "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0 \xB3";
  // Converted in place; the frame character 0xB3 folds to ':' as in the folding table, and the
  // result points at the zero.
  char* end = strruoemtoansi(s, s);
  EXPECT_EQ(end, s + std::strlen(s));
  EXPECT_STREQ(s, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 :");
  char k[32];
  // 1251 to KOI8-R, then KOI8-R back to 866 in place: the original 866 text returns, except the
  // folded frame character, which stays ':'.
  stransitokoi8(s, k);
  EXPECT_STREQ(k, "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2 :");
  strkoi8tooem(k, k);
  EXPECT_STREQ(k, "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0 :");
  char m[32];
  // One byte out for each byte in, so the end lies strlen(k) bytes past m.
  EXPECT_EQ(strruoemtomac(k, m), m + std::strlen(k));
  EXPECT_STREQ(m, "\x8F\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 :");
  strrumactooem(m, m);
  EXPECT_STREQ(m, k);
  char g[] = "Gr\xE9\xDF\x93";
  // In place: 0xE9 to 0x82, 0xDF to 0xE1 and 0x93 to '"', as in the folding cases.
  stransitooem(g, g);
  EXPECT_STREQ(g, "Gr\x82\xE1\"");
}

TEST(StringFunctions, DictionaryTextConverters) {
  struct Case {
    const char* src;
    const char* direction;
    const char* expect;
  };
  const Case oem_to_ansi[] = {
      // Russian directions: the whole text through the 866 conversion.
      {"\xA0\x84\xB3", "ENRU", "\xE0\xC4:"},
      {"\xA0\x84\xB3", "RUEN", "\xE0\xC4:"},
      // German target: an umlaut after Latin letters is Latin ...
      {"sch\x94n", "ENDE", "sch\xF6n"},
      // ... after Cyrillic letters Cyrillic ...
      {"\xA0\xA1\x94", "ENDE", "\xE0\xE1\xD4"},
      // ... and on a tie Latin only before a Latin letter, which goes with it.
      {"\x84pfel", "ENDE", "\xE4pfel"},
      {"\x84" "5", "ENDE", "\xC4" "5"},
      // A blank ends the word; '-' does not.
      {"ab \x84x", "ENDE", "ab \xE4x"},
      {"\xA0\xA1 \x84x", "ENDE", "\xE0\xE1 \xE4x"},
      {"\xA0\xA1-\x84x", "ENDE", "\xE0\xE1-\xC4x"},
      // Not a special character of the target language: 866 conversion.
      {"sch\x94n", "DEEN", "sch\xD4n"},
      {"sch\x94n", nullptr, "sch\xD4n"},
  };
  for (const Case& c : oem_to_ansi) {
    SCOPED_TRACE(c.src);
    char dst[32];
    // The returned end must be the zero of the written text.
    char* end = strdicoemtoansi(c.src, dst, c.direction);
    EXPECT_STREQ(dst, c.expect);
    EXPECT_EQ(end, dst + std::strlen(dst));
  }
  char dst[32];
  // "RUEN" converts through 866 (0xE0 to 0xA0, 0xE4 to 0xA4); "ENDE" and a null direction use 850
  // (0xE0 to 0x85, 0xE4 to 0x84); 0x93 folds to '"' in every direction.
  strdicansitooem("\xE0\xE4\x93", dst, "RUEN");
  EXPECT_STREQ(dst, "\xA0\xA4\"");
  strdicansitooem("\xE0\xE4\x93", dst, "ENDE");
  EXPECT_STREQ(dst, "\x85\x84\"");
  strdicansitooem("\xE0\xE4\x93", dst, nullptr);
  EXPECT_STREQ(dst, "\x85\x84\"");
}

}  // namespace
