// Sentence output: the generated text built from a sentence's records, the
// source lines of option WI and the layout of option F.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "app/engine.h"
#include "engine_fixture.h"
#include "lexicon/diccompile.h"
#include "lexicon/word.h"

namespace {

// An engine with the default settings, the text driver's buffers and its
// output channel in a temporary file; no dictionaries, no files.
class Engine {
 public:
  Engine() : e_(0, nullptr) {
    e_.SetDefaults();
    e_.output = static_cast<char*>(std::calloc(kOutputSize, 1));
    e_.endMarks = static_cast<char*>(std::calloc(kEndMarksSize, 1));
    e_.AllocLineItems();
    capture_ = std::tmpfile();
    e_.outputToFile = 1;
    e_.outputFile = capture_;
  }
  ~Engine() {
    std::fclose(capture_);
    e_.outputFile = nullptr;
    std::free(e_.output);
    std::free(e_.endMarks);
    std::free(e_.lines);
    std::free(e_.lineTexts);
    e_.output = e_.endMarks = e_.lineTexts = nullptr;
    e_.lines = nullptr;
  }
  CEngine& operator*() { return e_; }
  CEngine* operator->() { return &e_; }
  std::string Output() { return testing_app::ReadAll(capture_); }

 private:
  CEngine e_;
  std::FILE* capture_ = nullptr;
};

in_word* Record(unsigned char kind, unsigned char type, const char* text) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->kind = kind;
  w->type = type;
  w->code_no = -1;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  return w;
}

// A sentence queue built by hand, freed at the end.
struct Sentence {
  QueHead q{};
  explicit Sentence(short firstCapitals = 0) {
    initque(&q);
    in_word* f = Record('D', '*', "*");
    f->dlm = '*';
    f->did = firstCapitals;
    enque(&q, f);
  }
  ~Sentence() { clrtrans(&q); }
  std::uint16_t words = 0;
  in_word* Word(const char* text, const char* tran, unsigned char type = 'N', unsigned char status = 4) {
    in_word* w = Record('W', type, text);
    w->status = status;
    w->wordno = ++words;  // each a counted word of its own
    WordFieldCopy(w->tranbuf, tran);
    enque(&q, w);
    return w;
  }
  in_word* Delimiter(char c, unsigned char spacing) {
    in_word* d = enque_dlm(&q, static_cast<unsigned char>(c), spacing);
    return d;
  }
  void Close() { enque_dlm(&q, '*', '*')->dlm = '*'; }
};

std::string Build(CEngine& e, Sentence& s, std::size_t cap = kOutputSize) {
  s.Close();
  std::vector<char> out(cap, 'x');
  out[0] = '\0';
  e.BuildOutput(&s.q, out.data(), cap, 0);
  return out.data();
}

}  // namespace

TEST(BuildOutput, WordsDelimitersAndCapitals) {
  Engine e;
  Sentence s(1);
  s.Word("Der", "the", 'T');
  s.Word("Hund", "dog");
  s.Delimiter(',', 0);
  s.Word("Berlin", "berlin");
  s.Delimiter('(', ' ')->mark = ' ';  // clings to the next word
  s.Word("und", "and", 'C');
  s.Delimiter(')', 0);
  in_word* quoted = s.Word("Tag", "day");
  std::strcpy(quoted->punctbefore, "\"");
  std::strcpy(quoted->punctafter, "\"");
  s.Word("gesehen", "seen", 'E')->pretext[0] = '\0';
  std::strcpy(s.Word("tot", "dead", 'A')->pretext, "having ");
  // Source capitals carry over (the noun Hund gives Dog); carried
  // punctuation stands before the word's blank.
  EXPECT_EQ(Build(*e, s), " The Dog, Berlin (and)\" Day\" seen having dead");
  EXPECT_EQ(e->sentenceHasOutput, 0);
  EXPECT_EQ(quoted->punctbefore[0], '\0');  // written once, then cleared
}

