/*
 * Tests the general helpers: letter-set queries, word-ending checks, and prefix and line-end
 * string builders. It also covers the header line, path splitting and extensions, number parsing,
 * console prompts, and thin file and memory wrappers. Most tests are tables of inputs and expected
 * outputs that include null, empty and capacity-limited cases, to pin down what each helper writes
 * and returns there. The prompt tests capture standard error and redirect standard input from a
 * temporary file. The file tests run in a fresh temporary directory that the fixture removes after
 * each test.
 */
#include "foundation/util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "masked.h"
#include "platform/fileio.h"

namespace {

// ---- Letter sets -----------------------------------------------------------

TEST(Util, LetterSets) {
  EXPECT_STREQ(GetDeVowel(), "aeiouy\x84\x81\x94");
  EXPECT_STREQ(GetEnVowel(), "aeiouy");
  EXPECT_STREQ(GetDeConsonant(), "bcdfghjklmnpqrstvwxz");
  EXPECT_EQ(GetEnConsonant(), GetDeConsonant());
  // The Russian sets are checked by size only: 11 vowels and 21 consonants.
  EXPECT_EQ(std::strlen(GetRuVowel()), 11u);
  EXPECT_EQ(std::strlen(GetRuConsonant()), 21u);

  // Each Is query returns the character itself when it is in the set and 0 otherwise, so the
  // result also works as a truth value.
  EXPECT_EQ(IsDeVowel('a'), 'a');
  EXPECT_EQ(IsDeVowel(0x94), 0x94);
  EXPECT_EQ(IsDeVowel(static_cast<char>(0x81)), static_cast<char>(0x81));  // the value passed comes back
  EXPECT_EQ(IsEnVowel(0x84), 0);
  EXPECT_EQ(IsEnVowel('A'), 0);  // exact, no case folding
  EXPECT_EQ(IsEnConsonant('z'), 'z');
  EXPECT_EQ(IsDeConsonant('y'), 0);
  EXPECT_EQ(IsRuVowel(0xA0), 0xA0);
  EXPECT_EQ(IsRuVowel(0xA1), 0);
  EXPECT_EQ(IsRuConsonant(0xEA), 0xEA);
  EXPECT_EQ(IsRuVoicedConsonant(0xE9), 0xE9);
  EXPECT_EQ(IsRuVoiceLessConsonant(0xE9), 0);
  EXPECT_EQ(IsRuVoiceLessConsonant(0xE8), 0xE8);
  // Zero must give zero for every query, so a lookup must not count the terminating NUL of a set
  // as a member.
  for (auto f : {IsDeVowel, IsDeConsonant, IsEnVowel, IsEnConsonant, IsRuVowel, IsRuConsonant,
                 IsRuVoicedConsonant, IsRuVoiceLessConsonant})
    EXPECT_EQ(f(0), 0);
}

TEST(Util, RussianConsonantPairs) {
  // voiced[i] and voiceless[i] form a pair, and each To function must map one way and back again.
  const unsigned char voiced[] = {0xA7, 0xA1, 0xA4, 0xA3, 0xA2, 0xE9};
  const unsigned char voiceless[] = {0xE1, 0xAF, 0xE2, 0xAA, 0xE4, 0xE8};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ToRuVoiceLessConsonant(voiced[i]), voiceless[i]);
    EXPECT_EQ(ToRuVoicedConsonant(voiceless[i]), voiced[i]);
    // The same byte passed as a plain char, which may be negative, must give the same result as
    // the unsigned value.
    EXPECT_EQ(ToRuVoicedConsonant(static_cast<char>(voiceless[i])), voiced[i]);
  }
  // A character outside the pairs comes back unchanged.
  EXPECT_EQ(ToRuVoiceLessConsonant(0xA0), 0xA0);  // a vowel comes back
  EXPECT_EQ(ToRuVoiceLessConsonant(0xE1), 0xE1);  // already voiceless
  EXPECT_EQ(ToRuVoicedConsonant('x'), 'x');
}

// ---- Word operations -------------------------------------------------------

