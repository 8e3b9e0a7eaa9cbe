// Shared helpers of the parser tests: word records and sentences built by
// hand, the tags of a sentence chain, and the rule table files of the source
// tree.
#ifndef CONCEPT_TESTS_PARSER_SENTENCE_FIXTURE_H_
#define CONCEPT_TESTS_PARSER_SENTENCE_FIXTURE_H_

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/queue.h"
#include "lexicon/word.h"

namespace parser_testing {

// A zero-filled record of the kind ('W' a word, 'D' a delimiter) and tag
// with its text; `code_no` is -1 as in a new record and `tran` points to its
// own buffer.
inline in_word* NewRecord(unsigned char kind, unsigned char type, const char* text) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->kind = kind;
  w->type = type;
  w->code_no = -1;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  return w;
}

// The tags that a sentence of tags makes into delimiter records.
inline bool IsDelimiterTag(char c) { return std::strchr(",;:()-/=&\"'", c) != nullptr; }

// A zero-filled record of the tag (also its previous tag), text and kind.
inline in_word* NewWord(unsigned char tag, const std::string& text, unsigned char kind) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->prevtag = tag;
  w->kind = kind;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text.c_str());
  return w;
}

// The frame, one record per tag (texts "w1", "w2", ...; a delimiter tag
// makes a delimiter record), the closing frame.  The records are freed with
// the sentence.  A delimiter record has no previous tag (prevtag 0), as the
// tokenizer makes it.
struct Sentence {
  QueHead q{};
  std::vector<in_word*> recs;  // in the original order, frames included

  explicit Sentence(const std::string& tags) {
    initque(&q);
    Add(NewWord('*', "*", 'D'))->dlm = '*';
    int n = 1;
    for (char c : tags) {
      const std::string text = "w" + std::to_string(n++);
      const bool delimiter = IsDelimiterTag(c);
      Add(NewWord(static_cast<unsigned char>(c), text, delimiter ? 'D' : 'W'))->prevtag =
          delimiter ? 0 : static_cast<unsigned char>(c);
    }
    Add(NewWord('*', "*", 'D'))->dlm = '*';
  }
  ~Sentence() { clrque(&q); }
  Sentence(const Sentence&) = delete;
  Sentence& operator=(const Sentence&) = delete;
  in_word* Add(in_word* w) {
    enque(&q, w);
    recs.push_back(w);
    return w;
  }
  // Record n of the original sentence (0 is the frame).
  in_word* operator[](int n) { return recs[n]; }
};

// The tags of the records of a chain, in order.
inline std::string ChainTags(const QueHead* q) {
  std::string out;
  for (const QUE* e = q->head; e != nullptr; e = e->next)
    out.push_back(static_cast<char>(static_cast<const in_word*>(e)->type));
  return out;
}

// The bytes of a rule table file of the source tree (parser/tables/name).
inline std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(CONCEPT_SOURCE_DIR) + "/parser/tables/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A word's translation text, "" where it has none.
inline std::string Tran(const in_word* w) { return w->tran != nullptr ? w->tran : ""; }

}  // namespace parser_testing

#endif  // CONCEPT_TESTS_PARSER_SENTENCE_FIXTURE_H_
