// Helpers of the dictionary tests: a temporary directory, whole-file reads
// and writes, dictionaries compiled at test time, and hand-made files for
// layouts the compiler never writes.
#ifndef CONCEPT_TESTS_LEXICON_DIC_TESTUTIL_H_
#define CONCEPT_TESTS_LEXICON_DIC_TESTUTIL_H_

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "lexicon/diccompile.h"
#include "lexicon/dicfile.h"

namespace dictest {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/dictestXXXXXX";
    const char* d = mkdtemp(tmpl);
    path_ = d ? d : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline DicCompileOptions Options(const char* direction, short depth = 3, short abc = 0) {
  DicCompileOptions o;
  o.direction = direction;
  o.depth = depth;
  o.abcSize = abc;
  o.time = 1000000000;
  return o;
}

// Compiles entry lines into dir/name; fails the test when refused.
inline std::string Compile(const TempDir& dir, const std::string& name, const std::string& text,
                           const DicCompileOptions& o) {
  std::string path = dir.File(name);
  std::string message;
  short rc = DicCompileText(text, path.c_str(), o, &message);
  EXPECT_EQ(rc, DIC_OK) << message;
  return path;
}

inline DicHeader& HeaderOf(std::string& bytes) { return *reinterpret_cast<DicHeader*>(bytes.data()); }

// A dictionary file made by hand: the text as given, the index cells named
// in `cells` (by cell number), every other cell -1.
inline std::string RawDictionary(const std::string& text, short abc, short depth,
                                 const std::map<long, std::int32_t>& cells, const char* direction = "ENRU") {
  long count = depth == 3 ? long(abc) * (abc + 1) * (abc + 1) : long(abc) * (abc + 1);
  std::vector<std::int32_t> index(static_cast<std::size_t>(count), -1);
  for (auto [cell, value] : cells) index[static_cast<std::size_t>(cell)] = value;
  DicHeader hd;
  std::memset(&hd, 0, sizeof hd);
  std::memcpy(hd.signature, kDicSignature, 44);
  std::memcpy(hd.direction, direction, 4);
  hd.kind[0] = 'C';
  hd.version = kDicVersion;
  hd.depth = depth;
  hd.abcSize = abc;
  hd.textOffset = kDicHeaderSize;
  hd.indexOffset = static_cast<std::int32_t>(kDicHeaderSize + text.size());
  hd.fileSize = static_cast<std::int32_t>(hd.indexOffset + count * 4);
  zr_dict_set_csd(&hd);
  std::string bytes(reinterpret_cast<const char*>(&hd), sizeof hd);
  bytes += text;
  bytes.append(reinterpret_cast<const char*>(index.data()), index.size() * 4);
  return bytes;
}

// Cell numbers of an alphabet of 26 letters.
inline long Cell3(char a, char b, char c) {
  auto pos = [](char x) { return x == ' ' ? 26 : x - 'a'; };
  return (long(pos(a)) * 27 + pos(b)) * 27 + pos(c);
}

// Every line of an article, from the line found for `key` on.
inline std::vector<std::string> Article(DicHandler* h, const char* key) {
  std::vector<std::string> lines;
  for (char* l = dicfind(h, key, 0); l; l = dicnext(h)) lines.emplace_back(l);
  return lines;
}

}  // namespace dictest

#endif  // CONCEPT_TESTS_LEXICON_DIC_TESTUTIL_H_
