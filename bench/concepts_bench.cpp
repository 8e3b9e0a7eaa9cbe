// Words per second of concept attribution over a text file.
//
//   concepts_bench <text file> [words]
//
// The words of the text (runs of letters, apostrophes and hyphens; the
// first 20,000, or as many as the second argument says, 0 for all) go
// through the concept table as word records with a tag guessed from their
// form.  Three figures over the same words, on standard error, each with
// the number of rules that fired:
//   match       the indexed search for the firing rules;
//   plain walk  every rule tested in turn;
//   action      the whole action (keyword files opened and closed for every
//               word, concept lines to /dev/null), in a temporary directory.
// The three counts must agree; the program ends with status 1 when they
// do not.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lexicon/word.h"
#include "rules/concepts.h"

namespace {

using Clock = std::chrono::steady_clock;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '-';
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (IsLetter(c)) {
      cur += c;
    } else if (!cur.empty()) {
      if (cur.size() < kWordTextSize) out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty() && cur.size() < kWordTextSize) out.push_back(cur);
  return out;
}

// Fills the record for one word, with a tag from its form.
void Fill(in_word* w, const std::string& text, std::size_t n) {
  std::memset(w, 0, sizeof(in_word));
  WordFieldCopy(w->text, text.c_str());
  w->len = static_cast<short>(text.size());
  w->tran = w->tranbuf;
  const auto ends = [&](const char* e) {
    const std::size_t k = std::strlen(e);
    return text.size() > k && text.compare(text.size() - k, k, e) == 0;
  };
  if (ends("ing") || ends("ed"))
    w->type = 'V';
  else if (text[0] >= 'A' && text[0] <= 'Z')
    w->type = 'N';
  else
    w->type = "NVAD"[n % 4];
  w->number = static_cast<unsigned char>(ends("s"));
  w->person = static_cast<unsigned char>(n % 3 == 0 ? 3 : 1);
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void Report(const char* what, std::size_t words, double seconds, std::size_t fired) {
  std::fprintf(stderr, "%-11s %9zu words %8.3f s %12.0f words/s (%zu rules fired)\n", what, words,
               seconds, seconds > 0 ? static_cast<double>(words) / seconds : 0.0, fired);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: concepts_bench <text file> [words]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::vector<std::string> words = Words(buf.str());
  const long limit = argc > 2 ? std::atol(argv[2]) : 20000;
  if (limit > 0 && static_cast<std::size_t>(limit) < words.size()) words.resize(static_cast<std::size_t>(limit));
  if (words.empty()) {
    std::fprintf(stderr, "no words in %s\n", argv[1]);
    return 1;
  }

  const ConceptTable& table = ConceptRules();
  in_word* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  std::vector<int> fired;

  // The indexed search.
  std::size_t matched = 0;
  Clock::time_point t0 = Clock::now();
  for (std::size_t n = 0; n < words.size(); ++n) {
    Fill(w, words[n], n);
    table.Match(w, '.', &fired);
    matched += fired.size();
  }
  Report("match", words.size(), Seconds(t0), matched);

  // The plain walk through the table.
  std::size_t walked = 0;
  t0 = Clock::now();
  for (std::size_t n = 0; n < words.size(); ++n) {
    Fill(w, words[n], n);
    for (int r = 1; r <= table.RuleCount(); ++r) walked += table.Holds(r, w, '.');
  }
  Report("plain walk", words.size(), Seconds(t0), walked);

  // The whole action, in a temporary directory, console lines discarded.
  char dir[] = "/tmp/concepts_bench_XXXXXX";
  char cwd[4096];
  if (mkdtemp(dir) == nullptr || getcwd(cwd, sizeof cwd) == nullptr || chdir(dir) != 0) {
    std::fprintf(stderr, "cannot set up a temporary directory\n");
    std::free(w);
    return 1;
  }
  if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    std::fprintf(stderr, "cannot discard standard output\n");
  }
  std::size_t acted = 0;
  t0 = Clock::now();
  for (std::size_t n = 0; n < words.size(); ++n) {
    Fill(w, words[n], n);
    acted += static_cast<std::size_t>(table.Attribute(w, '.'));
  }
  Report("action", words.size(), Seconds(t0), acted);
  std::remove("meaning.txt");
  std::remove("theme.txt");
  if (chdir(cwd) != 0 || rmdir(dir) != 0) std::fprintf(stderr, "cannot remove %s\n", dir);
  std::free(w);
  if (matched != walked || matched != acted) {
    std::fprintf(stderr, "the counts of rules fired differ\n");
    return 1;
  }
  return 0;
}
