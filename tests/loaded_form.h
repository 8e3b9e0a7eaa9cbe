// The check of a pattern table compiled into the program: the same table
// loaded from its text gives, rule by rule, the same program block, and the
// same rule index.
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
  const RuleIndex* ai = IndexOf(built.Rules());
  const RuleIndex* bi = IndexOf(read.Rules());
  ASSERT_NE(ai, nullptr);
  ASSERT_NE(bi, nullptr);
  const RuleIndexImage x = ai->Image(), y = bi->Image();
  ASSERT_EQ(x.nw, y.nw) << name;
  const std::size_t words = kRuleIndexLayers * (1 + 3 * 256) * x.nw;
  if (words > 0) {
    EXPECT_EQ(std::memcmp(x.words, y.words, words * sizeof *x.words), 0) << name;
  }
  EXPECT_EQ(std::memcmp(x.used, y.used, kRuleIndexLayers * 3 * sizeof *x.used), 0) << name;
}

#endif  // CONCEPT_TESTS_LOADED_FORM_H_
