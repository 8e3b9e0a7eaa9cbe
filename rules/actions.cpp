// The dispatch table of the sentence rules' built-in actions.
#include "rules/actions.h"

#include <array>
#include <cstring>

#include "rules/concepts.h"
#include "rules/editkit.h"
#include "rules/edits1.h"
#include "rules/edits23.h"
#include "rules/names.h"
#include "rules/phrasal.h"
#include "rules/readings.h"
#include "rules/restructure.h"
#include "rules/senses.h"
#include "rules/themes.h"
#include "rules/wordlists.h"

namespace {

// The action values of each pass: first to last, but for the gaps, ranges
// of values (inclusive) without an action; a gap {0, 0} ends the list.
struct ActionValues {
  int first;
  int last;
  int gaps[20][2];
};

constexpr ActionValues kPassValues[3] = {
    {1, 243, {{10, 10}, {12, 12}, {14, 14}, {20, 20}, {44, 44}, {73, 73}, {94, 96},
              {106, 107}, {121, 127}, {131, 135}, {208, 208}, {210, 211}, {213, 213},
              {216, 217}, {219, 219}, {225, 242}}},
    {1, 130, {{5, 5}, {17, 17}, {36, 36}, {54, 54}, {56, 56}, {59, 60}, {64, 65}, {67, 67},
              {70, 70}, {74, 75}, {81, 81}, {83, 83}, {88, 89}, {92, 93}, {100, 107},
              {112, 113}, {115, 117}, {119, 119}}},
    {1, 77, {{4, 5}, {12, 12}, {17, 17}, {21, 21}, {37, 39}, {41, 47}, {49, 49}, {52, 53},
             {57, 58}, {60, 70}, {72, 72}}},
};

constexpr bool InGap(const ActionValues& v, int value) {
  for (const auto& g : v.gaps) {
    if (g[0] == 0) break;
    if (value >= g[0] && value <= g[1]) return true;
  }
  return false;
}

// The tag a plural noun before its possessive apostrophe takes ("the
// workers' union").
constexpr unsigned char kPluralPossessive = 0x94;

// A plural possessive keeps a tag of its own, which the attribution's rule
// does not match, so that no concept reached it ("the farmers' market" gave
// no person).  When the rule reaches its apostrophe, the noun before it is
// attributed as the plural noun it is; its tag stays.
void AttributePluralPossessive(const SentenceMatch& m) {
  const in_word* mark = m.A;
  if (mark == nullptr || mark->kind != 'D' || mark->text[0] != '\'' || mark->text[1] != '\0') return;
  in_word* noun = editkit::At(m, m.i - 1);
  if (noun == nullptr || noun->type != kPluralPossessive || noun->kind != 'W' || noun->number == 0) return;
  noun->type = 'N';
  AttributeConcepts(noun, m.parser->endch);
  noun->type = kPluralPossessive;
}

// The concepts of word j, tagged as a word the dictionary lacks (0x89),
// read as a name: an addressed one or one of a group of names.
void AttributeNameWord(const SentenceMatch& m, int j, bool addressed, bool grouped) {
  in_word* w = editkit::At(m, j);
  SentenceMatch at = m;
  at.A = at.B = w;
  at.i = j;
  at.r = static_cast<short>(j);
  w->type = 'N';
  {
    NameReadingScope name(at, addressed, grouped);
    AttributeConcepts(w, m.parser->endch);
  }
  w->type = 0x89;
}

// A name addressed between commas ("Rise, John Smith, and go") is taken by
// a rule for unknown words (tag 0x89), which the concept rule does not
// reach: its words get their concepts right after the word before the
// first comma, as a person's name.
void AttributeAddressedName(const SentenceMatch& m) {
  auto comma = [&](int j) {
    const in_word* d = editkit::At(m, j);
    return d != nullptr && d->kind == 'D' && d->text[0] == ',' && d->text[1] == '\0';
  };
  auto unknown = [&](int j) {
    const in_word* w = editkit::At(m, j);
    return w != nullptr && w->kind == 'W' && w->type == 0x89 && w->tran != nullptr && w->tran[0] != '\0';
  };
  const int first = m.i + 2;
  if (!comma(m.i + 1) || !unknown(first)) return;
  int last = first;
  if (unknown(last + 1)) ++last;
  if (!comma(last + 1)) return;
  for (int j = first; j <= last; ++j) AttributeNameWord(m, j, /*addressed=*/true, /*grouped=*/false);
}

// A word of a group of names: the rules of names tag a name and the
// capitalised word after it, or two capitalised words, as one group
// ("John Smith", "Pershing II"; tag 0x89, as a word the dictionary lacks),
// which the attribution's rule does not match.  A word of such a group
// that the dictionary holds and the source writes with a capital (not
// "de" in "Catherine de Bourgh"), or that it lacks and the source writes
// as a name, a capital and then small letters ("Lord Ravenshaw"), is
// read as a name.  So are initials in capitals that the dictionary lacks,
// which the rules tag so alone ("works for IBM"), where the words around
// them are in small letters.
bool InNameGroup(const in_word* w) {
  if (w != nullptr && w->type == 0x89 && UnknownInCapitals(w)) return true;
  if (w == nullptr || w->kind != 'W' || w->type != 0x89 || w->etype != 'N' || !SourceFirstIsCapital(w)) return false;
  return (w->tran != nullptr && w->tran[0] != '\0') || editkit::Small(w, 1);
}

// Whether the one-word rule of the match takes a word of the tag: its
// pattern is a set of tags ("[XPQT...]").
bool RuleTakes(const SentenceMatch& m, const in_word* w) {
  const char* p = m.rule != nullptr ? m.rule->pattern : nullptr;
  if (w == nullptr || p == nullptr || p[0] != '[') return false;
  const char* end = std::strchr(p + 1, ']');
  if (end == nullptr) return false;
  return std::memchr(p + 1, w->type, static_cast<std::size_t>(end - p - 1)) != nullptr;
}

// The words of a group of names get their concepts in their place: after
// the word before the group, or, where the rule does not take that word
// (the start of the sentence, a comma), before the word after the group.
void AttributeNameGroupBefore(const SentenceMatch& m) {
  int first = m.i;
  while (InNameGroup(editkit::At(m, first - 1))) --first;
  if (first < m.i && !RuleTakes(m, editkit::At(m, first - 1)))
    for (int j = first; j < m.i; ++j) AttributeNameWord(m, j, /*addressed=*/false, /*grouped=*/true);
}
void AttributeNameGroupAfter(const SentenceMatch& m) {
  for (int j = m.i + 1; InNameGroup(editkit::At(m, j)); ++j)
    AttributeNameWord(m, j, /*addressed=*/false, /*grouped=*/true);
}

// Concept attribution of the word of a one-word match.
// A word whose reading its neighbours settle is retagged first; a word
// they say is a name is read as one while its concepts are chosen; a verb
// with its subject after it as ending its clause; the auxiliary of a
// question prints none.
SentenceActionEnd ConceptAttribution(SentenceMatch& m) {
  const bool retagged = SettleReading(m);
  AttributeNameGroupBefore(m);
  TakeNounReading(m);
  {
    NameReadingScope name(m);
    IngFormScope ing(m.A);
    ContractedIsScope contracted(m);
    AdjectiveReadingScope adjective(m.A);
    JoinedHyphenScope joined(m);
    UnknownWordScope unknown(m);
    NounEntryScope noun(m.A);
    InvertedSubjectScope inverted(m);
    // Marks and writes, changes no tag.
    if (!ModifiesHyphenHead(m) && !IsGoingToFuture(m) && !IsQuestionAuxiliary(m))
      AttributeConcepts(m.A, m.parser->endch);
  }
  AttributeNameGroupAfter(m);
  AttributePluralPossessive(m);
  AttributeAddressedName(m);
  m.i = m.r;
  if (retagged) {
    m.retagsOnly = true;
    return kActionResume;
  }
  m.unchanged = true;
  m.freshOut = m.freshIn;
  return kActionResume;
}

// Themes of pass 1 (195 to 205): print and record the themes of the match.
SentenceActionEnd Theme(SentenceMatch& m) {
  m.retagsOnly = true;
  ThemeAction(m.rule->action, m.A, m.B);
  m.i = m.r;
  return kActionResume;
}

// Topics of pass 2 (123 to 130): record the topics, then rebuild.  The
// topics only read the sentence: on a sentence as its last rebuild left it
// the rebuild is left out and nothing has changed.
SentenceActionEnd Topic(SentenceMatch& m) {
  m.retagsOnly = true;
  TopicAction(m.rule->action, m.A, m.B);
  return editkit::RebuildAfterUnchanged(m);
}

struct BuiltAction {
  int pass;
  int value;
  SentenceAction action;
};

// The actions with an effect; every other value of kPassValues changes
// nothing and resumes after the match.
constexpr BuiltAction kBuiltActions[] = {
    {1, 243, ConceptAttribution},
    {1, 195, Theme}, {1, 196, Theme}, {1, 197, Theme}, {1, 198, Theme}, {1, 199, Theme},
    {1, 200, Theme}, {1, 201, Theme}, {1, 202, Theme}, {1, 203, Theme}, {1, 204, Theme},
    {1, 205, Theme},
    {2, 123, Topic}, {2, 124, Topic}, {2, 125, Topic}, {2, 126, Topic}, {2, 127, Topic},
    {2, 128, Topic}, {2, 129, Topic}, {2, 130, Topic},
    // Phrasal verbs (rules/phrasal.h) and word-list decisions (rules/wordlists.h).
    {1, 6, Pass1Phrasal6}, {1, 209, Pass1Phrasal209}, {1, 215, Pass1Phrasal215},
    {1, 76, Pass1WordList76}, {1, 175, Pass1WordList175}, {1, 193, Pass1WordList193},
    {1, 206, Pass1WordList206}, {1, 207, Pass1WordList207},
    // Pass-1 sense choices, agreement and remarks (rules/senses.h).
    {1, 138, Pass1Sense138}, {1, 139, Pass1Sense139}, {1, 140, Pass1Sense140},
    {1, 141, Pass1Sense141}, {1, 142, Pass1Sense142}, {1, 143, Pass1Sense143},
    {1, 144, Pass1Sense144}, {1, 145, Pass1Sense145}, {1, 146, Pass1Sense146},
    {1, 147, Pass1Sense147}, {1, 148, Pass1Sense148}, {1, 149, Pass1Sense149},
    {1, 150, Pass1Sense150}, {1, 151, Pass1Sense151}, {1, 152, Pass1Sense152},
    {1, 153, Pass1Sense153}, {1, 154, Pass1Sense154}, {1, 155, Pass1Sense155},
    {1, 156, Pass1Sense156}, {1, 157, Pass1Sense157}, {1, 158, Pass1Sense158},
    {1, 159, Pass1Sense159}, {1, 160, Pass1Sense160}, {1, 161, Pass1Sense161},
    {1, 162, Pass1Sense162}, {1, 163, Pass1Sense163}, {1, 164, Pass1Sense164},
    {1, 165, Pass1Sense165}, {1, 166, Pass1Sense166}, {1, 167, Pass1Sense167},
    {1, 168, Pass1Sense168}, {1, 169, Pass1Sense169}, {1, 170, Pass1Sense170},
    {1, 171, Pass1Sense171}, {1, 172, Pass1Sense172}, {1, 173, Pass1Sense173},
    {1, 174, Pass1Sense174}, {1, 176, Pass1Sense176}, {1, 177, Pass1Sense177},
    {1, 178, Pass1Sense178}, {1, 179, Pass1Sense179}, {1, 180, Pass1Sense180},
    {1, 181, Pass1Sense181}, {1, 183, Pass1Sense183}, {1, 184, Pass1Sense184},
    {1, 185, Pass1Sense185}, {1, 186, Pass1Sense186}, {1, 187, Pass1Sense187},
    {1, 188, Pass1Sense188}, {1, 189, Pass1Sense189}, {1, 190, Pass1Sense190},
    {1, 191, Pass1Sense191}, {1, 192, Pass1Sense192}, {1, 194, Pass1Sense194},
    {1, 212, Pass1Sense212}, {1, 214, Pass1Sense214}, {1, 218, Pass1Sense218},
    {1, 220, Pass1Sense220}, {1, 221, Pass1Sense221}, {1, 222, Pass1Sense222},
    {1, 223, Pass1Sense223}, {1, 224, Pass1Sense224},
    // Pass-1 tag and feature edits (rules/edits1.h).
    {1, 1, Pass1Edit1}, {1, 3, Pass1Edit3}, {1, 4, Pass1Edit4}, {1, 5, Pass1Edit5},
    {1, 7, Pass1Edit7}, {1, 8, Pass1Edit8}, {1, 9, Pass1Edit9}, {1, 11, Pass1Edit11},
    {1, 15, Pass1Edit15}, {1, 16, Pass1Edit16}, {1, 19, Pass1Edit19}, {1, 21, Pass1Edit21},
    {1, 25, Pass1Edit25}, {1, 26, Pass1Edit26}, {1, 27, Pass1Edit27}, {1, 29, Pass1Edit29},
    {1, 30, Pass1Edit30}, {1, 31, Pass1Edit31}, {1, 32, Pass1Edit32}, {1, 34, Pass1Edit34},
    {1, 35, Pass1Edit35}, {1, 36, Pass1Edit36}, {1, 37, Pass1Edit37}, {1, 38, Pass1Edit38},
    {1, 39, Pass1Edit39}, {1, 40, Pass1Edit40}, {1, 41, Pass1Edit41}, {1, 43, Pass1Edit43},
    {1, 48, Pass1Edit48}, {1, 49, Pass1Edit49}, {1, 50, Pass1Edit50}, {1, 51, Pass1Edit51},
    {1, 52, Pass1Edit52}, {1, 53, Pass1Edit53}, {1, 55, Pass1Edit55}, {1, 56, Pass1Edit56},
    {1, 60, Pass1Edit60}, {1, 61, Pass1Edit61}, {1, 62, Pass1Edit62}, {1, 63, Pass1Edit63},
    {1, 64, Pass1Edit64}, {1, 65, Pass1Edit65}, {1, 66, Pass1Edit66}, {1, 67, Pass1Edit67},
    {1, 70, Pass1Edit70}, {1, 71, Pass1Edit71}, {1, 72, Pass1Edit72}, {1, 74, Pass1Edit74},
    {1, 77, Pass1Edit77}, {1, 79, Pass1Edit79}, {1, 80, Pass1Edit80}, {1, 83, Pass1Edit83},
    {1, 84, Pass1Edit84}, {1, 85, Pass1Edit85}, {1, 86, Pass1Edit86}, {1, 88, Pass1Edit88},
    {1, 89, Pass1Edit89}, {1, 90, Pass1Edit90}, {1, 91, Pass1Edit91}, {1, 92, Pass1Edit92},
    {1, 93, Pass1Edit93}, {1, 97, Pass1Edit97}, {1, 99, Pass1Edit99}, {1, 100, Pass1Edit100},
    {1, 101, Pass1Edit101}, {1, 102, Pass1Edit102}, {1, 103, Pass1Edit103}, {1, 104, Pass1Edit104},
    {1, 105, Pass1Edit105}, {1, 108, Pass1Edit108}, {1, 109, Pass1Edit109}, {1, 112, Pass1Edit112},
    {1, 113, Pass1Edit113}, {1, 115, Pass1Edit115}, {1, 116, Pass1Edit116}, {1, 117, Pass1Edit117},
    {1, 120, Pass1Edit120}, {1, 128, Pass1Edit128}, {1, 130, Pass1Edit130}, {1, 137, Pass1Edit137},
    // Restructuring actions (rules/restructure.h).
    {1, 17, Pass1Restructure17}, {1, 18, Pass1Restructure18}, {1, 22, Pass1Restructure22},
    {1, 23, Pass1Restructure23}, {1, 24, Pass1Restructure24}, {1, 33, Pass1Restructure33},
    {1, 42, Pass1Restructure42}, {1, 45, Pass1Restructure45}, {1, 46, Pass1Restructure46},
    {1, 54, Pass1Restructure54}, {1, 110, Pass1Restructure110}, {1, 114, Pass1Restructure114},
    {2, 42, Pass2Restructure42}, {2, 58, Pass2Restructure58}, {2, 62, Pass2Restructure62},
    {2, 63, Pass2Restructure63}, {2, 69, Pass2Restructure69}, {2, 94, Pass2Restructure94},
    {3, 1, Pass3Restructure1}, {3, 2, Pass3Restructure2}, {3, 3, Pass3Restructure3},
    {3, 33, Pass3Restructure33}, {3, 48, Pass3Restructure48}, {3, 74, Pass3Restructure74},
    // Pass-2 and pass-3 edits (rules/edits23.h).
    {2, 1, Pass2Edit1}, {2, 2, Pass2Edit2}, {2, 3, Pass2Edit3}, {2, 4, Pass2Edit4},
    {2, 6, Pass2Edit6}, {2, 7, Pass2Edit7}, {2, 8, Pass2Edit8}, {2, 9, Pass2Edit9},
    {2, 10, Pass2Edit10}, {2, 11, Pass2Edit11}, {2, 12, Pass2Edit12}, {2, 13, Pass2Edit13},
    {2, 15, Pass2Edit15}, {2, 18, Pass2Edit18}, {2, 20, Pass2Edit20}, {2, 21, Pass2Edit21},
    {2, 22, Pass2Edit22}, {2, 23, Pass2Edit23}, {2, 24, Pass2Edit24}, {2, 25, Pass2Edit25},
    {2, 26, Pass2Edit26}, {2, 27, Pass2Edit27}, {2, 28, Pass2Edit28}, {2, 29, Pass2Edit29},
    {2, 30, Pass2Edit30}, {2, 31, Pass2Edit31}, {2, 32, Pass2Edit32}, {2, 33, Pass2Edit33},
    {2, 34, Pass2Edit34}, {2, 35, Pass2Edit35}, {2, 37, Pass2Edit37}, {2, 38, Pass2Edit38},
    {2, 39, Pass2Edit39}, {2, 40, Pass2Edit40}, {2, 41, Pass2Edit41}, {2, 43, Pass2Edit43},
    {2, 44, Pass2Edit44}, {2, 45, Pass2Edit45}, {2, 46, Pass2Edit46}, {2, 47, Pass2Edit47},
    {2, 48, Pass2Edit48}, {2, 49, Pass2Edit49}, {2, 50, Pass2Edit50}, {2, 51, Pass2Edit51},
    {2, 52, Pass2Edit52}, {2, 55, Pass2Edit55}, {2, 57, Pass2Edit57}, {2, 61, Pass2Edit61},
    {2, 66, Pass2Edit66}, {2, 68, Pass2Edit68}, {2, 71, Pass2Edit71}, {2, 72, Pass2Edit72},
    {2, 73, Pass2Edit73}, {2, 76, Pass2Edit76}, {2, 77, Pass2Edit77}, {2, 78, Pass2Edit78},
    {2, 79, Pass2Edit79}, {2, 80, Pass2Edit80}, {2, 82, Pass2Edit82}, {2, 84, Pass2Edit84},
    {2, 85, Pass2Edit85}, {2, 86, Pass2Edit86}, {2, 87, Pass2Edit87}, {2, 90, Pass2Edit90},
    {2, 91, Pass2Edit91}, {2, 95, Pass2Edit95}, {2, 96, Pass2Edit96}, {2, 97, Pass2Edit97},
    {2, 98, Pass2Edit98}, {2, 99, Pass2Edit99}, {2, 108, Pass2Edit108}, {2, 109, Pass2Edit109},
    {2, 110, Pass2Edit110}, {2, 111, Pass2Edit111}, {2, 114, Pass2Edit114}, {2, 120, Pass2Edit120},
    {2, 121, Pass2Edit121}, {2, 122, Pass2Edit122}, {3, 7, Pass3Edit7}, {3, 8, Pass3Edit8},
    {3, 9, Pass3Edit9}, {3, 10, Pass3Edit10}, {3, 11, Pass3Edit11}, {3, 13, Pass3Edit13},
    {3, 14, Pass3Edit14}, {3, 16, Pass3Edit16}, {3, 19, Pass3Edit19}, {3, 22, Pass3Edit22},
    {3, 23, Pass3Edit23}, {3, 24, Pass3Edit24}, {3, 26, Pass3Edit26}, {3, 28, Pass3Edit28},
    {3, 29, Pass3Edit29}, {3, 30, Pass3Edit30}, {3, 31, Pass3Edit31}, {3, 34, Pass3Edit34},
    {3, 35, Pass3Edit35}, {3, 36, Pass3Edit36}, {3, 40, Pass3Edit40}, {3, 50, Pass3Edit50},
    {3, 51, Pass3Edit51}, {3, 54, Pass3Edit54}, {3, 55, Pass3Edit55}, {3, 56, Pass3Edit56},
    {3, 59, Pass3Edit59}, {3, 71, Pass3Edit71}, {3, 73, Pass3Edit73}, {3, 75, Pass3Edit75},
    {3, 76, Pass3Edit76}, {3, 77, Pass3Edit77},
};

typedef std::array<std::array<SentenceAction, 256>, 3> DispatchTable;

constexpr DispatchTable MakeTable() {
  DispatchTable table{};
  for (int p = 0; p < 3; ++p) {
    const ActionValues& v = kPassValues[p];
    for (int value = v.first; value <= v.last; ++value) {
      if (!InGap(v, value)) table[p][value] = SentenceActionWithoutEffect;
    }
  }
  for (const BuiltAction& b : kBuiltActions) table[b.pass - 1][b.value] = b.action;
  return table;
}

// Made when the program is compiled.
constexpr DispatchTable kTable = MakeTable();

}  // namespace

SentenceActionEnd SentenceActionWithoutEffect(SentenceMatch& m) {
  m.i = m.r;
  m.unchanged = true;
  m.freshOut = m.freshIn;
  return kActionResume;
}

SentenceAction FindSentenceAction(int pass, int value) {
  if (pass < 1 || pass > 3 || value < 0 || value > 255) return nullptr;
  return kTable[static_cast<std::size_t>(pass - 1)][static_cast<std::size_t>(value)];
}

int HasSentenceAction(int pass, int value) { return FindSentenceAction(pass, value) != nullptr ? 1 : 0; }
