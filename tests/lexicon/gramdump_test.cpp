/*
 * Checks how grammar blocks are rendered back into code strings, and how words and queues are
 * dumped as text. Decode builds a block from a code string with `get_rgramc`, and Render turns a
 * block back into text with `set_crgram`, so many tests compare a decoded code with its rendered
 * form. The round-trip test uses both helpers in turn, decoding every single character, rendering
 * it and decoding the text again. The later tests build word records by hand and check the
 * fixed-column line from `FormatWordLine`, then the queue dumps.
 */
#include "lexicon/gramdump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lexicon/gramcode.h"
#include "lexicon/word.h"

namespace {

// Starts from a zeroed block so that the result holds only the bits the code sets; the in-force
// byte and the two null outputs are thrown away.
GramBlock Decode(const char* code, int type) {
  GramBlock g{};
  unsigned char inForce = 0;
  get_rgramc(code, &inForce, &g, nullptr, type, nullptr);
  return g;
}

std::string Render(int type, const GramBlock& g, const std::uint32_t* sem = nullptr,
                   std::size_t cap = 256) {
  // The buffer is filled with '#' first, so a missing or misplaced terminator makes the
  // end-pointer check fail instead of passing by chance; `cap` may be smaller than the array and
  // only limits what is written.
  char out[256];
  std::memset(out, '#', sizeof out);
  char* end = set_crgram(type, &g, sem, out, cap);
  EXPECT_EQ(end, out + std::strlen(out));
  return out;
}

TEST(GramDump, CaseLettersAndCaseNumbers) {
  char text[8] = "x";
  // The text is appended after the existing "x" and the end is returned; mask 0x0A sets bits 1 and
  // 3, giving the same two letters that 0x3F puts second and fourth.
  char* end = c_case(0x0A, text, sizeof text);
  EXPECT_STREQ("x\x90\x82", text);
  EXPECT_EQ(text + 3, end);
  char all[8] = "";
  c_case(0x3F, all, sizeof all);
  EXPECT_STREQ("\x88\x90\x84\x82\x92\x8F", all);
  char small[4] = "";
  end = c_case(0x3F, small, sizeof small);  // room for three letters
  EXPECT_STREQ("\x88\x90\x84", small);
  EXPECT_EQ(small + 3, end);

  const struct {
    unsigned cases;
    short number;
  } numbers[] = {{0, 0}, {1, 0}, {2, 1}, {0x0C, 2}, {8, 3}, {16, 4}, {32, 5}, {0x21, 5}, {0x3E, 1}};
  for (const auto& n : numbers) EXPECT_EQ(n.number, x_case(n.cases)) << n.cases;
}

TEST(GramDump, SemanticLetters) {
  char text[16] = "ab";
  // A zero mask and a null pointer both leave the text as it is and return its end.
  const std::uint32_t zero = 0;
  EXPECT_EQ(text + 2, set_semantics(text, sizeof text, &zero));
  EXPECT_EQ(text + 2, set_semantics(text, sizeof text, nullptr));
  EXPECT_STREQ("ab", text);
  // Nine bits but eight letters after the '%' mark; the letters do not come in bit order (bit 7 is
  // "O", bit 8 is "T").
  const std::uint32_t all = (1u << 6) | (1u << 7) | (1u << 8) | (1u << 4) | (1u << 22) |
                            (1u << 1) | (1u << 3) | (1u << 31) | (1u << 21);
  set_semantics(text, sizeof text, &all);
  EXPECT_STREQ("ab%SOTH\xEFXVL", text);  // bit 21 has no letter here
  // A size of 5 holds the mark, three letters and the terminator.
  char small[5] = "";
  set_semantics(small, sizeof small, &all);
  EXPECT_STREQ("%SOT", small);
}

TEST(GramDump, CodeStrings) {
  const auto block = [](std::initializer_list<std::pair<int, int>> bits) {
    GramBlock g{};
    for (auto [w, b] : bits) GramSet(g, w, b);
    return g;
  };
  GramBlock signs = block({{0, 0}, {0, 3}});
  // Adds a field to word 10 that renders as "&5" after the sign letters.
  GramSetField(signs, 10, 2, 6, 5);
  GramBlock person = block({});
  GramSetField(person, 1, 8, 9, 2);
  GramBlock second = block({});
  GramSetField(second, 7, 24, 29, 8);
  // Decoded as usual, but this number is not written back, so the expected text is empty.
  GramBlock no127 = Decode("#127", 'A');
  GramBlock nominative = block({{6, 14}});
  GramBlock twoCases = block({{6, 14}, {6, 15}});
  const struct {
    const char* name;
    int type;
    GramBlock g;
    const char* code;
  } cases[] = {
      {"noun P", 'N', Decode("P", 'N'), "P#0"},
      {"noun 8.31 as -P", 'N', block({{8, 31}}), "-P#0"},
      {"noun S", 'N', Decode("S", 'N'), "-PS#0"},
      {"0x84 is a noun letter", 0x84, block({{8, 31}}), "-P#0"},
      {"adjective code number", 'A', Decode("#12", 'A'), "#12"},
      {"code number 127 is left out", 'A', no127, ""},
      {"0x8F is an adjective letter", 0x8F, Decode("#7", 'A'), "#7"},
      {"signs in any group", 'L', signs, "$.&5"},
      {"signs without a group", '*', signs, "$.&5"},
      {"verb governed cases", 'V', Decode("C\x90:\x82", 'V'), "C\x90:\x82#0"},
      {"verb second governed case alone", 0xA4, second, "C:\x82#0"},
      {"person digit", 'M', person, "2"},
      {"noun nominative alone", 'N', nominative, "#0"},
      {"noun two cases", 'N', twoCases, "\x88\x90#0"},
      {"others: cases", 'M', nominative, "\x88"},
      {"type I", 'I', Decode("PS\x82", 'I'), "PS\x82"},
      {"letters of two groups", 'N', Decode("AB", 'N'), "AB#0"},
      {"the same letters as adjective", 'A', Decode("AB", 'A'), "AB#0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, Render(c.type, c.g)) << c.name;

  const std::uint32_t sem = 1u << 8;
  EXPECT_EQ("P#0%T", Render('N', Decode("P", 'N'), &sem));
  // Cut at a whole step: "&5" does not fit after "$.".
  EXPECT_EQ("$.", Render('L', signs, nullptr, 4));
  // A capacity of 1 leaves room only for the terminator.
  EXPECT_EQ("", Render('L', signs, nullptr, 1));
  char out[4] = "abc";
  // A null block writes nothing and returns the buffer start, so the old text stays.
  EXPECT_EQ(out, set_crgram('N', nullptr, nullptr, out, sizeof out));
  EXPECT_STREQ("abc", out);
}

// The letters are the decoder's: every code character, decoded alone in any
// group and rendered, decodes again to at least the bits it set.
TEST(GramDump, RenderedCodesDecodeBackToTheirBits) {
  const int types[] = {'N', 'A', 'V', 'M', 'I'};
  for (int type : types) {
    for (int c = 1; c < 256; ++c) {
      // These characters are left out of the round trip.
      if (std::strchr("$.-=%&|]\\", c) != nullptr) continue;
      const char code[2] = {static_cast<char>(c), '\0'};
      const GramBlock g = Decode(code, type);
      const std::string text = Render(type, g);
      const GramBlock back = Decode(text.c_str(), type);
      // All 11 words are checked as a subset: each bit of the first decode must also be set after
      // rendering and decoding again, though extra bits may appear.
      for (int w = 0; w < 11; ++w) {
        EXPECT_EQ(g.w[w], g.w[w] & back.w[w])
            << "type " << static_cast<char>(type) << " code 0x" << std::hex << c << " word " << w
            << " rendered \"" << text << "\"";
      }
    }
  }
}

// The record comes from calloc, so all fields start at zero and `tran` points at its own buffer;
// callers release it with `free_wrd` and then `std::free`.
in_word* NewDumpWord(unsigned char kind, const char* text) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->kind = kind;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  return w;
}

TEST(GramDump, WordLine) {
  in_word* w = NewDumpWord('W', "dog");
  WordFieldCopy(w->syncode, "N");
  w->prevtag = 'N';
  w->status = 3;
  w->feat_tf = 1;
  w->person = 3;
  w->number = 1;
  w->feat_c = 8;
  w->feat_m = 0x1A;
  w->code_no = -1;
  WordFieldCopy(w->tranbuf, "Hund");
  w->etype = 'N';
  w->egram = Decode("P", 'N');
  char line[512];
  const std::string want =
      "\ndog          WS=N|N St3 C=0|0 Tf1 G0 P3 N1 T0 M1A C08 V0 H0 #=-1\n"
      "\"Hund\" \"\" R=0[] E=N[P#0]";
  // The return value is the length of the formatted line, terminator not counted.
  EXPECT_EQ(static_cast<int>(want.size()), FormatWordLine(w, line, sizeof line));
  EXPECT_EQ(want, line);

  // Long texts are cut to the column, a full syncode field to its size; the
  // R side carries the semantic letters; marks and senses show as letters.
  WordFieldCopy(w->text, "extraordinarily");
  std::memcpy(w->syncode, "ABCDEFGH", 8);
  w->mark = 'w';
  w->sense = 0xA8;
  w->rtype = 'A';
  w->rgram = Decode("#3", 'A');
  w->sem = 1u << 7;
  w->lemma = strdup("dog");
  FormatWordLine(w, line, sizeof line);
  // The text column keeps 12 characters, and the eight `syncode` characters fill that field with
  // no terminator.
  EXPECT_EQ(0, std::strncmp(line, "\nextraordinar WS=ABCDEFGH|N St3 C=w|\xA8 ", 38)) << line;
  EXPECT_NE(nullptr, std::strstr(line, "\"Hund\" \"dog\" R=A[#3%O] E=N[P#0]")) << line;

  // A short buffer holds a cut, terminated line.
  char small[10];
  // With a 10-byte buffer the full length is still returned, but only 9 characters and a
  // terminator are stored.
  EXPECT_GT(FormatWordLine(w, small, sizeof small), 10);
  EXPECT_EQ(9u, std::strlen(small));
  free_wrd(w);
  std::free(w);
}

TEST(GramDump, QueueDumps) {
  QueHead q{};
  initque(&q);
  enque(&q, NewDumpWord('D', ","));
  enque(&q, NewDumpWord('D', "*"));
  // The count is the number of records formatted, so two delimiter records give 0.
  EXPECT_EQ(0, wrque(&q));  // delimiter records format nothing
  in_word* head = NewDumpWord('W', "big");
  enque(&q, head);
  enque(&head->members, NewDumpWord('W', "dog"));
  // The head carries "dog" in its members, and the whole head counts as one record.
  EXPECT_EQ(1, wrque(&q));
  wrsegs(&q);
  EXPECT_EQ(0, wrque(nullptr));
  wrsegs(nullptr);
  clrque(&q);

  // Returns the formatted length: 15 + 1 + 4 = 20.
  EXPECT_EQ(20, wnprintf("%s %d", "Parts-of-Speech", 1234));
  EXPECT_EQ(0, wnprintf("%s", ""));
}

}  // namespace
