/*
 * Tests the transliteration routines on single-byte code page 866 text. xliterate turns English
 * spelling into Cyrillic sound-alikes and strlatx turns Cyrillic into upper-case Latin. strlatcase
 * and strruscase swap between two keyboard layouts, and strlat and strrus swap letters of similar
 * shape in place. Expected Cyrillic is written in UTF-8 and converted by Oem, so each check
 * compares raw code page bytes. Each writer is checked for where it stops under a given capacity,
 * what it leaves past that capacity, and the end pointer it returns.
 */
#include "foundation/translit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Cyrillic test strings are written in UTF-8 for readability and turned into
// code page 866 here; ASCII passes unchanged.  Only the Russian letters are
// known (А-Я, а-я, Ё, ё).
std::string Oem(const char* utf8) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  // Only two-byte UTF-8 sequences are decoded; any longer sequence fails the test and returns what
  // was converted so far.
  while (*p != 0) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    if ((p[0] & 0xE0) != 0xC0 || (p[1] & 0xC0) != 0x80) {
      ADD_FAILURE() << "unexpected UTF-8 in test string " << utf8;
      return out;
    }
    // For example "А" is 0xD0 0x90, which gives (0x10 << 6) | 0x10 = 0x410.
    const unsigned cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    p += 2;
    // Here а-п and р-я land in two separate runs, so three ranges are needed: U+0410 goes to 0x80,
    // U+0430 to 0xA0 and U+0440 to 0xE0.
    if (cp >= 0x410 && cp <= 0x42F) {
      out += static_cast<char>(0x80 + (cp - 0x410));
    } else if (cp >= 0x430 && cp <= 0x43F) {
      out += static_cast<char>(0xA0 + (cp - 0x430));
    } else if (cp >= 0x440 && cp <= 0x44F) {
      out += static_cast<char>(0xE0 + (cp - 0x440));
    } else if (cp == 0x401) {
      out += static_cast<char>(0xF0);
    } else if (cp == 0x451) {
      out += static_cast<char>(0xF1);
    } else {
      // An unknown letter fails the test and is dropped, and decoding goes on with the next
      // character.
      ADD_FAILURE() << "no code page 866 letter for U+" << std::hex << cp;
    }
  }
  return out;
}

// Builds a string from raw byte values, for checks that do not go through Oem.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Transliterates into a roomy buffer and checks the returned end.
std::string Xlit(const std::string& text, short flag) {
  // The buffer holds twice the input plus the NUL; EveryByteValue also expects no output longer
  // than twice the input.
  std::vector<char> buf(2 * text.size() + 1, '#');
  char* end = xliterate(buf.data(), buf.size(), text.c_str(), flag);
  // xliterate returns a pointer to the NUL it wrote, so that pointer must equal the start plus
  // strlen.
  EXPECT_EQ(end, buf.data() + std::strlen(buf.data())) << text;
  return std::string(buf.data());
}

std::string Latx(const std::string& text) {
  std::vector<char> buf(2 * text.size() + 1, '#');
  // strlatx takes the source first and the buffer second, the reverse of xliterate.
  char* end = strlatx(text.c_str(), buf.data(), buf.size());
  EXPECT_EQ(end, buf.data() + std::strlen(buf.data())) << text;
  return std::string(buf.data());
}

TEST(TranslitTest, OemHelperWritesCodePage866) {
  EXPECT_EQ(Oem("АЯаяпрёЁ x"), Bytes({0x80, 0x9F, 0xA0, 0xEF, 0xAF, 0xE0, 0xF1, 0xF0, ' ', 'x'}));
}

// Expected values that mix ASCII and Cyrillic letters note the ASCII ones.
struct XlitCase {
  const char* text;
  short flag;
  const char* expected;  // UTF-8, see Oem
};

