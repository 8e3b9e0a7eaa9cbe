/*
 * Tests CFindBuffer, a list of lines held in one text that begins with "\r\n" and ends every line
 * in "\r\n". The tests cover whole-line and prefix search, loading files with any line ending
 * under a 15999-byte limit, and "key=replacement" lines applied by ChangeWord and Replace. They
 * also cover iteration with First and Next, saving, and the length limits of Add and Concat.
 * TempDir gives the tests a private directory in /tmp and deletes every path it handed out. Keys
 * flattens an iteration so a test can compare the whole key order in one string.
 */
#include "foundation/findbuffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// CONCEPT_FIXTURES is a compile-time definition that names the directory holding words.not and
// changes.cha.
const std::string kFixtures = std::string(CONCEPT_FIXTURES) + "/foundation/";

// The destructor removes only paths that came from Name or Write, then the directory; rmdir fails
// on a non-empty directory.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/concept_findbufXXXXXX";
    // mkdtemp rewrites the XXXXXX in tmpl in place. On failure path_ is empty and later names
    // become "/name".
    path_ = mkdtemp(tmpl) != nullptr ? tmpl : "";
  }
  ~TempDir() {
    // Paths that were only named and never created fail to remove, and that failure is ignored.
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(path_.c_str());
  }
  // Registers the path for cleanup even when no file is made, as with the missing-file and FIFO
  // cases.
  std::string Name(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string full = Name(name);
    // Binary mode keeps CR and LF bytes exactly as given, so the line-end cases reach Load
    // unchanged.
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
    return full;
  }
  static std::string Read(const std::string& full) {
    std::string s;
    std::FILE* f = std::fopen(full.c_str(), "rb");
    // The marker tells a missing file apart from an empty one.
    if (f == nullptr) return "<missing>";
    int c;
    while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Every key in list order, joined by "|".
std::string Keys(CFindBuffer& fb) {
  std::string s;
  // 300 bytes is more than the longest key used here, which has 253 characters.
  char out[300];
  bool first = true;
  for (char* k = fb.First(out, sizeof out); k != nullptr; k = fb.Next(out, sizeof out)) {
    if (!first) s += "|";
    s += k;
    first = false;
  }
  return s;
}

// The cases show that mode 0 matches a whole line case-sensitively and mode 2 matches the start of
// a line. "alp" finds "alpha" but "lpha" does not. A null or empty word is never found.
TEST(FindBuffer, SearchModesOnAWordsList) {
  CFindBuffer fb(0);
  ASSERT_EQ(fb.Load((kFixtures + "words.not").c_str()), 0);
  struct Case {
    const char* word;
    short mode;
    bool found;
  };
  const Case cases[] = {
      {"alpha", 0, true}, {"beta", 0, true},  {"alp", 0, false}, {"alp", 2, true},
      {"Alpha", 0, false}, {"lpha", 2, false}, {"alpha", 1, false}, {"", 0, false},
      {nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word != nullptr ? c.word : "(null)") + " mode " +
                 std::to_string(c.mode));
    char* hit = fb.Find(c.word, c.mode);
    EXPECT_EQ(hit != nullptr, c.found);
    if (hit != nullptr) {
      // A hit points at the matching line inside the list, so its first strlen(word) bytes equal
      // the word.
      EXPECT_EQ(std::strncmp(hit, c.word, std::strlen(c.word)), 0);
    }
    if (c.mode == 0) {
      // The one-argument Find returns 1 or 0 and must agree with a mode-0 search.
      EXPECT_EQ(fb.Find(c.word), c.found ? 1 : 0);
    }
  }
  EXPECT_EQ(zr_comm_find_word_in_buffer(nullptr, "alpha", 0), nullptr);
}

