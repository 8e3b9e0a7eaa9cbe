/*
 * Tests CListFile, which reads a list file into an array of tagLIST_ITEM entries (a word, its
 * length and an optional second word) and then finds entries by prefix or by whole word. The file
 * is parsed line by line. Lines that do not start with a letter are skipped, the first token
 * becomes the word and the second token the partner word. Load returns 0 on success, 195 when the
 * path can't be read as an ordinary file, and 196 for a bad name or no usable entries. Find, First
 * and Next move a current item that GetWordFor and GetWordTo read. ListDir supplies throwaway
 * files for the cases that need their own content.
 */
#include "foundation/listfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// CONCEPT_FIXTURES is a string macro naming the fixture root, and the list files used here sit in
// its foundation subdirectory.
const std::string kListFixtures = std::string(CONCEPT_FIXTURES) + "/foundation/";

// A temporary directory for list files written by a test; removed at the end.
class ListDir {
 public:
  ListDir() {
    // mkdtemp replaces the XXXXXX in tmpl in place, so afterwards tmpl holds the name of the
    // directory it created.
    char tmpl[] = "/tmp/concept_listfileXXXXXX";
    path_ = mkdtemp(tmpl) != nullptr ? tmpl : "";
  }
  ~ListDir() {
    // rmdir removes only an empty directory, so every file written through Write is deleted first.
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& content) {
    std::string full = path_ + "/" + name;
    // Binary mode writes the content byte for byte, so the "\r\n" cases reach Load unchanged.
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
    files_.push_back(full);
    return full;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// The words (and second words, "-" for none) of the filled items.
std::string Dump(CListFile& lf) {
  // Walks until the first item with a null word and joins "word:to" pairs with '|'; a missing
  // second word shows as "-", for example "un:-|re:back".
  std::string s;
  for (tagLIST_ITEM* p = lf.GetList(); p != nullptr && p->word != nullptr; ++p) {
    if (!s.empty()) s += "|";
    s += p->word;
    s += ":";
    s += p->to != nullptr ? p->to : "-";
  }
  return s;
}

TEST(ListFile, LoadsEntriesAndSkipsCommentsBlanksAndNonLetters) {
  CListFile lf(0);
  ASSERT_EQ(lf.Load((kListFixtures + "prefixes.pre").c_str()), 0);
  // count is the number of entries Load found and filled the number of items it wrote.
  EXPECT_EQ(lf.count, 2);
  EXPECT_EQ(lf.filled, 2);
  EXPECT_EQ(Dump(lf), "un:-|re:back");
  EXPECT_EQ(lf.GetList()[0].len, 2);
  // count + 12 items, all after the filled ones zero.
  for (int i = 2; i < lf.count + 12; ++i) {
    EXPECT_EQ(lf.GetList()[i].word, nullptr) << i;
    EXPECT_EQ(lf.GetList()[i].to, nullptr) << i;
  }
  // After Load the current item is the first entry.
  EXPECT_EQ(lf.GetCurrentItem(), lf.GetList());
}

TEST(ListFile, FindByPrefixOrByWordIgnoringCase) {
  CListFile lf(0);
  ASSERT_EQ(lf.Load((kListFixtures + "prefixes.pre").c_str()), 0);
  struct Case {
    const char* name;
    short flag;
    const char* found;  // word of the item found, or null
    const char* to;     // its second word
  };
  // With flag 0 an item matches when its word is a prefix of the name, so "unhappy" finds "un" but
  // "u" finds nothing. With flag 1 the whole name must equal the word, ignoring case, so "UN" and
  // "Re" match and "unhappy" does not. Empty and null names find nothing.
  const Case cases[] = {
      {"unhappy", 0, "un", nullptr}, {"happy", 0, nullptr, nullptr}, {"un", 0, "un", nullptr},
      {"u", 0, nullptr, nullptr},    {"rebuild", 0, "re", "back"},   {"UN", 1, "un", nullptr},
      {"Re", 1, "re", "back"},       {"unhappy", 1, nullptr, nullptr}, {"", 0, nullptr, nullptr},
      {nullptr, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    tagLIST_ITEM* item = lf.Find(c.name, c.flag);
    // Find makes its result, null included, the current item that the GetWord calls below read.
    EXPECT_EQ(lf.GetCurrentItem(), item);
    char out[16] = "untouched";
    if (c.found == nullptr) {
      EXPECT_EQ(item, nullptr);
      // With no current item both getters return null and leave the buffer untouched.
      EXPECT_EQ(lf.GetWordFor(out, sizeof out), nullptr);
      EXPECT_EQ(lf.GetWordTo(out, sizeof out), nullptr);
      EXPECT_STREQ(out, "untouched");
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->word, c.found);
    EXPECT_STREQ(lf.GetWordFor(out, sizeof out), c.found);
    EXPECT_STREQ(out, c.found);
    if (c.to == nullptr) {
      // An item without a second word makes GetWordTo return null without writing.
      EXPECT_EQ(lf.GetWordTo(out, sizeof out), nullptr);
      EXPECT_STREQ(out, c.found);  // left untouched
    } else {
      EXPECT_STREQ(lf.GetWordTo(out, sizeof out), c.to);
      EXPECT_STREQ(out, c.to);
    }
  }
  // The free lookup function returns null for a null list.
  EXPECT_EQ(zr_comm_find_word_in_list(nullptr, "un", 0), nullptr);
}

TEST(ListFile, FirstMatchInFileOrderWins) {
  ListDir dir;
  CListFile lf;
  // Items are tried in file order, so "re" shadows "rever" for "reverse".
  ASSERT_EQ(lf.Load(dir.Write("l.pre", "re\nrever\n").c_str()), 0);
  tagLIST_ITEM* item = lf.Find("reverse", 0);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->word, "re");
}

TEST(ListFile, IterationCopiesBoundedAndStopsAtTheEnd) {
  CListFile lf;
  char out[8] = "junk";
  // Without an array, First returns null but still empties the buffer.
  EXPECT_EQ(lf.First(out, sizeof out), nullptr);  // no array
  EXPECT_STREQ(out, "");
  EXPECT_EQ(lf.Next(), nullptr);

  ASSERT_EQ(lf.Load((kListFixtures + "prefixes.pre").c_str()), 0);
  EXPECT_STREQ(lf.First(out, sizeof out), "un");
  EXPECT_STREQ(out, "un");
  EXPECT_STREQ(lf.Next(out, sizeof out), "re");
  // Called without arguments, GetWordTo returns the current item's second word.
  EXPECT_STREQ(lf.GetWordTo(), "back");
  // Past the last filled item, Next returns null and empties the buffer; further calls stay null,
  // and GetWordFor then has no word to return.
  EXPECT_EQ(lf.Next(out, sizeof out), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(lf.Next(out, sizeof out), nullptr);
  EXPECT_EQ(lf.GetWordFor(), nullptr);

  char small[2] = "x";
  // The copy is cut to size - 1 characters plus the NUL, but the return value is the full word; a
  // null buffer with size 0 is accepted.
  EXPECT_STREQ(lf.First(small, sizeof small), "un");  // returns the item's word
  EXPECT_STREQ(small, "u");                           // the copy is cut
  EXPECT_STREQ(lf.First(nullptr, 0), "un");
}

TEST(ListFile, LineEndsAndLastLineWithoutLineEnd) {
  struct Case {
    const char* label;
    std::string content;
    short code;
    const char* items;
  };
  // kMaxLine is the longest accepted line. Such a line loads whole, while one character more makes
  // the whole line be skipped up to its line end.
  const std::string longWord(CListFile::kMaxLine, 'w');  // exactly the longest line
  const std::string tooLong(CListFile::kMaxLine + 1, 'a');
  // Rows show CR being dropped, a tab separating tokens, tokens after the second being ignored,
  // and trailing blanks being removed. A line beginning with '*', a digit or blanks, or an empty
  // line, gives no entry, and a file with no entry at all returns 196.
  const Case cases[] = {
      {"crlf", "un\r\nre back\r\n", 0, "un:-|re:back"},
      {"lf", "un\nre back\n", 0, "un:-|re:back"},
      {"last line without line end", "un\nre back", 0, "un:-|re:back"},
      {"only line without line end", "un", 0, "un:-"},
      {"tab and further tokens", "re\tback again\n", 0, "re:back"},
      {"trailing blanks", "re back  \r\n", 0, "re:back"},
      {"longest line taken whole", longWord + "\n", 0, nullptr},
      {"longest line with crlf", longWord + "\r\n", 0, nullptr},
      {"over-long line skipped whole", "un\n" + tooLong + " to\nre back\n", 0, "un:-|re:back"},
      {"over-long last line skipped", "un\n" + tooLong + tooLong, 0, "un:-"},
      {"only an over-long line", tooLong + "\n", 196, ""},
      {"no entries", "* remark\n\n9x\n  un\n", 196, ""},
      {"empty file", "", 196, ""},
  };
  ListDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CListFile lf;
    // Each row rewrites the same file name and loads it into a fresh CListFile.
    EXPECT_EQ(lf.Load(dir.Write("case.pre", c.content).c_str()), c.code);
    if (c.items != nullptr) {
      EXPECT_EQ(Dump(lf), c.items);
    } else {
      // A null items field marks the longest-line rows, whose expected text depends on kMaxLine.
      EXPECT_EQ(Dump(lf), longWord + ":-");
      EXPECT_EQ(lf.GetList()[0].len, CListFile::kMaxLine);
    }
  }
}

TEST(ListFile, EntriesBeginWithLettersOfBothCodePages) {
  ListDir dir;
  // 0x84 is a small a umlaut in code page 850, 0xA0 a small a in 866; 0xFF
  // is no letter.
  std::string content = "\x84hn\n\xA0\xA1 x\n\xFFz\n";
  CListFile lf;
  ASSERT_EQ(lf.Load(dir.Write("cp.pre", content).c_str()), 0);
  // The 0xFF line is dropped, and the 0xA0 line keeps its second token.
  EXPECT_EQ(Dump(lf), "\x84hn:-|\xA0\xA1:x");
}

TEST(ListFile, LoadErrorsAndTheDirectoryFallback) {
  ListDir dir;
  dir.Write("pref.pre", "un\n");
  CListFile lf;
  // A null or empty name is refused with 196; paths that exist but aren't readable list files give
  // 195.
  EXPECT_EQ(lf.Load(nullptr), 196);
  EXPECT_EQ(lf.Load(""), 196);
  EXPECT_EQ(lf.Load("/nonexistent/pref.pre"), 195);
  EXPECT_EQ(lf.Load(dir.path().c_str()), 195);  // a directory is no list
  EXPECT_EQ(lf.Load("/dev/zero"), 195);         // nor a device (it never ends)
  ASSERT_EQ(mkfifo((dir.path() + "/fifo.pre").c_str(), 0600), 0);
  EXPECT_EQ(lf.Load((dir.path() + "/fifo.pre").c_str()), 195);  // nor a FIFO (never waited on)
  std::remove((dir.path() + "/fifo.pre").c_str());
  // More entries than the 16-bit count holds: refused whole.
  std::string many;
  // 32800 entries exceed 32767, the largest value of a signed 16-bit count, so Load returns 196
  // and frees its array.
  for (int i = 0; i < 32800; ++i) many += "un\n";
  EXPECT_EQ(lf.Load(dir.Write("many.pre", many).c_str()), 196);
  EXPECT_EQ(lf.GetList(), nullptr);
  EXPECT_EQ(lf.GetList(), nullptr);

  // The name alone fails; the directory text followed by the name loads.
  EXPECT_EQ(lf.Load("pref.pre", (dir.path() + "/").c_str()), 0);
  EXPECT_EQ(Dump(lf), "un:-");
  // A backslash separator works too.
  CListFile back;
  EXPECT_EQ(back.Load("pref.pre", (dir.path() + "\\").c_str()), 0);
  EXPECT_EQ(Dump(back), "un:-");
  // Both attempts fail: the result is that of the second.
  EXPECT_EQ(back.Load("missing.pre", (dir.path() + "/").c_str()), 195);
}

TEST(ListFile, ReloadReplacesTheArray) {
  ListDir dir;
  CListFile lf;
  ASSERT_EQ(lf.Load(dir.Write("a.pre", "un\nre\nin\n").c_str()), 0);
  ASSERT_EQ(lf.Load(dir.Write("b.pre", "over\n").c_str()), 0);
  // count reflects only the second file, since the array is replaced.
  EXPECT_EQ(lf.count, 1);
  EXPECT_EQ(Dump(lf), "over:-");
  // A file without entries frees the old array.
  EXPECT_EQ(lf.Load(dir.Write("c.pre", "* none\n").c_str()), 196);
  EXPECT_EQ(lf.GetList(), nullptr);
  // Without an array, First without a buffer returns null.
  EXPECT_EQ(lf.First(), nullptr);
}

TEST(ListFile, GetWordFillsOnlyFreeItems) {
  CListFile lf;
  char line[] = "un\n";
  // GetWord parses one line into the next free item and returns 1 when it fills one, 0 otherwise.
  EXPECT_EQ(lf.GetWord(line), 0);  // no array
  // count is set by hand so that AllocateList sizes an array of one entry, and it returns 1 on
  // success.
  lf.count = 1;
  ASSERT_EQ(lf.AllocateList(), 1);
  lf.filled = 0;
  char blank[] = " \t\n";
  EXPECT_EQ(lf.GetWord(blank), 0);
  std::string longWord(80, 'w');
  // An 80-character word is refused with 0.
  EXPECT_EQ(lf.GetWord(longWord.data()), 0);
  char entry[] = "re back\r";
  EXPECT_EQ(lf.GetWord(entry), 1);
  // Once filled equals count there is no free item, so the next line is refused.
  lf.filled = 1;
  char more[] = "in\n";
  EXPECT_EQ(lf.GetWord(more), 0);  // only count items may be filled
  EXPECT_EQ(Dump(lf), "re:back");
  // With count 0, AllocateList returns 0 and leaves no array.
  lf.count = 0;
  EXPECT_EQ(lf.AllocateList(), 0);
  EXPECT_EQ(lf.GetList(), nullptr);
}

}  // namespace