TEST(TranslitTest, XliterateWords) {
  // Where a sound has no single Cyrillic spelling, the output can keep ASCII letters, as in ship
  // giving an ASCII h. The word "the" alone vanishes, while th inside bathe gives з.
  const XlitCase cases[] = {
      // the documented examples
      {"the", 1, ""},
      {"bathe", 1, "базе"},
      {"make", 1, "мейк"},
      {"cake", 1, "кейк"},
      {"ship", 1, "hип"},  // ASCII h
      {"nation", 1, "наion"},
      {"station", 1, "стаion"},
      {"yes", 1, "йес"},
      {"boy", 1, "бои"},
      {"eu", 1, "ю"},
      {"feud", 1, "фьюд"},
      {"who", 1, "хо"},
      {"what", 1, "уат"},
      {"42 km", 1, "42 км"},
      // a
      {"saw", 1, "со"},
      {"air", 1, "еар"},
      {"rain", 1, "рейн"},
      {"talk", 1, "токк"},
      {"tall", 1, "толл"},
      {"salt", 1, "салт"},
      {"day", 1, "дей"},
      {"table", 1, "тейбл"},
      {"special", 1, "спесиал"},
      // c, d
      {"chip", 1, "чип"},
      {"cent", 1, "сент"},
      {"back", 1, "бак"},
      {"school", 1, "счул"},
      {"edge", 1, "еge"},  // ASCII ge
      // e
      {"new", 1, "нью"},
      {"ewe", 1, "юе"},
      {"near", 1, "ниар"},
      {"read", 1, "рид"},
      {"their", 1, "теар"},
      {"key", 1, "кей"},
      {"here", 1, "хир"},
      {"lines", 1, "лайнз"},
      {"see", 1, "си"},
      {"eye", 1, "ейе"},
      {"eight", 1, "ейхт"},
      // g, i, j, k
      {"gem", 1, "geм"},  // ASCII ge
      {"night", 1, "нихт"},
      {"go", 1, "го"},
      {"mild", 1, "майлд"},
      {"kind", 1, "кайнд"},
      {"ice", 1, "айсе"},
      {"jam", 1, "geам"},  // ASCII ge
      {"know", 1, "ноу"},
      // o
      {"moon", 1, "мун"},
      {"door", 1, "дуар"},
      {"boat", 1, "бoут"},  // ASCII o
      {"boar", 1, "бoр"},   // ASCII o
      {"toe", 1, "тоу"},
      {"goes", 1, "гоус"},
      {"could", 1, "коулд"},
      {"bought", 1, "бoухт"},  // ASCII o
      {"out", 1, "аут"},
      {"our", 1, "аар"},
      {"hope", 1, "хоуп"},
      // p, r, s
      {"phone", 1, "фоун"},
      {"fruit", 1, "фрuт"},  // ASCII u
      {"shop", 1, "hоп"},    // ASCII h
      {"mission", 1, "миsion"},
      {"vision", 1, "виjн"},    // ASCII j
      {"tension", 1, "тенhн"},  // ASCII h
      {"question", 1, "куеtion"},
      // t
      {"with", 1, "уит"},
      {"watch", 1, "уоc"},  // ASCII c
      {"other", 1, "озер"},
      {"thin", 1, "тин"},
      {"the cat", 1, " кат"},
      {"at the", 1, "ат т"},
      // u, w, x, y
      {"cute", 1, "кьут"},
      {"write", 1, "райт"},
      {"whose", 1, "хоус"},
      {"box", 1, "боks"},
      {"complexion", 1, "комплеion"},
      {"anxious", 1, "анious"},
      {"yard", 1, "йард"},
      {"you", 1, "йоу"},
      {"byte", 1, "бейт"},
      {"my", 1, "ми"},
      {"pay", 1, "пей"},
      // the case flag
      {"Bob", 1, "Боб"},
      {"BOB", 1, "БОБ"},
      {"Bob", 0, "боб"},
      {"BOB", 0, "боб"},
      {"Ship", 1, "hип"},  // ASCII output stays as it is
      {"CHIP", 1, "ЧИП"},
      {"Day", 1, "Дей"},
      {"DAy", 1, "ДЕй"},
      {"DAY", 1, "ДЕЙ"},
      {"Yes", 1, "Йес"},
      {"YEs", 1, "ЙЕс"},
      {"Eu", 1, "Ю"},
      {"THE", 1, ""},
      {"NATION", 1, "НАion"},
      {"BOX", 1, "БОks"},
      // no letters
      {"1, 2; (3)!", 1, "1, 2; (3)!"},
  };
  // Flag 1 carries the case of each source letter over to the Cyrillic of its step, so DAy gives
  // ДЕй. Flag 0 lowers everything. ASCII pieces of the output are never recased, as in NATION
  // giving НАion.
  for (const XlitCase& c : cases) {
    EXPECT_EQ(Xlit(c.text, c.flag), Oem(c.expected)) << c.text << " flag " << c.flag;
  }
  // The same without the helper, byte by byte.
  EXPECT_EQ(Xlit("make", 1), Bytes({0xAC, 0xA5, 0xA9, 0xAA}));
  EXPECT_EQ(Xlit("BOB", 1), Bytes({0x81, 0x8E, 0x81}));
}

