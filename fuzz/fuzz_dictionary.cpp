// Fuzz target: one input is a dictionary file.
//
// The file is loaded as the program loads its dictionaries, into a
// dictionary system with a shared chunk buffer, once on disk and once held
// in memory, and opened by itself with a buffer of its own.  Each time it is
// searched exactly and by prefix for a handful of keys (fixed ones and keys
// taken from the file's own lines), and every line found is followed by a
// walk through its article with dicnext.  A walk that returns more lines
// than the file has bytes would never end: that is a finding too.  Every
// key of the lines of a dictionary that loads must be found by a search
// for it: a line the index does not lead to is damage the loader refuses.
//
// A custom mutator keeps most mutants past the first checks: after
// mutating, it sets the file size and the checksum of the header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "lexicon/dicfile.h"
#include "lexicon/dicsys.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max);

namespace {

const char kFile[] = "d.dic";

// Keys searched in every dictionary: common words, a phrase, a word with a
// DOS umlaut, a Russian word in code page 866, a key no index takes.
const char* const kKeys[] = {"the", "house", "a", "take off", "b\x81r", "\xA4\xAE\xAC", "zzzz", "1st", ""};
const short kModes[] = {0, 1, 2, -1};

// Keys found in the file: the text after a line feed up to '*' or the line
// end, at most four of them.
std::vector<std::string> KeysOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> keys;
  for (std::size_t i = kDicHeaderSize; i + 1 < size && keys.size() < 4; ++i) {
    if (data[i] != '\n' || data[i + 1] == '\n') continue;
    std::string key;
    for (std::size_t j = i + 1; j < size && key.size() < 40 && data[j] != '*' && data[j] != '\n' && data[j] != 0;
         ++j) {
      key += static_cast<char>(data[j]);
    }
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

void Walk(DicHandler* h, std::size_t size) {
  for (std::size_t n = 0; dicnext(h) != nullptr; ++n) {
    if (n > size) fuzz::Fail("dicnext returns more lines than the file has bytes");
  }
}

template <typename Find>
void Search(DicHandler* h, const std::vector<std::string>& fileKeys, std::size_t size, Find find) {
  std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
  keys.insert(keys.end(), fileKeys.begin(), fileKeys.end());
  for (const std::string& key : keys) {
    for (short mode : kModes) {
      if (find(key.c_str(), mode) != nullptr) Walk(h, size);
    }
  }
  if (dicfind(h, nullptr, 0) != nullptr) Walk(h, size);  // the first line of the text
}

// Every key of the text's lines (after a line feed, up to its '*') is found
// by an exact search, at most 256 of them.  Not asked of a line longer than
// a search returns whole (the search skips it) or of a key with a NUL byte
// (no search can name it).
template <typename Find>
void KeysAreFound(const DicHandler* h, const std::uint8_t* data, std::size_t size, Find find) {
  const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(h->indexOffset), size);
  int checked = 0;
  for (std::size_t i = static_cast<std::size_t>(h->textOffset); i + 1 < to && checked < 256; ++i) {
    if (data[i] != '\n' || data[i + 1] == '\n') continue;
    const std::uint8_t* line = data + i + 1;
    const void* lf = std::memchr(line, '\n', to - (i + 1));
    const std::size_t length = lf != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - line)
                                             : to - (i + 1);
    const void* star = std::memchr(line, '*', length);
    if (star == nullptr || length > static_cast<std::size_t>(kDicMaxLine)) continue;
    const std::string key(reinterpret_cast<const char*>(line),
                          static_cast<std::size_t>(static_cast<const std::uint8_t*>(star) - line));
    if (key.empty() || key.find('\0') != std::string::npos) continue;
    ++checked;
    if (find(key.c_str(), 0) == nullptr) fuzz::Fail("a key of the dictionary's lines is not found: " + key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  const std::string path = fuzz::Scratch() + kFile;
  fuzz::WriteFile(path, data, size);
  const std::vector<std::string> fileKeys = KeysOf(data, size);

  for (short loadType : {0, 1}) {
    DictionarySystem* sys = CreateDictionarySystem(1, "DEEN");
    if (sys == nullptr) fuzz::Fail("no memory for a dictionary system");
    if (DicHandler* h = dic_load(sys, 1, path.c_str(), loadType)) {
      QueHead* queue = h->kind[0] == 'C' ? &sys->ques[1] : h->direction[0] == 'R' ? &sys->ques[2] : &sys->ques[3];
      auto find = [&](const char* key, short mode) { return dic_find(sys, queue, key, mode); };
      KeysAreFound(h, data, size, find);
      Search(h, fileKeys, size, find);
    }
    DestroyDictionarySystem(sys);
  }
  if (DicHandler* h = dicopen(path.c_str(), 6)) {
    auto find = [&](const char* key, short mode) { return dicfind(h, key, mode); };
    KeysAreFound(h, data, size, find);
    Search(h, fileKeys, size, find);
    dicclose(h);
  }
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max,
                                               unsigned seed) {
  std::minstd_rand rng(seed);
  size = LLVMFuzzerMutate(data, size, max);
  if (size >= static_cast<std::size_t>(kDicHeaderSize) && rng() % 8 != 0) {
    DicHeader header;
    std::memcpy(&header, data, sizeof header);
    header.fileSize = static_cast<std::int32_t>(size);
    zr_dict_set_csd(&header);
    std::memcpy(data, &header, sizeof header);
  }
  return size;
}
