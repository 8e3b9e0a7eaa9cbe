// Fuzz target: one input is a list file, read three ways as the program
// reads its lists: as a prefix list (CListFile, searched by prefix and by
// whole word, then walked), as a words list and as a substitution list
// (CFindBuffer, searched by line, key and beginning, walked, and the
// substitutions applied to a few words as the tokenizer applies them).
// The searched words are fixed ones and words taken from the input's lines.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/findbuffer.h"
#include "foundation/listfile.h"
#include "fuzz/support.h"
#include "lexicon/dicsys.h"

namespace {

const char kFile[] = "list.txt";

const char* const kWords[] = {"counter-attack", "interplay", "colour", "Behaviour", "e.g.", "etc",
                              "a",              "",          "\201ber", "extraordinarily"};

// The first word of up to four lines of the input (at most 90 characters,
// a little past what a list line holds).
std::vector<std::string> WordsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(std::begin(kWords), std::end(kWords));
  std::string word;
  std::size_t taken = 0;
  for (std::size_t i = 0; i <= size && taken < 4; ++i) {
    const char c = i < size ? static_cast<char>(data[i]) : '\n';
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '=' || c == '\0') {
      if (!word.empty()) {
        words.push_back(word);
        ++taken;
      }
      word.clear();
      while (c != '\n' && i + 1 < size && data[i + 1] != '\n') ++i;  // the rest of the line
    } else if (word.size() < 90) {
      word += c;
    }
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  fuzz::WriteFile(fuzz::Scratch() + kFile, data, size);
  const std::vector<std::string> words = WordsOf(data, size);
  char out[CListFile::kMaxWord + 1];

  // The prefix list, as the application and the finder load it.
  CListFile prefixes(0);
  if (prefixes.Load(kFile, fuzz::Scratch().c_str()) == 0) {
    for (const std::string& w : words) {
      for (short flag : {0, 1}) {
        if (prefixes.Find(w.c_str(), flag) != nullptr) {
          prefixes.GetWordFor(out, sizeof out);
          prefixes.GetWordTo(out, sizeof out);
        }
      }
    }
    for (char* w = prefixes.First(out, sizeof out); w != nullptr; w = prefixes.Next(out, sizeof out)) {
      prefixes.GetWordTo(out, sizeof out);
    }
  }

  // The words list and the substitution list.
  std::string key(CFindBuffer::kMaxSearchWord + 2, '\0');
  std::string result(kDicSysBufferSize, '\0');
  for (short kind : {0, 1}) {
    CFindBuffer list(kind);
    list.Load(kFile);
    for (const std::string& w : words) {
      list.Find(w.c_str());
      for (short mode : {0, 1, 2}) {
        if (char* line = list.Find(w.c_str(), mode)) {
          list.GetWordFor(line, key.data(), key.size());
          list.GetWordTo(line, result.data(), result.size());
        }
      }
      if (kind == 1) {
        list.Replace(w.c_str(), result.data(), result.size());
        // The tokenizer substitutes in tokens shorter than 80 characters.
        if (w.size() < 80) ChangeWord(&list, w.c_str(), result.data(), result.size());
      }
    }
    for (char* k = list.First(key.data(), key.size()); k != nullptr; k = list.Next(key.data(), key.size())) {
    }
  }
  fuzz::ClearScratch();
  return 0;
}