TEST(TranslitTest, XliterateNullAndEmptyWriteNothing) {
  char buf[4] = {'#', '#', '#', '#'};
  // A null source, an empty source or a zero capacity returns buf with nothing written, not even a
  // NUL; a null buffer returns null.
  EXPECT_EQ(xliterate(buf, sizeof buf, nullptr, 1), buf);
  EXPECT_EQ(xliterate(buf, sizeof buf, "", 1), buf);
  EXPECT_EQ(xliterate(buf, 0, "ab", 1), buf);
  EXPECT_EQ(std::string(buf, 4), "####");
  EXPECT_EQ(xliterate(nullptr, 8, "ab", 1), nullptr);
}

TEST(TranslitTest, XliterateCutsAtWholeStep) {
  struct Case {
    const char* text;
    std::size_t cap;
    const char* expected;
  };
  // Output is written in steps, each being the Cyrillic piece for one spelling. A step is written
  // only if it and the NUL both fit, and the first step that does not fit ends the work. For make
  // with capacity 3, м and the NUL fit but ей would need two more bytes, so only м is kept.
  const Case cases[] = {
      {"make", 5, "мейк"},
      {"make", 4, "мей"},
      {"make", 3, "м"},  // ей does not fit: not half of it
      {"make", 1, ""},
      {"day b", 3, "д"},  // nothing after the step that did not fit
      {"box", 4, "бо"},   // ks needs two bytes
      {"nation", 5, "на"},
  };
  for (const Case& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    char* end = xliterate(buf, c.cap, c.text, 1);
    const std::string want = Oem(c.expected);
    EXPECT_EQ(std::string(buf), want) << c.text << " cap " << c.cap;
    EXPECT_EQ(end, buf + want.size());
    // Every byte at and past the capacity must still hold the '#' from memset.
    for (std::size_t k = c.cap; k < sizeof buf; ++k) EXPECT_EQ(buf[k], '#') << c.text << " " << k;
  }
}

TEST(TranslitTest, StrlatxExamples) {
  // щ gives the two letters SC as a single step.
  EXPECT_EQ(Latx(Oem("щука")), "SCUKA");
  // Ё has no Latin output and is dropped, while Ж gives J, in either case.
  EXPECT_EQ(Latx(Oem("ёж")), "J");
  EXPECT_EQ(Latx(Oem("ЁЖ")), "J");
  EXPECT_EQ(Latx(Oem("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")),
            "ABVGDEJZIJKLMNOPRSTUFHCCHSHSCJYJEIUYA");
  EXPECT_EQ(Latx(Oem("абвгдежзийклмнопрстуфхцчшщъыьэюя")),
            "ABVGDEJZIJKLMNOPRSTUFHCCHSHSCJYJEIUYA");
  // Some ASCII punctuation is rewritten. ; becomes a comma, < and [ become (, > and ] become ),
  // and @ becomes two colons, which is why eight characters give nine.
  EXPECT_EQ(Latx(";{}<[>]@"), ",{}(())::");
  EXPECT_EQ(Latx(" ,.()+-:0123456789\n"), " ,.()+-:0123456789\n");
  EXPECT_EQ(Latx("Hello, World!"), "Hello, World");  // ASCII letters copied
  // Characters outside the kept set, such as ! ? a tab and double quotes, are dropped.
  EXPECT_EQ(Latx(Oem("да! нет?\t\"x\"")), "DA NETx");
  EXPECT_EQ(Latx(""), "");
}