// Load turns CR LF, a bare LF and a lone CR into CR LF, puts "\r\n" first and ends an unterminated
// last line. It keeps blank lines inside the list but drops trailing blank lines and blanks at the
// end of the last line.
TEST(FindBuffer, LoadTakesEveryKindOfLineEnd) {
  struct Case {
    const char* label;
    std::string content;
    const char* text;  // the list text after loading
  };
  const Case cases[] = {
      {"crlf", "alpha\r\nbeta\r\n", "\r\nalpha\r\nbeta\r\n"},
      {"bare lf", "alpha\nbeta\n", "\r\nalpha\r\nbeta\r\n"},
      {"lone cr", "alpha\rbeta\r", "\r\nalpha\r\nbeta\r\n"},
      {"mixed, no final line end", "alpha\nbeta\r\ngamma\rdelta", "\r\nalpha\r\nbeta\r\ngamma\r\ndelta\r\n"},
      {"blank line kept inside", "alpha\n\nbeta\n", "\r\nalpha\r\n\r\nbeta\r\n"},
      {"trailing blank lines and blanks", "alpha \r\n\r\n \t\n \n", "\r\nalpha\r\n"},
      {"only white space", " \r\n\t\n", "\r\n"},
      {"empty file", "", "\r\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CFindBuffer fb;
    ASSERT_EQ(fb.Load(dir.Write("list.not", c.content).c_str()), 0);
    EXPECT_STREQ(fb.list, c.text);
  }
  CFindBuffer fb;
  ASSERT_EQ(fb.Load(dir.Write("list.not", "alpha\nbeta\ngamma").c_str()), 0);
  EXPECT_EQ(fb.Find("alpha"), 1);
  EXPECT_EQ(fb.Find("beta"), 1);
  EXPECT_EQ(fb.Find("gamma"), 1);
  EXPECT_EQ(Keys(fb), "alpha|beta|gamma");
}

// Error codes: 202 for a file over the limit, 195 for a path that is not a readable regular file,
// 196 for a null name.
TEST(FindBuffer, FileSizeLimitAndLoadErrors) {
  TempDir dir;
  CFindBuffer fb;
  // 15999 bytes: "w\r\n" lines and one final line.
  std::string fits;
  while (fits.size() + 3 <= 15990) fits += "w\r\n";
  // The loop stops at 15990 bytes (5330 lines of "w\r\n"), so last holds 9 'z' characters.
  const std::string last(15999 - fits.size(), 'z');
  fits += last;
  ASSERT_EQ(fits.size(), 15999u);
  EXPECT_EQ(fb.Load(dir.Write("fits.not", fits).c_str()), 0);
  EXPECT_EQ(fb.Find(last.c_str()), 1);
  EXPECT_EQ(fb.Find("w"), 1);

  // One more byte makes 16000, which is refused. The list is emptied to "\r\n".
  EXPECT_EQ(fb.Load(dir.Write("big.not", fits + "z").c_str()), 202);
  EXPECT_STREQ(fb.list, "\r\n");  // left empty
  EXPECT_EQ(fb.First(nullptr, 0), nullptr);

  fb.SetModified(1);
  EXPECT_EQ(fb.Load(dir.Name("missing.not").c_str()), 195);
  // A failed Load clears the modified flag.
  EXPECT_EQ(fb.GetModified(), 0);
  EXPECT_EQ(fb.Load(nullptr), 196);
  EXPECT_EQ(fb.Load("/tmp"), 195);  // a directory
  EXPECT_EQ(fb.Load("/dev/zero"), 195);  // a device
  ASSERT_EQ(mkfifo(dir.Name("fifo.not").c_str(), 0600), 0);
  // A read open on a FIFO with no writer would block, so returning 195 also keeps the test from
  // hanging.
  EXPECT_EQ(fb.Load(dir.Name("fifo.not").c_str()), 195);  // a FIFO, not waited on
  EXPECT_STREQ(fb.list, "\r\n");

  char dest[8];
  // A file as long as the destination is refused. A shorter one is copied and terminated.
  EXPECT_EQ(LoadBuffer_(dir.Write("eight.not", "12345678").c_str(), dest, sizeof dest), 202);
  EXPECT_EQ(LoadBuffer_(dir.Write("six.not", "123456").c_str(), dest, sizeof dest), 0);
  EXPECT_STREQ(dest, "123456");
  EXPECT_EQ(LoadBuffer_("x", nullptr, 0), 196);
}

TEST(FindBuffer, AFileOfBareLineFeedsWithinTheLimitLoadsWhole) {
  // 15999 bytes of one-letter lines: twice as long once every line ends in
  // CR LF, more than the default buffer holds.
  std::string content;
  while (content.size() + 2 < 15999) content += "a\n";
  content += "b";
  ASSERT_EQ(content.size(), 15999u);
  TempDir dir;
  CFindBuffer fb;
  ASSERT_EQ(fb.Load(dir.Write("lf.not", content).c_str()), 0);
  // "\r\n" + 7999 × "a\r\n" + "b\r\n" = 2 + 23997 + 3 = 24002 characters.
  EXPECT_EQ(std::strlen(fb.list), 2 + 7999 * 3 + 3u);
  EXPECT_GE(fb.size, std::strlen(fb.list) + 1);
  EXPECT_EQ(fb.Find("b"), 1);
  // The list text is over the limit of the growing operations.
  EXPECT_EQ(fb.Add("c"), 0);
  EXPECT_EQ(fb.Concat("c"), 0);
}

// Each list line is "key=replacement". A key inside the text is replaced, and the inserted text is
// not searched again, so "a=aa" turns "aba" into "aabaa". A key with no "=" is deleted. With "ab"
// before "cd=Z", "abcd" becomes "Z". With the order swapped it becomes "cd".
TEST(FindBuffer, ChangeWordAppliesSubstitutionsInListOrder) {
  struct Case {
    const char* label;
    const char* list;  // list text as SetBuffer takes it
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"replace", "colour=color\r\ntravelled=traveled\r\n", "colours", "colors"},
      {"replace inside", "colour=color\r\ntravelled=traveled\r\n", "untravelled", "untraveled"},
      {"unchanged", "colour=color\r\ntravelled=traveled\r\n", "grey", "grey"},
      {"first entry wins, not the longest", "ab=X\r\nabc=Y\r\n", "abcd", "Xcd"},
      {"empty replacement deletes", "word=\r\n", "a word, words", "a , s"},
      {"blank line changes nothing", "\r\n", "text", "text"},
      {"replaced text is not searched again", "a=aa\r\n", "aba", "aabaa"},
      {"key without = is dropped", "x\r\n", "xyx", "y"},
      {"after a drop only later entries", "ab\r\ncd=Z\r\n", "abcd", "Z"},
      {"earlier entries wait for the next step", "cd=Z\r\nab\r\n", "abcd", "cd"},
      {"empty list", "", "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CFindBuffer fb(1);
    ASSERT_EQ(fb.SetBuffer(c.list), 1);
    char out[64] = "junk";
    // ChangeWord returns its output buffer and overwrites whatever it held.
    EXPECT_EQ(ChangeWord(&fb, c.text, out, sizeof out), out);
    EXPECT_STREQ(out, c.result);
  }
  CFindBuffer fb(1);
  ASSERT_EQ(fb.Load((kFixtures + "changes.cha").c_str()), 0);
  char out[64];
  EXPECT_STREQ(ChangeWord(&fb, "travelled colours", out, sizeof out), "traveled colors");
  // A null list copies the text unchanged, a null text gives an empty result, and a null output
  // gives nullptr.
  EXPECT_STREQ(ChangeWord(nullptr, "colours", out, sizeof out), "colours");
  EXPECT_STREQ(ChangeWord(&fb, nullptr, out, sizeof out), "");
  EXPECT_EQ(ChangeWord(&fb, "colours", nullptr, 0), nullptr);
}

// The same list edited between two tokens: each token is changed by the list
// as it stands then, whether it grew, or a byte changed in place.
TEST(FindBuffer, ChangeWordFollowsAListEditedBetweenCalls) {
  CFindBuffer fb(1);
  ASSERT_EQ(fb.SetBuffer("colour=color\r\n"), 1);
  char out[64];
  // The walk position fb.pos is left in the list after a call, and the next calls must still
  // follow the list's current text.
  EXPECT_STREQ(ChangeWord(&fb, "grey colour.", out, sizeof out), "grey color.");
  // A walk that matched nothing stops at the list's last line feed.
  EXPECT_EQ(fb.pos, fb.list + std::strlen(fb.list) - 1);
  ASSERT_EQ(fb.SetBuffer("colour=color\r\ngrey=gray\r\n"), 1);
  EXPECT_STREQ(ChangeWord(&fb, "grey colour", out, sizeof out), "gray color");
  char* g = std::strstr(fb.list, "grey");
  ASSERT_NE(g, nullptr);
  g[0] = 'h';  // "hrey=gray": same length, another first letter
  // After the edit "grey" has no entry and "hrey" maps to "gray", so nothing from the earlier call
  // is reused.
  EXPECT_STREQ(ChangeWord(&fb, "grey hrey.", out, sizeof out), "grey gray.");
  EXPECT_EQ(fb.pos, fb.list + std::strlen(fb.list) - 1);
}

TEST(FindBuffer, ChangeWordCutsAtAWholeStep) {
  CFindBuffer fb(1);
  ASSERT_EQ(fb.SetBuffer("colour=color\r\n"), 1);
  struct Case {
    std::size_t cap;
    const char* result;
  };
  // "color" needs 6 bytes with its NUL, so capacity 5 gives "". A replacement is written whole or
  // not at all, and each copied character needs room for itself and the NUL.
  const Case cases[] = {{1, ""}, {5, ""}, {6, "color"}, {7, "colors"}, {64, "colors"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    // The extra '#' byte at index cap catches any write past the capacity.
    std::vector<char> out(c.cap + 1, '#');
    ChangeWord(&fb, "colours", out.data(), c.cap);
    EXPECT_STREQ(out.data(), c.result);
    EXPECT_EQ(out[c.cap], '#');  // nothing past the capacity
  }
}

TEST(FindBuffer, ReplaceFindsTheFirstLineOfTheKeyAndCounts) {
  CFindBuffer fb(1);
  // "a" has to match the line "a=1" and not "ab=2". Only the first line with that key counts.
  ASSERT_EQ(fb.SetBuffer("a=1\r\nab=2\r\na=3\r\nlong=abcdef\r\n"), 1);
  char out[8] = "junk";
  // Replace returns a pointer into the list at the replacement. It copies the replacement into
  // out, cut to the capacity, and adds one to the corrected count for each hit.
  char* r = fb.Replace("a", out, sizeof out);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(*r, '1');
  EXPECT_GE(r, fb.list);  // a position inside the list text
  EXPECT_STREQ(out, "1");
  EXPECT_EQ(fb.GetCorrected(), 1);

  // A miss empties out and leaves the count as it was.
  EXPECT_EQ(fb.Replace("missing", out, sizeof out), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(fb.GetCorrected(), 1);

  char small[4];
  ASSERT_NE(fb.Replace("long", small, sizeof small), nullptr);
  EXPECT_STREQ(small, "abc");
  // Without an output buffer the pointer is still returned and the hit is still counted, which
  // brings the count to 3.
  EXPECT_NE(fb.Replace("ab"), nullptr);  // no output buffer
  EXPECT_EQ(fb.GetCorrected(), 3);
  fb.Free();
  EXPECT_EQ(fb.GetCorrected(), 0);
}

// First on an empty list returns nullptr and empties out. Next keeps returning nullptr after the
// last key.
TEST(FindBuffer, IterationOverKeys) {
  CFindBuffer fb;
  char out[8] = "junk";
  EXPECT_EQ(fb.First(out, sizeof out), nullptr);  // empty list
  EXPECT_STREQ(out, "");

  ASSERT_EQ(fb.SetBuffer("only=one\r\n"), 1);
  EXPECT_EQ(fb.First(out, sizeof out), out);
  EXPECT_STREQ(out, "only");
  EXPECT_EQ(fb.Next(out, sizeof out), nullptr);
  EXPECT_EQ(fb.Next(out, sizeof out), nullptr);

  ASSERT_EQ(fb.SetBuffer("x=1\r\n\r\ny\r\nlongerkey\r\n"), 1);
  // The key is the text before "=", or the whole line. A blank line gives an empty key.
  EXPECT_EQ(Keys(fb), "x||y|longerkey");
  EXPECT_STREQ(fb.First(out, sizeof out), "x");
  fb.Next(out, sizeof out);
  fb.Next(out, sizeof out);
  // With 8 bytes at most 7 characters of the key are kept.
  EXPECT_STREQ(fb.Next(out, sizeof out), "longerk");  // cut to the capacity
}

TEST(FindBuffer, LineHelpers) {
  CFindBuffer fb;
  char out[8] = "keep";
  EXPECT_EQ(fb.GetWordFor(nullptr, out, sizeof out), out);
  EXPECT_STREQ(out, "keep");
  // GetWordFor takes a pointer to the line end before a line and copies the text up to "=". A bare
  // "\n" with no line after it gives nullptr, and a null pointer leaves out unchanged.
  EXPECT_STREQ(fb.GetWordFor("\nkey=val\r\n", out, sizeof out), "key");
  EXPECT_STREQ(fb.GetWordFor("\r\n", out, sizeof out), "");
  EXPECT_EQ(fb.GetWordFor("\n", out, sizeof out), nullptr);

  const char line[] = "\nkey=a=b\r\nnext=x\r\n";
  char* to = fb.GetWordTo(line, out, sizeof out);
  // GetWordTo returns the position just after the first "=", line + 5, and copies the rest of the
  // line, including any later "=".
  EXPECT_EQ(to, line + 5);
  EXPECT_STREQ(out, "a=b");
  // A line with no "=" gives nullptr and empties out.
  EXPECT_EQ(fb.GetWordTo("\nword\r\nnext=x\r\n", out, sizeof out), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(fb.GetWordTo(nullptr, out, sizeof out), nullptr);
}

TEST(FindBuffer, SaveAndReload) {
  TempDir dir;
  CFindBuffer fb;
  std::string name = dir.Name("saved.not");
  // Code 196 with an empty list creates no file, as the stat check confirms.
  EXPECT_EQ(fb.Save(name.c_str()), 196);  // empty list: no file
  struct stat st;
  EXPECT_NE(stat(name.c_str(), &st), 0);

  ASSERT_EQ(fb.SetBuffer("\r\n\r\nalpha\r\nkey=value\r\n"), 1);
  EXPECT_EQ(fb.GetModified(), 1);
  EXPECT_EQ(fb.Save(nullptr), 196);
  EXPECT_EQ(fb.Save("/nonexistent/dir/saved.not"), 195);
  fb.SetModified(1);
  // Saving clears the modified flag, and the leading blank lines are not written.
  EXPECT_EQ(fb.Save(name.c_str()), 0);
  EXPECT_EQ(fb.GetModified(), 0);
  EXPECT_EQ(TempDir::Read(name), "alpha\r\nkey=value\r\n");  // from the first non-blank

  CFindBuffer back;
  ASSERT_EQ(back.Load(name.c_str()), 0);
  // Reloading restores the "\r\n" at the start, so the text round-trips apart from the dropped
  // blank lines.
  EXPECT_STREQ(back.list, "\r\nalpha\r\nkey=value\r\n");
  char out[16];
  EXPECT_NE(back.Replace("key", out, sizeof out), nullptr);
  EXPECT_STREQ(out, "value");
}

// Add refuses a null, empty or whitespace-only word and a 255-character word, but takes 253
// characters. A word that is already present returns 1 without being added again.
TEST(FindBuffer, AddAndConcatLimits) {
  CFindBuffer fb;
  EXPECT_EQ(fb.Add(nullptr), 0);
  EXPECT_EQ(fb.Add(""), 0);
  EXPECT_EQ(fb.Add(" \t"), 0);
  EXPECT_EQ(fb.Add("alpha"), 1);
  EXPECT_EQ(fb.Add("alpha"), 1);  // present: not added again
  EXPECT_EQ(fb.Add(std::string(255, 'x').c_str()), 0);
  EXPECT_EQ(fb.Add(std::string(253, 'y').c_str()), 1);
  EXPECT_EQ(fb.Find(std::string(253, 'y').c_str()), 1);
  EXPECT_EQ(fb.Add("key", "value"), 1);
  // The presence check for a key and value is a whole-line lookup of the key alone. "key" is not a
  // line, so a second "key=..." line is appended. "alpha" is a line, so it is not added again.
  EXPECT_EQ(fb.Add("key", "other"), 1);  // mode 0 look-up: "key" is no whole line
  EXPECT_EQ(fb.Add("alpha", "x"), 1);     // a line equal to the key exists
  EXPECT_EQ(fb.Add(nullptr, "x"), 0);
  // A null replacement still adds the key, and Replace then yields an empty string.
  EXPECT_EQ(fb.Add("k2", nullptr), 1);
  EXPECT_EQ(Keys(fb), "alpha|" + std::string(253, 'y') + "|key|key|k2");
  char out[8];
  EXPECT_NE(fb.Replace("key", out, sizeof out), nullptr);
  EXPECT_STREQ(out, "value");
  EXPECT_NE(fb.Replace("k2", out, sizeof out), nullptr);
  EXPECT_STREQ(out, "");

  EXPECT_EQ(fb.Concat(nullptr), 0);
  EXPECT_EQ(fb.Concat(""), 0);
  // Concat appends raw text of at most 511 characters.
  EXPECT_EQ(fb.Concat(std::string(512, 'c').c_str()), 0);
  EXPECT_EQ(fb.Concat(std::string(511, 'c').c_str()), 1);
  EXPECT_EQ(fb.Concat("\r\n"), 1);

  // Fill the text up to the limit: 15999 characters are allowed, 16000 not.
  std::size_t len = std::strlen(fb.list);
  // Adds 511 characters at a time while one more chunk would stay under kMaxText.
  while (len + 511 < CFindBuffer::kMaxText) {
    ASSERT_EQ(fb.Concat(std::string(511, 'f').c_str()), 1);
    len += 511;
  }
  // Leave room for 100 more characters.
  ASSERT_EQ(fb.Concat(std::string(CFindBuffer::kMaxText - 1 - len - 100, 'f').c_str()), 1);
  EXPECT_EQ(fb.Concat(std::string(101, 'g').c_str()), 0);
  // "k=" plus 97 characters plus CR LF is 101 characters, one too many.
  EXPECT_EQ(fb.Add("k", std::string(97, 'r').c_str()), 0);  // the replacement counts too
  EXPECT_EQ(fb.Add(std::string(99, 'h').c_str()), 0);
  // 98 characters plus CR LF is exactly the 100 left, so the text reaches kMaxText - 1.
  EXPECT_EQ(fb.Add(std::string(98, 'h').c_str()), 1);
  EXPECT_EQ(std::strlen(fb.list), CFindBuffer::kMaxText - 1);
  EXPECT_EQ(fb.Concat("z"), 0);
  EXPECT_LT(std::strlen(fb.list), fb.size);
}

TEST(FindBuffer, LongReplacementIsRefusedNotWrittenPastTheBuffer) {
  CFindBuffer fb;
  ASSERT_EQ(fb.Allocate(0), 1);
  std::string filler(15000, 'f');
  // SetBuffer adds only the leading "\r\n" to text without line ends, giving 15002 characters.
  ASSERT_EQ(fb.SetBuffer(filler.c_str()), 1);
  // The key fits below the limit, the replacement does not.
  EXPECT_EQ(fb.Add("key", std::string(2000, 'r').c_str()), 0);
  EXPECT_EQ(std::strlen(fb.list), 15002u);
}

// Allocate(1) makes a small buffer, and a later Allocate leaves the existing one alone. Add and
// SetBuffer enlarge it when text needs more room.
TEST(FindBuffer, SmallAllocationGrowsAsNeeded) {
  CFindBuffer fb;
  ASSERT_EQ(fb.Allocate(1), 1);
  EXPECT_STREQ(fb.list, "\r\n");
  ASSERT_EQ(fb.Allocate(100), 1);  // a buffer exists: unchanged
  for (int i = 0; i < 50; ++i) ASSERT_EQ(fb.Add(("word" + std::to_string(i)).c_str()), 1);
  EXPECT_EQ(fb.Find("word49"), 1);
  ASSERT_EQ(fb.SetBuffer(std::string(3000, 's').c_str()), 1);
  EXPECT_EQ(std::strlen(fb.list), 3002u);
}

TEST(FindBuffer, SearchWordsBeyondTheKeyAreaFindNothing) {
  CFindBuffer fb;
  std::string w253(253, 'k');
  std::string w254(254, 'k');
  std::string text = "\r\n" + w254 + "\r\n" + w253 + "\r\n";
  ASSERT_EQ(fb.SetBuffer(text.c_str()), 1);
  // Keys up to 253 characters can be found. A 254-character search word is never matched, even
  // when the line exists.
  EXPECT_EQ(fb.Find(w253.c_str()), 1);
  EXPECT_EQ(fb.Find(w254.c_str()), 0);
  EXPECT_EQ(fb.Find(std::string(5000, 'k').c_str(), 2), nullptr);
  EXPECT_EQ(fb.Replace(w254.c_str()), nullptr);
}

TEST(FindBuffer, SetBufferAndLifecycle) {
  CFindBuffer fb(1);
  // The constructor argument is stored in kind, and no buffer exists until the first use.
  EXPECT_EQ(fb.kind, 1);
  EXPECT_EQ(fb.buffer, nullptr);
  EXPECT_EQ(fb.Find("x"), 0);  // a search allocates and finds nothing
  ASSERT_NE(fb.buffer, nullptr);
  EXPECT_EQ(fb.size, CFindBuffer::kDefaultSize);

  EXPECT_EQ(fb.SetBuffer(nullptr), 0);
  // A null text or one of 16000 characters is refused, and the modified flag is left unset.
  EXPECT_EQ(fb.SetBuffer(std::string(16000, 'x').c_str()), 0);
  EXPECT_EQ(fb.GetModified(), 0);
  ASSERT_EQ(fb.SetBuffer("a\r\n"), 1);
  EXPECT_STREQ(fb.list, "\r\na\r\n");
  // Text that already starts with "\r\n" is taken as it stands.
  ASSERT_EQ(fb.SetBuffer("\r\nb\r\n"), 1);
  EXPECT_STREQ(fb.list, "\r\nb\r\n");
  ASSERT_EQ(fb.SetBuffer(std::string(15999, 'x').c_str()), 1);
  EXPECT_EQ(fb.GetModified(), 1);

  EXPECT_STREQ(fb.Clear(), "\r\n");
  // Free releases the buffer, sets size to 0, clears the modified flag and the corrected count,
  // and keeps kind. GetBuffer still returns a buffer afterwards.
  EXPECT_EQ(fb.Free(), 0);
  EXPECT_EQ(fb.buffer, nullptr);
  EXPECT_EQ(fb.size, 0);
  EXPECT_EQ(fb.GetModified(), 0);
  EXPECT_EQ(fb.kind, 1);
  EXPECT_NE(fb.GetBuffer(), nullptr);
}

}  // namespace
