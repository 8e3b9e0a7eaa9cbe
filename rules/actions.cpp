// The dispatch table of the sentence rules' built-in actions.
#include "rules/actions.h"

#include <array>

#include "rules/concepts.h"

namespace {

// The action values of each pass: first to last, but for the gaps, ranges
// of values (inclusive) without an action; a gap {0, 0} ends the list.
struct ActionValues {
  int first;
  int last;
  int gaps[20][2];
};

const ActionValues kPassValues[3] = {
    {1, 243, {{10, 10}, {12, 12}, {14, 14}, {20, 20}, {44, 44}, {73, 73}, {94, 96},
              {106, 107}, {121, 127}, {131, 135}, {208, 208}, {210, 211}, {213, 213},
              {216, 217}, {219, 219}, {225, 242}}},
    {1, 130, {{5, 5}, {17, 17}, {36, 36}, {54, 54}, {56, 56}, {59, 60}, {64, 65}, {67, 67},
              {70, 70}, {74, 75}, {81, 81}, {83, 83}, {88, 89}, {92, 93}, {100, 107},
              {112, 113}, {115, 117}, {119, 119}}},
    {1, 77, {{4, 5}, {12, 12}, {17, 17}, {21, 21}, {37, 39}, {41, 47}, {49, 49}, {52, 53},
             {57, 58}, {60, 70}, {72, 72}}},
};

bool InGap(const ActionValues& v, int value) {
  for (const auto& g : v.gaps) {
    if (g[0] == 0) break;
    if (value >= g[0] && value <= g[1]) return true;
  }
  return false;
}

// Concept attribution of the word of a one-word match.
SentenceActionEnd ConceptAttribution(SentenceMatch& m) {
  AttributeConcepts(m.A, m.parser->endch, *m.k);
  m.i = m.r;
  return kActionResume;
}

struct BuiltAction {
  int pass;
  int value;
  SentenceAction action;
};

// The actions that are built; every other value of kPassValues resumes
// after the match.
const BuiltAction kBuiltActions[] = {
    {1, 243, ConceptAttribution},
};

typedef std::array<std::array<SentenceAction, 256>, 3> DispatchTable;

DispatchTable MakeTable() {
  DispatchTable table{};
  for (int p = 0; p < 3; ++p) {
    const ActionValues& v = kPassValues[p];
    for (int value = v.first; value <= v.last; ++value) {
      if (!InGap(v, value)) table[p][value] = SentenceActionNotBuilt;
    }
  }
  for (const BuiltAction& b : kBuiltActions) table[b.pass - 1][b.value] = b.action;
  return table;
}

const DispatchTable& Table() {
  static const DispatchTable table = MakeTable();
  return table;
}

}  // namespace

SentenceActionEnd SentenceActionNotBuilt(SentenceMatch& m) {
  m.i = m.r;
  return kActionResume;
}

SentenceAction FindSentenceAction(int pass, int value) {
  if (pass < 1 || pass > 3 || value < 0 || value > 255) return nullptr;
  return Table()[pass - 1][value];
}

int HasSentenceAction(int pass, int value) { return FindSentenceAction(pass, value) != nullptr ? 1 : 0; }