TEST(TranslitTest, StrlatxNullAndCapacity) {
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // A null source still writes the NUL and returns the buffer, while a zero capacity writes
  // nothing at all.
  EXPECT_EQ(strlatx(nullptr, buf, sizeof buf), buf);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(strlatx("ab", nullptr, 8), nullptr);
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(strlatx("ab", buf, 0), buf);
  EXPECT_EQ(buf[0], '#');

  struct Case {
    const char* text;  // UTF-8
    std::size_t cap;
    const char* expected;
  };
  // For щука with capacity 2, SC plus the NUL does not fit, so the output is empty. In a@b the @
  // needs two bytes, so with capacity 3 only a is written and b is never reached.
  const Case cases[] = {
      {"щука", 6, "SCUKA"}, {"щука", 5, "SCUK"}, {"щука", 3, "SC"},
      {"щука", 2, ""},  // SC is one step
      {"a@b", 3, "a"},  // nothing after the step that did not fit
  };
  for (const Case& c : cases) {
    std::memset(buf, '#', sizeof buf);
    // Oem leaves ASCII unchanged, so the a@b case passes through it as is.
    char* end = strlatx(Oem(c.text).c_str(), buf, c.cap);
    EXPECT_EQ(std::string(buf), c.expected) << c.text << " cap " << c.cap;
    EXPECT_EQ(end, buf + std::strlen(c.expected));
    for (std::size_t k = c.cap; k < sizeof buf; ++k) EXPECT_EQ(buf[k], '#') << c.text << " " << k;
  }
}

