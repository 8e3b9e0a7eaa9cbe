// The loaded form of action lists (rules/wordlists.h): flat arrays of plain
// records that refer to each other by index, with every text in one pool
// (each text followed by a NUL).  ActionLists::Load builds it from the
// lists' text; the build writes the program's own lists in this form as C++
// sources (tools/tableimage.cpp), searched in place, so that no list is
// read when the program starts.
#ifndef CONCEPT_RULES_ACTIONIMAGE_H_
#define CONCEPT_RULES_ACTIONIMAGE_H_

#include <cstddef>
#include <cstdint>

#include "parser/pattern.h"
#include "rules/textindex.h"

namespace actionimage {

// The words an entry names.
constexpr int kRefCount = 6;

typedef RecordRange Range;

// A literal as written and what it stands for, A-Z folded to a-z.
struct Lit {
  TextRef raw, text, fold;
};

// A condition (see rules/wordlists.cpp for the kinds): lits are records of
// `lits`, kids of `conds`, seps (the words between the kids) of `texts`;
// field is a number of the field table, or -1.
struct Cond {
  unsigned char kind, ref, charpos, capital;
  std::int32_t gw, lo, hi;
  std::uint32_t value;
  TextRef raw, bytes;
  TagSet tags;
  std::int32_t field;
  TextRef fv_raw;
  std::uint32_t fv_value;
  Range lits, kids, seps;
};

struct BitRef {
  std::int32_t gw, b;
};

// An effect: bits are records of `bitrefs`.
struct Effect {
  unsigned char kind, ref, tag;
  std::int32_t gw, lo, hi;
  std::uint32_t value;
  Range bits;
  TextRef raw;
  std::int32_t field;
  TextRef fv_raw;
  std::uint32_t fv_value;
  Lit lit;
  TextRef before, after;
};

// A grammar bit of a word (a reference) that an entry may need.
struct KeyBit {
  std::int32_t ref, gw, b;
};

// An entry: its condition (a record of `conds`), its effects, and the
// grammar bits of which, when its texts and endings are not met, a word
// must have one at the time the entry is tested (a range of `keybits`).
struct Entry {
  unsigned char closing, rebuild, resume;
  std::uint32_t cond;
  Range effects, keybits;
};

// What an entry's condition needs whatever else holds (a reference of -1:
// nothing): word tagRef the tag, word bitRef the grammar bit.
struct Needs {
  signed char tagRef;
  unsigned char tag;
  signed char bitRef;
  unsigned char gw;
  unsigned char bit;
};

// An action: its entries, and their index: for each word the folded texts
// that keyed entries need of it (keys) with, by the number of the key, a
// range of `ints` (keyed: a range of `lists`), and likewise the endings
// (ends, ended); the other entries (unkeyed, a range of `ints`); the needs
// of every entry (a range of `needs`).
struct Action {
  std::int32_t number, rule;
  TextRef pattern;
  Range entries;
  unsigned char resume;
  TextIndexView keys[kRefCount];
  Range keyed[kRefCount];
  SuffixIndexView ends[kRefCount];
  Range ended[kRefCount];
  Range unkeyed, needs;
};

struct Table {
  const char* pool;
  std::size_t pool_size;
  const Cond* conds;
  std::size_t nconds;
  const Lit* lits;
  std::size_t nlits;
  const TextRef* texts;
  std::size_t ntexts;
  const BitRef* bitrefs;
  std::size_t nbitrefs;
  const Effect* effects;
  std::size_t neffects;
  const Entry* entries;
  std::size_t nentries;
  const KeyBit* keybits;
  std::size_t nkeybits;
  const Range* lists;
  std::size_t nlists;
  const std::int32_t* ints;
  std::size_t nints;
  const Needs* needs;
  std::size_t nneeds;
  const Action* actions;
  std::size_t nactions;
  // The folded texts of the "=", "!=" and "in" tests by number, and for each
  // condition (nconds of them) a range of `literal_ids`: the numbers of its
  // texts, ascending.
  TextIndexView literals;
  const std::int32_t* literal_ids;
  std::size_t nliteral_ids;
  const Range* literal_sets;
};

}  // namespace actionimage

#endif  // CONCEPT_RULES_ACTIONIMAGE_H_