TEST(Util, EndingTests) {
  // exact and ignoring_case hold the expected results of isflex and isiflex. Each is the ending's
  // length when the first len characters of the word end with it, and 0 otherwise.
  struct Case {
    const char* word;
    short len;
    const char* ending;
    short exact;
    short ignoring_case;
  } cases[] = {
      {"walked", 6, "ed", 2, 2},
      {"walked", 6, "walked", 6, 6},
      {"walked", 6, "xwalked", 0, 0},  // longer than the word
      {"WALKED", 6, "ed", 0, 2},
      {"walked", 4, "lk", 2, 2},       // counts from the given length
      {"walked", 6, "", 0, 0},
      {"ab", 4, "b", 0, 0},            // the word ends before its length
      {"\x8E" "X", 2, "\x84x", 0, 2},  // code page 850 umlaut pair
      {nullptr, 3, "a", 0, 0},
      {"abc", 3, nullptr, 0, 0},
      {"abc", -1, "c", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.word ? c.word : "(null)") << " / " << (c.ending ? c.ending : "(null)"));
    // A null word or ending, an empty ending, a negative length or a length past the word's end
    // all give 0.
    EXPECT_EQ(isflex(c.word, c.len, c.ending), c.exact);
    EXPECT_EQ(isiflex(c.word, c.len, c.ending), c.ignoring_case);
  }
}

TEST(Util, Insfst) {
  char text[16] = "view";
  // insfst puts the prefix in front of the text in place and returns the text.
  EXPECT_EQ(insfst(text, sizeof text, "re"), text);
  EXPECT_STREQ(text, "review");
  insfst(text, sizeof text, "");
  EXPECT_STREQ(text, "review");
  insfst(text, sizeof text, nullptr);
  EXPECT_STREQ(text, "review");
  insfst(text, sizeof text, "not a ");  // cut to the capacity
  EXPECT_STREQ(text, "not a review");
  // With capacity 8 at most seven characters remain: the x plus the first six of the old text.
  insfst(text, 8, "x");
  EXPECT_STREQ(text, "xnot a ");

  // Two prefixes in a row leave the second first.
  char pre[60] = "";
  insfst(pre, sizeof pre, "b ");
  insfst(pre, sizeof pre, "a ");
  EXPECT_STREQ(pre, "a b ");

  // The joined text keeps at most 255 characters.
  char buf[400] = "tail";
  // 253 prefix characters plus the four of "tail" would make 257, so only "ta" survives, for 255
  // in all.
  insfst(buf, sizeof buf, std::string(253, 'p').c_str());
  EXPECT_EQ(std::string(buf), std::string(253, 'p') + "ta");
}

TEST(Util, Strcatrn) {
  char buf[16] = "a";
  // \n\r\n\r becomes two \r\n pairs, and the returned pointer is the new terminating NUL.
  char* end = strcatrn(buf, sizeof buf, "\n\r\n\r");
  EXPECT_STREQ(buf, "a\r\n\r\n");
  EXPECT_EQ(end, buf + 5);
  EXPECT_EQ(*end, '\0');

  char b2[16] = "";
  // A lone \r between letters is dropped, and the run \r\r\n gives one pair.
  strcatrn(b2, sizeof b2, "x\ry\r\r\nz");
  EXPECT_STREQ(b2, "xy\r\nz");
  // A null source appends nothing and still returns the end of the text.
  EXPECT_EQ(strcatrn(b2, sizeof b2, nullptr), b2 + 5);

  // A pair that does not fit is not begun; the text stays terminated.
  char b3[5] = "ab";
  // Capacity 5 holds "abc" and the NUL, but the pair for \n would need two more bytes, so the work
  // stops after c.
  end = strcatrn(b3, sizeof b3, "c\nd");
  EXPECT_STREQ(b3, "abc");
  EXPECT_EQ(end, b3 + 3);
  char b4[5] = "ab";
  // Plain characters are copied until only the NUL fits.
  strcatrn(b4, sizeof b4, "cdef");
  EXPECT_STREQ(b4, "abcd");
}

// ---- Header line -----------------------------------------------------------