TEST(BuildOutput, FirstWordCapitals) {
  struct Case {
    short capitals;
    const char* text;
    const char* tran;
    unsigned char mark;
    const char* expected;
  } cases[] = {
      {1, "Hund", "dog", 0, " Dog"},
      {4, "HUND", "big dog", 0, " BIG DOG"},
      {1, "Also", ", then", 0, "Then"},   // ", " after the opening frame is lost
      {4, "NATO", "Nato", '=', " Nato"},  // a '=' translation: the source does not count
      {4, "NATO", "nato", '=', " NATO"},  // unless only the source is capitalised
      {0, "hund", "dog", 0, " dog"},
  };
  for (const Case& c : cases) {
    Engine e;
    Sentence s(c.capitals);
    s.Word(c.text, c.tran)->mark = c.mark;
    EXPECT_EQ(Build(*e, s), c.expected) << c.text;
  }
}

// A word whose generated text ends in a blank (a noun joined to the next
// one) keeps a mark that follows it close, not one a blank stands before.
TEST(BuildOutput, MarkAfterAWordEndingInABlank) {
  Engine e;
  Sentence s;
  s.Word("Margaret", "margaret ");
  s.Delimiter(',', 0);
  s.Word("the", "the", 'T');
  s.Word("sister", "sister ");
  s.Delimiter('(', ' ');
  s.Word("x", "x");
  EXPECT_EQ(Build(*e, s), " Margaret, the sister  ( x");
}

TEST(BuildOutput, CommaAfterCommaOrBracket) {
  Engine e;
  Sentence s;
  s.Word("a", "a");
  s.Delimiter(',', 0);
  s.Word("b", ", b");
  s.Delimiter('(', ' ');
  s.Word("c", ", c");
  EXPECT_EQ(Build(*e, s), " a, b (c");
}

// A part that a combination added (no source text) follows the part before
// it; a part the source wrote keeps the source's case.
TEST(BuildOutput, CombinationPartsFollowThePreviousPart) {
  Engine e;
  Sentence s;
  s.Word("x", "y");
  in_word* a = s.Word("New", "new");
  a->mark = 'w';
  in_word* c = s.Word("", "city");
  c->mark = 'w';
  in_word* b = s.Word("york", "york");
  b->mark = 'w';
  EXPECT_EQ(Build(*e, s), " y New City york");
}

// The generated word keeps the case the source gave it, also where the
// analysis gave the record's text a name's capital or took a title's away.
TEST(BuildOutput, SourceCaseWins) {
  Engine e;
  Sentence s(1);
  in_word* first = s.Word("Zorg", "", 'N', 0);  // unknown: written as it is
  SetTextFirstCase(first, true);
  SetTextFirstCase(s.Word("lived", "lived", 'V'), true);
  SetTextFirstCase(s.Word("Mrs.", "mrs.", 'N'), false);
  SetTextFirstCase(s.Word("burns", "burns", 'N'), true);
  SetTextFirstCase(s.Word("SENSIBILITY", "sensibility", 'N'), false);
  s.Word("McDonald", "mcdonald");
  s.Word("GO", "went", 'V');
  s.Word("i", "I", 'R');
  s.Word("O'Brien", "o'brien ");  // a trailing blank is not part of the word,
  s.Word("went", "go", 'V');      // and no second blank follows it
  EXPECT_EQ(Build(*e, s), " Zorg lived Mrs. burns SENSIBILITY McDonald WENT I O'Brien go");
}

// A word moved in front of the first word's translation takes the
// sentence's capital; the word keeps its own case.
TEST(BuildOutput, PretextOfTheFirstWord) {
  Engine e;
  Sentence s(1);
  std::strcpy(s.Word("far", "far", 'D')->pretext, "so ");
  EXPECT_EQ(Build(*e, s), " So far");
}

