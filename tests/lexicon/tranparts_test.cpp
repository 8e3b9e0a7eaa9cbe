#include "lexicon/tranparts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A word of the given type carrying a translation, followed by a closing
// record, as in a sentence.
struct Split {
  in_word* w;
  in_word* end;
  Split(int type, const char* tran) {
    w = enque_word(nullptr, '?', "src");
    w->type = static_cast<unsigned char>(type);
    WordFieldCopy(w->tranbuf, tran);
    end = enque_dlm(nullptr, '*', '*');
    w->next = end;
  }
  ~Split() {
    in_word* p = w;
    while (p != nullptr) {
      in_word* next = NextWord(p);
      free_wrd(p);
      std::free(p);
      p = next;
    }
  }
  // "type:text" of each record up to the closing one.
  std::string Parts() const {
    std::string out;
    for (in_word* p = w; p != nullptr && p != end; p = NextWord(p)) {
      if (!out.empty()) out += ' ';
      out += static_cast<char>(p->type);
      out += ':';
      out += p->type == '#' && p != w ? p->text : p->tran;
    }
    return out;
  }
};

TEST(GetTranWcr, SplitsIntoParts) {
  struct Case {
    int type;
    const char* tran;
    int result;
    std::string parts;
  };
  const Case cases[] = {
      {'N', "big house", 'N', "N:big w:house"},
      {'V', "takeNcare of", 'V', "V:take N:care w:of"},
      {'N', "a b/c d", 'N', "N:a w:b"},                // only the first variant
      {'N', "a {b c} d", 'N', "N:a w:{b c} w:d"},      // groups stay whole
      {'N', "one", 'N', "N:one"},
      {'V', "WNgo away", 'N', "N:go w:away"},          // 'W' and the code letter
      {'N', "WNgo", 'N', "N:go"},                      // type kept unless 'V'
      {'N', "a#b c# d", 'N', "N:a #:b c w:d"},         // a '#' part runs to its '#'
      {'#', "ab c#Nd", '#', "#:ab c N:d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tran);
    Split s(c.type, c.tran);
    EXPECT_EQ(get_tran_wcr(nullptr, s.w), c.result);
    EXPECT_EQ(s.Parts(), c.parts);
    EXPECT_EQ(s.w->mark, 'w');
    for (in_word* p = NextWord(s.w); p != s.end; p = NextWord(p)) {
      EXPECT_EQ(p->status, 3);
      EXPECT_EQ(p->mark, 'w');
    }
  }
}

TEST(GetTranWcr, PartAttributes) {
  // A 'V' part takes the word's type when that is 'G' or 'E'.
  {
    Split s('E', "hadVbeen");
    get_tran_wcr(nullptr, s.w);
    in_word* r = NextWord(s.w);
    EXPECT_EQ(r->type, 'E');
    EXPECT_EQ(r->prevtag, 'V');
  }
  // Otherwise it takes person 3 from the part before it.
  {
    Split s('N', "heVgoes");
    s.w->person = 3;
    get_tran_wcr(nullptr, s.w);
    in_word* r = NextWord(s.w);
    EXPECT_EQ(r->type, 'V');
    EXPECT_EQ(r->person, 3);
  }
  // An 'N' part after a plural is plural; 'n' is written 'N' in prevtag.
  {
    Split s('N', "twoNcars");
    s.w->number = 1;
    get_tran_wcr(nullptr, s.w);
    EXPECT_EQ(NextWord(s.w)->number, 1);
    EXPECT_EQ(NextWord(s.w)->prevtag, 'N');
  }
  // A part's own grammar code is decoded and passed over.
  {
    Split s('A', "bigN[P]boxes");
    get_tran_wcr(nullptr, s.w);
    in_word* r = NextWord(s.w);
    EXPECT_EQ(r->type, 'n');
    EXPECT_EQ(r->number, 1);
    EXPECT_STREQ(r->tran, "boxes");
  }
}

TEST(GetTranWc, ReusesRecordsOfAnEarlierSplit) {
  Split s('N', "a b c");
  get_tran_wc(nullptr, s.w);
  EXPECT_EQ(s.Parts(), "N:a w:b w:c");
  in_word* first = NextWord(s.w);
  WordFieldCopy(s.w->tranbuf, "x y z");
  s.w->tran = s.w->tranbuf;
  get_tran_wc(nullptr, s.w);
  EXPECT_EQ(s.Parts(), "N:x w:y w:z");
  EXPECT_EQ(NextWord(s.w), first);
}

TEST(GetNextPart, EndsOfParts) {
  struct Case {
    const char* text;
    std::size_t end;
  };
  const Case cases[] = {
      {"house", 5},
      {"big house", 3},
      {"bigNhouse", 3},
      {"big#1", 3},
      {"ab{c d}e f", 8},
      {"ab[c D]e f", 8},
      {"ab{c d", 6},            // an open group ends with the text
      {"\xAF\xE0\x88\xA2", 2},  // a code page 866 capital
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string buf(c.text);
    EXPECT_EQ(GetNextPart(buf.data()), buf.data() + c.end);
  }
}

TEST(GetEqu, PartFittingAKey) {
  struct Case {
    const char* tran;
    const char* key;
    int pos;  // -1: none
  };
  const Case cases[] = {
      {"Nhouse Vlive", "Vli", 8},  // one after the occurrence's start
      {"abc Vdef", "x", 4},        // the first capital
      {"abc xdef", "x", 5},
      {"abc xdef", "xq", 4},       // the key's first character
      {"a{X}b[Y]c Zd", "q", 10},   // groups passed over
      {"abc", "q", -1},
      {"abc", "", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tran) + " / " + c.key);
    std::string buf(c.tran);
    char* r = get_equ(buf.data(), c.key);
    if (c.pos < 0)
      EXPECT_EQ(r, nullptr);
    else
      EXPECT_EQ(r, buf.data() + c.pos);
  }
}

