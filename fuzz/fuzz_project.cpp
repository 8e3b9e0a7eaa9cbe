// Fuzz target: one input is a project file.
//
// The input is written to p.pro and named on the command line, so that the
// application object's start-up loads it as the program does.  When it
// loads, the project is read once more, written back by the writer to the
// same name and read a third time: the second and the third read must leave
// the same settings, dictionary list, lists and kept line.  Then the run
// goes over a small text with the loaded settings (the input, output, log
// and result files all in the scratch directory).
//
// A custom mutator keeps most mutants loadable (it sets the file length,
// the length of the text part and the header sum after mutating) and puts
// extreme values into the numeric fields of the settings block.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/engine.h"
#include "app/project.h"
#include "foundation/findbuffer.h"
#include "fuzz/support.h"
#include "lexicon/settings.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max);

namespace {

const char kProject[] = "p.pro";
const char kText[] =
    "It is a truth universally acknowledged, that a single man in possession\n"
    "of a good fortune, must be in want of a wife.\n\nThe farmer planted apple trees.\n";

// What a load leaves behind that the file decides.
struct Loaded {
  SettingsBlock block;
  std::string dictionaries;  // path:type of every entry of the current list
  std::int32_t inputPosition = 0;
  std::string names;         // the project's names and direction
  std::string line;          // the kept input line
  std::string words, changes;