// A prefix's pretext is all capitals only when the prefix is.
TEST(BuildOutput, PrefixOfTheFirstWord) {
  struct Case {
    const char* prefix;
    const char* text;
    const char* expected;
  } cases[] = {
      {"Non-", "Determinism", " Non-Determinism"},
      {"NON-", "STOP", " NON-STOP"},
  };
  for (const Case& c : cases) {
    Engine e;
    Sentence s(2);
    in_word* w = s.Word(c.text, "x");
    WordFieldCopy(w->tranbuf, c.text);
    for (char* p = w->tranbuf; *p != '\0'; ++p) *p = static_cast<char>(*p | 0x20);
    WordFieldCopy(w->prefix, c.prefix);
    WordFieldCopy(w->pretext, "non-");
    EXPECT_EQ(Build(*e, s), c.expected) << c.prefix;
  }
}

TEST(BuildOutput, WordsWithoutTranslationAndStatistics) {
  Engine e;
  Sentence s;
  s.Word("Xyzzy", "", '?', 0);
  s.Word("1234", "", 'H', 0);
  s.Word("A4", "", '#', 0);
  s.Word("_x", "", '?', 0);
  in_word* pre = s.Word("known", "", '?', 0);
  std::strcpy(pre->prefix, "un");
  std::strcpy(pre->pretext, "not ");
  in_word* dash = s.Word("xx", "", '#', 0);
  std::strcpy(dash->prefix, "p");
  std::strcpy(dash->pretext, "co-");
  // Without a prefix the pretext is a word a rule put in front: written.
  std::strcpy(s.Word("Zorbel", "", '?', 0)->pretext, "now ");
  const long before = e->GetStatNotFound();
  EXPECT_EQ(Build(*e, s), " Xyzzy 1234 A4 _x unknown co-xx now Zorbel");
  EXPECT_EQ(e->GetStatNotFound(), before + 3);  // Xyzzy, unknown and Zorbel
  EXPECT_EQ(e->sentenceHasOutput, 1);
}

// Without the text nothing is appended, and the counts are those of the
// text's build, also for translations that begin with a special character
// of the source language.
TEST(BuildOutput, CountsWithoutTheText) {
  struct Case {
    const char* direction;
    const char* source;
    const char* tran;
    unsigned char type;
    unsigned char status;
  } cases[] = {
      {"DEEN", "Hund", "dog", 'N', 4},
      {"DEEN", "Xyzzy", "", '?', 0},
      {"DEEN", "\x8E" "rger", "\x84rger", 'N', 4},
      {"RUEN", "\xF0lka", "\xF1lka", 'N', 4},
      {"RUEN", "\xF1lka", "\xF1lka", 'N', 4},
  };
  for (const Case& c : cases) {
    long counted[2];
    short output[2];
    std::string text[2];
    for (int keep = 0; keep < 2; ++keep) {
      Engine e;
      std::strcpy(e->block.direction, c.direction);
      Sentence s(1);
      s.Word(c.source, c.tran, c.type, c.status);
      s.Word("Xyzzy", "", '?', 0);
      s.Close();
      std::vector<char> out(kOutputSize, '\0');
      const long before = e->GetStatNotFound();
      e->BuildOutput(&s.q, out.data(), out.size(), 0, keep == 1);
      counted[keep] = e->GetStatNotFound() - before;
      output[keep] = e->sentenceHasOutput;
      text[keep] = out.data();
    }
    EXPECT_EQ(counted[0], counted[1]) << c.direction << ' ' << c.source;
    EXPECT_EQ(output[0], output[1]) << c.direction << ' ' << c.source;
    EXPECT_EQ(text[0], "") << c.source;
    EXPECT_NE(text[1], "") << c.source;
  }
}

