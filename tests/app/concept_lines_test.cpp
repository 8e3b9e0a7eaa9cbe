// Concept lines through the shipped data: every *.txt of
// tests/rules/concept_lines/ holds sentences, each followed by the concept
// lines that must be printed for it ("+ ") and those that must not ("- "):
//
//   # a comment; blank lines are ignored
//   > The king spoke to his people.
//   + \king\=> ruler
//   - \king\=> speaker
//
// A line is written as the program prints it, without its leading blank;
// a theme line ("man => theme: murder") is a line of its own.
// Each sentence is analysed alone by the engine opened on the compiled
// dictionaries beside the built program, as the line driver hands it on
// (the text without its end mark, which comes as the end character).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "shipped_engine.h"

namespace {

using testing_app::ShippedEngine;

// One sentence with its expected and forbidden lines.
struct Case {
  std::string file;
  int line = 0;  // of the '>' line
  std::string sentence;
  std::vector<std::pair<int, std::string>> present;  // (line number, concept line)
  std::vector<std::pair<int, std::string>> absent;
};

// The cases of a file's text; a line that is none of the forms above is an
// error naming the file and the line.
std::vector<Case> ReadCases(const std::string& file, const std::string& text,
                            std::vector<std::string>* errors) {
  std::vector<Case> cases;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string body = line.size() > 2 ? line.substr(2) : std::string();
    if (line.rfind("> ", 0) == 0 && !body.empty()) {
      cases.push_back(Case{file, n, body, {}, {}});
    } else if ((line.rfind("+ ", 0) == 0 || line.rfind("- ", 0) == 0) && !body.empty() &&
               !cases.empty()) {
      (line[0] == '+' ? cases.back().present : cases.back().absent).emplace_back(n, body);
    } else {
      errors->push_back(file + ":" + std::to_string(n) + ": not a sentence ('> '), nor a line ('+ ', '- ') after one: " +
                        line);
    }
  }
  return cases;
}

// The concept lines a sentence printed, each without its leading blank; a
// theme line is a line of its own.
std::vector<std::string> Lines(const std::string& printed) {
  std::vector<std::string> lines;
  std::istringstream in(printed);
  auto add = [&](std::string l) {
    if (!l.empty() && l[0] == ' ') l.erase(0, 1);
    if (!l.empty()) lines.push_back(l);
  };
  for (std::string l; std::getline(in, l);) {
    // A theme line has no line end of its own: the concept line after it
    // shares its line.
    const std::size_t theme = l.find("=> theme: ");
    const std::size_t bs = theme == std::string::npos ? theme : l.find('\\', theme);
    if (bs != std::string::npos) {
      std::string head = l.substr(0, bs);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      add(head);
      l.erase(0, bs);
    }
    add(l);
  }
  return lines;
}

// The failures of the cases: each names the file, the line, the sentence
// and the lines it printed.
std::vector<std::string> Check(ShippedEngine& engine, const std::vector<Case>& cases) {
  std::vector<std::string> failures;
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(testing_app::ProcessSentence(engine, c.sentence));
    auto printed = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    std::string wrong;
    for (const auto& [n, l] : c.present) {
      if (!printed(l)) wrong += "  line " + std::to_string(n) + ": missing   " + l + "\n";
    }
    for (const auto& [n, l] : c.absent) {
      if (printed(l)) wrong += "  line " + std::to_string(n) + ": forbidden " + l + "\n";
    }
    if (wrong.empty()) continue;
    std::string all;
    for (const std::string& l : lines) all += "    " + l + "\n";
    failures.push_back(c.file + ":" + std::to_string(c.line) + ": " + c.sentence + "\n" + wrong +
                       "  printed:\n" + (all.empty() ? "    (nothing)\n" : all));
  }
  return failures;
}

std::string Folder() { return std::string(CONCEPT_SOURCE_DIR) + "/tests/rules/concept_lines"; }

std::vector<std::string> CaseFiles() {
  std::vector<std::string> names;
  if (DIR* d = opendir(Folder().c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConceptLines, EveryFileOfTheFolderThroughTheShippedData) {
  const std::vector<std::string> files = CaseFiles();
  ASSERT_NE(std::find(files.begin(), files.end(), "common.txt"), files.end()) << Folder();
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  for (const std::string& name : files) {
    std::ifstream in(Folder() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const std::vector<Case> cases = ReadCases(name, text.str(), &errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_FALSE(cases.empty()) << name << " holds no sentence";
    for (const std::string& f : Check(engine, cases)) ADD_FAILURE() << f;
  }
}

// The harness itself: it reports a missing and a forbidden line with their
// places and what was printed, passes a right case, and names a bad line.
TEST(ConceptLines, HarnessNamesWhatFails) {
  std::vector<std::string> errors;
  const std::vector<Case> cases = ReadCases("x.txt",
                                            "# comment\n"
                                            "\n"
                                            "> It was a fine evening.\n"
                                            "+ \\evening\\=> evening\n"
                                            "- \\evening\\=> money\n"
                                            "> It was a fine evening.\n"
                                            "+ \\evening\\=> money\n"
                                            "- \\evening\\=> evening\n"
                                            "= stray\n",
                                            &errors);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].line, 3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("x.txt:9: ", 0), 0u) << errors[0];
  ShippedEngine engine;
  ASSERT_EQ(engine.handle(), 0) << engine.startErrors;
  const std::vector<std::string> failures = Check(engine, cases);
  ASSERT_EQ(failures.size(), 1u);
  const std::string& f = failures[0];
  EXPECT_EQ(f.rfind("x.txt:6: It was a fine evening.\n", 0), 0u) << f;
  EXPECT_NE(f.find("line 7: missing   \\evening\\=> money"), std::string::npos) << f;
  EXPECT_NE(f.find("line 8: forbidden \\evening\\=> evening"), std::string::npos) << f;
  EXPECT_NE(f.find("\n  printed:\n"), std::string::npos) << f;
  EXPECT_NE(f.find("\n    \\evening\\=> evening\n"), std::string::npos) << f;
}

}  // namespace