TEST(TranslitTest, KeyboardLayouts) {
  // Position i of each string corresponds to position i of the other, in both lower and upper
  // case.
  const std::string russian =
      Oem("йцукенгшщзхъфывапролджэячсмитьбюё"
          "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
  const std::string latin =
      "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"
      "QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~";
  ASSERT_EQ(russian.size(), 66u);
  ASSERT_EQ(latin.size(), 66u);

  std::string s = russian;
  // The swap works in place and returns a pointer to the terminating NUL.
  EXPECT_EQ(strlatcase(s.data()), s.data() + s.size());
  EXPECT_EQ(s, latin);
  EXPECT_EQ(strruscase(s.data()), s.data() + s.size());
  EXPECT_EQ(s, russian);

  std::string rus = Oem("рус");
  strlatcase(rus.data());
  // р, у and с sit where h, e and c are in the Latin string, so "рус" becomes "hec".
  EXPECT_EQ(rus, "hec");
  std::string hello = "ghbdtn";
  strruscase(hello.data());
  EXPECT_EQ(hello, Oem("привет"));

  // Characters of neither layout pass unchanged.
  std::string other = "123 !#\xB0";
  const std::string before = other;
  strlatcase(other.data());
  EXPECT_EQ(other, before);
  strruscase(other.data());
  EXPECT_EQ(other, before);

  EXPECT_EQ(strlatcase(nullptr), nullptr);
  EXPECT_EQ(strruscase(nullptr), nullptr);
}

TEST(TranslitTest, LookAlikes) {
  // Each Cyrillic letter here sits at the same position as its Latin look-alike. Н appears only in
  // the upper-case half, since only upper-case H has a twin in this list.
  const std::string cyr = Oem("авеикмопрсухАВЕИКМНОРСУХ");
  const std::string lat = "abeukmonpcyxABEUKMHOPCYX";
  std::string s = cyr;
  EXPECT_EQ(strlat(s.data(), 0), s.data() + s.size());
  EXPECT_EQ(s, lat);
  EXPECT_EQ(strrus(s.data(), 0), s.data() + s.size());
  EXPECT_EQ(s, cyr);

  std::string word = Oem("рока");
  // Without a stop character the whole word is changed, and the return points at the NUL.
  EXPECT_EQ(strlat(word.data(), 0), word.data() + 4);
  EXPECT_EQ(word, "poka");

  // The stop character ends the work before it; a plain char works as stop.
  word = Oem("рока");
  const char stop = Oem("о")[0];
  // The stop is the first о, so only р is changed and the return points at that stop.
  EXPECT_EQ(strlat(word.data(), stop), word.data() + 1);
  EXPECT_EQ(word, "p" + Oem("ока"));
  word = "poka";
  EXPECT_EQ(strrus(word.data(), 'k'), word.data() + 2);
  EXPECT_EQ(word, Oem("ро") + "ka");

  // Letters without a look-alike stay.
  word = Oem("джь") + "dzq";
  const std::string before = word;
  strlat(word.data(), 0);
  strrus(word.data(), 0);
  EXPECT_EQ(word, before);

  EXPECT_EQ(strlat(nullptr, 0), nullptr);
  EXPECT_EQ(strrus(nullptr, 0), nullptr);
}

// Every byte value through every function, in texts that end exactly at the
// end of their allocation, so that a read past the NUL is caught by the
// address sanitizer.
std::unique_ptr<char[]> ExactCopy(const std::string& s) {
  // Exactly size plus one bytes are allocated, so any read past the NUL leaves the allocation.
  std::unique_ptr<char[]> p(new char[s.size() + 1]);
  std::memcpy(p.get(), s.c_str(), s.size() + 1);
  return p;
}

TEST(TranslitTest, EveryByteValue) {
  std::vector<std::string> texts;
  std::string all;
  // Byte values start at 1, since 0 would end the text.
  for (int c = 1; c < 256; ++c) {
    all += static_cast<char>(c);
    texts.push_back(std::string(1, static_cast<char>(c)));
    // Each byte is also tried before and after tails such as e, he and ion, which occur in
    // spellings from the table above, so it lands where a longer step could begin or end.
    for (const char* tail : {"e", "E", "he", "ion", "ld"}) {
      texts.push_back(std::string(1, static_cast<char>(c)) + tail);
      texts.push_back(std::string(tail) + static_cast<char>(c));
    }
  }
  texts.push_back(all);
  // These words stop partway through longer spellings, so a step that looks ahead must not read
  // past the NUL.
  for (const char* word : {"the", "th", "t", "bathe", "ough", "ousht", "yo", "cion", "ca", "rui"}) {
    texts.push_back(word);
  }

  for (const std::string& text : texts) {
    auto src = ExactCopy(text);
    const std::size_t cap = 2 * text.size() + 1;
    std::vector<char> out(cap + 4, '#');
    for (short flag : {short{0}, short{1}}) {
      char* end = xliterate(out.data(), cap, src.get(), flag);
      ASSERT_EQ(end, out.data() + std::strlen(out.data())) << text;
      // However the steps combine, the output is never longer than twice the input.
      EXPECT_LE(std::strlen(out.data()), 2 * text.size()) << text;
      for (std::size_t k = cap; k < out.size(); ++k) ASSERT_EQ(out[k], '#');
      // A tight buffer gives a prefix of the full output.
      std::string full(out.data());
      // With capacities 1 to 3 the output must be a prefix of the full output, and nothing may be
      // written at or past the capacity.
      for (std::size_t small_cap = 1; small_cap < 4 && small_cap < cap; ++small_cap) {
        char tight[8];
        std::memset(tight, '#', sizeof tight);
        xliterate(tight, small_cap, src.get(), flag);
        EXPECT_EQ(full.compare(0, std::strlen(tight), tight), 0) << text;
        for (std::size_t k = small_cap; k < sizeof tight; ++k) ASSERT_EQ(tight[k], '#');
      }
    }

    char* latx_end = strlatx(src.get(), out.data(), cap);
    ASSERT_EQ(latx_end, out.data() + std::strlen(out.data()));
    for (const char* p = out.data(); *p != '\0'; ++p) {
      // strlatx output must be pure 7-bit, whatever bytes come in.
      EXPECT_LT(static_cast<unsigned char>(*p), 0x80) << text;  // Latin only
    }

    for (char* (*swap)(char*) : {strlatcase, strruscase}) {
      auto copy = ExactCopy(text);
      // Every swap must walk to the terminating NUL for any byte value and return a pointer to it.
      EXPECT_EQ(swap(copy.get()), copy.get() + text.size());
    }
    for (char* (*swap)(char*, int) : {strlat, strrus}) {
      auto copy = ExactCopy(text);
      EXPECT_EQ(swap(copy.get(), 0), copy.get() + text.size());
    }
  }
}

}  // namespace