TEST(Util, InitHeader) {
  char line[100];
  std::memset(line, '#', sizeof line);
  EXPECT_EQ(init_header(line, sizeof line, "C:\\DIR\\INPUT.TXT", "out.txt"), line);
  // The header is 72 characters. From column 0 come the two upper-cased file names, each followed
  // by a blank, then blanks up to column 51, then a 21-character date ending in a newline.
  ASSERT_EQ(std::strlen(line), 72u);
  EXPECT_EQ(std::string(line, 18), "INPUT.TXT OUT.TXT ");
  EXPECT_EQ(std::string(line + 18, 33), std::string(33, ' '));
  // "Dec 14 05:11:58 2026\n" ending at column 71.
  // A month's name, a day of the month, hours, minutes and seconds in
  // their ranges, a year.
  const std::string date(line + 51);
  // ShapeAt must report a match over the whole date string.
  ASSERT_EQ(masked::ShapeAt(date, 0, "Aaa _9 99:99:99 9999\n"), date.size()) << date;
  bool month = false;
  for (const char* m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
    month = month || date.compare(0, 3, m) == 0;
  }
  EXPECT_TRUE(month) << date;
  // The day's first digit is a blank or 1 to 3, and the tens digits of hours, minutes and seconds
  // are held to their ranges.
  EXPECT_NE(std::string(" 123").find(date[4]), std::string::npos) << date;
  EXPECT_LE(date[7], '2') << date;
  EXPECT_LE(date[10], '5') << date;
  EXPECT_LE(date[13], '6') << date;

  struct Case {
    const char* first;
    const char* second;
    const char* want;
  } cases[] = {
      {"averylongname.txt", nullptr, "AVERYLON.TXT "},  // cut to 8
      {"dir/averylongname.txt", nullptr, "AVERYLO.TXT "},  // 7 with a directory
      {"d\\sub/Mixed.Case", "x", "MIXED.CASE X."},
      {"noext", nullptr, "NOEXT. "},
  };
  // The base name is cut to 8 characters, or to 7 when a directory comes before it. A name without
  // an extension gets a dot, and the second name is upper-cased in the same way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    init_header(line, sizeof line, c.first, c.second);
    EXPECT_EQ(std::string(line, std::strlen(c.want)), c.want);
  }

  char small[20];
  // 20 bytes leave room for only 19 characters, so the line holds the name and blanks but no date.
  init_header(small, sizeof small, "a.b", nullptr);
  EXPECT_EQ(std::string(small), "A.B" + std::string(16, ' '));
}

// ---- Paths -----------------------------------------------------------------

TEST(Util, SplitPath) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\DIR\\NAME.TXT", "C:\\DIR", "\\NAME", "TXT"},
      {"/home/u/file.tar.gz", "/home/u", "/file.ta", "gz"},  // cut to 8 with the separator
      {"a/b\\c.d", "a/b", "\\c", "d"},
      {"A:B.C", "A", ":B", "C"},
      {"\\x.y", "", "\\x", "y"},             // separator at position 0
      {"name", "", "name", ""},
      {"longername", "", "longername", ""},  // without a dot the whole rest
      {".profile", "", ".profile", ""},      // a leading dot starts no extension
      {"dir/.rc", "dir", "/", "rc"},
      {"", "", "", ""},
  };
  // The separator stays at the front of the name, the directory loses it, and ext is what follows
  // the last dot, without the dot. With a dot present the name is cut to 8 characters; with none,
  // the whole rest is the name, uncut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    char dir[64], name[64], ext[64];
    SplitPath(c.path, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(ext, c.ext);
  }
  char dir[4], name[3];
  // Small buffers cut dir and name to their capacity minus one, and a null ext buffer is skipped.
  SplitPath("abcdef/xyz.q", dir, sizeof dir, name, sizeof name, nullptr, 0);
  EXPECT_STREQ(dir, "abc");
  EXPECT_STREQ(name, "/x");
}

TEST(Util, SetPathsep) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\DIR", "C:\\DIR/"}, {"C:\\DIR/", "C:\\DIR/"}, {"dir\\", "dir\\"}, {"/tmp", "/tmp/"}, {"", ""},
  };
  // A '/' is appended unless the text already ends in '/' or '\\'; an empty text stays empty.
  for (const Case& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_EQ(set_pathsep(buf, sizeof buf), buf);
    EXPECT_STREQ(buf, c.out);
  }
  char full[5] = "abcd";
  set_pathsep(full, sizeof full);  // no room: unchanged
  EXPECT_STREQ(full, "abcd");
}