  bool operator==(const Loaded& o) const {
    return std::memcmp(&block, &o.block, sizeof block) == 0 && dictionaries == o.dictionaries &&
           inputPosition == o.inputPosition && names == o.names && line == o.line && words == o.words &&
           changes == o.changes;
  }
};

Loaded Capture(CEngine& e) {
  Loaded l;
  l.block = e.block;
  for (int i = 0; CurrentDicList != nullptr && i < kDicListEntries; ++i) {
    const DicListEntry& d = CurrentDicList[i];
    l.dictionaries += std::string(d.path != nullptr ? d.path : "(none)") + ":" + std::to_string(d.type) + ";";
  }
  l.names = std::string(e.project.name) + "|" + e.project.russianName + "|" + e.project.direction;
  // The writer stores the input position only together with a kept line.
  if (e.block.projectKeepsLine != 0) {
    l.line = e.lineBuffer;
    l.inputPosition = e.inputPosition;
  }
  if (e.wordsBuffer != nullptr && e.wordsBuffer->buffer != nullptr) l.words = e.wordsBuffer->buffer;
  if (e.changesBuffer != nullptr && e.changesBuffer->buffer != nullptr) l.changes = e.changesBuffer->buffer;
  return l;
}

// Where two loads differ, for the report of a failed round trip.
std::string Difference(const Loaded& a, const Loaded& b) {
  std::string d;
  const auto* x = reinterpret_cast<const unsigned char*>(&a.block);
  const auto* y = reinterpret_cast<const unsigned char*>(&b.block);
  for (std::size_t i = 0; i < sizeof a.block; ++i) {
    if (x[i] != y[i]) {
      d += "settings block differs first at byte " + std::to_string(i) + "\n";
      break;
    }
  }
  d += "dictionaries:\n  " + a.dictionaries + "\n  " + b.dictionaries + "\n";
  d += "position " + std::to_string(a.inputPosition) + " " + std::to_string(b.inputPosition) + "\n";
  d += "names " + a.names + " / " + b.names + "\n";
  if (a.line != b.line) d += "kept lines differ\n";
  if (a.words != b.words || a.changes != b.changes) d += "lists differ\n";
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  fuzz::WriteFile(fuzz::Scratch() + kProject, data, size);
  fuzz::WriteFile(fuzz::Scratch() + "in.txt", kText, sizeof kText - 1);
  {
    fuzz::Engine e({kProject});
    // A project that does not load is reported and the start-up goes on
    // without it.
    if (e.opened() && e->projectError == 0) {
      if (e->LoadProject(kProject) != 0) fuzz::Fail("a project that loaded at start-up does not load again");
      const Loaded first = Capture(*e);
      if (e->WriteProject(0, 0, kProject) != 0) fuzz::Fail("a loaded project cannot be written back");
      if (e->LoadProject(kProject) != 0) fuzz::Fail("a project written back does not load");
      const Loaded second = Capture(*e);
      if (!(first == second)) fuzz::Fail("a project written back reads differently:\n" + Difference(first, second));
      e.RunOn("in.txt");
    }
  }
  fuzz::ClearScratch();
  return 0;
}

namespace {

// Offsets of the numeric fields of the settings block.
#define AT(field) offsetof(SettingsBlock, field)
const std::size_t k32BitFields[] = {
    AT(reserved262), AT(stored274),  AT(startPosition), AT(endPositionLimit), AT(firstLine),
    AT(lastLine),    AT(firstColumn), AT(lastColumn),    AT(stored5562),      AT(readCount),
    AT(statLines),   AT(statWrites),  AT(statChars),     AT(statWords),       AT(statSentences),
    AT(statNotFound), AT(statOutSentences), AT(startTime), AT(lastTime),      AT(labelSortCounter)};
const std::size_t k16BitFields[] = {
    AT(inputCodePage), AT(outputCodePage), AT(noTranslate),    AT(mode),          AT(projectKeepsLine),
    AT(onePerLine),    AT(maxLines),       AT(maxLineLength),  AT(shortLineRecords), AT(endSpaces),
    AT(outputLeftMargin), AT(outputRightMargin), AT(inputLeftMargin), AT(inputRightMargin),
    AT(labelListSwitch), AT(tagFilterOn),  AT(showCounts),     AT(switchTU)};
const std::size_t kDoubleFields[] = {AT(runFactor), AT(workTime), AT(runTime)};
#undef AT

const std::uint32_t k32BitValues[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0, 1, 0x7FFF, 0x8000, 0xFFFF};
const std::uint16_t k16BitValues[] = {0x7FFF, 0x8000, 0xFFFF, 0, 1};
const double kDoubleValues[] = {std::numeric_limits<double>::infinity(), -1.0, 1e300,
                                std::numeric_limits<double>::quiet_NaN(), 2147483648.0};

void Put(std::uint8_t* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max,
                                               unsigned seed) {
  std::minstd_rand rng(seed);
  size = LLVMFuzzerMutate(data, size, max);
  const std::size_t blockAt = kProjectHeaderSize + kProjectBlockAt;
  if (size < kProjectHeaderSize + kProjectBodyFixedSize) return size;
  std::uint8_t* block = data + blockAt;
  switch (rng() % 4) {
    case 0: {
      const std::size_t at = k32BitFields[rng() % std::size(k32BitFields)];
      Put(block + at, k32BitValues[rng() % std::size(k32BitValues)], 4);
      break;
    }
    case 1: {
      const std::size_t at = k16BitFields[rng() % std::size(k16BitFields)];
      Put(block + at, k16BitValues[rng() % std::size(k16BitValues)], 2);
      break;
    }
    case 2: {
      const std::size_t at = kDoubleFields[rng() % std::size(kDoubleFields)];
      std::uint64_t bits;
      const double v = kDoubleValues[rng() % std::size(kDoubleValues)];
      std::memcpy(&bits, &v, sizeof bits);
      Put(block + at, bits, 8);
      break;
    }
    default:
      break;
  }
  // Most mutants get the lengths and the sum of a sound file.
  if (rng() % 8 != 0) {
    const std::size_t text = size - kProjectHeaderSize - kProjectBodyFixedSize;
    if (text <= 0xFFFF) Put(data + kProjectHeaderSize + kProjectTextLengthAt, text, 2);
    Put(data + kProjectLengthAt, size, 4);
    Put(data + kProjectSumAt, ProjectHeaderSum(data), 2);
  }
  return size;
}
