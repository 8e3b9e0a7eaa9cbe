#include "parser/grouping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "lexicon/word.h"
#include "parser/parser.h"
#include "sentence_fixture.h"

namespace {

using parser_testing::ChainTags;

in_word* NewGroupWord(unsigned char tag, const std::string& text = "") {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text.c_str());
  return w;
}

// A sentence queue: the frame, one record per tag, the closing frame.  The
// records are freed with the sentence.
struct GroupSentence {
  QueHead q{};
  std::vector<in_word*> recs;  // in sentence order, frames included

  explicit GroupSentence(const std::string& tags) {
    initque(&q);
    Add(NewGroupWord('*', "*"))->dlm = '*';
    for (char c : tags) Add(NewGroupWord(static_cast<unsigned char>(c), std::string(1, c)));
    Add(NewGroupWord('*', "*"))->dlm = '*';
  }
  ~GroupSentence() { clrque(&q); }
  in_word* Add(in_word* w) {
    enque(&q, w);
    recs.push_back(w);
    return w;
  }
  // Word n of the sentence (0 is the frame).
  in_word* operator[](int n) { return recs[n]; }
};

std::string SegTags(const QueHead* q) {
  std::string out;
  for (const QUE* e = q->head; e != nullptr; e = e->next)
    out.push_back(static_cast<char>(static_cast<const in_word*>(e)->segtag));
  return out;
}

// Members per head, one digit each.
std::string MemberCounts(const QueHead* q) {
  std::string out;
  for (const QUE* e = q->head; e != nullptr; e = e->next) {
    int n = 0;
    for (const QUE* m = static_cast<const in_word*>(e)->members.head; m != nullptr; m = m->next) ++n;
    out.push_back(static_cast<char>('0' + n));
  }
  return out;
}

struct Grouped {
  CChunkParser parser;
  in_word* words[kParserArraySize] = {};
  char tags[kParserTagsSize] = {};
  short count = 0;

  Grouped(GroupSentence& s, int variant) {
    count = variant == 1 ? parser.GroupWords1(&s.q, words, tags)
                         : parser.GroupWords3(&s.q, words, tags);
  }
};

// ---------------------------------------------------------------------------

TEST(GroupWords1, GroupsANounPhraseUnderItsArticle) {
  GroupSentence s("TANV");  // the big dog barks
  in_word* the = s[1];
  in_word* dog = s[3];
  Grouped g(s, 1);
  ASSERT_EQ(g.count, 4);
  EXPECT_EQ(g.parser.nsegs, 4);
  EXPECT_STREQ(g.tags, "*NV*");
  EXPECT_EQ(g.words[1], the);
  EXPECT_EQ(g.words[2], s[4]);
  EXPECT_EQ(g.words[4], nullptr);
  EXPECT_EQ(ChainTags(&s.q), "*NV*");
  EXPECT_EQ(SegTags(&s.q), "*WV*");
  EXPECT_EQ(MemberCounts(&s.q), "0200");
  EXPECT_EQ(the->savedtag, 'T');
  EXPECT_EQ(the->mainword, dog);
  EXPECT_EQ(static_cast<in_word*>(the->members.head), s[2]);
  EXPECT_EQ(static_cast<in_word*>(the->members.tail), dog);
  EXPECT_EQ(static_cast<in_word*>(s.q.tail), s[5]);

  UngroupWords(&s.q);
  EXPECT_EQ(ChainTags(&s.q), "*TANV*");
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(s[n]->segtag, 0) << n;
    EXPECT_EQ(s[n]->mainword, nullptr) << n;
    EXPECT_EQ(s[n]->members.head, nullptr) << n;
  }
  EXPECT_EQ(the->savedtag, 0);
  EXPECT_EQ(static_cast<in_word*>(s.q.tail), s[5]);
  QUE* e = s.q.head;
  for (int n = 0; n < 6; ++n, e = e->next) EXPECT_EQ(static_cast<in_word*>(e), s[n]) << n;
}

// Sentences given by their tags between the frames; setup marks single
// records (index 1 is the first word).
struct GroupCase {
  const char* name;
  int variant;
  const char* tags;
  std::function<void(GroupSentence&)> setup;
  const char* headtags;  // tag string of the heads
  const char* segtags;   // segment tags of the heads
  const char* members;   // members per head
};