TEST(Util, SetExt) {
  struct Case {
    const char* path;
    const char* ext;
    const char* want;
  } cases[] = {
      {"C:\\DIR\\NAME.TXT", ".PRO", "C:\\DIR\\NAME.PRO"},
      {"NAME", ".PRO", "NAME.PRO"},
      {"a.b.c", ".d", "a.b.d"},
      {"my.dir/name", ".x", "my.dir/name.x"},  // a dot in a directory is not touched
      {"my.dir\\name", ".x", "my.dir\\name.x"},
      {"", ".x", ".x"},
  };
  // Only the extension of the last path part is replaced; when there is none, the new one is
  // appended.
  for (const Case& c : cases) {
    char buf[64];
    EXPECT_EQ(SetExt(buf, sizeof buf, c.path, c.ext), buf);
    EXPECT_STREQ(buf, c.want);
  }
  char small[8];
  // An 8-byte buffer holds seven characters, so "report.dic" is cut to "report.".
  SetExt(small, sizeof small, "report.txt", ".dic");
  EXPECT_STREQ(small, "report.");
  char same[32] = "name.txt";
  SetExt(same, sizeof same, same, ".pro");  // in place
  EXPECT_STREQ(same, "name.pro");
}

TEST(Util, FileNameAndExtension) {
  struct Case {
    const char* path;
    const char* name;  // offset given by the expected text
    const char* ext;
  } cases[] = {
      {"C:\\DIR\\NAME.TXT", "NAME.TXT", ".TXT"},
      {"A:B", "B", nullptr},
      {"NAME", "NAME", nullptr},
      {"dir.d/file", "file", nullptr},
      {"a\\b/c.e", "c.e", ".e"},
      {"a/b\\c", "c", nullptr},
      {"x:dir/f.tar.gz", "f.tar.gz", ".gz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // GetFileName returns what follows the last '/', '\\' or ':'. GetExt returns the last dot of
    // that part together with the dot, or null when that part has none.
    const char* n = GetFileName(c.path);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n, c.name);
    EXPECT_EQ(n, c.path + std::strlen(c.path) - std::strlen(c.name));  // points into the path
    const char* e = GetExt(c.path);
    if (c.ext == nullptr) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_STREQ(e, c.ext);
    }
  }
  EXPECT_EQ(GetFileName(nullptr), nullptr);
  EXPECT_EQ(GetExt(nullptr), nullptr);
}

TEST(Util, HasWildCards) {
  // The result is 1 when the text has a '*' or '?' and 0 otherwise, including for null.
  EXPECT_EQ(HasWildCards("*.*"), 1);
  EXPECT_EQ(HasWildCards("a?c"), 1);
  EXPECT_EQ(HasWildCards("abc"), 0);
  EXPECT_EQ(HasWildCards(""), 0);
  EXPECT_EQ(HasWildCards(nullptr), 0);
}

// ---- Numbers ---------------------------------------------------------------

TEST(Util, HexToByte) {
  // Exactly two hex digits of either case are read and anything after them is ignored. A bad digit
  // or a text shorter than two characters gives 0.
  EXPECT_EQ(hex_to_byte("1f"), 0x1F);
  EXPECT_EQ(hex_to_byte("FFx"), 0xFF);
  EXPECT_EQ(hex_to_byte("0a"), 0x0A);
  EXPECT_EQ(hex_to_byte("g1"), 0);
  EXPECT_EQ(hex_to_byte("1"), 0);
  EXPECT_EQ(hex_to_byte(""), 0);
  EXPECT_EQ(hex_to_byte(nullptr), 0);
}