TEST(GetExtSyn, SynonymCodes) {
  struct Case {
    const char* info;
    std::string syncode;  // after the type letter
    int rest;             // offset of the result
  };
  const Case cases[] = {
      {"ABCDEF house", "ABCDEF", 7},  // six characters are kept
      {"ABCDEFG house", "", 0},       // seven are refused
      {"AB[N]x", "AB", 2},
      {"AB=x", "AB", 2},
      {"AxW rest", "", 0},            // second not 'W', third 'W'
      {"WW rest", "WW", 3},
      {"A\xA0x", "A", 1},             // a small 866 letter ends it
      {"", "", 0},
      {"A", "A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    std::string buf(c.info);
    in_word* w = enque_word(nullptr, 'N', nullptr);
    std::strcpy(w->syncode + 1, "old");
    char* r = GetExtSyn(buf.data(), w);
    EXPECT_EQ(r, buf.data() + c.rest);
    EXPECT_EQ(w->syncode[0], 'N');
    if (std::string(c.info) == "AxW rest")
      EXPECT_STREQ(w->syncode + 1, "old");  // nothing copied
    else
      EXPECT_EQ(std::string(w->syncode + 1), c.syncode);
    std::free(w);
  }
}

TEST(GetInf, KeepsTheGrammarText) {
  in_word* w = enque_word(nullptr, 'N', nullptr);
  char a[] = "abc]def";
  EXPECT_EQ(GetInf(a, w), a + 3);
  EXPECT_STREQ(w->graminfo, "abc");
  char b[] = "]x%y";  // the first character is always taken
  EXPECT_EQ(GetInf(b, w), b + 2);
  EXPECT_STREQ(w->graminfo, "]x");
  char c[] = "xyC:z";
  EXPECT_EQ(GetInf(c, w), c + 2);
  EXPECT_STREQ(w->graminfo, "xy");
  char d[] = "plain";
  EXPECT_EQ(GetInf(d, w), nullptr);
  EXPECT_STREQ(w->graminfo, "plain");
  char e[] = "";
  EXPECT_EQ(GetInf(e, w), nullptr);
  EXPECT_STREQ(w->graminfo, "");
  free_wrd(w);
  std::free(w);
}

TEST(PartGrammar, BothSides) {
  in_word* w = enque_word(nullptr, 'S', nullptr);
  char plain[] = "er";
  EXPECT_EQ(re_get_egram_gt(plain, w), plain);
  EXPECT_EQ(w->person, 3);
  char coded[] = "[P]sie";
  w->type = 'N';
  EXPECT_STREQ(re_get_egram_gt(coded, w), "sie");
  EXPECT_TRUE(GramBit(w->egram, 1, 7));

  w->type = 'P';
  char cases[] = "\x82\x90rest";
  EXPECT_STREQ(er_get_rgram_gt(cases, w), "rest");
  EXPECT_EQ(w->feat_c, 2);
  char nom[] = "\x88";
  EXPECT_STREQ(er_get_rgram_gt(nom, w), "");
  EXPECT_EQ(w->feat_c, 0);
  w->type = 'n';
  char n[] = "x";
  EXPECT_EQ(er_get_rgram_gt(n, w), n);
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(w->number, 1);
  w->type = 'N';
  char r[] = "[F]x";
  EXPECT_STREQ(er_get_rgram_gt(r, w), "x");
  EXPECT_TRUE(GramBit(w->rgram, 1, 1));
  free_wrd(w);
  std::free(w);
}

TEST(XvSyn, VerbLetters) {
  for (int c : {'E', 'G', 'V', 'Z', 'e', 'g', 'v'}) EXPECT_EQ(xv_syn(c), 'V');
  for (int c : {int{'N'}, int{'F'}, int{'h'}, 0x88, 0}) EXPECT_EQ(xv_syn(c), c);
}

}  // namespace