TEST(BuildOutput, AlternativesInBrackets) {
  struct Case {
    short multiple;
    const char* open;
    const char* close;
    const char* expected;
  } cases[] = {
      {0, "{", "}", " Walk"},
      // A word-by-word alternative: its groups and capitals become blanks.
      {1, "{", "}", " Walk{Stroll; give  up now}"},
      {1, "[", "]", " Walk[Stroll; give  up now]"},
  };
  for (const Case& c : cases) {
    Engine e;
    e->block.multipleMeanings = c.multiple;
    std::strcpy(e->block.openBracket, c.open);
    std::strcpy(e->block.closeBracket, c.close);
    Sentence s;
    in_word* w = s.Word("Gehen", "walk", 'V');
    in_word* a1 = Record('W', 'V', "Gehen");
    WordFieldCopy(a1->tranbuf, "stroll");
    in_word* a2 = Record('W', 'V', "Gehen");
    WordFieldCopy(a2->tranbuf, "WVgive #up# now");
    w->alts = a1;
    a1->alts = a2;
    EXPECT_EQ(Build(*e, s), c.expected) << c.open;
    EXPECT_EQ(e->sentenceHasOutput, c.multiple);
  }
}

TEST(BuildOutput, StaysWithinTheBuffer) {
  Engine e;
  Sentence s;
  for (int i = 0; i < 40; ++i) s.Word("w", "translation");
  const std::string out = Build(*e, s, 32);
  EXPECT_EQ(out.size(), 31u);
  EXPECT_EQ(out.substr(0, 13), " translation ");
}

namespace {

// Line items as the line driver leaves them.
void SetItems(CEngine& e, const std::vector<std::string>& texts, short column) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    LineItem& item = e.lines[i];
    std::strcpy(item.text, texts[i].c_str());
    item.length = static_cast<short>(texts[i].size());
    item.firstColumn = item.textColumn = column;
  }
}

}  // namespace

TEST(PrintSentence, NothingWithoutOptions) {
  Engine e;
  SetItems(*e, {"Der Hund"}, 0);
  std::strcpy(e->output, " The dog");
  std::strcpy(e->endMarks, ".\n");
  e->PrintSentence(0, 1, e->endMarks, 1);
  EXPECT_EQ(e.Output(), "");
  // The plain text is assembled in the output buffer.
  EXPECT_STREQ(e->output, "The dog.\n");
}

TEST(PrintSentence, SourceLines) {
  struct Case {
    const char* marks;
    short withEnd;
    const char* expected;
  } cases[] = {
      {".", 1, "\nEin Satz\nhier.\n"},
      {"\n", 1, "\nEin Satz\nhier\n"},
      {".", 0, "\nEin Satz\nhier\n"},
  };
  for (const Case& c : cases) {
    Engine e;
    e->block.writeSourceLines = 1;
    SetItems(*e, {"  Ein Satz\n", "hier"}, 2);
    e->lines[1].firstColumn = e->lines[1].textColumn = 0;
    std::strcpy(e->output, " A sentence here");
    std::strcpy(e->endMarks, c.marks);
    e->PrintSentence(0, c.withEnd, e->endMarks, 2);
    EXPECT_EQ(e.Output(), std::string("\n  ") + (c.expected + 1)) << c.marks;
    EXPECT_EQ(std::string(e->output), std::string("  A sentence here") + c.marks);
  }
}

TEST(PrintSentence, LayoutWrapsAtBlanksWithinTheMargin) {
  struct Case {
    short maxLines;
    const char* generated;
    const char* expected;
  } cases[] = {
      {20, " aaa bbb ccc ddd eee fff", "  aaa bbb ccc ddd\n  eee fff.\n"},
      // More lines than the source had.
      {20, " aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll",
       "  aaa bbb ccc ddd\n  eee fff ggg hhh\n  iii jjj kkk lll.\n"},
      // Up to the line limit; the rest is cut.
      {2, " aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll", "  aaa bbb ccc ddd\n  eee fff ggg hhh.\n"},
      // A word longer than the room is cut at the margin, never written
      // before the item's text.
      {20, " abcdefghijklmnopqrstuvwxyz", "  abcdefghijklmnopqr\n  stuvwxyz.\n"},
  };
  for (const Case& c : cases) {
    Engine e;
    e->block.lineLayout = 1;
    e->block.outputRightMargin = 20;
    e->block.maxLines = c.maxLines;
    SetItems(*e, {"  xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", "  yyyy"}, 2);
    std::strcpy(e->output, c.generated);
    std::strcpy(e->endMarks, ".\n");
    e->PrintSentence(0, 1, e->endMarks, 2);
    EXPECT_EQ(e.Output(), c.expected) << c.generated;
  }
}