TEST(Grouping, DecidesJoinOrNewHeadByTheRulesOfEachVariant) {
  const auto none = [](GroupSentence&) {};
  const GroupCase cases[] = {
      {"noun phrase v3", 3, "TANV", none, "*NV*", "*WV*", "0200"},
      // A comma after a nominal first phrase, not leading into a verb,
      // makes the phrase a coordination.
      {"comma coordination", 1, "N,NV", none, "*WV*", "*WV*", "0200"},
      {"comma before adverb", 1, "N,DV", none, "*N,DV*", "*W,DV*", "000000"},
      {"comma marked =", 1, "N,NV", [](GroupSentence& s) { s[2]->mark = '='; }, "*N,NV*", "*W,WV*",
       "000000"},
      {"comma in a later phrase", 1, "NV,NV", none, "*NV,NV*", "*WV,WV*", "0000000"},
      {"comma in the third variant", 3, "N,NV", none, "*N,NV*", "*W,WV*", "000000"},
      {"conjunction after P head", 1, "PCNV", none, "*PV*", "*WV*", "0200"},
      // Records before the first phrase join the frame.
      {"frame takes comma", 1, ",NV", none, "*NV*", "*WV*", "1000"},
      {"frame takes adverb", 1, "DNV", none, "*NV*", "*WV*", "1000"},
      {"frame refuses E9.23 adverb", 1, "DNV",
       [](GroupSentence& s) { GramSet(s[1]->egram, 9, 23); }, "*NV*", "*WV*", "0100"},
      {"third variant ignores E9.23", 3, "DNV",
       [](GroupSentence& s) { GramSet(s[1]->egram, 9, 23); }, "*NV*", "*WV*", "1000"},
      {"number before full stop", 1, "H.NV", none, "*.NV*", "*.WV*", "10000"},
      {"brace joins frame only in v1", 1, "{NV", none, "*NV*", "*WV*", "1000"},
      // 'S' opens its own kind of head in the third variant.
      // A preposition joins a phrase only when it carries feat_tf; the main
      // word then stays the noun before it.
      {"preposition joins", 1, "NPN", [](GroupSentence& s) { s[2]->feat_tf = 1; }, "*N*", "*w*",
       "020"},
      {"preposition opens", 1, "NPN", none, "*NP*", "*WW*", "0010"},
      {"S after P joins in v1", 1, "PSN", none, "*P*", "*W*", "020"},
      {"S head in v3", 3, "SNV", none, "*SNV*", "*SWV*", "00000"},
      {"S after N in v1", 1, "SNV", none, "*NV*", "*WV*", "0100"},
      // Pronouns and numbers make 'K' groups.
      {"pronoun group", 1, "IV", none, "*IV*", "*KV*", "0000"},
      {"M after conjunction v1", 1, "N&M", none, "*W*", "*W*", "020"},
      {"M after conjunction v3", 3, "N&M", none, "*W*", "*M*", "020"},
      // Quotes and adverbs.
      {"quote joins W group", 1, "N\"V", none, "*NV*", "*WV*", "0100"},
      {"quote opens before noun", 1, "V\"N", none, "*VN*", "*VW*", "0010"},
      {"adverb before verb", 1, "NDV", none, "*NDV*", "*WDV*", "00000"},
      {"adverb after noun v3", 3, "NDA", none, "*NDA*", "*WDW*", "00000"},
      // The closing frame of the third variant closes an object phrase.
      {"object closed v3", 3, "VO", none, "*VO*", "*VO*", "0000"},
  };
  for (const GroupCase& c : cases) {
    GroupSentence s(c.tags);
    c.setup(s);
    Grouped g(s, c.variant);
    EXPECT_STREQ(g.tags, c.headtags) << c.name;
    EXPECT_EQ(ChainTags(&s.q), c.headtags) << c.name;
    EXPECT_EQ(SegTags(&s.q), c.segtags) << c.name;
    EXPECT_EQ(MemberCounts(&s.q), c.members) << c.name;
    UngroupWords(&s.q);
    EXPECT_EQ(static_cast<int>(ChainTags(&s.q).size()), static_cast<int>(s.recs.size())) << c.name;
  }
}

TEST(Grouping, CoordinationFlagsOfTheThirdVariant) {
  GroupSentence s("N&NV");
  Grouped g(s, 3);
  EXPECT_STREQ(g.tags, "*WV*");
  EXPECT_EQ(s[1]->feat_m, 1);
  EXPECT_EQ(s[1]->mainword, s[1]);  // a noun head is its own main word
}

TEST(Grouping, ACommaBeforeAZWordMakesItANoun) {
  GroupSentence s("N,Z");
  Grouped g(s, 1);
  EXPECT_EQ(s[2]->type, '&');
  EXPECT_EQ(s[3]->type, 'N');
  EXPECT_STREQ(g.tags, "*W*");
}

