// Counts of the work a run does, for the benchmark (bench/speed.py).
//
// Compiled in only with the CMake option CONCEPT_COUNTERS; in every other
// build CONCEPT_COUNT is nothing and nothing here exists.  A counting build
// writes the counts, one "name value" a line, to the file named by the
// environment variable CONCEPT_COUNTS when the process ends (nothing when it
// is unset or empty).  Allocations are the calls of malloc, calloc and
// realloc (operator new comes through malloc).
#ifndef CONCEPT_FOUNDATION_COUNTERS_H_
#define CONCEPT_FOUNDATION_COUNTERS_H_

enum CountedWork {
  kCountRulesTried,     // pattern rules tried at a start position
  kCountRuleMatches,    // of them, the tries that matched
  kCountConceptTests,   // concept rules tested on a word
  kCountConceptFired,   // concept rules that fired
  kCountDicSearches,    // searches in a dictionary file
  kCountAllocations,    // malloc, calloc and realloc calls
  kCountRebuilds,       // rebuilds of a word array from its chain
  kCountRebuildWords,   // records the rebuilds walked
  kCountStartSearches,  // searches for the next start position of a rule
  kCountPositionReads,  // reads of the words of an array for the rule starts
  kCountStartRows,      // positions whose rule starts were worked out
  kCountedWorkKinds
};

#ifdef CONCEPT_COUNTERS
extern unsigned long long g_workCounts[kCountedWorkKinds];
#define CONCEPT_COUNT(kind) (++g_workCounts[kind])
#define CONCEPT_COUNT_N(kind, n) (g_workCounts[kind] += static_cast<unsigned long long>(n))
#else
#define CONCEPT_COUNT(kind) ((void)0)
#define CONCEPT_COUNT_N(kind, n) ((void)0)
#endif

#endif  // CONCEPT_FOUNDATION_COUNTERS_H_
