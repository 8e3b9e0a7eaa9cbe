#include "lexicon/gramcode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "table_anchor.h"

namespace {

using Bits = std::vector<std::pair<int, int>>;  // w.b

GramBlock Block(const Bits& bits) {
  GramBlock g{};
  for (auto [w, b] : bits) GramSet(g, w, b);
  return g;
}

std::string Show(const GramBlock& g) {
  std::string out;
  for (int w = 0; w < 11; ++w)
    for (int b = 0; b < 32; ++b)
      if (GramBit(g, w, b)) out += std::to_string(w) + "." + std::to_string(b) + " ";
  return out;
}

// A heap copy of exactly the text and its NUL, so that ASan reports any
// read past the end of a code.
struct Exact {
  std::vector<char> buf;
  explicit Exact(const std::string& s) : buf(s.begin(), s.end()) { buf.push_back('\0'); }
  char* p() { return buf.data(); }
};

in_word* NewWord(int type, const char* text) {
  in_word* w = enque_word(nullptr, '?', text);
  w->type = static_cast<unsigned char>(type);
  return w;
}

void Release(in_word* w) {
  free_wrd(w);
  std::free(w);
}

TEST(GetRgramc, DecodesCodesByGroup) {
  struct Case {
    int type;
    std::string code;
    Bits bits;
    int type_result;  // 0: not set
  };
  const Case cases[] = {
      {'N', "P", {{9, 0}, {1, 7}}, 'N'},
      {'N', "-P", {{9, 0}, {1, 7}, {8, 31}, {1, 6}}, 'N'},
      {'N', "-SP", {{8, 31}, {1, 6}, {9, 0}, {1, 7}}, 'N'},  // '-' waits for the P
      {'N', "S", {{8, 31}, {1, 6}}, 'N'},
      {'A', "P", {{1, 7}}, 'A'},
      {'A', "-P", {{1, 7}}, 'A'},
      {'V', "f", {{9, 2}}, 'V'},
      {'V', "-f", {{9, 3}}, 'V'},
      {'M', "f", {{9, 2}}, 'M'},
      {'M', "-f", {{9, 3}}, 'M'},
      {'M', "T", {{6, 22}}, 'M'},
      {'M', "-T", {{6, 23}}, 'M'},
      {'N', "T", {{3, 28}}, 'N'},
      {'N', "V", {{1, 4}}, 'N'},
      {'N', "X", {{1, 2}}, 'N'},
      {'N', "!(", {{6, 10}, {4, 26}}, 'N'},
      {'V', "lO", {{1, 17}, {2, 20}}, 'V'},
      {'A', "\x90", {{6, 15}}, 'A'},
      {'V', "\x82", {{6, 17}}, 'V'},
      {'N', "\x82", {{4, 14}}, 'N'},
      {'N', "\xFD\xFC", {{2, 4}, {1, 25}}, 'N'},
      {'S', "xyz?", {{7, 16}, {7, 17}, {7, 18}, {8, 0}}, 'S'},
      {'I', "PS", {{1, 7}, {6, 13}}, 'I'},
      {'I', "\x90\x82", {{6, 17}}, 'I'},  // the last case alone
      {'W', "PS$", {{0, 0}}, 'W'},         // no column: letters ignored
      {'N', "$.", {{0, 0}, {0, 3}}, 0},
      {'N', "=VC\x82", {{7, 3}}, 'V'},      // '=' changes the group
      {'N', "P=AP", {{9, 0}, {1, 7}}, 'A'},
      {'V', "C", {}, 'V'},
      {'V', "C\x90:\x82", {{7, 1}, {7, 27}}, 'V'},
      {'V', "C\x84\x92", {{7, 4}}, 'V'},    // 0x84 skipped
      {'N', "&\xA0\x90", {{9, 20}, {9, 22}, {9, 29}}, 0},  // 0xA0 in 9.15-22
      {'N', "&37", {{10, 2}, {10, 4}}, 0},                 // 37 mod 32 = 5
      {'N', "&\x92", {{10, 0}}, 0},
      {'N', "&\x82", {{9, 31}}, 0},
      {'N', "&\x85" "1", {{10, 2}}, 0},                    // other capital consumed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.type)) + " [" + c.code + "]");
    Exact code(c.code);
    GramBlock g{};
    unsigned char type_result = 0;
    std::uint32_t sem = 0;
    char sel[2] = {0, 0};
    char* end = get_rgramc(code.p(), &type_result, &g, &sem, c.type, sel);
    EXPECT_EQ(end, code.p() + c.code.size());
    EXPECT_EQ(Show(g), Show(Block(c.bits)));
    EXPECT_EQ(type_result, c.type_result);
  }
}

// The code table as the decoder reads it: for every character that is not
// a sign, the bits that the character alone sets with a type letter of each
// group (nouns 'N', adjectives 'A', verbs 'V', others 'M'), and after a '/'
// the bits of '-' and the character where they differ (the negative forms).
// One row per character that sets anything, against the row count and
// digest of the documented table (table_anchor.h).
TEST(GetRgramc, CodeTableAsDocumented) {
  auto decode = [](const std::string& text, int type) {
    Exact code(text);
    GramBlock g{};
    unsigned char t = 0;
    std::uint32_t sem = 0;
    char sel[2] = {0, 0};
    get_rgramc(code.p(), &t, &g, &sem, type, sel);
    std::string bits = Show(g);
    if (!bits.empty()) bits.pop_back();  // the blank after the last bit
    return bits;
  };
  table_anchor::Rows rows;
  for (int c = 1; c < 256; ++c) {
    if (std::strchr("$.-=%&|]\\", c) != nullptr) continue;  // the signs
    const std::string one(1, static_cast<char>(c));
    std::string cells[4];
    bool any = false;
    const int types[4] = {'N', 'A', 'V', 'M'};
    for (int k = 0; k < 4; ++k) {
      const std::string plain = decode(one, types[k]);
      const std::string negative = decode("-" + one, types[k]);
      cells[k] = negative == plain ? plain : plain + "/" + negative;
      any = any || !negative.empty();
    }
    if (!any) continue;
    static const char hex[] = "0123456789ABCDEF";
    rows.Text(std::string{hex[c >> 4], hex[c & 15]});
    for (const std::string& cell : cells) rows.Text(cell);
    rows.End();
  }
  EXPECT_EQ(rows.count(), 158u);
  EXPECT_EQ(rows.sha256(), "7d81003212cba0b4fd271b3f0cfab716ba2464dc19fab6b14091ff786b6be52e");
}

TEST(GetRgramc, CodeNumbers) {
  struct Case {
    std::string code;
    unsigned number;
  };
  const Case cases[] = {{"#", 126}, {"#12", 12}, {"#0", 0}, {"#130", 2}, {"#99999999999", 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Exact code(c.code);
    GramBlock g{};
    unsigned char t = 0;
    EXPECT_EQ(get_rgramc(code.p(), &t, &g, nullptr, 'A', nullptr), code.p() + c.code.size());
    EXPECT_EQ(GramField(g, 7, 8, 14), c.number);
  }
  // A noun's '#' is a plain bit.
  GramBlock g{};
  unsigned char t = 0;
  get_rgramc("#12", &t, &g, nullptr, 'N', nullptr);
  EXPECT_EQ(Show(g), Show(Block({{3, 26}, {2, 22}, {2, 24}})));
}

TEST(GetRgramc, SelectorAndSemantics) {
  struct Case {
    std::string code;
    std::string selector;
    std::size_t end;  // where decoding stops
    std::uint32_t sem;
  };
  const Case cases[] = {
      {"&b1", "b1", 3, 0},
      {"&a,", "a", 3, 0},   // the ',' goes with the letter
      {"&a", "a", 2, 0},
      {"&a]", "a", 3, 0},   // the ']' still ends the code
      {"%HTVXp\xA6\xEF" "q", "", 9, (1u << 4) | (1u << 8) | (1u << 3) | (1u << 1) | (1u << 21) |
                                       (1u << 2) | (1u << 22)},
      {"%H]P", "", 3, 1u << 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Exact code(c.code);
    GramBlock g{};
    unsigned char t = 0;
    std::uint32_t sem = 0;
    char sel[2] = {0, 0};
    EXPECT_EQ(get_rgramc(code.p(), &t, &g, &sem, 'N', sel), code.p() + c.end);
    EXPECT_EQ(std::string(sel, strnlen(sel, 2)), c.selector);
    EXPECT_EQ(sem, c.sem);
    EXPECT_EQ(Show(g), "");  // nothing after ']' was read
  }
}

TEST(GetRgramc, StopsAtTheEndOfTheCode) {
  // Each code ends in the middle of a construct: the decoder stops at the
  // NUL (ASan checks that nothing beyond it is read).
  for (const char* text : {"=", "&", "&a", "&\xA0", "&\xA0\x90", "C", "C\x90", "C\x90:", "#",
                           "-", "%", "P-", "&1", "=V"}) {
    for (int type : {'N', 'A', 'V', 'M', 'I', 'W'}) {
      SCOPED_TRACE(std::string(text) + " " + static_cast<char>(type));
      Exact code(text);
      GramBlock g{};
      unsigned char t = 0;
      std::uint32_t sem = 0;
      char sel[2] = {0, 0};
      EXPECT_EQ(get_rgramc(code.p(), &t, &g, &sem, type, sel), code.p() + std::strlen(text));
    }
  }
  // What ends a code: after ']' and a backslash, at '|'.
  const char* text = "P]N";
  GramBlock g{};
  unsigned char t = 0;
  EXPECT_EQ(get_rgramc(text, &t, &g, nullptr, 'N', nullptr), text + 2);
  text = "P\\N";
  EXPECT_EQ(get_rgramc(text, &t, &g, nullptr, 'N', nullptr), text + 2);
  text = "P|N";
  EXPECT_EQ(get_rgramc(text, &t, &g, nullptr, 'N', nullptr), text + 1);
  text = "=]P";  // '=' does not take the ']' as a type letter
  EXPECT_EQ(get_rgramc(text, &t, &g, nullptr, 'N', nullptr), text + 2);
}

TEST(ErGetWgram, DecodesBothSides) {
  in_word* w = NewWord('N', "house");
  char info[] = "[SM|F]Haus";
  EXPECT_STREQ(er_get_wgram(3, info, w, 'N'), "Haus");
  EXPECT_EQ(Show(w->egram), Show(Block({{8, 31}, {1, 6}, {1, 0}})));
  EXPECT_EQ(Show(w->rgram), Show(Block({{1, 1}})));
  EXPECT_EQ(w->etype, 'N');
  EXPECT_EQ(w->rtype, 'N');
  Release(w);

  // Kind 1 leaves the other side alone but still passes it.
  w = NewWord('N', "house");
  char info1[] = "[S|F]Haus";
  EXPECT_STREQ(er_get_wgram(1, info1, w, 'N'), "Haus");
  EXPECT_EQ(Show(w->rgram), "");
  EXPECT_EQ(w->rtype, 0);
  // Other kinds do nothing.
  char info2[] = "[P]x";
  EXPECT_EQ(er_get_wgram(2, info2, w, 'N'), info2);
  EXPECT_EQ(Show(w->egram), Show(Block({{8, 31}, {1, 6}})));
  // Decoding ORs into the block.
  char info3[] = "[P]";
  er_get_wgram(3, info3, w, 'N');
  EXPECT_EQ(Show(w->egram), Show(Block({{8, 31}, {1, 6}, {9, 0}, {1, 7}})));
  Release(w);
}

TEST(ErSetEgram, NounNumberAndCapital) {
  struct Case {
    const char* text;
    const char* code;
    int type;
    const char* want_text;
    int want_type;
    int want_number;
  };
  const Case cases[] = {
      {"glass", "", 'N', "glass", 'N', 0},
      {"cars", "", 'N', "cars", 'N', 1},
      {"virus", "", 'N', "virus", 'N', 0},
      {"house", "", 'N', "house", 'N', 9},   // unchanged
      {"house", "P", 'N', "house", 'n', 1},
      {"sheep", "", 'n', "sheep", 'n', 1},
      {"sheep", "S", 'N', "sheep", 'N', 0},
      {"news", "S", 'N', "news", 'N', 0},      // coded singular: not its final "s"
      {"news", "", 'N', "news", 'N', 1},
      {"trousers", "SP", 'N', "trousers", 'n', 1},  // a plural code still wins
      {"paris", "N", 'N', "Paris", 'N', 0},  // 4.10: a name
      {"Berlins", "N", 'N', "Berlins", 'N', 0},
      {"House", "", 'N', "house", 'N', 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " [" + c.code + "]");
    in_word* w = NewWord(c.type, c.text);
    w->number = 9;
    er_get_wgram(3, c.code, w, c.type);
    EXPECT_STREQ(w->text, c.want_text);
    EXPECT_EQ(w->type, c.want_type);
    EXPECT_EQ(w->number, c.want_number);
    EXPECT_EQ(w->person, 3);
    EXPECT_EQ(w->code_no, 0);
    Release(w);
  }
}

TEST(ErSetEgram, OtherTypeLetters) {
  struct Case {
    const char* text;
    const char* code;
    int type;
    int want_type, want_prevtag, want_person, want_number, want_tense, want_sense, want_feat_tf,
        want_feat_c, want_mark, want_code_no;
  };
  const Case cases[] = {
      // text   code  type  type prev pers num tense sense tf  c  mark code_no
      {"runs", "", 'V', 'V', 0, 3, 0, 0, 0, 0, 8, 0, 0},
      {"run", "P", 'V', 'V', 0, 0, 1, 0, 0, 0, 8, 0, 0},
      {"ran", "", 'F', 'E', 'E', 0, 0, 1, 'n', 0, 8, 0, 0},
      {"ran", "", 'h', 'V', 'V', 0, 0, 1, 0, 0, 8, 0, 0},
      {"runs", "", 'E', 'E', 0, 3, 0, 1, 0, 0, 8, 0, 0},
      // a base form in -ss or -us is no third person ("press the button")
      {"press", "", 'Z', 'Z', 0, 0, 0, 0, 0, 0, 8, 0, 0},
      {"Discuss", "", 'V', 'V', 0, 0, 0, 0, 0, 0, 8, 0, 0},
      {"focus", "", 'V', 'V', 0, 0, 0, 0, 0, 0, 8, 0, 0},
      {"presses", "", 'V', 'V', 0, 3, 0, 0, 0, 0, 8, 0, 0},
      {"of", "", 'P', 'P', 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"OF", "", 'P', 'P', 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"in", "", 'P', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"big", "#7", 'A', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 7},
      {"big", "", 'a', 'a', 0, 0, 0, 0, 0, 0, 0, 'a', 0},
      {"they", "MP", 'M', 'M', 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"it", "S", 'S', 'S', 0, 3, 0, 0, 0, 0, 0, 0, 0},
      {"go", "", 'U', 'U', 0, 3, 0, 0, 0, 0, 8, 0, 0},
      {"go", "", 'z', 'z', 0, 3, 1, 0, 0, 0, 8, 0, 0},
      {"go", "", 'Y', 'Y', 0, 0, 0, 0, 0, 0, 8, 0, 0},
      {"x", "P", 'I', 'I', 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"x", "P", 'L', 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0},  // no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " [" + c.code + "] " + static_cast<char>(c.type));
    in_word* w = NewWord(c.type, c.text);
    w->code_no = 0;
    er_get_wgram(3, c.code, w, c.type);
    EXPECT_EQ(w->type, c.want_type);
    EXPECT_EQ(w->prevtag, c.want_prevtag);
    EXPECT_EQ(w->person, c.want_person);
    EXPECT_EQ(w->number, c.want_number);
    EXPECT_EQ(w->tense, c.want_tense);
    EXPECT_EQ(w->sense, c.want_sense);
    EXPECT_EQ(w->feat_tf, c.want_feat_tf);
    EXPECT_EQ(w->feat_c, c.want_feat_c);
    EXPECT_EQ(w->mark, c.want_mark);
    EXPECT_EQ(w->code_no, c.want_code_no);
    Release(w);
  }
}

TEST(ErSetEgram, VerbOfTypeGStopsEarly) {
  in_word* w = NewWord('G', "going");
  GramSet(w->egram, 6, 8);
  er_set_egram(w, 'V');
  EXPECT_EQ(w->feat_c, 8);
  EXPECT_EQ(w->tense, 0);
  EXPECT_EQ(w->code_no, -1);
  Release(w);
  // prevtag 'z' makes a 'V' singular; prevtag 'E' makes it past.
  w = NewWord('V', "were");
  w->prevtag = 'z';
  GramSet(w->egram, 1, 7);
  er_set_egram(w, 'V');
  EXPECT_EQ(w->number, 0);
  w->prevtag = 'E';
  er_set_egram(w, 'V');
  EXPECT_EQ(w->tense, 1);
  Release(w);
}

TEST(SetVgram, VerbAttributes) {
  in_word* w = NewWord('X', "x");
  w->egram = Block({{6, 11}, {1, 7}, {1, 0}, {1, 8}, {6, 17}, {6, 7}, {6, 9}, {6, 20}, {6, 10},
                    {6, 12}});
  er_set_vgram(w, &w->egram);
  EXPECT_EQ(w->feat_h, 1);
  EXPECT_EQ(w->number, 1);
  EXPECT_EQ(w->feat_g, 1);
  EXPECT_EQ(w->person, 1);
  EXPECT_EQ(w->feat_c, 8);
  EXPECT_EQ(w->feat_tf, 1);
  EXPECT_EQ(w->feat_v, 1);
  EXPECT_EQ(w->feat_m, 5);
  EXPECT_EQ(w->tense, 2);
  Release(w);

  // The R-side verb step takes the governed case when the case set is empty.
  w = NewWord('V', "x");
  GramSetField(w->rgram, 7, 0, 5, kCaseGenitive);
  re_set_vgram(w, &w->rgram);
  EXPECT_EQ(w->feat_c, kCaseGenitive);
  EXPECT_EQ(w->feat_c2, kCaseGenitive);
  Release(w);
}

TEST(ReSetEgram, GeneratorSide) {
  in_word* w = NewWord('N', "x");
  w->egram = Block({{1, 6}, {1, 7}, {1, 0}, {1, 1}});
  re_set_egram(w, 'N', "");
  EXPECT_EQ(w->number, 2);
  EXPECT_EQ(w->feat_g, 0);  // 3 reads as 0
  EXPECT_EQ(w->person, 3);
  Release(w);

  w = NewWord('N', "x");
  char text[] = "[P]Hause";
  EXPECT_STREQ(re_get_wgram(1, text, w, 'N'), "Hause");
  EXPECT_EQ(w->type, 'n');
  EXPECT_EQ(w->number, 1);
  Release(w);
}

TEST(ReSetEgram, AppendsTheRestFromStatus5) {
  struct Case {
    const char* tran;
    const char* rest;
    const char* want;
  };
  const Case cases[] = {
      {"walk", "ed", "walk1ed"},
      {"walk", "2s", "walk2s"},
      {"walk", "", "walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    in_word* w = NewWord('V', "x");
    WordFieldCopy(w->tranbuf, c.tran);
    w->status = 5;
    re_set_egram(w, 'V', c.rest);
    EXPECT_STREQ(w->tran, c.want);
    Release(w);
  }
  // The buffer never overflows; the rest may lie inside the translation.
  in_word* w = NewWord('V', "x");
  const std::string big(170, 'a');
  WordFieldCopy(w->tranbuf, (big + "[V]tail").c_str());
  w->status = 5;
  char* rest = re_get_wgram(1, w->tranbuf + 170, w, 'V');
  EXPECT_EQ(rest, w->tranbuf + 173);
  EXPECT_EQ(std::strlen(w->tranbuf), kWordTranSize - 1);
  Release(w);
}

TEST(ReGetWgram, KindsAndSides) {
  in_word* w = NewWord('N', "x");
  char text[] = "[F|S]rest";
  EXPECT_STREQ(re_get_wgram(2, text, w, 'N'), "rest");
  EXPECT_EQ(Show(w->rgram), Show(Block({{1, 1}})));
  EXPECT_EQ(Show(w->egram), Show(Block({{8, 31}, {1, 6}})));
  EXPECT_EQ(w->person, 3);  // R-side noun
  char other[] = "[F]x";
  EXPECT_EQ(re_get_wgram(3, other, w, 'N'), other);
  Release(w);
}

TEST(GetSemantics, ReadsUntilTheEnd) {
  std::uint32_t sem = 0;
  const char* text = "HXz]T";
  EXPECT_EQ(get_semantics(text, &sem), text + 3);
  EXPECT_EQ(sem, (1u << 4) | (1u << 1));
  text = "p\\V";
  EXPECT_EQ(get_semantics(text, &sem), text + 1);
  const char* empty = "";
  EXPECT_EQ(get_semantics(empty, nullptr), empty);
}

TEST(GramGroupOf, Groups) {
  EXPECT_EQ(GramGroupOf('N'), kGramNoun);
  EXPECT_EQ(GramGroupOf(0x94), kGramNoun);
  EXPECT_EQ(GramGroupOf(0xAD), kGramAdjective);
  EXPECT_EQ(GramGroupOf('y'), kGramVerb);
  EXPECT_EQ(GramGroupOf('I'), kGramI);
  EXPECT_EQ(GramGroupOf(0xAC), kGramOther);
  EXPECT_EQ(GramGroupOf('W'), kGramNone);
  EXPECT_EQ(GramGroupOf('?'), kGramNone);
}

}  // namespace
