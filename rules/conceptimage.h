// The loaded form of a concept table: flat arrays of plain records that
// refer to each other by index, with every text in one pool (each text
// followed by a NUL).  ConceptTable::Load builds it from the table's text;
// the build writes the program's own table in this form as a C++ source
// (tools/tableimage.cpp), so that the program searches it in place and
// reads no table when it starts.
#ifndef CONCEPT_RULES_CONCEPTIMAGE_H_
#define CONCEPT_RULES_CONCEPTIMAGE_H_

#include <cstddef>
#include <cstdint>

#include "rules/textindex.h"

namespace conceptimage {

typedef RecordRange Range;

// A condition atom (see rules/concepts.cpp for the kinds); alts are
// records of `alts`, and a kind "or" keeps its condition in its one alt.
struct Atom {
  unsigned char kind, ne, range, paren, field, gw, lo, hi;
  std::uint32_t value;
  TextRef text, stem, excl;
  Range alts;
};

// An alternative of braces: atoms joined by "and".
struct Alt {
  unsigned char paren;
  Range all;
};

// A rule part: ING prefix, word list, except list, conditions (atoms).
struct Part {
  unsigned char ing, has_list, has_except, has_when;
  Range list, except, when;
};

struct Mark {
  unsigned char kind, quoted;
  TextRef text;
};

// A line of the table: a section (name, guard) or an entry (concept,
// marks, parts and the index of its outputs).
struct Line {
  unsigned char section, guarded, has_concept;
  TextRef name;
  Range guard;
  TextRef concept_text;
  Range marks, parts;
  std::int32_t outputs;
};

// The outputs of an entry line; stream is a range of `streams`.
struct Outputs {
  unsigned char form, digmark;
  TextRef concept_text, meaning, theme;
  Range stream;
};

struct Section {
  std::uint32_t line;
  std::int32_t first, last;
};

// Rule n at [n - 1]: its part, ING form, section, outputs, whether its
// word list is decided by the index and its stem and "or" items (a range
// of `refs`, atom numbers), whether it reads the context.
struct Rule {
  std::uint32_t part;
  unsigned char ing, by_stems, context;
  std::int32_t section, outputs;
  Range stems;
};

// The bits of one grammar word that a rule's conditions fix.
struct GramTest {
  std::int32_t g;
  std::uint32_t mask, want;
};

constexpr int kQuickGramTests = 3;
struct Quick {
  std::int32_t section, gram_count;
  GramTest gram[kQuickGramTests];
};

// The rule lists of one field, by its value: 256 ranges of `field_rows`
// from `rows` on.
struct FieldRows {
  std::int32_t field;
  std::uint32_t rows;
};

// The whole table: pointers to the arrays and their sizes.  The lists of
// the index are ranges of `ints` that hold hit codes: 2n for rule n, 2n + 1
// when the key was a word or ending of rule n's own list, which then holds.
// A rule is filed under every key of one thing it needs (its list or one
// condition of it), so a word that meets none of the keys never fires it.
struct Table {
  const char* pool;
  std::size_t pool_size;
  const Atom* atoms;
  std::size_t natoms;
  const Alt* alts;
  std::size_t nalts;
  const Part* parts;
  std::size_t nparts;
  const Mark* marks;
  std::size_t nmarks;
  const Line* lines;
  std::size_t nlines;
  const Outputs* outputs;
  std::size_t noutputs;
  const TextRef* streams;
  std::size_t nstreams;
  const Section* sections;
  std::size_t nsections;
  const Rule* rules;
  std::size_t nrules;
  const Quick* quick;  // nrules of them
  const std::uint32_t* refs;
  std::size_t nrefs;
  const std::int32_t* ints;
  std::size_t nints;
  // The index: words, endings, stem beginnings, grammar bits and field
  // values, and the hit codes under each.
  TextIndexView words;
  const Range* word_rules;  // words.ntexts of them
  SuffixIndexView endings;
  const Range* ending_rules;  // endings.nendings of them
  TextIndexView stems;  // the beginnings of stems (up to three letters)
  const Range* stem_rules;  // stems.ntexts of them
  const std::uint32_t* stem_sizes;  // ascending
  std::size_t nstem_sizes;
  const Range* bits;   // by grammar word * 32 + bit
  std::size_t nbits;
  const FieldRows* fields;
  std::size_t nfields;
  const Range* field_rows;
  std::size_t nfield_rows;
  Range always;
  // What the conditions read of a word: fields (by number) and grammar bits.
  const unsigned char* field_read;
  std::size_t nfield_read;
  const std::uint32_t* gram_read;
  std::size_t ngram_read;
  bool memo_usable;
};

}  // namespace conceptimage

#endif  // CONCEPT_RULES_CONCEPTIMAGE_H_