TEST(Grouping, ThirdVariantDropsACombinationPreposition) {
  const struct {
    int variant;
    const char* headtags;
    int records;  // in the chain after ungrouping
  } cases[] = {{3, "*NsV*", 5}, {1, "*NPsV*", 6}};
  for (const auto& c : cases) {
    GroupSentence s("NPsV");
    in_word* prep = s[2];
    prep->mark = 'w';
    s.recs.erase(s.recs.begin() + 2);
    Grouped g(s, c.variant);
    EXPECT_STREQ(g.tags, c.headtags) << c.variant;
    UngroupWords(&s.q);
    EXPECT_EQ(static_cast<int>(ChainTags(&s.q).size()), c.records) << c.variant;
    // The dropped record was freed (the sanitizer build checks for leaks);
    // the one that stays is freed with the sentence.
  }
}

TEST(Grouping, ASentenceWithoutWordsIsNotGrouped) {
  for (int variant : {1, 3}) {
    GroupSentence s("");
    in_word* head = static_cast<in_word*>(s.q.head);
    in_word* tail = static_cast<in_word*>(s.q.tail);
    Grouped g(s, variant);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.parser.nsegs, 0);
    EXPECT_EQ(static_cast<in_word*>(s.q.head), head);
    EXPECT_EQ(static_cast<in_word*>(s.q.tail), tail);
    EXPECT_EQ(ChainTags(&s.q), "**");
  }
  // An empty queue and a lone record.
  CChunkParser p;
  in_word* a[4] = {};
  char t[4] = {};
  QueHead q{};
  initque(&q);
  EXPECT_EQ(p.GroupWords1(&q, a, t), 0);
  EXPECT_EQ(p.GroupWords3(nullptr, a, t), 0);
  in_word* lone = NewGroupWord('*');
  enque(&q, lone);
  EXPECT_EQ(p.GroupWords1(&q, a, t), 0);
  EXPECT_EQ(static_cast<in_word*>(q.head), lone);
  clrque(&q);
}

TEST(Grouping, NeverWritesPastTheArrayAndKeepsEveryRecord) {
  // Every verb opens a head, and so does every closing bracket after a
  // word: 33,000 of them are more heads than a 16-bit count holds.
  for (const std::string& tags : {std::string(700, 'V'), "N" + std::string(33000, ')')}) {
    for (int variant : {1, 3}) {
      GroupSentence s(tags);
      Grouped g(s, variant);
      EXPECT_EQ(g.count, 512);
      EXPECT_EQ(g.parser.nsegs, 512);
      EXPECT_EQ(g.words[512], nullptr);
      EXPECT_EQ(g.tags[512], '\0');
      EXPECT_EQ(ChainTags(&s.q).size(), tags.size() + 2);
      UngroupWords(&s.q);
      EXPECT_EQ(ChainTags(&s.q), "*" + tags + "*");
    }
  }
}

TEST(Grouping, ASentenceOfTheFirstPhraseOnlyStaysInTheQueue) {
  // Without a closing frame every record joins the opening frame: one head.
  GroupSentence s(",C");
  in_word* closing = s.recs.back();
  s.recs.pop_back();
  s[2]->next = nullptr;
  s.q.tail = s[2];
  std::free(closing);
  Grouped g(s, 1);
  EXPECT_EQ(g.count, 1);
  EXPECT_EQ(MemberCounts(&s.q), "2");
  UngroupWords(&s.q);
  EXPECT_EQ(ChainTags(&s.q), "*,C");
}

TEST(UngroupWords, FollowsTheTailWhenTheLastHeadHasMembers) {
  GroupSentence s("NA");
  // Make the closing frame a head with members of its own.
  in_word* last = s.recs.back();
  in_word* m = NewGroupWord('x');
  enque(&last->members, m);
  last->savedtag = '*';
  UngroupWords(&s.q);
  EXPECT_EQ(ChainTags(&s.q), "*NA*x");
  EXPECT_EQ(static_cast<in_word*>(s.q.tail), m);
  in_word* after = NewGroupWord('y');
  enque(&s.q, after);
  EXPECT_EQ(ChainTags(&s.q), "*NA*xy");
}

TEST(UngroupWords, RestoresTheHeadsOwnTagOnlyWhenItHasMembers) {
  GroupSentence s("TNV");
  Grouped g(s, 1);
  in_word* verb = s[3];
  verb->type = 'X';  // a rule retagged the lone verb head
  s[1]->type = 'W';
  UngroupWords(&s.q);
  EXPECT_EQ(ChainTags(&s.q), "*TNX*");
  EXPECT_EQ(verb->savedtag, 'V');  // a head without members keeps it
  UngroupWords(nullptr);
}

}  // namespace
