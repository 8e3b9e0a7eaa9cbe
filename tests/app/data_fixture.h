// The data files the program needs to start, made at test time: an inert
// prefix list "prefde.pre", a small main dictionary "basedeen.dic" (kind
// 'C', searched by the word finder) and a small English forms dictionary
// "baseen.dig".
#ifndef CONCEPT_TESTS_APP_DATA_FIXTURE_H_
#define CONCEPT_TESTS_APP_DATA_FIXTURE_H_

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "lexicon/diccompile.h"

namespace testing_app {

// Which data files MakeDataDir writes.
enum DataFiles : unsigned {
  kPrefixList = 1,
  kMainDictionary = 2,
  kFormsDictionary = 4,
  kAllData = kPrefixList | kMainDictionary | kFormsDictionary,
};

// The entries of the two dictionaries.
inline constexpr char kMainEntries[] = "big*Abig\nhouse*Nhouse\nis*Vbe\nthe*Rthe\ntree*Ntree\n";
inline constexpr char kFormsEntries[] = "house*Nhouses\n";

// Writes the chosen data files into dir (made when missing).  The prefix
// list holds one entry that no word of the tests begins with (a list
// without entries does not load).
inline ::testing::AssertionResult MakeDataDir(const std::string& dir, unsigned files = kAllData) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return ::testing::AssertionFailure() << "cannot make " << dir;
  }
  if ((files & kPrefixList) != 0) {
    std::ofstream prefixes(dir + "/prefde.pre", std::ios::binary);
    prefixes << "zzz\n";
    if (!prefixes) return ::testing::AssertionFailure() << "cannot write the prefix list in " << dir;
  }
  std::string message;
  if ((files & kMainDictionary) != 0 &&
      DicCompileText(kMainEntries, (dir + "/basedeen.dic").c_str(), DicCompileOptions(), &message) != 0) {
    return ::testing::AssertionFailure() << "basedeen.dic: " << message;
  }
  DicCompileOptions forms;
  forms.kind = 'E';
  forms.direction = "ENDE";
  if ((files & kFormsDictionary) != 0 &&
      DicCompileText(kFormsEntries, (dir + "/baseen.dig").c_str(), forms, &message) != 0) {
    return ::testing::AssertionFailure() << "baseen.dig: " << message;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_app

#endif  // CONCEPT_TESTS_APP_DATA_FIXTURE_H_