TEST(Util, ConvertNumbers) {
  struct Case {
    const char* text;
    short value;
    long lvalue;
    const char* messages;  // what goes to the standard error stream
  } cases[] = {
      {"$1F", 31, 31, ""},
      {"12a", 12, 12, "\nError: Invalid decimal digit a.\n"},
      {"$1g2", 1, 1, "\nError: Invalid hexadecimal digit g.\n"},
      {"7x%d", 7, 7, "\nError: Invalid decimal digit x.\n\nError: Invalid decimal digit %.\n"
                     "\nError: Invalid decimal digit d.\n"},
      {"25 x", 25, 25, ""},  // only up to the first blank is checked
      {"-5", -5, -5, "\nError: Invalid decimal digit -.\n"},
      {"$FFFF", -1, 65535, ""},
      {"$FFFFFFFF", -1, -1, ""},  // 32-bit like the original long
      {"70000", 4464, 70000, ""},
      {"1234567890123456", -1, 2147483647, ""},  // first 12 characters, held to 32 bits
      {"", 0, 0, ""},
  };
  // A leading '$' selects hexadecimal. The value stops at the first bad character, but every bad
  // character up to the first blank is reported. So 7x%d gives 7 and three messages, while $1g2
  // gives 1 and one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    // convert_number keeps the low 16 bits as a signed short, so 70000 - 65536 = 4464 and $FFFF
    // gives -1.
    EXPECT_EQ(convert_number(c.text), c.value);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
    testing::internal::CaptureStderr();
    EXPECT_EQ(convert_lnumber(c.text), c.lvalue);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
  }
  EXPECT_EQ(convert_number(nullptr), 0);
}

TEST(Util, ParseDecimalIsHeldToThe32BitRange) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"258", 258},          {" -7x", -7},           {"+12", 12},
               {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"2147483648", INT32_MAX},
               {"-2147483648", INT32_MIN}, {"x1", 0},            {"", 0}};
  // Leading blanks and a sign are accepted and reading stops at the first non-digit; values
  // outside the 32-bit range are held at INT32_MIN or INT32_MAX.
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

// ---- Console prompts -------------------------------------------------------

// Runs f with standard input reading the given text.
template <typename F>
short WithInput(const std::string& input, F f) {
  // The input goes to a temporary file and stdin is pointed at it with freopen. Afterwards the
  // saved descriptor is put back with dup2, so later tests read the real stdin.
  char path[] = "/tmp/concept_util_inXXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  std::fflush(stdin);
  int saved = dup(STDIN_FILENO);
  FILE* in = std::freopen(path, "r", stdin);
  EXPECT_NE(in, nullptr);
  short r = f();
  dup2(saved, STDIN_FILENO);
  close(saved);
  // The prompt may have reached end of file, so that flag is cleared before stdin is used again.
  clearerr(stdin);
  unlink(path);
  return r;
}