TEST(PrintSentence, LayoutFollowsTheSourceLineLengths) {
  Engine e;
  e->block.lineLayout = 1;
  SetItems(*e, {"Ein kurzer Satz\n", "mit zwei Zeilen"}, 0);
  std::strcpy(e->output, " A shorter sentence with two lines");
  std::strcpy(e->endMarks, "\n");
  e->PrintSentence(0, 1, e->endMarks, 2);
  // Each line takes the length of the first source line, finishing its word.
  EXPECT_EQ(e.Output(), "A shorter sentence\nwith two lines\n");
}

TEST(PrintSentence, SentencesShareALine) {
  struct Case {
    short margin;
    const char* endMark;  // of the first sentence
    const char* rest;     // the rest of the line: the second sentence
    short column;         // where its text begins
    const char* expected;
  } cases[] = {
      {72, ".", " Die Katze", 1, "The dog barks. The cat.\n"},
      // The second sentence starts at the column the first one reached.
      {20, ".", " Die Katze", 1, "The dog barks. The\ncat.\n"},
      // Its first word does not fit: it goes to the next line whole.
      {16, ".", " Die Katze", 1, "The dog barks.\nThe cat.\n"},
      // Also when it is glued to the end mark ("barks...The"): it is never
      // cut.
      {16, "...", "Die Katze", 0, "The dog barks...\nThe cat.\n"},
      {72, "...", "Die Katze", 0, "The dog barks...The cat.\n"},
  };
  for (const Case& c : cases) {
    Engine e;
    e->block.lineLayout = 1;
    e->block.outputRightMargin = c.margin;
    SetItems(*e, {"Der Hund bellt"}, 0);
    std::strcpy(e->output, " The dog barks");
    std::strcpy(e->endMarks, c.endMark);
    e->PrintSentence(0, 1, e->endMarks, 1);
    // The rest of the line is the next sentence's first item.
    SetItems(*e, {c.rest}, c.column);
    e->continuation = 1;
    std::strcpy(e->output, " The cat");
    std::strcpy(e->endMarks, ".\n");
    e->PrintSentence(0, 1, e->endMarks, 1);
    EXPECT_EQ(e.Output(), c.expected) << c.margin;
  }
}

// The whole program with options WI and F: the source lines, an empty line
// before them, and the generated text laid out at the same indentation with
// the end mark.
TEST(PrintSentence, ProgramWritesSourceLinesAndLayout) {
  char tmpl[] = "/tmp/output-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string lib = dir + "/lib";
  ASSERT_EQ(mkdir(lib.c_str(), 0700), 0);
  std::ofstream(lib + "/prefde.pre") << "zzz\n";
  std::string message;
  ASSERT_EQ(DicCompileText("baum*N tree\nhaus*N house\n", (lib + "/basedeen.dic").c_str(), DicCompileOptions(),
                           &message),
            0)
      << message;
  DicCompileOptions forms;
  forms.kind = 'E';
  forms.direction = "ENDE";
  ASSERT_EQ(DicCompileText("house*Nhouses\n", (lib + "/baseen.dig").c_str(), forms, &message), 0) << message;
  std::ofstream(dir + "/a.txt") << "  Haus Baum xyz.\n";
  const std::string cmd = "cd '" + dir + "' && ZRLIB='" + lib + "' ZRBIN='" + lib + "' timeout 30 '" CONCEPT_BINARY
                          "' a.txt out.txt -WI+ -F < /dev/null > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/out.txt", std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::system(("rm -rf '" + dir + "'").c_str());
  // The end mark ".\n" and the line feed of the source lines leave an empty
  // line before the generated text; the unknown word keeps its source form.
  EXPECT_NE(out.find("\n\n  Haus Baum xyz.\n\n  House Tree xyz.\n\n"), std::string::npos) << out;
}
