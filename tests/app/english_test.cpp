// Ordinary English end to end with the shipped data: the built program over
// a file of plain sentences with options WI and F, compared byte for byte
// with what a reader expects.  The generated text gives every sentence back
// as it was written (irregular pasts, plurals, the third person, a
// possessive, also at the end of a clause or read as an adjective, a name,
// a title and person nouns in their own case, an adverb that a rule moves,
// also before an unknown name, phrasal verbs in the past, also those
// reached through the past or -ing form of their verb, a combination
// reached through a comparative, pasts and participles written otherwise
// than the verb's usual past, the verb after a contracted "doesn't" and
// after "will have", a present verb in the person its form shows, "have"
// after a modal read as a noun, a word that a rule moves in front of
// another, a compound whose first part the dictionaries lack, a base form
// after a possessive, the -s of a word read as a noun, a plural after
// "make" read as the verb it takes, an article before a word in asterisks
// of emphasis, an imperative after "so", a progressive of a verb whose -ing
// form is a noun's entry), except the contractions, which the
// rules write out, and a "did" that the rules fold into the verb (an
// irregular verb then stays as it is); standard output holds the concept
// lines (a stem rule for "evening") and a theme line, and the result files
// their keywords.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace {

using testing_app::ProgramDir;
using testing_app::TempDir;

using testing_app::EnglishFixture;

TEST(English, PlainSentencesComeBackAsWritten) {
  TempDir dir;
  dir.Write("in.txt", EnglishFixture("in.txt"));
  const testing_app::RunResult r =
      testing_app::RunProgram(dir, "in.txt out.txt -WI+ -F", ProgramDir(), ProgramDir());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, EnglishFixture("stdout.txt"));
  EXPECT_EQ(testing_app::Masked(dir.Read("out.txt")), EnglishFixture("out.txt"));
  for (const char* file : {"meaning.txt", "theme.txt", "thematic.txt", "annotate.txt"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(dir.Exists(file));
    EXPECT_EQ(dir.Read(file), EnglishFixture(file));
  }
}

}  // namespace