TEST(Util, Prompts) {
  testing::internal::CaptureStderr();
  // msg_box prints its text as is, with no format expansion, between two newlines.
  msg_box("hello %s");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nhello %s\n");

  struct Case {
    const char* input;
    short answer;
  } cases[] = {{"y", 6}, {"Y\n", 6}, {"c", 2}, {"C", 2}, {"n", 7}, {"\n", 7}, {"", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WithInput(c.input, [] { return MsgBox("Save?"); }), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nSave? >");
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(WithInput("y", [] { return Message_Box("Overwrite?", "out.txt"); }), 6);
  // Message_Box puts its second argument before the text, joined by " - ".
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nout.txt - Overwrite? >");
}

// ---- Files -----------------------------------------------------------------

class UtilFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/concept_utilXXXXXX";
    // Each test gets its own new directory, so files never carry over between tests.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string Path(const char* name) const { return dir + "/" + name; }
  void Put(const char* name, const std::string& data) const {
    std::ofstream(Path(name), std::ios::binary) << data;
  }
  std::string Get(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const char* name) const { return access(Path(name).c_str(), F_OK) == 0; }

  std::string dir;
};

TEST_F(UtilFiles, DescriptorAndStreamWrappers) {
  const std::string winname = dir + "\\f.bin";  // '\\' works as a separator
  int fd = zr_misc_file_create(winname.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(zr_misc_file_write(fd, "hello", 5), 5);
  EXPECT_EQ(zr_misc_file_tell(fd), 5);
  EXPECT_EQ(zr_misc_file_lseek(fd, 1, SEEK_SET), 1);
  char buf[8] = {};
  EXPECT_EQ(zr_misc_file_read(fd, buf, 3), 3);
  EXPECT_STREQ(buf, "ell");
  EXPECT_EQ(zr_misc_file_close(fd), 0);

  // Mode 0 opens read-only, so a write must fail with -1.
  fd = zr_misc_file_open(winname.c_str(), 0);  // read-only
  ASSERT_GE(fd, 0);
  EXPECT_EQ(zr_misc_file_write(fd, "x", 1), -1);
  zr_misc_file_close(fd);
  // A missing file gives a negative descriptor.
  EXPECT_LT(zr_misc_file_open(Path("missing").c_str(), 0), 0);

  FILE* f = zr_misc_file_fopen(winname.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(zr_misc_file_fseek(f, 2, SEEK_SET), 0);
  EXPECT_EQ(zr_misc_file_ftell(f), 2);
  EXPECT_EQ(zr_misc_file_fclose(f), 0);

  // Both names use '\\', and the data must arrive under the new name.
  EXPECT_EQ(zr_misc_file_rename(winname.c_str(), (dir + "\\g.bin").c_str()), 0);
  EXPECT_EQ(Get("g.bin"), "hello");
  EXPECT_EQ(zr_misc_file_unlink(Path("g.bin").c_str()), 0);
  EXPECT_FALSE(Exists("g.bin"));
}

TEST_F(UtilFiles, FlushCommitsTheStream) {
  FILE* f = zr_misc_file_fopen(Path("s.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("buffered", f);
  // Before the flush the data is still in the stream buffer, so the file on disk is empty.
  EXPECT_EQ(Get("s.txt"), "");
  EXPECT_EQ(zr_misc_flflush(f), 0);
  EXPECT_EQ(Get("s.txt"), "buffered");
  std::fputs(" more", f);  // the stream stays usable
  zr_misc_file_fclose(f);
  EXPECT_EQ(Get("s.txt"), "buffered more");
  // A null stream gives -1.
  EXPECT_EQ(zr_misc_flflush(nullptr), -1);
}

TEST_F(UtilFiles, NotEmptyFile) {
  Put("empty", "");
  Put("full", "x");
  // The result is -1 for a missing file or a null name, 0 for an empty file and 1 for a file with
  // data.
  EXPECT_EQ(zr_misc_not_empty_file(Path("missing").c_str()), -1);
  EXPECT_EQ(zr_misc_not_empty_file(Path("empty").c_str()), 0);
  EXPECT_EQ(zr_misc_not_empty_file(Path("full").c_str()), 1);
  EXPECT_EQ(zr_misc_not_empty_file(nullptr), -1);
}

TEST_F(UtilFiles, FileCopy) {
  std::string data;
  for (int i = 0; i < 40000; ++i) data += static_cast<char>(i * 7 % 256);  // more than one buffer
  Put("src", data);
  EXPECT_EQ(zr_misc_file_copy(Path("src").c_str(), Path("dst").c_str()), 0);
  EXPECT_EQ(Get("dst"), data);

  Put("empty", "");
  Put("old", "previous content");
  // Copying an empty file over an existing one leaves it empty.
  EXPECT_EQ(zr_misc_file_copy(Path("empty").c_str(), Path("old").c_str()), 0);
  EXPECT_EQ(Get("old"), "");

  // Errors come back as errno values and success as 0. A missing source creates no destination,
  // and a missing destination directory also gives ENOENT.
  EXPECT_EQ(zr_misc_file_copy(Path("missing").c_str(), Path("d2").c_str()), ENOENT);
  EXPECT_FALSE(Exists("d2"));
  EXPECT_EQ(zr_misc_file_copy(Path("src").c_str(), Path("nodir/d3").c_str()), ENOENT);

  // Onto itself: refused, the data stays.
  EXPECT_EQ(zr_misc_file_copy(Path("src").c_str(), (dir + "/./src").c_str()), EINVAL);
  EXPECT_EQ(Get("src"), data);

  // A read error removes the destination (a directory cannot be read).
  mkdir(Path("sub").c_str(), 0700);
  EXPECT_EQ(zr_misc_file_copy(Path("sub").c_str(), Path("d4").c_str()), EISDIR);
  EXPECT_FALSE(Exists("d4"));
}

TEST(Util, Memory) {
  char* s = zr_misc_strdup("abc");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "abc");
  // Growing the block keeps its contents.
  s = static_cast<char*>(zr_misc_realloc(s, 10));
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "abc");
  zr_misc_free(s);
  // The 4 by 4 call must give 16 zeroed bytes.
  auto* z = static_cast<unsigned char*>(zr_misc_calloc(4, 4));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(z[i], 0);
  zr_misc_free(z);
  // A null source duplicates to null.
  EXPECT_EQ(zr_misc_strdup(nullptr), nullptr);
}

}  // namespace
