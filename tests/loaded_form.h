// The check of a pattern table compiled into the program: the same table
// loaded from its text gives, rule by rule, the same program block, and the
// same start automaton.
#ifndef CONCEPT_TESTS_LOADED_FORM_H_
#define CONCEPT_TESTS_LOADED_FORM_H_

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parser/pattern.h"

inline void ExpectSameLoadedForm(const PatternTable& built, const std::string& text, const char* name) {
  PatternTable read;
  ASSERT_EQ(read.Load(text.data(), text.size()), 0) << name;
  ASSERT_EQ(built.Count(), read.Count()) << name;
  for (std::size_t k = 0; k < read.Count(); ++k) {
    const PatternProgram* a = built.Rules()[k].program;
    const PatternProgram* b = read.Rules()[k].program;
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size, b->size) << name << " rule " << k + 1;
    EXPECT_EQ(std::memcmp(a, b, b->size), 0) << name << " rule " << k + 1;
  }
  const RuleStarts* as = StartsOf(built.Rules());
  const RuleStarts* bs = StartsOf(read.Rules());
  ASSERT_NE(as, nullptr);
  ASSERT_NE(bs, nullptr);
  const RuleStartImage& x = as->Image();
  const RuleStartImage& y = bs->Image();
  ASSERT_EQ(x.nw, y.nw) << name;
  ASSERT_EQ(x.offsets, y.offsets) << name;
  ASSERT_EQ(x.lengths, y.lengths) << name;
  ASSERT_EQ(x.tagClasses, y.tagClasses) << name;
  ASSERT_EQ(x.textClasses, y.textClasses) << name;
  ASSERT_EQ(x.lemmaClasses, y.lemmaClasses) << name;
  ASSERT_EQ(x.textOffsets, y.textOffsets) << name;
  EXPECT_EQ(std::memcmp(x.classes, y.classes, kRuleStartClasses * sizeof *x.classes), 0) << name;
  if (x.RowWords() > 0) {
    EXPECT_EQ(std::memcmp(x.rows, y.rows, x.RowWords() * sizeof *x.rows), 0) << name;
  }
}

#endif  // CONCEPT_TESTS_LOADED_FORM_H_
